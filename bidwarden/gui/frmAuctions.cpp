/*
 * The main window: it builds the auctions grid, the item-number box with its Add button, the
 * display-filter radio buttons and Refresh, and passes every user event on to the MainWindowRules
 * object returned by Program::attachWindow. It also implements the view interfaces that those
 * rules call back through. Form_Load runs the load step, showLoaded displays the window, and
 * closeEvent runs the unload before quitting the application; the destructor detaches the rules
 * last. While a refresh waits for a page, StoppableWork's input gate sends each event through
 * takesInputDuringRefreshWait, so only Stop, help and menu navigation get through.
 */
#include "frmAuctions.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "Artwork.h"
#include "NumberKeys.h"
#include "app/Program.h"
#include "gui/GridColumns.h"
#include "core/Error.h"
#include "gui/GridPresentation.h"
#include "gui/MainWindowSellerTools.h"
#include "gui/frmBidEntry.h"
#include "mainwindow/Commands.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/OpenWebPage.h"
#include "platform/InterfaceWait.h"
#include "platform/linux/DataFolder.h"
#include "settings/LogIt.h"

namespace bw::gui {

namespace {
// Converts at a fixed 15 twips per pixel; currentGeometry stores sizes this way, so a window 800
// px wide is saved as 12000.
int pixelsToTwipsOf(int pixels) { return pixels * 15; }
}  // namespace

// Members are built in declaration order, so sellerTools_ already exists when its pointer goes to
// attachWindow, and alertWindow_ reaches the alerts through a lambda because rules_ is not yet
// bound when it is built. The body runs after rules_ is bound, so buildGrid can point the grid at
// rules_.shown.
frmAuctions::frmAuctions(Program& program)
    : program_(program), statusBar_(*this),
      tray_(*this, {.restore = [this] { restoreFromTray(); },
                    .refreshAll = [this] { cmdRefresh_Click(); },
                    .exit = [this] { close(); },
                    .bringToFront = [this] { ForceForegroundWindow(); },
                    .windowInTray = [this] { return isMinimised(); }}),
      alertWindow_(*this, tray_, [this]() -> AlertCentre& { return rules_.alerts; }),
      fileDialogs_(*this), sellerTools_(std::make_unique<MainWindowSellerTools>(*this, program)),
      rules_(program.attachWindow({
          .statusBar = &statusBar_,
          .progress = this,
          .fileView = this,
          .window = this,
          .timers = this,
          .alertWindow = &alertWindow_,
          .commands = this,
          .fileDialogs = &fileDialogs_,
          .auctionsWindow = this,
          .sellerTools = sellerTools_.get(),
          // ProfitInfo carries the seller's answers into the new auction.
          .askToTrackProfit = [this] { sellerTools_->askBeforeAdd(); },
          .recentMenuChanged = [this] { populateRecentFilesMenu(); },
          .version = programVersion(),
          .updaterPath = helperProgram(QStringLiteral("Updater")),
      })) {
  setObjectName(QStringLiteral("frmAuctions"));
  setWindowTitle(tr("Bid Warden"));
  setWindowIcon(programIcon());
  buildCentralArea();
  // The menus must exist before setStopEnabled below, which looks up the Stop action through
  // menus_.
  menus_ = std::make_unique<MainWindowMenus>(*this);
  // The row-dependent items of the Action menu are re-enabled each time it opens, so they match
  // the current selection.
  connect(menus_->actionMenu(), &QMenu::aboutToShow, this,
          [this] { rules_.commands.EnableDisableRowOptions(); });
  setStopEnabled(false);
  // StoppableWork consults this gate for each event during a wait; the destructor clears it before
  // the window goes away.
  StoppableWork::setInputGate([this](QObject* receiver, QEvent* event) {
    return takesInputDuringRefreshWait(receiver, event);
  });
  tmrRefresh_ = new QTimer(this);
  // Ticks once a second, but only while setRefreshTimerEnabled has started it; RefreshCycle::tick
  // decides what each tick does.
  tmrRefresh_->setInterval(1000);
  connect(tmrRefresh_, &QTimer::timeout, this, &frmAuctions::tmrRefresh_Timer);
  setMinimumSize(twips(kMinWindowWidth), twips(kMinWindowHeight));
}

// The gate is cleared first, then the tray icon and the snipe scheduler stop, so none of them
// calls back into a window that is being destroyed.
frmAuctions::~frmAuctions() {
  StoppableWork::setInputGate({});
  tray_.removeTrayIcon();
  rules_.scheduler.stop();
  // The grid shows the rules' model, which goes with them.
  static_cast<GridPresentation*>(grid_->model())->setSourceModel(nullptr);
  // The list reports to this window; it goes (and saves) first.
  program_.detachWindow();
}

// --- the window's controls ---------------------------------------------------

void frmAuctions::buildCentralArea() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(4, 4, 4, 2);
  // buildGrid sets grid_, which the next line adds with stretch 1 so the grid takes all spare
  // height.
  buildGrid(central);
  layout->addWidget(grid_, 1);

