#pragma once
#include <QString>
#include <optional>
#include "time/ClockEstimate.h"

namespace bw {

class IBeep;
class IClock;
class IMonotonicClock;
class IStatusPanel;

inline constexpr const char* kSynchFailedStatus = "Unable to synchronize clock with eBay!";

struct ClockSynchronizerDependencies {
  IClock* clock = nullptr;              // null: synchronising fails ("The clock cannot be set")
  IBeep* beep = nullptr;                // null: failures are silent
  IStatusPanel* statusPanel = nullptr;  // null: the status texts go nowhere
  // Null: the clock is set to the page's whole second only.
  IMonotonicClock* monotonic = nullptr;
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

 private:
  void failSynch(const QString& description);
  std::optional<ClockEstimate> sampleRollover(const QString& address);
  ClockSynchronizerDependencies deps_;
  std::optional<ClockEstimate> lastEstimate_;
  std::int64_t lastAdjustmentMs_ = 0;
};

}  // namespace bw
