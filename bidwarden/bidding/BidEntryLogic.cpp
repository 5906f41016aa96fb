/*
 * Runs the bid entry dialog without any widgets: BidEntryLogic keeps the form's state in form_ and
 * pushes it out through deps_.view, and the view reports edits back through setText, the choose
 * methods, setDay and setTime, and the focus handlers. open must come first: it binds the auction,
 * refreshes its data and fills the form, or closes at once for an ended or over-limit item. Every
 * edit ends in applyOkRule, which decides whether OK is enabled. ok validates the form, stores the
 * bid on the auction and then places it now or schedules it as pending; closeDialog is the single
 * exit and acts only once. Every dependency may be null and is checked before use.
 */
#include "bidding/BidEntryLogic.h"
#include "list/ListInUse.h"

#include "bidding/BidProtocol.h"
#include "model/Marketplace.h"
#include "core/DateReader.h"
#include "core/Error.h"
#include "core/Format.h"
#include "settings/InputHelpers.h"
#include "list/AuctionRecord.h"
#include "list/Auctions.h"
#include "model/Auction.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"
#include "core/ProgramSettings.h"
#include "settings/SettingsReader.h"
#include "time/MarketTime.h"

namespace bw {

namespace {

// Source names used for log lines and raised errors while loading and while handling OK.
const QString kLoadSource = QStringLiteral("frmBidEntry.Form_Load");
const QString kOkSource = QStringLiteral("frmBidEntry.cmdOK_Click");
// Pattern for every amount written into the amount box.
const QString kAmountPattern = QStringLiteral("###,###,##0.00");
// Minimum bids, USD prices and bid amounts at or above this whole amount are refused, both when
// opening and on OK.
constexpr std::int64_t kBidLimitWhole = 15000;

// Matches either ended marker, ignoring surrounding spaces.
bool isEndedText(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed == QLatin1String(TimeRemainingText::AuctionEnded) ||
         trimmed == QLatin1String(TimeRemainingText::ItemEnded);
}

// The value is read with the current locale. The catch turns the thrown case into nullopt as well,
// so callers only ever test whether a value came back.
std::optional<Money> number(const QString& text) {
  try {
    return Money::tryFromText(text.trimmed(), currentLocale());
  } catch (const Error&) {
    return std::nullopt;  // too large to be a bid
  }
}

// A whole number the way the quantity is read: halves to the even one.
std::int64_t roundHalfEven(std::int64_t tenThousandths) {
  // Input is in ten-thousandths; e.g. 25000 (2.5) gives whole 2 and rest 5000, and 2 is even, so
  // it stays 2. 35000 gives 3, which is odd, so it becomes 4.
  std::int64_t whole = tenThousandths / 10000;
  std::int64_t rest = tenThousandths % 10000;
  // Integer division truncates toward zero, so a negative input is shifted until rest lies in
  // 0..9999; e.g. -15000 gives whole -2 and rest 5000, and -2 is even, so it stays -2.
  if (rest < 0) {
    rest += 10000;
    --whole;
  }
  if (rest > 5000 || (rest == 5000 && (whole % 2 != 0))) ++whole;
  return whole;
}

// Text that does not read as a number counts as 0.
std::int64_t wholeOf(const QString& text) {
  const std::optional<Money> value = number(text);
  return value ? roundHalfEven(value->tenThousandths()) : 0;
}

}  // namespace

// Dependencies are held by value; each pointer in them may be null, and every use below checks it.
BidEntryLogic::BidEntryLogic(BidEntryDependencies dependencies) : deps_(dependencies) {}

// USD puts a dollar sign in the pattern; a code ending in '$' is joined straight to the number;
// any other code is followed by the pattern's leading space.
QString BidEntryLogic::minimumBidText(const QString& currency, const Money& minimumBid) {
  if (currency == QLatin1String("USD")) {
    return tr("(Minimum Bid: %1)").arg(formatNumber(minimumBid, QStringLiteral("$0.00")));
  }
  if (currency.endsWith(u'$')) {
    return tr("(Minimum Bid: %1)").arg(currency + formatNumber(minimumBid, QStringLiteral("0.00")));
  }
  return tr("(Minimum Bid: %1)").arg(currency + formatNumber(minimumBid, QStringLiteral(" 0.00")));
}

// Empty for USD, so no warning shows; known codes get a translated name, and any other code is
// shown as it stands.
QString BidEntryLogic::currencyWarning(const QString& currency) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"CHF", QT_TR_NOOP("Swiss Francs")},       {"C $", QT_TR_NOOP("Canadian Dollars")},
      {"CAD", QT_TR_NOOP("Canadian Dollars")},   {"GBP", QT_TR_NOOP("British Pounds")},
      {"DM", QT_TR_NOOP("German Marks")},        {"AU $", QT_TR_NOOP("Australian Dollars")},
      {"AUD", QT_TR_NOOP("Australian Dollars")}, {"NLG", QT_TR_NOOP("Dutch Guilders")},
      {"ITL", QT_TR_NOOP("Italian Lira")},       {"FRF", QT_TR_NOOP("French Francs")},
      {"JPY", QT_TR_NOOP("Japanese Yen")},       {"EUR", QT_TR_NOOP("European Euros")},
      {"ERO", QT_TR_NOOP("European Euros")},     {"SGD", QT_TR_NOOP("Singapore Dollars")},
      {"IEP", QT_TR_NOOP("Irish Punts")}};
  if (currency == QLatin1String("USD")) return QString();
  for (const auto& [code, name] : kNames) {
    if (currency == QLatin1String(code)) return tr("You are bidding in %1").arg(tr(name));
  }
  return tr("You are bidding in %1").arg(currency);
}

