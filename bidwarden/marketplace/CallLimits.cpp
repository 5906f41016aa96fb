/*
 * Computes how long calls pause after a call limit is hit, the status line for that pause, one
 * day's call count for a tracked list and the spacing of one refresh cycle's calls.
 * BackOff::limitHit sets the deadline that active, remainingMs and statusText read against a
 * monotonic clock, and callWentThrough clears it along with the hit count that drives the
 * doubling. dailyCallBudget and callSpacingMs depend only on their arguments.
 */
#include "marketplace/CallLimits.h"

#include <algorithm>

namespace bw::marketplace {

namespace {

constexpr int kMinutesPerDay = 1440;
// A token lives 7200 s and is renewed 5 minutes before its end.
constexpr int kTokenLifeMinutes = 115;

// Returns 0 for a zero or negative divisor instead of dividing by it; ceilDiv(1440, 7) = 206.
int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

void BackOff::limitHit(std::int64_t nowMonotonicMs, const HttpResponse& answer) {
  ++consecutiveHits_;
  bool ok = false;
  // Only a whole number of seconds counts; an HTTP-date, a negative value or no header leaves the
  // doubling below to choose the wait.
  const qint64 retryAfterSeconds = answer.header("Retry-After").trimmed().toLongLong(&ok);
  std::int64_t wait = kFirstWaitMs;
  if (ok && retryAfterSeconds >= 0) {
    wait = std::min<std::int64_t>(retryAfterSeconds * 1000, kLongestWaitMs);
  } else {
    // The wait doubles once per hit after the first: the third hit in a row waits 60 s × 4 = 240
    // s, and the cap is one hour.
    for (int i = 1; i < consecutiveHits_ && wait < kLongestWaitMs; ++i) wait *= 2;
    wait = std::min(wait, kLongestWaitMs);
  }
  untilMs_ = nowMonotonicMs + wait;
}

std::int64_t BackOff::remainingMs(std::int64_t nowMonotonicMs) const {
  return std::max<std::int64_t>(0, untilMs_ - nowMonotonicMs);
}

QString BackOff::statusText(std::int64_t nowMonotonicMs) const {
  if (!active(nowMonotonicMs)) return QString();
  // Seconds and minutes are both rounded up, so 61 s remaining shows as "2 min".
  const std::int64_t seconds = (remainingMs(nowMonotonicMs) + 999) / 1000;
  const QString wait = seconds < 60 ? QString::number(seconds) + QStringLiteral(" s")
                                    : QString::number((seconds + 59) / 60) + QStringLiteral(" min");
  return QStringLiteral("Marketplace call limit reached: next call in ") + wait;
}

DailyBudget dailyCallBudget(int listSize, int intervalMinutes, int auctionsWithMyBid,
                            const DailyLimits& limits) {
  DailyBudget b;
  listSize = std::max(0, listSize);
  intervalMinutes = std::max(1, intervalMinutes);
  // Never more auctions with a bid than auctions tracked.
  auctionsWithMyBid = std::clamp(auctionsWithMyBid, 0, listSize);
  b.refreshesPerDay = ceilDiv(kMinutesPerDay, intervalMinutes);
  b.browseCalls = listSize * b.refreshesPerDay;
  b.offerCalls = auctionsWithMyBid * b.refreshesPerDay;
  b.applicationTokens = listSize > 0 ? ceilDiv(kMinutesPerDay, kTokenLifeMinutes) : 0;
  b.userTokenRefreshes = auctionsWithMyBid > 0 ? ceilDiv(kMinutesPerDay, kTokenLifeMinutes) : 0;
  // An offer limit of 0 means unknown and is not checked.
  b.fits = b.browseCalls <= limits.browse && b.applicationTokens <= limits.clientCredentials &&
           b.userTokenRefreshes <= limits.refreshTokens &&
           (limits.offer <= 0 || b.offerCalls <= limits.offer);
  // refreshes × listSize <= limit  ⇔  ceil(1440 / m) <= limit / listSize
  b.shortestFittingIntervalMinutes = 1;
  if (listSize > 0 && limits.browse > 0) {
    // With a Browse limit of 5000 and 40 auctions, 125 refreshes fit, so ceil(1440 / 125) = 12
    // minutes; 0 means the list alone is larger than the limit.
    const int refreshesAllowed = limits.browse / listSize;
    b.shortestFittingIntervalMinutes =
        refreshesAllowed <= 0 ? 0 : ceilDiv(kMinutesPerDay, refreshesAllowed);
  }
  return b;
}

std::int64_t callSpacingMs(int callsPerCycle, std::int64_t intervalMs) {
  if (callsPerCycle <= 1) return kMinimumSpacingMs;
  // 20 calls in a 600,000 ms interval gives 15,000 ms, clamped down to 5,000.
  const std::int64_t spread = intervalMs / 2 / callsPerCycle;
  return std::clamp(spread, kMinimumSpacingMs, kMaximumSpacingMs);
}

}  // namespace bw::marketplace
