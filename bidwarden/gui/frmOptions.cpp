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
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace bw {

namespace {

// Windows RGB (red in the low byte) and back.
QColor toQColor(long rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }
long fromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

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
  setWindowTitle(QStringLiteral("Add URL"));
  txtName = new QLineEdit(this);
  txtURL = new QLineEdit(logic_.address, this);
  txtURL->setMinimumWidth(320);
  cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
  cmdOK_->setDefault(true);
  cmdOK_->setEnabled(false);
  auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Name:"), txtName);
  form->addRow(QStringLiteral("URL:"), txtURL);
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
  setWindowTitle(QStringLiteral("Options"));
  tabs = new QTabWidget(this);
  tabs->addTab(generalTab(), QStringLiteral("General"));
  tabs->addTab(identificationTab(), QStringLiteral("Identification"));
  tabs->addTab(synchronizationTab(), QStringLiteral("Time Synchronization"));
  tabs->addTab(alertsTab(), QStringLiteral("Alerts"));
  tabs->addTab(urlTab(), QStringLiteral("URL's"));
  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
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

  for (QLineEdit* e :
       {txtMinutes, txtSeconds, txtReSynch, txtUserHoursOffset, txtDefaultSnipeMinutes,
        txtDefaultSnipeSeconds, txtEbayID, txtEbayPW, txtEbayPWVerify}) {
    e->installEventFilter(this);
  }
  logic_.load(fromBidDialog);
  showState();
  fillUrls();
  tabs->setCurrentIndex(logic_.initialTab());
  if (fromBidDialog) QTimer::singleShot(0, chkReSynch, [this] { chkReSynch->setFocus(); });

  connect(cmdOK, &QPushButton::clicked, this, [this] {
    collect();
    if (logic_.ok()) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit != nullptr && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, edit, &QLineEdit::selectAll);
  if (edit != nullptr && event->type() == QEvent::KeyPress) {
    const auto& key = *static_cast<QKeyEvent*>(event);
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
  txtMinutes->setAccessibleName(QStringLiteral("Auto-refresh minutes"));
  txtSeconds->setAccessibleName(QStringLiteral("Auto-refresh seconds"));
  txtDefaultSnipeMinutes->setAccessibleName(QStringLiteral("Default snipe minutes"));
  txtDefaultSnipeSeconds->setAccessibleName(QStringLiteral("Default snipe seconds"));
  auto* timing = new QGridLayout;
  timing->addWidget(new QLabel(QStringLiteral("Auto-refresh Auctions Every:"), tab), 0, 0);
  timing->addWidget(txtMinutes, 0, 1);
  timing->addWidget(new QLabel(QStringLiteral("Minutes,"), tab), 0, 2);
  timing->addWidget(txtSeconds, 0, 3);
  timing->addWidget(new QLabel(QStringLiteral("Seconds"), tab), 0, 4);
  timing->addWidget(new QLabel(QStringLiteral("Default Snipe Time:"), tab), 1, 0);
  timing->addWidget(txtDefaultSnipeMinutes, 1, 1);
  timing->addWidget(new QLabel(QStringLiteral("Minutes,"), tab), 1, 2);
  timing->addWidget(txtDefaultSnipeSeconds, 1, 3);
  timing->addWidget(new QLabel(QStringLiteral("Seconds"), tab), 1, 4);
  timing->setColumnStretch(5, 1);

  auto* colours = new QGroupBox(QStringLiteral("Colors"), tab);
  auto* colourGrid = new QGridLayout(colours);
  const std::pair<const char*, OptionsLogic::Colour> swatches[] = {
      {"Currently High Bidder:", OptionsLogic::HighBidder},
      {"High but below reserve:", OptionsLogic::BelowReserve},
      {" Out bid:", OptionsLogic::OutBid},
      {"Pending Bid (Snipe):", OptionsLogic::Pending}};
  QLabel** labels[] = {&lblHighBidderColor, &lblBelowReserveColor, &lblOutBidColor,
                       &lblPendingColor};
  for (int i = 0; i < 4; ++i) {
    colourGrid->addWidget(new QLabel(QString::fromLatin1(swatches[i].first), colours), i, 0);
    auto* swatch = new QLabel(colours);
    swatch->setFixedSize(60, 18);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    *labels[i] = swatch;
    colourGrid->addWidget(swatch, i, 1);
    auto* pick = new QPushButton(QStringLiteral("..."), colours);
    pick->setFixedWidth(28);
    const OptionsLogic::Colour which = swatches[i].second;
    connect(pick, &QPushButton::clicked, this, [this, which] { pickColour(which); });
    colourGrid->addWidget(pick, i, 2);
  }
  chkDefaultColors = new QCheckBox(QStringLiteral("Use Defaults"), colours);
  colourGrid->addWidget(chkDefaultColors, 4, 0, 1, 3);

  chkShowIcons = new QCheckBox(QStringLiteral("Show icon in rows with notes."), tab);
  chkConfirmDelete = new QCheckBox(QStringLiteral("Confirm Deletions"), tab);
  chkAskProfit =
      new QCheckBox(QStringLiteral("Ask about profit tracking when\nadding an auction"), tab);
  chkPendingSnipeWarning = new QCheckBox(
      QStringLiteral("Warn me when closing program\nif there is a pending snipe"), tab);
  chkCheckForUpdates = new QCheckBox(QStringLiteral("Check for updates on program start"), tab);
  cboEbaySite = new QComboBox(tab);
  cboEbaySite->addItems(OptionsLogic::siteNames());
  optOpenBrowserNew =
      new QRadioButton(QStringLiteral("Open each web page in a\nseparate browser instance"), tab);
  OpenBrowserSame = new QRadioButton(QStringLiteral("Open all web pages in one browser"), tab);

  auto* checks = new QVBoxLayout;
  for (QWidget* w :
       {static_cast<QWidget*>(chkShowIcons), static_cast<QWidget*>(chkConfirmDelete),
        static_cast<QWidget*>(chkAskProfit), static_cast<QWidget*>(chkPendingSnipeWarning),
        static_cast<QWidget*>(chkCheckForUpdates)}) {
    checks->addWidget(w);
  }
  auto* site = new QHBoxLayout;
  site->addWidget(new QLabel(QStringLiteral("Preferred eBay Site:"), tab));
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
  for (QLineEdit* e : {txtMinutes, txtSeconds}) {
    connect(e, &QLineEdit::editingFinished, this,
            [e] { e->setText(OptionsLogic::leaveWholeNumber(e->text())); });
  }
  connect(chkDefaultColors, &QCheckBox::clicked, this,
          [this](bool on) { logic_.useDefaultColours = on; });
  return tab;
}

QWidget* frmOptions::identificationTab() {
  auto* tab = new QWidget;
  txtEbayID = box(tab, 64, 200);
  // A password over 50 characters is refused on OK, never cut here.
  txtEbayPW = box(tab, 256, 200);
  maskPassword(txtEbayPW);
  txtEbayPWVerify = box(tab, 256, 200);
  maskPassword(txtEbayPWVerify);
  chkEbayRetain = new QCheckBox(QStringLiteral("Remember this information"), tab);
  lblScrambledOnly = wrapped(
      QStringLiteral(
          "No keyring is running on this desktop: the password is stored only scrambled in the "
          "settings file, which does not protect it."),
      tab);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("eBay User ID:"), txtEbayID);
  form->addRow(QStringLiteral("Password:"), txtEbayPW);
  form->addRow(QStringLiteral("Verify Password:"), txtEbayPWVerify);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(form);
  layout->addWidget(chkEbayRetain);
  layout->addWidget(lblScrambledOnly);
  layout->addStretch();
  connect(txtEbayPW, &QLineEdit::textChanged, this, [this](const QString& text) {
    logic_.editPassword(text);
    showOkState();
  });
  connect(txtEbayPWVerify, &QLineEdit::textChanged, this, [this](const QString& text) {
    logic_.editPasswordVerify(text);
    showOkState();
  });
  connect(chkEbayRetain, &QCheckBox::clicked, this, [this](bool on) {
    collect();
    logic_.setRemember(on);
    showState();
  });
  return tab;
}

QWidget* frmOptions::synchronizationTab() {
  auto* tab = new QWidget;
  auto* intro = wrapped(QStringLiteral("Bid Warden can synchronize your PC's clock with eBay's "
                                       "taking into account regional time "
                                       "differences. Selecting this option will help insure that "
                                       "your time delayed bids are timed "
                                       "correctly with US West Coast time."),
                        tab);
  auto* bold = wrapped(
      QStringLiteral("It is highly recommended that you use this feature to help ensure  accurate  "
                     "sniping."),
      tab);
  QFont f = bold->font();
  f.setBold(true);
  bold->setFont(f);
  chkReSynch = new QCheckBox(
      QStringLiteral("Synchronize PC clock with eBay's on program start and re-synchronize"), tab);
  txtReSynch = box(tab, 3, 40);
  txtReSynch->setAccessibleName(QStringLiteral("Re-synchronize clock every hours"));
  auto* every = new QHBoxLayout;
  every->addSpacing(20);
  every->addWidget(new QLabel(QStringLiteral("clock every"), tab));
  every->addWidget(txtReSynch);
  every->addWidget(new QLabel(QStringLiteral("hours after program starts."), tab));
  every->addStretch();
  chkResynchBeforeSnipe = new QCheckBox(
      QStringLiteral("Re-synchronize clock 5 minutes before a scheduled snipe."), tab);
  chkRehearseSnipes = new QCheckBox(
      QStringLiteral("Rehearse each snipe when it is arranged and 5 minutes before it is due."),
      tab);
  chkRehearseSnipes->setObjectName(QStringLiteral("chkRehearseSnipes"));
  chkRehearseSnipes->setToolTip(
      QStringLiteral("Sends the first bid step alone, so that a refused amount, an ended item or "
                     "a seller's block is reported while there is still time to act."));
  auto* zoneText = wrapped(
      QStringLiteral(
          "By default Bid Warden uses the Windows time zone setting to determine the offset (if "
          "any) "
          "between your local time zone and eBay's time (US West Coast).  You can manually specify "
          "this offset if you prefer."),
      tab);
  auto* zone = new QWidget(tab);
  optUseWindowsTimeZoneOffset =
      new QRadioButton(QStringLiteral("Let Bid Warden determine the time difference"), zone);
  optUseUserTimeZoneOffset = new QRadioButton(QStringLiteral("Specify time offset:"), zone);
  auto* zoneLayout = new QVBoxLayout(zone);
  zoneLayout->setContentsMargins(0, 0, 0, 0);
  zoneLayout->addWidget(optUseWindowsTimeZoneOffset);
  zoneLayout->addWidget(optUseUserTimeZoneOffset);
  auto* direction = new QWidget(tab);
  txtUserHoursOffset = box(direction, 4, 44);
  txtUserHoursOffset->setAccessibleName(QStringLiteral("Time offset in hours"));
  optTimeAhead = new QRadioButton(QStringLiteral("ahead of"), direction);
  optTimeBehind = new QRadioButton(QStringLiteral("behind"), direction);
  auto* offset = new QHBoxLayout(direction);
  offset->setContentsMargins(20, 0, 0, 0);
  offset->addWidget(new QLabel(QStringLiteral("My local time is "), direction));
  offset->addWidget(txtUserHoursOffset);
  offset->addWidget(new QLabel(QStringLiteral("hours"), direction));
  offset->addWidget(optTimeAhead);
  offset->addWidget(optTimeBehind);
  offset->addWidget(new QLabel(QStringLiteral("US West Coast time."), direction));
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

  connect(chkReSynch, &QCheckBox::clicked, this, [this](bool on) {
    logic_.reSynch = on;
    showState();
  });
  connect(optUseUserTimeZoneOffset, &QRadioButton::toggled, this, [this](bool on) {
    logic_.useUserOffset = on;
    txtUserHoursOffset->setEnabled(logic_.offsetControlsEnabled());
    optTimeAhead->setEnabled(logic_.offsetControlsEnabled());
    optTimeBehind->setEnabled(logic_.offsetControlsEnabled());
  });
  connect(txtReSynch, &QLineEdit::editingFinished, this,
          [this] { txtReSynch->setText(OptionsLogic::leaveReSynch(txtReSynch->text())); });
  connect(txtUserHoursOffset, &QLineEdit::editingFinished, this, [this] {
    txtUserHoursOffset->setText(OptionsLogic::leaveOffset(txtUserHoursOffset->text()));
  });
  return tab;
}

QWidget* frmOptions::alertsTab() {
  auto* tab = new QWidget;
  auto* visible = new QGroupBox(QStringLiteral("Visible Alerts"), tab);
  optAlertSnipeResultOnly = new QRadioButton(
      QStringLiteral("Alert only after a snipe is executed to announce result."), visible);
  optAlertMyAuctions = new QRadioButton(
      QStringLiteral("Alert only when auctions I bid on or that I'm the seller of change"),
      visible);
  optAlertOutbid = new QRadioButton(QStringLiteral("Alert only when I am out-bid"), visible);
  optAlertAllChanges = new QRadioButton(
      QStringLiteral("Alert when there is a change in any auction including snipe results"),
      visible);
  optAlertNone = new QRadioButton(QStringLiteral("Do not give ANY alerts"), visible);
  auto* visibleLayout = new QVBoxLayout(visible);
  for (auto* o : {optAlertSnipeResultOnly, optAlertMyAuctions, optAlertOutbid, optAlertAllChanges,
                  optAlertNone})
    visibleLayout->addWidget(o);

  auto* audio = new QGroupBox(QStringLiteral("Audio Alerts"), tab);
  txtBidChangeFile = new QLineEdit(audio);
  txtBidChangeFile->setReadOnly(true);
  txtWonFile = new QLineEdit(audio);
  txtWonFile->setReadOnly(true);
  auto* pickBidChange = new QPushButton(QStringLiteral("..."), audio);
  auto* pickWon = new QPushButton(QStringLiteral("..."), audio);
  pickBidChange->setAccessibleName(QStringLiteral("Choose bid change sound file"));
  pickWon->setAccessibleName(QStringLiteral("Choose won auction sound file"));
  pickBidChange->setFixedWidth(28);
  pickWon->setFixedWidth(28);
  auto* testBidChange = new QPushButton(QStringLiteral("Test &Bid Change Sound"), audio);
  auto* testWinner = new QPushButton(QStringLiteral("Test &Winner Sound"), audio);
  chkDontPlaySounds = new QCheckBox(QStringLiteral("Don't Play Sound Effects"), audio);
  auto* audioLayout = new QGridLayout(audio);
  auto* lblBidChangeFile = new QLabel(QStringLiteral("Bid Change Alert Sound Affect File:"), audio);
  lblBidChangeFile->setBuddy(txtBidChangeFile);
  audioLayout->addWidget(lblBidChangeFile, 0, 0);
  audioLayout->addWidget(txtBidChangeFile, 0, 1);
  audioLayout->addWidget(pickBidChange, 0, 2);
  auto* lblWonFile = new QLabel(QStringLiteral("Won Auction Sound Affect File:"), audio);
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

  const auto pick = [this](bool winner) {
    const QString preset = winner ? state().ProgramSettings.AuctionWinnerSoundFile
                                  : state().ProgramSettings.BidChangeSoundFile;
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), preset, QStringLiteral("Wave Files (*.wav)"));
    if (winner) {
      logic_.chooseWinnerSound(path);
    } else {
      logic_.chooseBidChangeSound(path);
    }
    showState();
  };
  connect(pickBidChange, &QPushButton::clicked, this, [pick] { pick(false); });
  connect(pickWon, &QPushButton::clicked, this, [pick] { pick(true); });
  connect(testBidChange, &QPushButton::clicked, this, [this] { logic_.testBidChangeSound(); });
  connect(testWinner, &QPushButton::clicked, this, [this] { logic_.testWinnerSound(); });
  return tab;
}

