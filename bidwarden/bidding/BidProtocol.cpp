#include "bidding/BidProtocol.h"

#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "platform/IClock.h"
#include "model/Auction.h"
#include "web/Sites.h"
#include "settings/LogIt.h"
#include "web/Web.h"

namespace bw {

namespace {

const QString kPlaceBidSource = QStringLiteral("Auction.PlaceBid");
const QString kPlaceEbayBidSource = QStringLiteral("Auction.PlaceEbayBid");

bool containsAny(const QString& text, std::initializer_list<const char*> phrases) {
  for (const char* phrase : phrases) {
    if (text.contains(QLatin1String(phrase))) return true;
  }
  return false;
}

// The key of the confirmation page; empty with a log line when it is not there.
QString findKey(const QString& page, bool& found) {
  found = false;
  qsizetype start = -1;
  const QString plain = QStringLiteral("name=key value=");
  const QString quoted = QStringLiteral("name=\"key\" value=\"");
  if (qsizetype at = page.indexOf(plain); at >= 0) {
    start = at + 16;
  } else if (qsizetype quotedAt = page.indexOf(quoted); quotedAt >= 0) {
    start = quotedAt + 18;
  } else {
    LogIt(kPlaceEbayBidSource, QStringLiteral("  Key error #1"));
    return QString();
  }
  const qsizetype end = page.indexOf(QLatin1String("\">"), start);
  if (end < 0) {
    LogIt(kPlaceEbayBidSource, QStringLiteral("  Key error #2"));
    return QString();
  }
  found = true;
  return page.mid(start, end - start);
}

QString bidAddress(const Auction& auction) {
  const QString path = auction.EBayAuctionCategory() == QLatin1String("M")
                           ? QStringLiteral("/ebaymotors/aw-cgi/eBayISAPI.dll")
                           : QStringLiteral("/aw-cgi/eBayISAPI.dll");
  return serverBase(ServerKind::ItemView) + path;
}

const QString kRehearseSource = QStringLiteral("Auction.RehearseBid");

}  // namespace

std::int64_t BidProtocol::nowMs() const {
  return deps_.clock != nullptr ? deps_.clock->localNowMs() : 0;
}

QString BidProtocol::postMakeBid(const Auction& auction) {
  QString makeBid = QStringLiteral("MfcISAPICommand=MakeBid&item=") + auction.Number() +
                    QStringLiteral("&maxbid=") + amountText(auction.MyBidAmount());
  if (auction.Quantity() > 1)
    makeBid += QStringLiteral("&quant=") + QString::number(auction.MyBidQuantity());
  timings_ = BidTimings{};
  timings_.makeBidSentMs = nowMs();
  const QString answer = CleanHTML(HttpPost(bidAddress(auction), makeBid));
  timings_.makeBidAnsweredMs = nowMs();
  return answer;
}

void BidProtocol::openConnection(const Auction& auction) { OpenConnection(bidAddress(auction)); }

int BidProtocol::rehearse(Auction& auction) {
  try {
    const QString& number = auction.Number();
    LogIt(kRehearseSource, QStringLiteral("Rehearsing the bid on item ") + number +
                               QStringLiteral(" (make-bid step only)..."));
    const QString answer = postMakeBid(auction);
    int code = 0;
    QString found = QStringLiteral("the bid would be taken");
    if (answer.contains(QLatin1String("Problem with bid amount"))) {
      code = BidResult::BadAmount;
      found = QStringLiteral("Problem with bid amount");
    } else if (containsAny(answer, {"This auction ended", "This item ended"})) {
      code = BidResult::AuctionEnded;
      found = QStringLiteral("the auction has ended");
    } else if (answer.contains(QLatin1String("you are not permitted to bid on their listings"))) {
      code = BidResult::BidderBlocked;
      found = QStringLiteral("the seller has blocked this bidder");
    } else if (answer.isEmpty()) {
      code = BidResult::ConnectionDown;
      found = QStringLiteral("no answer");
    }
    LogIt(kRehearseSource, QStringLiteral("  Rehearsal of item ") + number + QStringLiteral(": ") +
                               found + QStringLiteral(" (code ") + QString::number(code) +
                               QChar(')'));
    return code;
  } catch (...) {
    logCurrentException(kRehearseSource);
    return BidResult::ConnectionDown;
  }
}

QString BidProtocol::amountText(const Money& amount) { return amount.toText().replace(u',', u'.'); }

QString BidProtocol::problemPageName(const QString& itemNumber, const DateTime& at) {
  return QStringLiteral("BidProblem") + itemNumber + u'_' +
         QString::asprintf("%04d-%02d-%02d_%02d.%02d.%02d", at.year(), at.month(), at.day(),
                           at.hour(), at.minute(), at.second()) +
         QStringLiteral(".htm");
}

QString BidProtocol::resultMessage(int code, const QString& itemNumber) {
  const QString placed = QStringLiteral("Bid successfully placed on eBay Auction ") + itemNumber;
  const QString notPlaced = QStringLiteral("Bid not placed on eBay Auction ") + itemNumber;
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
    default: return QString();
  }
}