// Formats the same moment three times: weekday, short date and 12-hour time.
QString BidEntryLogic::endTimeText(const DateTime& end) {
  return tr("This Listing Ends on %1, %2 at %3 US Pacific Coast Time")
      .arg(formatDateTime(end, QStringLiteral("dddd")),
           formatDateTime(end, QStringLiteral("m/d/yy")),
           formatDateTime(end, QStringLiteral("h:mm:ss AMPM")));
}

// Each box may hold a fraction; e.g. "1", "30", "0" gives 36,000,000 + 18,000,000 ten-thousandths,
// which rounds to 5400 seconds.
std::optional<std::int64_t> BidEntryLogic::delaySeconds(const QString& hours,
                                                        const QString& minutes,
                                                        const QString& seconds) {
  const std::optional<Money> h = number(hours);
  const std::optional<Money> m = number(minutes);
  const std::optional<Money> s = number(seconds);
  // If any box does not read as a number, the whole delay is unknown.
  if (!h || !m || !s) return std::nullopt;
  return roundHalfEven(h->tenThousandths() * 3600 + m->tenThousandths() * 60 + s->tenThousandths());
}

// With no message box attached, every question is answered No, so any path that needs a Yes is
// skipped.
IMessageBox::Answer BidEntryLogic::message(const QString& text, IMessageBox::Icon icon,
                                           const QString& title, IMessageBox::Buttons buttons) {
  if (deps_.messages == nullptr) return IMessageBox::Answer::No;
  return deps_.messages->show(text, buttons, icon, title);
}

std::optional<DateTime> BidEntryLogic::endTime() const {
  if (auction_ == nullptr) return std::nullopt;
  return readDate(auction_->EndTime());
}

// Takes the date from day and the clock time from time; e.g. day at 100000 s gives a day start of
// 86400, time at 200000 s gives 27200, and the result is 113600.
DateTime BidEntryLogic::pickedMoment() const {
  const std::int64_t dayStart =
      form_.day.secondsSinceOrigin() - form_.day.secondsSinceOrigin() % 86400;
  const std::int64_t timeOfDay = form_.time.secondsSinceOrigin() % 86400;
  return DateTime::fromSecondsSinceOrigin(dayStart + timeOfDay);
}

