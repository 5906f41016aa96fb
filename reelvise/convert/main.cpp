// reelvise-convert: Reelvise's conversions from a terminal or a script, over
// the same engine, bound the same way as the window binds it.
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>

#include "ProjectVersion.h"
#include "convert/ConvertArguments.h"
#include "core/ConversionModes.h"
#include "core/ConversionQueue.h"
#include "core/EngineBinding.h"
#include "core/EngineModes.h"

namespace {

using Clock = std::chrono::steady_clock;
using Outcome = ConversionQueue::Outcome;

// Set by onSignal; read both by report on the engine's worker thread and by convertAll's loop on
// the main thread.
std::atomic<bool> interrupted{false};

void onSignal(int) { interrupted = true; }

// Column count of the terminal behind stderr; 80 when stderr is not a terminal or reports 20
// columns or fewer.
int terminalWidth() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20) return size.ws_col;
  return 80;
}

// One file's conversion: the engine reports on its worker thread; the bar
// is drawn there, and the main thread waits for the end.
class FileRun {
 public:
  FileRun(QString label, double seconds, bool drawBar)
      : label_(std::move(label)), seconds_(seconds), drawBar_(drawBar) {}

  // The engine's progress callback: context is the FileRun passed to startEngineConversion beside
  // it, and report's false is returned as 0.
  static ENCODERY_BOOL onProgress(int32_t value, void* context) {
    return static_cast<FileRun*>(context)->report(value) ? 1 : 0;
  }

  // 100, -1, or 0 when interrupted.
  int waitForEnd() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return end_.has_value(); });
    return *end_;
  }

 private:
  // Runs on the engine's worker thread. interrupted is read once, so drawing and the end decision
  // agree. 100 and -1 end the file, and an interrupt ends it with 0. The bar's line is cleared
  // first, so the output path printed next starts on a clean line.
  bool report(int value) {
    const bool stop = interrupted;
    if (drawBar_ && value >= 0 && !stop) draw(value);
    if (stop || value == 100 || value == -1) {
      if (drawBar_) std::fputs("\r\033[K", stderr);
      std::lock_guard lock(mutex_);
      end_ = stop ? 0 : value;
      ended_.notify_all();
      return false;
    }
    return true;
  }

  void draw(int percent) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - began_).count();
    // Media seconds converted per second of wall time: a 60 s clip at 50% after 10 s gives
    // 60*50/100/10 = 3.0x. It is -1 (unknown) in the first half second or when the length is
    // unknown.
    const double speed = seconds_ > 0 && elapsed > 0.5 ? seconds_ * percent / 100 / elapsed : -1;
    // 10 s elapsed at 25% gives 10*75/25 = 30 s left; at 0% it is -1, which avoids dividing by
    // zero.
    const double left = percent > 0 && elapsed > 0.5 ? elapsed * (100 - percent) / percent : -1;
    const QString line = reelvise::progressLine(percent, speed, left, label_, terminalWidth() - 1);
    std::fprintf(stderr, "\r%s\033[K", qPrintable(line));
    std::fflush(stderr);
  }

  const QString label_;
  const double seconds_;
  const bool drawBar_;
  const Clock::time_point began_ = Clock::now();
  std::mutex mutex_;
  std::condition_variable ended_;
  std::optional<int> end_;
};

