#pragma once
#include <cstdint>

namespace bw {

// A clock that only moves forward, whatever happens to the wall clock:
// short waits and round trips are timed on it.
class IMonotonicClock {
 public:
  virtual ~IMonotonicClock() = default;
  virtual std::int64_t monotonicMs() const = 0;
  // Returns at once when `monotonicMs` has passed.
  virtual void sleepUntilMonotonicMs(std::int64_t monotonicMs) = 0;
};

}  // namespace bw