void BidEntryLogic::refresh() {
  if (deps_.view != nullptr) deps_.view->render(form_);
}

bool BidEntryLogic::open(Auction& auction) {
  // The auction is bound before anything can throw, so it stays bound after a failed load; the
  // return value is false when loading closed the dialog.
  auction_ = &auction;
  const ListInUse::Scope reading(deps_.listInUse);
  try {
    openSequence(auction);
  } catch (...) {
    // The loading flag stays on: OK stays disabled and only Cancel is left.
    logCurrentException(kLoadSource);
    form_.okEnabled = false;
    if (deps_.view != nullptr) deps_.view->setBusy(false);
    refresh();
  }
  return !closed_;
}

void BidEntryLogic::openSequence(Auction& auction) {
  LogIt(kLoadSource, QStringLiteral("Displaying Bid Entry screen"));
  if (deps_.view != nullptr) deps_.view->setBusy(true);
  loading_ = true;
  // A stored quantity below 2 shows as 1, and the box is editable only when more than one item is
  // listed.
  form_.quantity =
      auction.MyBidQuantity() >= 2 ? QString::number(auction.MyBidQuantity()) : QStringLiteral("1");
  form_.quantityEnabled = auction.Quantity() >= 2;
  // The data is refreshed before the ended and limit checks, so they test current values.
  if (deps_.reader != nullptr) deps_.reader->UpdateAuctionData(auction);
  if (isEndedText(auction.TimeRemaining()) || isEndedText(auction.EndTime())) {
    message(tr("Sorry, this item has closed and is nolonger taking bids."),
            IMessageBox::Icon::Critical, tr("Item Ended"));
    closeDialog();
    return;
  }
  const Money limit = Money::fromWhole(kBidLimitWhole);
  // Both the minimum bid and the USD price are checked against the limit.
  if (auction.MinimumBid() >= limit || auction.PriceInUSD() >= limit) {
    message(tr("The minimum bid for this item is at or above $15,000. Bid Warden can not place "
               "bids this high due to extra validation information that eBay requires for bids of "
               "$15,000 or higher."),
            IMessageBox::Icon::Critical, tr("Minimum Bid Too High"));
    closeDialog();
    return;
  }
  if (deps_.accessExplanation) {
    if (const QString why = deps_.accessExplanation(); !why.isEmpty())
      message(why, IMessageBox::Icon::Information, BiddingAccessNotice::title());
  }
  // Without settings, a default-constructed record is read instead.
  const ProgramSettingsRecord empty;
  const ProgramSettingsRecord& settings = deps_.settings != nullptr ? *deps_.settings : empty;
  if (settings.RememberEbay) {
    form_.userId = settings.EbayID;
    form_.password1 = settings.EbayPW;
    form_.password2 = settings.EbayPW;
  }
  form_.minutes = QString::number(settings.DefaultSnipeMinutes);
  form_.seconds = QString::number(settings.DefaultSnipeSeconds);
  form_.auctionText = QStringLiteral("Item ") + auction.Number() + QStringLiteral(" - ") +
                      auction.Description().trimmed();
  const std::optional<DateTime> end = endTime();
  // An end time that does not read as a date aborts the load; open's catch then leaves OK
  // disabled.
  if (!end) throw Error(Error::TypeMismatch, kLoadSource);
  form_.endTimeText = endTimeText(*end);
  form_.minimumBidText = minimumBidText(auction.AuctionCurrency(), auction.MinimumBid());
  // The earlier amount is offered again only while it still meets the minimum bid.
  const Money amount =
      auction.MyBidAmount() >= auction.MinimumBid() ? auction.MyBidAmount() : auction.MinimumBid();
  form_.amount = formatNumber(amount, kAmountPattern);
  const DateTime marketNow = MarketplaceNow();
  form_.pickerEarliest = marketNow;
  form_.pickerLatest = *end;
  // Both pickers start 30 seconds before the end; pickedMoment combines the date of one with the
  // clock time of the other.
  form_.day = end->addSeconds(-30);
  form_.time = end->addSeconds(-30);
  form_.useTime = false;
  form_.pickersEnabled = false;
  form_.currencyWarning = currencyWarning(auction.AuctionCurrency());
  // loading_ stays set until here, so applyOkRule ignores the form while it is being filled.
  loading_ = false;
  timeValid_ = true;
  applyOkRule();
  if (deps_.view != nullptr) deps_.view->setBusy(false);
}

