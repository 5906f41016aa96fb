#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "SmallWindows.h"
#include "bidding/BidProtocol.h"
#include "bidding/BiddingViews.h"
#include "bidding/QtTickTimer.h"
#include "bidding/SnipeScheduler.h"
#include "list/AuctionsFileLock.h"
#include "core/IStatusPanel.h"
#include "mainwindow/Commands.h"
#include "list/ListViews.h"
#include "mainwindow/Alerts.h"
#include "mainwindow/AuctionsGridModel.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/MainWindowCommands.h"
#include "mainwindow/MainWindowViews.h"
#include "mainwindow/RefreshCycle.h"
#include "mainwindow/StartupShutdown.h"

class QAction;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSystemTrayIcon;
class QTableView;
class QTimer;

namespace bw {
class Program;
class Auction;
}  // namespace bw

namespace bw::gui {

class MainWindowSellerTools;

// The main window frmAuctions. The rules live in the main window's logic
// library (RefreshCycle, AlertCentre, FileCommands, the command rules, the
// start-up and shut-down sequences); this class shows their state and
// forwards the user's events to them.
class frmAuctions final : public QMainWindow,
                          public IStatusPanel,
                          public RefreshProgressView,
                          public AuctionsFileView,
                          public IMainWindowView,
                          public ITimerSwitch,
                          public IAlertView,
                          public IStartupView,
                          public IShutdownView,
                          public IAuctionsHolder,
                          public IFileDialogs,
                          public IAuctionsWindow,
                          public IAlertSink,
                          public ICommandView {
  Q_OBJECT
 public:
  explicit frmAuctions(Program& program);
  ~frmAuctions() override;

  // The load step; the window is shown afterwards. False when the program
  // cannot go on (its auctions file is held by another program) or has
  // handed over to the updater.
  bool Form_Load();
  // Shows the loaded window; one stored as minimised goes into the tray.
  void showLoaded();
  bool handedOffToUpdater() const { return handedOffToUpdater_; }
  // SIGTERM/SIGINT: closes in order without the interactive warning.
  void closeWithoutQuestions();

  RefreshCycle& refreshCycle() { return refresh_; }
  FileCommands& fileCommands() { return files_; }
  AlertCentre& alertCentre() { return alerts_; }
  AuctionsGridModel& gridModel() { return gridModel_; }
  QTableView* grid() const { return grid_; }
  QString statusText(int panel) const;
  frmAlert* alertWindow() const { return alertWindow_; }
  QAction* action(const QString& objectName) const;
  QMenu* urlMenu() const { return urlMenu_; }
  MainWindowSellerTools& sellerTools() { return *sellerTools_; }
  // Column 0 of the selection's last row; empty without a selected auction.
  QString selectedItemNumber() const;
  // Rebuilds "&Open URL" from gdicURLs; disabled while the list is empty.
  void LoadURLMenuItems();
  const QStringList& recentFiles() const { return recent_.paths(); }
  // The next file dialog answers this path instead of asking (scripts, tests).
  void answerNextFileDialog(const QString& path) { scriptedFileAnswer_ = path; }

  // IStatusPanel
  QString text() const override;
  void setText(const QString& text) override;
  // RefreshProgressView
  void setSplashCaption(const QString& caption) override;
  void processPendingMessages() override;
  // AuctionsFileView
  void setMainCaption(const QString& caption) override;
  void tellUnreadLinesKept(const QString& path, int lineNumber, const QString& copyPath) override;
  // IMainWindowView
  void setCountdownText(const QString& text) override;
  void setClockEstimateText(const QString& text) override;
  void setRefreshButtonEnabled(bool enabled) override;
  void setAddButtonEnabled(bool enabled) override;
  QString itemNumberText() const override;
  void setBusyPointer(bool busy) override;
  void gridRepainted() override;
  bool isAlertWindowVisible() const override;
  void bringAlertWindowToTop() override;
  // ITimerSwitch
  void setRefreshTimerEnabled(bool enabled) override;
  void setSnipeTimerEnabled(bool enabled) override;
  // IAlertView
  bool isMainWindowMinimised() const override;
  void restoreMainWindowFromTray() override;
  void forceMainWindowToForeground() override;
  void showAlertWindow(const QString& text, const AlertWindowLayout& layout) override;
  void measureAlertLabel(const QString& text, int& widthTwips, int& heightTwips) override;
  void closeAlertWindow() override;
  // IStartupView
  void applyGeometry(const WindowGeometry& geometry) override;
  void showSplash(const QString& caption) override;
  void closeSplash() override;
  void setDeleteAndUpdateEnabled(bool enabled) override;
  void populateRecentFilesMenu() override;
  void addTrayIcon() override;
  // IShutdownView
  CloseWarningAnswer askCloseWarning() override;
  bool isMinimised() const override;
  WindowGeometry currentGeometry() const override;
  void removeTrayIcon() override;
  void closeOtherWindows() override;
  // IAuctionsHolder
  Auctions* current() override;
  Auctions& replaceWithNew() override;
  // IFileDialogs
  QString chooseFileToOpen(const QString& filter, const QString& folder) override;
  QString chooseFileToSave(const QString& filter, const QString& folder) override;

  // IAuctionsWindow (the snipe scheduler and the bid dialog)
  bool refreshTimerActive() const override;
  void setRefreshTimerActive(bool active) override;
  void PopulateGrid() override;
  void RefreshAll() override;
  void enableRefreshAndAdd() override;
  void updateSelectedRow() override;
  void saveAuctions() override;
  void openTimeSynchronizationOptions() override;
  // IAlertSink
  void RaiseAlert(const QString& message) override;
  // ICommandView
  int currentRow() const override;
  int selectionEnd() const override;
  void setCurrentRow(int row) override;
  void applyCommandStates(const CommandStates& states) override;
  void setItemNumberText(const QString& text) override;
  void focusItemNumber(bool selectAll) override;
  void setAddIsDefault(bool addIsDefault) override;

  SnipeScheduler& snipeScheduler() { return *scheduler_; }
  bool ForceForegroundWindow();
  // The tray icon and its menu; none where the desktop has no tray.
  QSystemTrayIcon* trayIcon() const { return tray_; }
  QMenu* trayMenu() const { return trayMenu_; }
  HelpWindow* helpWindow() const { return help_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenusAndToolbar();
  // "&Restore": forward, normal and shown.
  void restoreFromTray();
  void buildCentralArea();
  // EnableDisableRowOptions for the present selection.
  void applyCommandStates();
  void resizeColumns();
  QList<int> selectedRows() const;
  Auction* auctionOfRow(int row) const;
  Auction* selectedAuction() const;
  void txtItemNumber_Change();
  void bidOnAuction();
  void headingClicked(int column);
  void showHelp(const QString& page);
  void withRefreshTimerOff(const std::function<void()>& dialog);
  IMessageBox::Answer showMessage(const MessageSpec& spec);
  QString fileDialog(bool open, const QString& filter, const QString& folder);
  // Takes the lock of the file about to be opened; false (and the user is
  // told who holds it) when another program has it open.
  bool lockFileToOpen(const QString& path);

  Program& program_;
  AuctionsGridModel gridModel_;
  AlertCentre alerts_;
  RefreshCycle refresh_;
  RecentFiles recent_;
  FileCommands files_;
  GridSortState sort_;
  BidProtocol protocol_;
  QtTickTimer tickTimer_;
  std::unique_ptr<SnipeScheduler> scheduler_;
  std::unique_ptr<IMessageBox> windowMessageBox_;
  std::unique_ptr<MainWindowCommands> commands_;
  std::unique_ptr<AuctionsFileLock> pendingLock_;
  Qt::MouseButton lastGridButton_ = Qt::NoButton;  // mblnLeftButton / mblnRightButton
  std::pair<int, int> keptSelection_{-1, -1};      // Row and RowSel across a repaint
  std::unique_ptr<MainWindowSellerTools> sellerTools_;
  bool handedOffToUpdater_ = false;
  bool closingForSignal_ = false;
  bool closed_ = false;
  QString scriptedFileAnswer_;

  QTableView* grid_ = nullptr;
  QLineEdit* txtItemNumber_ = nullptr;
  QPushButton* cmdAddAuction_ = nullptr;
  QPushButton* cmdRefresh_ = nullptr;
  QButtonGroup* filter_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QLabel* clockPanel_ = nullptr;  // the clock estimate, between the two
  QTimer* tmrRefresh_ = nullptr;
  QMenu* actionMenu_ = nullptr;
  QMenu* urlMenu_ = nullptr;
  QList<QAction*> recentActions_;
  QAction* recentSeparator_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  QMenu* trayMenu_ = nullptr;
  // An alert restored the window from the tray: the desktop shows it too.
  bool alertFromTray_ = false;
  std::unique_ptr<frmSplash> splash_;
  QPointer<frmAlert> alertWindow_;
  QPointer<HelpWindow> help_;
};

}  // namespace bw::gui
