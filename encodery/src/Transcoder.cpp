#include "Transcoder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/display.h>
#include <libavutil/hwcontext.h>
#include <libswscale/swscale.h>
}

#include "BoundedQueue.h"

namespace encodery {

void InputDeleter::operator()(AVFormatContext* context) const { avformat_close_input(&context); }

void StopSignal::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  if (wake_) std::exchange(wake_, nullptr)();
}

void StopSignal::setWake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  if (stopped_) {
    wake();
    return;
  }
  wake_ = std::move(wake);
}

void StopSignal::clearWake() {
  std::lock_guard lock(mutex_);
  wake_ = nullptr;
}

namespace {

struct CodecDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct GraphDeleter {
  void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct BufferDeleter {
  void operator()(AVBufferRef* b) const { av_buffer_unref(&b); }
};
using Buffer = std::unique_ptr<AVBufferRef, BufferDeleter>;
using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Graph = std::unique_ptr<AVFilterGraph, GraphDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;

std::string avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Threads of a codec.  The conversion's own stages already keep one core
// busy, so the decoders and the audio encoder get the others.  The video
// encoder bounds every mode, so its slices may use every core that the
// other stages leave idle.
int codecThreads() { return std::max(1, av_cpu_count() - 1); }
int videoEncoderThreads() { return std::max(1, av_cpu_count()); }

Codec openDecoder(const AVStream* stream) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) return nullptr;
  Codec context(avcodec_alloc_context3(codec));
  if (!context || avcodec_parameters_to_context(context.get(), stream->codecpar) < 0)
    return nullptr;
  context->pkt_timebase = stream->time_base;
  context->thread_count = codecThreads();
  context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return nullptr;
  return context;
}

// Output of the muxer; removes the file unless it was completed.
class OutputFile {
 public:
  ~OutputFile() {
    if (context_ != nullptr) {
      if (context_->pb != nullptr && !(context_->oformat->flags & AVFMT_NOFILE))
        avio_closep(&context_->pb);
      avformat_free_context(context_);
    }
    if (created_ && !complete_) std::remove(path_.c_str());
  }
  bool open(const std::string& muxer, const std::string& path, std::string* error) {
    path_ = path;
    int rc = avformat_alloc_output_context2(&context_, nullptr, muxer.c_str(), path.c_str());
    if (rc < 0 || context_ == nullptr) {
      *error = "no muxer " + muxer;
      return false;
    }
    return true;
  }
  bool openFile(AVDictionary** options, std::string* error) {
    int rc = avio_open(&context_->pb, path_.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
      *error = "cannot write " + path_ + ": " + avError(rc);
      return false;
    }
    created_ = true;
    rc = avformat_write_header(context_, options);
    if (rc < 0) {
      *error = "cannot start " + path_ + ": " + avError(rc);
      return false;
    }
    return true;
  }
  bool finish(std::string* error) {
    int rc = av_write_trailer(context_);
    if (rc >= 0) rc = avio_closep(&context_->pb);
    if (rc < 0) {
      *error = "cannot finish " + path_ + ": " + avError(rc);
      return false;
    }
    complete_ = true;
    return true;
  }
  AVFormatContext* get() const { return context_; }

 private:
  AVFormatContext* context_ = nullptr;
  std::string path_;
  bool created_ = false;
  bool complete_ = false;
};

// decoder -> filter graph -> encoder -> muxer stream, for one input stream.
struct Lane {
  int inputIndex = -1;
  AVStream* inputStream = nullptr;
  Codec decoder;
  Graph graph;
  AVFilterContext* source = nullptr;
  AVFilterContext* sink = nullptr;
  Codec encoder;
  AVStream* outputStream = nullptr;
  int64_t startOffset = 0;             // in the input stream's time base
  int64_t endPts = AV_NOPTS_VALUE;     // end of the last decoded frame, same base
  int64_t lastSound = AV_NOPTS_VALUE;  // of av_rescale_delta, in samples
};

// hardware: the device that the chain's upload filter uploads to, or null.
bool buildGraph(Lane& lane, const std::string& sourceArgs, const char* sourceName,
                const char* sinkName, const std::string& chain, std::string* error,
                AVBufferRef* hardware = nullptr) {
  lane.graph.reset(avfilter_graph_alloc());
  if (!lane.graph) return false;
  int rc = avfilter_graph_create_filter(&lane.source, avfilter_get_by_name(sourceName), "in",
                                        sourceArgs.c_str(), nullptr, lane.graph.get());
  if (rc >= 0)
    rc = avfilter_graph_create_filter(&lane.sink, avfilter_get_by_name(sinkName), "out", nullptr,
                                      nullptr, lane.graph.get());
  AVFilterInOut* outputs = avfilter_inout_alloc();
  AVFilterInOut* inputs = avfilter_inout_alloc();
  if (rc >= 0 && outputs != nullptr && inputs != nullptr) {
    outputs->name = av_strdup("in");
    outputs->filter_ctx = lane.source;
    inputs->name = av_strdup("out");
    inputs->filter_ctx = lane.sink;
    rc = avfilter_graph_parse_ptr(lane.graph.get(), chain.c_str(), &inputs, &outputs, nullptr);
    for (unsigned i = 0; rc >= 0 && hardware != nullptr && i < lane.graph->nb_filters; ++i) {
      AVFilterContext* filter = lane.graph->filters[i];
      if (filter->hw_device_ctx == nullptr &&
          (filter->hw_device_ctx = av_buffer_ref(hardware)) == nullptr)
        rc = AVERROR(ENOMEM);
    }
    if (rc >= 0) rc = avfilter_graph_config(lane.graph.get(), nullptr);
  } else if (rc >= 0) {
    rc = AVERROR(ENOMEM);
  }
  avfilter_inout_free(&inputs);
  avfilter_inout_free(&outputs);
  if (rc < 0) *error = "filters " + chain + ": " + avError(rc);
  return rc >= 0;
}

