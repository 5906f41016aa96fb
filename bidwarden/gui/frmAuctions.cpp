#include "frmAuctions.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

#include "Artwork.h"
#include "NumberKeys.h"
#include "app/Program.h"
#include "app/StartupSettings.h"
#include "gui/GridColumns.h"
#include "gui/MainWindowSellerTools.h"
#include "gui/frmOptions.h"
#include "gui/frmBidEntry.h"
#include "core/Error.h"
#include "mainwindow/Commands.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/OpenWebPage.h"
#include "settings/LogIt.h"
#include "time/MarketTime.h"

namespace bw::gui {

namespace {

// The fault that ends the load step when the auctions file is held.
constexpr long kFileHeldFault = 70;  // "Permission denied"

QColor fromWindowsRgb(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Maps the grid model's own roles to Qt's fonts, brushes and the notes icon.
class GridPresentation final : public QIdentityProxyModel {
 public:
  GridPresentation(QFont font, QObject* parent)
      : QIdentityProxyModel(parent), font_(std::move(font)) {
    notesIcon_ = QIcon(artwork(QStringLiteral("notes.png")));
  }

  QVariant data(const QModelIndex& index, int role) const override {
    switch (role) {
      case Qt::FontRole: {
        QFont font = font_;
        font.setBold(QIdentityProxyModel::data(index, AuctionsGridModel::BoldRole).toBool());
        return font;
      }
      case Qt::BackgroundRole: {
        const QVariant rgb = QIdentityProxyModel::data(index, AuctionsGridModel::BackgroundRgbRole);
        return rgb.isValid() ? QBrush(fromWindowsRgb(rgb.toInt())) : QBrush(Qt::white);
      }
      case Qt::ForegroundRole:
        switch (static_cast<RowTextColour>(
            QIdentityProxyModel::data(index, AuctionsGridModel::TextColourRole).toInt())) {
          case RowTextColour::ErrorRed: return QBrush(QColor(255, 0, 0));
          case RowTextColour::AlertBlue: return QBrush(QColor(0, 0, 255));
          case RowTextColour::RefreshFailGrey:
            return QBrush(QGuiApplication::palette().color(QPalette::Dark));
          case RowTextColour::Default: break;
        }
        return QBrush(Qt::black);
      case Qt::DecorationRole:
        if (QIdentityProxyModel::data(index, AuctionsGridModel::NotesIconRole).toBool())
          return notesIcon_;
        return {};
      default: return QIdentityProxyModel::data(index, role);
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::FontRole) {
      QFont font = font_;
      font.setBold(true);
      return font;
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
  }

 private:
  QFont font_;
  QIcon notesIcon_;
};

// "Auction Files (*.dat)|*.dat|All Files (*.*)|*.*" as a file dialog's filter.
QString qtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) out.push_back(parts[i]);
  return out.join(QStringLiteral(";;"));
}

int pixelsToTwipsOf(int pixels) { return pixels * 15; }

// Every message box of the window is a dialog: the refresh timer is off
// while it is up (frmAuctions::showMessage).
class WindowMessageBox final : public IMessageBox {
 public:
  using Show = std::function<Answer(const MessageSpec&)>;
  explicit WindowMessageBox(Show show) : show_(std::move(show)) {}
  Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title) override {
    return show_(MessageSpec{text, icon, title, buttons});
  }

 private:
  Show show_;
};

}  // namespace

frmAuctions::frmAuctions(Program& program)
    : program_(program),
      alerts_(AlertCentreDependencies{this, program.platform().sound, program.platform().beep}),
      refresh_(RefreshCycleDependencies{
          this, this, &alerts_, &gridModel_, &program.clockSynchronizer(), program.platform().sound,
          program.platform().beep, [this] { return program_.TheAuctions.get(); },
          [this] { applyCommandStates(); },
          [this] { return program_.clockSynchronizer().estimateStatusText(); }}),
      recent_(program.platform().settings),
      files_(FileCommandsDependencies{
          this, this, program.platform().messageBox, program.platform().settings, this, &recent_,
          [this] { refresh_.PopulateGrid(); }, [this] { populateRecentFilesMenu(); },
          [this] {
            const QString path = NextNewAuctionsFileName();
            lockFileToOpen(path);
            return path;
          }}),
      protocol_(BidProtocolDependencies{this, program_.platform().clock}),
      sellerTools_(std::make_unique<MainWindowSellerTools>(*this, program)) {
  setObjectName(QStringLiteral("frmAuctions"));
  setWindowTitle(QStringLiteral("Bid Warden"));
  setWindowIcon(programIcon());
  buildCentralArea();
  buildMenusAndToolbar();
  panel1_ = new QLabel(this);
  panel1_->setObjectName(QStringLiteral("panel1"));
  panel2_ = new QLabel(this);
  panel2_->setObjectName(QStringLiteral("panel2"));
  panel2_->setFixedWidth(std::max(
      twips(kCountdownPanelWidth),
      panel2_->fontMetrics().horizontalAdvance(QStringLiteral("Refresh Countdown: 00:00")) + 12));
  clockPanel_ = new QLabel(this);
  clockPanel_->setObjectName(QStringLiteral("clockPanel"));
  clockPanel_->setToolTip(
      QStringLiteral("How far the clock may be off eBay's, and when it was last synchronized"));
  clockPanel_->hide();
  statusBar()->addWidget(panel1_, 1);
  statusBar()->addPermanentWidget(clockPanel_);
  statusBar()->addPermanentWidget(panel2_);
  tmrRefresh_ = new QTimer(this);
  tmrRefresh_->setInterval(1000);
  connect(tmrRefresh_, &QTimer::timeout, this, [this] { refresh_.tmrRefresh_Timer(); });
  scheduler_ = std::make_unique<SnipeScheduler>(SnipeSchedulerDependencies{
      [this] { return program_.TheAuctions.get(); }, &protocol_, &program_.auctionOperations(),
      this, this, this, &state().ProgramSettings, program_.platform().clock, &tickTimer_,
      [this] { program_.clockSynchronizer().SynchronizeTimeToEbay(); }, nullptr,
      [this] { return program_.clockSynchronizer().uncertaintyMs(); },
      program_.platform().sleepInhibitor});
  setMinimumSize(twips(kMinWindowWidth), twips(kMinWindowHeight));
  windowMessageBox_ = std::make_unique<WindowMessageBox>(
      [this](const MessageSpec& message) { return showMessage(message); });
  MainWindowCommandsDependencies commands;
  commands.view = this;
  commands.statusPanel = this;
  commands.messageBox = windowMessageBox_.get();
  commands.shell = program_.platform().shell;
  commands.beep = program_.platform().beep;
  commands.timers = this;
  commands.grid = &gridModel_;
  commands.refresh = &refresh_;
  commands.clockSynchronizer = &program_.clockSynchronizer();
  commands.auctions = [this] { return program_.TheAuctions.get(); };
  commands.dataFolder = state().gstrPath;
  // ProfitInfo carries the seller's answers into the new auction.
  commands.askToTrackProfit = [this] { sellerTools_->askBeforeAdd(); };
  commands.snipeRecord = [this](const QString& number) { return scheduler_->record(number); };
  commands_ = std::make_unique<MainWindowCommands>(std::move(commands));
}