  auto* bottom = new QHBoxLayout;
  txtItemNumber_ = new QLineEdit(central);
  txtItemNumber_->setObjectName(QStringLiteral("txtItemNumber"));
  // 1215 twips converted to pixels, plus 20 pixels.
  txtItemNumber_->setFixedWidth(twips(1215) + 20);
  txtItemNumber_->setPlaceholderText(tr("Item number"));
  txtItemNumber_->setAccessibleName(tr("Item number"));
  // eventFilter uses this to filter keys and to report when focus leaves the box.
  txtItemNumber_->installEventFilter(this);
  cmdAddAuction_ = new QPushButton(tr("&Add eBay Auction"), central);
  cmdAddAuction_->setObjectName(QStringLiteral("cmdAddAuction"));
  // Starts off; txtItemNumber_Change, setAddButtonEnabled and enableRefreshAndAdd switch it later.
  cmdAddAuction_->setEnabled(false);
  connect(txtItemNumber_, &QLineEdit::textChanged, this, &frmAuctions::txtItemNumber_Change);
  // Return adds only while the button is enabled, so an empty box or a running refresh makes
  // Return do nothing.
  connect(txtItemNumber_, &QLineEdit::returnPressed, this, [this] {
    if (cmdAddAuction_->isEnabled()) cmdAddAuction_Click();
  });
  connect(cmdAddAuction_, &QPushButton::clicked, this, &frmAuctions::cmdAddAuction_Click);
  bottom->addWidget(txtItemNumber_);
  bottom->addWidget(cmdAddAuction_);
  bottom->addSpacing(16);
  bottom->addWidget(new QLabel(tr("Display:"), central));
  filter_ = new QButtonGroup(this);
  const char* const filters[] = {QT_TR_NOOP("&All Items"), QT_TR_NOOP("Only &Open Items"),
                                 QT_TR_NOOP("Only &Closed Items")};
  // Button ids 0 to 2 are cast straight to DisplayFilter when clicked, so this order must match
  // that enum; id 0, All Items, starts checked.
  for (int i = 0; i < 3; ++i) {
    auto* option = new QRadioButton(tr(filters[i]), central);
    option->setObjectName(QStringLiteral("optDisplay%1").arg(i));
    option->setChecked(i == 0);
    filter_->addButton(option, i);
    bottom->addWidget(option);
  }
  connect(filter_, &QButtonGroup::idClicked, this,
          [this](int id) { rules_.refresh.setDisplayFilter(static_cast<DisplayFilter>(id)); });
  bottom->addStretch();
  cmdRefresh_ = new QPushButton(tr("&Refresh Now"), central);
  cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
  // Refresh is the default button at first; setAddIsDefault swaps the default between the two
  // buttons.
  cmdRefresh_->setDefault(true);
  connect(cmdRefresh_, &QPushButton::clicked, this, &frmAuctions::cmdRefresh_Click);
  bottom->addWidget(cmdRefresh_);
  layout->addLayout(bottom);
  setCentralWidget(central);
}

