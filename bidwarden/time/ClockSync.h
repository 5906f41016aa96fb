#pragma once
#include <QString>
#include <functional>
#include <optional>
#include "time/ClockEstimate.h"

namespace bw {

class IBeep;
class IClock;
class IMonotonicClock;
class IStatusPanel;

inline constexpr const char* kSynchFailedStatus = "Unable to synchronize clock with eBay!";

// The marketplace's clock as a source other than the time page tells it (the
// published APIs' Date header): UTC = monotonic + utc->offsetMs. Without an
// estimate, `failure` says why.
struct MarketplaceClockReading {
  std::optional<ClockEstimate> utc;
  QString failure;
};

struct ClockSynchronizerDependencies {
  IClock* clock = nullptr;              // null: synchronising fails ("The clock cannot be set")
  IBeep* beep = nullptr;                // null: failures are silent
  IStatusPanel* statusPanel = nullptr;  // null: the status texts go nowhere
  // Null: the clock is set to the page's whole second only.
  IMonotonicClock* monotonic = nullptr;
  // Local ms at which the next pending snipe is due (empty: none); the
  // sampling of the rollover ends before it.
  std::function<std::optional<std::int64_t>()> nextSnipeLocalMs;
  // True once the program is asked to stop; the synchronisation ends at
  // once, also in the middle of a request (asked on any thread).
  std::function<bool()> stopRequested;
  // The marketplace's present time as an item page shows it (its end less
  // its time left), as local ms of the present clock, read now; empty when
  // no page tells. A large correction must agree with it.
  std::function<std::optional<std::int64_t>()> marketNowFromItemPage = {};
  // Reads the marketplace's clock within the sampling limits; nullopt (or
  // no function) reads the time page.
  std::function<std::optional<MarketplaceClockReading>(const ClockOffsetEstimator::Limits&)>
      readMarketplaceClock = {};
};

// Keeps the program's clock in step with the marketplace's time page.
class ClockSynchronizer {
 public:
  explicit ClockSynchronizer(ClockSynchronizerDependencies dependencies) : deps_(dependencies) {}

  // Reads the marketplace's time page and sets the clock's correction so
  // that local time plus the differential reads the marketplace's time.
  // Failures beep, set the status panel and are logged; nothing is thrown.
  void SynchronizeTimeToEbay();

  // The last sub-second estimate that set the clock; its age is
  // monotonicNow - madeAtMonotonicMs. Empty until one succeeded.
  const std::optional<ClockEstimate>& lastEstimate() const { return lastEstimate_; }
  // How far the last estimate moved the clock, in ms.
  std::int64_t lastAdjustmentMs() const { return lastAdjustmentMs_; }
  // "Clock ±N ms, M min ago" for a status bar; empty without an estimate.
  QString estimateStatusText() const;
  // How far the clock may be off, in ms: the last estimate's uncertainty
  // while it is the clock's setting; 0 after a whole-second setting (the
  // clock is then behind, never ahead). Ticks wait this long past a second.
  std::int64_t uncertaintyMs() const;

  // Sampling of the rollover ends this long before a due snipe; so does
  // every request of the synchronisation.
  static constexpr std::int64_t kSnipeMarginMs = 400;
  // No correction beyond this is taken: the time-zone setting (or the time
  // page) is wrong then, and a snipe would go out far off its time.
  static constexpr std::int64_t kMostCorrectionMs = 30 * 60 * 1000;
  // A correction beyond this must agree with an item page to within
  // kItemPageToleranceMs (a page's time left is shown to the minute).
  static constexpr std::int64_t kCheckedCorrectionMs = 60 * 1000;
  static constexpr std::int64_t kItemPageToleranceMs = 90 * 1000;

  // The marketplace's present time that an item page just read implies,
  // as local ms: its end time less its time left ("2 hours 5 mins"); empty
  // when either does not read.
  static std::optional<std::int64_t> marketNowOfPage(const QString& endTime,
                                                     const QString& timeLeft);

 private:
  void failSynch(const QString& description);
  void synchronize();
  // Ms left before the next due snipe's margin; empty: no snipe bounds it.
  std::optional<std::int64_t> msBeforeNextSnipe() const;
  // Empty when the correction may be taken, else why not.
  QString refusalOf(std::int64_t correctionMs);
  ClockOffsetEstimator::Limits samplingLimits() const;
  void synchronizeTo(const MarketplaceClockReading& reading);
  std::optional<ClockEstimate> sampleRollover(const QString& address);
  ClockSynchronizerDependencies deps_;
  std::optional<ClockEstimate> lastEstimate_;
  std::int64_t lastAdjustmentMs_ = 0;
  bool running_ = false;
};

}  // namespace bw
