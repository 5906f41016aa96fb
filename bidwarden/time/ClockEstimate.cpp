#include "time/ClockEstimate.h"

#include <algorithm>
#include <limits>

#include "platform/IMonotonicClock.h"
#include "platform/InterfaceWait.h"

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
    : clock_(clock), sample_(std::move(sample)), limits_(std::move(limits)) {}

ClockOffsetEstimator::ClockOffsetEstimator(IMonotonicClock& clock,
                                           std::function<std::optional<TimeSample>()> sample,
                                           ProbeBurst burst, Limits limits)
    : clock_(clock), sample_(std::move(sample)), burst_(std::move(burst)),
      limits_(std::move(limits)) {}

bool ClockOffsetEstimator::waitUntil(std::int64_t monotonicMs) {
  // Short steps, so that a request to stop is heard within a few tens of ms;
  // the interface thread meanwhile keeps painting and ticking.
  constexpr std::int64_t kStepMs = 20;
  bool reached = false;
  InterfaceWait::run([&] {
    for (;;) {
      if (stopped()) return;
      const std::int64_t now = clock_.monotonicMs();
      if (now >= monotonicMs) break;
      clock_.sleepUntilMonotonicMs(std::min(monotonicMs, now + kStepMs));
    }
    reached = true;
  });
  return reached;
}

std::optional<std::int64_t> ClockOffsetEstimator::nextAimedSend(const ClockEstimate& best,
                                                                std::int64_t typicalTripMs,
                                                                int remainingSamples,
                                                                std::int64_t endBy) const {
  const std::int64_t now = clock_.monotonicMs();
  const std::int64_t low = best.offsetMs - best.uncertaintyMs;
  const std::int64_t high = best.offsetMs + best.uncertaintyMs;
  const std::int64_t width = high - low;
  // Requests follow one another at least a round trip apart; with samples
  // to spare, a sweep through a wide bracket ends near the target at once.
  const std::int64_t step =
      std::max<std::int64_t>({1, typicalTripMs, width / std::max(1, remainingSamples)});
  const std::int64_t aim = std::min(step, width / 2);
  // Second k*1000 of local time begins in (k*1000 - high, k*1000 - low].
  for (std::int64_t k = floorDiv(now + low, 1000); k <= floorDiv(now + low, 1000) + 3; ++k) {
    const std::int64_t earliest = k * 1000 - high;
    const std::int64_t latest = k * 1000 - low;
    std::int64_t send = earliest + aim - typicalTripMs / 2;
    if (send < now) {
      // Too late to aim; a request now still helps when its middle falls
      // inside the bracket.
      const std::int64_t middle = now + typicalTripMs / 2;
      if (middle <= earliest || middle >= latest) continue;
      send = now;
    }
    if (send + typicalTripMs > endBy) return std::nullopt;
    return send;
  }
  return std::nullopt;
}

std::vector<std::int64_t> ClockOffsetEstimator::nextBurst(const ClockEstimate& best,
                                                          std::int64_t typicalTripMs,
                                                          std::int64_t slowestTripMs,
                                                          int remainingSamples, std::int64_t sendBy,
                                                          std::int64_t answerBy) const {
  const int probes = std::min(limits_.probesPerBurst, remainingSamples);
  if (probes <= 0) return {};
  const std::int64_t now = clock_.monotonicMs();
  const std::int64_t width = 2 * best.uncertaintyMs;
  const std::int64_t spacing =
      std::max<std::int64_t>(limits_.probeSpacingMs, (width + probes - 1) / probes);
  // Reads centred on the middle of the bracket, so a jitter either way still
  // leaves probes on both sides of the rollover.
  const std::int64_t firstRead = -spacing * (probes - 1) / 2;
  for (std::int64_t k = floorDiv(now + best.offsetMs, 1000);
       k <= floorDiv(now + best.offsetMs, 1000) + 3; ++k) {
    const std::int64_t rollover = k * 1000 - best.offsetMs;
    if (rollover + firstRead - typicalTripMs / 2 < now) continue;
    std::vector<std::int64_t> sends;
    for (int i = 0; i < probes; ++i) {
      const std::int64_t send = rollover + firstRead + i * spacing - typicalTripMs / 2;
      if (send > sendBy || send + slowestTripMs > answerBy) break;
      sends.push_back(send);
    }
    return sends;
  }
  return {};
}

std::optional<ClockEstimate> ClockOffsetEstimator::estimate() {
  const std::int64_t began = clock_.monotonicMs();
  const std::int64_t endBy = std::min(began + limits_.maxDurationMs, limits_.endByMonotonicMs);
  std::vector<TimeSample> samples;
  std::optional<ClockEstimate> best;
  std::int64_t totalTrip = 0;
  std::int64_t slowestTrip = 0;
  bool rolledOver = false;
  const auto take = [&]() -> bool {
    const std::optional<TimeSample> sample = sample_();
    if (!sample) return false;
    if (!samples.empty() && sample->shownSecondMs != samples.front().shownSecondMs)
      rolledOver = true;
    samples.push_back(*sample);
    totalTrip += sample->roundTripMs();
    slowestTrip = std::max(slowestTrip, sample->roundTripMs());
    if (const std::optional<ClockEstimate> next = offsetFromSamples(samples)) best = next;
    return true;
  };
  const auto typicalTrip = [&] {
    // The next round trip is likelier near the mean than the fastest.
    return samples.empty() ? 0 : totalTrip / static_cast<std::int64_t>(samples.size());
  };

  while (static_cast<int>(samples.size()) < limits_.maxSamples) {
    if (best && best->uncertaintyMs <= limits_.targetUncertaintyMs) break;
    std::int64_t send = clock_.monotonicMs();
    if (!rolledOver) {
      // A handful of requests spread across one second until the shown
      // second rolls over.
      if (!samples.empty()) send = std::max(send, samples.back().sentMs + limits_.spreadSpacingMs);
    } else if (burst_ && limits_.probesPerBurst > 1) {
      const std::vector<std::int64_t> sends = nextBurst(
          *best, typicalTrip(), slowestTrip, limits_.maxSamples - static_cast<int>(samples.size()),
          began + limits_.maxDurationMs, limits_.endByMonotonicMs);
      if (sends.empty()) break;
      if (!waitUntil(sends.front())) break;
      for (const std::optional<TimeSample>& sample : burst_(sends)) {
        if (!sample) return std::nullopt;
        samples.push_back(*sample);
        totalTrip += sample->roundTripMs();
        slowestTrip = std::max(slowestTrip, sample->roundTripMs());
      }
      if (const std::optional<ClockEstimate> next = offsetFromSamples(samples)) best = next;
      continue;
    } else {
      // Aimed with the typical round trip, bounded by the slowest one.
      const std::optional<std::int64_t> aimed =
          nextAimedSend(*best, typicalTrip(), limits_.maxSamples - static_cast<int>(samples.size()),
                        endBy - (slowestTrip - typicalTrip()));
      if (!aimed) break;
      send = *aimed;
    }
    if (!samples.empty() && send + slowestTrip > endBy) break;
    if (!waitUntil(send)) break;
    if (!take()) return std::nullopt;
  }
  return best;
}

}  // namespace bw
