// How the targets fit pictures and rates that the samples do not cover.
#include <gtest/gtest.h>

#include "Targets.h"

namespace {

using encodery::InputVideo;
using encodery::settingsFor;
using encodery::Target;

// The audio defaults to 44.1 kHz stereo, so the picture cases do not depend on sound.
InputVideo input(int width, int height, AVRational rate, AVRational sar = {1, 1}) {
  InputVideo in;
  in.width = width;
  in.height = height;
  in.frameRate = rate;
  in.sampleAspect = sar;
  in.audioRate = 44100;
  in.audioChannels = 2;
  return in;
}

TEST(TvNorm, FollowsTheNearestFrameRate) {
  // Every 1001-denominator rate, 30 and 60 count as NTSC, while 25, 50 and an unknown rate of 0
  // count as PAL.
  const std::pair<AVRational, bool> rates[] = {
      {{25, 1}, true},  {{50, 1}, true},        {{30000, 1001}, false}, {{24000, 1001}, false},
      {{30, 1}, false}, {{60000, 1001}, false}, {{0, 1}, true},  // unknown: PAL
  };
  for (auto [rate, pal] : rates)
    EXPECT_EQ(encodery::isPalRate(rate), pal) << rate.num << "/" << rate.den;
}

// width and height are the coded frame. The active sizes are the picture inside it, and the rest
// is bars.
struct Fit {
  const char* what;
  Target target;
  InputVideo in;
  int width, height, activeWidth, activeHeight;
  AVRational sar;
};

class Fitting : public ::testing::TestWithParam<Fit> {};

TEST_P(Fitting, KeepsThePicturesShape) {
  const Fit& f = GetParam();
  const auto s = settingsFor(f.target, f.in);
  EXPECT_EQ(s.width, f.width);
  EXPECT_EQ(s.height, f.height);
  EXPECT_EQ(s.activeWidth, f.activeWidth);
  EXPECT_EQ(s.activeHeight, f.activeHeight);
  // av_cmp_q compares rationals by value, so 24/22 equals 12/11.
  EXPECT_EQ(av_cmp_q(s.sampleAspect, f.sar), 0) << s.sampleAspect.num << ":" << s.sampleAspect.den;
}

// Vcd letterbox: 352 pixels at SAR 12/11 show 384 wide, and a 16:9 picture 384 wide is 216 high
// inside 288 lines. The pillarbox case is the same turned round: 288 shown high gives 288 shown
// wide, and 288 / (12/11) = 264 coded. For "dvd wide", 720 × 32/27 ≈ 853, and 853:480 is 16:9.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Fitting,
    ::testing::Values(
        Fit{"vcd letterbox", Target::Vcd, input(1280, 720, {25, 1}), 352, 288, 352, 216, {12, 11}},
        Fit{"vcd pillarbox", Target::Vcd, input(480, 480, {25, 1}), 352, 288, 264, 288, {12, 11}},
        Fit{"dvd wide", Target::Dvd, input(1280, 720, {30000, 1001}), 720, 480, 720, 480, {32, 27}},
        Fit{"dvd anamorphic",
            Target::Dvd,
            input(720, 576, {25, 1}, {64, 45}),
            720,
            576,
            720,
            576,
            {64, 45}},
        Fit{"svcd 4:3", Target::Svcd, input(640, 480, {25, 1}), 480, 576, 480, 576, {8, 5}},
        Fit{"mpeg1 odd size", Target::Mpeg1, input(321, 241, {25, 1}), 320, 240, 320, 240, {1, 1}},
        Fit{"avi keeps sar",
            Target::Avi,
            input(720, 576, {25, 1}, {16, 15}),
            720,
            576,
            720,
            576,
            {16, 15}}),
    [](const auto& info) {
      // gtest parameter names may hold only letters, digits and underscores, so spaces and colons
      // are replaced.
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ' || c == ':') c = '_';
      return n;
    });

// Today's targets keep the picture, upright and at most as large as the
// box either way round, never enlarged.
struct Boxed {
  const char* what;
  InputVideo in;
  // Default-constructed choices mean no box was asked for. The expected results then cap the
  // picture at 1920 by 1080, either way round.
  encodery::TargetChoices choices;
  int width, height;
  AVRational sar;
};

// Rotation is in degrees, and the settings are expected to carry it through unchanged.
InputVideo turned(InputVideo in, int rotation) {
  in.rotation = rotation;
  return in;
}

encodery::TargetChoices box(int width, int height) {
  encodery::TargetChoices c;
  c.maxWidth = width;
  c.maxHeight = height;
  return c;
}

class Boxing : public ::testing::TestWithParam<Boxed> {};

TEST_P(Boxing, FitsThePictureIntoTheBox) {
  const Boxed& b = GetParam();
  // Each case is checked against all three targets. No bars are expected, since the active area
  // equals the frame.
  for (Target target : {Target::Mp4, Target::Mkv, Target::WebM}) {
    const auto s = settingsFor(target, b.in, b.choices);
    EXPECT_EQ(s.width, b.width);
    EXPECT_EQ(s.height, b.height);
    EXPECT_EQ(s.activeWidth, s.width);
    EXPECT_EQ(s.activeHeight, s.height);
    EXPECT_EQ(av_cmp_q(s.sampleAspect, b.sar), 0)
        << s.sampleAspect.num << ":" << s.sampleAspect.den;
    EXPECT_EQ(s.rotation, b.in.rotation);
  }
}

