/*
 * Places an eBay bid in two form posts: MakeBid, whose answer page must hold a confirmation key,
 * then AcceptBid, which sends that key with the amount, quantity, user ID and password.
 * readMakeBidAnswer and readAcceptBidAnswer turn each answer into a BidAnswerReading by searching
 * for known phrases; the reading carries a result code, a bid status, log lines and whether the
 * page is saved as a problem page. PlaceBid checks the ID and password through placeAnnounced,
 * then PlaceEbayBid runs both posts, stamps their send and answer times into timings_, and writes
 * the outcome onto the auction. rehearse sends only the MakeBid post and reports what its answer
 * would mean.
 */
#include "bidding/BidProtocol.h"

#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "common/Cp1252.h"
#include "platform/IClock.h"
#include "model/Auction.h"
#include "web/Sites.h"
#include "settings/LogIt.h"
#include "web/Web.h"

namespace bw {

namespace {

const QString kPlaceBidSource = QStringLiteral("Auction.PlaceBid");
const QString kPlaceEbayBidSource = QStringLiteral("Auction.PlaceEbayBid");

// Case-sensitive substring test that returns true at the first phrase found; an empty phrase list
// gives false.
bool containsAny(const QString& text, std::initializer_list<const char*> phrases) {
  for (const char* phrase : phrases) {
    if (text.contains(QLatin1String(phrase))) return true;
  }
  return false;
}

// The key of the confirmation page; empty with a log line when it is not there.
QString findKey(const QString& page, bool& found, QStringList& log) {
  // Reset first so that every early return below leaves found false.
  found = false;
  qsizetype start = -1;
  const QString plain = QStringLiteral("name=key value=");
  const QString quoted = QStringLiteral("name=\"key\" value=\"");
  if (qsizetype at = page.indexOf(plain); at >= 0) {
    // The plain marker is 15 characters long, so the value is taken to start one character after
    // it: a marker found at 100 gives a start of 116.
    start = at + 16;
  } else if (qsizetype quotedAt = page.indexOf(quoted); quotedAt >= 0) {
    // The quoted marker is exactly 18 characters long, ending with the opening quote, so the value
    // starts right after it.
    start = quotedAt + 18;
  } else {
    log << QStringLiteral("  Key error #1");
    return QString();
  }
  // The value runs up to the first `">` after its start: a start of 116 and an end of 126 give a
  // 10-character key.
  const qsizetype end = page.indexOf(QLatin1String("\">"), start);
  if (end < 0) {
    log << QStringLiteral("  Key error #2");
    return QString();
  }
  found = true;
  return page.mid(start, end - start);
}

// A redirect (never followed) or an answer cut at the size cap is no page
// of the marketplace's: what it would have said is unknown.
bool unreadable(const HttpResponse& response) {
  // A status from 300 to 399, or a body cut at the size cap, counts as unreadable whatever text
  // came back.
  return response.failure == HttpFailure::TooLarge ||
         (response.status >= 300 && response.status < 400);
}

// A post that found no server, or was refused, cannot have been acted on.
bool reachedServer(const HttpResponse& response) {
  // Any failure other than None, Refused or HostNotFound counts as reaching the server, so a post
  // that was not opened but failed in another way still counts as possibly delivered.
  return response.opened ||
         (response.failure != HttpFailure::None && response.failure != HttpFailure::Refused &&
          response.failure != HttpFailure::HostNotFound);
}

QString answerText(const HttpResponse& response) {
  // The body is decoded from Windows-1252 only when the connection opened; otherwise the text is
  // empty, which both readers treat as a connection that is down.
  return response.opened ? common::fromCp1252(response.body) : QString();
}

// Unknown with problemPage set, so PlaceEbayBid saves the page that could not be explained.
BidAnswerReading unaccountedMakeBid(const QString& line) {
  BidAnswerReading reading;
  reading.code = BidResult::Unknown;
  reading.logLines << line;
  reading.problemPage = true;
  return reading;
}

// Its status stays null, so the auction keeps whatever bid status it had before.
BidAnswerReading unconfirmedAcceptBid(const QString& itemNumber) {
  BidAnswerReading reading;
  reading.code = BidResult::Unknown;
  reading.resultText = QStringLiteral("UNKNOWN ERROR");
  reading.logLines << QStringLiteral("  Unable to confirm bid for item ") + itemNumber;
  reading.problemPage = true;
  return reading;
}

QString bidAddress(const Auction& auction) {
  // Items in category "M" use the motors path; every other category uses the plain path on the
  // item-view server.
  const QString path = auction.EBayAuctionCategory() == QLatin1String("M")
                           ? QStringLiteral("/ebaymotors/aw-cgi/eBayISAPI.dll")
                           : QStringLiteral("/aw-cgi/eBayISAPI.dll");
  return serverBase(ServerKind::ItemView) + path;
}

}  // namespace

// The text names the auction and says the bid will not be sent again, matching the OutcomeUnknown
// return in PlaceEbayBid.
QString outcomeUnknownText(const QString& number) {
  return QStringLiteral("The bid on auction ") + number +
         QStringLiteral(
             " was sent, but whether eBay took it is unknown. Check the auction on eBay before "
             "bidding again; Bid Warden does not send this bid again.");
}

BidAnswerReading readMakeBidAnswer(const QString& first, const QString& number) {
  BidAnswerReading reading;
  const auto code = [&reading](int c) {
    reading.code = c;
    return reading;
  };
  // Checks run in order and the first match wins: a page holding both "Problem with bid amount"
  // and "This item ended" reads as BadAmount.
  if (first.contains(QLatin1String("Problem with bid amount"))) return code(BidResult::BadAmount);
  if (containsAny(first, {"This auction ended", "This item ended"}))
    return code(BidResult::AuctionEnded);
  if (first.contains(QLatin1String("Invalid Item"))) {
    return unaccountedMakeBid(QStringLiteral("  Unable to place bid on eBay auction #") + number +
                              QStringLiteral(". 'Invalid Item' error given"));
  }
  // Reached only after the ended and invalid-item checks, so an empty page means no answer at all.
  if (first.isEmpty()) {
    reading.logLines << QStringLiteral("Unable to place eBay bid : Connection down");
    return code(BidResult::ConnectionDown);
  }
  // Without a review-and-confirm phrase, only a blocked bidder gets its own code; anything else is
  // unaccounted and saved.
  if (!containsAny(first, {"Review and confirm your bid:",
                           "Confirm that your bid is correct and then place your bid"})) {
    if (first.contains(QLatin1String("you are not permitted to bid on their listings"))) {
      reading.logLines << QStringLiteral(
          "Unable to place eBay bid : The seller has blocked this user from bidding on their "
          "auctions");
      return code(BidResult::BidderBlocked);
    }
    return unaccountedMakeBid(QStringLiteral("  Unable to place bid on eBay auction #") + number +
                              QStringLiteral(". Unaccounted for error..."));
  }
  reading.logLines << QStringLiteral("  Bid accepted. Confirming amount...");
  bool keyFound = false;
  reading.key = findKey(first, keyFound, reading.logLines);
  // A confirmation page without a readable key is saved and read as Unknown, so AcceptBid is never
  // sent with an empty key.
  if (!keyFound) {
    reading.problemPage = true;
    return code(BidResult::Unknown);
  }
  // Code 0 is the only result that lets PlaceEbayBid go on to AcceptBid.
  return code(0);
}

BidAnswerReading readAcceptBidAnswer(const QString& second, const QString& number) {
  BidAnswerReading reading;
  const auto outcome = [&reading](int result, const char* status, const char* text) {
    reading.code = result;
    reading.status = status;
    reading.resultText = QLatin1String(text);
    return reading;
  };
  // Reserve-not-met is tested before high bidder, so a page holding both reads as ReserveNotMet
  // with status Placed.
  if (containsAny(second, {"But the reserve price has not yet been met",
                           "Please go back and bid a higher price"}))
    return outcome(BidResult::ReserveNotMet, BidStatus::Placed, "RESERVE NOT MET");
  if (containsAny(second, {"User ID</a> or Password invalid", "Your User ID is not valid",
                           "is not a registered eBay user", "is not a registered eBayMotors user"}))
    return outcome(BidResult::BadUserOrPassword, BidStatus::WrongPasswordOrId,
                   "INVALID PASSWORD OR USER ID");
  if (second.contains(QLatin1String("Your registration is not yet confirmed")))
    return outcome(BidResult::NotRegistered, BidStatus::UserNotRegistered, "USER NOT REGISTERED");
  if (second.contains(QLatin1String("You have been outbid by another bidder")))
    return outcome(BidResult::Outbid, BidStatus::Outbid,
                   "BID WAS PLACED BUT WAS IMMEDIATELY OUTBID");
  if (containsAny(second, {"You are the current high bidder", "Your bid is confirmed!"}))
    return outcome(BidResult::HighBidder, BidStatus::Placed,
                   "BID WAS PLACED AND IS CURRENTLY HIGH BID");
  if (second.isEmpty())
    return outcome(BidResult::ConnectionDown, BidStatus::ConnectionDown,
                   "UNABLE TO PLACE BID BECAUSE CONNECTION DOWN");
  // Only this check cleans the page first; the text passed in here is the raw answer, unlike the
  // cleaned MakeBid page.
  if (CleanHTML(second).contains(QLatin1String("bidding is closed for this item")))
    return outcome(BidResult::AuctionEnded, BidStatus::AuctionEnded,
                   "UNABLE TO PLACE BID BECAUSE AUCTION ALREADY OVER");
  if (second.contains(
          QLatin1String("seller has decided that you are not permitted to bid on their listings")))
    return outcome(BidResult::BidderBlocked, BidStatus::BidderBlocked,
                   "UNABLE TO PLACE BID BECAUSE SELLER HAS BLOCKED THIS BIDDER FROM BIDDING ON "
                   "THEIR AUCTIONS.");
  // A page matching none of the phrases gives Unknown and is saved for inspection.
  return unconfirmedAcceptBid(number);
}

std::int64_t BidProtocol::nowMs() const {
  // Without a clock every timing reads 0.
  return deps_.clock != nullptr ? deps_.clock->localNowMs() : 0;
}

HttpResponse BidProtocol::postMakeBid(const Auction& auction) {
  QString makeBid = QStringLiteral("MfcISAPICommand=MakeBid&item=") + auction.Number() +
                    QStringLiteral("&maxbid=") + amountText(auction.MyBidAmount());
  // The quantity is sent only for items offering more than one; single items omit it from MakeBid.
  if (auction.Quantity() > 1)
    makeBid += QStringLiteral("&quant=") + QString::number(auction.MyBidQuantity());
  // The timings are cleared here, so each MakeBid post, rehearsed or real, starts a fresh set.
  timings_ = BidTimings{};
  timings_.makeBidSentMs = nowMs();
  HttpResponse answer = postForm(bidAddress(auction), makeBid);
  timings_.makeBidAnsweredMs = nowMs();
  return answer;
}

void BidProtocol::openConnection(const Auction& auction) { OpenConnection(bidAddress(auction)); }

// Never sends AcceptBid; any answer not matched below, a confirmation page included, gives an
// empty finding.
int BidProtocol::rehearse(Auction& auction) {
  return rehearseAnnounced(auction, QStringLiteral("make-bid step only"), [&] {
    const HttpResponse reply = postMakeBid(auction);
    const QString answer = CleanHTML(answerText(reply));
    // The unreadable check comes before any phrase test, so a redirect or a capped body is
    // reported as ConnectionDown even if its text holds a known phrase.
    if (unreadable(reply))
      return RehearsalFinding{BidResult::ConnectionDown,
                              QStringLiteral("an answer that is no page of the marketplace's")};
    if (answer.contains(QLatin1String("Problem with bid amount")))
      return RehearsalFinding{BidResult::BadAmount, QStringLiteral("Problem with bid amount")};
    if (containsAny(answer, {"This auction ended", "This item ended"}))
      return RehearsalFinding{BidResult::AuctionEnded, QStringLiteral("the auction has ended")};
    if (answer.contains(QLatin1String("you are not permitted to bid on their listings")))
      return RehearsalFinding{BidResult::BidderBlocked,
                              QStringLiteral("the seller has blocked this bidder")};
    if (answer.isEmpty())
      return RehearsalFinding{BidResult::ConnectionDown, QStringLiteral("no answer")};
    return RehearsalFinding{};
  });
}

// Any comma in the amount's text becomes a dot, so "12,50" is sent as "12.50".
QString BidProtocol::amountText(const Money& amount) { return amount.toText().replace(u',', u'.'); }

QString BidProtocol::problemPageName(const QString& itemNumber, const DateTime& at) {
  return bidProblemPageName(itemNumber, at);
}

QString BidProtocol::resultMessage(int code, const QString& itemNumber) {
  return bidResultMessage(code, itemNumber);
}

// Placed with no hook before AcceptBid.
int BidProtocol::PlaceBid(Auction& auction) { return placeBidOnce(auction, {}); }

int BidProtocol::placeBidOnce(Auction& auction,
                              const std::function<void(Auction&)>& acceptBidLeaving) {
  timings_ = BidTimings{};
  const auto identified = [](const Auction& a) {
    // Empty credentials throw Error 1003 or 1004 before anything is posted.
    if (a.MyBidUserID().isEmpty()) {
      throw Error(Error::BidFailure1003, kPlaceBidSource, QStringLiteral("User ID not supplied"));
    }
    if (a.MyBidPassword().isEmpty()) {
      throw Error(Error::BidFailure1004, kPlaceBidSource, QStringLiteral("Password not supplied"));
    }
  };
  return placeAnnounced(auction, deps_.statusPanel, identified,
                        [&] { return PlaceEbayBid(auction, acceptBidLeaving); });
}

int BidProtocol::PlaceEbayBid(Auction& auction,
                              const std::function<void(Auction&)>& acceptBidLeaving) {
  try {
    const QString& number = auction.Number();
    LogIt(kPlaceEbayBidSource,
          QStringLiteral("Placing bid on item ") + number + QStringLiteral("..."));
    const QString address = bidAddress(auction);
    const QString amount = amountText(auction.MyBidAmount());
    const QString quantity = QString::number(auction.MyBidQuantity());
    const HttpResponse firstReply = postMakeBid(auction);
    const QString first = CleanHTML(answerText(firstReply));

    // An unreadable first reply is logged as unaccounted and saved without its text being read.
    const BidAnswerReading confirmation =
        unreadable(firstReply)
            ? unaccountedMakeBid(QStringLiteral("  Unable to place bid on eBay auction #") +
                                 number + QStringLiteral(". Its answer is no page of eBay's"))
            : readMakeBidAnswer(first, number);
    for (const QString& line : confirmation.logLines) LogIt(kPlaceEbayBidSource, line);
    if (confirmation.problemPage) {
      writeBidProblemPage(auction, first);
      LogIt(kPlaceEbayBidSource, QStringLiteral("Done writing out returned page"));
    }
    // Any nonzero code from the first step ends the bid before AcceptBid is built.
    if (confirmation.code != 0) return confirmation.code;

    // Only the user ID and password are URL-encoded; the quantity is sent here even for single
    // items.
    const QString acceptBid =
        QStringLiteral("MfcISAPICommand=AcceptBid&item=") + number + QStringLiteral("&key=") +
        confirmation.key + QStringLiteral("&maxbid=") + amount + QStringLiteral("&quant=") +
        quantity + QStringLiteral("&userid=") + UrlEncode(auction.MyBidUserID()) +
        QStringLiteral("&pass=") + UrlEncode(auction.MyBidPassword()) + QStringLiteral("&signin=n");
    // The hook runs once the key is in hand, just before the send time is stamped and AcceptBid
    // leaves.
    if (acceptBidLeaving) acceptBidLeaving(auction);
    timings_.acceptBidSentMs = nowMs();
    const HttpResponse secondReply = postForm(address, acceptBid);
    timings_.acceptBidAnsweredMs = nowMs();
    const QString second = answerText(secondReply);
    // Once it has left, no answer is no proof that the bid was not taken.
    if (second.isEmpty() && reachedServer(secondReply)) {
      LogIt(kPlaceEbayBidSource, QStringLiteral("  The accept-bid of item ") + number +
                                     QStringLiteral(" left but no answer came (") +
                                     describeNetworkFailure(secondReply) +
                                     QStringLiteral("): whether eBay took the bid is unknown"));
      auction.setMyBidStatus(QLatin1String(BidStatus::OutcomeUnknown));
      LogIt(kPlaceEbayBidSource, QStringLiteral("Finished Placing Bid. Result: OUTCOME UNKNOWN"));
      return BidResult::OutcomeUnknown;
    }

    const BidAnswerReading result = unreadable(secondReply) ? unconfirmedAcceptBid(number)
                                                            : readAcceptBidAnswer(second, number);
    // A null status leaves the auction's bid status unchanged.
    if (result.status != nullptr) auction.setMyBidStatus(QLatin1String(result.status));
    if (result.code == BidResult::ReserveNotMet)
      auction.setReserveStatus(QStringLiteral("RESERVE NOT MET"));
    for (const QString& line : result.logLines) LogIt(kPlaceEbayBidSource, line);
    if (result.problemPage) {
      // The saved page is the raw second answer, not a cleaned one.
      writeBidProblemPage(auction, second);
      LogIt(kPlaceEbayBidSource, QStringLiteral("  Done writing out returned page"));
    }
    LogIt(kPlaceEbayBidSource,
          QStringLiteral("Finished Placing Bid. Result: ") + result.resultText);
    return result.code;
  } catch (...) {
    // Any exception from either step is logged and returned as Unknown, including one thrown after
    // AcceptBid was sent.
    logCurrentException(kPlaceEbayBidSource);
    return BidResult::Unknown;
  }
}

}  // namespace bw
