/*
 * Builds the Options dialog and the Add URL dialog it opens. frmOptions lays out six tabs, then
 * moves data in two directions: showState copies OptionsLogic fields into every widget, and
 * collect copies the widgets back. OK runs collect and then logic_.ok(). Some controls instead
 * write to the logic as they change (colour defaults, re-sync, offset, passwords, the marketplace
 * fields) and then redraw through showState, showMarketplace or showOkState. A showState call
 * overwrites any widget edit not yet in the logic, which is why the remember checkbox runs collect
 * first. frmAddURL keeps its name and address in its own logic and accepts only when that logic
 * agrees.
 */
#include "gui/frmOptions.h"
#include "gui/DialogLook.h"
#include "core/ProcessState.h"
#include "gui/NumberKeys.h"
#include <QCheckBox>
#include <QEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace bw {

namespace {

// Windows RGB (red in the low byte) and back.
QColor toQColor(long rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
// This is the inverse of toQColor; for example red 0x12, green 0x34 and blue 0x56 pack to
// 0x563412.
long fromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// The maximum length limits how many characters can be typed, and the fixed width stops short
// number boxes from stretching across their grid columns.
QLineEdit* box(QWidget* parent, int maxLength, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setMaxLength(maxLength);
  edit->setFixedWidth(width);
  return edit;
}

QLabel* wrapped(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

frmAddURL::frmAddURL(OptionsHost* host, IMessageBox* messageBox, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), logic_(host, messageBox) {
  setWindowTitle(tr("Add URL"));
  txtName = new QLineEdit(this);
  // The URL box starts with the logic's current address, while the name box starts empty.
  txtURL = new QLineEdit(logic_.address, this);
  txtURL->setMinimumWidth(320);
  cmdOK_ = new QPushButton(tr("OK"), this);
  cmdOK_->setDefault(true);
  // OK stays disabled until the first edit to either box runs the changed handler below.
  cmdOK_->setEnabled(false);
  auto* cmdCancel = new QPushButton(tr("Cancel"), this);
  auto* form = new QFormLayout;
  form->addRow(tr("Name:"), txtName);
  form->addRow(tr("URL:"), txtURL);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  txtName->installEventFilter(this);
  txtURL->installEventFilter(this);
  // One handler serves both boxes and copies both fields each time, so the logic always holds the
  // pair as it is shown.
  const auto changed = [this] {
    logic_.name = txtName->text();
    logic_.address = txtURL->text();
    cmdOK_->setEnabled(logic_.okEnabled());
  };
  connect(txtName, &QLineEdit::textChanged, this, changed);
  connect(txtURL, &QLineEdit::textChanged, this, changed);
  connect(cmdOK_, &QPushButton::clicked, this, [this] {
    if (logic_.ok()) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmAddURL::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == txtURL) {
      // Selection is deferred to the next event-loop pass so the line edit's own focus-in
      // handling, such as placing the caret for a mouse click, does not undo it. For a
      // 20-character address with a selection start of 7, the last 13 characters are selected.
      QTimer::singleShot(0, txtURL, [this] {
        const int start = logic_.addressSelectionStart();
        txtURL->setSelection(start, static_cast<int>(txtURL->text().size()) - start);
      });
    } else if (watched == txtName) {
      QTimer::singleShot(0, txtName, &QLineEdit::selectAll);
    }
  }
  return QDialog::eventFilter(watched, event);
}

frmOptions::frmOptions(OptionsDependencies dependencies, bool fromBidDialog, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), deps_(dependencies), logic_(dependencies) {
  setWindowTitle(tr("Options"));
  tabs = new QTabWidget(this);
  // Each tab builder creates the widgets that showState and collect use, so all six must run
  // before logic_.load and showState below.
  tabs->addTab(generalTab(), tr("General"));
  tabs->addTab(identificationTab(), tr("Identification"));
  tabs->addTab(synchronizationTab(), tr("Time Synchronization"));
  tabs->addTab(alertsTab(), tr("Alerts"));
  tabs->addTab(urlTab(), tr("URL's"));
  tabs->addTab(marketplaceTab(), tr("Marketplace"));
  cmdOK = new QPushButton(tr("&OK"), this);
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(tr("&Cancel"), this);
  lblOkHint = new QLabel(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblOkHint);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // These edits get select-all on focus; some also get number-key filtering in eventFilter.
  for (QLineEdit* e :
       {txtMinutes, txtSeconds, txtReSynch, txtUserHoursOffset, txtDefaultSnipeMinutes,
        txtDefaultSnipeSeconds, txtEbayID, txtEbayPW, txtEbayPWVerify}) {
    e->installEventFilter(this);
  }
  // load decides the values, showState puts them into the widgets, fillUrls fills the URL table,
  // and the logic picks which tab opens first.
  logic_.load(fromBidDialog);
  showState();
  fillUrls();
  tabs->setCurrentIndex(logic_.initialTab());
  // Deferred so the focus is set after the dialog is shown and Qt has given focus to its first
  // widget.
  if (fromBidDialog) QTimer::singleShot(0, chkReSynch, [this] { chkReSynch->setFocus(); });

  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // collect runs first so that logic_.ok() sees the values currently in the widgets.
    collect();
    if (logic_.ok()) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
  // qobject_cast yields null for anything that is not a QLineEdit. That includes txtLandedAddress,
  // whose filter is installed in marketplaceTab.
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit != nullptr && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, edit, &QLineEdit::selectAll);
  if (edit != nullptr && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Enter in the landed address finishes the sign-in, not the dialog.
    if (edit == txtLandedAddress && (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
      // The key is swallowed even when Finish is disabled, so Enter here never reaches the default
      // OK button.
      if (cmdFinishSignIn->isEnabled()) cmdFinishSignIn->click();
      return true;
    }
    // When dropNumberKey reports that it dropped the key, returning true keeps the key out of the
    // edit. The last argument is true for the minutes and seconds boxes and false for the re-sync
    // and offset boxes.
    if ((edit == txtMinutes || edit == txtSeconds) && dropNumberKey(*edit, key, true)) return true;
    if ((edit == txtReSynch || edit == txtUserHoursOffset) && dropNumberKey(*edit, key, false))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

QWidget* frmOptions::generalTab() {
  auto* tab = new QWidget;
  txtMinutes = box(tab, 3, 40);
  txtSeconds = box(tab, 2, 40);
  txtDefaultSnipeMinutes = box(tab, 3, 40);
  txtDefaultSnipeSeconds = box(tab, 2, 40);
  // Each box's caption is split around it: the name joins the two.
  txtMinutes->setAccessibleName(tr("Auto-refresh minutes"));
  txtSeconds->setAccessibleName(tr("Auto-refresh seconds"));
  txtDefaultSnipeMinutes->setAccessibleName(tr("Default snipe minutes"));
  txtDefaultSnipeSeconds->setAccessibleName(tr("Default snipe seconds"));
  auto* timing = new QGridLayout;
  timing->addWidget(new QLabel(tr("Auto-refresh Auctions Every:"), tab), 0, 0);
  timing->addWidget(txtMinutes, 0, 1);
  timing->addWidget(new QLabel(tr("Minutes,"), tab), 0, 2);
  timing->addWidget(txtSeconds, 0, 3);
  timing->addWidget(new QLabel(tr("Seconds"), tab), 0, 4);
  timing->addWidget(new QLabel(tr("Default Snipe Time:"), tab), 1, 0);
  timing->addWidget(txtDefaultSnipeMinutes, 1, 1);
  timing->addWidget(new QLabel(tr("Minutes,"), tab), 1, 2);
  timing->addWidget(txtDefaultSnipeSeconds, 1, 3);
  timing->addWidget(new QLabel(tr("Seconds"), tab), 1, 4);
  timing->setColumnStretch(5, 1);

  auto* colours = new QGroupBox(tr("Colors"), tab);
  auto* colourGrid = new QGridLayout(colours);
  // QT_TR_NOOP only marks the strings for translation; tr() in the loop below translates them when
  // the labels are made.
  const std::pair<const char*, OptionsLogic::Colour> swatches[] = {
      {QT_TR_NOOP("Currently High Bidder:"), OptionsLogic::HighBidder},
      {QT_TR_NOOP("High but below reserve:"), OptionsLogic::BelowReserve},
      {QT_TR_NOOP(" Out bid:"), OptionsLogic::OutBid},
      {QT_TR_NOOP("Pending Bid (Snipe):"), OptionsLogic::Pending}};
  // Pointers to the member pointers let the loop fill in the four swatch members. pickColour
  // indexes colours by Colour value, while showState indexes them by position in this same label
  // order; the two agree only when HighBidder through Pending are 0 to 3.
  QLabel** labels[] = {&lblHighBidderColor, &lblBelowReserveColor, &lblOutBidColor,
                       &lblPendingColor};
  for (int i = 0; i < 4; ++i) {
    colourGrid->addWidget(new QLabel(tr(swatches[i].first), colours), i, 0);
    auto* swatch = new QLabel(colours);
    swatch->setFixedSize(60, 18);
    swatch->setFrameShape(QFrame::Box);
    // Without auto-fill, the Window colour that showState puts in the palette would not be
    // painted.
    swatch->setAutoFillBackground(true);
    *labels[i] = swatch;
    colourGrid->addWidget(swatch, i, 1);
    auto* pick = new QPushButton(tr("..."), colours);
    pick->setFixedWidth(28);
    // The colour is copied into the lambda by value, so each button keeps its own row's Colour.
    const OptionsLogic::Colour which = swatches[i].second;
    connect(pick, &QPushButton::clicked, this, [this, which] { pickColour(which); });
    colourGrid->addWidget(pick, i, 2);
  }
  chkDefaultColors = new QCheckBox(tr("Use Defaults"), colours);
  colourGrid->addWidget(chkDefaultColors, 4, 0, 1, 3);

  chkShowIcons = new QCheckBox(tr("Show icon in rows with notes."), tab);
  chkConfirmDelete = new QCheckBox(tr("Confirm Deletions"), tab);
  chkAskProfit = new QCheckBox(tr("Ask about profit tracking when\nadding an auction"), tab);
  chkPendingSnipeWarning =
      new QCheckBox(tr("Warn me when closing program\nif there is a pending snipe"), tab);
  chkCheckForUpdates = new QCheckBox(tr("Check for updates on program start"), tab);
  cboEbaySite = new QComboBox(tab);
  cboEbaySite->addItems(OptionsLogic::siteNames());
  optOpenBrowserNew =
      new QRadioButton(tr("Open each web page in a\nseparate browser instance"), tab);
  OpenBrowserSame = new QRadioButton(tr("Open all web pages in one browser"), tab);

  auto* checks = new QVBoxLayout;
  for (QWidget* w :
       {static_cast<QWidget*>(chkShowIcons), static_cast<QWidget*>(chkConfirmDelete),
        static_cast<QWidget*>(chkAskProfit), static_cast<QWidget*>(chkPendingSnipeWarning),
        static_cast<QWidget*>(chkCheckForUpdates)}) {
    checks->addWidget(w);
  }
  auto* site = new QHBoxLayout;
  site->addWidget(new QLabel(tr("Preferred eBay Site:"), tab));
  site->addWidget(cboEbaySite);
  checks->addLayout(site);
  checks->addWidget(optOpenBrowserNew);
  checks->addWidget(OpenBrowserSame);
  checks->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(colours);
  middle->addLayout(checks);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(timing);
  layout->addLayout(middle);
  // Only the auto-refresh boxes are rewritten by leaveWholeNumber when editing ends; the snipe
  // boxes are stored as typed.
  for (QLineEdit* e : {txtMinutes, txtSeconds}) {
    connect(e, &QLineEdit::editingFinished, this,
            [e] { e->setText(OptionsLogic::leaveWholeNumber(e->text())); });
  }
  // clicked is emitted only for user clicks, not for setChecked in showState, so redrawing does
  // not write back into the logic.
  connect(chkDefaultColors, &QCheckBox::clicked, this,
          [this](bool on) { logic_.useDefaultColours = on; });
  return tab;
}

QWidget* frmOptions::identificationTab() {
  auto* tab = new QWidget;
  txtEbayID = box(tab, 64, 200);
  // A password over 50 characters is refused on OK, never cut here.
  txtEbayPW = box(tab, 256, 200);
  // maskPassword comes from DialogLook and is applied to both password boxes.
  maskPassword(txtEbayPW);
  txtEbayPWVerify = box(tab, 256, 200);
  maskPassword(txtEbayPWVerify);
  chkEbayRetain = new QCheckBox(tr("Remember this information"), tab);
  lblScrambledOnly = wrapped(
      tr("No keyring is running on this desktop: the password is stored only scrambled in the "
         "settings file, which does not protect it."),
      tab);
  auto* form = new QFormLayout;
  form->addRow(tr("eBay User ID:"), txtEbayID);
  form->addRow(tr("Password:"), txtEbayPW);
  form->addRow(tr("Verify Password:"), txtEbayPWVerify);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(form);
  layout->addWidget(chkEbayRetain);
  layout->addWidget(lblScrambledOnly);
  layout->addStretch();
  // textChanged also fires when showState sets this box, so at those times editPassword receives
  // the logic's own value back and OK's state is re-evaluated.
  connect(txtEbayPW, &QLineEdit::textChanged, this, [this](const QString& text) {
    logic_.editPassword(text);
    showOkState();
  });
  connect(txtEbayPWVerify, &QLineEdit::textChanged, this, [this](const QString& text) {
    logic_.editPasswordVerify(text);
    showOkState();
  });
  connect(chkEbayRetain, &QCheckBox::clicked, this, [this](bool on) {
    // collect saves all other pending widget edits first, because the showState that follows
    // redraws every widget from the logic.
    collect();
    logic_.setRemember(on);
    showState();
  });
  return tab;
}

QWidget* frmOptions::synchronizationTab() {
  auto* tab = new QWidget;
  auto* intro = wrapped(tr("Bid Warden can synchronize your PC's clock with eBay's "
                           "taking into account regional time "
                           "differences. Selecting this option will help insure that "
                           "your time delayed bids are timed "
                           "correctly with US West Coast time."),
                        tab);
  auto* bold =
      wrapped(tr("It is highly recommended that you use this feature to help ensure  accurate  "
                 "sniping."),
              tab);
  QFont f = bold->font();
  f.setBold(true);
  bold->setFont(f);
  chkReSynch = new QCheckBox(
      tr("Synchronize PC clock with eBay's on program start and re-synchronize"), tab);
  txtReSynch = box(tab, 3, 40);
  txtReSynch->setAccessibleName(tr("Re-synchronize clock every hours"));
  auto* every = new QHBoxLayout;
  every->addSpacing(20);
  every->addWidget(new QLabel(tr("clock every"), tab));
  every->addWidget(txtReSynch);
  every->addWidget(new QLabel(tr("hours after program starts."), tab));
  every->addStretch();
  chkResynchBeforeSnipe =
      new QCheckBox(tr("Re-synchronize clock 5 minutes before a scheduled snipe."), tab);
  chkRehearseSnipes = new QCheckBox(
      tr("Rehearse each snipe when it is arranged and 5 minutes before it is due."), tab);
  chkRehearseSnipes->setObjectName(QStringLiteral("chkRehearseSnipes"));
  chkRehearseSnipes->setToolTip(
      tr("Sends the first bid step alone, so that a refused amount, an ended item or "
         "a seller's block is reported while there is still time to act."));
  auto* zoneText = wrapped(
      tr("By default Bid Warden uses the Windows time zone setting to determine the offset (if "
         "any) "
         "between your local time zone and eBay's time (US West Coast).  You can manually specify "
         "this offset if you prefer."),
      tab);
  auto* zone = new QWidget(tab);
  optUseWindowsTimeZoneOffset =
      new QRadioButton(tr("Let Bid Warden determine the time difference"), zone);
  optUseUserTimeZoneOffset = new QRadioButton(tr("Specify time offset:"), zone);
  auto* zoneLayout = new QVBoxLayout(zone);
  zoneLayout->setContentsMargins(0, 0, 0, 0);
  zoneLayout->addWidget(optUseWindowsTimeZoneOffset);
  zoneLayout->addWidget(optUseUserTimeZoneOffset);
  auto* direction = new QWidget(tab);
  txtUserHoursOffset = box(direction, 4, 44);
  txtUserHoursOffset->setAccessibleName(tr("Time offset in hours"));
  optTimeAhead = new QRadioButton(tr("ahead of"), direction);
  optTimeBehind = new QRadioButton(tr("behind"), direction);
  auto* offset = new QHBoxLayout(direction);
  offset->setContentsMargins(20, 0, 0, 0);
  offset->addWidget(new QLabel(tr("My local time is "), direction));
  offset->addWidget(txtUserHoursOffset);
  offset->addWidget(new QLabel(tr("hours"), direction));
  offset->addWidget(optTimeAhead);
  offset->addWidget(optTimeBehind);
  offset->addWidget(new QLabel(tr("US West Coast time."), direction));
  offset->addStretch();

  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(intro);
  layout->addWidget(bold);
  layout->addWidget(chkReSynch);
  layout->addLayout(every);
  layout->addWidget(chkResynchBeforeSnipe);
  layout->addWidget(chkRehearseSnipes);
  layout->addWidget(zoneText);
  layout->addWidget(zone);
  layout->addWidget(direction);
  layout->addStretch();
  tab->setFixedWidth(560);

  // The full redraw lets the hours box follow reSynchBoxEnabled.
  connect(chkReSynch, &QCheckBox::clicked, this, [this](bool on) {
    logic_.reSynch = on;
    showState();
  });
  // toggled also fires when showState checks either offset radio, so useUserOffset and the enabled
  // state of the offset controls stay in step with it.
  connect(optUseUserTimeZoneOffset, &QRadioButton::toggled, this, [this](bool on) {
    logic_.useUserOffset = on;
    txtUserHoursOffset->setEnabled(logic_.offsetControlsEnabled());
    optTimeAhead->setEnabled(logic_.offsetControlsEnabled());
    optTimeBehind->setEnabled(logic_.offsetControlsEnabled());
  });
  // When editing ends, the re-sync hours and the offset text are each replaced by the logic's
  // normalized form.
  connect(txtReSynch, &QLineEdit::editingFinished, this,
          [this] { txtReSynch->setText(OptionsLogic::leaveReSynch(txtReSynch->text())); });
  connect(txtUserHoursOffset, &QLineEdit::editingFinished, this, [this] {
    txtUserHoursOffset->setText(OptionsLogic::leaveOffset(txtUserHoursOffset->text()));
  });
  return tab;
}

QWidget* frmOptions::alertsTab() {
  auto* tab = new QWidget;
  auto* visible = new QGroupBox(tr("Visible Alerts"), tab);
  optAlertSnipeResultOnly =
      new QRadioButton(tr("Alert only after a snipe is executed to announce result."), visible);
  optAlertMyAuctions = new QRadioButton(
      tr("Alert only when auctions I bid on or that I'm the seller of change"), visible);
  optAlertOutbid = new QRadioButton(tr("Alert only when I am out-bid"), visible);
  optAlertAllChanges = new QRadioButton(
      tr("Alert when there is a change in any auction including snipe results"), visible);
  optAlertNone = new QRadioButton(tr("Do not give ANY alerts"), visible);
  auto* visibleLayout = new QVBoxLayout(visible);
  for (auto* o : {optAlertSnipeResultOnly, optAlertMyAuctions, optAlertOutbid, optAlertAllChanges,
                  optAlertNone})
    visibleLayout->addWidget(o);

  auto* audio = new QGroupBox(tr("Audio Alerts"), tab);
  txtBidChangeFile = new QLineEdit(audio);
  txtBidChangeFile->setReadOnly(true);
  txtWonFile = new QLineEdit(audio);
  txtWonFile->setReadOnly(true);
  auto* pickBidChange = new QPushButton(tr("..."), audio);
  auto* pickWon = new QPushButton(tr("..."), audio);
  pickBidChange->setAccessibleName(tr("Choose bid change sound file"));
  pickWon->setAccessibleName(tr("Choose won auction sound file"));
  pickBidChange->setFixedWidth(28);
  pickWon->setFixedWidth(28);
  auto* testBidChange = new QPushButton(tr("Test &Bid Change Sound"), audio);
  auto* testWinner = new QPushButton(tr("Test &Winner Sound"), audio);
  chkDontPlaySounds = new QCheckBox(tr("Don't Play Sound Effects"), audio);
  auto* audioLayout = new QGridLayout(audio);
  auto* lblBidChangeFile = new QLabel(tr("Bid Change Alert Sound Affect File:"), audio);
  lblBidChangeFile->setBuddy(txtBidChangeFile);
  audioLayout->addWidget(lblBidChangeFile, 0, 0);
  audioLayout->addWidget(txtBidChangeFile, 0, 1);
  audioLayout->addWidget(pickBidChange, 0, 2);
  auto* lblWonFile = new QLabel(tr("Won Auction Sound Affect File:"), audio);
  lblWonFile->setBuddy(txtWonFile);
  audioLayout->addWidget(lblWonFile, 1, 0);
  audioLayout->addWidget(txtWonFile, 1, 1);
  audioLayout->addWidget(pickWon, 1, 2);
  auto* tests = new QHBoxLayout;
  tests->addWidget(testBidChange);
  tests->addWidget(testWinner);
  tests->addStretch();
  audioLayout->addLayout(tests, 2, 0, 1, 3);
  audioLayout->addWidget(chkDontPlaySounds, 3, 0, 1, 3);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(visible);
  layout->addWidget(audio);
  layout->addStretch();

  // The file dialog starts at the path in the program settings returned by state(). A cancelled
  // dialog gives an empty path, which is still passed to the logic.
  const auto pick = [this](bool winner) {
    const QString preset = winner ? state().ProgramSettings.AuctionWinnerSoundFile
                                  : state().ProgramSettings.BidChangeSoundFile;
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), preset, tr("Wave Files (*.wav)"));
    if (winner) {
      logic_.chooseWinnerSound(path);
    } else {
      logic_.chooseBidChangeSound(path);
    }
    showState();
  };
  // The lambda is captured by copy; it holds this, so it stays valid for as long as the dialog
  // does.
  connect(pickBidChange, &QPushButton::clicked, this, [pick] { pick(false); });
  connect(pickWon, &QPushButton::clicked, this, [pick] { pick(true); });
  connect(testBidChange, &QPushButton::clicked, this, [this] { logic_.testBidChangeSound(); });
  connect(testWinner, &QPushButton::clicked, this, [this] { logic_.testWinnerSound(); });
  return tab;
}

QWidget* frmOptions::urlTab() {
  auto* tab = new QWidget;
  // The table starts with no rows and two columns; fillUrls sets the row count.
  msfURLs = new QTableWidget(0, 2, tab);
  msfURLs->setAccessibleName(tr("URLs"));
  msfURLs->setHorizontalHeaderLabels({tr("Name"), tr("URL")});
  msfURLs->verticalHeader()->hide();
  msfURLs->setSelectionBehavior(QAbstractItemView::SelectRows);
  msfURLs->setSelectionMode(QAbstractItemView::SingleSelection);
  // Cells cannot be edited in place; entries change only through Add and Remove.
  msfURLs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  msfURLs->setColumnWidth(0, 120);
  msfURLs->horizontalHeader()->setStretchLastSection(true);
  cmdAdd = new QPushButton(tr("Add..."), tab);
  cmdRemove = new QPushButton(tr("Remove"), tab);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdRemove);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(msfURLs);
  layout->addLayout(buttons);
  connect(msfURLs, &QTableWidget::cellClicked, this, [this](int row, int) {
    // The logic receives a row number one higher than the table's, so the first table row is
    // passed as 1.
    logic_.clickGrid(row + 1);
    showState();
  });
  connect(msfURLs, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    logic_.clickGrid(row + 1);
    logic_.doubleClickGrid();
  });
  connect(cmdAdd, &QPushButton::clicked, this, [this] {
    // The Add dialog runs modally on the stack. Afterwards the table and buttons are refreshed
    // whatever the outcome, since frmAddURL works through the shared host.
    frmAddURL add(deps_.host, deps_.messageBox, this);
    add.exec();
    fillUrls();
    showState();
    cmdOK->setFocus();
  });
  connect(cmdRemove, &QPushButton::clicked, this, [this] {
    logic_.removeSelected();
    fillUrls();
    showState();
    cmdOK->setFocus();
  });
  return tab;
}

QWidget* frmOptions::marketplaceTab() {
  auto* tab = new QWidget;
  // Radio buttons of their own group: the alert choices are another.
  auto* connection = new QWidget(tab);
  optClassicPages = new QRadioButton(tr("Classic pa&ges"), connection);
  optPublishedApis = new QRadioButton(tr("&Published APIs"), connection);
  optClassicPages->setToolTip(tr("The marketplace's item, time and bid pages"));
  optPublishedApis->setToolTip(tr("The marketplace's published APIs, with your own keys"));
  auto* connectionLayout = new QHBoxLayout(connection);
  connectionLayout->setContentsMargins(0, 0, 0, 0);
  connectionLayout->addWidget(optClassicPages);
  connectionLayout->addWidget(optPublishedApis);
  connectionLayout->addStretch();
  // The note texts start empty; showMarketplace fills them and hides them while they are empty.
  lblConnectionNote = wrapped(QString(), tab);

  cboEnvironment = new QComboBox(tab);
  cboEnvironment->addItems({tr("Production"), tr("Sandbox")});
  txtClientId = box(tab, 128, 320);
  txtClientSecret = box(tab, 256, 320);
  maskPassword(txtClientSecret);
  txtRuName = box(tab, 128, 320);
  auto* form = new QFormLayout;
  auto* lblConnection = new QLabel(tr("Connection:"), tab);
  form->addRow(lblConnection, connection);
  form->addRow(tr("En&vironment:"), cboEnvironment);
  form->addRow(tr("Client &ID:"), txtClientId);
  form->addRow(tr("Client s&ecret:"), txtClientSecret);
  form->addRow(tr("&RuName:"), txtRuName);
  lblEnvironmentNote = wrapped(QString(), tab);

  auto* signIn = new QGroupBox(tr("Sign-in"), tab);
  cmdSignIn = new QPushButton(tr("&Sign in..."), signIn);
  lblSignInState = wrapped(QString(), signIn);
  lblSignInHint = wrapped(QString(), signIn);
  txtConsentAddress = new QLineEdit(signIn);
  txtConsentAddress->setReadOnly(true);
  txtLandedAddress = new QLineEdit(signIn);
  cmdFinishSignIn = new QPushButton(tr("&Finish"), signIn);
  auto* lblConsent = new QLabel(tr("Consent p&age:"), signIn);
  lblConsent->setBuddy(txtConsentAddress);
  auto* lblLanded = new QLabel(tr("&Landed on:"), signIn);
  lblLanded->setBuddy(txtLandedAddress);
  txtLandedAddress->setToolTip(tr("The address the browser landed on after you agreed"));
  auto* signInLayout = new QGridLayout(signIn);
  signInLayout->addWidget(cmdSignIn, 0, 0);
  signInLayout->addWidget(lblSignInState, 0, 1, 1, 2);
  signInLayout->addWidget(lblSignInHint, 1, 0, 1, 3);
  signInLayout->addWidget(lblConsent, 2, 0);
  signInLayout->addWidget(txtConsentAddress, 2, 1, 1, 2);
  signInLayout->addWidget(lblLanded, 3, 0);
  signInLayout->addWidget(txtLandedAddress, 3, 1);
  signInLayout->addWidget(cmdFinishSignIn, 3, 2);
  signInLayout->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(form);
  layout->addWidget(lblConnectionNote);
  layout->addWidget(lblEnvironmentNote);
  layout->addWidget(signIn);
  layout->addStretch();
  tab->setFixedWidth(560);
  // A wrapped label's first height is measured at its widest: kept to the
  // tab's width, the dialog is not made taller than it needs to be.
  for (QLabel* note : {lblConnectionNote, lblEnvironmentNote}) note->setMaximumWidth(536);
  // The hint and state labels sit inside the sign-in group, next to its button and margins, so
  // they are capped narrower than the notes.
  lblSignInHint->setMaximumWidth(510);
  lblSignInState->setMaximumWidth(400);

  // m refers to a member of logic_, so the reference captured by the lambdas below lives as long
  // as the dialog.
  MarketplaceOptionsLogic& m = logic_.marketplace;
  // Only this radio is connected; toggled also fires when it is unchecked, so choosing classic
  // pages sets apis to false.
  connect(optPublishedApis, &QRadioButton::toggled, this, [this, &m](bool on) {
    m.apis = on;
    showMarketplace();
  });
  // Index 1 is Sandbox, following the order of the items added above.
  connect(cboEnvironment, &QComboBox::currentIndexChanged, this, [this, &m](int index) {
    m.setSandbox(index == 1);
    showMarketplace();
  });
  const auto edited = [this, &m] {
    // Read-only boxes hold values taken from the environment and are not copied back. textEdited
    // fires only for user edits, so the setText calls in showMarketplace do not re-enter this
    // handler.
    if (!txtClientId->isReadOnly()) m.clientId = txtClientId->text();
    if (!txtRuName->isReadOnly()) m.ruName = txtRuName->text();
    if (!txtClientSecret->isReadOnly()) m.clientSecret = txtClientSecret->text();
    m.pastedAddress = txtLandedAddress->text();
    showMarketplace();
  };
  for (QLineEdit* e : {txtClientId, txtClientSecret, txtRuName, txtLandedAddress})
    connect(e, &QLineEdit::textEdited, this, edited);
  connect(cmdSignIn, &QPushButton::clicked, this, [this, &m] {
    // The pasted address is cleared for a new sign-in, and focus moves to it only when the logic
    // is waiting for one.
    m.startSignIn();
    txtLandedAddress->clear();
    showMarketplace();
    if (m.waitingForAddress()) txtLandedAddress->setFocus();
  });
  connect(cmdFinishSignIn, &QPushButton::clicked, this, [this, &m] {
    m.pastedAddress = txtLandedAddress->text();
    // Only after a successful finish are the secret and the pasted address cleared.
    if (m.finishSignIn()) {
      txtClientSecret->clear();
      txtLandedAddress->clear();
    }
    showMarketplace();
  });
  txtLandedAddress->installEventFilter(this);
  return tab;
}

void frmOptions::showMarketplace() {
  const MarketplaceOptionsLogic& m = logic_.marketplace;
  // If these calls change the radios, toggled re-enters showMarketplace once with the same apis
  // value, and the nested call finds nothing left to change.
  optPublishedApis->setChecked(m.apis);
  optClassicPages->setChecked(!m.apis);
  lblConnectionNote->setText(m.connectionNote());
  lblConnectionNote->setVisible(!m.connectionNote().isEmpty());
  {
    // The blocker stops currentIndexChanged from calling setSandbox and showMarketplace again
    // during the redraw.
    const QSignalBlocker quiet(cboEnvironment);
    cboEnvironment->setCurrentIndex(m.sandbox() ? 1 : 0);
  }
  using Key = MarketplaceOptionsLogic::Key;
  const std::pair<QLineEdit*, Key> keys[] = {
      {txtClientId, Key::ClientId}, {txtClientSecret, Key::ClientSecret}, {txtRuName, Key::RuName}};
  // A key that comes from the environment is shown read-only, and the edited handler then skips
  // it.
  for (const auto& [edit, key] : keys) edit->setReadOnly(m.fromEnvironment(key));
  // setText moves the caret to the end. Since showMarketplace runs after every keystroke, text
  // that is unchanged is left alone so typing in the middle still works.
  if (txtClientId->text() != m.clientId) txtClientId->setText(m.clientId);
  if (txtRuName->text() != m.ruName) txtRuName->setText(m.ruName);
  // The secret is never written into the box from the logic; it is cleared when the environment
  // supplies it, and the placeholder tells the user where it stands.
  if (m.fromEnvironment(Key::ClientSecret)) txtClientSecret->clear();
  txtClientSecret->setPlaceholderText(m.secretPlaceholder());
  lblEnvironmentNote->setText(m.environmentNote());
  lblEnvironmentNote->setVisible(!m.environmentNote().isEmpty());
  cmdSignIn->setEnabled(m.signInEnabled());
  lblSignInHint->setText(m.signInHint());
  lblSignInHint->setVisible(!m.signInHint().isEmpty());
  lblSignInState->setText(m.signInState());
  txtConsentAddress->setText(m.consentAddress());
  txtConsentAddress->setEnabled(m.waitingForAddress());
  txtLandedAddress->setEnabled(m.waitingForAddress());
  cmdFinishSignIn->setEnabled(m.finishEnabled());
}

void frmOptions::fillUrls() {
  const QList<QStringList> rows = logic_.urlRows();
  msfURLs->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    // Each row from urlRows is read as name then URL, so every row needs at least two entries.
    msfURLs->setItem(i, 0, new QTableWidgetItem(rows[i][0]));
    msfURLs->setItem(i, 1, new QTableWidgetItem(rows[i][1]));
  }
}