// For "wide cinema", 1716 × 1920 / 4096 ≈ 804.4, which gives 804. For "anamorphic turned", 720x576
// turned 270 degrees becomes 576x720, and SAR 16/15 becomes 15/16 as the pixel's axes swap.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Boxing,
    ::testing::Values(
        Boxed{"hd kept", input(1280, 720, {25, 1}), {}, 1280, 720, {1, 1}},
        Boxed{"4k made full hd", input(3840, 2160, {25, 1}), {}, 1920, 1080, {1, 1}},
        Boxed{"portrait full hd kept", input(1080, 1920, {30, 1}), {}, 1080, 1920, {1, 1}},
        Boxed{"portrait 4k", input(2160, 3840, {30, 1}), {}, 1080, 1920, {1, 1}},
        Boxed{"wide cinema", input(4096, 1716, {24, 1}), {}, 1920, 804, {1, 1}},
        Boxed{"odd size made even", input(1281, 721, {25, 1}), {}, 1280, 720, {1, 1}},
        Boxed{"a smaller box asked", input(1920, 1080, {25, 1}), box(640, 360), 640, 360, {1, 1}},
        Boxed{
            "a larger box asked", input(3840, 2160, {25, 1}), box(3840, 2160), 3840, 2160, {1, 1}},
        Boxed{"phone clip turned upright",
              turned(input(1920, 1080, {30, 1}), 90),
              {},
              1080,
              1920,
              {1, 1}},
        Boxed{"anamorphic turned",
              turned(input(720, 576, {25, 1}, {16, 15}), 270),
              {},
              576,
              720,
              {15, 16}},
        Boxed{"upside down", turned(input(1280, 720, {25, 1}), 180), {}, 1280, 720, {1, 1}}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

// Six channels come down to 2. MP4 takes 32 kHz up to 48 kHz but keeps 44.1 kHz, while MKV goes to
// 48 kHz.
TEST(TodaysTargets, KeepTheRateAndPickTheirSound) {
  InputVideo in = input(640, 480, {30000, 1001});
  in.audioRate = 32000;
  in.audioChannels = 6;
  const auto mp4 = settingsFor(Target::Mp4, in);
  EXPECT_EQ(av_cmp_q(mp4.frameRate, {30000, 1001}), 0);
  EXPECT_EQ(mp4.audioRate, 48000);  // AAC at a rate players take
  EXPECT_EQ(mp4.audioChannels, 2);
  in.audioRate = 44100;
  in.audioChannels = 1;
  EXPECT_EQ(settingsFor(Target::Mp4, in).audioRate, 44100);
  EXPECT_EQ(settingsFor(Target::Mkv, in).audioRate, 48000);  // Opus has no 44.1 kHz
  EXPECT_EQ(settingsFor(Target::WebM, in).audioChannels, 1);
  // The hardware encoder only when a device is named.
  EXPECT_TRUE(settingsFor(Target::Mp4, in).hardwareEncoder.empty());
  encodery::TargetChoices withDevice;
  // Only Mkv is expected to name a hardware encoder; WebM gets none even with a device.
  withDevice.hardwareDevice = "/dev/dri/renderD128";
  EXPECT_EQ(settingsFor(Target::Mkv, in, withDevice).hardwareEncoder, "hevc_vaapi");
  EXPECT_TRUE(settingsFor(Target::WebM, in, withDevice).hardwareEncoder.empty());
}

// 15 fps is expected to become 24000/1001, and 2997/100 to become 30000/1001. For DivX,
// 1000000/33333 is about 30.0003 fps and must come back with a denominator that fits in 16 bits.
TEST(FrameRate, MpegModesRoundToWhatTheCodecAccepts) {
  EXPECT_EQ(av_cmp_q(settingsFor(Target::Mpeg1, input(320, 240, {15, 1})).frameRate, {24000, 1001}),
            0);
  EXPECT_EQ(
      av_cmp_q(settingsFor(Target::Mpeg1, input(320, 240, {2997, 100})).frameRate, {30000, 1001}),
      0);
  // MPEG-4 Part 2 needs a 16-bit time base.
  const AVRational odd = settingsFor(Target::DivX, input(320, 240, {1000000, 33333})).frameRate;
  EXPECT_LE(odd.den, 65535);
  EXPECT_NEAR(av_q2d(odd), 30.0003, 0.001);
}

// 22050 Hz mono becomes 44100 Hz mono for MPEG-1, while DVD is expected to make it stereo. A 0
// audio rate leaves AVI with no audio encoder.
TEST(Audio, KeptModesKeepUsableRatesAndMono) {
  InputVideo in = input(320, 240, {25, 1});
  in.audioRate = 22050;
  in.audioChannels = 1;
  const auto mpeg1 = settingsFor(Target::Mpeg1, in);
  EXPECT_EQ(mpeg1.audioRate, 44100);
  EXPECT_EQ(mpeg1.audioChannels, 1);
  EXPECT_EQ(settingsFor(Target::Dvd, in).audioChannels, 2);
  in.audioRate = 0;
  EXPECT_TRUE(settingsFor(Target::Avi, in).audioEncoder.empty());
}

}  // namespace
