/*
 * Helpers for the main window's commands that turn the auction list and a record into what the
 * commands show: which commands are enabled for the selected row, what the item-number box keeps,
 * the texts of the add, delete, bid-refusal and bid-status message boxes, and the captions and
 * browser addresses of the URL and auction-page menus. The functions keep no state between calls.
 * Each one reads its inputs and returns a value, except clearPendingBid, which writes the record's
 * bid fields. Texts go through QCoreApplication::translate under the "Commands" or "BidStatus"
 * context.
 */
#include "mainwindow/Commands.h"
#include <QCoreApplication>
#include "core/DateReader.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/MyDictionary.h"
#include "core/ProcessState.h"
#include "bidding/SnipeScheduler.h"
#include "list/Auctions.h"
#include "mainwindow/GridTexts.h"
#include "model/Auction.h"
#include "settings/LogIt.h"
#include "time/MarketTime.h"
#include "web/Sites.h"

namespace bw {

namespace {
bool isNumeric(const QString& text) {
  bool ok = false;
  text.toDouble(&ok);
  return ok;
}
const QChar kQuote = QLatin1Char('"');
}  // namespace

CommandStates EnableDisableRowOptions(const QString& rowSelItemNumber,
                                      const QString& rowSelTimeRemaining, Auctions* list,
                                      const DateTime& marketplaceNow, bool snipeRecorded) {
  CommandStates s;
  const QString number = rowSelItemNumber.trimmed();
  // A null list counts the same as an empty one.
  const bool anyAuctions = list != nullptr && list->Count() > 0;
  // The three list-wide commands depend only on whether the list has auctions, and every branch
  // that returns with a full set of states sets them.
  auto listCommands = [&] {
    s.openAuctionPages = anyAuctions;
    s.deleteRows = anyAuctions;
    s.itemNotes = anyAuctions;
  };
  // A column-0 text that is empty or not a number is no auction row: the row commands go off, and
  // Update Selected follows the list alone.
  if (number.isEmpty() || !isNumeric(number)) {
    s.cancelPendingBid = s.viewBidStatus = s.bid = s.profitTracking = false;
    listCommands();
    s.updateSelected = anyAuctions;
    return s;
  }
  // A numeric row with an empty list leaves updateSelected unset, so that command keeps its
  // previous state.
  if (!anyAuctions) {
    s.cancelPendingBid = s.viewBidStatus = s.bid = s.profitTracking = false;
    listCommands();
    return s;
  }
  // Item may give null for a number the list lacks; profit tracking still turns on, while the
  // pending test and the EndTime check are skipped.
  Auction* auction = list->Item(number);
  s.profitTracking = true;
  const bool pending =
      auction != nullptr && auction->MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending);
  s.cancelPendingBid = pending;
  s.viewBidStatus = pending || snipeRecorded;
  // The grid's time-remaining text decides first, and only a row not yet shown as ended compares
  // EndTime with marketplace now. For example, an end of 10:00:00 and a now of 10:00:01 make
  // `over` true, which disables Bid and Update Selected.
  bool over = isEndedText(rowSelTimeRemaining.trimmed());
  if (!over && auction != nullptr) {
    const std::optional<DateTime> end = readDate(auction->EndTime());
    // The early return leaves bid, updateSelected and the list commands unset, so they keep their
    // states; the three row commands set above stay as set.
    if (!end) {
      LogIt(QStringLiteral("frmAuctions.EnableDisableRowOptions"),
            QStringLiteral("ERROR: 13 Type mismatch"));
      return s;
    }
    over = marketplaceNow > *end;
  }
  s.bid = !over;
  s.updateSelected = !over;
  listCommands();
  return s;
}

QString itemNumberBoxText(const QString& text) {
  if (text.toUpper().startsWith(QLatin1String("HTTP://"))) {
    const qsizetype at = text.toUpper().indexOf(QLatin1String("ITEM="));
    if (at < 0) return QString();
    QString digits;
    for (qsizetype i = at + 5; i < text.size() && text[i].isDigit(); ++i) digits += text[i];
    return digits;
  }
  // The text is tested trimmed but returned as typed, surrounding spaces included.
  if (!isNumeric(text.trimmed())) return QString();
  return text;
}

