#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include "core/IStatusPanel.h"
#include "model/BidPlacer.h"

namespace bw {

class Auction;

// What the bid dialog and the scheduler need of the main window, until the
// window itself exists. Each has a double in the tests and a console form in
// bwinspect.

// The results of pending bids, shown in the alert window.
class IAlertSink {
 public:
  virtual ~IAlertSink() = default;
  virtual void RaiseAlert(const QString& message) = 0;
};

// The main window's two timers as the rules switch them.
class ITimerSwitch {
 public:
  virtual ~ITimerSwitch() = default;
  virtual bool refreshTimerEnabled() const = 0;
  virtual void setRefreshTimerEnabled(bool enabled) = 0;  // tmrRefresh
  virtual void setSnipeTimerEnabled(bool enabled) = 0;    // tmrCheckSnipe
};

// The grid and the refresh controls of the main window.
class IAuctionsWindow {
 public:
  virtual ~IAuctionsWindow() = default;
  // Repaints the grid, which also saves the list.
  virtual void PopulateGrid() = 0;
  // The full refresh of every auction ("&Refresh Now").
  virtual void RefreshAll() = 0;
  // Enables "&Refresh Now" and "&Add eBay Auction".
  virtual void enableRefreshAndAdd() = 0;
  // Updates the grid row of the selected auction from its record.
  virtual void updateSelectedRow() = 0;
  // Saves the current list to its file.
  virtual void saveAuctions() = 0;
  // Shows the Options dialog (not modal) on its time synchronisation tab
  // with the focus on the interval synchronisation box.
  virtual void openTimeSynchronizationOptions() = 0;
};

}  // namespace bw
