#include "frmAuctions.h"

#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "Artwork.h"
#include "SmallWindows.h"
#include "app/Program.h"
#include "app/StartupSettings.h"
#include "core/Format.h"
#include "settings/LogIt.h"
#include "time/MarketTime.h"
#include "web/Sites.h"

namespace bw::gui {

namespace {

constexpr int kColumns = 9;
const char* const kHeadings[kColumns] = {"Item #",   "",         "Brief Description of Item",
                                         "High Bid", "Bids",     "Qty",
                                         "Profit",   "My Proxy", "Time Remaining"};
const int kWidthTwips[kColumns] = {1000, 0, 4710, 1040, 550, 550, 850, 900, 1775};
const double kShares[kColumns] = {0,
                                  0,
                                  0.44964200477327,
                                  0.0988066825775656,
                                  0.0529832935560859,
                                  0.0529832935560859,
                                  0.0816229116945107,
                                  0.0859188544152745,
                                  0};
const char* const kSortFields[kColumns] = {"Number",        "",      "Description",
                                           "CurrentPrice",  "Bids",  "Quantity",
                                           "CurrentProfit", "Proxy", "EndTime"};

QColor fromWindowsRgb(std::int32_t rgb) {
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

bool isEnded(const QString& timeRemaining) {
  return timeRemaining == QLatin1String("Auction Ended") ||
         timeRemaining == QLatin1String("Item Ended");
}

QString moneyCell(const QString& currency, Money amount) {
  if (currency == QLatin1String("USD"))
    return formatNumber(amount, QStringLiteral("$###,###,###,##0.00"));
  if (currency.endsWith(QLatin1Char('$')))
    return currency + formatNumber(amount, QStringLiteral("###,###,###,##0.00"));
  return currency + formatNumber(amount, QStringLiteral(" ###,###,###,##0.00"));
}

bool userIsHighBidder(const Auction& a) {
  const QString high = a.HighBidder().trimmed();
  if (high.isEmpty()) return false;
  return high.compare(state().ProgramSettings.EbayID.trimmed(), Qt::CaseInsensitive) == 0 ||
         high.compare(a.MyBidUserID().trimmed(), Qt::CaseInsensitive) == 0;
}

}  // namespace

frmAuctions::frmAuctions(Program& program) : program_(program) {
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
      twips(2060),
      panel2_->fontMetrics().horizontalAdvance(QStringLiteral("Refresh Countdown: 00:00")) + 12));
  statusBar()->addWidget(panel1_, 1);
  statusBar()->addPermanentWidget(panel2_);
  tmrRefresh_ = new QTimer(this);
  tmrRefresh_->setInterval(1000);
  connect(tmrRefresh_, &QTimer::timeout, this, &frmAuctions::tmrRefresh_Timer);
  setMinimumSize(twips(9605), twips(2430));
}

frmAuctions::~frmAuctions() {
  if (tray_) tray_->hide();
  // The list reports to this window; it goes (and saves) first.
  program_.TheAuctions.reset();
}

// --- construction -----------------------------------------------------------