// Binds the engine, checks that it offers the mode, then converts the queue's files one at a time
// on a single engine instance. Returns the exit status listed in the help.
int convertAll(const reelvise::ConvertRequest& request) {
  if (!BindEngine()) {
    std::fprintf(stderr, "reelvise-convert: cannot find the engine %s\n", ENCODERY_LIBRARY_NAME);
    return 3;
  }
  const ConversionMode mode = *findConversionMode(request.mode);
  if (!offeredModes(&NEW_ENCODERY).contains(request.mode)) {
    std::fprintf(stderr, "reelvise-convert: this engine does not offer %s\n",
                 qPrintable(mode.title));
    return 3;
  }
  I_ENCODERY* engine = NEW_ENCODERY();
  if (engine == nullptr) return 3;

  ConversionQueue queue;
  queue.setMode(mode);
  queue.setOutputFolder(request.folder);
  queue.replace(request.inputs);
  // The bar is drawn only when stderr is a terminal, so a piped or scripted run gets just the
  // output paths on stdout.
  const bool drawBar = isatty(STDERR_FILENO) != 0;
  // After an interrupt no further file starts. next returns -1 when none waits, and it marks as
  // Skipped any file whose output would replace a later waiting input.
  for (int index = queue.next(); index >= 0 && !interrupted; index = queue.next()) {
    const ConversionQueue::Entry& entry = queue.entry(index);
    const QString name = QFileInfo(entry.input).fileName();
    // Checked just before each file; such files are counted as OutputExists and appear in the
    // report.
    if (!request.overwrite && QFileInfo::exists(entry.output)) {
      queue.finish(Outcome::OutputExists);
      continue;
    }
    // Kept as a named byte array so its UTF-8 data stays alive through OpenFile and
    // startEngineConversion.
    const QByteArray input = entry.input.toUtf8();
    if (!engine->vtbl->OpenFile(engine, input.constData())) {
      queue.finish(Outcome::NotOpened);
      continue;
    }
    // GetFileValue is taken as milliseconds; a length of 0 or less makes draw show the speed as
    // unknown.
    const double seconds = engine->vtbl->GetFileValue(engine) / 1000.0;
    // index is 0-based, so the second of three files is labelled "clip.mp4 (2/3)".
    const QString label =
        queue.holdsSeveral()
            ? QStringLiteral("%1 (%2/%3)").arg(name).arg(index + 1).arg(queue.count())
            : name;
    FileRun run(label, seconds, drawBar);
    if (!startEngineConversion(engine, request.mode, input, entry.output.toUtf8(), nullptr,
                               &FileRun::onProgress, &run)) {
      queue.finish(Outcome::NotStarted);
      continue;
    }
    // The end value maps to an outcome: 100 is Converted, -1 is Failed, and 0 (interrupted) is
    // Stopped, which reportText leaves out.
    const int end = run.waitForEnd();
    queue.finish(end == 100 ? Outcome::Converted : end == -1 ? Outcome::Failed : Outcome::Stopped);
    // Each converted output goes to stdout on its own line and is flushed at once, so a reading
    // script can act on each file as it finishes.
    if (end == 100) std::printf("%s\n", qPrintable(entry.output));
    std::fflush(stdout);
  }
  // Release stops a conversion still running and removes its output.
  engine->vtbl->Release(engine);

  // An interrupt takes precedence over the report and gives status 130.
  if (interrupted) {
    std::fputs("reelvise-convert: interrupted\n", stderr);
    return 130;
  }
  // An empty report means no file ended in a reported outcome, which gives exit 0; otherwise the
  // report goes to stderr and the status is 1.
  const QString report = queue.reportText();
  if (report.isEmpty()) return 0;
  std::fprintf(stderr, "%s\n", qPrintable(report));
  if (queue.count(Outcome::OutputExists) > 0)
    std::fputs("(--overwrite replaces outputs that exist)\n", stderr);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The AV1 encoder's notes would break the bar; its errors still show.
  setenv("SVT_LOG", "1", 0);
  QCoreApplication app(argc, argv);
  const reelvise::ConvertRequest request =
      reelvise::parseConvertArguments(QCoreApplication::arguments(), QDir::currentPath());
  // Help and version go to stdout with status 0; an error prints its message and then the help to
  // stderr with status 2.
  switch (request.action) {
    case reelvise::ConvertRequest::Action::Help:
      std::fputs(reelvise::kConvertHelp, stdout);
      return 0;
    case reelvise::ConvertRequest::Action::Version:
      std::printf("reelvise-convert %s\n", project::kVersion);
      return 0;
    case reelvise::ConvertRequest::Action::Error:
      std::fprintf(stderr, "reelvise-convert: %s\n%s", qPrintable(request.error),
                   reelvise::kConvertHelp);
      return 2;
    case reelvise::ConvertRequest::Action::Run: break;
  }
  // Both SIGINT and SIGTERM only set the flag; the engine is stopped by report's answer and the
  // loop ends, so Release and the exit status still run.
  struct sigaction action {};
  action.sa_handler = &onSignal;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  return convertAll(request);
}
