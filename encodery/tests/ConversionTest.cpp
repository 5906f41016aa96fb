// Each mode converts each sample; the output is read back with ffprobe and,
// for the disc standards, by its bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "EngineRun.h"
#include "MediaProbe.h"

namespace {

// One ModeConversion parameter: the mode number handed to the engine and the sample converted with
// it.
struct ModeCase {
  int mode;
  const Sample* sample;
};
// gtest calls this when it prints a failing case, so the case shows as "mode 3 " plus the sample
// name instead of raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " " << c.sample->name;
}

// gtest names allow only letters, digits and underscores, so each other character becomes '_':
// mode 3 with a sample named "a-b c" gives "mode3_a_b_c". info.index is ignored, so the name
// depends only on mode and sample.
std::string caseName(const ::testing::TestParamInfo<ModeCase>& info) {
  std::string name = "mode" + std::to_string(info.param.mode) + "_" + info.param.sample->name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Modes 1, 3 and 4 are the ones that fix picture size, frame rate and sound whatever the input;
// the others keep the input's values.
bool isStandard(int mode) { return mode == 1 || mode == 3 || mode == 4; }

// What ffprobe must report for one case. An empty tag means the codec tag is not checked, and an
// empty audioCodec means no audio stream may exist.
struct Expected {
  std::string videoCodec, tag, audioCodec;
  int width, height;
  double fps, displayAspect;
  int audioRate, audioChannels;
};

// Starts from the sample's own size, rate, aspect and sound, then overrides them per mode. PAL
// means a rate within 1 of 25; wide means an aspect above 1.5, which splits 16:9 (1.78) from 4:3
// (1.33).
Expected expectedFor(const ModeCase& c) {
  const Sample& s = *c.sample;
  const bool pal = std::fabs(s.fps - 25) < 1;
  const bool wide = s.displayAspect > 1.5;
  Expected e{};
  e.width = s.width;
  e.height = s.height;
  e.fps = s.fps;
  e.displayAspect = s.displayAspect;
  // Modes 0 and 2 fix only the codecs; size, aspect and rate stay the input's.
  switch (c.mode) {
    case 0:
      e.videoCodec = "mpeg1video";
      e.audioCodec = "mp2";
      break;
    case 2:
      e.videoCodec = "mpeg2video";
      e.audioCodec = "mp2";
      break;
    // Mode 1 is always 4:3, even for a wide input, which is then letterboxed (see the Letterbox
    // test).
    case 1:
      e.videoCodec = "mpeg1video", e.audioCodec = "mp2";
      e.width = 352, e.height = pal ? 288 : 240, e.displayAspect = 4.0 / 3;
      break;
    // Unlike mode 1, a wide input keeps 16:9 here.
    case 3:
      e.videoCodec = "mpeg2video", e.audioCodec = "mp2";
      e.width = 480, e.height = pal ? 576 : 480, e.displayAspect = wide ? 16.0 / 9 : 4.0 / 3;
      break;
    case 4:
      e.videoCodec = "mpeg2video", e.audioCodec = "ac3";
      e.width = 720, e.height = pal ? 576 : 480, e.displayAspect = wide ? 16.0 / 9 : 4.0 / 3;
      break;
    // Modes 100 and 101 differ only in the AVI codec tag.
    case 100: e.videoCodec = "mpeg4", e.tag = "FMP4", e.audioCodec = "mp3"; break;
    case 101: e.videoCodec = "mpeg4", e.tag = "DIVX", e.audioCodec = "mp3"; break;
  }
  // The disc modes force 25 fps, or 30000/1001 (about 29.97) for any sample not near 25.
  if (isStandard(c.mode)) e.fps = pal ? 25 : 30000.0 / 1001;
  // 44100 Hz for modes 1 and 3, 48000 Hz for mode 4; every other mode keeps the sample's rate.
  e.audioRate = c.mode == 1 || c.mode == 3 ? 44100 : c.mode == 4 ? 48000 : s.audioRate;
  e.audioChannels = isStandard(c.mode) ? 2 : s.audioChannels;
  // A silent sample (rate 0) must give no audio stream, whatever codec the switch chose.
  if (s.audioRate == 0) e.audioCodec.clear();
  return e;
}

class ModeConversion : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeConversion, OutputHasTheTargetsProperties) {
  const ModeCase& c = GetParam();
  const std::string input = SampleFiles::path(*c.sample);
  // caseName is given a hand-built TestParamInfo whose index 0 it never reads; modes of 100 and up
  // write AVI, the rest MPEG program streams.
  const std::string output =
      SampleFiles::scratch(caseName({c, 0}) + (c.mode >= 100 ? ".avi" : ".mpg"));
  EngineRun run;
  ASSERT_TRUE(run.start(c.mode, input, output));
  ASSERT_EQ(run.waitForEnd(), 100);

