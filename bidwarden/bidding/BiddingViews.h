#pragma once
#include <QString>
#include <cstdint>
#include <functional>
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

// When the posts of one placement left and their answers came: local ms
// of the corrected clock, 0 for a step that did not happen.
struct BidTimings {
  std::int64_t makeBidSentMs = 0;
  std::int64_t makeBidAnsweredMs = 0;
  std::int64_t acceptBidSentMs = 0;
  std::int64_t acceptBidAnsweredMs = 0;
};

// Places the bid arranged in an auction's own fields; returns the result
// code 0 to 11.
class IBidPlacer {
 public:
  virtual ~IBidPlacer() = default;
  virtual int PlaceBid(Auction& auction) = 0;
  // PlaceBid that calls `acceptBidLeaving` just before the accept-bid is
  // posted (after which the bid may be taken whatever happens here).
  virtual int placeBidOnce(Auction& auction,
                           const std::function<void(Auction&)>& /*acceptBidLeaving*/) {
    return PlaceBid(auction);
  }
  // The timings of the last PlaceBid.
  virtual BidTimings lastTimings() const { return {}; }
  // Opens the connection the auction's bid will be posted on.
  virtual void openConnection(const Auction&) {}
  // Posts the make-bid step alone, never the accept step: the code of a
  // refusal it shows (amount, ended, blocked, no answer), else 0.
  virtual int rehearse(Auction&) { return 0; }
};

}  // namespace bw
