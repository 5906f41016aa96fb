#include "platform/InterfaceWait.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace bw {

namespace {

// Recorded as the application is made, so that no other thread has to ask
// Qt which thread it is (that would make it a Qt thread of its own).
std::atomic<std::thread::id> interfaceThread;
void recordInterfaceThread() { interfaceThread = std::this_thread::get_id(); }
Q_COREAPP_STARTUP_FUNCTION(recordInterfaceThread)

int waitDepth = 0;  // the interface thread only

}  // namespace

struct InterfaceWait::State {
  std::mutex mutex;
  bool finished = false;
  QEventLoop* loop = nullptr;

  void finish() {
    const std::lock_guard lock(mutex);
    finished = true;
    // Queued: the loop may belong to another thread, and a loop that is
    // gone by then drops the call with it.
    if (loop) QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
  }
};

InterfaceWait::InterfaceWait(Options options)
    : state_(std::make_shared<State>()), options_(std::move(options)) {}

InterfaceWait::~InterfaceWait() = default;

void InterfaceWait::finish() { state_->finish(); }

InterfaceWait::End InterfaceWait::exec() {
  if (!onInterfaceThread()) return End::Done;
  QEventLoop loop;
  {
    const std::lock_guard lock(state_->mutex);
    if (state_->finished) return End::Done;
    state_->loop = &loop;
  }
  End end = End::Done;
  QTimer timeout;
  if (options_.timeoutMs >= 0) {
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
      end = End::TimedOut;
      loop.quit();
    });
    timeout.start(options_.timeoutMs);
  }
  QTimer cancel;
  if (options_.cancelRequested) {
    QObject::connect(&cancel, &QTimer::timeout, &loop, [&] {
      if (!options_.cancelRequested()) return;
      end = End::Cancelled;
      loop.quit();
    });
    cancel.start(50);
  }
  const auto finished = [this] {
    const std::lock_guard lock(state_->mutex);
    return state_->finished;
  };
  ++waitDepth;
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // An application that is quitting ends every loop, and no new one runs
  // until it has; the wait goes on all the same.
  while (!finished() && end == End::Done)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  --waitDepth;
  const std::lock_guard lock(state_->mutex);
  state_->loop = nullptr;
  return state_->finished ? End::Done : end;
}

InterfaceWait::End InterfaceWait::run(std::function<void()> job, Options options) {
  if (!onInterfaceThread()) {
    job();
    return End::Done;
  }
  InterfaceWait wait(std::move(options));
  auto fault = std::make_shared<std::exception_ptr>();
  std::thread worker([job = std::move(job), fault, state = wait.state_] {
    try {
      job();
    } catch (...) {
      *fault = std::current_exception();
    }
    state->finish();
  });
  const End end = wait.exec();
  if (end != End::Done) {
    worker.detach();
    return end;
  }
  worker.join();
  if (*fault) std::rethrow_exception(*fault);
  return end;
}

void InterfaceWait::processPending() {
  if (onInterfaceThread()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool InterfaceWait::active() { return waitDepth > 0; }

int InterfaceWait::depth() { return waitDepth; }

bool InterfaceWait::onInterfaceThread() {
  return QCoreApplication::instance() != nullptr && std::this_thread::get_id() == interfaceThread;
}

}  // namespace bw