void frmOptions::pickColour(OptionsLogic::Colour which) {
  const QColor chosen = QColorDialog::getColor(toQColor(logic_.colours[which]), this);
  // An invalid colour means the picker was cancelled, so the current colour is passed back
  // unchanged.
  logic_.chooseColour(which, chosen.isValid() ? fromQColor(chosen) : logic_.colours[which]);
  showState();
}

void frmOptions::showState() {
  const OptionsLogic& o = logic_;
  txtMinutes->setText(o.minutes);
  txtSeconds->setText(o.seconds);
  txtDefaultSnipeMinutes->setText(o.snipeMinutes);
  txtDefaultSnipeSeconds->setText(o.snipeSeconds);
  QLabel* swatches[] = {lblHighBidderColor, lblBelowReserveColor, lblOutBidColor, lblPendingColor};
  // The swatches are painted by position 0 to 3 in the same order as the labels built in
  // generalTab.
  for (int i = 0; i < 4; ++i) {
    QPalette p = swatches[i]->palette();
    p.setColor(QPalette::Window, toQColor(o.colours[i]));
    swatches[i]->setPalette(p);
  }
  chkDefaultColors->setChecked(o.useDefaultColours);
  chkShowIcons->setChecked(o.showIcons);
  chkConfirmDelete->setChecked(o.confirmDelete);
  chkAskProfit->setChecked(o.askProfit);
  chkPendingSnipeWarning->setChecked(o.warnPendingSnipe);
  chkCheckForUpdates->setChecked(o.checkForUpdates);
  cboEbaySite->setCurrentIndex(o.siteIndex);
  OpenBrowserSame->setChecked(o.oneBrowser);
  optOpenBrowserNew->setChecked(!o.oneBrowser);

  txtEbayID->setText(o.ebayId);
  txtEbayPW->setText(o.password);
  txtEbayPWVerify->setText(o.passwordVerify);
  chkEbayRetain->setChecked(o.remember);
  lblScrambledOnly->setVisible(o.passwordStoredOnlyScrambled());

  chkReSynch->setChecked(o.reSynch);
  txtReSynch->setText(o.reSynchText);
  txtReSynch->setEnabled(o.reSynchBoxEnabled());
  chkResynchBeforeSnipe->setChecked(o.reSynchBeforeSnipe);
  chkRehearseSnipes->setChecked(o.rehearseSnipes);
  optUseUserTimeZoneOffset->setChecked(o.useUserOffset);
  optUseWindowsTimeZoneOffset->setChecked(!o.useUserOffset);
  txtUserHoursOffset->setText(o.offsetText);
  optTimeAhead->setChecked(o.ahead);
  optTimeBehind->setChecked(!o.ahead);
  for (QWidget* w : {static_cast<QWidget*>(txtUserHoursOffset), static_cast<QWidget*>(optTimeAhead),
                     static_cast<QWidget*>(optTimeBehind)}) {
    // The offset box and its two direction radios are enabled together from offsetControlsEnabled.
    w->setEnabled(o.offsetControlsEnabled());
  }

  QRadioButton* alerts[] = {optAlertSnipeResultOnly, optAlertMyAuctions, optAlertOutbid,
                            optAlertAllChanges, optAlertNone};
  // alert is used as an index, so its values must follow this button order, from snipe-result-only
  // at 0 to no alerts at 4.
  alerts[o.alert]->setChecked(true);
  txtBidChangeFile->setText(o.bidChangeBox());
  txtWonFile->setText(o.winnerBox());
  chkDontPlaySounds->setChecked(o.dontPlaySounds);

  cmdAdd->setEnabled(o.addEnabled());
  cmdRemove->setEnabled(o.removeEnabled());
  // The marketplace controls and OK's state are redrawn last, from the same logic.
  showMarketplace();
  showOkState();
}

