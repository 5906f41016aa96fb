// The engine's side of the contract: reports, stop, Release, refusals,
// preview and file information.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "EngineFixture.h"
#include "EngineRun.h"
#include "MediaProbe.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(Progress, RisesToOneHundredOnceAndThenStaysQuiet) {
  const std::string output = SampleFiles::scratch("progress.mpg");
  EngineRun run;
  ASSERT_TRUE(run.start(4, SampleFiles::path(kPal43), output));
  ASSERT_EQ(run.waitForEnd(), 100);
  std::this_thread::sleep_for(200ms);
  const std::vector<int> values = run.reports();
  ASSERT_GE(values.size(), 2u);
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values.back(), 100);
  for (size_t i = 0; i + 1 < values.size(); ++i) {
    EXPECT_GE(values[i], 0);
    EXPECT_LE(values[i], 99);
    if (i > 0) {
      EXPECT_GE(values[i], values[i - 1]) << "report " << i;
    }
  }
  EXPECT_TRUE(fs::exists(output));
}

TEST(Progress, BrokenInputReportsFailureAndLeavesNoOutput) {
  // The header of a stream whose body is gone: opens, but decodes nothing.
  const std::string broken = SampleFiles::scratch("broken.mkv");
  {
    const auto data = probe::bytes(SampleFiles::path(kSilent));
    std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), 600);
  }
  const std::string output = SampleFiles::scratch("broken-out.mpg");
  EngineRun run;
  if (!run.start(0, broken, output)) return;  // refused at once: also sound
  EXPECT_EQ(run.waitForEnd(), -1);
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(run.reports().back(), -1);
  EXPECT_FALSE(fs::exists(output));
}

// The muxer's stage fails while the others still run: they must all end,
// and the failure must reach the callback.
TEST(Progress, AWriteFailingMidwayReportsFailureAndLeavesNoOutput) {
  const std::string input = SampleFiles::path(kPal43);
  const std::string output = SampleFiles::scratch("full-disk.mpg");
  struct FileSizeLimit {
    rlimit saved{};
    explicit FileSizeLimit(rlim_t bytes) {
      getrlimit(RLIMIT_FSIZE, &saved);
      rlimit limited = saved;
      limited.rlim_cur = bytes;
      setrlimit(RLIMIT_FSIZE, &limited);
      std::signal(SIGXFSZ, SIG_IGN);  // writes past it fail instead
    }
    ~FileSizeLimit() {
      setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, SIG_DFL);
    }
  };
  EngineRun run;
  {
    FileSizeLimit limit(300 * 1024);  // a DVD stream of 2 s is about 1.5 MB
    ASSERT_TRUE(run.start(4, input, output));
    EXPECT_EQ(run.waitForEnd(), -1);
  }
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(run.reports().back(), -1);
  EXPECT_FALSE(fs::exists(output));
}

// The frame-rate filter is closed at the end of the last picture, so a
// single picture is not lost.
TEST(Progress, AStillPictureBecomesOnePicture) {
  const std::string still = SampleFiles::scratch("still.png");
  ASSERT_TRUE(
      probe::make("-f lavfi -i color=c=red:size=64x48:duration=0.04 -frames:v 1 '" + still + "'"));
  const std::string output = SampleFiles::scratch("still.mpg");
  EngineRun run;
  ASSERT_TRUE(run.start(1, still, output));
  ASSERT_EQ(run.waitForEnd(), 100);
  EXPECT_EQ(probe::run("ffprobe -v error -count_frames -select_streams v -show_entries "
                       "stream=nb_read_frames -of csv=p=0 '" +
                       output + "'"),
            "1\n");
}

TEST(Stop, AnsweringFalseEndsTheReportsAndRemovesTheOutput) {
  const std::string output = SampleFiles::scratch("stopped.mpg");
  EngineRun run;
  std::atomic<int> calls{0};
  run.answer = [&](int) { return ++calls < 2; };
  ASSERT_TRUE(run.start(4, SampleFiles::path(kPal43), output));
  ASSERT_TRUE(run.waitForReports(2));
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(run.reports().size(), 2u);
  EXPECT_FALSE(fs::exists(output));
}