void frmAuctions::buildGrid(QWidget* parent) {
  grid_ = new QTableView(parent);
  grid_->setObjectName(QStringLiteral("mfgAuctions"));
  grid_->setAccessibleName(tr("Auctions"));
  // The column widths are the grid's twips; its text is a point smaller than
  // the desktop's so the bold headings fit them.
  QFont gridFont = grid_->font();
  // One point smaller, never under 7: 9 pt becomes 8, and 7.5 pt becomes 7.
  gridFont.setPointSizeF(std::max(7.0, gridFont.pointSizeF() - 1.0));
  grid_->setFont(gridFont);
  grid_->horizontalHeader()->setFont(gridFont);
  auto* presentation = new GridPresentation(gridFont, this);
  // The proxy reads rules_.shown directly; the destructor unhooks it before the rules are
  // detached.
  presentation->setSourceModel(&rules_.shown);
  grid_->setModel(presentation);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setDefaultSectionSize(20);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // ContiguousSelection keeps the selection one block, which currentRow relies on to find the
  // block's other end from its sorted first and last rows.
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setStyleSheet(
      QStringLiteral("QTableView { gridline-color: #c8d0dc; "
                     "selection-background-color: #2f6fb8; }"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  grid_->setMouseTracking(true);
  grid_->installEventFilter(this);
  grid_->viewport()->installEventFilter(this);  // which button went down (MouseDown)
  auto* header = grid_->horizontalHeader();
  header->setSectionsClickable(true);
  header->setHighlightSections(false);
  const ColumnWidths widths = startColumnWidths();
  // Start widths are in twips and are converted to pixels for each column.
  for (int c = 0; c < kGridColumnCount; ++c) grid_->setColumnWidth(c, twips(widths[c]));
  // Column 1 is kept at width 0: hidden, so no drag can widen it.
  grid_->setColumnHidden(1, true);
  // New rows or texts may need wider columns or the scroll bar: the columns
  // are sized again once the changes of this turn are in.
  auto* fitColumns = new QTimer(this);
  // A single-shot, zero-interval timer: several model signals in one event-loop turn each restart
  // it, so resizeColumns runs once after they all arrive.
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
  // EnterCell: the keyboard moves the current cell too.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { rules_.commands.EnableDisableRowOptions(); });
  // A click re-enables the row commands; a flag is toggled only by a left click in column 0 while
  // exactly one row is selected.
  connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& index) {
    rules_.commands.EnableDisableRowOptions();
    // The view reports clicks of every button; only the left one flags.
    if (lastGridButton_ == Qt::LeftButton && index.column() == 0 && selectedRows().size() == 1)
      rules_.commands.toggleFlag(index.row());
  });
  // Column 0 is left out because a click there toggles the flag; a row with no item number opens
  // nothing.
  connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (lastGridButton_ != Qt::LeftButton || index.column() == 0) return;
    const QString number = rules_.shown.itemNumberAt(index.row());
    if (!number.isEmpty()) rules_.commands.OpenAuction(number);
  });
  connect(grid_, &QTableView::customContextMenuRequested, this, &frmAuctions::showContextMenu);
}

// Right-clicking outside the grid's rows does nothing.
void frmAuctions::showContextMenu(const QPoint& at) {
  const QModelIndex index = grid_->indexAt(at);
  if (!index.isValid()) return;
  // A right-click inside the selection keeps the block, so the menu acts on all of it; outside the
  // block, only the clicked row is selected.
  if (!selectedRows().contains(index.row())) grid_->selectRow(index.row());
  rules_.commands.EnableDisableRowOptions();
  QAction* massAdd = action(QStringLiteral("mnuActionMassAddEbay"));
  // Mass add is hidden only for this popup; exec blocks until the menu closes, and then the item
  // is shown again for the menu bar.
  massAdd->setVisible(false);
  menus_->actionMenu()->exec(grid_->viewport()->mapToGlobal(at));
  massAdd->setVisible(true);
}

void frmAuctions::LoadURLMenuItems() {
  // Any exception from building the URL menu is logged and swallowed, so a bad URL list cannot
  // stop the caller.
  try {
    menus_->showUrls(urlMenuCaptions(state().gdicURLs),
                     [this](int entry) { rules_.commands.openUrl(entry); });
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.LoadURLMenuItems"));
  }
}

void frmAuctions::populateRecentFilesMenu() {
  menus_->showRecentFiles(rules_.recent.menuCaptions());
}

// --- commands that open a dialog of the window -------------------------------

void frmAuctions::mnuActionBid_Click() {
  // The rules decide whether to run this lambda. Without a selected auction nothing opens;
  // otherwise the grid is rebuilt after the dialog, even when load fails.
  rules_.commands.bid([this] {
    Auction* a = selectedAuction();
    if (!a) return;
    frmBidEntry dialog(
        {.messages = program_.platform().messageBox,
         .placer = &program_.bids(),
         .reader = &program_.auctionOperations(),
         .window = this,
         .settings = &state().ProgramSettings,
         .listInUse = &program_.listInUse(),
         .accessExplanation = [this] { return program_.biddingAccessExplanation(); }},
        this);
    if (dialog.load(*a)) dialog.exec();
    rules_.refresh.PopulateGrid();
  });
}

