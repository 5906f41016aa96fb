#pragma once
#include <QString>

namespace bw {

class IBeep;
class IClock;
class IStatusPanel;

inline constexpr const char* kSynchFailedStatus = "Unable to synchronize clock with eBay!";

struct ClockSynchronizerDependencies {
  IClock* clock = nullptr;              // null: synchronising fails ("The clock cannot be set")
  IBeep* beep = nullptr;                // null: failures are silent
  IStatusPanel* statusPanel = nullptr;  // null: the status texts go nowhere
};

// Keeps the program's clock in step with the marketplace's time page.
class ClockSynchronizer {
 public:
  explicit ClockSynchronizer(ClockSynchronizerDependencies dependencies) : deps_(dependencies) {}

  // Reads the marketplace's time page and sets the clock's correction so
  // that local time plus the differential reads the marketplace's time.
  // Failures beep, set the status panel and are logged; nothing is thrown.
  void SynchronizeTimeToEbay();

 private:
  void failSynch(const QString& description);
  ClockSynchronizerDependencies deps_;
};

}  // namespace bw
