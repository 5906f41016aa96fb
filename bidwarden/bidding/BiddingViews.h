#pragma once
#include <QString>
#include "core/IStatusPanel.h"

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

// The grid and the refresh controls of the main window.
class IAuctionsWindow {
 public:
  virtual ~IAuctionsWindow() = default;
  virtual bool refreshTimerActive() const = 0;
  virtual void setRefreshTimerActive(bool active) = 0;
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

// Places the bid arranged in an auction's own fields; returns the result
// code 0 to 11.
class IBidPlacer {
 public:
  virtual ~IBidPlacer() = default;
  virtual int PlaceBid(Auction& auction) = 0;
};

}  // namespace bw
