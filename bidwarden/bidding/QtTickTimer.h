#pragma once
#include <QTimer>
#include "bidding/SnipeScheduler.h"

namespace bw {

// The scheduler's timer on a precise QTimer: its wait runs on the monotonic
// clock, so a step of the system clock neither stretches nor skips it.
class QtTickTimer final : public ITickTimer {
 public:
  QtTickTimer();
  void startOnce(std::int64_t delayMs, std::function<void()> onTimeout) override;
  void stop() override;

 private:
  QTimer timer_;
  std::function<void()> onTimeout_;
};

}  // namespace bw