  const Expected e = expectedFor(c);
  const probe::Fields in = probe::fields(input);
  const probe::Fields out = probe::fields(output);
  EXPECT_EQ(out.at("format.format_name"), c.mode >= 100 ? "avi" : "mpeg");

  const int v = probe::streamOf(out, "video");
  ASSERT_GE(v, 0);
  EXPECT_EQ(probe::field(out, v, "codec_name"), e.videoCodec);
  if (!e.tag.empty()) {
    EXPECT_EQ(probe::field(out, v, "codec_tag_string"), e.tag);
  }
  EXPECT_EQ(std::stoi(probe::field(out, v, "width")), e.width);
  EXPECT_EQ(std::stoi(probe::field(out, v, "height")), e.height);
  // r_frame_rate comes back as a fraction such as "30000/1001", which probe::number turns into a
  // value compared within 0.01.
  EXPECT_NEAR(probe::number(probe::field(out, v, "r_frame_rate")), e.fps, 0.01);
  // MPEG-1 can only approximate 4:3 on its 352-wide pictures.
  EXPECT_NEAR(probe::number(probe::field(out, v, "display_aspect_ratio")), e.displayAspect, 0.01);

  const int a = probe::streamOf(out, "audio");
  if (e.audioCodec.empty()) {
    EXPECT_EQ(a, -1);
  } else {
    ASSERT_GE(a, 0);
    EXPECT_EQ(probe::field(out, a, "codec_name"), e.audioCodec);
    EXPECT_EQ(std::stoi(probe::field(out, a, "sample_rate")), e.audioRate);
    EXPECT_EQ(std::stoi(probe::field(out, a, "channels")), e.audioChannels);
    EXPECT_EQ(probe::streamOf(out, "audio"), a);
  }
  // The duration may differ by two pictures plus 30 ms: at 25 fps that is 2 × 0.04 + 0.03 = 0.11
  // s.
  const double frame = 1.0 / e.fps;
  EXPECT_NEAR(probe::number(out.at("format.duration")), probe::number(in.at("format.duration")),
              2 * frame + 0.03);
}

// 7 modes times 4 samples give 28 cases.
INSTANTIATE_TEST_SUITE_P(EveryModeEverySample, ModeConversion, ::testing::ValuesIn([] {
                           std::vector<ModeCase> cases;
                           for (int mode : {0, 1, 2, 3, 4, 100, 101})
                             for (const Sample* s : {&kPal43, &kNtscWide, &kSilent, &kTwoAudio})
                               cases.push_back({mode, s});
                           return cases;
                         }()),
                         caseName);

// The disc standards' stream values, PAL and NTSC.
struct StandardCase {
  int mode;
  const Sample* sample;
  // Pictures per GOP, checked on every GOP but the last, which may end early.
  int gop;
  // The pack size that probe::usualPackSize reports for the output's bytes.
  size_t packSize;
  int muxRate;  // 50 byte/s units; 0: chosen by the muxer
  // Both in bits: the MPEG-1 branch below turns its header's 400 bit/s and 16 × 1024 bit units
  // into these.
  int maxRate, bufferSize;
};
void PrintTo(const StandardCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " " << c.sample->name;
}

class DiscStandard : public ::testing::TestWithParam<StandardCase> {};