MessageSpec alreadyLoadedMessage(const QString& itemNumber) {
  return {QCoreApplication::translate("Commands", "Auction %1 is already loaded").arg(itemNumber),
          IMessageBox::Icon::Exclamation, QCoreApplication::translate("Commands", "Invalid")};
}

MessageSpec unableToAddMessage() {
  return {QCoreApplication::translate("Commands",
                                      "Unable to add auction.  Possible reasons are an invalid "
                                      "auction number or a problem with the auction site."),
          IMessageBox::Icon::Exclamation, QCoreApplication::translate("Commands", "Error")};
}

MessageSpec deleteConfirmation(const QStringList& numbers, const QString& firstDescription) {
  MessageSpec m;
  m.icon = IMessageBox::Icon::Exclamation;
  m.title = QCoreApplication::translate("Commands", "Delete Confirmation");
  m.buttons = IMessageBox::Buttons::YesNo;
  // One number names its description; with several, the numbers are joined with ", " and the
  // description is not used.
  if (numbers.size() == 1)
    m.text =
        QCoreApplication::translate("Commands", "Are you sure you wish to delete item %1 - %2?")
            .arg(numbers.front(), firstDescription);
  else
    m.text = QCoreApplication::translate("Commands",
                                         "Are you sure you wish to delete the following items: %1?")
                 .arg(numbers.join(QStringLiteral(", ")));
  return m;
}

std::optional<MessageSpec> bidRefusal(const Auction& a) {
  // The fixed-price test comes first, so such an item gets that message whatever its price. In
  // both texts %1 is a double quote.
  if (a.EBayNonAuctionItem())
    return MessageSpec{
        QCoreApplication::translate(
            "Commands",
            "This item is a fixed price listing and does not accept %1bids%1. Bid Warden can not "
            "place bids on eBay %1Fixed Price%1 items.  The ability to make instant purchases on "
            "this type of item is planned to be added in the next update of Bid Warden.")
            .arg(kQuote),
        IMessageBox::Icon::Information,
        QCoreApplication::translate("Commands", "Fixed Price Listings Don't Accept %1Bids%1")
            .arg(kQuote)};
  // Either the minimum bid or the USD price at 15000 whole units or more refuses; 14999.99 in both
  // passes.
  const Money limit = Money::fromWhole(15000);
  if (a.MinimumBid() >= limit || a.PriceInUSD() >= limit)
    return MessageSpec{QCoreApplication::translate(
                           "Commands",
                           "The minimum bid for this item is at or above $15,000. Bid "
                           "Warden can not place bids this high due to extra validation "
                           "information that eBay requires for bids of $15,000 or higher."),
                       IMessageBox::Icon::Information,
                       QCoreApplication::translate("Commands", "Minimum Bid Too High")};
  return std::nullopt;
}

void clearPendingBid(Auction& a) {
  // With the status emptied the row no longer counts as pending anywhere that compares it with
  // BidStatus::Pending.
  a.setMyBidStatus(QString());
  a.setMyBidAmount(Money());
  a.setMyBidPassword(QString());
  a.setMyBidUserID(QString());
  a.setMyBidWhenToPlace(DateTime::farFuture());
  a.setMyBidQuantity(0);
}

