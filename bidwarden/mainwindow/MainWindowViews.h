#pragma once
#include <QString>
#include <QStringList>
#include "bidding/BiddingViews.h"
#include "core/IStatusPanel.h"
#include "platform/IDesktop.h"

namespace bw {

// What the main window's rules ask of the window frmAuctions itself. The
// widget layer implements it; tests use a recording double. Every call is
// on the window's one thread.
class IMainWindowView {
 public:
  virtual ~IMainWindowView() = default;

  virtual void setRefreshButtonEnabled(bool enabled) = 0;  // "&Refresh Now"
  virtual void setAddButtonEnabled(bool enabled) = 0;      // "&Add eBay Auction"
  virtual QString itemNumberText() const = 0;              // txtItemNumber
  virtual void setBusyPointer(bool busy) = 0;              // hourglass or normal
  // A repaint has written the grid's rows.
  virtual void gridRepainted() = 0;

  // Minimised, which on a desktop with a tray means in the tray.
  virtual bool isMinimised() const = 0;
  // As the tray menu's "&Restore", then lets pending messages run once.
  virtual void restoreFromTray() = 0;
  virtual void bringToFront() = 0;  // ForceForegroundWindow
};

// The status bar: panel 1 (the IStatusPanel the logic below writes), the
// countdown's panel 2 and the clock estimate's panel between them.
class IStatusBarView : public IStatusPanel {
 public:
  virtual void setCountdownText(const QString& text) = 0;
  // Empty hides the clock estimate's panel.
  virtual void setClockEstimateText(const QString& text) = 0;
};

// The notification-area icon; none on a desktop without a tray.
class ITrayIcon {
 public:
  virtual ~ITrayIcon() = default;
  virtual void addTrayIcon() = 0;
  virtual void removeTrayIcon() = 0;
};

// Keeps the refresh timer off while a dialog is open, and puts it back as
// it was afterwards, also after a fault.
class RefreshTimerOff {
 public:
  explicit RefreshTimerOff(ITimerSwitch* timers)
      : timers_(timers), wasOn_(timers != nullptr && timers->refreshTimerEnabled()) {
    if (timers_) timers_->setRefreshTimerEnabled(false);
  }
  ~RefreshTimerOff() {
    if (timers_ && wasOn_) timers_->setRefreshTimerEnabled(true);
  }
  RefreshTimerOff(const RefreshTimerOff&) = delete;
  RefreshTimerOff& operator=(const RefreshTimerOff&) = delete;

 private:
  ITimerSwitch* timers_;
  bool wasOn_;
};

// The window's message boxes, with the refresh timer off while one is up.
class TimerOffMessageBox final : public IMessageBox {
 public:
  TimerOffMessageBox(IMessageBox* inner, ITimerSwitch* timers) : inner_(inner), timers_(timers) {}
  Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
    if (inner_ == nullptr) return Answer::Cancel;
    const RefreshTimerOff off(timers_);
    return inner_->show(text, buttons, icon, title);
  }

 private:
  IMessageBox* inner_;
  ITimerSwitch* timers_;
};

}  // namespace bw