TEST(Release, DuringAReportWaitsForItAndStopsTheConversion) {
  const std::string output = SampleFiles::scratch("released.mpg");
  EngineRun run;
  std::atomic<bool> inCallback{false}, callbackReturned{false};
  run.answer = [&](int) {
    if (!inCallback.exchange(true)) {
      std::this_thread::sleep_for(300ms);
      callbackReturned = true;
    }
    return true;
  };
  ASSERT_TRUE(run.start(4, SampleFiles::path(kPal43), output));
  while (!inCallback) std::this_thread::sleep_for(1ms);
  run.release();
  EXPECT_TRUE(callbackReturned);
  const size_t count = run.reports().size();
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(run.reports().size(), count);
  EXPECT_NE(run.reports().back(), 100);
  EXPECT_FALSE(fs::exists(output));
}

// The front end may start anew while the stopped conversion's report still
// waits for it: the new start must not wait for the old worker.
TEST(Restart, StopsTheOlderConversionWithoutWaitingForIt) {
  const std::string first = SampleFiles::scratch("first.mpg");
  const std::string second = SampleFiles::scratch("second.mpg");
  EngineRun run;
  std::mutex gate;
  gate.lock();
  std::atomic<bool> firstWaiting{false};
  std::atomic<int> calls{0};
  run.answer = [&](int) {
    if (calls++ == 0) {
      firstWaiting = true;
      std::lock_guard wait(gate);  // held by the test until the restart is done
    }
    return true;
  };
  ASSERT_TRUE(run.start(4, SampleFiles::path(kPal43), first));
  while (!firstWaiting) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(run.start(0, SampleFiles::path(kPal43), second));
  gate.unlock();
  ASSERT_EQ(run.waitForEnd(), 100);
  run.release();
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
}

TEST(Release, OfAnIdleObjectAndOfTheSharedObjectIsHarmless) {
  I_ENCODERY* fresh = NEW_ENCODERY();
  ASSERT_NE(fresh, nullptr);
  fresh->vtbl->Release(fresh);
  I_ENCODERY* shared = NEW_00_ENCODERY();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(NEW_00_ENCODERY(), shared);
  shared->vtbl->Release(shared);
  EXPECT_TRUE(shared->vtbl->OpenFile(shared, SampleFiles::path(kPal43).c_str()));
  shared->vtbl->CloseFile(shared);
}

TEST(Table, UnusedPositionsAreHarmless) {
  I_ENCODERY* engine = NEW_ENCODERY();
  const auto* slots = reinterpret_cast<const ENCODERY_UNUSED*>(engine->vtbl);
  for (size_t i : {0, 2, 3, 5, 9, 17, 25, 27, 29, 32, 33, 35, 39})
    EXPECT_EQ(slots[i](engine), 0) << i;
  engine->vtbl->Release(engine);
}

extern "C" int32_t encodery_header_in_c(I_ENCODERY* engine);

TEST(Table, AnswersTheHeadersVersionOnEveryObject) {
  I_ENCODERY* fresh = NEW_ENCODERY();
  I_ENCODERY* shared = NEW_00_ENCODERY();
  EXPECT_EQ(fresh->vtbl->GetVersion(fresh), ENCODERY_VERSION_NUMBER(1, 2, 0));
  EXPECT_EQ(shared->vtbl->GetVersion(shared), ENCODERY_VERSION);
  EXPECT_EQ(encodery_header_in_c(fresh), ENCODERY_MODE_AVI);
  fresh->vtbl->Release(fresh);
}

// The libraries here have every encoder of today's modes.
TEST(Table, OffersTodaysModesAndConvertToTakesOnlyThose) {
  I_ENCODERY* fresh = NEW_ENCODERY();
  I_ENCODERY* shared = NEW_00_ENCODERY();
  const int32_t all = ENCODERY_MODE_BIT(ENCODERY_MODE_MP4) | ENCODERY_MODE_BIT(ENCODERY_MODE_MKV) |
                      ENCODERY_MODE_BIT(ENCODERY_MODE_WEBM);
  EXPECT_EQ(fresh->vtbl->GetModes(fresh), all);
  EXPECT_EQ(shared->vtbl->GetModes(shared), all);
  const std::string input = SampleFiles::path(kPal43);
  const std::string output = SampleFiles::scratch("not-started.mp4");
  for (int32_t mode : std::initializer_list<int32_t>{ENCODERY_MODE_MPEG1, ENCODERY_MODE_DVD,
                                                     ENCODERY_MODE_AVI, 199, 203, -1})
    EXPECT_FALSE(fresh->vtbl->ConvertTo(
        fresh, mode, nullptr, input.c_str(), output.c_str(), nullptr,
        [](int32_t, void*) -> ENCODERY_BOOL { return 1; }, nullptr))
        << mode;
  EXPECT_FALSE(fs::exists(output));
  fresh->vtbl->Release(fresh);
}

