#pragma once
#include "platform/IClock.h"
#include "platform/IMonotonicClock.h"

namespace bw {

// The system clock with a correction kept in memory, and the monotonic
// clock beside it.
class SystemClock final : public IClock, public IMonotonicClock {
 public:
  std::int64_t monotonicMs() const override;
  void sleepUntilMonotonicMs(std::int64_t monotonicMs) override;
  std::int64_t utcNowMs() const override;
  QTimeZone localZone() const override;
  std::int64_t correctionMs() const override { return correction_; }
  void setCorrectionMs(std::int64_t correction) override { correction_ = correction; }

 private:
  std::int64_t correction_ = 0;
};

}  // namespace bw