void frmOptions::showOkState() {
  cmdOK->setEnabled(logic_.okEnabled());
  // The hint explains why OK is disabled, and its text is updated together with the enabled state.
  lblOkHint->setText(logic_.okHint());
}

void frmOptions::collect() {
  // Marketplace fields, colours and sound files are not read here because their handlers already
  // write them into the logic as they change.
  OptionsLogic& o = logic_;
  o.minutes = txtMinutes->text();
  o.seconds = txtSeconds->text();
  o.snipeMinutes = txtDefaultSnipeMinutes->text();
  o.snipeSeconds = txtDefaultSnipeSeconds->text();
  o.useDefaultColours = chkDefaultColors->isChecked();
  o.showIcons = chkShowIcons->isChecked();
  o.confirmDelete = chkConfirmDelete->isChecked();
  o.askProfit = chkAskProfit->isChecked();
  o.warnPendingSnipe = chkPendingSnipeWarning->isChecked();
  o.checkForUpdates = chkCheckForUpdates->isChecked();
  o.siteIndex = cboEbaySite->currentIndex();
  o.oneBrowser = OpenBrowserSame->isChecked();
  o.ebayId = txtEbayID->text();
  o.password = txtEbayPW->text();
  o.passwordVerify = txtEbayPWVerify->text();
  o.remember = chkEbayRetain->isChecked();
  o.reSynch = chkReSynch->isChecked();
  o.reSynchText = txtReSynch->text();
  o.reSynchBeforeSnipe = chkResynchBeforeSnipe->isChecked();
  o.rehearseSnipes = chkRehearseSnipes->isChecked();
  o.useUserOffset = optUseUserTimeZoneOffset->isChecked();
  o.offsetText = txtUserHoursOffset->text();
  o.ahead = optTimeAhead->isChecked();
  // AllChanges is the fallback, so it is chosen when neither of the other four is checked.
  o.alert = optAlertSnipeResultOnly->isChecked() ? OptionsLogic::SnipeResultOnly
            : optAlertMyAuctions->isChecked()    ? OptionsLogic::MyAuctions
            : optAlertOutbid->isChecked()        ? OptionsLogic::OutBidOnly
            : optAlertNone->isChecked()          ? OptionsLogic::NoAlerts
                                                 : OptionsLogic::AllChanges;
  o.dontPlaySounds = chkDontPlaySounds->isChecked();
}

}  // namespace bw