void frmAuctions::mnuActionProfitTracking_Click() { sellerTools_->openProfitTracking(); }
void frmAuctions::mnuActionNotes_Click() { sellerTools_->openNotes(); }
void frmAuctions::mnuActionMassAddEbay_Click() { sellerTools_->openMassAdd(); }
void frmAuctions::mnuToolsUpdate_Click() { sellerTools_->checkForUpdates(); }
void frmAuctions::mnuToolsOptions_Click() { sellerTools_->openOptions(); }

void frmAuctions::mnuHelpAbout_Click() {
  const RefreshTimerOff off(this);
  frmAbout about(
      [this] {
        IShell* shell = program_.platform().shell;
        const QString tool =
            shell ? shell->programForType(QStringLiteral("application/x-system-info")) : QString();
        // No shell, no program registered for the type, or a failed start all end in the same
        // message.
        if (tool.isEmpty() || !shell->startProgram(tool, {}))
          showMessage(MessageSpec{tr("System Information Is Unavailable At This Time"),
                                  IMessageBox::Icon::Information, tr("About Bid Warden")});
      },
      this);
  about.exec();
}

void frmAuctions::showHelp(const QString& page) {
  // The help window is made on first use and reused; help_ is a QPointer, so if that window is
  // destroyed it reads null and a new one is made.
  if (!help_)
    help_ = new HelpWindow(
        [this](const QString& address) {
          OpenWebPage(program_.platform().shell, state().gstrPath, address,
                      state().ProgramSettings.UseOneBrowserInstance, &rules_.messageBox);
        },
        this);
  help_->showPage(page);
}

void frmAuctions::openTimeSynchronizationOptions() {
  sellerTools_->openTimeSynchronizationOptions();
}

void frmAuctions::cmdAddAuction_Click() { rules_.commands.addAuction(txtItemNumber_->text()); }

void frmAuctions::txtItemNumber_Change() {
  rules_.commands.itemNumberChanged(txtItemNumber_->text());
  // A refresh under way keeps "&Add eBay Auction" off until it ends.
  if (!cmdRefresh_->isEnabled()) cmdAddAuction_->setEnabled(false);
}

void frmAuctions::headingClicked(int column) {
  // Sorting needs a non-empty list; an empty optional from the sort rules leaves the order as it
  // is.
  if (!program_.TheAuctions || program_.TheAuctions->Count() == 0) return;
  const auto sort = rules_.sort.headingClicked(column);
  if (!sort) return;
  program_.TheAuctions->Sort(sort->first, sort->second);
  rules_.refresh.PopulateGrid();
}

IMessageBox::Answer frmAuctions::showMessage(const MessageSpec& spec) {
  return rules_.messageBox.show(spec.text, spec.buttons, spec.icon, spec.title);
}

// --- start-up and shut-down --------------------------------------------------

bool frmAuctions::Form_Load(const QString& namedFile) {
  // Returns false when the auctions file is held elsewhere or the updater took over; the updater
  // case is also kept for handedOffToUpdater.
  const MainWindowRules::LoadOutcome outcome =
      rules_.load(*this, &tray_,
                  {.urlMenuChanged = [this] { LoadURLMenuItems(); },
                   .fitColumns = [this] { resizeColumns(); },
                   .namedFile = namedFile});
  handedOffToUpdater_ = outcome.handedOffToUpdater;
  return !outcome.fileHeld && !outcome.handedOffToUpdater;
}

void frmAuctions::showLoaded() {
  show();
  // A window stored as minimised is shown first and then hidden into the tray, but only when a
  // tray icon exists.
  if (isMinimized() && tray_.present()) hide();
}

void frmAuctions::takeHandOver(const QString& file) {
  // After the window has closed, a later start's request is ignored.
  if (closed_) return;
  if (isMinimised()) restoreFromTray();
  else ForceForegroundWindow();
  if (!file.isEmpty()) rules_.files.openNamed(file);
}

void frmAuctions::closeWithoutQuestions() {
  // closeEvent reads this flag to choose CloseMode::Signal over the interactive close.
  closingForSignal_ = true;
  close();
}

