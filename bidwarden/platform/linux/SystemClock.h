#pragma once
#include "platform/IClock.h"

namespace bw {

// The system clock with a correction kept in memory.
class SystemClock final : public IClock {
 public:
  std::int64_t utcNowMs() const override;
  QTimeZone localZone() const override;
  std::int64_t correctionMs() const override { return correction_; }
  void setCorrectionMs(std::int64_t correction) override { correction_ = correction; }

 private:
  std::int64_t correction_ = 0;
};

}  // namespace bw
