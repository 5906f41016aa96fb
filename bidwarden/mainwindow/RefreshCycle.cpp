/*
 * Drives the main window's once-a-second timer, the refresh of all auctions and the repaint of the
 * grid. tick counts the seconds since the last refresh and writes the countdown. When the
 * countdown reaches zero, tick either holds the refresh back while a pending bid is near or calls
 * refreshNow, and it also runs the periodic clock resynch. refreshNow reads every auction with
 * Stop enabled, reports the outcome in the status bar, repaints through PopulateGrid and restarts
 * the countdown. PopulateGrid first runs the change step of flagged auctions, which raises alerts
 * and sounds, then writes the grid and saves the list. Reentrancy guards keep tick, refresh and
 * repaint from nesting inside themselves.
 */
#include "mainwindow/RefreshCycle.h"
#include <QCoreApplication>
#include <cmath>
#include "core/Format.h"
#include "core/IStatusPanel.h"
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "list/ListInUse.h"
#include "mainwindow/Alerts.h"
#include "mainwindow/GridTexts.h"
#include "mainwindow/MainWindowViews.h"
#include "model/Auction.h"
#include "model/Marketplace.h"
#include "platform/IDesktop.h"
#include "settings/LogIt.h"
#include "time/ClockSync.h"
#include "time/MarketTime.h"

namespace bw {

// An interval of 0 means auto-refresh is off. A negative remainder gives empty text, which the
// caller does not write, so the panel keeps its last text. Example: interval 150, remaining 65
// gives "1:05".
QString countdownText(int intervalSeconds, int remainingSeconds) {
  if (intervalSeconds == 0) return QCoreApplication::translate("RefreshCycle", "Auto-refresh off");
  if (remainingSeconds < 0) return QString();
  return QCoreApplication::translate("RefreshCycle", "Refresh Countdown: %1:%2")
      .arg(remainingSeconds / 60)
      .arg(remainingSeconds % 60, 2, 10, QChar('0'));
}

QString noIdentityHint() {
  return QCoreApplication::translate(
      "RefreshCycle",
      "To bid, enter your eBay user ID and password under Tools > Options, Identification tab.");
}

QString refreshWaitText(int waitedSeconds) {
  return QCoreApplication::translate("RefreshCycle", "Waited %1 s - Esc stops").arg(waitedSeconds);
}

// Returns the suspension window, 5 seconds per auction whose time has not ended, when any pending
// bid on an auction that has not ended is due within that window. A bid whose time has already
// passed also counts. Example: 4 open auctions give 20 s; the earliest bid at 12:00:30 with now at
// 12:00:15 suspends, because 12:00:15 >= 12:00:10.
std::optional<int> refreshSuspensionSeconds(const Auctions& list, const DateTime& marketplaceNow) {
  int open = 0;
  bool anyPending = false;
  DateTime earliest = DateTime::farFuture();
  for (const Auction& a : list) {
    if (!isEndedText(a.TimeRemaining())) ++open;
    if (a.MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending) &&
        !isEndedText(a.EndTime().trimmed())) {
      anyPending = true;
      if (a.MyBidWhenToPlace() < earliest) earliest = a.MyBidWhenToPlace();
    }
  }
  const int window = 5 * open;
  if (anyPending && marketplaceNow >= earliest.addSeconds(-window)) return window;
  return std::nullopt;
}