// AVI and DivX have calls of their own; as an MPEG mode they would pick a
// target that does not exist.
TEST(Table, SetMpegModeTakesOnlyTheMpegModes) {
  I_ENCODERY* engine = NEW_ENCODERY();
  using Modes = std::initializer_list<int32_t>;
  for (int32_t mode : Modes{ENCODERY_MODE_MPEG1, ENCODERY_MODE_VCD, ENCODERY_MODE_MPEG2,
                            ENCODERY_MODE_SVCD, ENCODERY_MODE_DVD})
    EXPECT_EQ(engine->vtbl->SetMpegMode(engine, mode, 1), 1) << mode;
  for (int32_t mode : Modes{ENCODERY_MODE_AVI, ENCODERY_MODE_DIVX, -1, 5})
    EXPECT_EQ(engine->vtbl->SetMpegMode(engine, mode, 1), 0) << mode;
  engine->vtbl->Release(engine);
}

struct Refusal {
  const char* what;
  std::string input, output;
  bool withCallback = true;
};

class Refused : public ::testing::TestWithParam<int> {
 public:
  static std::vector<Refusal> cases() {
    const std::string good = SampleFiles::path(kPal43);
    const std::string text = SampleFiles::scratch("notes.txt");
    std::ofstream(text) << "not a video\n";
    const std::string audioOnly = SampleFiles::scratch("tone.wav");
    if (!fs::exists(audioOnly)) probe::make("-f lavfi -i sine=duration=1 '" + audioOnly + "'");
    const std::string cutAvi = SampleFiles::scratch("cut.avi");
    {
      // AVI states its picture count up front; half the file is not the film.
      const auto data = probe::bytes(SampleFiles::path(kPal43));
      std::ofstream(cutAvi, std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()), data.size() / 2);
    }
    const std::string truncated = SampleFiles::scratch("truncated.mp4");
    {
      // MP4 keeps its index at the end: a cut file cannot be opened.
      const auto data = probe::bytes(SampleFiles::path(kNtscWide));
      std::ofstream(truncated, std::ios::binary)
          .write(reinterpret_cast<const char*>(data.data()), data.size() / 3);
    }
    return {
        {"text file", text, SampleFiles::scratch("a.mpg")},
        {"audio only", audioOnly, SampleFiles::scratch("b.mpg")},
        {"truncated", truncated, SampleFiles::scratch("c.mpg")},
        {"cut avi", cutAvi, SampleFiles::scratch("g.mpg")},
        {"missing input", SampleFiles::scratch("none.avi"), SampleFiles::scratch("d.mpg")},
        {"empty input", "", SampleFiles::scratch("e.mpg")},
        {"empty output", good, ""},
        {"output is input", good, good},
        {"unwritable output", good, "/proc/encodery/out.mpg"},
        {"no callback", good, SampleFiles::scratch("f.mpg"), false},
    };
  }
};

TEST_P(Refused, BadArgumentsGiveFalseOrFailureAndNoOutput) {
  const Refusal c = cases()[GetParam()];
  SCOPED_TRACE(c.what);
  const auto before = fs::exists(c.output) ? fs::file_size(c.output) : 0;
  EngineRun run;
  bool started;
  if (c.withCallback) {
    started = run.start(0, c.input, c.output);
  } else {
    I_ENCODERY* e = run.engine();
    started =
        e->vtbl->ConvertToMpeg(e, c.input.c_str(), c.output.c_str(), nullptr, nullptr, nullptr);
  }
  if (started) {
    EXPECT_EQ(run.waitForEnd(), -1);
  }
  if (c.output == c.input) {
    EXPECT_EQ(fs::file_size(c.output), before);  // the input is untouched
  } else if (!c.output.empty()) {
    EXPECT_FALSE(fs::exists(c.output));
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Refused, ::testing::Range(0, 10));

// A folder this process cannot write in, also as the superuser (then made
// immutable); empty when the machine offers neither.
class UnwritableFolder {
 public:
  UnwritableFolder() : path_(SampleFiles::scratch("locked")) {
    fs::create_directories(path_);
    fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec);
    if (writable() && std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) != 0)
      path_.clear();
    if (!path_.empty() && writable()) path_.clear();
  }
  ~UnwritableFolder() {
    const std::string folder = SampleFiles::scratch("locked");
    [[maybe_unused]] const int ignored =
        std::system(("chattr -i '" + folder + "' 2>/dev/null").c_str());
    fs::permissions(folder, fs::perms::owner_all);
  }
  const std::string& path() const { return path_; }

 private:
  bool writable() const {
    const std::string probe = path_ + "/probe";
    const bool made = static_cast<bool>(std::ofstream(probe));
    fs::remove(probe);
    return made;
  }
  std::string path_;
};

