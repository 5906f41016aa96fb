#pragma once
#include <QString>
#include <cstdint>

#include "platform/IHttpClient.h"

namespace bw::marketplace {

// After a call limit was hit (HTTP 429 or error 2001), no call leaves until
// the wait is over. The wait is the answer's Retry-After when it gives one,
// else one minute, doubled on each further hit up to an hour; a call that
// goes through ends the back-off.
class BackOff {
 public:
  static constexpr std::int64_t kFirstWaitMs = 60'000;
  static constexpr std::int64_t kLongestWaitMs = 3'600'000;

  void limitHit(std::int64_t nowMonotonicMs, const HttpResponse& answer);
  void callWentThrough() {
    consecutiveHits_ = 0;
    untilMs_ = 0;
  }
  bool active(std::int64_t nowMonotonicMs) const { return nowMonotonicMs < untilMs_; }
  std::int64_t remainingMs(std::int64_t nowMonotonicMs) const;
  // For the status bar: "Marketplace call limit reached: next call in 2 min";
  // empty while no back-off runs.
  QString statusText(std::int64_t nowMonotonicMs) const;

 private:
  std::int64_t untilMs_ = 0;
  int consecutiveHits_ = 0;
};

// The published default call limits per day (an application can be granted
// more after the marketplace's application growth check).
struct DailyLimits {
  int browse = 5000;             // Browse API, all methods but getItems
  int clientCredentials = 1000;  // token endpoint, application tokens
  int refreshTokens = 50000;     // token endpoint, refresh-token grant
  // The Buy Offer and Trading limits: 0 when not known.
  int offer = 0;
  int trading = 0;
};

// What one day of tracking costs.
struct DailyBudget {
  int refreshesPerDay = 0;     // ceil(1440 / interval minutes)
  int browseCalls = 0;         // listSize × refreshes
  int offerCalls = 0;          // auctionsWithMyBid × refreshes (getBidding)
  int applicationTokens = 0;   // ceil(1440 / 115): tokens live 2 h, renewed 5 min early
  int userTokenRefreshes = 0;  // the same for the user's token
  bool fits = false;           // every count within its limit
  // The shortest interval (whole minutes) at which the list fits the Browse limit.
  int shortestFittingIntervalMinutes = 0;
};

// listSize auctions refreshed every intervalMinutes, auctionsWithMyBid of
// them also asked for the user's standing (0 without a user token).
DailyBudget dailyCallBudget(int listSize, int intervalMinutes, int auctionsWithMyBid = 0,
                            const DailyLimits& limits = {});

// The spacing of a refresh cycle's calls: spread over the first half of the
// interval, at least kMinimumSpacingMs apart and never more than
// kMaximumSpacingMs, so a cycle ends long before the next begins.
inline constexpr std::int64_t kMinimumSpacingMs = 100;
inline constexpr std::int64_t kMaximumSpacingMs = 5'000;
std::int64_t callSpacingMs(int callsPerCycle, std::int64_t intervalMs);

}  // namespace bw::marketplace