void BidProtocol::showStatus(const QString& text) {
  if (deps_.statusPanel != nullptr) deps_.statusPanel->setText(text);
}

int BidProtocol::PlaceBid(Auction& auction) {
  timings_ = BidTimings{};
  try {
    LogIt(kPlaceBidSource, QStringLiteral("Preparing to placing bid on item ") + auction.Number() +
                               QStringLiteral("..."));
    if (auction.MyBidAmount() == Money()) {
      throw Error(Error::BidFailure1002, kPlaceBidSource,
                  QStringLiteral("Bid amount not supplied"));
    }
    if (auction.MyBidUserID().isEmpty()) {
      throw Error(Error::BidFailure1003, kPlaceBidSource, QStringLiteral("User ID not supplied"));
    }
    if (auction.MyBidPassword().isEmpty()) {
      throw Error(Error::BidFailure1004, kPlaceBidSource, QStringLiteral("Password not supplied"));
    }
    showStatus(QStringLiteral("Placing Bid on eBay Auction ") + auction.Number() +
               QStringLiteral(" : ") + auction.Description());
    const int code = PlaceEbayBid(auction);
    const QString message = resultMessage(code, auction.Number());
    showStatus(message);
    LogIt(kPlaceBidSource,
          QStringLiteral("Done placing bid for auction ") + auction.Number() + u' ' + message);
    return code;
  } catch (...) {
    logCurrentException(kPlaceBidSource);
    return BidResult::NotAttempted;
  }
}

void BidProtocol::writeProblemPage(const Auction& auction, const QString& text) {
  const QString path = state().gstrPath + problemPageName(auction.Number(), DateTime::localNow());
  LogIt(kPlaceEbayBidSource, QStringLiteral("  Writing out returned page to ") + path);
  writeTextFile(path, text + QStringLiteral("\r\n"), FileAccess::OwnerOnly);
}