TEST_P(DiscStandard, MeetsTheStandardsStreamValues) {
  const StandardCase& c = GetParam();
  const std::string output =
      SampleFiles::scratch("standard" + std::to_string(c.mode) + c.sample->name + ".mpg");
  EngineRun run;
  ASSERT_TRUE(run.start(c.mode, SampleFiles::path(*c.sample), output));
  ASSERT_EQ(run.waitForEnd(), 100);

  const std::vector<int> gops = probe::gopLengths(output);
  ASSERT_GE(gops.size(), 2u);
  // The last GOP is skipped because the stream may end partway through it.
  for (size_t i = 0; i + 1 < gops.size(); ++i) EXPECT_EQ(gops[i], c.gop) << "GOP " << i;

  const auto data = probe::bytes(output);
  EXPECT_EQ(probe::usualPackSize(data), c.packSize);
  // A zero muxRate (mode 3) only requires some positive rate.
  if (c.muxRate > 0) {
    EXPECT_EQ(probe::muxRate(data), c.muxRate);
  } else {
    EXPECT_GT(probe::muxRate(data), 0);
  }

  // For mode 1 the rates come from the MPEG-1 sequence header: 2875 × 400 = 1150000 and 20 × 16384
  // = 327680; other modes take them from ffprobe's side data.
  if (c.mode == 1) {
    int bitRate = 0, vbv = 0;
    ASSERT_TRUE(probe::mpeg1SequenceRates(data, &bitRate, &vbv));
    EXPECT_EQ(bitRate * 400, c.maxRate);
    EXPECT_EQ(vbv * 16 * 1024, c.bufferSize);
  } else {
    const probe::Fields out = probe::fields(output);
    const int v = probe::streamOf(out, "video");
    EXPECT_EQ(probe::field(out, v, "side_data_list.side_data.0.max_bitrate"),
              std::to_string(c.maxRate));
    EXPECT_EQ(probe::field(out, v, "side_data_list.side_data.0.buffer_size"),
              std::to_string(c.bufferSize));
  }
  // Start code 0xBF is private stream 2, which holds DVD navigation packets; only mode 4 may have
  // them.
  const bool navPacks = !probe::startCodes(data, 0xBF).empty();
  EXPECT_EQ(navPacks, c.mode == 4);
}

// GOPs are 15 for PAL and 18 for NTSC. Packs are 2324 bytes for modes 1 and 3 and 2048 for mode 4.
// Mux rates are in 50 byte/s units: 3528 is 176400 byte/s and 25200 is 1260000 byte/s.
INSTANTIATE_TEST_SUITE_P(
    VcdSvcdDvd, DiscStandard,
    ::testing::Values(StandardCase{1, &kPal43, 15, 2324, 3528, 1150000, 327680},
                      StandardCase{1, &kNtscWide, 18, 2324, 3528, 1150000, 327680},
                      StandardCase{3, &kPal43, 15, 2324, 0, 2516000, 1835008},
                      StandardCase{3, &kNtscWide, 18, 2324, 0, 2516000, 1835008},
                      StandardCase{4, &kPal43, 15, 2048, 25200, 9000000, 1835008},
                      StandardCase{4, &kNtscWide, 18, 2048, 25200, 9000000, 1835008}),
    [](const auto& info) {
      // Named by index, since each mode appears twice.
      return "mode" + std::to_string(info.param.mode) + "_" + std::to_string(info.index);
    });

// Mean of rows fromRow up to but not including toRow in a row-major luma plane whose stride is
// width; toRow must be greater than fromRow.
double meanLuma(const std::vector<uint8_t>& luma, int width, int fromRow, int toRow) {
  double sum = 0;
  for (int y = fromRow; y < toRow; ++y)
    for (int x = 0; x < width; ++x) sum += luma[static_cast<size_t>(y) * width + x];
  return sum / ((toRow - fromRow) * width);
}

// A 16:9 picture on a 4:3 disc gets black bars instead of being squeezed.
TEST(Letterbox, WidePictureOnVcdKeepsItsShape) {
  const std::string output = SampleFiles::scratch("letterbox.mpg");
  EngineRun run;
  ASSERT_TRUE(run.start(1, SampleFiles::path(kNtscWide), output));
  ASSERT_EQ(run.waitForEnd(), 100);
  const auto luma = probe::firstPictureLuma(output, 352, 240);
  ASSERT_FALSE(luma.empty());
  // 240 rows at 4:3 hold 180 rows of 16:9: bars of 30 rows above and below.
  EXPECT_LT(meanLuma(luma, 352, 0, 26), 24);
  // The bars end at row 30 and begin again at row 210; each window stays 4 rows clear of the edge.
  // Black in video range is luma 16, so a limit of 24 allows for coding noise.
  EXPECT_LT(meanLuma(luma, 352, 214, 240), 24);
  // Rows 40 to 199 lie wholly inside the picture, which must be brighter than the bars.
  EXPECT_GT(meanLuma(luma, 352, 40, 200), 40);
}