std::string rational(AVRational r) { return std::to_string(r.num) + "/" + std::to_string(r.den); }

// fps, the turn that makes the picture upright, scale, pad and setsar.
std::string videoChain(const TargetSettings& s, const AVCodecContext* dec) {
  std::string chain = "fps=" + rational(s.frameRate);
  const bool turned = s.rotation == 90 || s.rotation == 270;
  if (s.rotation == 90) chain += ",transpose=clock";
  if (s.rotation == 180) chain += ",hflip,vflip";
  if (s.rotation == 270) chain += ",transpose=cclock";
  const int width = turned ? dec->height : dec->width;
  const int height = turned ? dec->width : dec->height;
  if (s.activeWidth != width || s.activeHeight != height)
    chain += ",scale=" + std::to_string(s.activeWidth) + ":" + std::to_string(s.activeHeight) +
             ":flags=bicubic";
  if (s.activeWidth != s.width || s.activeHeight != s.height)
    chain += ",pad=" + std::to_string(s.width) + ":" + std::to_string(s.height) +
             ":(ow-iw)/2:(oh-ih)/2:black";
  return chain + ",setsar=" + rational(s.sampleAspect);
}

// The encoder on the pictures that the lane's graph gives.
void describeVideo(AVCodecContext* enc, const Lane& lane, const TargetSettings& s) {
  const AVCodecContext* dec = lane.decoder.get();
  enc->width = av_buffersink_get_w(lane.sink);
  enc->height = av_buffersink_get_h(lane.sink);
  enc->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(lane.sink));
  enc->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(lane.sink);
  enc->time_base = av_buffersink_get_time_base(lane.sink);
  enc->framerate = s.frameRate;
  enc->color_primaries = dec->color_primaries;
  enc->color_trc = dec->color_trc;
  enc->colorspace = dec->colorspace;
  if (s.gopSize > 0) enc->gop_size = s.gopSize;
}