QString lastRefreshTimeText(const DateTime& localNow) {
  QString text = formatDateTime(localNow, QStringLiteral("hh:mm:ss AMPM"));
  // Drops the hour's leading zero, so 09:05:03 becomes 9:05:03.
  if (text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
  return text;
}

QString changeMessage(const Auction& a, const QString& ebayId) {
  const QString high = a.HighBidder().trimmed();
  // Counts as won only if the auction has ended, the reserve is not reported unmet, and a
  // non-empty high bidder matches either the snipe's user ID or the configured eBay ID.
  const bool won = isEndedText(a.TimeRemaining()) &&
                   a.ReserveStatus() != QLatin1String("RESERVE NOT MET") && !high.isEmpty() &&
                   (high == a.MyBidUserID().trimmed() || high == ebayId.trimmed());
  if (won)
    return QStringLiteral("*** CONGRATULATIONS!!! You won eBay auction ") + a.Number() +
           QStringLiteral(" - ") + a.Description().trimmed() + QStringLiteral(" for ") +
           winnerPriceText(a.AuctionCurrency(), a.CurrentPrice());
  return QStringLiteral("Bid change in eBay auction ") + a.Number() + QStringLiteral(" - ") +
         a.Description().trimmed();
}

// Settings are checked in order of precedence: a quiet setting or suppression gives sound only;
// all changes alert; "my auctions" alerts only for one's own auctions and never falls through to
// the outbid check; an empty result means nothing happens.
ChangeDecision decideChange(const Auction& a, const ProgramSettingsRecord& settings,
                            bool suppressChangeFlags) {
  if (settings.AlertNone || settings.AlertSnipeResultOnly || suppressChangeFlags)
    return {ChangeOutcome::SoundOnly, QString()};
  if (settings.AlertAllChanges) return {ChangeOutcome::Alert, changeMessage(a, settings.EbayID)};
  if (settings.AlertMyAuctions) {
    // An empty identity would make every auction without a seller "mine".
    const QString id = settings.EbayID.trimmed();
    // An auction is "mine" when any bid amount above zero is recorded, or when the seller is the
    // configured ID.
    const bool mine = a.MyBidAmount() > Money() || (!id.isEmpty() && id == a.Seller().trimmed());
    if (mine) return {ChangeOutcome::Alert, changeMessage(a, settings.EbayID)};
    return {};
  }
  if (settings.AlertOutBid && a.MyBidStatus().trimmed() == QLatin1String(BidStatus::Outbid))
    return {ChangeOutcome::Alert, QStringLiteral("You were outbid on item ") + a.Number()};
  return {};
}

RefreshCycle::RefreshCycle(RefreshCycleDependencies dependencies)
    : deps_(std::move(dependencies)) {}

void RefreshCycle::tick() {
  // Which page a refresh waits for is in panel 1; how long, in panel 2.
  if (const qint64 waited = StoppableWork::waitedMs(); waited >= 1000 && deps_.statusBar)
    deps_.statusBar->setCountdownText(refreshWaitText(static_cast<int>(waited / 1000)));
  ReentrancyGuard::Scope scope(tickGuard_);
  // No counting happens while a tick is already running or while an interface wait is active.
  if (!scope.entered() || InterfaceWait::active()) return;
  const QString source = QStringLiteral("frmAuctions.tmrRefresh_Timer");
  try {
    ProcessState& st = state();
    const ProgramSettingsRecord& ps = st.ProgramSettings;
    if (st.gblnCountdownActive) {
      ++st.gintSecondsSinceRefresh;
      // Example: 2 minutes and 30 seconds give 150; at the 150th counted second, remaining is 0
      // and a refresh is due.
      const int interval = ps.RefreshMinutes * 60 + ps.RefreshSeconds;
      const int remaining = interval - st.gintSecondsSinceRefresh;
      const QString text = countdownText(interval, remaining);
      if (!text.isEmpty() && deps_.statusBar) deps_.statusBar->setCountdownText(text);
      if (remaining <= 0 && interval > 0) {
        Auctions* list = deps_.auctions ? deps_.auctions() : nullptr;
        const std::optional<int> suspend =
            list ? refreshSuspensionSeconds(*list, MarketplaceNow()) : std::nullopt;
        // While suspended, the count keeps rising, so every later tick checks again until no bid
        // is near.
        if (suspend) {
          const QString seconds = QString::number(*suspend);
          // Written only into an empty panel 1, so other messages are not overwritten.
          if (deps_.statusBar && deps_.statusBar->text().trimmed().isEmpty())
            deps_.statusBar->setText(
                QCoreApplication::translate("RefreshCycle",
                                            "Suspending refresh because a bid is scheduled to be "
                                            "placed in the next %1 seconds or less...")
                    .arg(seconds));
          // Logged only while the marker differs from kSuspendLogMarker; setting it stops the line
          // from repeating.
          if (mstrSuspendLogMarker != QLatin1String(kSuspendLogMarker)) {
            LogIt(source, QStringLiteral("SUSPENDING REFRESH ") +
                              QStringLiteral("BECAUSE A BID IS TO BE PLACED IN THE NEXT ") +
                              seconds + QStringLiteral(" SECONDS OR LESS..."));
            mstrSuspendLogMarker = QLatin1String(kSuspendLogMarker);
          }
        } else {
          // Clears panel 1 only if it still holds the suspension notice.
          if (deps_.statusBar &&
              deps_.statusBar->text().trimmed().startsWith(QLatin1String("Suspending refresh")))
            deps_.statusBar->setText(QString());
          refreshNow();
        }
      }
    }
    // Runs on every tick, also while the countdown is inactive during a refresh.
    intervalResynch();
    if (deps_.statusBar && deps_.clockEstimateText)
      deps_.statusBar->setClockEstimateText(deps_.clockEstimateText());
  } catch (...) {
    logCurrentException(source);
  }
}

void RefreshCycle::intervalResynch() {
  ProcessState& st = state();
  if (!st.ProgramSettings.SynchTimeAtIntervals) return;
  if (DateTime::localNow() < st.gdatNextResynch) return;
  const QString source = QStringLiteral("frmAuctions.tmrRefresh_Timer");
  LogIt(source, QStringLiteral("Time to re-synch PC clock with eBay's..."));
  if (deps_.clockSynchronizer) deps_.clockSynchronizer->SynchronizeTimeToEbay();
  LogIt(source, QStringLiteral("Done re-synching clock"));
  const double minutes = static_cast<double>(st.ProgramSettings.SynchTimeInterval) * 60.0;
  // Example: SynchTimeInterval 2 gives 120 minutes, rounded, times 60 gives 7200 seconds from now;
  // llround lets a fractional setting such as 1.5 give 5400.
  st.gdatNextResynch =
      DateTime::localNow().addSeconds(60 * static_cast<std::int64_t>(std::llround(minutes)));
  LogIt(source, QStringLiteral("Next re-synch at ") + st.gdatNextResynch.toText());
}

void RefreshCycle::refreshNow() {
  // F5 or the tray menu inside a running refresh's wait starts no second one.
  ReentrancyGuard::Scope scope(refreshGuard_);
  if (!scope.entered()) return;
  ProcessState& st = state();
  LogIt(QStringLiteral("frmAuctions.cmdRefresh.Click"),
        QStringLiteral("Refreshing Auctions Grid..."));
  try {
    // With the countdown off, ticks during the reads neither count nor start another refresh.
    st.gblnCountdownActive = false;
    if (deps_.view) {
      deps_.view->setRefreshButtonEnabled(false);
      deps_.view->setAddButtonEnabled(false);
      deps_.view->setBusyPointer(true);
    }
    Auctions* list = deps_.auctions ? deps_.auctions() : nullptr;
    bool allRead = true;
    bool stopped = false;
    if (list) {
      // Marks the reads as stoppable work for their lifetime, so Esc or Stop can end their page
      // reads; the stop flag is read before the scope ends.
      const StoppableWork reading;
      if (deps_.view) deps_.view->setStopEnabled(true);
      allRead = list->UpdateAuctions();
      stopped = StoppableWork::stopRequested();
      if (deps_.view) deps_.view->setStopEnabled(false);
    }
    // A stop is reported ahead of a read failure, since a stopped refresh usually also leaves
    // auctions unread.
    if (stopped) {
      if (deps_.statusBar)
        deps_.statusBar->setText(QCoreApplication::translate(
            "RefreshCycle", "Refresh stopped; the auctions not read show what they had before."));
    } else if (allRead) {
      if (deps_.statusBar)
        deps_.statusBar->setText(st.ProgramSettings.EbayID.trimmed().isEmpty() ? noIdentityHint()
                                                                               : QString());
      // Recorded only after a full read; the error text below quotes it.
      mstrLastRefreshTime = lastRefreshTimeText(DateTime::localNow());
    } else {
      if (st.ProgramSettings.PlaySounds && deps_.beep) deps_.beep->beep();
      QString text =
          QCoreApplication::translate("RefreshCycle", "There was an error getting auction data!  ");
      if (!mstrLastRefreshTime.trimmed().isEmpty())
        text += QCoreApplication::translate("RefreshCycle", "Last successfull refresh was at %1")
                    .arg(mstrLastRefreshTime);
      else
        text += QCoreApplication::translate("RefreshCycle",
                                            "Auction information displayed may not be current!");
      if (deps_.statusBar) deps_.statusBar->setText(text);
    }
    // Repaints after a stop or a failure too, so the grid shows whatever was read.
    PopulateGrid();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.cmdRefresh_Click"));
  }
  // Also after a fault: otherwise the countdown stays off for the rest of
  // the run and no automatic refresh ever comes again.
  try {
    st.gintSecondsSinceRefresh = 0;
    st.gblnCountdownActive = true;
    if (deps_.view) {
      deps_.view->setStopEnabled(false);
      deps_.view->setRefreshButtonEnabled(true);
      // "&Add eBay Auction" is enabled only while txtItemNumber has text.
      deps_.view->setAddButtonEnabled(!deps_.view->itemNumberText().isEmpty());
      deps_.view->setBusyPointer(false);
    }
    if (deps_.enableDisableRowOptions) deps_.enableDisableRowOptions();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.cmdRefresh_Click"));
  }
  LogIt(QStringLiteral("cmdRefresh.Click"), QStringLiteral("Finished Refreshing Auctions Grid"));
  // Outside the reads' wait, with the grid already showing what was read.
  if (deps_.signInNotice != nullptr && deps_.messageBox != nullptr) {
    // take hands out a pending notice at most once, so each refresh shows it no more than once.
    if (const std::optional<QString> text = deps_.signInNotice->take())
      deps_.messageBox->show(*text, IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
                             SignInAgainNotice::title());
  }
}

void RefreshCycle::stopRefresh() {
  // Does nothing when no stoppable work is running.
  if (!StoppableWork::running()) return;
  LogIt(QStringLiteral("frmAuctions.Stop"), QStringLiteral("The user stopped the refresh"));
  StoppableWork::stop();
}

void RefreshCycle::changeStep(Auction& a) {
  const ProgramSettingsRecord& ps = state().ProgramSettings;
  const ChangeDecision decision = decideChange(a, ps, state().SuppressChangeFlags);
  if (decision.outcome == ChangeOutcome::SoundOnly) {
    soundBidChange(ps, deps_.sound, deps_.beep);
  } else if (decision.outcome == ChangeOutcome::Alert) {
    if (deps_.alerts) deps_.alerts->RaiseAlert(decision.message);
    // AlertRaised marks the row until alertStep clears it after the alert window has closed.
    a.setAlertRaised(true);
  }
}

void RefreshCycle::PopulateGrid() {
  // A repaint asked for while one runs (a snipe tick inside an alert's
  // restore) runs once more after it instead of inside it.
  ReentrancyGuard::Scope scope(repaintGuard_);
  // A nested request only marks the repaint as due again; the outer loop repeats until no request
  // arrived during a pass.
  if (!scope.entered()) {
    repaintAgain_ = true;
    return;
  }
  do {
    repaintAgain_ = false;
    repaintOnce();
  } while (repaintAgain_);
}

void RefreshCycle::repaintOnce() {
  const QString source = QStringLiteral("frmAuctions.PopulateGrid");
  // Holds the list as in use for the whole pass, including alerts and saving.
  const ListInUse::Scope walking(deps_.listInUse);
  try {
    LogIt(source, QStringLiteral("Populating auctions grid entries"));
    Auctions* list = deps_.auctions ? deps_.auctions() : nullptr;
    // Alerts run before the grid is written, so rows show the AlertRaised and BidsChangeFlag
    // values that follow them.
    const QSet<QString> withAlertWindow = alertStep(list);
    if (deps_.grid) {
      deps_.grid->update(list, state().ProgramSettings, colours_, [&](const Auction& a) {
        return withAlertWindow.contains(a.Number().trimmed());
      });
    }
    if (deps_.view) deps_.view->gridRepainted();
    if (deps_.alerts && deps_.alerts->windowVisible()) deps_.alerts->bringWindowToTop();
    // An empty list is never saved.
    if (list && list->Count() >= 1) list->Save();
    if (deps_.enableDisableRowOptions) deps_.enableDisableRowOptions();
  } catch (...) {
    logCurrentException(source);
  }
}

// Every flagged auction's change step, in list order, before any row is
// written: the alerts it raises may let the event loop run. Gives the
// auctions after whose step the alert window was open; a shown row's
// AlertRaised ends once the window has been closed.
QSet<QString> RefreshCycle::alertStep(Auctions* list) {
  QSet<QString> withAlertWindow;
  if (list == nullptr) return withAlertWindow;
  const DisplayFilter filter = displayFilter();
  QStringList numbers;
  // Numbers are copied first, and each auction is looked up again, because an alert may let the
  // event loop change the list; an auction removed meanwhile is skipped.
  for (const Auction& a : *list) numbers << a.Number();
  for (const QString& number : numbers) {
    Auction* a = list->Item(number);
    if (a == nullptr) continue;
    if (a->BidsChangeFlag()) changeStep(*a);
    a->setBidsChangeFlag(false);
    // Checked after each step: once the window is closed, a raised alert is cleared only on rows
    // the current filter shows.
    if (deps_.alerts && deps_.alerts->windowVisible()) withAlertWindow.insert(number.trimmed());
    else if (a->AlertRaised() && displayFilterShows(filter, a->TimeRemaining()))
      a->setAlertRaised(false);
  }
  return withAlertWindow;
}

DisplayFilter RefreshCycle::displayFilter() const {
  // Without a filter source, every item is shown.
  return deps_.shown ? deps_.shown->filter() : DisplayFilter::AllItems;
}

void RefreshCycle::setDisplayFilter(DisplayFilter filter) {
  if (deps_.shown) deps_.shown->setFilter(filter);
  // A changed filter takes effect at once through a full repaint.
  PopulateGrid();
}

}  // namespace bw
