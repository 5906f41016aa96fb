#include "time/ClockEstimate.h"

#include <algorithm>
#include <limits>

#include "platform/IMonotonicClock.h"

namespace bw {

namespace {

struct Bracket {
  // Offsets in [low, high) agree with every sample, in half-milliseconds so
  // that a midpoint of an odd round trip stays exact.
  std::int64_t low2 = std::numeric_limits<std::int64_t>::min();
  std::int64_t high2 = std::numeric_limits<std::int64_t>::max();
  bool empty() const { return low2 >= high2; }
};

Bracket bracketOf(const std::vector<TimeSample>& samples) {
  Bracket bracket;
  for (const TimeSample& s : samples) {
    const std::int64_t middle2 = s.sentMs + s.receivedMs;
    bracket.low2 = std::max(bracket.low2, 2 * s.shownSecondMs - middle2);
    bracket.high2 = std::min(bracket.high2, 2 * (s.shownSecondMs + 1000) - middle2);
  }
  return bracket;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

std::optional<ClockEstimate> offsetFromSamples(std::vector<TimeSample> samples) {
  std::stable_sort(samples.begin(), samples.end(), [](const TimeSample& a, const TimeSample& b) {
    return a.roundTripMs() < b.roundTripMs();
  });
  while (!samples.empty()) {
    const Bracket bracket = bracketOf(samples);
    if (!bracket.empty()) {
      ClockEstimate estimate;
      estimate.offsetMs = floorDiv(bracket.low2 + bracket.high2, 4);
      estimate.uncertaintyMs = (bracket.high2 - bracket.low2 + 3) / 4;
      estimate.madeAtMonotonicMs = samples.back().receivedMs;
      for (const TimeSample& s : samples)
        estimate.madeAtMonotonicMs = std::max(estimate.madeAtMonotonicMs, s.receivedMs);
      estimate.samples = static_cast<int>(samples.size());
      return estimate;
    }
    samples.pop_back();
  }
  return std::nullopt;
}

ClockOffsetEstimator::ClockOffsetEstimator(IMonotonicClock& clock,
                                           std::function<std::optional<TimeSample>()> sample,
                                           Limits limits)
    : clock_(clock), sample_(std::move(sample)), limits_(limits) {}

std::optional<ClockEstimate> ClockOffsetEstimator::estimate() {
  std::vector<TimeSample> samples;
  std::optional<ClockEstimate> best;
  while (static_cast<int>(samples.size()) < limits_.maxSamples) {
    if (best) {
      std::int64_t fastest = std::numeric_limits<std::int64_t>::max();
      std::int64_t total = 0;
      for (const TimeSample& s : samples) {
        fastest = std::min(fastest, s.roundTripMs());
        total += s.roundTripMs();
      }
      // The next round trip is likelier near the mean than the fastest.
      const std::int64_t typical = total / static_cast<std::int64_t>(samples.size());
      if (best->uncertaintyMs <= limits_.targetUncertaintyMs) break;
      // Until the rollover is bracketed, ask back to back; then aim one
      // request's midpoint at the bracket's middle, a second later at most.
      if (best->uncertaintyMs <= fastest || samples.size() >= 12) {
        const std::int64_t now = clock_.monotonicMs();
        // Monotonic time at which local time crosses a whole second if the
        // offset is the bracket's middle; the first one far enough ahead.
        std::int64_t rollover = floorDiv(now + best->offsetMs, 1000) * 1000 - best->offsetMs;
        while (rollover - typical / 2 <= now) rollover += 1000;
        clock_.sleepUntilMonotonicMs(rollover - typical / 2);
      }
    }
    const std::optional<TimeSample> sample = sample_();
    if (!sample) return std::nullopt;
    samples.push_back(*sample);
    const std::optional<ClockEstimate> next = offsetFromSamples(samples);
    if (next) best = next;
  }
  return best;
}

}  // namespace bw
