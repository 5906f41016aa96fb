#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "MainWindowAdapters.h"
#include "MainWindowMenus.h"
#include "SmallWindows.h"
#include "app/MainWindowRules.h"
#include "bidding/BiddingViews.h"
#include "list/ListViews.h"
#include "mainwindow/MainWindowViews.h"
#include "mainwindow/StartupShutdown.h"

class QAction;
class QButtonGroup;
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

// The main window frmAuctions. Its rules are built by the Program
// (MainWindowRules); this class shows their state and forwards the user's
// events to them. The status bar, the alert window, the tray icon and the
// file dialogs are adapters of their own (MainWindowAdapters.h), the menus
// and toolbar come from one table of commands (MainWindowMenus.h).
class frmAuctions final : public QMainWindow,
                          public IMainWindowView,
                          public ICommandView,
                          public ITimerSwitch,
                          public IAuctionsWindow,
                          public IStartupView,
                          public IShutdownView,
                          public RefreshProgressView,
                          public AuctionsFileView {
  Q_OBJECT
 public:
  explicit frmAuctions(Program& program);
  ~frmAuctions() override;

  // The load step; the window is shown afterwards. False when the program
  // cannot go on (its auctions file is held by another program) or has
  // handed over to the updater.
  // `namedFile` (absolute): the auctions file named on the command line.
  bool Form_Load(const QString& namedFile = {});
  // Shows the loaded window; one stored as minimised goes into the tray.
  void showLoaded();
  // A later start's request: the window comes to the front (out of the
  // tray too) and opens `file` as File › Open would; empty: only raised.
  void takeHandOver(const QString& file);
  bool handedOffToUpdater() const { return handedOffToUpdater_; }
  // SIGTERM/SIGINT: closes in order without the interactive warning.
  void closeWithoutQuestions();

  MainWindowRules& rules() { return rules_; }
  RefreshCycle& refreshCycle() { return rules_.refresh; }
  FileCommands& fileCommands() { return rules_.files; }
  AlertCentre& alertCentre() { return rules_.alerts; }
  AuctionsGridModel& gridModel() { return rules_.grid; }
  SnipeScheduler& snipeScheduler() { return rules_.scheduler; }
  MainWindowSellerTools& sellerTools() { return *sellerTools_; }
  QTableView* grid() const { return grid_; }
  QString statusText(int panel) const { return statusBar_.panelText(panel); }
  frmAlert* alertWindow() const { return alertWindow_.window(); }
  HelpWindow* helpWindow() const { return help_; }
  QAction* action(const QString& objectName) const { return menus_->action(objectName); }
  QMenu* urlMenu() const { return menus_->urlMenu(); }
  // The tray icon and its menu; none where the desktop has no tray.
  QSystemTrayIcon* trayIcon() const { return tray_.icon(); }
  QMenu* trayMenu() const { return tray_.menu(); }
  // Column 0 of the selection's last row; empty without a selected auction.
  QString selectedItemNumber() const;
  // Rebuilds "&Open URL" from gdicURLs; disabled while the list is empty.
  void LoadURLMenuItems();
  const QStringList& recentFiles() const { return rules_.recent.paths(); }
  // The next file dialog answers this path instead of asking (scripts, tests).
  void answerNextFileDialog(const QString& path) { fileDialogs_.answerNext(path); }
  bool ForceForegroundWindow();

  // IMainWindowView
  void setRefreshButtonEnabled(bool enabled) override;
  void setAddButtonEnabled(bool enabled) override;
  QString itemNumberText() const override;
  void setBusyPointer(bool busy) override;
  void setStopEnabled(bool enabled) override;
  void gridRepainted() override;
  bool isMinimised() const override;
  void restoreFromTray() override;
  void bringToFront() override { ForceForegroundWindow(); }
  // ICommandView
  int currentRow() const override;
  int selectionEnd() const override;
  void setCurrentRow(int row) override;
  void applyCommandStates(const CommandStates& states) override;
  void setItemNumberText(const QString& text) override;
  void focusItemNumber(bool selectAll) override;
  void setAddIsDefault(bool addIsDefault) override;
  void setDeleteAndUpdateEnabled(bool enabled) override;
  // ITimerSwitch
  bool refreshTimerEnabled() const override;
  void setRefreshTimerEnabled(bool enabled) override;
  void setSnipeTimerEnabled(bool enabled) override;
  // IAuctionsWindow (the snipe scheduler and the bid dialog)
  void PopulateGrid() override { rules_.refresh.PopulateGrid(); }
  void RefreshAll() override { rules_.refresh.refreshNow(); }
  void enableRefreshAndAdd() override;
  void updateSelectedRow() override { rules_.commands.updateSelectedRow(); }
  void saveAuctions() override;
  void openTimeSynchronizationOptions() override;
  // IStartupView
  void applyGeometry(const WindowGeometry& geometry) override;
  void showSplash(const QString& caption) override;
  void setSplashCaption(const QString& caption) override;
  void closeSplash() override;
  void populateRecentFilesMenu() override;
  // IShutdownView
  CloseWarningAnswer askCloseWarning() override;
  WindowGeometry currentGeometry() const override;
  void closeOtherWindows() override;
  // RefreshProgressView
  void processPendingMessages() override;
  // AuctionsFileView
  void setMainCaption(const QString& caption) override { setWindowTitle(caption); }
  void tellUnreadLinesKept(const QString& path, int lineNumber, const QString& copyPath) override;

 public slots:
  // The commands of the menus, the toolbar and the window's own controls.
  void mnuFileNew_Click() { rules_.files.newFile(); }
  void mnuFileOpen_Click() { rules_.files.openFile(); }
  void mnuFileSaveAs_Click() { rules_.files.saveAs(); }
  void mnuFileExport_Click() { rules_.files.exportList(); }
  void mnuFileExit_Click() { close(); }
  void mnuActionOpenAuction_Click() { rules_.commands.openSelectedPages(); }
  void mnuActionRowDelete_Click() { rules_.commands.deleteSelectedRows(); }
  void mnuActionUpdate_Click() { rules_.commands.updateSelectedRow(); }
  void mnuActionStop_Click() { rules_.refresh.stopRefresh(); }
  void mnuActionBid_Click();
  void mnuActionBidCancel_Click() { rules_.commands.cancelPendingBid(); }
  void mnuActionBidStatus_Click() { rules_.commands.showBidStatus(); }
  void mnuActionBidHistory_Click() { rules_.commands.openBidHistory(); }
  void mnuActionProfitTracking_Click();
  void mnuActionNotes_Click();
  void mnuActionMassAddEbay_Click();
  void mnuToolsSynch_Click() { rules_.commands.synchroniseClock(); }
  void mnuToolsUpdate_Click();
  void mnuToolsOptions_Click();
  void mnuHelpContents_Click() { showHelp(QStringLiteral("index.html")); }
  void mnuHelpIndex_Click() { showHelp(QStringLiteral("keywords.html")); }
  void mnuHelpWeb_Click() { rules_.commands.openWebHelp(); }
  void mnuHelpAbout_Click();
  void cmdRefresh_Click() { rules_.refresh.refreshNow(); }
  void cmdAddAuction_Click();
  void txtItemNumber_Change();
  void tmrRefresh_Timer() { rules_.refresh.tick(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildCentralArea();
  void buildGrid(QWidget* parent);
  void resizeColumns();
  QList<int> selectedRows() const;
  Auction* selectedAuction() const;
  void headingClicked(int column);
  void showContextMenu(const QPoint& at);
  void showHelp(const QString& page);
  IMessageBox::Answer showMessage(const MessageSpec& spec);
  bool takesInputDuringRefreshWait(QObject* receiver, QEvent* event);

  Program& program_;
  StatusBarAdapter statusBar_;
  TrayAdapter tray_;
  AlertWindowAdapter alertWindow_;
  FileDialogsAdapter fileDialogs_;
  std::unique_ptr<MainWindowSellerTools> sellerTools_;
  MainWindowRules& rules_;
  std::unique_ptr<MainWindowMenus> menus_;
  Qt::MouseButton lastGridButton_ = Qt::NoButton;  // mblnLeftButton / mblnRightButton
  bool handedOffToUpdater_ = false;
  bool closingForSignal_ = false;
  bool closed_ = false;

  QTableView* grid_ = nullptr;
  QLineEdit* txtItemNumber_ = nullptr;
  QPushButton* cmdAddAuction_ = nullptr;
  QPushButton* cmdRefresh_ = nullptr;
  QButtonGroup* filter_ = nullptr;
  QTimer* tmrRefresh_ = nullptr;
  std::unique_ptr<frmSplash> splash_;
  QPointer<HelpWindow> help_;
};

}  // namespace bw::gui
