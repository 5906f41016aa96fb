/*
 * Turns a target and facts about the input into the full TargetSettings that a conversion uses.
 * The disc formats (VCD, SVCD and DVD) fix frame size, rate and bit rates by TV norm and fit the
 * picture inside with black bars. The older file formats keep the input's picture and rate and use
 * a constant quantiser. Today's formats box the picture, leave rate control to the encoder and may
 * try a VA-API encoder first. canMake runs settingsFor on a sample input to check that the
 * libraries have what a target needs.
 */
#include "Targets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
}

namespace encodery {
namespace {

// A zero denominator gives 0, which callers read as unknown.
double toDouble(AVRational r) { return r.den != 0 ? av_q2d(r) : 0.0; }

// Rounds to the nearest even number, at least 2: 271.5 becomes 272, and 0.4 becomes 2.
int even(double value) { return std::max(2, static_cast<int>(std::lround(value / 2.0)) * 2); }

double displayAspect(const InputVideo& input) {
  // An unknown size counts as 4:3, and an unknown SAR as square pixels; 720×576 with a SAR of
  // 16/15 gives 1.333.
  if (input.width <= 0 || input.height <= 0) return 4.0 / 3.0;
  double sar = toDouble(input.sampleAspect);
  if (sar <= 0) sar = 1.0;
  return input.width * sar / input.height;
}

// Fits the input's picture into the target's frame without distortion:
// letterbox when it is wider than the frame's aspect, pillarbox otherwise.
void fitPicture(TargetSettings& s, const InputVideo& input, AVRational frameAspect) {
  // Worked case: DVD PAL at 720×576 in 16:9 with a 2.35 source. The source is wider, so the active
  // height is even(576×1.778/2.35) = 436 at full width. The SAR is 16×576 / (9×720), which reduces
  // to 64/45; VCD PAL gives 12/11.
  const double target = toDouble(frameAspect);
  const double source = displayAspect(input);
  if (source > target) {
    s.activeWidth = s.width;
    s.activeHeight = std::min(s.height, even(s.height * target / source));
  } else {
    s.activeHeight = s.height;
    s.activeWidth = std::min(s.width, even(s.width * source / target));
  }
  av_reduce(&s.sampleAspect.num, &s.sampleAspect.den, int64_t{frameAspect.num} * s.height,
            int64_t{frameAspect.den} * s.width, 1 << 16);
}

AVRational nearestRate(const AVRational* accepted, AVRational wanted) {
  // Without an encoder list the wanted rate is kept; each list ends in {0, 0}, where
  // av_find_nearest_q_idx stops.
  if (accepted == nullptr) return wanted;
  return accepted[av_find_nearest_q_idx(wanted, accepted)];
}

AVRational nearestRate(const AVCodec* codec, AVRational wanted) {
  return nearestRate(codec != nullptr ? codec->supported_framerates : nullptr, wanted);
}

// The encoder's own list goes on with rates that only unofficial MPEG-1
// streams carry, which it then refuses to write.
constexpr AVRational kMpeg1Rates[] = {{24000, 1001}, {24, 1},       {25, 1}, {30000, 1001}, {30, 1},
                                      {50, 1},       {60000, 1001}, {60, 1}, {0, 0}};

AVRational inputRateOr25(const InputVideo& input) {
  // A missing or negative part falls back to 25 fps.
  if (input.frameRate.num <= 0 || input.frameRate.den <= 0) return {25, 1};
  AVRational r = input.frameRate;
  // MPEG-4 Part 2 time bases are limited to 16 bits.
  av_reduce(&r.num, &r.den, r.num, r.den, 65535);
  return r;
}

// Only an exact match is kept: 22050 Hz among {32000, 44100, 48000} gives the fallback.
int rateAmong(int wanted, std::initializer_list<int> accepted, int fallback) {
  for (int rate : accepted)
    if (rate == wanted) return rate;
  return fallback;
}

void keepPicture(TargetSettings& s, const InputVideo& input) {
  // 4:2:0 needs even sizes; MPEG-1/2 stop at 4095.
  s.width = std::min(4094, input.width & ~1);
  s.height = std::min(4094, input.height & ~1);
  s.activeWidth = s.width;
  s.activeHeight = s.height;
  s.sampleAspect = input.sampleAspect.num > 0 && input.sampleAspect.den > 0 ? input.sampleAspect
                                                                            : AVRational{1, 1};
}

void standardAudio(TargetSettings& s, const std::string& encoder, int rate, int64_t bitRate) {
  s.audioEncoder = encoder;
  s.audioRate = rate;
  s.audioChannels = 2;
  s.audioBitRate = bitRate;
}

void keptAudio(TargetSettings& s, const InputVideo& input, const std::string& encoder,
               int fallbackRate, int64_t bitRate) {
  s.audioEncoder = encoder;
  s.audioRate = rateAmong(input.audioRate, {32000, 44100, 48000}, fallbackRate);
  // Mono stays mono; every other count, unknown included, becomes stereo.
  s.audioChannels = input.audioChannels == 1 ? 1 : 2;
  s.audioBitRate = bitRate;
}

// The input's picture, turned upright, at most as large as the box either
// way round (a portrait clip fits 1080 wide, 1920 high), shape kept, sizes even.
void boxedPicture(TargetSettings& s, const InputVideo& input, const TargetChoices& choices) {
  s.rotation = input.rotation;
  // For 90 and 270 degrees, the displayed width and height are swapped before boxing.
  const bool turned = input.rotation == 90 || input.rotation == 270;
  const int width = turned ? input.height : input.width;
  const int height = turned ? input.width : input.height;
  // The long side is compared to the long side: a 1080×1920 portrait picture fits a 1920×1080 box
  // unscaled, while 3840×2160 scales by 0.5 to 1920×1080. A box side of 0 sets no limit.
  const int boxLong = std::max(choices.maxWidth, choices.maxHeight);
  const int boxShort = std::min(choices.maxWidth, choices.maxHeight);
  const int pictureLong = std::max(width, height);
  const int pictureShort = std::min(width, height);
  double scale = 1.0;
  if (boxLong > 0 && pictureLong > boxLong) scale = std::min(scale, double(boxLong) / pictureLong);
  if (boxShort > 0 && pictureShort > boxShort)
    scale = std::min(scale, double(boxShort) / pictureShort);
  // Without scaling, odd sizes are rounded down, to at least 2.
  s.width = scale < 1.0 ? even(width * scale) : std::max(2, width & ~1);
  s.height = scale < 1.0 ? even(height * scale) : std::max(2, height & ~1);
  s.activeWidth = s.width;
  s.activeHeight = s.height;
  AVRational sar = input.sampleAspect.num > 0 && input.sampleAspect.den > 0 ? input.sampleAspect
                                                                            : AVRational{1, 1};
  // Turning swaps the pixel's axes, so its aspect is inverted: 4/3 becomes 3/4.
  if (turned) sar = av_inv_q(sar);
  s.sampleAspect = sar;
}

// Today's targets take the encoder's own threads, key frame distance and
// rate control; the hardware encoder, when there is one, goes first.
void todaysVideo(TargetSettings& s, const InputVideo& input, const TargetChoices& choices,
                 const char* encoder, Options options, const char* hardware, int hardwareQuality) {
  s.videoEncoder = encoder;
  s.videoOptions = std::move(options);
  s.videoThreads = 0;
  s.gopSize = 0;
  // WebM passes no hardware encoder, and an empty device turns hardware off; in both cases only
  // the software encoder is set.
  if (hardware != nullptr && !choices.hardwareDevice.empty()) {
    s.hardwareEncoder = hardware;
    s.hardwareDevice = choices.hardwareDevice;
    s.hardwareQuality = hardwareQuality;
  }
  boxedPicture(s, input, choices);
  s.frameRate = inputRateOr25(input);
}

void todaysAudio(TargetSettings& s, const InputVideo& input, const char* encoder, int rate,
                 int64_t bitRate) {
  s.audioEncoder = encoder;
  s.audioRate = rate;
  s.audioChannels = input.audioChannels == 1 ? 1 : 2;
  s.audioBitRate = bitRate;
}

}  // namespace

bool isPalRate(AVRational frameRate) {
  const double fps = toDouble(frameRate);
  // An unknown rate counts as PAL. 24 fps is 1 from 25 but 0.024 from 23.976, so it is NTSC; 12.5
  // and 15 weigh in for low-rate clips.
  if (fps <= 0) return true;
  const double pal =
      std::min({std::fabs(fps - 25.0), std::fabs(fps - 50.0), std::fabs(fps - 12.5)});
  const double ntsc = std::min({std::fabs(fps - 30000.0 / 1001), std::fabs(fps - 24000.0 / 1001),
                                std::fabs(fps - 60000.0 / 1001), std::fabs(fps - 15.0)});
  return pal <= ntsc;
}

TargetSettings settingsFor(Target target, const InputVideo& input, const TargetChoices& choices) {
  TargetSettings s;
  const bool pal = isPalRate(input.frameRate);
  const AVRational tvRate = pal ? AVRational{25, 1} : AVRational{30000, 1001};
  // Wide means nearer 16:9 than 4:3. The midpoint is about 1.556, so 1.66 is wide and 1.5 is not.
  const bool wide = displayAspect(input) > (4.0 / 3.0 + 16.0 / 9.0) / 2;
  switch (target) {
    case Target::Vcd:
      s.muxer = "vcd";
      s.videoEncoder = "mpeg1video";
      s.width = 352;
      s.height = pal ? 288 : 240;
      fitPicture(s, input, {4, 3});  // VCD has no wide-screen flag
      s.frameRate = tvRate;
      s.gopSize = pal ? 15 : 18;
      s.videoBitRate = s.maxRate = s.minRate = 1150000;
      s.bufferSize = 40 * 1024 * 8;
      standardAudio(s, "mp2", 44100, 224000);
      s.packetSize = 2324;
      s.muxRate = 2352 * 75 * 8;
      // SCR starts at 36000 and the first packs carry padding only.
      s.preloadMicros = static_cast<int>((36000 + 3 * 1200) * 1000000LL / 90000);
      break;
    case Target::Svcd:
      s.muxer = "svcd";
      s.videoEncoder = "mpeg2video";
      s.width = 480;
      s.height = pal ? 576 : 480;
      fitPicture(s, input, wide ? AVRational{16, 9} : AVRational{4, 3});
      s.frameRate = tvRate;
      s.gopSize = pal ? 15 : 18;
      s.videoBitRate = 2040000;
      s.maxRate = 2516000;
      s.bufferSize = 224 * 1024 * 8;
      s.scanOffset = true;
      standardAudio(s, "mp2", 44100, 224000);
      s.packetSize = 2324;
      break;
    case Target::Dvd:
      s.muxer = "dvd";
      s.videoEncoder = "mpeg2video";
      s.width = 720;
      s.height = pal ? 576 : 480;
      fitPicture(s, input, wide ? AVRational{16, 9} : AVRational{4, 3});
      s.frameRate = tvRate;
      s.gopSize = pal ? 15 : 18;
      s.videoBitRate = 6000000;
      s.maxRate = 9000000;
      s.bufferSize = 224 * 1024 * 8;
      standardAudio(s, "ac3", 48000, 448000);
      s.packetSize = 2048;
      s.muxRate = 10080000;
      break;
    case Target::Mpeg1:
      s.muxer = "mpeg";
      s.videoEncoder = "mpeg1video";
      keepPicture(s, input);
      // The input's rate snaps to the nearest listed rate: 29.97 stays 30000/1001, and 23.5
      // becomes 24000/1001.
      s.frameRate = nearestRate(kMpeg1Rates, inputRateOr25(input));
      s.gopSize = 15;
      s.quantiser = 3;
      keptAudio(s, input, "mp2", 44100, 192000);
      break;
    case Target::Mpeg2:
      s.muxer = "vob";
      s.videoEncoder = "mpeg2video";
      keepPicture(s, input);
      // The encoder's own list of accepted rates is used here; if the encoder is missing, the
      // input's rate is kept.
      s.frameRate = nearestRate(avcodec_find_encoder_by_name("mpeg2video"), inputRateOr25(input));
      s.gopSize = 15;
      s.quantiser = 3;
      keptAudio(s, input, "mp2", 48000, 192000);
      break;
    case Target::DivX:
      s.muxer = "avi";
      s.videoEncoder = "mpeg4";
      s.videoTag = MKTAG('D', 'I', 'V', 'X');
      keepPicture(s, input);
      s.frameRate = inputRateOr25(input);
      s.gopSize = 250;
      s.quantiser = 4;
      keptAudio(s, input, "libmp3lame", 44100, 128000);
      break;
    case Target::Avi:
      s.muxer = "avi";
      s.videoEncoder = "mpeg4";
      keepPicture(s, input);
      s.frameRate = inputRateOr25(input);
      s.gopSize = 250;
      s.quantiser = 3;
      keptAudio(s, input, "libmp3lame", 44100, 192000);
      break;
    case Target::Mp4:
      s.muxer = "mp4";
      s.muxerOptions = {{"movflags", "+faststart"}};
      todaysVideo(s, input, choices, "libx264", {{"preset", "veryfast"}, {"crf", "21"}},
                  "h264_vaapi", 21);
      todaysAudio(s, input, "aac", rateAmong(input.audioRate, {44100, 48000}, 48000), 160000);
      break;
    case Target::Mkv:
      s.muxer = "matroska";
      // x265 writes its notes to the terminal unless told not to.
      todaysVideo(s, input, choices, "libx265",
                  {{"preset", "veryfast"}, {"crf", "26"}, {"x265-params", "log-level=error"}},
                  "hevc_vaapi", 26);
      // On fewer than four cores x265 encodes one frame at a time, and its
      // rows leave a core idle at each frame's start and end; with two in
      // flight both stay busy (about 15 % less time on two cores).
      if (av_cpu_count() < 4) s.videoThreads = 2;
      todaysAudio(s, input, "libopus", 48000, 128000);
      break;
    case Target::WebM:
      s.muxer = "webm";
      todaysVideo(s, input, choices, "libsvtav1", {{"preset", "10"}, {"crf", "35"}}, nullptr, 0);
      todaysAudio(s, input, "libopus", 48000, 128000);
      break;
  }
  s.pal = pal;
  // Every target sets an audio encoder above; an input without sound clears it afterwards, so no
  // audio stream is made.
  if (input.audioRate <= 0) s.audioEncoder.clear();
  return s;
}

bool canMake(Target target) {
  // The sample input has a size and stereo 48 kHz sound, so settingsFor keeps the audio encoder
  // and the check below covers it. The default choices leave hardware out of the check.
  InputVideo withSound;
  withSound.width = 640;
  withSound.height = 480;
  withSound.audioRate = 48000;
  withSound.audioChannels = 2;
  const TargetSettings s = settingsFor(target, withSound);
  // A target is offered only when its muxer and video encoder exist, and its audio encoder too
  // when one is set.
  return av_guess_format(s.muxer.c_str(), nullptr, nullptr) != nullptr &&
         avcodec_find_encoder_by_name(s.videoEncoder.c_str()) != nullptr &&
         (s.audioEncoder.empty() || avcodec_find_encoder_by_name(s.audioEncoder.c_str()));
}

}  // namespace encodery
