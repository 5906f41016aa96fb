// The engine object behind I_ENCODERY and the library's factories.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <thread>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "FileInfo.h"
#include "Targets.h"
#include "Transcoder.h"
#include "encodery.h"

// Gives the two factory functions C linkage and default visibility, so the shared library exports
// them under their plain names.
#define ENCODERY_EXPORT extern "C" __attribute__((visibility("default")))

namespace encodery {
namespace {

// One running (or finished) conversion and its worker.
class Conversion {
 public:
  // Owns the opened input. The worker starts in the body, after every member, including stop_ and
  // finished_, has been initialised, because the worker may read any of them at once.
  Conversion(std::unique_ptr<OpenedInput> input, TargetSettings settings, std::string output,
             ENCODERY_PREVIEW* preview, EngineProgressProc progress, void* context)
      : input_(std::move(input)), settings_(std::move(settings)), output_(std::move(output)),
        preview_(preview), progress_(progress), context_(context) {
    worker_ = std::thread([this] { run(); });
  }
  // Stops first so that a running transcode returns, then joins; destroying a Conversion therefore
  // waits for its worker to end.
  ~Conversion() {
    stop();
    if (worker_.joinable()) worker_.join();
  }
  void stop() { stop_.stop(); }
  bool finished() const { return finished_; }

 private:
  void run() {
    ConversionHooks hooks;
    hooks.stop = &stop_;
    hooks.preview = preview_;
    // The front end's callback answers in C terms; a nonzero answer is handed to transcode as
    // true.
    hooks.report = [this](int percent) { return progress_(percent, context_) != 0; };
    std::string error;
    const Outcome outcome = transcode(*input_, settings_, output_, hooks, &error);
    // The input is closed before the final reports, so it is already released when the callback
    // hears 100 or -1.
    input_.reset();
    // A stopped conversion reports nothing more. Otherwise Finished sends 100, and Failed logs the
    // error text through av_log and sends -1.
    if (!stop_.stopped()) {
      if (outcome == Outcome::Finished) progress_(100, context_);
      if (outcome == Outcome::Failed) {
        av_log(nullptr, AV_LOG_ERROR, "encodery: %s\n", error.c_str());
        progress_(-1, context_);
      }
    }
    // Set last, after every callback, so that a Conversion seen as finished by convert can be
    // destroyed without its worker touching it again.
    finished_ = true;
  }

  std::unique_ptr<OpenedInput> input_;
  TargetSettings settings_;
  std::string output_;
  ENCODERY_PREVIEW* preview_;
  EngineProgressProc progress_;
  void* context_;
  StopSignal stop_;
  std::atomic<bool> finished_{false};
  std::thread worker_;
};

// Two paths count as one file when equivalent says so for existing files. For an output that does
// not exist yet, both paths are made canonical as far as they exist and then compared; an error
// counts as different.
bool samePath(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const auto ca = std::filesystem::weakly_canonical(a, ec);
  const auto cb = std::filesystem::weakly_canonical(b, ec);
  return !ec && ca == cb;
}

// Whether the output file can be created (or an existing one written),
// asked of the file system itself: permissions, read-only mounts and
// immutable folders alike.  Nothing is left behind or truncated.
bool outputCanBeWritten(const char* path) {
  // O_EXCL creates the file only when it is missing, so an existing file is never touched here; a
  // newly created one is removed again at once.
  const int created = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (created >= 0) {
    ::close(created);
    ::unlink(path);
    return true;
  }
  // Any error other than the file already existing means that it cannot be created.
  if (errno != EEXIST) return false;
  // There is no O_TRUNC, so an existing file keeps its contents; O_NONBLOCK stops an open on a
  // FIFO from waiting for a reader.
  const int existing = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (existing < 0) return false;
  ::close(existing);
  return true;
}

struct Engine {
  // self() casts between I_ENCODERY* and Engine*, which relies on base sitting at the very start.
  I_ENCODERY base;  // first: the front end sees only this
  // Set for the instance from NEW_00_ENCODERY, which release empties but never deletes.
  bool shared = false;
  // Chosen by SetMpegMode; it picks the target of ConvertToMpeg.
  int32_t mpegMode = ENCODERY_MODE_MPEG1;
  // The file opened by OpenFile is kept for GetFileValue and GetFileInfo. It is separate from any
  // conversion's input.
  std::unique_ptr<OpenedInput> file;
  std::string info;
  std::unique_ptr<Conversion> current;
  // Conversions replaced by a newer one; stopped, joined when they are over.
  std::vector<std::unique_ptr<Conversion>> retired;

