/*
 * Builds the modal bid dialog and serves as the view for BidEntryLogic, which it owns and which
 * holds the rules. Control signals and the event filter pass clicks, typed text, picker changes,
 * focus losses and single key presses to the logic. The logic answers by calling render with a
 * whole BidEntryForm, and by calling focus, setBusy, hideDialog and closeDialog. render blocks the
 * controls' signals while it paints, so its own changes never flow back into the logic. The logic
 * is created before build and connectControls, because their lambdas reach it through logic_. Its
 * activate call is queued from the first show.
 */
#include "gui/frmBidEntry.h"
#include "gui/DialogLook.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/Error.h"
#include "settings/LogIt.h"

namespace bw {

namespace {

// Copies only the date fields or only the time-of-day fields; the other half of the DateTime is
// dropped.
QDate toQDate(const DateTime& value) { return QDate(value.year(), value.month(), value.day()); }
QTime toQTime(const DateTime& value) { return QTime(value.hour(), value.minute(), value.second()); }

DateTime fromQDate(const QDate& date) {
  return DateTime::fromParts(date.year(), date.month(), date.day());
}
// Pairs the picked time with a fixed base date, so only the hour, minute and second carry the
// user's choice. The logic gets the day and the time through separate calls, setDay and setTime.
DateTime fromQTime(const QTime& time) {
  return DateTime::fromParts(1899, 12, 30, time.hour(), time.minute(), time.second());
}

// QLineEdit::setText moves the cursor to the end and drops the selection, so the text is replaced
// only when it differs. A render that repaints unchanged text leaves the user's cursor where it
// was.
void setTextKeepingCursor(QLineEdit* edit, const QString& text) {
  if (edit->text() != text) edit->setText(text);
}

// A disabled box takes the dialog's background, an enabled one the
// palette's own box colour (dark under a dark theme).
void paintBox(QLineEdit* edit, bool enabled) {
  edit->setEnabled(enabled);
  QPalette palette = edit->palette();
  // Only the Disabled colour group is changed, so the enabled look stays whatever the palette
  // gives.
  palette.setColor(QPalette::Disabled, QPalette::Base, edit->palette().color(QPalette::Window));
  edit->setPalette(palette);
}

// The key code the numeric filter works on: the character typed, or the
// control codes of Backspace and the clipboard shortcuts; 0 for keys that
// are no characters (arrows, Delete, Tab), which pass unfiltered.
int keyCode(const QKeyEvent* key) {
  if (key->key() == Qt::Key_Backspace) return 8;
  if (key->modifiers() & Qt::ControlModifier) {
    switch (key->key()) {
      case Qt::Key_C: return 3;
      case Qt::Key_X: return 24;
      case Qt::Key_Z: return 26;
      case Qt::Key_V: return 22;
      default: return 0;
    }
  }
  const QString text = key->text();
  // Only a single printable character counts; an empty text or a multi-character input result
  // gives 0 and passes untouched.
  if (text.size() == 1 && text[0].isPrint()) return text[0].unicode();
  return 0;
}

}  // namespace

frmBidEntry::frmBidEntry(BidEntryDependencies dependencies, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags) {
  // The logic reaches the dialog through IBidEntryView, so the view is pointed at this object
  // before the logic is created from the dependencies.
  dependencies.view = this;
  logic_ = std::make_unique<BidEntryLogic>(dependencies);
  // The widgets must exist before connectControls wires their signals.
  build();
  connectControls();
}

frmBidEntry::~frmBidEntry() {
  // The override cursor is application-wide and stacked; a dialog destroyed while busy would
  // otherwise leave the wait cursor showing.
  if (busy_) QApplication::restoreOverrideCursor();
}

void frmBidEntry::build() {
  setWindowTitle(tr("Place eBay Bid"));
  setObjectName(QStringLiteral("frmBidEntry"));
  setModal(true);

  lblHeading = new QLabel(tr("Placing Bid for the Following eBay Item:"));
  lblAuction = new QLabel;
  lblAuction->setStyleSheet(QStringLiteral("color: #CC0000;"));
  lblAuction->setWordWrap(true);
  lblEndTime = new QLabel;
  QFont bold = lblEndTime->font();
  bold.setBold(true);
  lblEndTime->setFont(bold);

  optBidNow = new QRadioButton(tr("Place Bid Now"));
  optBidLater =
      new QRadioButton(tr("Place Time Delayed Bid (Snipe!) - Enter Time to place bid below:"));
  // Each pair of radio buttons gets its own exclusive group. All four end up children of the same
  // frame, so without the groups they would exclude one another as a set of four.
  whenGroup_ = new QButtonGroup(this);
  whenGroup_->addButton(optBidNow);
  whenGroup_->addButton(optBidLater);

  // "&&" shows as one "&".
  optUseTime = new QRadioButton(tr("Specify by Exact Date && Time (use US Pacific Coast time)"));
  optUseDelay = new QRadioButton(tr("Specify by hours, minutes and seconds before auction ends"));
  timingGroup_ = new QButtonGroup(this);
  timingGroup_->addButton(optUseTime);
  timingGroup_->addButton(optUseDelay);

  dtpDay = new QDateEdit;
  dtpDay->setCalendarPopup(true);
  dtpDay->setDisplayFormat(QStringLiteral("M/d/yyyy"));
  dtpTime = new QTimeEdit;
  dtpTime->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
  dtpDay->setAccessibleName(tr("Bid date"));
  dtpTime->setAccessibleName(tr("Bid time"));

  const auto delayBox = [] {
    auto* edit = new QLineEdit;
    edit->setAlignment(Qt::AlignRight);
    edit->setMaxLength(3);
    // Wide enough for five digits plus 12 pixels.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return edit;
  };
  txtHours = delayBox();
  txtMinutes = delayBox();
  // Minutes and seconds are set back to Qt's default limit of 32767, so only hours keep the
  // three-character cap.
  txtMinutes->setMaxLength(32767);
  txtSeconds = delayBox();
  txtSeconds->setMaxLength(32767);
  chkSaveDefaultSnipeTime = new QCheckBox(tr("Keep this as my default snipe time."));

  txtAmount = new QLineEdit;
  lblMinimumBid = new QLabel;
  txtQuantity = new QLineEdit;
  txtQuantity->setMaxLength(4);
  txtUserID = new QLineEdit;
  txtUserID->setMaxLength(50);
  // Longer than the 50 characters a bid keeps: a longer password is refused
  // on OK with a message, never cut here without a word.
  txtPassword1 = new QLineEdit;
  txtPassword1->setMaxLength(256);
  maskPassword(txtPassword1);
  txtPassword2 = new QLineEdit;
  txtPassword2->setMaxLength(256);
  maskPassword(txtPassword2);
  // Each of the five main boxes is at least fourteen "M" widths wide.
  for (QLineEdit* edit : {txtAmount, txtQuantity, txtUserID, txtPassword1, txtPassword2}) {
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 14);
  }
  lblCurrencyWarning = new QLabel;
  QFont warning = lblCurrencyWarning->font();
  warning.setPointSize(12);
  warning.setUnderline(true);
  lblCurrencyWarning->setFont(warning);
  lblCurrencyWarning->setStyleSheet(QStringLiteral("color: #CC0000;"));

