#pragma once
#include <QString>
#include <functional>
#include "bidding/BidProtocol.h"
#include "bidding/QtTickTimer.h"
#include "bidding/SnipeScheduler.h"
#include "mainwindow/Alerts.h"
#include "mainwindow/AuctionsGridModel.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/FilesAndLayout.h"
#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/MainWindowViews.h"
#include "mainwindow/RefreshCycle.h"
#include "mainwindow/SellerToolsCommands.h"
#include "mainwindow/StartupShutdown.h"

namespace bw {

class AuctionsFileView;
class IAuctionsWindow;
class IMainWindowView;
class IMessageBox;
class IStatusBarView;
class ITimerSwitch;
class Program;
class RefreshProgressView;

// Everything the main window's rule objects report to, handed over in one
// bundle. Every pointer must live as long as the rules.
struct MainWindowViews {
  IStatusBarView* statusBar = nullptr;
  RefreshProgressView* progress = nullptr;  // what the refresh loop shows
  AuctionsFileView* fileView = nullptr;     // caption, unread lines of a load
  IMainWindowView* window = nullptr;
  ITimerSwitch* timers = nullptr;
  IAlertView* alertWindow = nullptr;
  ICommandView* commands = nullptr;
  IFileDialogs* fileDialogs = nullptr;
  IAuctionsWindow* auctionsWindow = nullptr;  // the scheduler's and the bid dialog's
  ISellerToolsView* sellerTools = nullptr;
  // The profit-tracking question before an add (none: not asked).
  std::function<void()> askToTrackProfit;
  // The recent-file menu changed.
  std::function<void()> recentMenuChanged;
  // What the window knows of the installed program.
  QString version;      // "major.minor.revision"
  QString updaterPath;  // the updater beside the program file
};

// The main window's rule objects, each given its dependencies by
// Program::attachWindow. The window only forwards events to them and shows
// what they say.
class MainWindowRules {
 public:
  MainWindowRules(Program& program, const MainWindowViews& views);
  MainWindowRules(const MainWindowRules&) = delete;
  MainWindowRules& operator=(const MainWindowRules&) = delete;

  // frmAuctions' load step (runStartup) with the program's steps: the
  // settings, the update check and its hand-off, the current auctions file
  // (not opened when another program holds it) and the first refresh.
  struct LoadOutcome {
    bool fileHeld = false;
    bool handedOffToUpdater = false;
  };
  // What only the window can do during the load.
  struct WindowSteps {
    std::function<void()> urlMenuChanged;  // the URLs menu shows the read URLs
    std::function<void()> fitColumns;      // the columns fit the loaded rows
    // The auctions file named on the command line (absolute); empty: the
    // last file.
    QString namedFile = {};
  };
  LoadOutcome load(IStartupView& view, ITrayIcon* tray, const WindowSteps& windowSteps);
  // frmAuctions' unload step (runShutdown); false when the user keeps the
  // window open.
  bool unload(IShutdownView& view, ITrayIcon* tray, CloseMode mode);

  const MainWindowViews views;
  // The window's message boxes, with the refresh timer off meanwhile.
  TimerOffMessageBox messageBox;
  AuctionsGridModel grid;
  DisplayFilterModel shown{grid};
  GridSortState sort;
  AlertCentre alerts;
  RefreshCycle refresh;
  RecentFiles recent;
  PendingFileLock locks;
  FileCommands files;
  QtTickTimer tickTimer;
  SnipeScheduler scheduler;
  MainWindowCommands commands;
  SellerToolsCommands sellerTools;

 private:
  Program& program_;
};

}  // namespace bw