void frmAuctions::buildCentralArea() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 2);
  model_ = new QStandardItemModel(0, kColumns, this);
  grid_ = new QTableView(central);
  grid_->setObjectName(QStringLiteral("mfgAuctions"));
  grid_->setModel(model_);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setAlternatingRowColors(false);
  grid_->setShowGrid(true);
  grid_->setStyleSheet(
      QStringLiteral("QTableView { background: white; gridline-color: #c8d0dc; }"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setMouseTracking(true);
  grid_->viewport()->installEventFilter(this);
  auto* header = grid_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  for (int c = 0; c < kColumns; ++c) {
    auto* item = new QStandardItem(QString::fromLatin1(kHeadings[c]));
    item->setTextAlignment((c <= 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    model_->setHorizontalHeaderItem(c, item);
    grid_->setColumnWidth(c, twips(kWidthTwips[c]));
  }
  // Column 1 stays at width 0 whatever the user drags.
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (column == 1 && size != 0) grid_->setColumnWidth(1, 0);
  });
  connect(header, &QHeaderView::sectionClicked, this, &frmAuctions::sortByColumn);
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    EnableDisableRowOptions();
    if (index.column() == 0 && selectedRows().size() == 1) toggleFlag(index.row());
  });
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.column() == 0) return;
    if (Auction* a = auctionOfRow(index.row())) {
      const QString address = itemPageAddressForBrowser(a->Number());
      LogIt(QStringLiteral("frmAuctions.OpenAuction"),
            QStringLiteral("Opening auction page ") + address);
      OpenWebPage(address);
    }
  });
  connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = grid_->indexAt(at);
    if (!index.isValid()) return;
    if (!selectedRows().contains(index.row())) grid_->selectRow(index.row());
    EnableDisableRowOptions();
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
    if (cmdAddAuction_->isEnabled()) cmdAddAuction_Click();
  });
  connect(cmdAddAuction_, &QPushButton::clicked, this, &frmAuctions::cmdAddAuction_Click);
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
  connect(filter_, &QButtonGroup::idClicked, this, [this] { PopulateGrid(); });
  bottom->addStretch();
  cmdRefresh_ = new QPushButton(QStringLiteral("&Refresh Now"), central);
  cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
  cmdRefresh_->setDefault(true);
  connect(cmdRefresh_, &QPushButton::clicked, this, &frmAuctions::cmdRefresh_Click);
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
  auto later = [this](const QString& what) { return [this, what] { notAvailableYet(what); }; };

  fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu_->addAction(make(
      QStringLiteral("mnuFileNew"), QStringLiteral("&New"), [this] { newFile(); },
      QKeySequence(QStringLiteral("Ctrl+N"))));
  fileMenu_->addAction(make(
      QStringLiteral("mnuFileOpen"), QStringLiteral("&Open..."),
      [this] {
        withRefreshTimerOff([this] {
          const QString path =
              QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(),
                                           QStringLiteral("Auction Files (*.dat);;All Files (*)"),
                                           nullptr, QFileDialog::ReadOnly);
          if (!path.isEmpty()) openFile(path);
        });
      },
      QKeySequence(QStringLiteral("Ctrl+O"))));
  fileMenu_->addAction(make(QStringLiteral("mnuFileSaveAs"), QStringLiteral("Save &As..."), [this] {
    withRefreshTimerOff([this] {
      const QString path =
          QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QString(),
                                       QStringLiteral("Auction Files (*.dat);;All Files (*)"));
      if (!path.trimmed().isEmpty()) saveFileAs(path.trimmed());
    });
  }));
  fileMenu_->addAction(
      make(QStringLiteral("mnuFileExport"), QStringLiteral("&Export for Excel..."), [this] {
        withRefreshTimerOff([this] {
          const QString path =
              QFileDialog::getSaveFileName(this, QStringLiteral("Export"), QString(),
                                           QStringLiteral("Auction Files (*.prn);;All Files (*)"),
                                           nullptr, QFileDialog::DontConfirmOverwrite);
          if (!path.trimmed().isEmpty()) exportFile(path.trimmed());
        });
      }));
  fileMenu_->addSeparator();
  for (int i = 0; i < 5; ++i) {
    auto* recent = new QAction(this);
    recent->setObjectName(QStringLiteral("mnuRecentFiles%1").arg(i + 1));
    recent->setVisible(false);
    connect(recent, &QAction::triggered, this, [this, i] {
      const QString path = recentFiles_.value(recentFiles_.size() - 1 - i);
      if (path.isEmpty()) return;
      const QString previous = auctionsFile_;
      LogIt(QStringLiteral("frmAuctions.mnuRecentFiles_Click"),
            QStringLiteral("Opening auctions file ") + path);
      loadList(path);
      AddRecentlyUsedFile(previous);
      RemoveRecentlyUsedFile(path);
      PopulateRecentlyUsedFiles();
    });
    recentActions_.push_back(recent);
    fileMenu_->addAction(recent);
  }
  recentSeparator_ = fileMenu_->addSeparator();
  recentSeparator_->setVisible(false);
  fileMenu_->addAction(
      make(QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"), [this] { close(); }));

  actionMenu_ = menuBar()->addMenu(QStringLiteral("&Action"));
  connect(actionMenu_, &QMenu::aboutToShow, this, &frmAuctions::EnableDisableRowOptions);
  actionMenu_->addAction(make(QStringLiteral("mnuActionOpenAuction"),
                              QStringLiteral("&Open Auction Page(s)"),
                              [this] { openAuctionPages(); }));
  actionMenu_->addAction(make(
      QStringLiteral("mnuActionRowDelete"), QStringLiteral("&Delete Row(s)"),
      [this] { deleteRows(); }, QKeySequence(Qt::Key_Delete)));
  actionMenu_->addAction(make(
      QStringLiteral("mnuActionUpdateRow"), QStringLiteral("&Update Selected Row(s) Only"),
      [this] { updateSelectedRow(); }, QKeySequence(QStringLiteral("Shift+F5"))));
  actionMenu_->addSeparator();
  actionMenu_->addAction(make(QStringLiteral("mnuActionBid"),
                              QStringLiteral("&Bid on This Auction!"), [this] { bidOnAuction(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionBidCancel"),
                              QStringLiteral("&Cancel Pending Bid"),
                              [this] { cancelPendingBid(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionBidStatus"),
                              QStringLiteral("&View Bid Status"), [this] { viewBidStatus(); }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionBidHistory"),
                              QStringLiteral("View Auction's Bid &History Page"),
                              [this] { openBidHistory(); }));
  actionMenu_->addSeparator();
  actionMenu_->addAction(make(QStringLiteral("mnuActionProfitTracking"),
                              QStringLiteral("Update &Profit Tracking on Selected Row..."),
                              later(QStringLiteral("Profit tracking"))));
  actionMenu_->addAction(
      make(QStringLiteral("mnuActionNotes"), QStringLiteral("&Item Notes..."), [this] {
        LogIt(QStringLiteral("frmAuctions.mnuActionNotes_Click"),
              QStringLiteral("Opening Auction Notes Screen"));
        notAvailableYet(QStringLiteral("Item notes"));
      }));
  actionMenu_->addAction(make(QStringLiteral("mnuActionMassAddEbay"),
                              QStringLiteral("Mass Add &eBay Auctions..."), [this] {
                                LogIt(QStringLiteral("frmAuctions.mnuActionMassAddEbay_Click"),
                                      QStringLiteral("Opening Mass Add eBay form"));
                                notAvailableYet(QStringLiteral("Mass add"));
                              }));

  QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
  QMenu* urls = tools->addMenu(QStringLiteral("&Open URL"));
  urls->setObjectName(QStringLiteral("mnuToolsURL"));
  connect(urls, &QMenu::aboutToShow, this, [this, urls] {
    urls->clear();
    const auto& links = state().gdicURLs;
    if (links.Count() == 0) urls->addAction(QStringLiteral("(none)"))->setEnabled(false);
    const QStringList keys = links.Keys();
    const QList<QVariant> items = links.Items();
    for (int i = 0; i < keys.size(); ++i) {
      const QString address = items.value(i).toString();
      urls->addAction(keys[i], this, [this, address] { OpenWebPage(address); });
    }
  });
  tools->addAction(
      make(QStringLiteral("mnuToolsSynch"), QStringLiteral("&Synchronize Clock with eBay"), [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LogIt(QStringLiteral("frmAuctions.mnuToolsSynch_Click"),
              QStringLiteral("Synchronizing PC clock with eBay..."));
        program_.clockSynchronizer().SynchronizeTimeToEbay();
        LogIt(QStringLiteral("frmAuctions.mnuToolsSynch_Click"),
              QStringLiteral(" Finished synchronizing PC clock with eBay"));
        QApplication::restoreOverrideCursor();
      }));
  tools->addAction(make(QStringLiteral("mnuToolsUpdate"),
                        QStringLiteral("Check For Program &Updates"),
                        later(QStringLiteral("The update check"))));
  tools->addAction(make(QStringLiteral("mnuToolsOptions"), QStringLiteral("&Options..."),
                        later(QStringLiteral("The options"))));

  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  helpMenu->addAction(make(QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents..."),
                           [this] { showHelp(QStringLiteral("index.html")); }));
  helpMenu->addAction(make(QStringLiteral("mnuHelpIndex"), QStringLiteral("&Index..."),
                           [this] { showHelp(QStringLiteral("keywords.html")); }));
  helpMenu->addAction(make(QStringLiteral("mnuHelpWeb"),
                           QStringLiteral("Bid Warden Help on the &Web..."),
                           [this] { OpenWebPage(state().gstrHelpURL); }));
  helpMenu->addSeparator();
  helpMenu->addAction(
      make(QStringLiteral("mnuHelpAbout"), QStringLiteral("&About Bid Warden..."), [this] {
        withRefreshTimerOff([this] {
          frmAbout about(
              [this] {
                const IShell* shell = program_.platform().shell;
                const QString tool = shell ? const_cast<IShell*>(shell)->programForType(
                                                 QStringLiteral("application/x-system-info"))
                                           : QString();
                if (tool.isEmpty() || !const_cast<IShell*>(shell)->startProgram(tool, {}))
                  message(QStringLiteral("System Information Is Unavailable At This Time"), 0,
                          QStringLiteral("About Bid Warden"));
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

void frmAuctions::buildTray() {
  if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
      !QSystemTrayIcon::isSystemTrayAvailable())
    return;  // no tray here: the window stays in the task bar
  tray_ = new QSystemTrayIcon(programIcon(), this);
  tray_->setToolTip(QStringLiteral("Bid Warden"));
  auto* menu = new QMenu(this);
  menu->addAction(QStringLiteral("&Restore"), this, [this] {
    ForceForegroundWindow();
    showNormal();
  });
  menu->addAction(QStringLiteral("Refresh &All Items"), this, [this] { cmdRefresh_Click(); });
  menu->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
  tray_->setContextMenu(menu);
  connect(tray_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
              showNormal();
              ForceForegroundWindow();
            }
          });
  tray_->show();
}

QAction* frmAuctions::action(const QString& objectName) const {
  return findChild<QAction*>(objectName);
}

// --- start-up and shut-down --------------------------------------------------

void frmAuctions::applyStoredGeometry() {
  ISettingsStore* store = program_.platform().settings;
  const int height =
      store
          ? store->value(QStringLiteral("Window"), QStringLiteral("Height"), QStringLiteral("6585"))
                .toInt()
          : 6585;
  const int width =
      store
          ? store->value(QStringLiteral("Window"), QStringLiteral("Width"), QStringLiteral("11715"))
                .toInt()
          : 11715;
  const int windowState =
      store ? store->value(QStringLiteral("Window"), QStringLiteral("State"), QStringLiteral("0"))
                  .toInt()
            : 0;
  resize(std::max(twips(width), twips(9605)), std::max(twips(height), twips(2430)));
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - QPoint(this->width() / 2, this->height() / 2));
  if (windowState == 2) setWindowState(Qt::WindowMaximized);
  if (windowState == 1) setWindowState(Qt::WindowMinimized);
}

void frmAuctions::storeGeometry() {
  ISettingsStore* store = program_.platform().settings;
  if (!store) return;
  if (!isMinimized()) {
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    store->setValue(QStringLiteral("Window"), QStringLiteral("Height"),
                    QString::number(normal.height() * 15));
    store->setValue(QStringLiteral("Window"), QStringLiteral("Width"),
                    QString::number(normal.width() * 15));
  }
  store->setValue(QStringLiteral("Window"), QStringLiteral("State"),
                  QString::number(isMinimized()   ? 1
                                  : isMaximized() ? 2
                                                  : 0));
}

void frmAuctions::Form_Load() {
  const QString source = QStringLiteral("frmAuctions.Form_Load");
  applyStoredGeometry();
  const QString banner =
      QStringLiteral("# BID WARDEN STARTING (version ") + programVersion() + QStringLiteral(") #");
  LogIt(source, QString());
  LogIt(source, QString(banner.size(), QLatin1Char('#')));
  LogIt(source, banner);
  LogIt(source, QString(banner.size(), QLatin1Char('#')));
  splash_ = std::make_unique<frmSplash>();
  splash_->show();
  QCoreApplication::processEvents();
  state().StartupInProgress = true;
  tmrRefresh_->stop();
  const StartupSettings settings = GetSettings(program_.clockSynchronizer());
  colours_[0] = settings.pendingColour;
  colours_[1] = settings.outBidColour;
  colours_[2] = settings.belowReserveColour;
  colours_[3] = settings.highBidderColour;
  recentFiles_ = settings.recentFiles;
  auctionsFile_ = settings.auctionsFile;
  if (state().ProgramSettings.SynchTimeAtIntervals)
    state().gdatNextResynch = DateTime::localNow().addSeconds(
        std::llround(state().ProgramSettings.SynchTimeInterval * 60) * 60);
  if (state().gstrHelpURL.isEmpty() && program_.platform().settings)
    state().gstrHelpURL =
        program_.platform().settings->value(QStringLiteral("URLs"), QStringLiteral("HelpURL"),
                                            QStringLiteral("https://bidwarden.quorvin.com/help"));
  loadList(auctionsFile_);
  state().SuppressChangeFlags = true;
  cmdRefresh_Click();
  state().SuppressChangeFlags = false;
  state().gintSecondsSinceRefresh = 0;
  splash_.reset();
  state().StartupInProgress = false;
  tmrRefresh_->start();
  CheckScrollBar();
  sortAscending_ = true;
  PopulateRecentlyUsedFiles();
  buildTray();
}

void frmAuctions::closeWithoutQuestions() {
  closingForSignal_ = true;
  close();
}

void frmAuctions::closeEvent(QCloseEvent* event) {
  const QString source = QStringLiteral("frmAuctions.Form_Unload");
  bool pending = false;
  if (program_.TheAuctions) {
    for (const Auction& a : *program_.TheAuctions)
      if (a.MyBidStatus().trimmed() == QLatin1String("PENDING")) pending = true;
  }
  if (pending && state().ProgramSettings.WarnOfSnipesOnExit && !closingForSignal_ &&
      !closeConfirmed_) {
    frmCloseWarning warning(this);
    tmrRefresh_->stop();
    const bool yes = warning.exec() == QDialog::Accepted;
    tmrRefresh_->start();
    if (yes && warning.doNotShowAgain()) {
      state().ProgramSettings.WarnOfSnipesOnExit = false;
      if (program_.platform().settings)
        program_.platform().settings->setValue(QStringLiteral("Alerts"),
                                               QStringLiteral("WarnOfSnipesOnExit"),
                                               QStringLiteral("False"));
    }
    if (!yes) {
      event->ignore();
      return;
    }
    closeConfirmed_ = true;
  }
  tmrRefresh_->stop();
  if (tray_) tray_->hide();
  program_.TheAuctions.reset();  // saves the list
  storeGeometry();
  LogIt(source, QString(26, QLatin1Char('*')));
  LogIt(source, QStringLiteral("* BID WARDEN CLOSING *"));
  LogIt(source, QString(26, QLatin1Char('*')));
  if (alertWindow_) alertWindow_->close();
  if (help_) help_->close();
  event->accept();
  QCoreApplication::quit();
}

// --- refresh --------------------------------------------------------------

void frmAuctions::tmrRefresh_Timer() {
  const QString source = QStringLiteral("frmAuctions.tmrRefresh_Timer");
  ProcessState& s = state();
  const auto& settings = s.ProgramSettings;
  if (s.gblnCountdownActive && !refreshing_) {
    ++s.gintSecondsSinceRefresh;
    const int interval = settings.RefreshMinutes * 60 + settings.RefreshSeconds;
    const int remaining = interval - s.gintSecondsSinceRefresh;
    if (interval == 0) panel2_->setText(QStringLiteral("Auto-refresh off"));
    else if (remaining >= 0)
      panel2_->setText(QStringLiteral("Refresh Countdown: %1:%2")
                           .arg(remaining / 60)
                           .arg(remaining % 60, 2, 10, QLatin1Char('0')));
    if (remaining <= 0 && interval > 0 && program_.TheAuctions) {
      long open = 0;
      DateTime earliest = DateTime::fromParts(3000, 1, 1);
      bool anyPending = false;
      for (const Auction& a : *program_.TheAuctions) {
        if (!isEnded(a.TimeRemaining())) ++open;
        if (a.MyBidStatus().trimmed() == QLatin1String("PENDING") &&
            !isEnded(a.EndTime().trimmed())) {
          anyPending = true;
          earliest = std::min(earliest, a.MyBidWhenToPlace());
        }
      }
      if (anyPending && MarketplaceNow() >= earliest.addSeconds(-5 * open)) {
        if (panel1_->text().trimmed().isEmpty())
          panel1_->setText(QStringLiteral("Suspending refresh because a bid is scheduled to be "
                                          "placed in the next %1 seconds or less...")
                               .arg(5 * open));
        if (suspendLogMarker_ != QLatin1String("SUSPENDING REFRESH")) {
          LogIt(source, QStringLiteral("SUSPENDING REFRESH BECAUSE A BID IS TO BE PLACED IN THE "
                                       "NEXT %1 SECONDS OR LESS...")
                            .arg(5 * open));
          suspendLogMarker_ = QStringLiteral("SUSPENDING REFRESH");
        }
      } else {
        if (panel1_->text().trimmed().startsWith(QLatin1String("Suspending refresh")))
          panel1_->clear();
        cmdRefresh_Click();
      }
    }
  }
  if (settings.SynchTimeAtIntervals && DateTime::localNow() >= s.gdatNextResynch) {
    LogIt(source, QStringLiteral("Time to re-synch PC clock with eBay's..."));
    program_.clockSynchronizer().SynchronizeTimeToEbay();
    LogIt(source, QStringLiteral("Done re-synching clock"));
    s.gdatNextResynch =
        DateTime::localNow().addSeconds(std::llround(settings.SynchTimeInterval * 60) * 60);
    LogIt(source, QStringLiteral("Next re-synch at ") + s.gdatNextResynch.toText());
  }
}

void frmAuctions::cmdRefresh_Click() {
  if (refreshing_ || !program_.TheAuctions) return;  // a tick inside a refresh
  refreshing_ = true;
  LogIt(QStringLiteral("frmAuctions.cmdRefresh.Click"),
        QStringLiteral("Refreshing Auctions Grid..."));
  state().gblnCountdownActive = false;
  cmdRefresh_->setEnabled(false);
  cmdAddAuction_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool allRead = program_.TheAuctions->UpdateAuctions();
  if (allRead) {
    panel1_->clear();
    QString time = QLocale::system().toString(DateTime::localNow().toQDateTime().time(),
                                              QStringLiteral("hh:mm:ss AP"));
    if (time.startsWith(QLatin1Char('0'))) time.remove(0, 1);
    lastRefreshTime_ = time;
  } else {
    if (state().ProgramSettings.PlaySounds && program_.platform().beep)
      program_.platform().beep->beep();
    panel1_->setText(QStringLiteral("There was an error getting auction data!  ") +
                     (lastRefreshTime_.trimmed().isEmpty()
                          ? QStringLiteral("Auction information displayed may not be current!")
                          : QStringLiteral("Last successfull refresh was at ") + lastRefreshTime_));
  }
  PopulateGrid();
  state().gintSecondsSinceRefresh = 0;
  state().gblnCountdownActive = true;
  cmdRefresh_->setEnabled(true);
  cmdAddAuction_->setEnabled(!txtItemNumber_->text().isEmpty());
  QApplication::restoreOverrideCursor();
  EnableDisableRowOptions();
  LogIt(QStringLiteral("cmdRefresh.Click"), QStringLiteral("Finished Refreshing Auctions Grid"));
  refreshing_ = false;
}

void frmAuctions::PopulateGrid() {
  LogIt(QStringLiteral("frmAuctions.PopulateGrid"),
        QStringLiteral("Populating auctions grid entries"));
  model_->removeRows(0, model_->rowCount());
  if (!program_.TheAuctions) return;
  const int shown = filter_->checkedId();
  int row = 0;
  for (Auction& a : *program_.TheAuctions) {
    if (a.BidsChangeFlag()) changeStep(a);
    a.setBidsChangeFlag(false);
    const bool closed = a.TimeRemaining().toUpper().contains(QLatin1String("END"));
    if ((shown == 1 && closed) || (shown == 2 && !closed)) continue;
    model_->insertRow(row);
    fillRow(row, a);
    ++row;
  }
  CheckScrollBar();
  if (alertWindow_ && alertWindow_->isVisible()) alertWindow_->raise();
  if (program_.TheAuctions->Count() > 0) program_.TheAuctions->Save();
  EnableDisableRowOptions();
}

void frmAuctions::fillRow(int row, Auction& a) {
  const bool notesIcon = !a.Notes().trimmed().isEmpty() && state().ProgramSettings.ShowIcons;
  QString description =
      (notesIcon ? QStringLiteral("     ") : QString()) + a.Description().trimmed();
  if (a.AuctionCurrency() != QLatin1String("USD") && a.PriceInUSD() != Money())
    description += QStringLiteral(" (") +
                   formatNumber(a.PriceInUSD(), QStringLiteral("$###,###,###,##0.00")) +
                   QLatin1Char(')');
  if (a.ReserveStatus() == QLatin1String("RESERVE NOT MET"))
    description += QStringLiteral(" (reserve not met)");
  else if (a.ReserveStatus() == QLatin1String("RESERVE MET"))
    description += QStringLiteral(" (reserve met)");
  const QString texts[kColumns] = {
      a.Number().trimmed(),
      QString(),
      description,
      moneyCell(a.AuctionCurrency(), a.CurrentPrice()),
      a.Bids() == -1 ? QStringLiteral("N/A") : QString::number(a.Bids()),
      formatNumber(static_cast<long long>(a.Quantity()), QStringLiteral("########0")),
      a.TrackingProfit() ? formatNumber(a.CurrentProfit(), QStringLiteral("$###,###,###,##0.00"))
                         : QStringLiteral("N/A"),
      a.MyBidAmount() > Money() ? moneyCell(a.AuctionCurrency(), a.MyBidAmount())
                                : QStringLiteral("N/A"),
      a.TimeRemaining().trimmed(),
  };
  // Emphasis, each step over the one before.
  const QString status = a.MyBidStatus().trimmed();
  bool bold =
      a.Flagged() || a.Description() == QLatin1String("** ERROR: AUCTION INVALID OR CANCELLED **");
  QColor background = Qt::white;
  if (status == QLatin1String("PENDING")) background = fromWindowsRgb(colours_[0]);
  else if (userIsHighBidder(a) && a.ReserveStatus().trimmed() == QLatin1String("RESERVE NOT MET"))
    background = fromWindowsRgb(colours_[2]);
  else if (userIsHighBidder(a)) background = fromWindowsRgb(colours_[3]);
  else if (status == QLatin1String("OUTBID") || status == QLatin1String("BAD PASSWORD") ||
           status == QLatin1String("BIDDER BLOCKED"))
    background = fromWindowsRgb(colours_[1]);
  else if (a.HighBidder().toUpper() == QLatin1String("PRIVATE AUCTION") &&
           status == QLatin1String("PLACED"))
    background = fromWindowsRgb(colours_[3]);
  else if (status == QLatin1String("PLACED")) background = fromWindowsRgb(colours_[1]);
  QColor foreground = Qt::black;
  const bool error = status == QLatin1String("ERROR") || status == QLatin1String("CONNECTION DOWN");
  if (error) {
    foreground = QColor(255, 0, 0);
    bold = true;
  }
  if (a.AlertRaised()) {
    if (alertWindow_ && alertWindow_->isVisible()) foreground = QColor(0, 0, 255);
    else a.setAlertRaised(false);
  }
  if (a.LastRefreshFailed() && !error) {
    foreground = QColor(0x80, 0x80, 0x80);
    bold = true;
  }
  for (int c = 0; c < kColumns; ++c) {
    auto* item = new QStandardItem(texts[c]);
    item->setTextAlignment((c <= 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    if (c >= 2) {
      item->setBackground(background);
      item->setForeground(foreground);
      QFont font = grid_->font();
      font.setBold(bold);
      item->setFont(font);
    }
    if (c == 2 && notesIcon) item->setIcon(QIcon(artwork(QStringLiteral("notes.png"))));
    if (c == 0 || c == 2) {
      QString notes = a.Notes().trimmed();
      item->setToolTip(notes.replace(QLatin1String("&!"), QLatin1String("  ")));
    }
    model_->setItem(row, c, item);
  }
}

void frmAuctions::changeStep(Auction& a) {
  const auto& s = state().ProgramSettings;
  if (s.AlertNone || s.AlertSnipeResultOnly || state().SuppressChangeFlags) {
    if (s.PlaySounds && !playWave(s.BidChangeSoundFile) && program_.platform().beep)
      program_.platform().beep->beep();
    return;
  }
  const QString high = a.HighBidder().trimmed();
  const bool won = isEnded(a.TimeRemaining()) &&
                   a.ReserveStatus() != QLatin1String("RESERVE NOT MET") && !high.isEmpty() &&
                   (high == a.MyBidUserID().trimmed() || high == s.EbayID.trimmed());
  QString text;
  if (won) {
    const QString price =
        a.AuctionCurrency() == QLatin1String("USD")
            ? formatNumber(a.CurrentPrice(), QStringLiteral("$###,###,###.00"))
            : a.AuctionCurrency() +
                  formatNumber(a.CurrentPrice(), QStringLiteral(" ###,###,###.00"));
    text = QStringLiteral("*** CONGRATULATIONS!!! You won eBay auction ") + a.Number() +
           QStringLiteral(" - ") + a.Description().trimmed() + QStringLiteral(" for ") + price;
  } else {
    text = QStringLiteral("Bid change in eBay auction ") + a.Number() + QStringLiteral(" - ") +
           a.Description().trimmed();
  }
  if (s.AlertAllChanges) {
    RaiseAlert(text);
    a.setAlertRaised(true);
  } else if (s.AlertMyAuctions) {
    if (a.MyBidAmount() > Money() || s.EbayID.trimmed() == a.Seller().trimmed()) {
      RaiseAlert(text);
      a.setAlertRaised(true);
    }
  } else if (s.AlertOutBid && a.MyBidStatus().trimmed() == QLatin1String("OUTBID")) {
    RaiseAlert(QStringLiteral("You were outbid on item ") + a.Number());
    a.setAlertRaised(true);
  }
}

void frmAuctions::CheckScrollBar() {
  // The last column takes what the others leave, beside the scroll bar
  // when it shows; the header does that as the grid changes size.
  grid_->horizontalHeader()->setStretchLastSection(true);
}

void frmAuctions::ResizeControls() {
  const int available = twips(std::max(0, width() * 15 - 250 - 1005));
  for (int c = 2; c <= 7; ++c) grid_->setColumnWidth(c, static_cast<int>(available * kShares[c]));
  CheckScrollBar();
}

void frmAuctions::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!isMinimized()) ResizeControls();
}

void frmAuctions::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimised into the tray: out of the task bar until restored.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_)
    QTimer::singleShot(0, this, &QWidget::hide);
}

void frmAuctions::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
    cmdRefresh_Click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool frmAuctions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtItemNumber_ && event->type() == QEvent::FocusOut) cmdRefresh_->setDefault(true);
  return QMainWindow::eventFilter(watched, event);
}

// --- alerts ---------------------------------------------------------------

bool frmAuctions::playWave(const QString& file) {
  ISoundPlayer* sound = program_.platform().sound;
  return sound && sound->playWave(file);
}

void frmAuctions::RaiseAlert(const QString& message) {
  LogIt(QStringLiteral("frmAuctions.RaiseAlert"), QStringLiteral("Displaying alert screen"));
  const QDateTime now = DateTime::localNow().toQDateTime();
  const QString line =
      QLocale::c().toString(now, QStringLiteral("M/d h:mm:ss AP")) + QStringLiteral(": ") + message;
  alerts_.push_back(line);
  if (isMinimized() || isHidden()) {
    showNormal();
    QCoreApplication::processEvents();
    if (tray_ && tray_->isVisible())
      tray_->showMessage(QStringLiteral("Auction Alert!"), message, programIcon());
  }
  ForceForegroundWindow();
  const auto& s = state().ProgramSettings;
  IBeep* beep = program_.platform().beep;
  if (!s.PlaySounds) {
    if (beep) beep->beep();
  } else {
    const bool winner = line.toUpper().contains(QLatin1String("CONGRATULATIONS"));
    if (!playWave(winner ? s.AuctionWinnerSoundFile : s.BidChangeSoundFile) && beep) beep->beep();
  }
  if (!alertWindow_) {
    alertWindow_ = new frmAlert(alerts_, this);
    alertWindow_->setAttribute(Qt::WA_DeleteOnClose);
  }
  alertWindow_->show();
  alertWindow_->ShowAlerts();
}

bool frmAuctions::ForceForegroundWindow() {
  if (isMinimized()) showNormal();
  else show();
  raise();
  activateWindow();
  return isActiveWindow();
}

// --- command states and row commands -----------------------------------------

Auction* frmAuctions::auctionOfRow(int row) const {
  if (!program_.TheAuctions || row < 0 || row >= model_->rowCount()) return nullptr;
  const QStandardItem* item = model_->item(row, 0);
  return item ? program_.TheAuctions->Item(item->text()) : nullptr;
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

void frmAuctions::EnableDisableRowOptions() {
  const QList<int> rows = selectedRows();
  Auction* a = rows.isEmpty() ? nullptr : auctionOfRow(rows.last());
  const bool any = program_.TheAuctions && program_.TheAuctions->Count() > 0;
  for (const char* name :
       {"mnuActionOpenAuction", "mnuActionRowDelete", "mnuActionUpdateRow", "mnuActionNotes"})
    action(QString::fromLatin1(name))->setEnabled(any);
  if (!a) {
    for (const char* name :
         {"mnuActionBidCancel", "mnuActionBidStatus", "mnuActionBid", "mnuActionProfitTracking"})
      action(QString::fromLatin1(name))->setEnabled(false);
    return;
  }
  const bool pending = a->MyBidStatus().trimmed() == QLatin1String("PENDING");
  const QString remaining = a->TimeRemaining().trimmed();
  const bool over = isEnded(remaining);
  action(QStringLiteral("mnuActionProfitTracking"))->setEnabled(true);
  action(QStringLiteral("mnuActionBidCancel"))->setEnabled(pending);
  action(QStringLiteral("mnuActionBidStatus"))->setEnabled(pending);
  action(QStringLiteral("mnuActionBid"))->setEnabled(!over);
  action(QStringLiteral("mnuActionUpdateRow"))->setEnabled(!over);
}

void frmAuctions::txtItemNumber_Change() {
  QString text = txtItemNumber_->text();
  QString replaced = text;
  if (text.toUpper().startsWith(QLatin1String("HTTP://")) ||
      text.toUpper().startsWith(QLatin1String("HTTPS://"))) {
    const int at = text.toUpper().indexOf(QLatin1String("ITEM="));
    replaced.clear();
    if (at >= 0)
      for (int i = at + 5; i < text.size() && text[i].isDigit(); ++i) replaced += text[i];
  } else {
    bool numeric = false;
    text.trimmed().toLongLong(&numeric);
    if (!numeric) replaced.clear();
  }
  if (replaced != text) {
    QSignalBlocker block(txtItemNumber_);
    txtItemNumber_->setText(replaced);
  }
  const bool any = !txtItemNumber_->text().isEmpty();
  cmdAddAuction_->setEnabled(any && !refreshing_);
  cmdAddAuction_->setDefault(any);
  cmdRefresh_->setDefault(!any);
}

void frmAuctions::cmdAddAuction_Click() {
  const QString source = QStringLiteral("cmdAddAuction.Click");
  LogIt(source, QStringLiteral("Adding auction..."));
  const QString number = txtItemNumber_->text().trimmed();
  if (!program_.TheAuctions) return;
  if (program_.TheAuctions->Exists(number)) {
    message(QStringLiteral("Auction ") + number + QStringLiteral(" is already loaded"), 2,
            QStringLiteral("Invalid"));
    txtItemNumber_->clear();
    txtItemNumber_->setFocus();
    return;
  }
  program_.TheAuctions->Add(number, 1);
  if (!program_.TheAuctions->Exists(number)) {
    message(QStringLiteral("Unable to add auction.  Possible reasons are an invalid auction number "
                           "or a problem with "
                           "the auction site."),
            2, QStringLiteral("Error"));
    txtItemNumber_->setFocus();
    txtItemNumber_->selectAll();
    return;
  }
  state().SuppressChangeFlags = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PopulateGrid();
  QApplication::restoreOverrideCursor();
  state().SuppressChangeFlags = false;
  txtItemNumber_->clear();
  LogIt(source, QStringLiteral("Finished adding auction"));
}

void frmAuctions::deleteRows() {
  const QString source = QStringLiteral("mnuActionRowDelete.Click");
  const QList<int> rows = selectedRows();
  if (rows.isEmpty() || !program_.TheAuctions) return;
  QStringList numbers;
  for (int r : rows) numbers.push_back(model_->item(r, 0)->text());
  if (state().ProgramSettings.ConfirmDelete) {
    QString question;
    if (numbers.size() == 1) {
      const Auction* a = program_.TheAuctions->Item(numbers.first());
      question = QStringLiteral("Are you sure you wish to delete item ") + numbers.first() +
                 QStringLiteral(" - ") + (a ? a->Description() : QString()) + QLatin1Char('?');
    } else {
      question = QStringLiteral("Are you sure you wish to delete the following items: ") +
                 numbers.join(QStringLiteral(", ")) + QLatin1Char('?');
    }
    if (!ask(question, QStringLiteral("Delete Confirmation"))) return;
  }
  for (const QString& number : numbers) {
    LogIt(source, QStringLiteral("Removing auction #") + number + QStringLiteral("..."));
    model_->removeRow(model_->findItems(number, Qt::MatchExactly, 0).value(0)->row());
    program_.TheAuctions->Remove(number);
    LogIt(source, QStringLiteral("Successfully removed auction#") + number);
  }
  CheckScrollBar();
  program_.TheAuctions->Save();
  grid_->clearSelection();
  EnableDisableRowOptions();
}

void frmAuctions::updateSelectedRow() {
  const QList<int> rows = selectedRows();
  Auction* a = rows.isEmpty() ? nullptr : auctionOfRow(rows.last());
  if (!a) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (program_.TheAuctions->UpdateAuctions(a->Number())) {
    panel1_->clear();
  } else {
    if (state().ProgramSettings.PlaySounds && program_.platform().beep)
      program_.platform().beep->beep();
    panel1_->setText(QStringLiteral("There was an error getting auction data!"));
  }
  PopulateGrid();
  QApplication::restoreOverrideCursor();
}

void frmAuctions::openAuctionPages() {
  for (int row : selectedRows()) {
    if (Auction* a = auctionOfRow(row)) {
      const QString address = itemPageAddressForBrowser(a->Number());
      LogIt(QStringLiteral("frmAuctions.OpenAuction"),
            QStringLiteral("Opening auction page ") + address);
      OpenWebPage(address);
    }
  }
}

void frmAuctions::openBidHistory() {
  const QList<int> rows = selectedRows();
  if (Auction* a = rows.isEmpty() ? nullptr : auctionOfRow(rows.last()))
    OpenWebPage(bidHistoryAddressForBrowser(a->Number()));
}

void frmAuctions::bidOnAuction() {
  const QList<int> rows = selectedRows();
  Auction* a = rows.isEmpty() ? nullptr : auctionOfRow(rows.last());
  if (!a) return;
  if (a->EBayNonAuctionItem()) {
    message(QStringLiteral("This item is a fixed price listing and does not accept \"bids\". Bid "
                           "Warden can not place "
                           "bids on eBay \"Fixed Price\" items.  The ability to make instant "
                           "purchases on this type of "
                           "item is planned to be added in the next update of Bid Warden."),
            3, QStringLiteral("Fixed Price Listings Don't Accept \"Bids\""));
    return;
  }
  if (a->MinimumBid() >= Money::fromWhole(15000) || a->PriceInUSD() >= Money::fromWhole(15000)) {
    message(QStringLiteral("The minimum bid for this item is at or above $15,000. Bid Warden can "
                           "not place bids this "
                           "high due to extra validation information that eBay requires for bids "
                           "of $15,000 or higher."),
            3, QStringLiteral("Minimum Bid Too High"));
    return;
  }
  notAvailableYet(QStringLiteral("Bidding from the window"));
}

void frmAuctions::cancelPendingBid() {
  const QList<int> rows = selectedRows();
  Auction* a = rows.isEmpty() ? nullptr : auctionOfRow(rows.last());
  if (!a) return;
  const QString source = QStringLiteral("mnuActionBidCancel.Click");
  LogIt(source,
        QStringLiteral("Removing pending bid on item ") + a->Number() + QStringLiteral("..."));
  a->setMyBidStatus(QString());
  a->setMyBidAmount(Money());
  a->setMyBidPassword(QString());
  a->setMyBidUserID(QString());
  a->setMyBidWhenToPlace(DateTime::fromParts(3000, 1, 1));
  a->setMyBidQuantity(0);
  const QString number = a->Number();
  a->UpdateAuctionData();
  PopulateGrid();
  LogIt(source, QStringLiteral("Successfully removed pending bid on item ") + number);
}

void frmAuctions::viewBidStatus() {
  const QList<int> rows = selectedRows();
  Auction* a = rows.isEmpty() ? nullptr : auctionOfRow(rows.last());
  if (!a) return;
  const DateTime when = a->MyBidWhenToPlace();
  QString text = QStringLiteral("A maximum bid of ") +
                 moneyCell(a->AuctionCurrency(), a->MyBidAmount()) +
                 QStringLiteral(" will be placed on this auction on ") +
                 formatDateTime(when, QStringLiteral("dddd, mmmm d")) + QStringLiteral(" at ") +
                 formatDateTime(when, QStringLiteral("h:mm:ss AMPM")) +
                 QStringLiteral(" US West Coast Time (") +
                 LocalTimeOfMarketplaceTime(when).toText() + QStringLiteral(" local time)");
  if (a->Quantity() > 1)
    text += QStringLiteral(" for a quantity of ") +
            formatNumber(static_cast<long long>(a->MyBidQuantity()), QStringLiteral("#,##0"));
  text += QStringLiteral(" using eBay user ID ") + a->MyBidUserID() + QLatin1Char('.');
  message(text, 3, QStringLiteral("Pending Bid Status: \"") + a->Description() + QLatin1Char('"'));
}

void frmAuctions::sortByColumn(int column) {
  if (column == 1 || !program_.TheAuctions || program_.TheAuctions->Count() == 0) return;
  if (column == sortColumn_) sortAscending_ = !sortAscending_;
  else sortAscending_ = true;
  program_.TheAuctions->Sort(QString::fromLatin1(kSortFields[column]),
                             sortAscending_ ? QStringLiteral("ASC") : QStringLiteral("DESC"));
  PopulateGrid();
  sortColumn_ = column;
}

void frmAuctions::toggleFlag(int row) {
  Auction* a = auctionOfRow(row);
  if (!a) return;
  a->setFlagged(!a->Flagged());
  if (a->MyBidStatus().trimmed() != QLatin1String("ERROR")) {
    for (int c = 2; c < kColumns; ++c) {
      QFont font = model_->item(row, c)->font();
      font.setBold(a->Flagged());
      model_->item(row, c)->setFont(font);
    }
  }
  program_.TheAuctions->Save();
}

// --- files ----------------------------------------------------------------

void frmAuctions::loadList(const QString& path) {
  auctionsFile_ = path;
  AuctionsDependencies deps;
  deps.operations = &program_.auctionOperations();
  deps.progress = this;
  deps.fileView = this;
  deps.statusPanel = this;
  program_.TheAuctions.reset();
  program_.TheAuctions = std::make_unique<Auctions>(deps);
  program_.TheAuctions->Load(path);
  setWindowTitle(QStringLiteral("Bid Warden - ") + path);
  if (program_.platform().settings)
    program_.platform().settings->setValue(QStringLiteral("Files"), QStringLiteral("LastFile"),
                                           path);
  PopulateGrid();
}

void frmAuctions::newFile() {
  AddRecentlyUsedFile(auctionsFile_);
  PopulateRecentlyUsedFiles();
  const QString path = NextNewAuctionsFileName();
  LogIt(QStringLiteral("frmAuctions.mnuFileNew"),
        QStringLiteral("Creating new auctions file ") + path);
  loadList(path);
}

void frmAuctions::openFile(const QString& path) {
  const QString previous = auctionsFile_;
  LogIt(QStringLiteral("frmAuctions.mnuFileOpen"), QStringLiteral("Opening auctions file ") + path);
  loadList(path);
  AddRecentlyUsedFile(previous);
  PopulateRecentlyUsedFiles();
}

void frmAuctions::saveFileAs(const QString& path) {
  const QString previous = auctionsFile_;
  LogIt(QStringLiteral("frmAuctions.mnuFileSaveAs_Click"),
        QStringLiteral("Saving auctions file as ") + path);
  if (!program_.TheAuctions->Save(path)) {
    message(QStringLiteral("The auctions could not be saved as ") + path, 1,
            QStringLiteral("File Error"));
    return;
  }
  loadList(path);
  AddRecentlyUsedFile(previous);
  PopulateRecentlyUsedFiles();
}

void frmAuctions::exportFile(const QString& path) {
  if (path == auctionsFile_) {
    message(QStringLiteral("You can not save an export file to the save file name as the current "
                           "open auctions file"),
            1, QStringLiteral("File Error"));
    return;
  }
  if (QFileInfo::exists(path) &&
      !ask(QStringLiteral("The file ") + path +
               QStringLiteral(" already exists. Do you wish to replace it?"),
           QStringLiteral("Overwrite File?")))
    return;
  if (program_.TheAuctions->ExportToExcel(path))
    message(QStringLiteral("Your file has been exported to a tab-delimited file that can now be "
                           "imported into Excel"),
            3, QStringLiteral("File Exported"));
  else
    message(QStringLiteral("There was a problem exporting your file."), 1,
            QStringLiteral("Export Error"));
}

void frmAuctions::AddRecentlyUsedFile(const QString& path) {
  const QString trimmed = path.trimmed();
  if (trimmed.isEmpty()) return;
  recentFiles_.removeAll(trimmed);
  recentFiles_.push_back(trimmed);
  while (recentFiles_.size() > 5) recentFiles_.removeFirst();
  storeRecentFiles();
}

void frmAuctions::RemoveRecentlyUsedFile(const QString& path) {
  recentFiles_.removeAll(path.trimmed());
  storeRecentFiles();
}

void frmAuctions::storeRecentFiles() {
  ISettingsStore* store = program_.platform().settings;
  if (!store) return;
  for (int i = 0; i < 5; ++i)
    store->setValue(QStringLiteral("Files"), QStringLiteral("RecentFile%1").arg(i + 1),
                    recentFiles_.value(i));
}

void frmAuctions::PopulateRecentlyUsedFiles() {
  for (int i = 0; i < 5; ++i) {
    QAction* entry = recentActions_[i];
    if (i < recentFiles_.size()) {
      entry->setText(QStringLiteral("&%1 ").arg(i + 1) + recentFiles_[recentFiles_.size() - 1 - i]);
      entry->setVisible(true);
    } else {
      entry->setText(QString());
      entry->setVisible(false);
    }
  }
  recentSeparator_->setVisible(!recentFiles_.isEmpty());
}

// --- helpers ----------------------------------------------------------------

void frmAuctions::withRefreshTimerOff(const std::function<void()>& dialog) {
  tmrRefresh_->stop();
  try {
    dialog();
  } catch (...) {
    tmrRefresh_->start();
    logCurrentException(QStringLiteral("frmAuctions"));
    return;
  }
  tmrRefresh_->start();
}

void frmAuctions::message(const QString& text, int icon, const QString& title) {
  IMessageBox* box = program_.platform().messageBox;
  if (!box) return;
  const IMessageBox::Icon icons[] = {IMessageBox::Icon::None, IMessageBox::Icon::Critical,
                                     IMessageBox::Icon::Exclamation,
                                     IMessageBox::Icon::Information};
  withRefreshTimerOff([&] { box->show(text, IMessageBox::Buttons::Ok, icons[icon], title); });
}

bool frmAuctions::ask(const QString& text, const QString& title) {
  IMessageBox* box = program_.platform().messageBox;
  if (!box) return false;
  IMessageBox::Answer answer = IMessageBox::Answer::No;
  withRefreshTimerOff([&] {
    answer = box->show(text, IMessageBox::Buttons::YesNo, IMessageBox::Icon::Exclamation, title);
  });
  return answer == IMessageBox::Answer::Yes;
}

void frmAuctions::notAvailableYet(const QString& what) {
  message(what + QStringLiteral(" is not available in this version of Bid Warden yet."), 3,
          QStringLiteral("Not Available Yet"));
}

void frmAuctions::showHelp(const QString& page) {
  if (!help_) help_ = new HelpWindow(this);
  help_->showPage(page);
}

void frmAuctions::OpenWebPage(const QString& address) {
  const QString source = QStringLiteral("frmAuctions.OpenWebPage");
  IShell* shell = program_.platform().shell;
  LogIt(source, QStringLiteral("Opening URL in existing browser instance"));
  if (!shell || !shell->openUrl(address))
    LogIt(source, QStringLiteral("URL Failed (one browser option). RC = 0"));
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

void frmAuctions::setSplashCaption(const QString& caption) {
  if (splash_) splash_->setLoadingCaption(caption);
}

void frmAuctions::processPendingMessages() { QCoreApplication::processEvents(); }

void frmAuctions::setMainCaption(const QString& caption) { setWindowTitle(caption); }

void frmAuctions::tellUnreadLinesKept(const QString& path, int lineNumber,
                                      const QString& copyPath) {
  message(copyPath.isEmpty()
              ? QStringLiteral(
                    "Line %1 of %2 could not be read. The list will not be saved over that file.")
                    .arg(lineNumber)
                    .arg(path)
              : QStringLiteral("Line %1 of %2 could not be read; the whole file was kept as %3.")
                    .arg(lineNumber)
                    .arg(path, copyPath),
          2, QStringLiteral("Auctions File"));
}

}  // namespace bw::gui