void BidEntryLogic::activate() {
  // Notices only, shown after open; nothing happens once the dialog is closed.
  if (auction_ == nullptr || closed_) return;
  if (auction_->MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending)) {
    message(
        tr("You already have a pending bid set up for this item.\nIf you set up a new pending bid "
           "it will replace the \nexisting pending bid."),
        IMessageBox::Icon::Information, tr("Pending Bid Already Set Up"));
  }
  if (auction_->HighBidder().trimmed().toUpper() == QLatin1String("PRIVATE AUCTION")) {
    message(
        tr("This is a \"private auction\" listing.  As such Bid Warden will not be able to tell "
           "who "
           "the winning bidder is and may color code the item as a \"won\" auction after placing "
           "the snipe even though another bidder may still get in a last second bid that tops "
           "yours."),
        IMessageBox::Icon::Information, tr("Private Auction"));
  }
}

// Bid now disables every timing control. Otherwise exactly one of the exact-time pickers and the
// delay boxes is live, and the keep-default box follows the delay boxes.
void BidEntryLogic::applyOptionRules() {
  if (form_.bidNow) {
    form_.timingOptionsEnabled = false;
    form_.pickersEnabled = false;
    form_.delayEnabled = false;
    form_.keepDefaultEnabled = false;
    return;
  }
  form_.timingOptionsEnabled = true;
  form_.pickersEnabled = form_.useTime;
  form_.delayEnabled = !form_.useTime;
  form_.keepDefaultEnabled = !form_.useTime;
}

void BidEntryLogic::chooseBidNow() {
  form_.bidNow = true;
  applyOptionRules();
  // Timing does not matter for an immediate bid, so an earlier invalid time no longer counts
  // against OK.
  timeValid_ = true;
  applyOkRule();
}

void BidEntryLogic::chooseBidLater() {
  form_.bidNow = false;
  applyOptionRules();
  // The time flag is reset only in delay mode; in exact-time mode applyOkRule judges the picked
  // moment again.
  if (!form_.useTime) timeValid_ = true;
  applyOkRule();
}

void BidEntryLogic::chooseDelay() {
  form_.useTime = false;
  applyOptionRules();
  applyOkRule();
}

void BidEntryLogic::chooseExactTime() {
  form_.useTime = true;
  applyOptionRules();
  applyOkRule();
}

void BidEntryLogic::setText(BidEntryBox box, const QString& text) {
  try {
    const bool delayBox =
        box == BidEntryBox::Hours || box == BidEntryBox::Minutes || box == BidEntryBox::Seconds;
    // A delay box that does not read as a number is stored empty; other boxes keep the raw text
    // for applyOkRule to judge.
    const QString kept = delayBox && !number(text) ? QString() : text;
    switch (box) {
      case BidEntryBox::Amount: form_.amount = kept; break;
      case BidEntryBox::Quantity: form_.quantity = kept; break;
      case BidEntryBox::Hours: form_.hours = kept; break;
      case BidEntryBox::Minutes: form_.minutes = kept; break;
      case BidEntryBox::Seconds: form_.seconds = kept; break;
      case BidEntryBox::UserId: form_.userId = kept; break;
      case BidEntryBox::Password1: form_.password1 = kept; break;
      case BidEntryBox::Password2: form_.password2 = kept; break;
    }
    applyOkRule();
  } catch (...) {
    logCurrentException(QStringLiteral("frmBidEntry.txt_Change"));
  }
}