  cmdOK = new QPushButton(tr("&OK"));
  cmdOK->setDefault(true);
  // OK starts disabled; only render turns it on, from form.okEnabled.
  cmdOK->setEnabled(false);
  cmdCancel = new QPushButton(tr("&Cancel"));

  // The timing choice, indented under the later bid.
  auto* pickers = new QHBoxLayout;
  pickers->addSpacing(24);
  pickers->addWidget(dtpDay);
  pickers->addWidget(dtpTime);
  pickers->addStretch();
  auto* delay = new QHBoxLayout;
  delay->addSpacing(24);
  for (auto [edit, text] : {std::pair{txtHours, QT_TR_NOOP("Hours,")},
                            {txtMinutes, QT_TR_NOOP("Minutes, ")},
                            {txtSeconds, QT_TR_NOOP("Seconds")}}) {
    auto* label = new QLabel(tr(text));
    label->setBuddy(edit);
    // Kept so that render can grey these labels together with the delay boxes.
    delayLabels_ << label;
    delay->addWidget(edit);
    delay->addWidget(label);
  }
  delay->addStretch();
  auto* keep = new QHBoxLayout;
  keep->addSpacing(24);
  keep->addWidget(chkSaveDefaultSnipeTime);
  keep->addStretch();
  auto* timing = new QVBoxLayout;
  timing->setContentsMargins(24, 0, 0, 0);
  timing->addWidget(optUseTime);
  timing->addLayout(pickers);
  timing->addWidget(optUseDelay);
  timing->addLayout(delay);
  timing->addLayout(keep);