void frmAuctions::closeEvent(QCloseEvent* event) {
  // Once unload has run, any further close is accepted without running it again.
  if (closed_) {
    event->accept();
    return;
  }
  // Not while the list is walked (a signal arrives during a refresh): the
  // close comes once the walk is over.
  if (program_.listInUse().busy()) {
    event->ignore();
    program_.listInUse().whenFree([this] { close(); });
    return;
  }
  // When unload returns false, the window stays open and nothing has been stopped.
  if (!rules_.unload(*this, &tray_,
                     closingForSignal_ ? CloseMode::Signal : CloseMode::Interactive)) {
    event->ignore();
    return;
  }
  // closed_ is set before quitting, so a close that arrives later takes the early path above.
  closed_ = true;
  tmrRefresh_->stop();
  event->accept();
  QCoreApplication::quit();
}

void frmAuctions::applyGeometry(const WindowGeometry& geometry) {
  // Both sizes are in twips and never go under the minimum; the window is centred on the primary
  // screen, and state 2 maximises while 1 minimises, the codes currentGeometry writes.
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
  // Pending events are processed so the splash paints before the load goes on blocking.
  InterfaceWait::processPending();
}

void frmAuctions::setSplashCaption(const QString& caption) {
  if (splash_) splash_->setLoadingCaption(caption);
}

void frmAuctions::closeSplash() { splash_.reset(); }

CloseWarningAnswer frmAuctions::askCloseWarning() {
  const RefreshTimerOff off(this);
  frmCloseWarning warning(this);
  CloseWarningAnswer answer;
  answer.yes = warning.exec() == QDialog::Accepted;
  answer.doNotShowAgain = warning.doNotShowAgain();
  return answer;
}

WindowGeometry frmAuctions::currentGeometry() const {
  // While maximised, normalGeometry is stored so the next start restores the unmaximised size.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  WindowGeometry g;
  g.widthTwips = pixelsToTwipsOf(normal.width());
  g.heightTwips = pixelsToTwipsOf(normal.height());
  // A window hidden in the tray counts as minimised (1); maximised is 2; anything else is 0.
  g.state = isMinimised() ? 1 : isMaximized() ? 2 : 0;
  return g;
}

void frmAuctions::closeOtherWindows() {
  alertWindow_.close();
  if (help_) help_->close();
  if (QWidget* options = sellerTools_->synchronizationOptions()) options->close();
}

// --- what the rules show -------------------------------------------------------

void frmAuctions::setRefreshButtonEnabled(bool enabled) { cmdRefresh_->setEnabled(enabled); }

void frmAuctions::setAddButtonEnabled(bool enabled) { cmdAddAuction_->setEnabled(enabled); }

QString frmAuctions::itemNumberText() const { return txtItemNumber_->text(); }

void frmAuctions::setBusyPointer(bool busy) {
  // Qt stacks override cursors, so each call with true needs exactly one matching call with false.
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void frmAuctions::gridRepainted() { grid_->viewport()->update(); }

// Hidden while a tray icon exists counts as minimised, as does a plain minimised window.
bool frmAuctions::isMinimised() const { return isMinimized() || (tray_.present() && isHidden()); }

void frmAuctions::restoreFromTray() {
  // The alert window is told only when the window comes back from the tray, not from an ordinary
  // minimise.
  if (tray_.present() && isHidden()) alertWindow_.restoredFromTray();
  ForceForegroundWindow();
  showNormal();
  InterfaceWait::processPending();
}

bool frmAuctions::ForceForegroundWindow() {
  // The result says whether the window manager actually made the window active.
  if (isActiveWindow()) return true;
  if (isMinimized()) showNormal();
  else QWidget::show();
  raise();
  activateWindow();
  return isActiveWindow();
}

bool frmAuctions::refreshTimerEnabled() const { return tmrRefresh_->isActive(); }

void frmAuctions::setRefreshTimerEnabled(bool enabled) {
  if (enabled) tmrRefresh_->start();
  else tmrRefresh_->stop();
}

void frmAuctions::setSnipeTimerEnabled(bool enabled) {
  if (enabled) rules_.scheduler.start();
  else rules_.scheduler.stop();
}

void frmAuctions::enableRefreshAndAdd() {
  cmdRefresh_->setEnabled(true);
  cmdAddAuction_->setEnabled(!txtItemNumber_->text().isEmpty());
}

void frmAuctions::saveAuctions() {
  if (program_.TheAuctions) program_.TheAuctions->Save();
}

void frmAuctions::processPendingMessages() { InterfaceWait::processPending(); }

void frmAuctions::tellUnreadLinesKept(const QString& path, int lineNumber,
                                      const QString& copyPath) {
  // An empty copyPath means the file was not copied and will not be saved over; otherwise the
  // message names the copy.
  showMessage(MessageSpec{
      copyPath.isEmpty()
          ? tr("Line %1 of %2 could not be read. The list will not be saved over that file.")
                .arg(lineNumber)
                .arg(path)
          : tr("Line %1 of %2 could not be read; the whole file was kept as %3.")
                .arg(lineNumber)
                .arg(path, copyPath),
      IMessageBox::Icon::Exclamation, tr("Auctions File")});
}

// --- the grid's rows -------------------------------------------------------

QList<int> frmAuctions::selectedRows() const {
  // The rows come back sorted ascending. With nothing selected, the current row stands in: a
  // current index on row 4 with an empty selection gives [4]. With neither, the list is empty.
  QList<int> rows;
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows())
    rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  if (rows.isEmpty() && grid_->currentIndex().isValid())
    rows.push_back(grid_->currentIndex().row());
  return rows;
}