void BidEntryLogic::setKeepDefault(bool checked) { form_.keepDefault = checked; }

void BidEntryLogic::setDay(const DateTime& day) {
  form_.day = day;
  // The picked moment is the day and the time together: the day counts as
  // much as the time for whether OK may be pressed.
  applyOkRule();
}

void BidEntryLogic::setTime(const DateTime& time) {
  form_.time = time;
  applyOkRule();
}

void BidEntryLogic::timeFocusLost() {
  try {
    const std::optional<DateTime> end = endTime();
    // Warns when the picked moment is at or after the end; an unreadable end time passes.
    if (end && pickedMoment() >= *end) {
      message(tr("Bid time must be before auction ends (US Pacific Coast Time)"),
              IMessageBox::Icon::Exclamation, tr("Invalid Bid Time Entered"));
      timeValid_ = false;
    } else {
      timeValid_ = true;
    }
  } catch (...) {
    logCurrentException(QStringLiteral("frmBidEntry.dtpTime_LostFocus"));
  }
}

void BidEntryLogic::boxFocusLost(BidEntryBox box) {
  // Only the three delay boxes are refilled; any other box gives null and is left as typed.
  QString* text = box == BidEntryBox::Hours     ? &form_.hours
                  : box == BidEntryBox::Minutes ? &form_.minutes
                  : box == BidEntryBox::Seconds ? &form_.seconds
                                                : nullptr;
  // An emptied delay box becomes 0 when focus leaves, so delaySeconds can read it later.
  if (text != nullptr && text->isEmpty()) {
    *text = QStringLiteral("0");
    applyOkRule();
  }
}

int BidEntryLogic::filterKey(BidEntryBox box, int key, const QString& text, bool hasSelection,
                             const QString& clipboard) const {
  // Returns the key to accept it, or 0 to drop it; boxes not listed pass every key through.
  switch (box) {
    case BidEntryBox::Quantity:
      // A quantity is whole: neither a point nor the system's decimal separator.
      if (key == '.' || key == currentLocale().decimalSeparator.unicode()) return 0;
      return FilterOutNonNumeric(key, text, hasSelection, clipboard);
    case BidEntryBox::Amount:
    case BidEntryBox::Hours:
    case BidEntryBox::Minutes:
    case BidEntryBox::Seconds: return FilterOutNonNumeric(key, text, hasSelection, clipboard);
    default: return key;
  }
}

void BidEntryLogic::applyOkRule() {
  // Nothing is judged, and nothing is rendered, while the form is loading or before an auction is
  // bound.
  if (loading_ || auction_ == nullptr) return;
  try {
    bool timeOk = true;
    // An exact time must be strictly before the end; if the end does not read as a date, OK stays
    // off.
    if (!form_.bidNow && form_.useTime) {
      const std::optional<DateTime> end = endTime();
      timeOk = end && pickedMoment() < *end;
    }
    timeValid_ = timeOk;
    const std::optional<Money> amount = number(form_.amount);
    const std::optional<Money> quantity = number(form_.quantity);
    // The quantity must round to at least 1; e.g. "0.4" rounds to 0 and disables OK.
    const bool numbersOk = amount && quantity && roundHalfEven(quantity->tenThousandths()) > 0;
    const bool amountOk = numbersOk && *amount >= auction_->MinimumBid();
    const bool identityOk =
        !form_.userId.trimmed().isEmpty() && !form_.password1.trimmed().isEmpty() &&
        !form_.password2.trimmed().isEmpty() && form_.password1 == form_.password2;
    const auto above0 = [](const QString& text) {
      return number(text).value_or(Money()) > Money();
    };
    // In delay mode at least one box must be above zero, so "0", "0", "0" keeps OK off.
    const bool whenOk = form_.bidNow || form_.useTime || above0(form_.hours) ||
                        above0(form_.minutes) || above0(form_.seconds);
    // controlsEnabled is false while an immediate bid is being placed, which also keeps OK off.
    form_.okEnabled =
        timeOk && numbersOk && amountOk && identityOk && whenOk && form_.controlsEnabled;
  } catch (...) {
    logCurrentException(QStringLiteral("frmBidEntry.EnableOKButton"));
  }
  refresh();
}

