#pragma once
// One conversion: demux and decode, filter (libavfilter), encode, mux, as
// stages on threads of their own.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Targets.h"
#include "encodery.h"

struct AVFormatContext;

namespace encodery {

struct InputDeleter {
  void operator()(AVFormatContext* context) const;
};
using InputFile = std::unique_ptr<AVFormatContext, InputDeleter>;

// Opens a file that libavformat can read and that has a video stream; null
// otherwise.  videoStream/audioStream: the video stream used, the first
// audio stream (-1: none).
struct OpenedInput {
  InputFile file;
  int videoStream = -1;
  int audioStream = -1;
  InputVideo facts;
};
std::unique_ptr<OpenedInput> openInput(const std::string& path);

enum class Outcome { Finished, Stopped, Failed };

// A stop asked of a running conversion from another thread.  The
// conversion hands it what wakes its stages, so that they need not wake up
// to ask.
class StopSignal {
 public:
  void stop();
  bool stopped() const { return stopped_; }
  // wake runs once on stop (at once when stopped already), until cleared.
  void setWake(std::function<void()> wake);
  void clearWake();

 private:
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::function<void()> wake_;
};

struct ConversionHooks {
  // Answers false to stop.  Called with 0..99 while converting, on the
  // thread that called transcode, as is the preview.
  std::function<bool(int)> report;
  StopSignal* stop = nullptr;  // stops without a report
  ENCODERY_PREVIEW* preview = nullptr;
};

// Converts input into outputPath.  Whatever the outcome other than Finished,
// the output file is removed.
Outcome transcode(OpenedInput& input, const TargetSettings& settings, const std::string& outputPath,
                  const ConversionHooks& hooks, std::string* error);

}  // namespace encodery