frmAuctions::~frmAuctions() {
  if (tray_) tray_->hide();
  scheduler_->stop();
  // The list reports to this window; it goes (and saves) first.
  program_.TheAuctions.reset();
}

// --- construction -----------------------------------------------------------

void frmAuctions::buildCentralArea() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 2);
  grid_ = new QTableView(central);
  grid_->setObjectName(QStringLiteral("mfgAuctions"));
  // The column widths are the grid's twips; its text is a point smaller than
  // the desktop's so the bold headings fit them.
  QFont gridFont = grid_->font();
  gridFont.setPointSizeF(std::max(7.0, gridFont.pointSizeF() - 1.0));
  grid_->setFont(gridFont);
  grid_->horizontalHeader()->setFont(gridFont);
  grid_->setModel(new GridPresentation(gridFont, this));
  static_cast<GridPresentation*>(grid_->model())->setSourceModel(&gridModel_);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setStyleSheet(
      QStringLiteral("QTableView { background: white; gridline-color: #c8d0dc; "
                     "selection-background-color: #2f6fb8; }"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setMouseTracking(true);
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);  // which button went down (MouseDown)
  auto* header = grid_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  const ColumnWidths widths = startColumnWidths();
  for (int c = 0; c < kGridColumnCount; ++c) grid_->setColumnWidth(c, twips(widths[c]));
  // Column 1 is kept at width 0: hidden, so no drag can widen it.
  grid_->setColumnHidden(1, true);
  // New rows or texts may need wider columns or the scroll bar: the columns
  // are sized again once the changes of this turn are in.
  auto* fitColumns = new QTimer(this);
  fitColumns->setSingleShot(true);
  fitColumns->setInterval(0);
  connect(fitColumns, &QTimer::timeout, this, &frmAuctions::resizeColumns);
  const auto refit = [fitColumns] { fitColumns->start(); };
  const QAbstractItemModel* shownModel = grid_->model();
  connect(shownModel, &QAbstractItemModel::modelReset, fitColumns, refit);
  connect(shownModel, &QAbstractItemModel::layoutChanged, fitColumns, refit);
  connect(shownModel, &QAbstractItemModel::rowsInserted, fitColumns, refit);
  connect(shownModel, &QAbstractItemModel::rowsRemoved, fitColumns, refit);
  connect(shownModel, &QAbstractItemModel::dataChanged, fitColumns, refit);
  connect(header, &QHeaderView::sectionClicked, this, &frmAuctions::headingClicked);
  // A repaint fills the grid anew; like the grid's Row and RowSel, the
  // selected rows stay where they were as long as the grid has them.
  connect(&gridModel_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    keptSelection_ = {currentRow(), selectionEnd()};
  });
  connect(&gridModel_, &QAbstractItemModel::modelReset, this, [this] {
    const auto [row, rowSel] = keptSelection_;
    const int last = gridModel_.rowCount() - 1;
    if (rowSel < 0 || row < 0 || std::max(row, rowSel) > last) return;
    QAbstractItemModel* shown = grid_->model();
    grid_->selectionModel()->setCurrentIndex(shown->index(rowSel, 0),
                                             QItemSelectionModel::NoUpdate);
    grid_->selectionModel()->select(
        QItemSelection(shown->index(std::min(row, rowSel), 0),
                       shown->index(std::max(row, rowSel), kGridColumnCount - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  });
  // EnterCell: the keyboard moves the current cell too.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { applyCommandStates(); });
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    applyCommandStates();
    // The view reports clicks of every button; only the left one flags.
    if (lastGridButton_ == Qt::LeftButton && index.column() == 0 && selectedRows().size() == 1)
      commands_->toggleFlag(index.row());
  });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (lastGridButton_ != Qt::LeftButton || index.column() == 0) return;
    const QString number = gridModel_.itemNumberAt(index.row());
    if (!number.isEmpty()) commands_->OpenAuction(number);
  });
  connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = grid_->indexAt(at);
    if (!index.isValid()) return;
    if (!selectedRows().contains(index.row())) grid_->selectRow(index.row());
    applyCommandStates();
    QAction* massAdd = action(QStringLiteral("mnuActionMassAddEbay"));
    massAdd->setVisible(false);
    actionMenu_->exec(grid_->viewport()->mapToGlobal(at));
    massAdd->setVisible(true);
  });
  layout->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout;
  txtItemNumber_ = new QLineEdit(central);
  txtItemNumber_->setObjectName(QStringLiteral("txtItemNumber"));
  txtItemNumber_->setFixedWidth(twips(1215) + 20);
  txtItemNumber_->setPlaceholderText(QStringLiteral("Item number"));
  txtItemNumber_->installEventFilter(this);
  cmdAddAuction_ = new QPushButton(QStringLiteral("&Add eBay Auction"), central);
  cmdAddAuction_->setObjectName(QStringLiteral("cmdAddAuction"));
  cmdAddAuction_->setEnabled(false);
  connect(txtItemNumber_, &QLineEdit::textChanged, this, &frmAuctions::txtItemNumber_Change);
  connect(txtItemNumber_, &QLineEdit::returnPressed, this, [this] {
    if (cmdAddAuction_->isEnabled()) commands_->cmdAddAuction_Click(txtItemNumber_->text());
  });
  connect(cmdAddAuction_, &QPushButton::clicked, this,
          [this] { commands_->cmdAddAuction_Click(txtItemNumber_->text()); });
  bottom->addWidget(txtItemNumber_);
  bottom->addWidget(cmdAddAuction_);
  bottom->addSpacing(16);
  bottom->addWidget(new QLabel(QStringLiteral("Display:"), central));
  filter_ = new QButtonGroup(this);
  const char* const filters[] = {"&All Items", "Only &Open Items", "Only &Closed Items"};
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(QString::fromLatin1(filters[i]), central);
    option->setObjectName(QStringLiteral("optDisplay%1").arg(i));
    option->setChecked(i == 0);
    filter_->addButton(option, i);
    bottom->addWidget(option);
  }
  connect(filter_, &QButtonGroup::idClicked, this,
          [this](int id) { refresh_.setDisplayFilter(static_cast<DisplayFilter>(id)); });
  bottom->addStretch();
  cmdRefresh_ = new QPushButton(QStringLiteral("&Refresh Now"), central);
  cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
  cmdRefresh_->setDefault(true);
  connect(cmdRefresh_, &QPushButton::clicked, this, [this] { refresh_.cmdRefresh_Click(); });
  bottom->addWidget(cmdRefresh_);
  layout->addLayout(bottom);
  setCentralWidget(central);
}