void BidEntryLogic::ok() {
  // Ignored after close and during loading.
  if (auction_ == nullptr || closed_ || loading_) return;
  const ListInUse::Scope bidding(deps_.listInUse);
  try {
    LogIt(kOkSource, QStringLiteral("About to create bid"));
    const std::int64_t quantity = wholeOf(form_.quantity);
    // Each failed check below shows a message, focuses the box at fault and returns, leaving the
    // dialog open for a correction.
    if (auction_->Quantity() < quantity) {
      message(tr("Quantity specified exceeds quantity available"), IMessageBox::Icon::Exclamation,
              tr("Invalid Quantity"));
      if (deps_.view != nullptr) deps_.view->focus(BidEntryBox::Quantity);
      return;
    }
    // Unlike number(), fromText is not guarded here; if it throws, the catch below logs the error
    // and closes the dialog.
    const Money amount = Money::fromText(form_.amount.trimmed(), currentLocale());
    if (amount >= Money::fromWhole(kBidLimitWhole)) {
      message(tr("Bid Warden can not place bids this high due to extra validation information that "
                 "eBay requires for bids of $15,000 or higher."),
              IMessageBox::Icon::Exclamation, tr("Bid is too high"));
      if (deps_.view != nullptr) deps_.view->focus(BidEntryBox::Amount);
      return;
    }
    if (form_.password1.trimmed().size() > kBidPasswordMaxLength) {
      message(bidPasswordTooLongText(), IMessageBox::Icon::Exclamation, bidPasswordTooLongTitle());
      if (deps_.view != nullptr) deps_.view->focus(BidEntryBox::Password1);
      return;
    }
    // Written only when the box is live, ticked and the values differ, so an unchanged default
    // writes nothing.
    if (form_.keepDefaultEnabled && form_.keepDefault && deps_.settings != nullptr) {
      const auto minutes = static_cast<std::int16_t>(wholeOf(form_.minutes));
      const auto seconds = static_cast<std::int16_t>(wholeOf(form_.seconds));
      if (minutes != deps_.settings->DefaultSnipeMinutes ||
          seconds != deps_.settings->DefaultSnipeSeconds) {
        writeSetting(QStringLiteral("DefaultSnipeTime"), QStringLiteral("Minutes"),
                     static_cast<long>(minutes));
        writeSetting(QStringLiteral("DefaultSnipeTime"), QStringLiteral("Seconds"),
                     static_cast<long>(seconds));
        // The next dialog of this run opens with the new default too.
        deps_.settings->DefaultSnipeMinutes = minutes;
        deps_.settings->DefaultSnipeSeconds = seconds;
      }
    }
    // The bid details are stored on the auction before placing and remain there whatever the
    // result.
    auction_->setMyBidAmount(amount);
    auction_->setMyBidUserID(form_.userId.trimmed());
    auction_->setMyBidPassword(form_.password1.trimmed());
    auction_->setMyBidQuantity(static_cast<std::int16_t>(quantity));
    if (form_.bidNow) placeNow();
    else placeLater();
  } catch (...) {
    logCurrentException(kOkSource);
    closeDialog();
  }
}

