/*
 * Drives the main window's load and unload. runStartup runs a fixed sequence of steps, each
 * wrapped so that a fault is logged and ends the load unless its error number is
 * kContinueLoadFault. Steps owned elsewhere arrive as StartupSteps callbacks and are skipped when
 * empty. runShutdown asks about pending bids only on an interactive close, then releases the list,
 * stores the geometry and logs the closing banner; a fault there is logged and the close still
 * proceeds.
 */
#include "mainwindow/StartupShutdown.h"
#include <QCoreApplication>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "mainwindow/MainWindowViews.h"
#include "platform/ISettingsStore.h"
#include "settings/LogIt.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsTable.h"

#include <cmath>

namespace bw {

namespace {
const QString kLoadSource = QStringLiteral("frmAuctions.Form_Load");
constexpr long kContinueLoadFault = 50003;

// Clears SuppressChangeFlags however the first refresh ends, or no change
// would ever raise an alert in this run.
struct SuppressedChanges {
  SuppressedChanges() { state().SuppressChangeFlags = true; }
  ~SuppressedChanges() { state().SuppressChangeFlags = false; }
};
}  // namespace

QStringList startupBanner(const QString& version) {
  const QString banner =
      QStringLiteral("# BID WARDEN STARTING (version ") + version + QStringLiteral(") #");
  // The border rows match the banner's length: for version 1.2.3 the banner has 39 characters, so
  // each row is 39 '#'. The empty first line separates runs in the log.
  const QString row(banner.size(), QLatin1Char('#'));
  return {QString(), row, banner, row};
}

QStringList closingBanner() {
  const QString row(26, QLatin1Char('*'));
  return {row, QStringLiteral("* BID WARDEN CLOSING *"), row};
}

QString versionCaption(const QString& version) {
  return QCoreApplication::translate("StartupShutdown", "Version %1").arg(version);
}

bool runStartup(const StartupDependencies& d) {
  ProcessState& st = state();
  const StartupSteps& steps = d.steps;
  // One load step: a fault numbered 50003 lets the load go on, any other
  // ends it there.
  auto run = [](const auto& step) -> bool {
    try {
      step();
      return true;
    } catch (const Error& e) {
      logError(kLoadSource, e);
      if (e.number() != kContinueLoadFault) return false;
      LogIt(kLoadSource, QStringLiteral("Attempting to continue with form load at next line...:"));
      return true;
    } catch (...) {
      logCurrentException(kLoadSource);
      return false;
    }
  };
  auto closeSplash = [&] {
    LogIt(QStringLiteral("frmSplash.Form_Unload"), QStringLiteral("Closing splash screen"));
    if (d.view) d.view->closeSplash();
  };

  if (!run([&] {
        if (d.view) d.view->applyGeometry(readWindowGeometry(d.settings));
      }))
    return false;
  if (!run([&] {
        if (d.timers) d.timers->setSnipeTimerEnabled(false);
      }))
    return false;
  if (!run([&] {
        for (const QString& line : startupBanner(d.version)) LogIt(kLoadSource, line);
      }))
    return false;
  if (!run([&] {
        LogIt(QStringLiteral("frmSplash.Form_Load"), QStringLiteral("Displaying splash screen"));
        if (d.view)
          d.view->showSplash(QCoreApplication::translate("StartupShutdown", "Starting..."));
      }))
    return false;
  if (!run([&] {
        st.StartupInProgress = true;
        if (d.timers) d.timers->setRefreshTimerEnabled(false);
      }))
    return false;
  if (!run([&] {
        if (steps.readSettings) steps.readSettings();
      }))
    return false;
  if (!run([&] {
        if (st.ProgramSettings.SynchTimeAtIntervals) {
          // The value is multiplied by 60 twice: a SynchTimeInterval of 1.5 gives 90, then 5400
          // seconds from local now.
          const double minutes = static_cast<double>(st.ProgramSettings.SynchTimeInterval) * 60.0;
          st.gdatNextResynch = DateTime::localNow().addSeconds(
              60 * static_cast<std::int64_t>(std::llround(minutes)));
        }
      }))
    return false;
  bool handedOff = false;
  if (!run([&] {
        if (!st.ProgramSettings.CheckUpdatesOnStartup || !steps.checkForNewVersion) return;
        if (d.view)
          d.view->setSplashCaption(
              QCoreApplication::translate("StartupShutdown", "Checking For Updates..."));
        int result = 0;
        // A fault in the check is logged here and treated as result 0, so it neither hands off nor
        // stops the load.
        try {
          result = steps.checkForNewVersion();
        } catch (...) {
          logCurrentException(kLoadSource);
          result = 0;
        }
        if (result == 3) {
          closeSplash();
          // With no starter callback the hand-off counts as done. When the updater did not start,
          // the splash comes back and the load continues.
          handedOff = !steps.startUpdaterAndClose || steps.startUpdaterAndClose();
          if (!handedOff && d.view)
            d.view->showSplash(QCoreApplication::translate("StartupShutdown", "Starting..."));
        }
      }))
    return false;
  // A hand-off ends the load with false, because the window is already closing.
  if (handedOff) return false;
  if (!run([&] {
        if (steps.checkReadme) steps.checkReadme();
      }))
    return false;
  if (!run([&] {
        if (st.gstrHelpURL.trimmed().isEmpty())
          st.gstrHelpURL = SettingsReader(QStringLiteral("frmAuctions.Form_Load"))
                               .readText(Setting::URLs_HelpURL);
      }))
    return false;
  if (!run([&] {
        if (steps.loadAuctions) steps.loadAuctions();
      }))
    return false;
  if (!run([&] {
        // The guard sets SuppressChangeFlags for the first refresh. Its destructor clears the flag
        // during unwinding too, before run's catch logs the fault.
        SuppressedChanges suppressed;
        if (steps.fullRefresh) steps.fullRefresh();
      }))
    return false;
  if (!run([&] {
        // Delete and update are disabled only when the callback exists and reports no data rows.
        if (steps.gridHasDataRows && !steps.gridHasDataRows() && d.view)
          d.view->setDeleteAndUpdateEnabled(false);
      }))
    return false;
  if (!run([&] {
        // The countdown restarts from 0, and the refresh timer returns only after the splash is
        // closed and StartupInProgress is cleared.
        st.gintSecondsSinceRefresh = 0;
        closeSplash();
        st.StartupInProgress = false;
        if (d.timers) d.timers->setRefreshTimerEnabled(true);
        if (steps.sizeLastColumn) steps.sizeLastColumn();
        if (steps.resetSortDirection) steps.resetSortDirection();
        if (d.timers) d.timers->setSnipeTimerEnabled(true);
        if (d.view) d.view->populateRecentFilesMenu();
      }))
    return false;
  // The tray step decides the result, so a fault there returns false even though the window is
  // otherwise ready.
  return run([&] {
    if (d.tray) d.tray->addTrayIcon();
  });
}

QString handSnipesToServiceText() {
  return QCoreApplication::translate(
      "StartupShutdown",
      "To have them placed without this window, answer Yes and then run this in a terminal:");
}

QString handSnipesToServiceCommand(const QString& chosenDataFolder) {
  if (chosenDataFolder.isEmpty()) return QLatin1String(kHandSnipesToServiceCommand);
  QString quoted = chosenDataFolder;
  // Each single quote becomes '\'' so the folder stays one shell word: a'b gives
  // BIDWARDEN_HOME='a'\''b' bwinspect watch.
  quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
  return QStringLiteral("BIDWARDEN_HOME='") + quoted + QStringLiteral("' bwinspect watch");
}

bool runShutdown(const ShutdownDependencies& d, CloseMode mode) {
  const QString source = QStringLiteral("frmAuctions.Form_Unload");
  try {
    ProgramSettingsRecord& ps = state().ProgramSettings;
    // The warning appears only on an interactive close with the setting on and a pending bid
    // reported; a Signal close skips it.
    if (mode == CloseMode::Interactive && ps.WarnOfSnipesOnExit && d.hasPendingBids &&
        d.hasPendingBids()) {
      // Without a view, the default answer has yes set to false, so the close is cancelled.
      const CloseWarningAnswer answer = d.view ? d.view->askCloseWarning() : CloseWarningAnswer{};
      if (!answer.yes) return false;
      if (answer.doNotShowAgain) {
        // The opt-out is kept both in memory and in the settings store under Alerts.
        ps.WarnOfSnipesOnExit = false;
        if (d.settings)
          d.settings->setValue(QStringLiteral("Alerts"), QStringLiteral("WarnOfSnipesOnExit"),
                               QStringLiteral("False"));
      }
    }
    if (d.tray) d.tray->removeTrayIcon();
    if (d.releaseAuctions) d.releaseAuctions();
    if (d.view) storeWindowGeometry(d.settings, d.view->currentGeometry());
    for (const QString& line : closingBanner()) LogIt(source, line);
    if (d.view) d.view->closeOtherWindows();
  } catch (const Error& e) {
    logError(source, e);
  } catch (...) {
    logCurrentException(source);
  }
  return true;
}

}  // namespace bw