// The hardware encoder on a VA-API device.  Any failure on the way (no
// device, no upload, an encoder that will not open) leaves the lane as it
// was, for the software encoder.
bool setUpHardwareVideo(Lane& lane, const TargetSettings& s, const std::string& args,
                        AVFormatContext* output) {
  std::string why;
  AVBufferRef* raw = nullptr;
  const AVCodec* codec = avcodec_find_encoder_by_name(s.hardwareEncoder.c_str());
  int rc = 0;
  if (codec == nullptr) {
    why = "no encoder";
  } else if (::access(s.hardwareDevice.c_str(), R_OK | W_OK) != 0) {
    why = "no device";  // asked before libva, which would complain aloud
  } else if ((rc = av_hwdevice_ctx_create(&raw, AV_HWDEVICE_TYPE_VAAPI, s.hardwareDevice.c_str(),
                                          nullptr, 0)) < 0) {
    why = "the device does not open: " + avError(rc);
  }
  Buffer device(raw);
  if (why.empty()) {
    const std::string chain = videoChain(s, lane.decoder.get()) + ",format=nv12,hwupload";
    const bool built = buildGraph(lane, args, "buffer", "buffersink", chain, &why, device.get());
    AVBufferRef* pictures = built ? av_buffersink_get_hw_frames_ctx(lane.sink) : nullptr;
    if (built && pictures == nullptr) why = "no hardware pictures";
    if (pictures != nullptr) {
      lane.encoder.reset(avcodec_alloc_context3(codec));
      AVCodecContext* enc = lane.encoder.get();
      describeVideo(enc, lane, s);
      enc->hw_frames_ctx = av_buffer_ref(pictures);
      enc->global_quality = s.hardwareQuality;
      if (output->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
      rc = avcodec_open2(enc, codec, nullptr);
      if (rc >= 0) return true;
      why = "the encoder does not open: " + avError(rc);
    }
  }
  av_log(nullptr, AV_LOG_INFO, "encodery: %s on %s: %s; encoding in software\n",
         s.hardwareEncoder.c_str(), s.hardwareDevice.c_str(), why.c_str());
  lane.encoder.reset();
  lane.graph.reset();
  lane.source = lane.sink = nullptr;
  return false;
}

bool setUpVideo(Lane& lane, const TargetSettings& s, AVFormatContext* output, std::string* error) {
  AVCodecContext* dec = lane.decoder.get();
  AVRational sar = dec->sample_aspect_ratio.num > 0 ? dec->sample_aspect_ratio : AVRational{1, 1};
  std::string args = "video_size=" + std::to_string(dec->width) + "x" +
                     std::to_string(dec->height) + ":pix_fmt=" + std::to_string(dec->pix_fmt) +
                     ":time_base=" + rational(lane.inputStream->time_base) +
                     ":pixel_aspect=" + rational(sar);
  if (!s.hardwareEncoder.empty() && setUpHardwareVideo(lane, s, args, output)) return true;
  if (!buildGraph(lane, args, "buffer", "buffersink", videoChain(s, dec) + ",format=yuv420p",
                  error))
    return false;

  const AVCodec* codec = avcodec_find_encoder_by_name(s.videoEncoder.c_str());
  if (codec == nullptr) {
    *error = "no encoder " + s.videoEncoder;
    return false;
  }
  lane.encoder.reset(avcodec_alloc_context3(codec));
  AVCodecContext* enc = lane.encoder.get();
  describeVideo(enc, lane, s);
  enc->thread_count = s.videoThreads < 0 ? videoEncoderThreads() : s.videoThreads;
  if (s.videoBitRate > 0) {
    enc->bit_rate = s.videoBitRate;
    enc->rc_max_rate = s.maxRate;
    enc->rc_min_rate = s.minRate;
    enc->rc_buffer_size = s.bufferSize;
  } else if (s.quantiser > 0) {
    enc->flags |= AV_CODEC_FLAG_QSCALE;
    enc->global_quality = FF_QP2LAMBDA * s.quantiser;
  }
  if (s.videoTag != 0) enc->codec_tag = s.videoTag;
  if (output->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (s.scanOffset) av_dict_set(&options, "scan_offset", "1", 0);
  for (const auto& [key, value] : s.videoOptions)
    av_dict_set(&options, key.c_str(), value.c_str(), 0);
  int rc = avcodec_open2(enc, codec, &options);
  // An option the encoder does not know would silently change the target.
  const AVDictionaryEntry* unknown = av_dict_get(options, "", nullptr, AV_DICT_IGNORE_SUFFIX);
  if (rc >= 0 && unknown != nullptr) {
    *error = s.videoEncoder + " has no option " + unknown->key;
    av_dict_free(&options);
    return false;
  }
  av_dict_free(&options);
  if (rc < 0) {
    *error = "cannot open " + s.videoEncoder + ": " + avError(rc);
    return false;
  }
  return true;
}

bool setUpAudio(Lane& lane, const TargetSettings& s, AVFormatContext* output, std::string* error) {
  AVCodecContext* dec = lane.decoder.get();
  if (dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&dec->ch_layout, dec->ch_layout.nb_channels);
  char layout[128] = {};
  av_channel_layout_describe(&dec->ch_layout, layout, sizeof layout);
  // Sound is timed in samples (see decode).
  std::string args = "time_base=1/" + std::to_string(dec->sample_rate) +
                     ":sample_rate=" + std::to_string(dec->sample_rate) +
                     ":sample_fmt=" + av_get_sample_fmt_name(dec->sample_fmt) +
                     ":channel_layout=" + layout;

  const AVCodec* codec = avcodec_find_encoder_by_name(s.audioEncoder.c_str());
  if (codec == nullptr) {
    *error = "no encoder " + s.audioEncoder;
    return false;
  }
  // What the decoders mostly give, planar or not, so that no conversion is needed.
  AVSampleFormat format =
      codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  for (AVSampleFormat wanted : {AV_SAMPLE_FMT_FLT, AV_SAMPLE_FMT_FLTP})
    for (const AVSampleFormat* f = codec->sample_fmts; f != nullptr && *f != AV_SAMPLE_FMT_NONE;
         ++f)
      if (*f == wanted) format = *f;
  lane.encoder.reset(avcodec_alloc_context3(codec));
  AVCodecContext* enc = lane.encoder.get();
  enc->sample_rate = s.audioRate;
  enc->sample_fmt = format;
  av_channel_layout_default(&enc->ch_layout, s.audioChannels);
  enc->bit_rate = s.audioBitRate;
  enc->time_base = AVRational{1, s.audioRate};
  enc->thread_count = codecThreads();
  if (output->oformat->flags & AVFMT_GLOBALHEADER) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(enc, codec, nullptr);
  if (rc < 0) {
    *error = "cannot open " + s.audioEncoder + ": " + avError(rc);
    return false;
  }
  char outLayout[128] = {};
  av_channel_layout_describe(&enc->ch_layout, outLayout, sizeof outLayout);
  // aformat alone has the graph convert what differs; aresample only for
  // another rate, so matching audio passes without a copy.
  std::string chain = "aformat=sample_fmts=" + std::string(av_get_sample_fmt_name(format)) +
                      ":sample_rates=" + std::to_string(s.audioRate) +
                      ":channel_layouts=" + outLayout;
  if (dec->sample_rate != s.audioRate)
    chain = "aresample=" + std::to_string(s.audioRate) + "," + chain;
  if (!buildGraph(lane, args, "abuffer", "abuffersink", chain, error)) return false;
  // The encoders take fixed-size frames; the sink re-chunks.
  if (!(codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) && enc->frame_size > 0)
    av_buffersink_set_frame_size(lane.sink, enc->frame_size);
  return true;
}

bool addOutputStream(Lane& lane, AVFormatContext* output, std::string* error) {
  lane.outputStream = avformat_new_stream(output, nullptr);
  if (lane.outputStream == nullptr ||
      avcodec_parameters_from_context(lane.outputStream->codecpar, lane.encoder.get()) < 0) {
    *error = "cannot add an output stream";
    return false;
  }
  lane.outputStream->time_base = lane.encoder->time_base;
  lane.outputStream->avg_frame_rate = lane.encoder->framerate;
  // Carries the encoder's buffer properties (VBV size, maximum rate) to the
  // muxer, which writes them into the system header.
  for (int i = 0; i < lane.encoder->nb_coded_side_data; ++i) {
    const AVPacketSideData& side = lane.encoder->coded_side_data[i];
    uint8_t* copy = av_stream_new_side_data(lane.outputStream, side.type, side.size);
    if (copy == nullptr) {
      *error = "out of memory";
      return false;
    }
    std::copy(side.data, side.data + side.size, copy);
  }
  return true;
}

using Clock = std::chrono::steady_clock;

// Where one stage's time went.  The stage that bounds a conversion is the
// one that hardly waits: its neighbours wait for it.
struct StageTimes {
  const char* name = "";
  Clock::duration waitedForInput{}, waitedForOutput{}, lifetime{};
};

// Queue depths: a few pictures each, so memory does not grow with the input.
// Audio frames are short (20-40 ms), so more of them fit the same time.
constexpr size_t kPictureQueue = 4;
constexpr size_t kAudioFrameQueue = 16;
constexpr size_t kPacketQueue = 16;

// The stages and their threads:
//   the conversion's worker: demux, decode, preview, progress reports
//   video filter:            fps, scale, pad (libavfilter)
//   video encoder
//   audio:                   resample and encode
//   muxer:                   writes both streams' packets in order
// joined by bounded queues.  Nothing but a queue makes a stage wait for
// another, and the muxer always takes what comes, so no stage can wait for
// one that waits for it.  Audio stays in step because the demuxer hands out
// both streams interleaved and cannot run ahead of the fuller queue.
class Pipeline {
 public:
  Pipeline(OpenedInput& input, const TargetSettings& s, const ConversionHooks& hooks)
      : input_(input), settings_(s), hooks_(hooks) {}

  Outcome run(const std::string& outputPath, std::string* error) {
    AVFormatContext* in = input_.file.get();
    if (!output_.open(settings_.muxer, outputPath, error)) return Outcome::Failed;
    AVFormatContext* out = output_.get();
    const int64_t start = in->start_time != AV_NOPTS_VALUE ? in->start_time : 0;

    video_.inputIndex = input_.videoStream;
    if (!prepareLane(video_, start, error) || !setUpVideo(video_, settings_, out, error) ||
        !addOutputStream(video_, out, error))
      return Outcome::Failed;
    if (input_.audioStream >= 0 && !settings_.audioEncoder.empty()) {
      audio_.inputIndex = input_.audioStream;
      if (!prepareLane(audio_, start, error) || !setUpAudio(audio_, settings_, out, error) ||
          !addOutputStream(audio_, out, error))
        return Outcome::Failed;
    }
    AVDictionary* options = nullptr;
    if (settings_.packetSize > 0) {
      out->packet_size = static_cast<unsigned>(settings_.packetSize);
      av_dict_set_int(&options, "packetsize", settings_.packetSize, 0);
    }
    if (settings_.muxRate > 0) av_dict_set_int(&options, "muxrate", settings_.muxRate, 0);
    if (settings_.muxer == "vcd" || settings_.muxer == "svcd" || settings_.muxer == "dvd" ||
        settings_.muxer == "mpeg" || settings_.muxer == "vob")
      av_dict_set_int(&options, "preload", settings_.preloadMicros, 0);
    for (const auto& [key, value] : settings_.muxerOptions)
      av_dict_set(&options, key.c_str(), value.c_str(), 0);
    out->max_delay = 700000;
    const bool opened = output_.openFile(&options, error);
    av_dict_free(&options);
    if (!opened) return Outcome::Failed;

    packet_.reset(av_packet_alloc());
    if (!packet_) {
      *error = "out of memory";
      return Outcome::Failed;
    }
    previewEvery_ = std::max(1, static_cast<int>(av_q2d(settings_.frameRate) / 5));
    if (!report(0)) return Outcome::Stopped;

    runStages();

    if (stopRequested()) return Outcome::Stopped;
    if (failed_) {
      std::lock_guard lock(errorMutex_);
      *error = error_;
      return Outcome::Failed;
    }
    if (framesEncoded_ == 0) {
      *error = "no picture could be decoded";
      return Outcome::Failed;
    }
    return output_.finish(error) ? Outcome::Finished : Outcome::Failed;
  }

 private:
  void runStages() {
    const bool withAudio = static_cast<bool>(audio_.decoder);
    muxQueue_ = std::make_unique<BoundedQueue<Packet>>(kPacketQueue, withAudio ? 2 : 1);
    times_[0].name = "read+decode";
    times_[1].name = "video filter";
    times_[2].name = "video encode";
    times_[3].name = "audio";
    times_[4].name = "mux";
    std::vector<std::thread> threads;
    auto launch = [&](StageTimes& times, void (Pipeline::*stage)(StageTimes&)) {
      {
        std::lock_guard lock(stagesMutex_);
        ++stagesRunning_;
      }
      try {
        threads.emplace_back([this, &times, stage] {
          const auto began = Clock::now();
          (this->*stage)(times);
          times.lifetime = Clock::now() - began;
          std::lock_guard lock(stagesMutex_);
          --stagesRunning_;
          stagesOver_.notify_all();
        });
      } catch (const std::system_error&) {
        fail("cannot start a thread");
        std::lock_guard lock(stagesMutex_);
        --stagesRunning_;
      }
    };
    // A stop from the engine object wakes every stage at once.
    if (hooks_.stop != nullptr) hooks_.stop->setWake([this] { stopQueues(); });
    launch(times_[1], &Pipeline::filterVideo);
    launch(times_[2], &Pipeline::encodeVideo);
    if (withAudio) launch(times_[3], &Pipeline::encodeAudio);
    launch(times_[4], &Pipeline::mux);
    if (!withAudio) decodedAudio_.close();

    const auto began = Clock::now();
    readInput();
    decodedVideo_.close();
    if (withAudio) decodedAudio_.close();
    times_[0].lifetime = Clock::now() - began;

    // The last pictures may take a while to encode: go on reporting.
    {
      std::unique_lock lock(stagesMutex_);
      while (stagesRunning_ > 0) {
        if (stagesOver_.wait_until(lock, nextHeartbeat(), [&] { return stagesRunning_ == 0; }))
          break;
        lock.unlock();
        if (!cancelled()) reportPosition();
        lock.lock();
      }
    }
    for (std::thread& thread : threads) thread.join();
    if (hooks_.stop != nullptr) hooks_.stop->clearWake();
    if (std::getenv("ENCODERY_STAGE_TIMES") != nullptr) printStageTimes(withAudio);
  }

  void printStageTimes(bool withAudio) const {
    auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    for (const StageTimes& t : times_) {
      if (&t == &times_[3] && !withAudio) continue;
      const double busy = seconds(t.lifetime - t.waitedForInput - t.waitedForOutput);
      std::fprintf(
          stderr,
          "encodery stage %-12s busy %6.2f s  waited for input %6.2f s, for output %6.2f s\n",
          t.name, busy, seconds(t.waitedForInput), seconds(t.waitedForOutput));
    }
  }

  bool prepareLane(Lane& lane, int64_t start, std::string* error) {
    lane.inputStream = input_.file->streams[lane.inputIndex];
    lane.decoder = openDecoder(lane.inputStream);
    if (!lane.decoder) {
      *error = "no decoder for stream " + std::to_string(lane.inputIndex);
      return false;
    }
    lane.startOffset = av_rescale_q(start, AV_TIME_BASE_Q, lane.inputStream->time_base);
    return true;
  }

  // --- stopping and failing, from any stage ---

  bool stopRequested() const {
    return answeredStop_ || (hooks_.stop != nullptr && hooks_.stop->stopped());
  }
  bool cancelled() const { return failed_ || stopRequested(); }
  void fail(const std::string& message) {
    {
      std::lock_guard lock(errorMutex_);
      if (error_.empty()) error_ = message;
      failed_ = true;
    }
    stopQueues();
  }
  // Every stage waiting on a queue returns at once, and none waits again.
  void stopQueues() {
    decodedVideo_.stop();
    decodedAudio_.stop();
    filteredVideo_.stop();
    if (muxQueue_) muxQueue_->stop();
  }

  template <class T>
  std::optional<T> take(BoundedQueue<T>& queue, StageTimes& times) {
    const auto since = Clock::now();
    std::optional<T> item = queue.pop();
    times.waitedForInput += Clock::now() - since;
    return item;
  }
  template <class T>
  bool put(BoundedQueue<T>& queue, T item, StageTimes& times) {
    const auto since = Clock::now();
    const bool taken = queue.push(std::move(item));
    times.waitedForOutput += Clock::now() - since;
    return taken;
  }

  // --- the worker's stage: demux, decode, preview, reports ---

  void readInput() {
    AVFormatContext* in = input_.file.get();
    for (;;) {
      if (cancelled()) return;
      int rc = av_read_frame(in, packet_.get());
      if (rc == AVERROR_EOF) break;
      if (rc < 0) {
        fail("read: " + avError(rc));
        return;
      }
      Lane* lane = packet_->stream_index == video_.inputIndex   ? &video_
                   : packet_->stream_index == audio_.inputIndex ? &audio_
                                                                : nullptr;
      bool goOn = true;
      if (lane != nullptr && lane->decoder) {
        if (lane == &video_) ++videoPackets_;
        trackPosition(*lane, packet_.get());
        goOn = decode(*lane, packet_.get());
      }
      av_packet_unref(packet_.get());
      if (!goOn || !reportPosition()) return;
    }
    // A container that states its picture count but ends well short of it
    // has been cut off; what is left would pass for the whole film.
    const int64_t declared = video_.inputStream->nb_frames;
    if (declared >= 10 && videoPackets_ < declared * 9 / 10) {
      fail("the input ends after " + std::to_string(videoPackets_) + " of " +
           std::to_string(declared) + " pictures");
      return;
    }
    for (Lane* lane : {&video_, &audio_})
      if (lane->decoder && !decode(*lane, nullptr)) return;
  }

  void trackPosition(const Lane& lane, const AVPacket* packet) {
    int64_t ts = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (ts == AV_NOPTS_VALUE) return;
    const int64_t micros =
        av_rescale_q(ts - lane.startOffset, lane.inputStream->time_base, AV_TIME_BASE_Q);
    positionMicros_ = std::max(positionMicros_, micros);
  }

  int percentDone() const {
    AVFormatContext* in = input_.file.get();
    double done = 0;
    if (in->duration > 0) {
      done = static_cast<double>(positionMicros_) / in->duration;
    } else if (in->pb != nullptr) {
      const int64_t size = avio_size(in->pb);
      if (size > 0) done = static_cast<double>(avio_tell(in->pb)) / size;
    }
    return std::clamp(static_cast<int>(done * 100), 0, 99);
  }

  // At most every 40 ms, and at least once a second even without change.
  // Only the worker calls it.
  bool reportPosition() {
    const auto now = Clock::now();
    const int percent = std::max(lastPercent_, percentDone());
    const auto since = now - lastReport_;
    if ((percent > lastPercent_ && since >= std::chrono::milliseconds(40)) ||
        since >= std::chrono::seconds(1))
      return report(percent);
    return true;
  }

  bool report(int percent) {
    lastPercent_ = percent;
    lastReport_ = Clock::now();
    if (hooks_.stop != nullptr && hooks_.stop->stopped()) return false;
    if (hooks_.report && !hooks_.report(percent)) {
      answeredStop_ = true;
      stopQueues();
    }
    return !answeredStop_;
  }

  // When the worker reports next at the latest.
  Clock::time_point nextHeartbeat() const { return lastReport_ + std::chrono::seconds(1); }

  // The worker hands on a decoded frame; while the next stage is busy it
  // keeps reporting.  False: the conversion is over.
  bool hand(BoundedQueue<Frame>& queue, Frame frame) {
    const auto since = Clock::now();
    auto outcome = queue.pushUntil(frame, nextHeartbeat());
    while (outcome == BoundedQueue<Frame>::Push::TimedOut && reportPosition())
      outcome = queue.pushUntil(frame, nextHeartbeat());
    times_[0].waitedForOutput += Clock::now() - since;
    return outcome == BoundedQueue<Frame>::Push::Taken;
  }

  // Decodes one packet (nullptr: the decoder's end) and hands the pictures
  // or sound on.  False: the conversion is over.
  bool decode(Lane& lane, const AVPacket* packet) {
    int rc = avcodec_send_packet(lane.decoder.get(), packet);
    // A damaged packet is skipped, as players do; the rest still converts.
    if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_EOF) return true;
    for (;;) {
      Frame frame(av_frame_alloc());
      if (!frame) {
        fail("out of memory");
        return false;
      }
      rc = avcodec_receive_frame(lane.decoder.get(), frame.get());
      if (rc < 0) return true;  // EAGAIN, the end, or a picture that did not decode
      int64_t ts = frame->best_effort_timestamp;
      frame->pts = ts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : ts - lane.startOffset;
      if (&lane == &audio_ && frame->pts != AV_NOPTS_VALUE && frame->sample_rate > 0) {
        // In samples, and continuous where the stream's coarser time base
        // rounds: an MP3 in AVI times its frames in whole frames, and the
        // first, shortened by the encoder's delay, would end after the
        // second begins.
        const AVRational samples{1, frame->sample_rate};
        frame->pts = av_rescale_delta(lane.inputStream->time_base, frame->pts, samples,
                                      frame->nb_samples, &lane.lastSound, samples);
      }
      if (&lane == &video_) {
        deliverPreview(frame.get());
        if (frame->pts != AV_NOPTS_VALUE) {
          const int64_t oneFrame = std::max<int64_t>(
              1, av_rescale_q(1, av_inv_q(settings_.frameRate), lane.inputStream->time_base));
          lane.endPts = frame->pts + (frame->pkt_duration > 0 ? frame->pkt_duration : oneFrame);
        }
      }
      if (!hand(&lane == &video_ ? decodedVideo_ : decodedAudio_, std::move(frame))) return false;
    }
  }

  void deliverPreview(const AVFrame* frame) {
    ENCODERY_PREVIEW* preview = hooks_.preview;
    if (preview == nullptr || preview->deliver == nullptr || preview->width <= 0 ||
        preview->height <= 0 || frame->width <= 0 || frame->height <= 0)
      return;
    if (decodedPictures_++ % previewEvery_ != 0) return;
    // No more pictures than a screen shows: a fast conversion would
    // otherwise spend its decoding time on scaling them.
    const Clock::time_point now = Clock::now();
    if (lastPreview_ != Clock::time_point{} && now - lastPreview_ < kPreviewInterval) return;
    lastPreview_ = now;
    // The fast filter: a picture a few centimetres wide shows no difference,
    // and the decoding stage, which pays for it, sets the pace.
    scaler_.reset(sws_getCachedContext(scaler_.release(), frame->width, frame->height,
                                       static_cast<AVPixelFormat>(frame->format), preview->width,
                                       preview->height, AV_PIX_FMT_RGB24, SWS_FAST_BILINEAR,
                                       nullptr, nullptr, nullptr));
    if (!scaler_) return;
    const int stride = (preview->width * 3 + 31) & ~31;
    previewPixels_.resize(static_cast<size_t>(stride) * preview->height);
    uint8_t* planes[4] = {previewPixels_.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
    preview->deliver(preview->owner, previewPixels_.data(), preview->width, preview->height,
                     stride);
  }

  // --- filtering and encoding, shared by the lanes ---

  // Feeds the filter's end into it once the decoder is done.  Closed at the
  // end of the last picture, so that the last one (or a single still
  // picture) keeps its time through the frame-rate filter.
  bool closeFilter(Lane& lane) {
    const int rc = lane.endPts != AV_NOPTS_VALUE
                       ? av_buffersrc_close(lane.source, lane.endPts, AV_BUFFERSRC_FLAG_PUSH)
                       : av_buffersrc_add_frame(lane.source, nullptr);
    if (rc < 0) fail("filter end: " + avError(rc));
    return rc >= 0;
  }

  // Hands every frame the filter has ready to deliver (in the encoder's
  // time base).
  template <class Deliver>
  bool drainFilter(Lane& lane, Deliver&& deliver) {
    for (;;) {
      Frame filtered(av_frame_alloc());
      if (!filtered) {
        fail("out of memory");
        return false;
      }
      const int rc = av_buffersink_get_frame(lane.sink, filtered.get());
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        fail("filter: " + avError(rc));
        return false;
      }
      if (filtered->pts != AV_NOPTS_VALUE)
        filtered->pts = av_rescale_q(filtered->pts, av_buffersink_get_time_base(lane.sink),
                                     lane.encoder->time_base);
      filtered->pict_type = AV_PICTURE_TYPE_NONE;
      if (!deliver(std::move(filtered))) return false;
    }
  }

  bool filterFrame(Lane& lane, AVFrame* frame) {
    const int rc = av_buffersrc_add_frame_flags(lane.source, frame, 0);
    if (rc < 0) fail("filter input: " + avError(rc));
    return rc >= 0;
  }

  // Encodes one frame (nullptr: the encoder's end) and queues its packets
  // for the muxer.
  bool encode(Lane& lane, const AVFrame* frame, StageTimes& times) {
    int rc = avcodec_send_frame(lane.encoder.get(), frame);
    if (rc < 0 && rc != AVERROR_EOF) {
      fail("encode: " + avError(rc));
      return false;
    }
    for (;;) {
      Packet packet(av_packet_alloc());
      if (!packet) {
        fail("out of memory");
        return false;
      }
      rc = avcodec_receive_packet(lane.encoder.get(), packet.get());
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) {
        fail("encode: " + avError(rc));
        return false;
      }
      if (&lane == &video_) ++framesEncoded_;
      packet->stream_index = lane.outputStream->index;
      av_packet_rescale_ts(packet.get(), lane.encoder->time_base, lane.outputStream->time_base);
      if (!put(*muxQueue_, std::move(packet), times)) return false;
    }
  }

  // --- the stages on threads of their own ---

  void filterVideo(StageTimes& times) {
    auto toEncoder = [&](Frame frame) { return put(filteredVideo_, std::move(frame), times); };
    bool ok = true;
    while (ok) {
      std::optional<Frame> frame = take(decodedVideo_, times);
      if (!frame) break;
      ok = filterFrame(video_, frame->get()) && drainFilter(video_, toEncoder);
    }
    if (ok && !cancelled() && closeFilter(video_)) drainFilter(video_, toEncoder);
    filteredVideo_.close();
  }

  void encodeVideo(StageTimes& times) {
    bool ok = true;
    while (ok) {
      std::optional<Frame> frame = take(filteredVideo_, times);
      if (!frame) break;
      // The MPEG encoders take a constant quantiser from each picture.
      (*frame)->quality = video_.encoder->global_quality;
      // Nothing rides through the encoder's reordering here.  Left as the
      // decoder set it, the H.265 encoder keeps a copy for each picture it
      // holds, and loses those of a stopped conversion.
      (*frame)->reordered_opaque = 0;
      ok = encode(video_, frame->get(), times);
    }
    if (ok && !cancelled()) encode(video_, nullptr, times);
    muxQueue_->close();
  }

  void encodeAudio(StageTimes& times) {
    auto toEncoder = [&](Frame frame) { return encode(audio_, frame.get(), times); };
    bool ok = true;
    while (ok) {
      std::optional<Frame> frame = take(decodedAudio_, times);
      if (!frame) break;
      ok = filterFrame(audio_, frame->get()) && drainFilter(audio_, toEncoder);
    }
    if (ok && !cancelled() && closeFilter(audio_) && drainFilter(audio_, toEncoder))
      encode(audio_, nullptr, times);
    muxQueue_->close();
  }

  void mux(StageTimes& times) {
    for (;;) {
      std::optional<Packet> packet = take(*muxQueue_, times);
      if (!packet) return;
      const int rc = av_interleaved_write_frame(output_.get(), packet->get());
      if (rc < 0) {
        fail("write: " + avError(rc));
        return;
      }
    }
  }

  OpenedInput& input_;
  const TargetSettings& settings_;
  const ConversionHooks& hooks_;
  OutputFile output_;
  Lane video_, audio_;

  BoundedQueue<Frame> decodedVideo_{kPictureQueue};
  BoundedQueue<Frame> decodedAudio_{kAudioFrameQueue};
  BoundedQueue<Frame> filteredVideo_{kPictureQueue};
  std::unique_ptr<BoundedQueue<Packet>> muxQueue_;
  StageTimes times_[5];

  std::mutex stagesMutex_;
  std::condition_variable stagesOver_;
  int stagesRunning_ = 0;

  std::atomic<bool> failed_{false};
  std::atomic<bool> answeredStop_{false};
  mutable std::mutex errorMutex_;
  std::string error_;

  // The worker's own.
  Packet packet_;
  int64_t positionMicros_ = 0;
  int lastPercent_ = 0;
  Clock::time_point lastReport_{};
  int64_t videoPackets_ = 0;
  int64_t decodedPictures_ = 0;
  int previewEvery_ = 5;
  static constexpr std::chrono::milliseconds kPreviewInterval{40};
  Clock::time_point lastPreview_{};
  std::unique_ptr<SwsContext, SwsDeleter> scaler_;
  std::vector<uint8_t> previewPixels_;

  // The video encoder's own; read once it has ended.
  int64_t framesEncoded_ = 0;
};