void BidEntryLogic::placeNow() {
  if (deps_.view != nullptr) deps_.view->setBusy(true);
  form_.controlsEnabled = false;
  form_.okEnabled = false;
  refresh();
  LogIt(kOkSource, QStringLiteral("About to create an immediate bid"));
  // With no placer the code is NotAttempted, which no case matches, so the default throws and ok's
  // catch closes the dialog.
  const int code =
      deps_.placer != nullptr ? deps_.placer->PlaceBid(*auction_) : BidResult::NotAttempted;
  lastResult_ = code;
  const auto plain = [this](const QString& text) {
    message(text, IMessageBox::Icon::None, programTitle());
  };
  const auto save = [this] {
    if (deps_.window != nullptr) deps_.window->saveAuctions();
  };
  switch (code) {
    case BidResult::HighBidder: {
      if (deps_.window != nullptr) {
        if (deps_.settings != nullptr) {
          // AlertNone is forced on only for the row refresh, then the whole record is put back, so
          // the change lasts for that one call.
          const ProgramSettingsRecord saved = *deps_.settings;
          deps_.settings->AlertNone = true;
          deps_.window->updateSelectedRow();
          *deps_.settings = saved;
        } else {
          deps_.window->updateSelectedRow();
        }
      }
      plain(tr("Bid successfully placed - You are the high bidder!"));
      auction_->setMyBidStatus(QLatin1String(BidStatus::Placed));
      closeDialog();
      return;
    }
    // These four cases break out to the retry state below instead of closing.
    case BidResult::Outbid:
      plain(tr("Bid successfully placed but you were immediately outbid."));
      break;
    case BidResult::ReserveNotMet:
      plain(tr("Bid successfully place but the reserve was not met."));
      break;
    case BidResult::BadUserOrPassword:
      plain(tr("Bid placement failed due to unknown user or incorrect password"));
      break;
    case BidResult::BadAmount:
      plain(
          tr("Bid placement failed due to invalid bid amount.  This is usually due to a bid below "
             "next bid increment."));
      break;
    case BidResult::NotRegistered:
      plain(tr("Bid placement failed due to passed userid is not registered."));
      save();
      closeDialog();
      return;
    case BidResult::AuctionEnded:
    case BidResult::EndedByBuyItNow:
      plain(code == BidResult::AuctionEnded
                ? tr("Bid placement failed because the auction has already ended.")
                : tr("Bid placement failed because the auction has ended early with a "
                     "\"Buy It Now\" "
                     "purchase."));
      // An ended listing is marked outbid and closed without saving the list.
      auction_->setMyBidStatus(QLatin1String(BidStatus::Outbid));
      closeDialog();
      return;
    case BidResult::ConnectionDown:
      message(tr("Unable to place bid. Your computer does not appear to be connected "
                 "to the Internet."),
              IMessageBox::Icon::Critical, tr("Connection Problem"));
      save();
      closeDialog();
      return;
    case BidResult::Unknown:
      plain(tr("Bid placement failed due to an unknown error"));
      save();
      closeDialog();
      return;
    case BidResult::OutcomeUnknown:
      message(outcomeUnknownText(auction_->Number()), IMessageBox::Icon::Exclamation,
              tr("Outcome Unknown"));
      save();
      closeDialog();
      return;
    case BidResult::BidderBlocked:
      plain(tr(
          "Bid placement failed because the seller has blocked this bidder from bidding on their "
          "auctions."));
      auction_->setMyBidStatus(QLatin1String(BidStatus::BidderBlocked));
      closeDialog();
      return;
    // An unexpected code throws; ok's catch logs it and closes the dialog.
    default: throw Error(Error::GeneralFailure, kOkSource, QStringLiteral("Unknown Error"));
  }
  // 2 to 5: the dialog stays for another attempt.
  form_.controlsEnabled = true;
  applyOptionRules();
  if (form_.bidNow) form_.timingOptionsEnabled = false;
  // After a credential failure the auction data is not fetched again and focus goes to the user
  // id; other retries fetch fresh data first.
  if (code == BidResult::BadUserOrPassword) {
    form_.amount = formatNumber(auction_->MinimumBid(), kAmountPattern);
    form_.okCaption = tr("&Re-Bid");
    applyOkRule();
    if (deps_.view != nullptr) deps_.view->focus(BidEntryBox::UserId);
  } else {
    reBidState();
  }
  if (deps_.view != nullptr) deps_.view->setBusy(false);
}

