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
#include "mainwindow/RefreshCycle.h"
#include "mainwindow/SellerToolsCommands.h"

namespace bw {

class AuctionsFileView;
class IAuctionsWindow;
class IMainWindowView;
class IMessageBox;
class IStatusPanel;
class ITimerSwitch;
class Program;
class RefreshProgressView;

// Everything the main window's rule objects report to, handed over in one
// bundle. Every pointer must live as long as the rules.
struct MainWindowViews {
  IStatusPanel* statusPanel = nullptr;      // panel 1
  RefreshProgressView* progress = nullptr;  // what the refresh loop shows
  AuctionsFileView* fileView = nullptr;     // caption, unread lines of a load
  IMainWindowView* window = nullptr;
  ITimerSwitch* timers = nullptr;
  IAlertView* alertWindow = nullptr;
  ICommandView* commands = nullptr;
  IFileDialogs* fileDialogs = nullptr;
  IAuctionsWindow* auctionsWindow = nullptr;  // the scheduler's and the bid dialog's
  ISellerToolsView* sellerTools = nullptr;
  // The window's message box, with the refresh timer off while it is up.
  IMessageBox* messageBox = nullptr;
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

  const MainWindowViews views;
  AuctionsGridModel grid;
  DisplayFilterModel shown{grid};
  GridSortState sort;
  AlertCentre alerts;
  RefreshCycle refresh;
  RecentFiles recent;
  PendingFileLock locks;
  FileCommands files;
  BidProtocol protocol;
  QtTickTimer tickTimer;
  SnipeScheduler scheduler;
  MainWindowCommands commands;
  SellerToolsCommands sellerTools;
};

}  // namespace bw