  bool convert(Target target, const char* input, const char* output, ENCODERY_PREVIEW* preview,
               EngineProgressProc progress, void* context, const TargetChoices& choices = {}) {
    // Rejects a call before anything runs: missing arguments, an output that is the input itself,
    // and an output the file system would refuse.
    if (input == nullptr || output == nullptr || progress == nullptr || *input == '\0' ||
        *output == '\0' || samePath(input, output) || !outputCanBeWritten(output))
      return false;
    // The input is opened before the running conversion is touched, so a file that cannot be
    // opened leaves that conversion running.
    auto opened = openInput(input);
    if (!opened) return false;
    // Finished retired conversions are destroyed here; their workers are past their last callback,
    // so joining them does not wait on this thread.
    std::erase_if(retired, [](const auto& c) { return c->finished(); });
    if (current) {
      // Not joined here: its worker may be waiting for this caller's thread
      // in a callback.  It stops at its next report.
      current->stop();
      retired.push_back(std::move(current));
    }
    // The settings depend on the facts read from the input, such as its size, frame rate and
    // audio.
    TargetSettings settings = settingsFor(target, opened->facts, choices);
    current = std::make_unique<Conversion>(std::move(opened), std::move(settings), output, preview,
                                           progress, context);
    return true;
  }

  // Unlike convert, this destroys every conversion, so it waits for each worker to end.
  void stopAll() {
    if (current) current->stop();
    for (auto& c : retired) c->stop();
    current.reset();
    retired.clear();
  }
};

Engine* self(I_ENCODERY* object) { return reinterpret_cast<Engine*>(object); }

int32_t unused(I_ENCODERY*) { return 0; }

// Stops and joins every conversion and drops the opened file; the shared instance stays alive for
// later NEW_00_ENCODERY calls.
void release(I_ENCODERY* object) {
  Engine* engine = self(object);
  engine->stopAll();
  engine->file.reset();
  engine->info.clear();
  if (!engine->shared) delete engine;
}

int32_t setMpegMode(I_ENCODERY* object, int32_t mode, int32_t /*flags: only 1 is defined*/) {
  // A mode out of range is refused and the stored mode stays as it was; the flags are not read.
  if (mode < ENCODERY_MODE_MPEG1 || mode > ENCODERY_MODE_DVD) return 0;
  self(object)->mpegMode = mode;
  return 1;
}

ENCODERY_BOOL convertToMpeg(I_ENCODERY* object, const char* in, const char* out,
                            ENCODERY_PREVIEW* preview, EngineProgressProc progress, void* context) {
  // Indexed directly by the stored mode, which setMpegMode keeps between ENCODERY_MODE_MPEG1 and
  // ENCODERY_MODE_DVD.
  static constexpr Target byMode[] = {Target::Mpeg1, Target::Vcd, Target::Mpeg2, Target::Svcd,
                                      Target::Dvd};
  Engine* engine = self(object);
  return engine->convert(byMode[engine->mpegMode], in, out, preview, progress, context);
}

ENCODERY_BOOL convertToDivX(I_ENCODERY* object, const char* in, const char* out,
                            ENCODERY_PREVIEW* preview, EngineProgressProc progress, void* context) {
  return self(object)->convert(Target::DivX, in, out, preview, progress, context);
}

ENCODERY_BOOL convertToAvi(I_ENCODERY* object, const char* in, const char* out,
                           ENCODERY_PREVIEW* preview, EngineProgressProc progress, void* context) {
  return self(object)->convert(Target::Avi, in, out, preview, progress, context);
}

// Any earlier file is dropped first, so a failed open leaves no file and empty info, and
// GetFileValue then answers -1.
ENCODERY_BOOL openFile(I_ENCODERY* object, const char* path) {
  Engine* engine = self(object);
  engine->file.reset();
  engine->info.clear();
  if (path == nullptr) return 0;
  engine->file = openInput(path);
  if (!engine->file) return 0;
  engine->info = describeFile(engine->file->file.get());
  return 1;
}

int32_t getFileValue(I_ENCODERY* object) {
  Engine* engine = self(object);
  if (!engine->file) return -1;
  // The container's duration in microseconds becomes milliseconds, capped at INT32_MAX: 90 500 000
  // gives 90 500. An unknown or zero duration gives 0.
  const int64_t micros = engine->file->file->duration;
  if (micros <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(micros / 1000, INT32_MAX));
}

// Empty when no file is open. The pointer stays valid until OpenFile, CloseFile or Release next
// changes info.
const char* getFileInfo(I_ENCODERY* object) { return self(object)->info.c_str(); }

int32_t closeFile(I_ENCODERY* object) {
  Engine* engine = self(object);
  engine->file.reset();
  engine->info.clear();
  return 1;
}

int32_t getVersion(I_ENCODERY*) { return ENCODERY_VERSION; }

// These are the modes that only ConvertTo reaches, each paired with its target; canMake decides
// which of them are offered.
constexpr std::pair<int32_t, Target> kTodaysModes[] = {
    {ENCODERY_MODE_MP4, Target::Mp4},
    {ENCODERY_MODE_MKV, Target::Mkv},
    {ENCODERY_MODE_WEBM, Target::WebM},
};

// Each offered mode sets its ENCODERY_MODE_BIT in the answer; the mask is computed on the first
// call and kept.
int32_t getModes(I_ENCODERY*) {
  // The libraries do not change while the process runs.
  static const int32_t offered = [] {
    int32_t bits = 0;
    for (const auto& [mode, target] : kTodaysModes)
      if (canMake(target)) bits |= ENCODERY_MODE_BIT(mode);
    return bits;
  }();
  return offered;
}

// The members of the caller's options that its size covers.
TargetChoices choicesFrom(const ENCODERY_OPTIONS* options) {
  // given starts zeroed, and only as many bytes as options->size names are copied. A shorter
  // caller structure leaves the later members at zero, and a longer one is cut to this build's
  // members.
  ENCODERY_OPTIONS given{};
  if (options != nullptr && options->size > 0)
    std::memcpy(&given, options,
                std::min<size_t>(sizeof given, static_cast<size_t>(options->size)));
  TargetChoices choices;
  // Zero or negative sizes keep the TargetChoices defaults.
  if (given.max_width > 0) choices.maxWidth = given.max_width;
  if (given.max_height > 0) choices.maxHeight = given.max_height;
  // Only a null device falls back to the default path. An empty string leaves hardwareDevice
  // empty, and todaysVideo then sets no hardware encoder.
  choices.hardwareDevice =
      given.hardware_device != nullptr ? given.hardware_device : "/dev/dri/renderD128";
  return choices;
}

ENCODERY_BOOL convertTo(I_ENCODERY* object, int32_t mode, const ENCODERY_OPTIONS* options,
                        const char* in, const char* out, ENCODERY_PREVIEW* preview,
                        EngineProgressProc progress, void* context) {
  // A mode counts only when it is in kTodaysModes and getModes offers its bit; anything else
  // answers 0 without opening the input.
  for (const auto& [known, target] : kTodaysModes)
    if (known == mode && (getModes(object) & ENCODERY_MODE_BIT(mode)) != 0)
      return self(object)->convert(target, in, out, preview, progress, context,
                                   choicesFrom(options));
  return 0;
}

const I_ENCODERY_VTBL& table() {
  // Every slot is first set to unused, treating the table as an array of ENCODERY_UNUSED pointers,
  // so any entry not assigned below answers 0.
  static const I_ENCODERY_VTBL vtbl = [] {
    I_ENCODERY_VTBL t;
    auto** slots = reinterpret_cast<ENCODERY_UNUSED*>(&t);
    for (size_t i = 0; i < sizeof t / sizeof(ENCODERY_UNUSED); ++i) slots[i] = &unused;
    t.Release = &release;
    t.SetMpegMode = &setMpegMode;
    t.ConvertToMpeg = &convertToMpeg;
    t.ConvertToDivX = &convertToDivX;
    t.ConvertToAvi = &convertToAvi;
    t.GetVersion = &getVersion;
    t.GetModes = &getModes;
    t.ConvertTo = &convertTo;
    t.OpenFile = &openFile;
    t.GetFileValue = &getFileValue;
    t.GetFileInfo = &getFileInfo;
    t.CloseFile = &closeFile;
    return t;
  }();
  return vtbl;
}

Engine* create(bool shared) {
  // Sets libav's process-wide log level so that only errors and worse are printed.
  av_log_set_level(AV_LOG_ERROR);
  // With nothrow new, a failed allocation returns nullptr to the C caller instead of throwing
  // across the interface.
  auto* engine = new (std::nothrow) Engine{};
  if (engine == nullptr) return nullptr;
  engine->base.vtbl = &table();
  engine->shared = shared;
  return engine;
}

}  // namespace
}  // namespace encodery

ENCODERY_EXPORT I_ENCODERY* NEW_ENCODERY(void) {
  return reinterpret_cast<I_ENCODERY*>(encodery::create(false));
}

ENCODERY_EXPORT I_ENCODERY* NEW_00_ENCODERY(void) {
  // Created once, on the first call; every call returns that same engine, which release never
  // deletes.
  static encodery::Engine* shared = encodery::create(true);
  return reinterpret_cast<I_ENCODERY*>(shared);
}
