#pragma once
#include <QString>
#include <QStringList>

namespace bw {

// What the main window's rules ask of the window frmAuctions. The widget
// layer implements it; tests use a recording double. Every call is on the
// window's one thread.
class IMainWindowView {
 public:
  virtual ~IMainWindowView() = default;

  // Status bar panel 2 (the countdown); panel 1 is the IStatusPanel.
  virtual void setCountdownText(const QString& text) = 0;
  // The clock estimate's panel beside the countdown; empty hides it.
  virtual void setClockEstimateText(const QString& text) = 0;
  virtual void setRefreshButtonEnabled(bool enabled) = 0;  // "&Refresh Now"
  virtual void setAddButtonEnabled(bool enabled) = 0;      // "&Add eBay Auction"
  virtual QString itemNumberText() const = 0;              // txtItemNumber
  virtual void setBusyPointer(bool busy) = 0;              // hourglass or normal
  // The grid model was refilled (row count and widths may change).
  virtual void gridRepainted() = 0;

  // The alert window frmAlert.
  virtual bool isAlertWindowVisible() const = 0;
  virtual void bringAlertWindowToTop() = 0;
};

// The window's timers as the rules switch them.
class ITimerSwitch {
 public:
  virtual ~ITimerSwitch() = default;
  virtual void setRefreshTimerEnabled(bool enabled) = 0;  // tmrRefresh
  virtual void setSnipeTimerEnabled(bool enabled) = 0;    // tmrCheckSnipe
};

// Keeps the refresh timer off while a dialog is open, and turns it on again
// afterwards, also after a fault.
class RefreshTimerOff {
 public:
  explicit RefreshTimerOff(ITimerSwitch* timers) : timers_(timers) {
    if (timers_) timers_->setRefreshTimerEnabled(false);
  }
  ~RefreshTimerOff() {
    if (timers_) timers_->setRefreshTimerEnabled(true);
  }
  RefreshTimerOff(const RefreshTimerOff&) = delete;
  RefreshTimerOff& operator=(const RefreshTimerOff&) = delete;

 private:
  ITimerSwitch* timers_;
};

}  // namespace bw