  auto* when = new QFrame;
  when->setFrameShape(QFrame::StyledPanel);
  auto* whenLayout = new QVBoxLayout(when);
  whenLayout->addWidget(optBidNow);
  whenLayout->addWidget(optBidLater);
  whenLayout->addLayout(timing);

  auto* fields = new QGridLayout;
  const auto label = [](const char* text, QWidget* buddy) {
    auto* l = new QLabel(tr(text));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setBuddy(buddy);
    return l;
  };
  fields->addWidget(label(QT_TR_NOOP("Max Bid:"), txtAmount), 0, 0);
  fields->addWidget(txtAmount, 0, 1);
  fields->addWidget(lblMinimumBid, 0, 2);
  fields->addWidget(label(QT_TR_NOOP("Quantity:"), txtQuantity), 1, 0);
  fields->addWidget(txtQuantity, 1, 1);
  fields->addWidget(label(QT_TR_NOOP("User ID:"), txtUserID), 2, 0);
  fields->addWidget(txtUserID, 2, 1);
  fields->addWidget(label(QT_TR_NOOP("Password:"), txtPassword1), 3, 0);
  fields->addWidget(txtPassword1, 3, 1);
  fields->addWidget(label(QT_TR_NOOP("Re-enter Password:"), txtPassword2), 4, 0);
  fields->addWidget(txtPassword2, 4, 1);
  fields->setColumnStretch(2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblCurrencyWarning);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(lblAuction);
  layout->addWidget(lblEndTime);
  layout->addSpacing(6);
  layout->addWidget(when);
  layout->addSpacing(6);
  layout->addLayout(fields);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  // With a fixed-size layout the dialog follows the layout's size hint and cannot be resized, so
  // showing or hiding the currency warning resizes the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Every line edit and the time picker report to eventFilter. The day picker does not, so leaving
  // it never reaches the logic.
  for (QLineEdit* edit : {txtHours, txtMinutes, txtSeconds, txtAmount, txtQuantity, txtUserID,
                          txtPassword1, txtPassword2}) {
    edit->installEventFilter(this);
  }
  dtpTime->installEventFilter(this);
}

