#include "bidding/QtTickTimer.h"

namespace bw {

QtTickTimer::QtTickTimer() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    // A copy: the call may start the timer again with another function.
    const std::function<void()> call = onTimeout_;
    if (call) call();
  });
}

void QtTickTimer::startOnce(std::int64_t delayMs, std::function<void()> onTimeout) {
  onTimeout_ = std::move(onTimeout);
  timer_.start(static_cast<int>(delayMs));
}

void QtTickTimer::stop() { timer_.stop(); }

}  // namespace bw