// Fetches the auction again, so the minimum shown and the amount offered reflect the bid just
// lost.
void BidEntryLogic::reBidState() {
  form_.okCaption = tr("&Re-Bid");
  if (deps_.reader != nullptr) deps_.reader->UpdateAuctionData(*auction_);
  form_.minimumBidText = minimumBidText(auction_->AuctionCurrency(), auction_->MinimumBid());
  form_.amount = formatNumber(auction_->MinimumBid(), kAmountPattern);
  applyOkRule();
  if (deps_.view != nullptr) deps_.view->focus(BidEntryBox::Amount);
}

void BidEntryLogic::placeLater() {
  // In delay mode the time counts back from the end; e.g. an end of 12:00:00 with 0 h, 0 m and 8 s
  // gives 11:59:52.
  DateTime when;
  if (form_.useTime) {
    when = pickedMoment();
  } else {
    const std::optional<std::int64_t> seconds =
        delaySeconds(form_.hours, form_.minutes, form_.seconds);
    const std::optional<DateTime> end = endTime();
    // A delay or end time that does not read throws; ok's catch logs it and closes the dialog.
    if (!seconds || !end) throw Error(Error::TypeMismatch, kOkSource);
    when = end->addSeconds(-*seconds);
  }
  auction_->setMyBidWhenToPlace(when);
  LogIt(kOkSource, QStringLiteral(" This will be a PENDING bid to be placed at ") + when.toText() +
                       QStringLiteral(" eBay time on item ") + auction_->Number());
  LogIt(kOkSource, QStringLiteral(" (") + LocalTimeOfMarketplaceTime(when).toText() +
                       QStringLiteral(" local time) in the amount of ") +
                       formatNumber(auction_->MyBidAmount(), QStringLiteral("###,###,###.00")));
  auction_->setMyBidStatus(QLatin1String(BidStatus::Pending));
  if (deps_.window != nullptr) {
    // The list is written both before and after the row refresh, so the saved file also holds
    // whatever updateSelectedRow changes.
    deps_.window->saveAuctions();
    deps_.window->updateSelectedRow();
    deps_.window->saveAuctions();
  }
  if (deps_.view != nullptr) deps_.view->setBusy(false);
  // Missing settings count as synchronisation off, so the prompt is shown.
  if (deps_.settings == nullptr || !deps_.settings->SynchTimeAtIntervals) {
    const IMessageBox::Answer answer = message(
        tr("You do not presently have Bid Warden configured to synchronize your PC's clock at "
           "regular "
           "intervals.  Correct time synchronization is vital to accurate bid timing.  It is "
           "recommended that you configure Bid Warden to synchronize your clock at regular "
           "intervals "
           "and 5 minutes before each snipe.\n\nWould you like to change your time "
           "synchronization "
           "settings?"),
        IMessageBox::Icon::Exclamation, tr("Time Synchronization"), IMessageBox::Buttons::YesNo);
    if (answer == IMessageBox::Answer::Yes) {
      // The dialog is hidden before the options open, and closeDialog still runs after.
      if (deps_.view != nullptr) deps_.view->hideDialog();
      if (deps_.window != nullptr) deps_.window->openTimeSynchronizationOptions();
    }
  }
  closeDialog();
}

void BidEntryLogic::cancel() { closeDialog(); }

void BidEntryLogic::closeDialog() {
  // Several paths may call this in turn; only the first call closes the view and logs.
  if (closed_) return;
  closed_ = true;
  if (deps_.view != nullptr) {
    deps_.view->setBusy(false);
    deps_.view->closeDialog();
  }
  LogIt(QStringLiteral("frmBidEntry.Unload"), QStringLiteral("Closing Bid Entry screen"));
}

}  // namespace bw