MessageSpec bidStatusMessage(const Auction& a, float differentialHours, const SnipeRecord* record,
                             std::int64_t clockCorrectionMs) {
  const bool pending = a.MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending);
  // A recorded snipe whose bid is no longer pending shows the record, and the current status only
  // when there is one.
  if (record != nullptr && !pending) {
    QString text = snipeRecordText(*record) + QStringLiteral(".");
    const QString status = a.MyBidStatus().trimmed();
    if (!status.isEmpty())
      text += QCoreApplication::translate("BidStatus", "\n\nBid status now: %1.").arg(status);
    return {text, IMessageBox::Icon::Information,
            QCoreApplication::translate("BidStatus", "Snipe Record: %1%2%1")
                .arg(kQuote)
                .arg(a.Description())};
  }
  const DateTime when = a.MyBidWhenToPlace();
  const std::optional<DateTime> end = readDate(a.EndTime());
  // d is the seconds from the planned bid time to the end, 0 when EndTime does not read as a date.
  // For example, d = 90061 gives 1 day, 1 hour, 1 minute and 1 second.
  const std::int64_t d = end ? end->secondsSinceOrigin() - when.secondsSinceOrigin() : 0;
  const std::int64_t days = d / 86400;
  const std::int64_t hours = (d % 86400) / 3600;
  const std::int64_t minutes = (d % 3600) / 60;
  const std::int64_t seconds = d % 60;

  // Rounds to the nearest second, halves away from zero, because integer division truncates toward
  // zero: 1499 ms gives 1, 1500 gives 2, -1500 gives -2.
  const std::int64_t correctionSeconds =
      (clockCorrectionMs + (clockCorrectionMs < 0 ? -500 : 500)) / 1000;  // nearest second
  // The time is shifted back from marketplace time by the differential in minutes and by the clock
  // correction.
  const DateTime local =
      when.addSeconds(-60 * differentialMinutes(differentialHours) - correctionSeconds);
  QString text = QCoreApplication::translate(
                     "BidStatus",
                     "A maximum bid of %1 will be placed on this auction on %2 at %3 US West Coast "
                     "Time (%4 local time) exactly ")
                     .arg(gridPriceText(a.AuctionCurrency(), a.MyBidAmount()),
                          formatDateTime(when, QStringLiteral("dddd, mmmm d")),
                          formatDateTime(when, QStringLiteral("h:mm:ss AMPM")), local.toText());
  if (days == 1) text += QCoreApplication::translate("BidStatus", "1 Day, ");
  else if (days > 1) text += QCoreApplication::translate("BidStatus", "%1 Days, ").arg(days);
  if (hours == 1) text += QCoreApplication::translate("BidStatus", "1 hour, ");
  else if (hours > 1) text += QCoreApplication::translate("BidStatus", "%1 hours, ").arg(hours);
  // Whether a minutes part was written picks the closing phrase: "1 minute and 5 seconds
  // before..." or just "5 seconds before...". Days and hours of zero are left out.
  bool minutesPart = true;
  if (minutes == 1) text += QCoreApplication::translate("BidStatus", "1 minute");
  else if (minutes > 1) text += QCoreApplication::translate("BidStatus", "%1 minutes").arg(minutes);
  else minutesPart = false;
  if (minutesPart)
    text += QCoreApplication::translate("BidStatus", " and %1 seconds before the auction ends)")
                .arg(seconds);
  else
    text +=
        QCoreApplication::translate("BidStatus", "%1 seconds before the auction ends").arg(seconds);
  // The quantity is named only for auctions of more than one item, with thousands separators, e.g.
  // 1,200.
  if (a.Quantity() > 1)
    text +=
        QCoreApplication::translate("BidStatus", " for a quantity of %1")
            .arg(formatNumber(static_cast<long long>(a.MyBidQuantity()), QStringLiteral("#,##0")));
  text += QCoreApplication::translate("BidStatus", " using eBay user ID %1.").arg(a.MyBidUserID());
  if (record != nullptr)
    text += QCoreApplication::translate("BidStatus", "\n\nLast snipe: %1.")
                .arg(snipeRecordText(*record));
  return {text, IMessageBox::Icon::Information,
          QCoreApplication::translate("BidStatus", "Pending Bid Status: %1%2%1")
              .arg(kQuote)
              .arg(a.Description())};
}

QStringList urlMenuCaptions(const MyDictionary& urls) {
  QStringList captions;
  const QStringList names = urls.Keys();
  const QList<QVariant> addresses = urls.Items();
  // Keys and Items are read as parallel lists; an index missing from the items gives an empty
  // QVariant and so an empty address.
  for (qsizetype i = 0; i < names.size(); ++i) {
    const QString address = addresses.value(i).toString();
    // An address of 100 characters or more is trimmed, cut to 100 and given "..."; a shorter one
    // stays as stored, untrimmed.
    if (address.size() >= 100)
      captions << address.trimmed().left(100) + QStringLiteral("...   (") + names[i] +
                      QStringLiteral(")");
    else captions << address + QStringLiteral("   (") + names[i] + QStringLiteral(")");
  }
  return captions;
}

QString auctionPageAddress(const QString& itemNumber) {
  // Both addresses come from the site helpers, which choose the site.
  return itemPageAddressForBrowser(itemNumber);
}

QString bidHistoryPageAddress(const QString& itemNumber) {
  return bidHistoryAddressForBrowser(itemNumber);
}

}  // namespace bw
