#pragma once
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include "core/DateTime.h"
#include "mainwindow/AuctionsGridModel.h"
#include "mainwindow/NestedWait.h"

namespace bw {

class AlertCentre;
class Auction;
class Auctions;
class ClockSynchronizer;
class IBeep;
class IMessageBox;
class SignInAgainNotice;
class IMainWindowView;
class ISoundPlayer;
class ListInUse;
class IStatusBarView;

inline constexpr const char* kSuspendLogMarker = "SUSPENDING REFRESH";

// Panel 2's text: "Auto-refresh off" for interval 0, "Refresh Countdown:
// m:ss" while remaining >= 0, and empty (unchanged) below 0.
QString countdownText(int intervalSeconds, int remainingSeconds);

// 5 seconds per open auction ahead of the earliest pending bid: the seconds
// of the suspension window when a bid is that close, else none.
std::optional<int> refreshSuspensionSeconds(const Auctions& list, const DateTime& marketplaceNow);

// "6:05:09 PM": local now as "hh:mm:ss AMPM" without a leading zero.
QString lastRefreshTimeText(const DateTime& localNow);

// Panel 1 after a good refresh while no user ID is set (a first start).
QString noIdentityHint();

// Panel 2's text while a refresh has waited `waitedSeconds` for one page.
QString refreshWaitText(int waitedSeconds);

// The change step's message for a flagged auction, before alert policy:
// the winner message or "Bid change in eBay auction ...".
QString changeMessage(const Auction& auction, const QString& ebayId);

// What the change step does under the alert settings.
enum class ChangeOutcome { SoundOnly, Alert, Nothing };
// The message (empty when nothing is raised) and whether AlertRaised is set.
struct ChangeDecision {
  ChangeOutcome outcome = ChangeOutcome::Nothing;
  QString message;
};
ChangeDecision decideChange(const Auction& auction, const ProgramSettingsRecord& settings,
                            bool suppressChangeFlags);

struct RefreshCycleDependencies {
  IMainWindowView* view = nullptr;
  IStatusBarView* statusBar = nullptr;
  AlertCentre* alerts = nullptr;
  AuctionsGridModel* grid = nullptr;
  DisplayFilterModel* shown = nullptr;  // the display filter
  ClockSynchronizer* clockSynchronizer = nullptr;
  ISoundPlayer* sound = nullptr;
  IBeep* beep = nullptr;
  // The current list (TheAuctions); may change between calls.
  std::function<Auctions*()> auctions = {};
  // EnableDisableRowOptions of the commands.
  std::function<void()> enableDisableRowOptions = {};
  // The clock estimate's offset and age ("Clock ±N ms, M min ago"); empty
  // when none holds. Read on every tick so that the age keeps up.
  std::function<QString()> clockEstimateText = {};
  // Marked while a repaint walks the list (null: nobody asks).
  ListInUse* listInUse = nullptr;
  // A dead sign-in found while reading is told after the refresh, once a run.
  SignInAgainNotice* signInNotice = nullptr;
  IMessageBox* messageBox = nullptr;
};

// The refresh timer's rules, the full refresh and the repaint of frmAuctions.
// A timer in the window only ticks and calls tick.
class RefreshCycle {
 public:
  explicit RefreshCycle(RefreshCycleDependencies dependencies);

  // One tick of tmrRefresh (every second). Returns at once inside a network
  // wait (InterfaceWait::active()) or when re-entered.
  void tick();
  // The full refresh: every auction read, then the repaint. The reads stop
  // at stopRefresh() (Esc, the Stop command); the repaint still runs.
  void refreshNow();
  void stopRefresh();
  // Repaints the grid from the list: change step, rows, emphasis, save.
  void PopulateGrid();

  DisplayFilter displayFilter() const;
  void setDisplayFilter(DisplayFilter filter);  // repaints
  RowColours& rowColours() { return colours_; }
  const QString& lastRefreshTime() const { return mstrLastRefreshTime; }
  bool suspensionLogged() const { return mstrSuspendLogMarker == QLatin1String(kSuspendLogMarker); }

 private:
  void changeStep(Auction& auction);
  QSet<QString> alertStep(Auctions* list);
  void repaintOnce();
  void intervalResynch();

  RefreshCycleDependencies deps_;
  RowColours colours_;
  QString mstrLastRefreshTime;
  QString mstrSuspendLogMarker;
  ReentrancyGuard tickGuard_;
  ReentrancyGuard refreshGuard_;
  ReentrancyGuard repaintGuard_;
  bool repaintAgain_ = false;
};

}  // namespace bw