// The engine knows before it starts that the output cannot be written: the
// call answers false, so the caller can say so rather than report a failed
// conversion later.
TEST(Refused, AnOutputThatCannotBeWrittenBeforeStarting) {
  const std::string good = SampleFiles::path(kPal43);
  UnwritableFolder locked;
  std::vector<std::pair<std::string, std::string>> outputs = {
      {"missing folder", SampleFiles::scratch("no-such-folder/out.mpg")},
      {"a folder", SampleFiles::scratch("")},
      {"under /proc", "/proc/encodery/out.mpg"},
  };
  if (!locked.path().empty()) outputs.push_back({"read-only folder", locked.path() + "/out.mpg"});
  for (const auto& [what, output] : outputs) {
    EngineRun run;
    EXPECT_FALSE(run.start(0, good, output)) << what;
    EXPECT_FALSE(fs::is_regular_file(output)) << what;
  }
  // An existing, writable output is fine, and probing it leaves it whole.
  const std::string existing = SampleFiles::scratch("existing.mpg");
  std::ofstream(existing) << "old";
  EngineRun run;
  ASSERT_TRUE(run.start(0, good, existing));
  EXPECT_EQ(run.waitForEnd(), 100);
  EXPECT_GT(fs::file_size(existing), 3u);
}

TEST(Preview, EveryFewPicturesArriveAtThePreviewsSize) {
  struct Seen {
    std::atomic<int> frames{0};
    std::atomic<bool> wrongShape{false};
  } seen;
  ENCODERY_PREVIEW preview{};
  preview.width = 160;
  preview.height = 120;
  preview.owner = &seen;
  preview.deliver = [](void* owner, const uint8_t* rgb, int32_t w, int32_t h, int32_t stride) {
    auto* s = static_cast<Seen*>(owner);
    if (rgb == nullptr || w != 160 || h != 120 || stride < 3 * w) s->wrongShape = true;
    ++s->frames;
  };
  EngineRun run;
  run.preview = &preview;
  ASSERT_TRUE(run.start(100, SampleFiles::path(kPal43), SampleFiles::scratch("preview.avi")));
  ASSERT_EQ(run.waitForEnd(), 100);
  // 50 pictures at 25 fps: every fifth at most (fewer when the conversion
  // runs faster than a screen shows them), and never none.
  EXPECT_GE(seen.frames, 1);
  EXPECT_LE(seen.frames, 10);
  EXPECT_FALSE(seen.wrongShape);
}

TEST(FileInformation, DescribesContainerAndStreams) {
  I_ENCODERY* engine = NEW_ENCODERY();
  EXPECT_EQ(engine->vtbl->GetFileValue(engine), -1);
  ASSERT_TRUE(engine->vtbl->OpenFile(engine, SampleFiles::path(kPal43).c_str()));
  EXPECT_NEAR(engine->vtbl->GetFileValue(engine), 2000, 100);
  const std::string info = engine->vtbl->GetFileInfo(engine);
  for (const char* part :
       {"Container: avi", "Duration: 00:00:02", "Bit rate: ", "Video: mpeg4", "320x240",
        "25.000 fps", "yuv420p", "Audio: mp3", "44100 Hz", "2 channels", "kb/s"})
    EXPECT_NE(info.find(part), std::string::npos) << part << " in\n" << info;
  EXPECT_NE(info.find('\n'), std::string::npos);
  // Codec tags as text only when they are text: AVI's MP3 is WAVE format 0x55.
  EXPECT_NE(info.find("Video: mpeg4 (FMP4)"), std::string::npos) << info;
  EXPECT_NE(info.find("Audio: mp3 (0x0055)"), std::string::npos) << info;
  for (const char c : info)
    EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "character " << int(c) << " in\n" << info;
  engine->vtbl->CloseFile(engine);
  EXPECT_STREQ(engine->vtbl->GetFileInfo(engine), "");
  EXPECT_FALSE(engine->vtbl->OpenFile(engine, SampleFiles::scratch("none.avi").c_str()));
  EXPECT_FALSE(engine->vtbl->OpenFile(engine, ""));
  engine->vtbl->Release(engine);
}

}  // namespace