QWidget* frmOptions::urlTab() {
  auto* tab = new QWidget;
  msfURLs = new QTableWidget(0, 2, tab);
  msfURLs->setAccessibleName(QStringLiteral("URLs"));
  msfURLs->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("URL")});
  msfURLs->verticalHeader()->hide();
  msfURLs->setSelectionBehavior(QAbstractItemView::SelectRows);
  msfURLs->setSelectionMode(QAbstractItemView::SingleSelection);
  msfURLs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  msfURLs->setColumnWidth(0, 120);
  msfURLs->horizontalHeader()->setStretchLastSection(true);
  cmdAdd = new QPushButton(QStringLiteral("Add..."), tab);
  cmdRemove = new QPushButton(QStringLiteral("Remove"), tab);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdRemove);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(msfURLs);
  layout->addLayout(buttons);
  connect(msfURLs, &QTableWidget::cellClicked, this, [this](int row, int) {
    logic_.clickGrid(row + 1);
    showState();
  });
  connect(msfURLs, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    logic_.clickGrid(row + 1);
    logic_.doubleClickGrid();
  });
  connect(cmdAdd, &QPushButton::clicked, this, [this] {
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

void frmOptions::fillUrls() {
  const QList<QStringList> rows = logic_.urlRows();
  msfURLs->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < rows.size(); ++i) {
    msfURLs->setItem(i, 0, new QTableWidgetItem(rows[i][0]));
    msfURLs->setItem(i, 1, new QTableWidgetItem(rows[i][1]));
  }
}

void frmOptions::pickColour(OptionsLogic::Colour which) {
  const QColor chosen = QColorDialog::getColor(toQColor(logic_.colours[which]), this);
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
    w->setEnabled(o.offsetControlsEnabled());
  }

  QRadioButton* alerts[] = {optAlertSnipeResultOnly, optAlertMyAuctions, optAlertOutbid,
                            optAlertAllChanges, optAlertNone};
  alerts[o.alert]->setChecked(true);
  txtBidChangeFile->setText(o.bidChangeBox());
  txtWonFile->setText(o.winnerBox());
  chkDontPlaySounds->setChecked(o.dontPlaySounds);

  cmdAdd->setEnabled(o.addEnabled());
  cmdRemove->setEnabled(o.removeEnabled());
  showOkState();
}

void frmOptions::showOkState() {
  cmdOK->setEnabled(logic_.okEnabled());
  lblOkHint->setText(logic_.okHint());
}

void frmOptions::collect() {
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
  o.alert = optAlertSnipeResultOnly->isChecked() ? OptionsLogic::SnipeResultOnly
            : optAlertMyAuctions->isChecked()    ? OptionsLogic::MyAuctions
            : optAlertOutbid->isChecked()        ? OptionsLogic::OutBidOnly
            : optAlertNone->isChecked()          ? OptionsLogic::NoAlerts
                                                 : OptionsLogic::AllChanges;
  o.dontPlaySounds = chkDontPlaySounds->isChecked();
}

}  // namespace bw
