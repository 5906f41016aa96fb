#pragma once
#include <cstdint>
#include <functional>
#include <limits>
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

// Reads of the time page that leave at the given monotonic times, all in
// flight together; one result per time, in the same order.
using ProbeBurst = std::function<std::vector<std::optional<TimeSample>>(
    const std::vector<std::int64_t>& sendAtMonotonicMs)>;

// Finds the moment the page's shown second rolls over: a handful of
// requests spread across one second bracket it, then requests aimed into
// the bracket at the next rollovers narrow it, for as long as the time
// allowed lasts. With a probe burst, each aimed rollover gets several
// requests at once, staggered across the bracket, so one rollover pins it
// to a few ms. A sample that cannot be read (nullopt) ends the estimate
// with nullopt.
class ClockOffsetEstimator {
 public:
  struct Limits {
    int maxSamples = 40;
    std::int64_t targetUncertaintyMs = 4;
    // Sampling ends by this long after it began, or at `endByMonotonicMs`
    // when that is sooner (a snipe is due).
    std::int64_t maxDurationMs = 2000;
    std::int64_t endByMonotonicMs = std::numeric_limits<std::int64_t>::max();
    // Requests of the first second are at least this far apart.
    std::int64_t spreadSpacingMs = 100;
    // Requests of one burst, and the least time between their reads.
    int probesPerBurst = 10;
    std::int64_t probeSpacingMs = 2;
    // Asked between requests and during waits; true ends sampling with the
    // estimate so far.
    std::function<bool()> stopRequested;
  };
  ClockOffsetEstimator(IMonotonicClock& clock, std::function<std::optional<TimeSample>()> sample,
                       Limits limits);
  explicit ClockOffsetEstimator(IMonotonicClock& clock,
                                std::function<std::optional<TimeSample>()> sample)
      : ClockOffsetEstimator(clock, std::move(sample), Limits{}) {}
  ClockOffsetEstimator(IMonotonicClock& clock, std::function<std::optional<TimeSample>()> sample,
                       ProbeBurst burst, Limits limits);

  // The best estimate within the limits; nullopt when no sample was taken
  // or one could not be read.
  std::optional<ClockEstimate> estimate();

 private:
  bool stopped() const { return limits_.stopRequested && limits_.stopRequested(); }
  // Waits until `monotonicMs` in short steps; false when told to stop.
  bool waitUntil(std::int64_t monotonicMs);
  // When the next request should leave to narrow `best`; nullopt when no
  // rollover can be reached before `endBy`.
  std::optional<std::int64_t> nextAimedSend(const ClockEstimate& best, std::int64_t typicalTripMs,
                                            int remainingSamples, std::int64_t endBy) const;
  // Send times of a burst that reads across `best`'s bracket at the next
  // reachable rollover: each leaves by `sendBy` (like any round trip begun
  // within the time allowed) and is back by `answerBy` (a due snipe's
  // margin); empty when none fits.
  std::vector<std::int64_t> nextBurst(const ClockEstimate& best, std::int64_t typicalTripMs,
                                      std::int64_t slowestTripMs, int remainingSamples,
                                      std::int64_t sendBy, std::int64_t answerBy) const;

  IMonotonicClock& clock_;
  std::function<std::optional<TimeSample>()> sample_;
  ProbeBurst burst_;
  Limits limits_;
};

}  // namespace bw
