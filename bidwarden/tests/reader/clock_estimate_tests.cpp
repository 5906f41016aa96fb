#include <gtest/gtest.h>

#include <random>

#include "platform/IMonotonicClock.h"
#include "time/ClockEstimate.h"

namespace bw {
namespace {

std::int64_t floorToSecond(std::int64_t ms) { return (ms >= 0 ? ms : ms - 999) / 1000 * 1000; }

// A time page whose clock runs `trueOffsetMs` ahead of the monotonic clock;
// each request waits `inbound` before the page reads its clock and
// `outbound` after.
class SimulatedTimePage final : public IMonotonicClock {
 public:
  explicit SimulatedTimePage(std::int64_t trueOffsetMs) : trueOffsetMs_(trueOffsetMs) {}
  std::int64_t monotonicMs() const override { return now_; }
  void sleepUntilMonotonicMs(std::int64_t ms) override { now_ = std::max(now_, ms); }

  std::optional<TimeSample> sample(std::int64_t inbound, std::int64_t outbound) {
    ++requests;
    TimeSample s;
    s.sentMs = now_;
    s.shownSecondMs = floorToSecond(now_ + inbound + trueOffsetMs_);
    now_ += inbound + outbound;
    s.receivedMs = now_;
    return s;
  }

  std::int64_t trueOffsetMs_;
  std::int64_t now_ = 5'000'123;
  int requests = 0;
};

TEST(ClockEstimate, FindsTheFractionOfTheSecondAcrossRoundTrips) {
  const struct {
    std::int64_t trueOffset;
    int latency;  // each request's round trip: latency ± jitter, split evenly
    int jitter;
  } cases[] = {
      {7'437, 100, 0}, {7'437, 100, 30}, {-2'001, 100, 30}, {0, 20, 5},
      {999, 300, 100}, {-999, 2, 0},     {12'500, 600, 0},
  };
  for (const auto& c : cases) {
    SimulatedTimePage page(c.trueOffset);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> spread(-c.jitter, c.jitter);
    ClockOffsetEstimator estimator(page, [&] {
      const std::int64_t trip = c.latency + spread(random);
      return page.sample(trip / 2, trip - trip / 2);
    });
    const std::optional<ClockEstimate> estimate = estimator.estimate();
    ASSERT_TRUE(estimate) << c.trueOffset;
    EXPECT_LE(std::abs(estimate->offsetMs - c.trueOffset), estimate->uncertaintyMs + 1)
        << c.trueOffset << " latency " << c.latency;
    EXPECT_LE(estimate->uncertaintyMs, 8) << c.trueOffset << " latency " << c.latency;
    // A second back to back, then at most one aimed request a second.
    EXPECT_LE(page.now_ - 5'000'123, 25'000) << c.trueOffset << " latency " << c.latency;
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
  EXPECT_EQ(estimate->samples, 2);
  EXPECT_NEAR(estimate->offsetMs, 400, estimate->uncertaintyMs);
  EXPECT_LE(estimate->uncertaintyMs, 30);
}

TEST(ClockEstimate, AnUnreadablePageEndsTheEstimate) {
  SimulatedTimePage page(300);
  ClockOffsetEstimator estimator(page, [&]() -> std::optional<TimeSample> {
    if (page.requests >= 3) return std::nullopt;
    return page.sample(50, 50);
  });
  EXPECT_FALSE(estimator.estimate());
}

}  // namespace
}  // namespace bw