void frmAuctions::buildMenusAndToolbar() {
  auto make = [this](const QString& name, const QString& caption, auto slot,
                     const QKeySequence& shortcut = {}) {
    auto* act = new QAction(caption, this);
    act->setObjectName(name);
    if (!shortcut.isEmpty()) act->setShortcut(shortcut);
    connect(act, &QAction::triggered, this, slot);
    return act;
  };

  QMenu* fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu_->addAction(make(
      QStringLiteral("mnuFileNew"), QStringLiteral("&New"), [this] { files_.mnuFileNew_Click(); },
      QKeySequence(QStringLiteral("Ctrl+N"))));
  fileMenu_->addAction(make(
      QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."),
      [this] { files_.mnuFileOpen_Click(); }, QKeySequence(QStringLiteral("Ctrl+O"))));
  fileMenu_->addAction(make(QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), [this] {
    files_.mnuFileSaveAs_Click();
    // Saved under the new name, the list holds that file's lock and lets
    // go of the old one's; a save that failed takes no lock.
    if (program_.TheAuctions && pendingLock_ &&
        program_.TheAuctions->FileName() == files_.currentFile())
      program_.TheAuctions->holdLock(std::move(pendingLock_));
    pendingLock_.reset();
  }));
  fileMenu_->addAction(make(QStringLiteral("mnuFileExport"), QStringLiteral("&Export for Excel..."),
                            [this] { files_.mnuFileExport_Click(); }));
  fileMenu_->addSeparator();
  for (int i = 0; i < 5; ++i) {
    auto* recent = new QAction(this);
    recent->setObjectName(QStringLiteral("mnuRecentFiles%1").arg(i + 1));
    recent->setVisible(false);
    connect(recent, &QAction::triggered, this, [this, i] {
      if (lockFileToOpen(recent_.entryPath(i + 1))) files_.mnuRecentFiles_Click(i + 1);
    });
    recentActions_.push_back(recent);
    fileMenu_->addAction(recent);
  }
  recentSeparator_ = fileMenu_->addSeparator();
  recentSeparator_->setVisible(false);
  fileMenu_->addAction(
      make(QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { close(); }));

  actionMenu_ = menuBar()->addMenu(QStringLiteral("&Action"));
  connect(actionMenu_, &QMenu::aboutToShow, this, [this] { applyCommandStates(); });
  actionMenu_->addAction(make(QStringLiteral("mnuActionOpenAuction"),
                              QStringLiteral("&Open Auction Page(s)"),
                              [this] { commands_->mnuActionOpenAuction_Click(); }));
  actionMenu_->addAction(make(
      QStringLiteral("mnuActionRowDelete"), QStringLiteral("&Delete Row(s)"),
      [this] { commands_->mnuActionRowDelete_Click(); }, QKeySequence(Qt::Key_Delete)));
  actionMenu_->addAction(make(
      QStringLiteral("mnuActionUpdateRow"), QStringLiteral("&Update Selected Row(s) Only"),
      [this] { updateSelectedRow(); }, QKeySequence(QStringLiteral("Shift+F5"))));
  actionMenu_->addSeparator();
  actionMenu_->addAction(make(QStringLiteral("mnuActionBid"),
                              QStringLiteral("&Bid on This Auction!"), [this] { bidOnAuction(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionBidCancel"),
                              QStringLiteral("&Cancel Pending Bid"),
                              [this] { commands_->mnuActionBidCancel_Click(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionBidStatus"),
                              QStringLiteral("&View Bid Status"),
                              [this] { commands_->mnuActionBidStatus_Click(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionBidHistory"),
                              QStringLiteral("View Auction's Bid &History Page"),
                              [this] { commands_->mnuActionBidHistory_Click(); }));
  actionMenu_->addSeparator();
  actionMenu_->addAction(make(QStringLiteral("mnuActionProfitTracking"),
                              QStringLiteral("Update &Profit Tracking on Selected Row..."),
                              [this] { sellerTools_->openProfitTracking(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionNotes"), QStringLiteral("&Item Notes..."),
                              [this] { sellerTools_->openNotes(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionMassAddEbay"),
                              QStringLiteral("Mass Add &eBay Auctions..."),
                              [this] { sellerTools_->openMassAdd(); }));

  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  urlMenu_ = tools->addMenu(QStringLiteral("&Open URL"));
  urlMenu_->setObjectName(QStringLiteral("mnuToolsURL"));
  urlMenu_->addAction(QStringLiteral("(none)"));
  tools->addAction(make(QStringLiteral("mnuToolsSynch"),
                        QStringLiteral("&Synchronize Clock with eBay"),
                        [this] { commands_->mnuToolsSynch_Click(); }));
  tools->addAction(make(QStringLiteral("mnuToolsUpdate"),
                        QStringLiteral("Check For Program &Updates"),
                        [this] { sellerTools_->checkForUpdates(); }));
  tools->addAction(make(QStringLiteral("mnuToolsOptions"), QStringLiteral("&Options..."),
                        [this] { sellerTools_->openOptions(); }));

  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  helpMenu->addAction(make(QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents..."),
                           [this] { showHelp(QStringLiteral("index.html")); }));
  helpMenu->addAction(make(QStringLiteral("mnuHelpIndex"), QStringLiteral("&Index..."),
                           [this] { showHelp(QStringLiteral("keywords.html")); }));
  helpMenu->addAction(make(QStringLiteral("mnuHelpWeb"),
                           QStringLiteral("Bid Warden Help on the &Web..."),
                           [this] { commands_->mnuHelpWeb_Click(); }));
  helpMenu->addSeparator();
  helpMenu->addAction(
      make(QStringLiteral("mnuHelpAbout"), QStringLiteral("&About Bid Warden..."), [this] {
        withRefreshTimerOff([this] {
          frmAbout about(
              [this] {
                IShell* shell = program_.platform().shell;
                const QString tool =
                    shell ? shell->programForType(QStringLiteral("application/x-system-info"))
                          : QString();
                if (tool.isEmpty() || !shell->startProgram(tool, {}))
                  showMessage(MessageSpec{
                      QStringLiteral("System Information Is Unavailable At This Time"),
                      IMessageBox::Icon::Information, QStringLiteral("About Bid Warden")});
              },
              this);
          about.exec();
        });
      }));

  // Toolbar: key, tooltip, menu action.
  const std::pair<const char*, const char*> buttons[] = {
      {"New", "mnuFileNew"},
      {"Open", "mnuFileOpen"},
      {"Save", "mnuFileSaveAs"},
      {nullptr, nullptr},
      {"OpenAuction", "mnuActionOpenAuction"},
      {"Delete", "mnuActionRowDelete"},
      {"UpdateRow", "mnuActionUpdateRow"},
      {nullptr, nullptr},
      {"Bid", "mnuActionBid"},
      {"CancelBid", "mnuActionBidCancel"},
      {"BidStatus", "mnuActionBidStatus"},
      {nullptr, nullptr},
      {"ProfitTracking", "mnuActionProfitTracking"},
      {"Notes", "mnuActionNotes"},
      {"MassAddEbay", "mnuActionMassAddEbay"},
      {nullptr, nullptr},
      {"Synch", "mnuToolsSynch"},
      {"Update", "mnuToolsUpdate"},
      {"Options", "mnuToolsOptions"},
      {"Help", "mnuHelpContents"},
  };
  const QMap<QString, QString> tooltips = {
      {"New", "Create new empty auctions file"},
      {"Open", "Open auctions file..."},
      {"Save", "Save as..."},
      {"OpenAuction", "Open auction page(s)"},
      {"Delete", "Delete selected row(s)"},
      {"UpdateRow", "Update selected row(s) only"},
      {"Bid", "Bid on this auction"},
      {"CancelBid", "Cancel pending bid"},
      {"BidStatus", "View selected auction's pending bid status..."},
      {"ProfitTracking", "Update profit tracking on selected row..."},
      {"Notes", "Create/Edit Item Notes..."},
      {"MassAddEbay", "Mass add eBay auctions..."},
      {"Synch", "Synchronize PC's clock with eBay's"},
      {"Update", "Check for program updates"},
      {"Options", "Change program option settings..."},
      {"Help", "View help file"},
  };
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar1"));
  bar->setObjectName(QStringLiteral("Toolbar1"));
  bar->setMovable(false);
  bar->setIconSize(QSize(24, 24));
  for (const auto& [key, menuName] : buttons) {
    if (!key) {
      bar->addSeparator();
      continue;
    }
    QAction* menuAction = action(QString::fromLatin1(menuName));
    auto* button = new QAction(toolbarIcon(QString::fromLatin1(key)),
                               tooltips.value(QString::fromLatin1(key)), this);
    button->setObjectName(QStringLiteral("tb") + QString::fromLatin1(key));
    button->setToolTip(tooltips.value(QString::fromLatin1(key)));
    connect(button, &QAction::triggered, menuAction, &QAction::trigger);
    // The button follows its menu item's state.
    connect(menuAction, &QAction::enabledChanged, button, &QAction::setEnabled);
    bar->addAction(button);
  }
}

void frmAuctions::addTrayIcon() {
  if (tray_ || QGuiApplication::platformName() == QLatin1String("offscreen") ||
      !QSystemTrayIcon::isSystemTrayAvailable())
    return;  // no tray here: the window stays in the task bar
  tray_ = new QSystemTrayIcon(programIcon(), this);
  tray_->setToolTip(QStringLiteral("Bid Warden"));
  trayMenu_ = new QMenu(this);
  trayMenu_->setObjectName(QStringLiteral("mnuSysTrayPop"));
  trayMenu_->addAction(QStringLiteral("&Restore"), this, [this] { restoreFromTray(); });
  trayMenu_->addAction(QStringLiteral("Refresh &All Items"), this,
                       [this] { refresh_.cmdRefresh_Click(); });
  trayMenu_->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
  // Not the icon's own context menu: that would open over a visible window
  // too, and the tray menu belongs to the window while it is in the tray.
  connect(tray_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
              ForceForegroundWindow();
            } else if (reason == QSystemTrayIcon::Context && isMinimised()) {
              trayMenu_->popup(QCursor::pos());
              trayMenu_->activateWindow();
            }
          });
  tray_->show();
}

QAction* frmAuctions::action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

void frmAuctions::LoadURLMenuItems() {
  try {
    const MyDictionary& links = state().gdicURLs;
    const QStringList captions = urlMenuCaptions(links);
    urlMenu_->clear();
    urlMenu_->setEnabled(!captions.isEmpty());
    if (captions.isEmpty()) {
      urlMenu_->addAction(QStringLiteral("(none)"));
      return;
    }
    for (int i = 0; i < captions.size(); ++i) {
      QAction* entry =
          urlMenu_->addAction(captions[i], this, [this, i] { commands_->mnuToolsURL_Click(i); });
      entry->setObjectName(QStringLiteral("mnuToolsURLItem%1").arg(i));
    }
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.LoadURLMenuItems"));
  }
}

// --- start-up and shut-down --------------------------------------------------

bool frmAuctions::Form_Load() {
  bool fileHeld = false;
  StartupDependencies deps;
  deps.view = this;
  deps.timers = this;
  deps.settings = program_.platform().settings;
  deps.version = programVersion();
  deps.steps.readSettings = [this] {
    const StartupSettings settings = GetSettings(program_.clockSynchronizer());
    RowColours& colours = refresh_.rowColours();
    colours.pending = settings.pendingColour;
    colours.outBid = settings.outBidColour;
    colours.belowReserve = settings.belowReserveColour;
    colours.highBidder = settings.highBidderColour;
    recent_.setPaths(settings.recentFiles);
    files_.setCurrentFile(settings.auctionsFile);
    LoadURLMenuItems();
  };
  deps.steps.checkForNewVersion = [this] { return sellerTools_->commands().checkForNewVersion(); };
  deps.steps.startUpdaterAndClose = [this] {
    handedOffToUpdater_ = sellerTools_->startUpdaterAndClose();
    return handedOffToUpdater_;
  };
  deps.steps.checkReadme = [this] { sellerTools_->commands().CheckReadme(); };
  deps.steps.loadAuctions = [this, &fileHeld] {
    if (!lockFileToOpen(files_.currentFile())) {
      fileHeld = true;
      throw Error(kFileHeldFault, QStringLiteral("frmAuctions.Form_Load"),
                  QStringLiteral("The auctions file is open in another program"));
    }
    replaceWithNew().Load(files_.currentFile());
    if (program_.platform().settings)
      program_.platform().settings->setValue(QStringLiteral("Files"), QStringLiteral("LastFile"),
                                             files_.currentFile());
  };
  deps.steps.fullRefresh = [this] { refresh_.cmdRefresh_Click(); };
  deps.steps.gridHasDataRows = [this] { return gridModel_.rowCount() > 0; };
  deps.steps.sizeLastColumn = [this] { resizeColumns(); };
  deps.steps.resetSortDirection = [this] { sort_.resetAscending(); };
  runStartup(deps);
  return !fileHeld && !handedOffToUpdater_;
}

void frmAuctions::showLoaded() {
  show();
  if (isMinimized() && tray_) hide();
}

void frmAuctions::closeWithoutQuestions() {
  closingForSignal_ = true;
  close();
}

void frmAuctions::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  ShutdownDependencies deps;
  deps.view = this;
  deps.settings = program_.platform().settings;
  deps.releaseAuctions = [this] {
    scheduler_->stop();
    program_.TheAuctions.reset();  // saves, then lets go of the file's lock
  };
  deps.hasPendingBids = [this] {
    if (!program_.TheAuctions) return false;
    for (const Auction& a : *program_.TheAuctions)
      if (a.MyBidStatus().trimmed() == QLatin1String("PENDING")) return true;
    return false;
  };
  if (!runShutdown(deps, closingForSignal_ ? CloseMode::Signal : CloseMode::Interactive)) {
    event->ignore();
    return;
  }
  closed_ = true;
  tmrRefresh_->stop();
  event->accept();
  QCoreApplication::quit();
}

void frmAuctions::applyGeometry(const WindowGeometry& geometry) {
  resize(std::max(twips(geometry.widthTwips), twips(kMinWindowWidth)),
         std::max(twips(geometry.heightTwips), twips(kMinWindowHeight)));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  if (geometry.state == 2) setWindowState(Qt::WindowMaximized);
  if (geometry.state == 1) setWindowState(Qt::WindowMinimized);
}

void frmAuctions::showSplash(const QString& caption) {
  splash_ = std::make_unique<frmSplash>();
  splash_->setLoadingCaption(caption);
  splash_->show();
  QCoreApplication::processEvents();
}

void frmAuctions::setSplashCaption(const QString& caption) {
  if (splash_) splash_->setLoadingCaption(caption);
}

void frmAuctions::closeSplash() { splash_.reset(); }

void frmAuctions::setDeleteAndUpdateEnabled(bool enabled) {
  action(QStringLiteral("mnuActionRowDelete"))->setEnabled(enabled);
  action(QStringLiteral("mnuActionUpdateRow"))->setEnabled(enabled);
}

void frmAuctions::populateRecentFilesMenu() {
  const QStringList captions = recent_.menuCaptions();
  for (int i = 0; i < recentActions_.size(); ++i) {
    recentActions_[i]->setText(captions.value(i));
    recentActions_[i]->setVisible(i < captions.size());
  }
  recentSeparator_->setVisible(!captions.isEmpty());
}

CloseWarningAnswer frmAuctions::askCloseWarning() {
  frmCloseWarning warning(this);
  CloseWarningAnswer answer;
  withRefreshTimerOff([&] {
    answer.yes = warning.exec() == QDialog::Accepted;
    answer.doNotShowAgain = warning.doNotShowAgain();
  });
  return answer;
}

bool frmAuctions::isMinimised() const { return isMinimized() || (tray_ && isHidden()); }

WindowGeometry frmAuctions::currentGeometry() const {
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  WindowGeometry g;
  g.widthTwips = pixelsToTwipsOf(normal.width());
  g.heightTwips = pixelsToTwipsOf(normal.height());
  g.state = isMinimised() ? 1 : isMaximized() ? 2 : 0;
  return g;
}

void frmAuctions::removeTrayIcon() {
  if (tray_) tray_->hide();
}

void frmAuctions::closeOtherWindows() {
  if (alertWindow_) alertWindow_->close();
  if (help_) help_->close();
  if (QWidget* options = sellerTools_->synchronizationOptions()) options->close();
}

// --- the list -------------------------------------------------------------

Auctions* frmAuctions::current() { return program_.TheAuctions.get(); }

Auctions& frmAuctions::replaceWithNew() {
  program_.TheAuctions.reset();  // the old list saves itself
  AuctionsDependencies deps;
  deps.operations = &program_.auctionOperations();
  deps.progress = this;
  deps.fileView = this;
  deps.statusPanel = this;
  program_.TheAuctions = std::make_unique<Auctions>(deps);
  if (pendingLock_) program_.TheAuctions->holdLock(std::move(pendingLock_));
  return *program_.TheAuctions;
}

QString frmAuctions::fileDialog(bool open, const QString& filter, const QString& folder) {
  if (!scriptedFileAnswer_.isNull()) {
    const QString answer = scriptedFileAnswer_;
    scriptedFileAnswer_ = QString();
    return answer;
  }
  return open ? QFileDialog::getOpenFileName(this, QStringLiteral("Open"), folder, qtFilter(filter),
                                             nullptr, QFileDialog::ReadOnly)
              : QFileDialog::getSaveFileName(
                    this,
                    filter == QLatin1String(kExportFileFilter) ? QStringLiteral("Export for Excel")
                                                               : QStringLiteral("Save As"),
                    folder, qtFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite);
}

QString frmAuctions::chooseFileToOpen(const QString& filter, const QString& folder) {
  const QString path = fileDialog(true, filter, folder);
  return path.isEmpty() || lockFileToOpen(path) ? path : QString();
}

QString frmAuctions::chooseFileToSave(const QString& filter, const QString& folder) {
  // Export writes elsewhere and keeps the list where it is; Save As moves
  // the list to the new name, which must not be open in another program.
  const QString path = fileDialog(false, filter, folder);
  if (path.isEmpty() || filter == QLatin1String(kExportFileFilter)) return path;
  return lockFileToOpen(path.trimmed()) ? path : QString();
}

bool frmAuctions::lockFileToOpen(const QString& path) {
  pendingLock_.reset();
  if (program_.TheAuctions && program_.TheAuctions->FileName() == path)
    return true;  // held already
  auto lock = std::make_unique<AuctionsFileLock>(path);
  if (!lock->tryLock() && !lock->heldElsewhere()) {
    LogIt(QStringLiteral("frmAuctions.OpenAuctionsFile"),
          path + QStringLiteral(" could not be locked: ") + lock->failure());
    showMessage(MessageSpec{
        QStringLiteral("The auctions file ") + path + QStringLiteral(" could not be locked (") +
            lock->failure() +
            QStringLiteral("). Bid Warden does not open a file that another program could change "
                           "at the same time."),
        IMessageBox::Icon::Exclamation, QStringLiteral("Auctions File Not Opened")});
    return false;
  }
  if (!lock->isLocked()) {
    const QString holder = lock->holder();
    LogIt(QStringLiteral("frmAuctions.OpenAuctionsFile"),
          path + QStringLiteral(" is open in ") +
              (holder.isEmpty() ? QStringLiteral("another program") : holder));
    showMessage(MessageSpec{
        QStringLiteral("The auctions file ") + path + QStringLiteral(" is open in ") +
            (holder.isEmpty() ? QStringLiteral("another program") : holder) +
            QStringLiteral(". Close it there first; Bid Warden does not open a file that "
                           "another program may be changing."),
        IMessageBox::Icon::Exclamation, QStringLiteral("Auctions File In Use")});
    return false;
  }
  pendingLock_ = std::move(lock);
  return true;
}

// --- what the refresh cycle shows ---------------------------------------------

void frmAuctions::setCountdownText(const QString& text) {
  if (!text.isEmpty()) panel2_->setText(text);
}

void frmAuctions::setClockEstimateText(const QString& text) {
  if (clockPanel_->text() != text) clockPanel_->setText(text);
  clockPanel_->setVisible(!text.isEmpty());
}

void frmAuctions::setRefreshButtonEnabled(bool enabled) { cmdRefresh_->setEnabled(enabled); }

void frmAuctions::setAddButtonEnabled(bool enabled) { cmdAddAuction_->setEnabled(enabled); }

QString frmAuctions::itemNumberText() const { return txtItemNumber_->text(); }

void frmAuctions::setBusyPointer(bool busy) {
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void frmAuctions::gridRepainted() { grid_->viewport()->update(); }

bool frmAuctions::isAlertWindowVisible() const { return alertWindow_ && alertWindow_->isVisible(); }

void frmAuctions::bringAlertWindowToTop() {
  if (alertWindow_) alertWindow_->raise();
}

void frmAuctions::setRefreshTimerEnabled(bool enabled) {
  if (enabled) tmrRefresh_->start();
  else tmrRefresh_->stop();
}

void frmAuctions::setSnipeTimerEnabled(bool enabled) {
  if (enabled) scheduler_->start();
  else scheduler_->stop();
}

// --- what the snipe scheduler asks of the window --------------------------------

bool frmAuctions::refreshTimerActive() const { return tmrRefresh_->isActive(); }

void frmAuctions::setRefreshTimerActive(bool active) { setRefreshTimerEnabled(active); }

void frmAuctions::PopulateGrid() { refresh_.PopulateGrid(); }

void frmAuctions::RefreshAll() { refresh_.cmdRefresh_Click(); }

void frmAuctions::enableRefreshAndAdd() {
  cmdRefresh_->setEnabled(true);
  cmdAddAuction_->setEnabled(!txtItemNumber_->text().isEmpty());
}

void frmAuctions::saveAuctions() {
  if (program_.TheAuctions) program_.TheAuctions->Save();
}

void frmAuctions::openTimeSynchronizationOptions() {
  sellerTools_->openTimeSynchronizationOptions();
}

void frmAuctions::RaiseAlert(const QString& message) { alerts_.RaiseAlert(message); }

// --- alerts ---------------------------------------------------------------

bool frmAuctions::isMainWindowMinimised() const { return isMinimised(); }

void frmAuctions::restoreMainWindowFromTray() {
  if (tray_ && isHidden()) alertFromTray_ = true;
  restoreFromTray();
}

void frmAuctions::restoreFromTray() {
  ForceForegroundWindow();
  showNormal();
  QCoreApplication::processEvents();
}

void frmAuctions::forceMainWindowToForeground() { ForceForegroundWindow(); }

void frmAuctions::showAlertWindow(const QString& text, const AlertWindowLayout& layout) {
  if (!alertWindow_) {
    alertWindow_ = new frmAlert([this] { alerts_.cmdOK_Click(); },
                                [this] { alerts_.closedByCloseBox(); }, this);
  }
  alertWindow_->showAlerts(text, layout.windowWidth, layout.windowHeight, layout.okLeft,
                           layout.okTop);
  // Raised while the window was in the tray: the desktop tells the user too.
  if (std::exchange(alertFromTray_, false) && tray_ && tray_->isVisible()) {
    const QStringList lines = alerts_.alerts().lines();
    tray_->showMessage(QStringLiteral("Auction Alert!"), lines.isEmpty() ? text : lines.last(),
                       programIcon());
  }
}

void frmAuctions::measureAlertLabel(const QString& text, int& widthTwips, int& heightTwips) {
  if (!alertWindow_) {
    alertWindow_ = new frmAlert([this] { alerts_.cmdOK_Click(); },
                                [this] { alerts_.closedByCloseBox(); }, this);
  }
  const QSize size = alertWindow_->labelSizeFor(text);
  widthTwips = pixelsToTwipsOf(size.width());
  heightTwips = pixelsToTwipsOf(size.height());
}

void frmAuctions::closeAlertWindow() {
  if (alertWindow_) alertWindow_->hide();
}

bool frmAuctions::ForceForegroundWindow() {
  if (isActiveWindow()) return true;
  if (isMinimized()) showNormal();
  else QWidget::show();
  raise();
  activateWindow();
  return isActiveWindow();
}

// --- commands ---------------------------------------------------------------

Auction* frmAuctions::auctionOfRow(int row) const {
  if (!program_.TheAuctions) return nullptr;
  const QString number = gridModel_.itemNumberAt(row);
  return number.isEmpty() ? nullptr : program_.TheAuctions->Item(number);
}

QList<int> frmAuctions::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  if (rows.isEmpty() && grid_->currentIndex().isValid())
    rows.push_back(grid_->currentIndex().row());
  return rows;
}

QString frmAuctions::selectedItemNumber() const { return gridModel_.itemNumberAt(selectionEnd()); }

Auction* frmAuctions::selectedAuction() const { return auctionOfRow(selectionEnd()); }

void frmAuctions::applyCommandStates() { commands_->EnableDisableRowOptions(); }

void frmAuctions::applyCommandStates(const CommandStates& states) {
  const std::pair<const std::optional<bool>&, const char*> map[] = {
      {states.cancelPendingBid, "mnuActionBidCancel"},
      {states.viewBidStatus, "mnuActionBidStatus"},
      {states.bid, "mnuActionBid"},
      {states.profitTracking, "mnuActionProfitTracking"},
      {states.openAuctionPages, "mnuActionOpenAuction"},
      {states.deleteRows, "mnuActionRowDelete"},
      {states.updateSelected, "mnuActionUpdateRow"},
      {states.itemNotes, "mnuActionNotes"},
  };
  for (const auto& [state, name] : map)
    if (state) action(QString::fromLatin1(name))->setEnabled(*state);
}

// The grid's Row is where a block selection started and RowSel where the
// user extended it to; the view's current index follows the extending
// click, so RowSel is the current row and Row the block's other end.
int frmAuctions::currentRow() const {
  const int current = selectionEnd();
  const QList<int> rows = selectedRows();
  if (rows.isEmpty() || current < 0) return current;
  return current == rows.first() ? rows.last() : rows.first();
}

int frmAuctions::selectionEnd() const {
  const QModelIndex current = grid_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void frmAuctions::setCurrentRow(int row) {
  if (row < 0) {
    grid_->clearSelection();
    grid_->setCurrentIndex(QModelIndex());
  } else {
    grid_->selectRow(row);
  }
}

void frmAuctions::setItemNumberText(const QString& text) {
  // Runs the box's change rule as typing does, so an emptied box turns
  // "&Add eBay Auction" off; the rule keeps a kept text as it is.
  txtItemNumber_->setText(text);
}

void frmAuctions::focusItemNumber(bool selectAll) {
  txtItemNumber_->setFocus();
  if (selectAll) txtItemNumber_->selectAll();
}

void frmAuctions::setAddIsDefault(bool addIsDefault) {
  cmdAddAuction_->setDefault(addIsDefault);
  cmdRefresh_->setDefault(!addIsDefault);
}

void frmAuctions::txtItemNumber_Change() {
  commands_->txtItemNumber_Change(txtItemNumber_->text());
  // A refresh under way keeps "&Add eBay Auction" off until it ends.
  if (!cmdRefresh_->isEnabled()) cmdAddAuction_->setEnabled(false);
}

void frmAuctions::updateSelectedRow() { commands_->mnuActionUpdate_Click(); }

void frmAuctions::bidOnAuction() {
  commands_->mnuActionBid_Click([this] {
    Auction* a = selectedAuction();
    if (!a) return;
    frmBidEntry dialog(
        BidEntryDependencies{nullptr, program_.platform().messageBox, &protocol_,
                             &program_.auctionOperations(), this, &state().ProgramSettings},
        this);
    if (dialog.load(*a)) dialog.exec();
    refresh_.PopulateGrid();
  });
}

void frmAuctions::headingClicked(int column) {
  if (!program_.TheAuctions || program_.TheAuctions->Count() == 0) return;
  const auto sort = sort_.headingClicked(column);
  if (!sort) return;
  program_.TheAuctions->Sort(sort->first, sort->second);
  refresh_.PopulateGrid();
}

// --- window events ------------------------------------------------------------

void frmAuctions::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // The columns follow the grid's own resize (eventFilter), which comes
  // after the layout has placed it.
}

void frmAuctions::resizeColumns() {
  if (!isMinimized()) fitGridColumns(*grid_);
}

void frmAuctions::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimised into the tray: out of the task bar until restored.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_)
    QTimer::singleShot(0, this, &QWidget::hide);
}

void frmAuctions::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
    refresh_.cmdRefresh_Click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool frmAuctions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtItemNumber_) {
    if (event->type() == QEvent::FocusOut) commands_->txtItemNumber_LostFocus();
    // Ctrl+V always passes, so that a copied item address can be pasted;
    // every other key goes through the number boxes' filter.
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const QChar typed = key->text().isEmpty() ? QChar() : key->text().at(0);
      // Enter, Tab and Escape are no typing: Enter adds the auction.
      const bool control =
          typed.unicode() < 32 && !QStringLiteral("\x03\b\x16\x18\x1a").contains(typed);
      if (!control && !key->matches(QKeySequence::Paste) &&
          dropNumberKey(*txtItemNumber_, *key, /*wholeNumber=*/false))
        return true;
    }
  }
  if (watched == grid_ && event->type() == QEvent::Resize) resizeColumns();
  if (watched == grid_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    lastGridButton_ = static_cast<QMouseEvent*>(event)->button();
  return QMainWindow::eventFilter(watched, event);
}

// --- helpers ----------------------------------------------------------------

void frmAuctions::withRefreshTimerOff(const std::function<void()>& dialog) {
  const bool wasOn = tmrRefresh_->isActive();
  tmrRefresh_->stop();
  try {
    dialog();
  } catch (...) {
    if (wasOn) tmrRefresh_->start();
    throw;
  }
  if (wasOn) tmrRefresh_->start();
}

IMessageBox::Answer frmAuctions::showMessage(const MessageSpec& spec) {
  IMessageBox* box = program_.platform().messageBox;
  IMessageBox::Answer answer = IMessageBox::Answer::Cancel;
  if (!box) return answer;
  withRefreshTimerOff([&] { answer = box->show(spec.text, spec.buttons, spec.icon, spec.title); });
  return answer;
}

void frmAuctions::showHelp(const QString& page) {
  if (!help_)
    help_ = new HelpWindow(
        [this](const QString& address) {
          OpenWebPage(program_.platform().shell, state().gstrPath, address,
                      state().ProgramSettings.UseOneBrowserInstance, windowMessageBox_.get());
        },
        this);
  help_->showPage(page);
}

// --- views of the list -------------------------------------------------------

QString frmAuctions::statusText(int panel) const {
  return panel == 1 ? panel1_->text() : panel2_->text();
}

QString frmAuctions::text() const { return panel1_->text(); }

void frmAuctions::setText(const QString& text) {
  panel1_->setText(text);
  panel1_->repaint();
}

void frmAuctions::processPendingMessages() { QCoreApplication::processEvents(); }

void frmAuctions::setMainCaption(const QString& caption) { setWindowTitle(caption); }

void frmAuctions::tellUnreadLinesKept(const QString& path, int lineNumber,
                                      const QString& copyPath) {
  showMessage(MessageSpec{
      copyPath.isEmpty()
          ? QStringLiteral(
                "Line %1 of %2 could not be read. The list will not be saved over that file.")
                .arg(lineNumber)
                .arg(path)
          : QStringLiteral("Line %1 of %2 could not be read; the whole file was kept as %3.")
                .arg(lineNumber)
                .arg(path, copyPath),
      IMessageBox::Icon::Exclamation, QStringLiteral("Auctions File")});
}

}  // namespace bw::gui