QString frmAuctions::selectedItemNumber() const {
  return rules_.shown.itemNumberAt(selectionEnd());
}

Auction* frmAuctions::selectedAuction() const {
  const QString number = selectedItemNumber();
  // Null when there is no list or no item number at the selection end.
  return program_.TheAuctions && !number.isEmpty() ? program_.TheAuctions->Item(number) : nullptr;
}

void frmAuctions::applyCommandStates(const CommandStates& states) {
  // An empty optional leaves its action as it is; only the states the rules set are applied.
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

void frmAuctions::setDeleteAndUpdateEnabled(bool enabled) {
  action(QStringLiteral("mnuActionRowDelete"))->setEnabled(enabled);
  action(QStringLiteral("mnuActionUpdateRow"))->setEnabled(enabled);
}

// The grid's Row is where a block selection started and RowSel where the
// user extended it to; the view's current index follows the extending
// click, so RowSel is the current row and Row the block's other end.
int frmAuctions::currentRow() const {
  // With rows 3 to 7 selected, a current row of 7 gives 3, and a current row of 3 gives 7. A
  // current row in the middle, 5, also gives 3. A lone current row returns itself, and no current
  // row gives -1.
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
  // A negative row clears both the selection and the current index, so selectionEnd then gives -1.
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
  // Exactly one of the two buttons is the default at any time.
  cmdAddAuction_->setDefault(addIsDefault);
  cmdRefresh_->setDefault(!addIsDefault);
}

// --- window events ------------------------------------------------------------

void frmAuctions::resizeColumns() {
  // Columns are not fitted while minimised.
  if (!isMinimized()) fitGridColumns(*grid_);
}

void frmAuctions::setStopEnabled(bool enabled) {
  action(QStringLiteral("mnuActionStop"))->setEnabled(enabled);
}

// While a refresh waits for a page: Esc and Stop, the menus (of whose
// commands only Stop and the help run; the others would change what the
// refresh walks), the help window and a dialog that one of those opened.
// Everything else is dropped rather than queued behind a wait that may
// last a minute.
bool frmAuctions::takesInputDuringRefreshWait(QObject* receiver, QEvent* event) {
  // Only these named actions, plus any action that opens a submenu, count as safe, so menus can
  // still be opened and browsed.
  static const QStringList safe = {
      QStringLiteral("mnuActionStop"),   QStringLiteral("tbStop"),
      QStringLiteral("mnuHelpContents"), QStringLiteral("mnuHelpIndex"),
      QStringLiteral("mnuHelpWeb"),      QStringLiteral("mnuHelpAbout"),
      QStringLiteral("tbHelp")};
  const auto safeAction = [](const QAction* a) {
    return a != nullptr && (a->menu() != nullptr || safe.contains(a->objectName()));
  };
  if (auto* a = qobject_cast<QAction*>(receiver)) return safeAction(a);
  auto* widget = qobject_cast<QWidget*>(receiver);
  if (widget == nullptr) return true;  // the window system's window: it hands on to a widget
  // While a modal dialog is up, only events for that dialog and its children pass, which includes
  // a dialog opened from help.
  if (QWidget* modal = QApplication::activeModalWidget())
    return modal == widget || modal->isAncestorOf(widget);
  if (help_ && (help_ == widget || help_->isAncestorOf(widget))) return true;
  // ShortcutOverride passes so shortcuts can be resolved; the shortcut that fires is delivered to
  // its QAction, which the action test above judges.
  if (event->type() == QEvent::ShortcutOverride) return true;
  // Esc stops the refresh from wherever the focus is in the window, also
  // when the window is not the active one and its shortcut does not fire.
  if (event->type() == QEvent::KeyPress && widget->window() == this &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      qobject_cast<QMenu*>(widget) == nullptr) {
    // Esc stops the refresh, and the key is consumed.
    rules_.refresh.stopRefresh();
    return false;
  }
  // Everything reaches the menu bar, so menus can still be opened.
  if (qobject_cast<QMenuBar*>(widget)) return true;
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    if (event->type() == QEvent::MouseButtonRelease) {
      // A release over empty space or a separator passes; a release over an item passes only when
      // that item is safe.
      const QAction* under = menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      return under == nullptr || safeAction(under);
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      // Moving about and closing; a letter would trigger its item.
      switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Escape: return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        // These keys trigger the highlighted item, so they pass only when that item is safe.
        case Qt::Key_Space: return safeAction(menu->activeAction());
        default: {
          // A letter goes through when it is the mnemonic of a safe item.
          const auto* key = static_cast<QKeyEvent*>(event);
          const QList<QAction*> items = menu->actions();
          // The key passes only when it equals Alt plus the mnemonic of an enabled, safe item.
          return std::any_of(items.begin(), items.end(), [&](const QAction* a) {
            return a->isEnabled() && safeAction(a) &&
                   QKeySequence::mnemonic(a->text()) == QKeySequence(Qt::ALT | key->key());
          });
        }
      }
    }
    // Other menu events such as mouse moves pass; Shortcut events sent to the menu are dropped.
    return event->type() != QEvent::Shortcut;
  }
  // A toolbar button follows its action: Stop and Help pass, the others do not.
  if (auto* button = qobject_cast<QToolButton*>(widget)) return safeAction(button->defaultAction());
  // Everything else is dropped, including the grid, the item box and the Add and Refresh buttons.
  return false;
}

