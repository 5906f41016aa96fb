#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

#include "SmallWindows.h"
#include "core/IStatusPanel.h"
#include "list/ListViews.h"

class QAction;
class QActionGroup;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QSystemTrayIcon;
class QTableView;
class QTimer;

namespace bw {
class Program;
class Auction;
}  // namespace bw

namespace bw::gui {

// The main window: the auctions grid, its refresh countdown, the commands,
// the alerts and the tray icon. It is the list's status panel, refresh
// progress and file view.
class frmAuctions final : public QMainWindow,
                          public IStatusPanel,
                          public RefreshProgressView,
                          public AuctionsFileView {
  Q_OBJECT
 public:
  explicit frmAuctions(Program& program);
  ~frmAuctions() override;

  // The load step: settings, the auctions file, the first refresh with
  // the splash, timers and tray. Returns once the window may be shown.
  void Form_Load();
  // Closes without the interactive warning (termination signals).
  void closeWithoutQuestions();

  void cmdRefresh_Click();
  void PopulateGrid();
  void RaiseAlert(const QString& message);
  bool ForceForegroundWindow();

  // For tests and scripts.
  QTableView* grid() const { return grid_; }
  QStandardItemModel* gridModel() const { return model_; }
  QString statusText(int panel) const;
  frmAlert* alertWindow() const { return alertWindow_; }
  QAction* action(const QString& objectName) const;
  const QStringList& recentFiles() const { return recentFiles_; }
  QString currentFile() const { return auctionsFile_; }
  void openFile(const QString& path);
  void saveFileAs(const QString& path);
  void exportFile(const QString& path);
  void newFile();

  // IStatusPanel
  QString text() const override;
  void setText(const QString& text) override;
  // RefreshProgressView
  void setSplashCaption(const QString& caption) override;
  void processPendingMessages() override;
  // AuctionsFileView
  void setMainCaption(const QString& caption) override;
  void tellUnreadLinesKept(const QString& path, int lineNumber, const QString& copyPath) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenusAndToolbar();
  void buildCentralArea();
  void buildTray();
  void applyStoredGeometry();
  void storeGeometry();
  void tmrRefresh_Timer();
  void EnableDisableRowOptions();
  void changeStep(Auction& auction);
  void fillRow(int row, Auction& auction);
  void CheckScrollBar();
  void ResizeControls();
  void sortByColumn(int column);
  void toggleFlag(int row);
  Auction* auctionOfRow(int row) const;
  QList<int> selectedRows() const;
  bool playWave(const QString& file);
  void txtItemNumber_Change();
  void cmdAddAuction_Click();
  void deleteRows();
  void updateSelectedRow();
  void openAuctionPages();
  void openBidHistory();
  void bidOnAuction();
  void cancelPendingBid();
  void viewBidStatus();
  void loadList(const QString& path);
  void AddRecentlyUsedFile(const QString& path);
  void RemoveRecentlyUsedFile(const QString& path);
  void PopulateRecentlyUsedFiles();
  void storeRecentFiles();
  void notAvailableYet(const QString& what);
  void showHelp(const QString& page);
  void OpenWebPage(const QString& address);
  void withRefreshTimerOff(const std::function<void()>& dialog);
  void message(const QString& text, int icon, const QString& title);
  bool ask(const QString& text, const QString& title);

  Program& program_;
  QString auctionsFile_;
  QStringList recentFiles_;
  QStringList alerts_;
  QString lastRefreshTime_;
  QString suspendLogMarker_;
  int sortColumn_ = 0;
  bool sortAscending_ = true;
  bool refreshing_ = false;
  bool closeConfirmed_ = false;
  bool closingForSignal_ = false;
  std::int32_t colours_[4] = {0xFFFF, 0xFF, 0xFFFF00,
                              0xFF00};  // pending, outbid, below reserve, high bidder

  QStandardItemModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* txtItemNumber_ = nullptr;
  QPushButton* cmdAddAuction_ = nullptr;
  QPushButton* cmdRefresh_ = nullptr;
  QButtonGroup* filter_ = nullptr;
  QLabel* panel1_ = nullptr;
  QLabel* panel2_ = nullptr;
  QTimer* tmrRefresh_ = nullptr;
  QMenu* actionMenu_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QList<QAction*> recentActions_;
  QAction* recentSeparator_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
  std::unique_ptr<frmSplash> splash_;
  QPointer<frmAlert> alertWindow_;
  QPointer<HelpWindow> help_;
};

}  // namespace bw::gui
