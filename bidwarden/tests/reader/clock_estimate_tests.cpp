/*
 * Tests ClockOffsetEstimator against a simulated time page that is also its monotonic clock. Time
 * moves only through requests and sleeps, and the random generators are seeded, so every run is
 * the same. The page shows its clock floored to whole seconds, so the sub-second offset can only
 * come from when the shown second rolls over. trips and bursts wrap the page as the one-request
 * and many-request callbacks the estimator takes, and Limits adds a deadline and a stop check. The
 * assertions check that the true offset lies within the reported uncertainty, that the uncertainty
 * stays under a bound, and how much simulated time and how many requests were used.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/IMonotonicClock.h"
#include "time/ClockEstimate.h"

namespace bw {
namespace {

// Floors toward minus infinity: -1 gives -1000, where plain integer division would give 0; 1999
// gives 1000.
std::int64_t floorToSecond(std::int64_t ms) { return (ms >= 0 ? ms : ms - 999) / 1000 * 1000; }

// A time page whose clock runs `trueOffsetMs` ahead of the monotonic clock;
// each request waits `inbound` before the page reads its clock and
// `outbound` after.
class SimulatedTimePage final : public IMonotonicClock {
 public:
  explicit SimulatedTimePage(std::int64_t trueOffsetMs) : trueOffsetMs_(trueOffsetMs) {}
  std::int64_t monotonicMs() const override { return now_; }
  // Sleeping only moves the clock forward; a time already past returns at once.
  void sleepUntilMonotonicMs(std::int64_t ms) override { now_ = std::max(now_, ms); }

  // The page reads its clock after the inbound delay and floors it to the second; the call then
  // advances the clock by the whole round trip. Example: now 5 000 123, inbound 50, offset 7 437
  // gives 5 007 610, shown as 5 007 000.
  std::optional<TimeSample> sample(std::int64_t inbound, std::int64_t outbound) {
    ++requests;
    TimeSample s;
    s.sentMs = now_;
    s.shownSecondMs = floorToSecond(now_ + inbound + trueOffsetMs_);
    now_ += inbound + outbound;
    s.receivedMs = now_;
    return s;
  }

  // Requests in flight together: each leaves at its time, and the clock
  // stands at the last answer afterwards.
  std::vector<std::optional<TimeSample>> burst(const std::vector<std::int64_t>& sendAt,
                                               const std::function<std::int64_t()>& trip) {
    // Every probe is timed from the same starting clock, with the page read halfway through its
    // trip; the clock is moved only once, after all probes.
    ++bursts;
    std::vector<std::optional<TimeSample>> samples;
    std::int64_t last = now_;
    for (std::int64_t send : sendAt) {
      ++requests;
      const std::int64_t t = trip();
      TimeSample s;
      // A send time already past is moved to now, since nothing can leave earlier.
      s.sentMs = std::max(now_, send);
      s.shownSecondMs = floorToSecond(s.sentMs + t / 2 + trueOffsetMs_);
      s.receivedMs = s.sentMs + t;
      last = std::max(last, s.receivedMs);
      samples.emplace_back(s);
    }
    now_ = last;
    return samples;
  }

  std::int64_t trueOffsetMs_;
  // Starting value; most tests overwrite it to vary where in the second sampling begins.
  std::int64_t now_ = 5'000'123;
  // Counts single samples and each probe of a burst alike; bursts counts burst calls.
  int requests = 0;
  int bursts = 0;
};

// Round trips of latency ± jitter, split evenly between the two ways.
std::function<std::optional<TimeSample>()> trips(SimulatedTimePage& page, int latency, int jitter,
                                                 std::mt19937& random) {
  // Captures page and random by reference, so both must outlive the callback; each test keeps them
  // in the estimator's own scope.
  return [&page, latency, jitter, &random] {
    const std::int64_t trip = latency + std::uniform_int_distribution<int>(-jitter, jitter)(random);
    // An odd trip puts the extra millisecond on the way back: 101 gives 50 in and 51 out.
    return page.sample(trip / 2, trip - trip / 2);
  };
}

// Each case runs from three points within a monotonic second, and each run gets a fresh seed-7
// generator, so the jitter sequence repeats. The time bound allows 2 s plus one slow round trip
// begun just before it ended.
TEST(ClockEstimate, FindsTheFractionOfTheSecondWithinTwoSeconds) {
  const struct {
    std::int64_t trueOffset;
    int latency;
    int jitter;
    std::int64_t worstUncertainty;  // what the time allows at this latency
  } cases[] = {
      {7'437, 100, 0, 60},  {7'437, 100, 30, 60}, {-2'001, 100, 30, 60}, {0, 20, 5, 10},
      {999, 300, 100, 160}, {-999, 2, 0, 6},      {12'500, 600, 0, 320}, {4'135, 1, 0, 6},
  };
  for (const auto& c : cases) {
    for (std::int64_t start : {5'000'123, 5'000'990, 5'000'500}) {
      SimulatedTimePage page(c.trueOffset);
      page.now_ = start;
      std::mt19937 random(7);
      ClockOffsetEstimator estimator(page, trips(page, c.latency, c.jitter, random));
      const std::optional<ClockEstimate> estimate = estimator.estimate();
      ASSERT_TRUE(estimate) << c.trueOffset;
      // One millisecond of slack beyond the reported uncertainty.
      EXPECT_LE(std::abs(estimate->offsetMs - c.trueOffset), estimate->uncertaintyMs + 1)
          << c.trueOffset << " latency " << c.latency << " from " << start;
      EXPECT_LE(estimate->uncertaintyMs, c.worstUncertainty)
          << c.trueOffset << " latency " << c.latency << " from " << start;
      // The time allowed, and the last round trip begun within it.
      EXPECT_LE(page.now_ - start, 2'000 + c.latency + c.jitter)
          << c.trueOffset << " latency " << c.latency << " from " << start;
    }
  }
}

// Burst trip times come from the same generator as single trips, so both draw from one random
// sequence.
ProbeBurst bursts(SimulatedTimePage& page, int latency, int jitter, std::mt19937& random) {
  return [&page, latency, jitter, &random](const std::vector<std::int64_t>& sendAt) {
    return page.burst(sendAt, [&] {
      return latency + std::uniform_int_distribution<int>(-jitter, jitter)(random);
    });
  };
}

// Several probes in flight at once pin the rollover to a few ms within the
// same two seconds, wherever in the second sampling begins.
TEST(ClockEstimate, ProbeBurstsPinTheRolloverToAFewMs) {
  const struct {
    std::int64_t trueOffset;
    int latency;
    int jitter;
    std::int64_t worstUncertainty;
  } cases[] = {
      // Against about 60 ms one request at a time (see above).
      {7'437, 100, 0, 8},   {7'437, 100, 30, 15}, {-2'001, 100, 30, 15},
      {8'520, 100, 30, 15}, {0, 20, 5, 8},        {999, 300, 100, 40},
  };
  for (const auto& c : cases) {
    for (std::int64_t start : {5'000'123, 5'000'990, 5'000'500, 5'000'010}) {
      SimulatedTimePage page(c.trueOffset);
      page.now_ = start;
      std::mt19937 random(7);
      ClockOffsetEstimator estimator(page, trips(page, c.latency, c.jitter, random),
                                     bursts(page, c.latency, c.jitter, random), {});
      const std::optional<ClockEstimate> estimate = estimator.estimate();
      ASSERT_TRUE(estimate) << c.trueOffset;
      EXPECT_LE(std::abs(estimate->offsetMs - c.trueOffset), estimate->uncertaintyMs + 1)
          << c.trueOffset << " latency " << c.latency << " from " << start;
      EXPECT_LE(estimate->uncertaintyMs, c.worstUncertainty)
          << c.trueOffset << " latency " << c.latency << " from " << start;
      // At least one burst must have been used, or the tighter bounds would only reflect single
      // requests.
      EXPECT_GE(page.bursts, 1) << c.trueOffset << " from " << start;
      EXPECT_LE(page.now_ - start, 2'000 + c.latency + c.jitter)
          << c.trueOffset << " latency " << c.latency << " from " << start;
    }
  }
}

TEST(ClockEstimate, ABurstEndsBeforeADueSnipeAndAnUnreadableProbeEndsTheEstimate) {
  std::mt19937 random(5);
  {
    SimulatedTimePage page(3'250);
    ClockOffsetEstimator::Limits limits;
    // A deadline 900 ms ahead: the estimator must finish within it and still bracket the true
    // offset.
    limits.endByMonotonicMs = page.now_ + 900;
    ClockOffsetEstimator estimator(page, trips(page, 100, 30, random),
                                   bursts(page, 100, 30, random), limits);
    const std::optional<ClockEstimate> estimate = estimator.estimate();
    ASSERT_TRUE(estimate);
    EXPECT_LE(page.now_, limits.endByMonotonicMs);
    EXPECT_LE(std::abs(estimate->offsetMs - 3'250), estimate->uncertaintyMs + 1);
  }
  {
    SimulatedTimePage page(300);
    ClockOffsetEstimator estimator(page, trips(page, 100, 0, random),
                                   [&](const std::vector<std::int64_t>& sendAt) {
                                     std::vector<std::optional<TimeSample>> samples =
                                         page.burst(sendAt, [] { return 100; });
                                     // Emptying the last probe stands for a page that could not be
                                     // read.
                                     samples.back().reset();
                                     return samples;
                                   },
                                   {});
    EXPECT_FALSE(estimator.estimate());
    // Exactly one burst: the unreadable probe ends the estimate and nothing is retried.
    EXPECT_EQ(page.bursts, 1);
  }
}

TEST(ClockEstimate, EndsBeforeADueSnipeAndWhenToldToStop) {
  std::mt19937 random(11);
  {
    SimulatedTimePage page(3'250);
    ClockOffsetEstimator::Limits limits;
    limits.endByMonotonicMs = page.now_ + 700;
    ClockOffsetEstimator estimator(page, trips(page, 100, 30, random), limits);
    const std::optional<ClockEstimate> estimate = estimator.estimate();
    ASSERT_TRUE(estimate);
    EXPECT_LE(page.now_, limits.endByMonotonicMs);
    EXPECT_LE(std::abs(estimate->offsetMs - 3'250), estimate->uncertaintyMs + 1);
  }
  {
    // A snipe already due: one request at most, whatever the estimate.
    SimulatedTimePage page(3'250);
    ClockOffsetEstimator::Limits limits;
    // The deadline has already passed.
    limits.endByMonotonicMs = page.now_ - 10;
    ClockOffsetEstimator estimator(page, trips(page, 100, 0, random), limits);
    // The result is ignored; only the number of requests is checked.
    estimator.estimate();
    EXPECT_LE(page.requests, 1);
  }
  {
    SimulatedTimePage page(-1'420);
    ClockOffsetEstimator::Limits limits;
    limits.stopRequested = [&page] { return page.requests >= 3; };
    ClockOffsetEstimator estimator(page, trips(page, 100, 0, random), limits);
    const std::int64_t start = page.now_;
    const std::optional<ClockEstimate> estimate = estimator.estimate();
    // Exactly three requests, so the stop check is consulted before each request.
    EXPECT_EQ(page.requests, 3);
    // Three 100 ms round trips plus 100 ms of slack.
    EXPECT_LE(page.now_ - start, 3 * 100 + 100);
    ASSERT_TRUE(estimate);
    EXPECT_LE(std::abs(estimate->offsetMs + 1'420), estimate->uncertaintyMs + 1);
  }
  {
    SimulatedTimePage page(0);
    ClockOffsetEstimator::Limits limits;
    limits.stopRequested = [] { return true; };
    ClockOffsetEstimator estimator(page, trips(page, 100, 0, random), limits);
    EXPECT_FALSE(estimator.estimate());
    // Stopped before the first request: no request is made and there is no estimate.
    EXPECT_EQ(page.requests, 0);
  }
}

TEST(ClockEstimate, AnUnevenRoundTripThatContradictsTheOthersIsDropped) {
  // True offset 400: local second 5'000'000 begins at monotonic 4'999'600.
  std::vector<TimeSample> samples = {
      {4'999'550, 4'999'590, 4'999'000},  // read before the rollover
      {4'999'610, 4'999'650, 5'000'000},  // read after it
      // Slow and one-sided: its midpoint lies after the rollover, but the
      // page read its clock before it.
      {4'999'500, 4'999'900, 4'999'000},
  };
  const std::optional<ClockEstimate> estimate = offsetFromSamples(samples);
  ASSERT_TRUE(estimate);
  // Only the two samples that agree are used; the third, whose midpoint 4 999 700 falls after the
  // rollover while it shows the old second, is left out.
  EXPECT_EQ(estimate->samples, 2);
  EXPECT_NEAR(estimate->offsetMs, 400, estimate->uncertaintyMs);
  EXPECT_LE(estimate->uncertaintyMs, 30);
}

TEST(ClockEstimate, AnUnreadablePageEndsTheEstimate) {
  SimulatedTimePage page(300);
  // The fourth request fails, and that loses the estimate even though three good samples came
  // before it.
  ClockOffsetEstimator estimator(page, [&]() -> std::optional<TimeSample> {
    if (page.requests >= 3) return std::nullopt;
    return page.sample(50, 50);
  });
  EXPECT_FALSE(estimator.estimate());
}

}  // namespace
}  // namespace bw
