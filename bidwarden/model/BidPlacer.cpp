/*
 * Turns bid result codes into status text, names and writes the page kept when a bid's answer
 * cannot be read, and wraps one placement or one rehearsal with its log lines. placeAnnounced and
 * rehearseAnnounced take the connection's own work as callbacks and turn any exception into a
 * result code, so callers always get an int back. Only the placement writes to the optional status
 * panel.
 */
#include "model/BidPlacer.h"

#include "core/Error.h"
#include "core/IStatusPanel.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "model/Auction.h"
#include "settings/LogIt.h"

namespace bw {

QString bidProblemPageName(const QString& itemNumber, const DateTime& at) {
  // Each field is zero-padded to a fixed width, so a time of 9:05:07 gives the suffix _09.05.07.
  return QStringLiteral("BidProblem") + itemNumber + u'_' +
         QString::asprintf("%04d-%02d-%02d_%02d.%02d.%02d", at.year(), at.month(), at.day(),
                           at.hour(), at.minute(), at.second()) +
         QStringLiteral(".htm");
}

QString bidResultMessage(int code, const QString& itemNumber) {
  const QString placed = QStringLiteral("Bid successfully placed on eBay Auction ") + itemNumber;
  const QString notPlaced = QStringLiteral("Bid not placed on eBay Auction ") + itemNumber;
  // Codes 1 to 3 use the placed prefix and 4 to 11 the not-placed one; OutcomeUnknown uses
  // neither, because the bid may or may not have been taken.
  switch (code) {
    case BidResult::HighBidder: return placed + QStringLiteral(" : You are the high bidder!");
    case BidResult::Outbid:
      return placed +
             QStringLiteral(" : But you were immediately out-bid by another bidder's existing ") +
             QStringLiteral("proxy bid!");
    case BidResult::ReserveNotMet:
      return placed + QStringLiteral(" : But the auction's reserve was not met.");
    case BidResult::BadUserOrPassword:
      return notPlaced + QStringLiteral(" : Unknown user ID or incorrect password entered.");
    case BidResult::BadAmount: return notPlaced + QStringLiteral(" : Invalid bid amount.");
    case BidResult::NotRegistered:
      return notPlaced + QStringLiteral(" : User ID is not a registered eBay user.");
    case BidResult::AuctionEnded:
      return notPlaced + QStringLiteral(" : Auction Ended before bid could be placed");
    case BidResult::EndedByBuyItNow:
      return notPlaced + QStringLiteral(" : Auction Ended early with Buy It Now purchase.");
    case BidResult::ConnectionDown: return notPlaced + QStringLiteral(" : Unable to connect");
    case BidResult::Unknown: return notPlaced + QStringLiteral(" : Unknown Error");
    case BidResult::BidderBlocked:
      return notPlaced +
             QStringLiteral(" : The seller has blocked you from bidding on this auction.");
    case BidResult::OutcomeUnknown:
      return QStringLiteral("Bid sent on eBay Auction ") + itemNumber +
             QStringLiteral(" : No answer came, so whether it was placed is unknown.");
    // NotAttempted (0) and any code outside 1 to 12 give an empty message, which placeAnnounced
    // still shows and logs.
    default: return QString();
  }
}

void writeBidProblemPage(const Auction& auction, const QString& text) {
  static const QString source = QStringLiteral("Auction.PlaceEbayBid");
  const QString path =
      state().gstrPath + bidProblemPageName(auction.Number(), DateTime::localNow());
  LogIt(source, QStringLiteral("  Writing out returned page to ") + path);
  try {
    // The trailing CRLF is added here. A failed write is logged under the bid's source and
    // swallowed, so the bid flow goes on; only Error is caught, and other exceptions reach the
    // caller.
    createTextFile(path, text + QStringLiteral("\r\n"));
  } catch (const Error& e) {
    logError(source, e);
  }
}

int placeAnnounced(Auction& auction, IStatusPanel* status,
                   const std::function<void(const Auction&)>& check,
                   const std::function<int()>& place) {
  static const QString source = QStringLiteral("Auction.PlaceBid");
  const auto show = [status](const QString& text) {
    if (status != nullptr) status->setText(text);
  };
  try {
    LogIt(source, QStringLiteral("Preparing to placing bid on item ") + auction.Number() +
                      QStringLiteral("..."));
    // A zero amount is refused before `check` runs; the throw lands in the catch below and gives
    // NotAttempted without any status text.
    if (auction.MyBidAmount() == Money()) {
      throw Error(Error::BidFailure1002, source, QStringLiteral("Bid amount not supplied"));
    }
    if (check) check(auction);
    show(QStringLiteral("Placing Bid on eBay Auction ") + auction.Number() + QStringLiteral(" : ") +
         auction.Description());
    // The code is returned unchanged, so the caller sees what the connection answered even when
    // that code has no message.
    const int code = place();
    const QString message = bidResultMessage(code, auction.Number());
    show(message);
    LogIt(source,
          QStringLiteral("Done placing bid for auction ") + auction.Number() + u' ' + message);
    return code;
  } catch (...) {
    logCurrentException(source);
    return BidResult::NotAttempted;
  }
}

int rehearseAnnounced(const Auction& auction, const QString& checks,
                      const std::function<RehearsalFinding()>& rehearse) {
  static const QString source = QStringLiteral("Auction.RehearseBid");
  try {
    const QString& number = auction.Number();
    LogIt(source, QStringLiteral("Rehearsing the bid on item ") + number + QStringLiteral(" (") +
                      checks + QStringLiteral(")..."));
    const RehearsalFinding finding = rehearse();
    LogIt(source, QStringLiteral("  Rehearsal of item ") + number + QStringLiteral(": ") +
                      finding.found + QStringLiteral(" (code ") + QString::number(finding.code) +
                      QChar(')'));
    return finding.code;
  } catch (...) {
    logCurrentException(source);
    return BidResult::ConnectionDown;
  }
}

}  // namespace bw
