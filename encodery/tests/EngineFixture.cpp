/*
 * Builds and caches the media samples that the engine tests convert, and hands out scratch paths
 * for their outputs. Each sample name maps to ffmpeg arguments that synthesize a test pattern,
 * with sine tones where audio is wanted. SampleFiles::path makes a sample in ENCODERY_SAMPLE_DIR
 * the first time it is asked for and reuses it afterwards. Scratch outputs go into a per-process
 * temp folder, which a gtest global environment removes once all tests have run.
 */
#include "EngineFixture.h"

#include <unistd.h>

#include <map>

#include "MediaProbe.h"

namespace {
// Both the video and tone sources use this duration, so the streams of a sample end together.
const char* kSeconds = "2";

std::string video(const char* size, const char* rate) {
  return std::string("-f lavfi -i testsrc2=size=") + size + ":rate=" + rate +
         ":duration=" + kSeconds;
}
// Stereo is made by pan copying the one sine channel to both sides. The filter is single-quoted
// because the command goes through the shell, where '|' would start a pipe.
std::string tone(int rate, int channels, int frequency = 440) {
  return "-f lavfi -i 'sine=frequency=" + std::to_string(frequency) +
         ":sample_rate=" + std::to_string(rate) + ":duration=" + kSeconds +
         (channels == 2 ? ",pan=stereo|c0=c0|c1=c0'" : "'");
}

// at throws std::out_of_range for a name with no recipe. In twoaudio.mkv the three -map options
// keep every input stream, where ffmpeg would otherwise pick only one audio stream.
std::string recipe(const std::string& name) {
  static const std::map<std::string, std::string> recipes = {
      {"pal43.avi", video("320x240", "25") + " " + tone(44100, 2) +
                        " -c:v mpeg4 -q:v 4 -c:a libmp3lame -b:a 128k -f avi"},
      {"ntsc169.mp4", video("320x180", "30000/1001") + " " + tone(48000, 2) +
                          " -c:v mpeg4 -q:v 4 -c:a aac -b:a 96k -f mp4"},
      {"silent.mkv", video("160x120", "25") + " -c:v mpeg4 -q:v 4 -f matroska"},
      {"twoaudio.mkv", video("320x240", "25") + " " + tone(32000, 1) + " " + tone(48000, 2, 880) +
                           " -map 0 -map 1 -map 2 -c:v mpeg4 -q:v 4 -c:a mp2 -f matroska"},
  };
  return recipes.at(name);
}

// The process id keeps the scratch folders of test programs running in parallel apart.
std::filesystem::path scratchFolder() {
  return std::filesystem::temp_directory_path() / ("encodery-test-" + std::to_string(getpid()));
}

class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a missing folder from throwing during teardown.
    std::filesystem::remove_all(scratchFolder(), ec);
  }
};
// gtest owns the environment once it is added. The static initializer registers it before the
// tests run.
const auto* registered = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);
}  // namespace

std::string SampleFiles::path(const Sample& sample) {
  const std::filesystem::path dir = ENCODERY_SAMPLE_DIR;
  const std::filesystem::path file = dir / sample.name;
  if (!std::filesystem::exists(file)) {
    std::filesystem::create_directories(dir);
    // Made under a name of its own and renamed: test programs run in parallel.
    const auto partial = dir / (std::string(sample.name) + "." + std::to_string(getpid()));
    // On failure the path of the still missing file is returned along with a non-fatal failure, so
    // the test goes on and fails where it opens the file.
    if (!probe::make(recipe(sample.name) + " '" + partial.string() + "'")) {
      ADD_FAILURE() << "ffmpeg could not make " << sample.name;
      return file.string();
    }
    // If another process finished the same sample first, its file is replaced by this one rather
    // than causing an error.
    std::filesystem::rename(partial, file);
  }
  return file.string();
}

std::string SampleFiles::scratch(const std::string& name) {
  const auto dir = scratchFolder();
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}