// The quarter turn (clockwise) that shows the picture upright, as a phone's
// display matrix asks for.
int uprightTurn(const AVStream* stream) {
  const auto* matrix = reinterpret_cast<const int32_t*>(
      av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
  if (matrix == nullptr) return 0;
  const double degrees = -av_display_rotation_get(matrix);
  if (std::isnan(degrees)) return 0;
  const long quarters = std::lround(degrees / 90);
  return static_cast<int>(((quarters % 4) + 4) % 4) * 90;
}

}  // namespace

std::unique_ptr<OpenedInput> openInput(const std::string& path) {
  if (path.empty()) return nullptr;
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return nullptr;
  auto opened = std::make_unique<OpenedInput>();
  opened->file.reset(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0) return nullptr;
  opened->videoStream = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (opened->videoStream < 0) return nullptr;
  const AVStream* video = raw->streams[opened->videoStream];
  if (video->codecpar->width <= 0 || video->codecpar->height <= 0) return nullptr;
  for (unsigned i = 0; i < raw->nb_streams; ++i) {
    if (raw->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO &&
        raw->streams[i]->codecpar->sample_rate > 0) {
      opened->audioStream = static_cast<int>(i);
      break;
    }
  }
  InputVideo& facts = opened->facts;
  facts.width = video->codecpar->width;
  facts.height = video->codecpar->height;
  facts.sampleAspect = av_guess_sample_aspect_ratio(raw, const_cast<AVStream*>(video), nullptr);
  facts.frameRate = av_guess_frame_rate(raw, const_cast<AVStream*>(video), nullptr);
  facts.rotation = uprightTurn(video);
  if (opened->audioStream >= 0) {
    const AVCodecParameters* audio = raw->streams[opened->audioStream]->codecpar;
    facts.audioRate = audio->sample_rate;
    facts.audioChannels = audio->ch_layout.nb_channels;
  }
  return opened;
}

Outcome transcode(OpenedInput& input, const TargetSettings& settings, const std::string& outputPath,
                  const ConversionHooks& hooks, std::string* error) {
  Pipeline pipeline(input, settings, hooks);
  return pipeline.run(outputPath, error);
}

}  // namespace encodery