int BidProtocol::PlaceEbayBid(Auction& auction) {
  try {
    const QString& number = auction.Number();
    LogIt(kPlaceEbayBidSource,
          QStringLiteral("Placing bid on item ") + number + QStringLiteral("..."));
    const QString address = bidAddress(auction);
    const QString amount = amountText(auction.MyBidAmount());
    const QString quantity = QString::number(auction.MyBidQuantity());
    const QString first = postMakeBid(auction);

    const auto unaccounted = [&](const QString& line) {
      LogIt(kPlaceEbayBidSource, line);
      writeProblemPage(auction, first);
      LogIt(kPlaceEbayBidSource, QStringLiteral("Done writing out returned page"));
      return BidResult::Unknown;
    };
    if (first.contains(QLatin1String("Problem with bid amount"))) return BidResult::BadAmount;
    if (containsAny(first, {"This auction ended", "This item ended"}))
      return BidResult::AuctionEnded;
    if (first.contains(QLatin1String("Invalid Item"))) {
      return unaccounted(QStringLiteral("  Unable to place bid on eBay auction #") + number +
                         QStringLiteral(". 'Invalid Item' error given"));
    }
    if (first.isEmpty()) {
      LogIt(kPlaceEbayBidSource, QStringLiteral("Unable to place eBay bid : Connection down"));
      return BidResult::ConnectionDown;
    }
    if (!containsAny(first, {"Review and confirm your bid:",
                             "Confirm that your bid is correct and then place your bid"})) {
      if (first.contains(QLatin1String("you are not permitted to bid on their listings"))) {
        LogIt(kPlaceEbayBidSource,
              QStringLiteral("Unable to place eBay bid : The seller has blocked this user from "
                             "bidding on their auctions"));
        return BidResult::BidderBlocked;
      }
      return unaccounted(QStringLiteral("  Unable to place bid on eBay auction #") + number +
                         QStringLiteral(". Unaccounted for error..."));
    }

    LogIt(kPlaceEbayBidSource, QStringLiteral("  Bid accepted. Confirming amount..."));
    bool keyFound = false;
    const QString key = findKey(first, keyFound);
    if (!keyFound) {
      writeProblemPage(auction, first);
      LogIt(kPlaceEbayBidSource, QStringLiteral("Done writing out returned page"));
      return BidResult::Unknown;
    }

    const QString acceptBid = QStringLiteral("MfcISAPICommand=AcceptBid&item=") + number +
                              QStringLiteral("&key=") + key + QStringLiteral("&maxbid=") + amount +
                              QStringLiteral("&quant=") + quantity + QStringLiteral("&userid=") +
                              UrlEncode(auction.MyBidUserID()) + QStringLiteral("&pass=") +
                              UrlEncode(auction.MyBidPassword()) + QStringLiteral("&signin=n");
    timings_.acceptBidSentMs = nowMs();
    const QString second = HttpPost(address, acceptBid);
    timings_.acceptBidAnsweredMs = nowMs();

    int code = BidResult::Unknown;
    QString resultText;
    const auto outcome = [&](int result, const char* status, const char* text) {
      code = result;
      auction.setMyBidStatus(QLatin1String(status));
      resultText = QLatin1String(text);
    };
    if (containsAny(second, {"But the reserve price has not yet been met",
                             "Please go back and bid a higher price"})) {
      outcome(BidResult::ReserveNotMet, BidStatus::Placed, "RESERVE NOT MET");
      auction.setReserveStatus(QStringLiteral("RESERVE NOT MET"));
    } else if (containsAny(second, {"User ID</a> or Password invalid", "Your User ID is not valid",
                                    "is not a registered eBay user",
                                    "is not a registered eBayMotors user"})) {
      outcome(BidResult::BadUserOrPassword, BidStatus::WrongPasswordOrId,
              "INVALID PASSWORD OR USER ID");
    } else if (second.contains(QLatin1String("Your registration is not yet confirmed"))) {
      outcome(BidResult::NotRegistered, BidStatus::UserNotRegistered, "USER NOT REGISTERED");
    } else if (second.contains(QLatin1String("You have been outbid by another bidder"))) {
      outcome(BidResult::Outbid, BidStatus::Outbid, "BID WAS PLACED BUT WAS IMMEDIATELY OUTBID");
    } else if (containsAny(second, {"You are the current high bidder", "Your bid is confirmed!"})) {
      outcome(BidResult::HighBidder, BidStatus::Placed, "BID WAS PLACED AND IS CURRENTLY HIGH BID");
    } else if (second.isEmpty()) {
      outcome(BidResult::ConnectionDown, BidStatus::ConnectionDown,
              "UNABLE TO PLACE BID BECAUSE CONNECTION DOWN");
    } else if (CleanHTML(second).contains(QLatin1String("bidding is closed for this item"))) {
      outcome(BidResult::AuctionEnded, BidStatus::AuctionEnded,
              "UNABLE TO PLACE BID BECAUSE AUCTION ALREADY OVER");
    } else if (second.contains(QLatin1String(
                   "seller has decided that you are not permitted to bid on their listings"))) {
      outcome(BidResult::BidderBlocked, BidStatus::BidderBlocked,
              "UNABLE TO PLACE BID BECAUSE SELLER HAS BLOCKED THIS BIDDER FROM BIDDING ON THEIR "
              "AUCTIONS.");
    } else {
      LogIt(kPlaceEbayBidSource, QStringLiteral("  Unable to confirm bid for item ") + number);
      writeProblemPage(auction, second);
      LogIt(kPlaceEbayBidSource, QStringLiteral("  Done writing out returned page"));
      resultText = QStringLiteral("UNKNOWN ERROR");
      code = BidResult::Unknown;
    }
    LogIt(kPlaceEbayBidSource, QStringLiteral("Finished Placing Bid. Result: ") + resultText);
    return code;
  } catch (...) {
    logCurrentException(kPlaceEbayBidSource);
    return BidResult::Unknown;
  }
}

}  // namespace bw