// Today's modes: each sample gives a file that decodes whole, with the
// stated codecs, the input's size and rate, and the stated sound.
struct TodaysCase {
  int mode;
  const Sample* sample;
};
void PrintTo(const TodaysCase& c, std::ostream* os) {
  *os << "mode " << c.mode << " " << c.sample->name;
}

class TodaysMode : public ::testing::TestWithParam<TodaysCase> {};

TEST_P(TodaysMode, DecodesWholeWithTheStatedCodecsSizeAndRate) {
  const TodaysCase& c = GetParam();
  const Sample& s = *c.sample;
  struct Stated {
    const char* extension;
    const char* format;
    const char* video;
    const char* audio;
  };
  // Any mode other than MP4 or MKV is taken as WebM; the instantiation passes only those three.
  const Stated stated = c.mode == ENCODERY_MODE_MP4   ? Stated{"mp4", "mov", "h264", "aac"}
                        : c.mode == ENCODERY_MODE_MKV ? Stated{"mkv", "matroska", "hevc", "opus"}
                                                      : Stated{"webm", "matroska", "av1", "opus"};
  const std::string input = SampleFiles::path(s);
  const std::string output = SampleFiles::scratch(std::string("today") + std::to_string(c.mode) +
                                                  s.name + "." + stated.extension);
  EngineRun run;
  ASSERT_TRUE(run.start(c.mode, input, output));
  ASSERT_EQ(run.waitForEnd(), 100);

  const probe::Fields out = probe::fields(output);
  // ffprobe names demuxers by lists such as "mov,mp4,..." or "matroska,webm", so only the start of
  // format_name is compared.
  EXPECT_EQ(out.at("format.format_name").rfind(stated.format, 0), 0u)
      << out.at("format.format_name");
  const int v = probe::streamOf(out, "video");
  ASSERT_GE(v, 0);
  EXPECT_EQ(probe::field(out, v, "codec_name"), stated.video);
  EXPECT_EQ(std::stoi(probe::field(out, v, "width")), s.width);
  EXPECT_EQ(std::stoi(probe::field(out, v, "height")), s.height);
  EXPECT_NEAR(probe::number(probe::field(out, v, "avg_frame_rate")), s.fps, 0.01);
  // Every picture decodes: two seconds of them, give or take one.
  EXPECT_NEAR(probe::decodedPictures(output), 2 * s.fps, 1.5);

  const int a = probe::streamOf(out, "audio");
  if (s.audioRate == 0) {
    EXPECT_EQ(a, -1);
  } else {
    ASSERT_GE(a, 0);
    EXPECT_EQ(probe::field(out, a, "codec_name"), stated.audio);
    // Only MP4 keeps a 44100 Hz input; every other case expects 48000 Hz.
    const int rate = c.mode == ENCODERY_MODE_MP4 && s.audioRate == 44100 ? 44100 : 48000;
    EXPECT_EQ(std::stoi(probe::field(out, a, "sample_rate")), rate);
    EXPECT_EQ(std::stoi(probe::field(out, a, "channels")), s.audioChannels);
  }
  if (c.mode == ENCODERY_MODE_MP4) {
    // Fast start: the index comes before the pictures, so playing can begin
    // before the whole file has arrived.
    const auto data = probe::bytes(output);
    const std::string text(data.begin(), data.end());
    // A plain byte search, so only the first "moov" and the first "mdat" found are compared.
    EXPECT_LT(text.find("moov"), text.find("mdat"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTodaysModeEverySample, TodaysMode, ::testing::ValuesIn([] {
      std::vector<TodaysCase> cases;
      for (int mode : {ENCODERY_MODE_MP4, ENCODERY_MODE_MKV, ENCODERY_MODE_WEBM})
        for (const Sample* s : {&kPal43, &kNtscWide, &kSilent, &kTwoAudio})
          cases.push_back({mode, s});
      return cases;
    }()),
    [](const auto& info) {
      // Reuses caseName by wrapping the case as a ModeCase, so names read "mode<number>_<sample>".
      return caseName({{info.param.mode, info.param.sample}, info.index});
    });

// Writes into an MP4's first track header the matrix of a phone held
// upright: the picture is to be shown turned a quarter clockwise.
void markTurnedAQuarter(const std::string& path, int height) {
  std::vector<uint8_t> data = probe::bytes(path);
  const std::string text(data.begin(), data.end());
  const size_t header = text.find("tkhd");
  ASSERT_NE(header, std::string::npos);
  // Written in the order a, b, u, c, d, v, x, y, w. The first six and x and y are 16.16 fixed
  // point and w is 2.30: a = 0, b = 1, c = −1, d = 0 turn the picture a quarter, x shifts it by
  // height, and w = 1.
  const uint32_t matrix[9] = {
      0, 1u << 16, 0, static_cast<uint32_t>(-(1 << 16)), 0, 0, static_cast<uint32_t>(height) << 16,
      0, 1u << 30};
  // header points at the type, so 4 bytes back is the box start; 48 bytes on is the matrix, which
  // holds for a version 0 header with 32-bit times.
  size_t at = header - 4 + 48;  // the box's size, type, times, ids, layer, volume
  // Nine values written big-endian, 36 bytes in place; the file's length is unchanged.
  for (uint32_t value : matrix)
    for (int shift = 24; shift >= 0; shift -= 8) data[at++] = static_cast<uint8_t>(value >> shift);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A phone's portrait clip carries its turn in the display matrix; the
// output is upright, and a box asked for in the call bounds it.
TEST(TodaysModes, TurnAPortraitClipUprightAndFitTheAskedBox) {
  const std::string clip = SampleFiles::scratch("portrait.mp4");
  ASSERT_TRUE(probe::make("-f lavfi -i testsrc2=size=320x180:rate=25:duration=1 -c:v mpeg4 '" +
                          clip + "'"));
  // Turned, the 320×180 clip shows as 180×320.
  markTurnedAQuarter(clip, 180);
  ENCODERY_OPTIONS options{};
  options.size = sizeof options;
  // The asked box is 160 by 90. The expected output, 90 wide and 160 tall, is the upright 180×320
  // at half size.
  options.max_width = 160;
  options.max_height = 90;
  options.hardware_device = "";
  EngineRun run;
  run.options = &options;
  const std::string output = SampleFiles::scratch("portrait-out.mp4");
  ASSERT_TRUE(run.start(ENCODERY_MODE_MP4, clip, output));
  ASSERT_EQ(run.waitForEnd(), 100);
  const probe::Fields out = probe::fields(output);
  const int v = probe::streamOf(out, "video");
  EXPECT_EQ(probe::field(out, v, "width"), "90");
  EXPECT_EQ(probe::field(out, v, "height"), "160");
  // An empty rotation means the turn was applied to the pixels rather than carried as side data.
  EXPECT_EQ(probe::field(out, v, "side_data_list.side_data.0.rotation"), "");
}

// No VA-API device here: a device that is missing, or that is no VA-API
// device, leaves H.264 and H.265 to the software encoders.
TEST(TodaysModes, FallBackToSoftwareWhenTheHardwareDoesNotOpen) {
  // /dev/null exists but is no VA-API device; the second path does not exist at all.
  for (const char* device : {"/dev/null", "/nonexistent/renderD128"}) {
    for (auto [mode, codec] : {std::pair{ENCODERY_MODE_MP4, "h264"}, {ENCODERY_MODE_MKV, "hevc"}}) {
      SCOPED_TRACE(std::string(device) + " " + codec);
      ENCODERY_OPTIONS options{};
      options.size = sizeof options;
      options.hardware_device = device;
      EngineRun run;
      run.options = &options;
      // Named after the codec, so the MP4 and MKV runs write separate files while both devices
      // reuse the same two.
      const std::string output = SampleFiles::scratch(std::string("fallback.") + codec);
      ASSERT_TRUE(run.start(mode, SampleFiles::path(kSilent), output));
      ASSERT_EQ(run.waitForEnd(), 100);
      const probe::Fields out = probe::fields(output);
      EXPECT_EQ(probe::field(out, probe::streamOf(out, "video"), "codec_name"), codec);
    }
  }
}

}  // namespace