void frmBidEntry::connectControls() {
  // clicked fires only on user action, not on setChecked, so render's own checks would not call
  // these even without its signal blockers.
  connect(optBidNow, &QRadioButton::clicked, this, [this] { logic_->chooseBidNow(); });
  connect(optBidLater, &QRadioButton::clicked, this, [this] { logic_->chooseBidLater(); });
  connect(optUseTime, &QRadioButton::clicked, this, [this] { logic_->chooseExactTime(); });
  connect(optUseDelay, &QRadioButton::clicked, this, [this] { logic_->chooseDelay(); });
  // textChanged also fires on setText, which is why render blocks signals. Each box forwards its
  // whole new text, tagged with its BidEntryBox value.
  for (BidEntryBox which : {BidEntryBox::Amount, BidEntryBox::Quantity, BidEntryBox::Hours,
                            BidEntryBox::Minutes, BidEntryBox::Seconds, BidEntryBox::UserId,
                            BidEntryBox::Password1, BidEntryBox::Password2}) {
    connect(box(which), &QLineEdit::textChanged, this,
            [this, which](const QString& text) { logic_->setText(which, text); });
  }
  connect(chkSaveDefaultSnipeTime, &QCheckBox::toggled, this,
          [this](bool on) { logic_->setKeepDefault(on); });
  connect(dtpDay, &QDateEdit::dateChanged, this,
          [this](const QDate& date) { logic_->setDay(fromQDate(date)); });
  // Time changes travel with a fixed base date; see fromQTime.
  connect(dtpTime, &QTimeEdit::timeChanged, this,
          [this](const QTime& time) { logic_->setTime(fromQTime(time)); });
  // Both buttons only notify the logic; neither closes the dialog here.
  connect(cmdOK, &QPushButton::clicked, this, [this] { logic_->ok(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { logic_->cancel(); });
}

// Maps each BidEntryBox to its line edit; any value outside the eight cases gives nullptr.
QLineEdit* frmBidEntry::box(BidEntryBox which) const {
  switch (which) {
    case BidEntryBox::Amount: return txtAmount;
    case BidEntryBox::Quantity: return txtQuantity;
    case BidEntryBox::Hours: return txtHours;
    case BidEntryBox::Minutes: return txtMinutes;
    case BidEntryBox::Seconds: return txtSeconds;
    case BidEntryBox::UserId: return txtUserID;
    case BidEntryBox::Password1: return txtPassword1;
    case BidEntryBox::Password2: return txtPassword2;
  }
  return nullptr;
}

// The reverse of box: a linear search over the eight boxes, returning nullopt for any other
// object, such as the time picker.
std::optional<BidEntryBox> frmBidEntry::boxOf(QObject* object) const {
  for (BidEntryBox which : {BidEntryBox::Amount, BidEntryBox::Quantity, BidEntryBox::Hours,
                            BidEntryBox::Minutes, BidEntryBox::Seconds, BidEntryBox::UserId,
                            BidEntryBox::Password1, BidEntryBox::Password2}) {
    if (box(which) == object) return which;
  }
  return std::nullopt;
}

bool frmBidEntry::load(Auction& auction) { return logic_->open(auction); }

void frmBidEntry::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // activated_ makes this a one-time step, so a dialog hidden through hideDialog and shown again
  // does not activate the logic twice.
  if (activated_) return;
  activated_ = true;
  // After the dialog is up, as its activation.
  QMetaObject::invokeMethod(
      this, [this] { logic_->activate(); }, Qt::QueuedConnection);
}

bool frmBidEntry::eventFilter(QObject* watched, QEvent* event) {
  try {
    // Only the user's own move to another control counts as leaving it; a
    // message box or another window taking the focus does not.
    const bool leftByUser =
        event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    // The time picker only reports that the user left it; every event still goes on to its normal
    // handling.
    if (watched == dtpTime) {
      if (leftByUser) logic_->timeFocusLost();
      return QDialog::eventFilter(watched, event);
    }
    const std::optional<BidEntryBox> which = boxOf(watched);
    // Objects other than the eight boxes pass through unchanged.
    if (!which) return QDialog::eventFilter(watched, event);
    auto* edit = static_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::FocusIn) {
      // Every box selects its whole text when it gets the focus.
      QMetaObject::invokeMethod(
          edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
    } else if (leftByUser) {
      logic_->boxFocusLost(*which);
    } else if (event->type() == QEvent::KeyPress) {
      const int code = keyCode(static_cast<QKeyEvent*>(event));
      if (code != 0) {
        const QString clipboard =
            QApplication::clipboard() != nullptr ? QApplication::clipboard()->text() : QString();
        // The logic sees the key together with the box's current text, whether part of that text
        // is selected, and the clipboard text for a paste. A result of 0 swallows the key by
        // returning true; any other result lets the line edit handle it.
        if (logic_->filterKey(*which, code, edit->text(), edit->hasSelectedText(), clipboard) == 0)
          return true;
      }
    }
  } catch (...) {
    // A throwing logic call is logged, and the event then goes on to the default filter below.
    logCurrentException(QStringLiteral("frmBidEntry.eventFilter"));
  }
  return QDialog::eventFilter(watched, event);
}

// Escape and the window's close button come here. The dialog closes only when the logic calls
// hideDialog or closeDialog.
void frmBidEntry::reject() { logic_->cancel(); }

void frmBidEntry::render(const BidEntryForm& form) {
  // Each input control's signals stay blocked until this array is destroyed at the end of render.
  // As a result, setText, setChecked, setDate and setTime do not feed the painted values back into
  // the logic.
  const QSignalBlocker blockers[] = {QSignalBlocker(optBidNow),
                                     QSignalBlocker(optBidLater),
                                     QSignalBlocker(optUseTime),
                                     QSignalBlocker(optUseDelay),
                                     QSignalBlocker(dtpDay),
                                     QSignalBlocker(dtpTime),
                                     QSignalBlocker(txtHours),
                                     QSignalBlocker(txtMinutes),
                                     QSignalBlocker(txtSeconds),
                                     QSignalBlocker(txtAmount),
                                     QSignalBlocker(txtQuantity),
                                     QSignalBlocker(txtUserID),
                                     QSignalBlocker(txtPassword1),
                                     QSignalBlocker(txtPassword2),
                                     QSignalBlocker(chkSaveDefaultSnipeTime)};
  setWindowTitle(form.caption);
  lblHeading->setText(form.heading);
  lblAuction->setText(form.auctionText);
  lblEndTime->setText(form.endTimeText);
  lblMinimumBid->setText(form.minimumBidText);
  lblCurrencyWarning->setText(form.currencyWarning);
  lblCurrencyWarning->setVisible(!form.currencyWarning.isEmpty());

  (form.bidNow ? optBidNow : optBidLater)->setChecked(true);
  (form.useTime ? optUseTime : optUseDelay)->setChecked(true);
  // controlsEnabled is a master switch, ANDed into every control below except OK, whose state
  // comes from okEnabled alone.
  optBidNow->setEnabled(form.controlsEnabled);
  optBidLater->setEnabled(form.controlsEnabled);
  optUseTime->setEnabled(form.controlsEnabled && form.timingOptionsEnabled);
  optUseDelay->setEnabled(form.controlsEnabled && form.timingOptionsEnabled);

  // The range is set before the date, so form.day meets the new bounds rather than the previous
  // ones.
  dtpDay->setDateRange(toQDate(form.pickerEarliest), toQDate(form.pickerLatest));
  dtpDay->setDate(toQDate(form.day));
  // The earliest time only holds on the present day.
  dtpTime->setMinimumTime(toQDate(form.day) == toQDate(form.pickerEarliest)
                              ? toQTime(form.pickerEarliest)
                              : QTime(0, 0));
  // Example: with pickerEarliest at 3:15:00 PM today and form.day today, times before 3:15:00 PM
  // are refused; with form.day tomorrow, the minimum is midnight. The minimum is set before the
  // time, so the time is applied under the new bound.
  dtpTime->setTime(toQTime(form.time));
  dtpDay->setEnabled(form.controlsEnabled && form.pickersEnabled);
  dtpTime->setEnabled(form.controlsEnabled && form.pickersEnabled);

  setTextKeepingCursor(txtHours, form.hours);
  setTextKeepingCursor(txtMinutes, form.minutes);
  setTextKeepingCursor(txtSeconds, form.seconds);
  // The hours, minutes and seconds boxes and their labels share one enabled state: delayEnabled
  // under the master switch.
  for (QLineEdit* edit : {txtHours, txtMinutes, txtSeconds})
    paintBox(edit, form.controlsEnabled && form.delayEnabled);
  for (QLabel* l : delayLabels_) l->setEnabled(form.controlsEnabled && form.delayEnabled);
  chkSaveDefaultSnipeTime->setChecked(form.keepDefault);
  chkSaveDefaultSnipeTime->setEnabled(form.controlsEnabled && form.keepDefaultEnabled);

  setTextKeepingCursor(txtAmount, form.amount);
  setTextKeepingCursor(txtQuantity, form.quantity);
  setTextKeepingCursor(txtUserID, form.userId);
  setTextKeepingCursor(txtPassword1, form.password1);
  setTextKeepingCursor(txtPassword2, form.password2);
  // Among the main boxes, only quantity uses paintBox and has its own flag; the other four follow
  // only the master switch.
  paintBox(txtQuantity, form.controlsEnabled && form.quantityEnabled);
  for (QLineEdit* edit : {txtAmount, txtUserID, txtPassword1, txtPassword2})
    edit->setEnabled(form.controlsEnabled);

  cmdOK->setText(form.okCaption);
  cmdOK->setEnabled(form.okEnabled);
  cmdCancel->setEnabled(form.controlsEnabled);
}

void frmBidEntry::focus(BidEntryBox which) {
  QLineEdit* edit = box(which);
  // OtherFocusReason is neither of the reasons eventFilter ignores, so the box losing the focus
  // reports boxFocusLost to the logic. This box's FocusIn also queues a second selectAll.
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

void frmBidEntry::setBusy(bool busy) {
  // Repeated calls with the same value do nothing, so each setOverrideCursor is matched by exactly
  // one restoreOverrideCursor.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void frmBidEntry::hideDialog() { QDialog::hide(); }

// Always ends with the Accepted result.
void frmBidEntry::closeDialog() { done(QDialog::Accepted); }

}  // namespace bw