void frmAuctions::changeEvent(QEvent* event) {
  // The base handler runs first. The hide is deferred to the next event-loop turn so the minimise
  // can finish before the window leaves the task bar.
  QMainWindow::changeEvent(event);
  // Minimised into the tray: out of the task bar until restored.
  if (event->type() == QEvent::WindowStateChange && isMinimized() && tray_.present())
    QTimer::singleShot(0, this, &QWidget::hide);
}

void frmAuctions::keyPressEvent(QKeyEvent* event) {
  // Only a plain F5 refreshes; F5 with any modifier goes on to the base class.
  if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
    cmdRefresh_Click();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool frmAuctions::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtItemNumber_) {
    // Focus leaving the box is reported, but the event is not consumed.
    if (event->type() == QEvent::FocusOut) rules_.commands.itemNumberLeft();
    // Ctrl+V always passes, so that a copied item address can be pasted;
    // every other key goes through the number boxes' filter.
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The first character the key produced, or a null QChar when it produced none.
      const QChar typed = key->text().isEmpty() ? QChar() : key->text().at(0);
      // Enter, Tab and Escape are no typing: Enter adds the auction.
      const bool control =
          typed.unicode() < 32 && !QStringLiteral("\x03\b\x16\x18\x1a").contains(typed);
      // Control characters outside the listed set, and pastes, skip the number filter. For every
      // other key dropNumberKey decides, and a true result swallows the key.
      if (!control && !key->matches(QKeySequence::Paste) &&
          dropNumberKey(*txtItemNumber_, *key, /*wholeNumber=*/false))
        return true;
    }
  }
  // A resized grid refits its columns right away.
  if (watched == grid_ && event->type() == QEvent::Resize) resizeColumns();
  // The button is recorded on press, before clicked or doubleClicked fire, so those handlers can
  // tell a left click from a right one.
  if (watched == grid_->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
    lastGridButton_ = static_cast<QMouseEvent*>(event)->button();
  // Events always go on to the base class unless a filtered key was dropped above.
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace bw::gui
