#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bw {

class IMonotonicClock;

// One reading of the time page: when the request left and its answer came
// (monotonic clock) and the whole second the page showed (local ms).
struct TimeSample {
  std::int64_t sentMs = 0;
  std::int64_t receivedMs = 0;
  std::int64_t shownSecondMs = 0;
  std::int64_t roundTripMs() const { return receivedMs - sentMs; }
};

// Local time = monotonic time + offsetMs, to within ±uncertaintyMs.
struct ClockEstimate {
  std::int64_t offsetMs = 0;
  std::int64_t uncertaintyMs = 0;
  std::int64_t madeAtMonotonicMs = 0;
  int samples = 0;
};

// The offset range that a set of samples allows, each read taken as made
// half way through its round trip. Samples that contradict the others
// (an uneven round trip) are dropped, slowest first. Empty when none is left.
std::optional<ClockEstimate> offsetFromSamples(std::vector<TimeSample> samples);

// Finds the moment the page's shown second rolls over: a run of requests
// back to back across one second brackets it, then single requests aimed
// at the middle of the bracket, one a second, halve it. A sample that
// cannot be read (nullopt) ends the estimate with nullopt.
class ClockOffsetEstimator {
 public:
  struct Limits {
    int maxSamples = 24;
    std::int64_t targetUncertaintyMs = 4;
  };
  ClockOffsetEstimator(IMonotonicClock& clock, std::function<std::optional<TimeSample>()> sample,
                       Limits limits);
  explicit ClockOffsetEstimator(IMonotonicClock& clock,
                                std::function<std::optional<TimeSample>()> sample)
      : ClockOffsetEstimator(clock, std::move(sample), Limits{}) {}
  std::optional<ClockEstimate> estimate();

 private:
  IMonotonicClock& clock_;
  std::function<std::optional<TimeSample>()> sample_;
  Limits limits_;
};

}  // namespace bw
