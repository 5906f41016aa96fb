/*
 * Turns an opened libavformat context into readable text: the container's names, its duration and
 * overall bit rate, then one line for each stream. Video lines carry the codec, size, frame rate,
 * pixel format and bit rate. Audio lines carry the codec, sample rate, channels and bit rate, and
 * other streams only their type and codec. Each value goes through small formatting helpers, which
 * print "unknown" where the file states nothing.
 */
#include "FileInfo.h"

#include <cinttypes>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace encodery {
namespace {

// Text longer than 511 characters is cut off by snprintf, so a long pattern result never overflows
// the buffer.
std::string format(const char* pattern, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

std::string duration(int64_t micros) {
  if (micros <= 0) return "unknown";
  // Works in hundredths of a second: 3 723 450 000 µs gives 372 345, which prints as 01:02:03.45,
  // with hours not wrapping.
  const int64_t centis = micros / 10000;
  return format("%02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%02" PRId64, centis / 360000,
                centis / 6000 % 60, centis / 100 % 60, centis % 100);
}

std::string bitRate(int64_t bitsPerSecond) {
  // Prints whole kilobits by integer division, so 128 999 b/s prints as 128 kb/s; zero or unknown
  // gives "unknown".
  return bitsPerSecond > 0 ? format("%" PRId64 " kb/s", bitsPerSecond / 1000) : "unknown";
}

// A four-character code as its text when all four are printable (DIVX,
// FMP4); other tags, such as the numbers of WAVE audio formats (0x0055 is
// MP3), as hexadecimal.
std::string codecTag(uint32_t tag) {
  std::string text;
  // Reads bytes from the lowest up, the order in which a four-character code is stored. The tag
  // 0x0055 stops at its second byte, which is zero, and prints as 0x0055.
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned char c = static_cast<unsigned char>(tag >> shift);
    if (c < 0x20 || c > 0x7E) return format(tag <= 0xFFFF ? "0x%04X" : "0x%08X", tag);
    text += static_cast<char>(c);
  }
  return text;
}

std::string codecName(const AVCodecParameters* p) {
  std::string name = avcodec_get_name(p->codec_id);
  if (p->codec_tag != 0) name += " (" + codecTag(p->codec_tag) + ")";
  return name;
}

}  // namespace

std::string describeFile(const AVFormatContext* file) {
  std::string text = "Container: " + std::string(file->iformat->name);
  if (file->iformat->long_name != nullptr)
    text += std::string(" (") + file->iformat->long_name + ")";
  text += "\nDuration: " + duration(file->duration);
  text += "\nBit rate: " + bitRate(file->bit_rate);
  for (unsigned i = 0; i < file->nb_streams; ++i) {
    const AVStream* stream = file->streams[i];
    const AVCodecParameters* p = stream->codecpar;
    text += format("\nStream #%u: ", i);
    switch (p->codec_type) {
      case AVMEDIA_TYPE_VIDEO: {
        // The average rate is used when the file gives one, else the base rate; a rate with a zero
        // or negative part prints as "? fps".
        const AVRational rate =
            stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(p->format));
        text += "Video: " + codecName(p) + format(", %dx%d", p->width, p->height) +
                (rate.num > 0 && rate.den > 0 ? format(", %.3f fps", av_q2d(rate)) : ", ? fps") +
                ", " + (pixels != nullptr ? pixels : "unknown pixels") + ", " +
                bitRate(p->bit_rate);
        break;
      }
      case AVMEDIA_TYPE_AUDIO:
        text += "Audio: " + codecName(p) +
                format(", %d Hz, %d channels", p->sample_rate, p->ch_layout.nb_channels) + ", " +
                bitRate(p->bit_rate);
        break;
      default:
        // Media types that libavutil cannot name are shown as "data".
        text += std::string(av_get_media_type_string(p->codec_type) != nullptr
                                ? av_get_media_type_string(p->codec_type)
                                : "data") +
                ": " + avcodec_get_name(p->codec_id);
    }
  }
  return text;
}

}  // namespace encodery
