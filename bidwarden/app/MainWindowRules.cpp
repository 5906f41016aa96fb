/*
 * Builds the main window's rule objects from the program and the window's views, then drives the
 * window's load and unload through runStartup and runShutdown. Each rule object gets a dependency
 * bundle. Most of them reach the current auction list through lambdas that read
 * program.TheAuctions when called, so they always see the list in place at that moment, even after
 * it has been replaced. load and unload fill their step bundles with lambdas over these objects
 * and the program, and runStartup or runShutdown decides when each step runs.
 */
#include "app/MainWindowRules.h"
#include <QFileInfo>
#include "app/Program.h"
#include "app/StartupSettings.h"
#include "core/Error.h"
#include "mainwindow/MainWindowViews.h"
#include "model/Auction.h"
#include "platform/ISettingsStore.h"

namespace bw {

// Members are built in their declaration order, not in this list's order. refresh's
// enableDisableRowOptions lambda calls commands, which is built after refresh, so that lambda must
// not run before construction ends. The addresses of grid, shown and tickTimer are only stored
// here.
MainWindowRules::MainWindowRules(Program& program, const MainWindowViews& v)
    : views(v), messageBox(program.platform().messageBox, v.timers),
      alerts({.view = v.alertWindow,
              .window = v.window,
              .sound = program.platform().sound,
              .beep = program.platform().beep}),
      refresh({.view = v.window,
               .statusBar = v.statusBar,
               .alerts = &alerts,
               .grid = &grid,
               .shown = &shown,
               .clockSynchronizer = &program.clockSynchronizer(),
               .sound = program.platform().sound,
               .beep = program.platform().beep,
               .auctions = [&program] { return program.TheAuctions.get(); },
               .enableDisableRowOptions = [this] { commands.EnableDisableRowOptions(); },
               .clockEstimateText =
                   [&program] { return program.clockSynchronizer().estimateStatusText(); },
               .listInUse = &program.listInUse(),
               .signInNotice = &program.signInNotice(),
               .messageBox = &messageBox}),
      recent(program.platform().settings),
      locks(&messageBox, [&program] { return program.TheAuctions.get(); }),
      files({.auctions = &program,
             .dialogs = v.fileDialogs,
             .messageBox = program.platform().messageBox,
             .settings = program.platform().settings,
             .timers = v.timers,
             .recentFiles = &recent,
             .statusPanel = v.statusBar,
             .repaint = [this] { refresh.PopulateGrid(); },
             .recentMenuChanged = v.recentMenuChanged,
             .nextNewFileName = [] { return NextNewAuctionsFileName(); },
             .locks = &locks,
             .listInUse = &program.listInUse()}),
      scheduler(
          {.auctions = [&program] { return program.TheAuctions.get(); },
           .placer = &program.bids(),
           .reader = &program.auctionOperations(),
           .window = v.auctionsWindow,
           .alerts = &alerts,
           .statusPanel = v.statusBar,
           .settings = &program.state().ProgramSettings,
           .clock = program.platform().clock,
           .timer = &tickTimer,
           .synchronizeClock = [&program] { program.clockSynchronizer().SynchronizeTimeToEbay(); },
           .placed = nullptr,
           .clockUncertaintyMs = [&program] { return program.clockSynchronizer().uncertaintyMs(); },
           .sleepInhibitor = program.platform().sleepInhibitor,
           .listInUse = &program.listInUse(),
           .timers = v.timers,
           .stopRequested = program.stopRequested(),
           .oneWayLatencyMs = [&program] { return program.bidOneWayLatencyMs(); }}),
      commands({.view = v.commands,
                .statusPanel = v.statusBar,
                .messageBox = &messageBox,
                .shell = program.platform().shell,
                .beep = program.platform().beep,
                .timers = v.timers,
                .grid = &shown,
                .refresh = &refresh,
                .clockSynchronizer = &program.clockSynchronizer(),
                .auctions = [&program] { return program.TheAuctions.get(); },
                .dataFolder = program.state().gstrPath,
                .askToTrackProfit = v.askToTrackProfit,
                .snipeRecord = [this](const QString& number) { return scheduler.record(number); }}),
      sellerTools({.view = v.sellerTools,
                   .timers = v.timers,
                   .messageBox = program.platform().messageBox,
                   .shell = program.platform().shell,
                   .update = {.http = program.platform().http,
                              .messageBox = program.platform().messageBox,
                              .shell = program.platform().shell,
                              .ownVersion = v.version},
                   .updaterPath = v.updaterPath}),
      program_(program) {}

namespace {
// The fault that ends the load step when the auctions file is held.
constexpr long kFileHeldFault = 70;  // "Permission denied"
}  // namespace

// The steps capture outcome, settings and windowSteps by reference, so they are valid only while
// runStartup runs inside this call.
MainWindowRules::LoadOutcome MainWindowRules::load(IStartupView& view, ITrayIcon* tray,
                                                   const WindowSteps& windowSteps) {
  LoadOutcome outcome;
  ISettingsStore* settings = program_.platform().settings;
  StartupDependencies deps{.view = &view,
                           .timers = views.timers,
                           .tray = tray,
                           .settings = settings,
                           .version = views.version};
  deps.steps.readSettings = [&] {
    const StartupSettings read = GetSettings(program_.clockSynchronizer());
    refresh.rowColours() = {.pending = read.pendingColour,
                            .outBid = read.outBidColour,
                            .belowReserve = read.belowReserveColour,
                            .highBidder = read.highBidderColour};
    recent.setPaths(read.recentFiles);
    files.setCurrentFile(read.auctionsFile);
    // A file named on the command line takes the last file's place, which
    // moves to the recent files as File › Open would move it.
    if (!windowSteps.namedFile.isEmpty() &&
        QFileInfo(windowSteps.namedFile) != QFileInfo(read.auctionsFile)) {
      // Example: the settings name /a.bw as the last file and the command line names /b.bw. /a.bw
      // joins the recent list, /b.bw leaves it so it is not listed twice, and /b.bw becomes
      // current. The files are compared as QFileInfo rather than as strings, so two paths to the
      // same file count as equal and nothing moves.
      recent.AddRecentlyUsedFile(read.auctionsFile);
      recent.RemoveRecentlyUsedFile(windowSteps.namedFile);
      files.setCurrentFile(windowSteps.namedFile);
    }
    // An empty callback is skipped.
    if (windowSteps.urlMenuChanged) windowSteps.urlMenuChanged();
  };
  deps.steps.checkForNewVersion = [this] { return sellerTools.checkForNewVersion(); };
  // Stores the hand-off in the outcome for load's caller and also returns it to runStartup.
  deps.steps.startUpdaterAndClose = [&] {
    outcome.handedOffToUpdater = sellerTools.startUpdaterAndClose();
    return outcome.handedOffToUpdater;
  };
  deps.steps.checkReadme = [this] { sellerTools.CheckReadme(); };
  // The file lock is taken before any list is built. When another program holds the file, fileHeld
  // is set before the throw, so the caller still learns why the step ended.
  deps.steps.loadAuctions = [&] {
    if (!locks.take(files.currentFile())) {
      outcome.fileHeld = true;
      throw Error(kFileHeldFault, QStringLiteral("frmAuctions.Form_Load"),
                  QStringLiteral("The auctions file is open in another program"));
    }
    // replaceWithNew lets the old list save and go, then hands the new list the lock just taken.
    // LastFile is written only once Load returns, so a load that throws leaves the previous value.
    // Tools may run without a settings store, hence the null check.
    program_.replaceWithNew().Load(files.currentFile());
    if (settings)
      settings->setValue(QStringLiteral("Files"), QStringLiteral("LastFile"), files.currentFile());
  };
  deps.steps.fullRefresh = [this] { refresh.refreshNow(); };
  // Counts the rows of shown, not grid, so rows the display model leaves out do not count.
  deps.steps.gridHasDataRows = [this] { return shown.rowCount() > 0; };
  deps.steps.sizeLastColumn = windowSteps.fitColumns;
  deps.steps.resetSortDirection = [this] { sort.resetAscending(); };
  runStartup(deps);
  return outcome;
}

bool MainWindowRules::unload(IShutdownView& view, ITrayIcon* tray, CloseMode mode) {
  ShutdownDependencies deps{.view = &view, .tray = tray, .settings = program_.platform().settings};
  // The scheduler stops before the list is reset, so no snipe work runs on the list while it is
  // destroyed.
  deps.releaseAuctions = [this] {
    scheduler.stop();
    program_.TheAuctions.reset();  // saves, then lets go of the file's lock
  };
  // A null list has no pending bids; a single auction whose trimmed status equals Pending is
  // enough to return true.
  deps.hasPendingBids = [this] {
    if (!program_.TheAuctions) return false;
    for (const Auction& a : *program_.TheAuctions)
      if (a.MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending)) return true;
    return false;
  };
  return runShutdown(deps, mode);
}

}  // namespace bw
