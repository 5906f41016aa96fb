/*
 * Places a bid through the marketplace's API, and rehearses one. placeThroughApi checks the
 * quantity, gets the user token, reads the listing and sends a single-unit bid. It then turns the
 * outcome into a BidResult code, setting the auction's bid and reserve status. openConnection
 * reads the listing and token ahead of time and only logs failures; rehearse runs the checks a bid
 * would meet without sending one. All of them share apis_: its session, listing reader, bid offer,
 * status panel, clock and biddingRefused_ flag.
 */
#include "core/Error.h"
#include "core/IStatusPanel.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "model/Auction.h"
#include "model/Marketplace.h"
#include "platform/IClock.h"
#include "settings/LogIt.h"

namespace bw {

namespace {

// The classic bid's log sources, so that one log reads alike on both
// connections.
const QString kPlaceEbayBidSource = QStringLiteral("Auction.PlaceEbayBid");

using marketplace::BidOutcomeKind;

// A request that found no server, or was refused, cannot have been acted on.
bool reachedServer(const HttpResponse& response) {
  // True when the connection opened, or when it failed in any way other than Refused or
  // HostNotFound; a response with no failure that never opened counts as not reached.
  return response.opened ||
         (response.failure != HttpFailure::None && response.failure != HttpFailure::Refused &&
          response.failure != HttpFailure::HostNotFound);
}

// What a user token that could not be had means for a bid: it never left.
int tokenCode(const marketplace::TokenResult& token) {
  // Network and rate-limit failures read as a connection down, key problems and a refusal as
  // unknown, and every other status as a sign-in problem.
  switch (token.status) {
    case marketplace::TokenStatus::NetworkFailure:
    case marketplace::TokenStatus::RateLimited: return BidResult::ConnectionDown;
    case marketplace::TokenStatus::MissingKeys:
    case marketplace::TokenStatus::KeysRefused:
    case marketplace::TokenStatus::Refused: return BidResult::Unknown;
    default: return BidResult::BadUserOrPassword;  // not signed in, sign in again, no access
  }
}

Money moneyOf(const marketplace::ApiAmount& amount) {
  // The API's amount text is read with the en-US locale, not the user's.
  return Money::fromText(amount.value, LocaleInfo::enUS());
}

}  // namespace

std::int64_t ApiBids::nowMs() const {
  // Without a clock every timing reads 0.
  return apis_.deps_.clock != nullptr ? apis_.deps_.clock->localNowMs() : 0;
}

int ApiBids::placeBidOnce(Auction& auction, const std::function<void(Auction&)>& acceptBidLeaving) {
  // The timings are reset for each attempt, so a failure before sending leaves both stamps at 0.
  timings_ = BidTimings{};
  return placeAnnounced(auction, apis_.deps_.statusPanel, {},
                        [&] { return placeThroughApi(auction, acceptBidLeaving); });
}

int ApiBids::placeThroughApi(Auction& auction,
                             const std::function<void(Auction&)>& acceptBidLeaving) {
  const QString number = auction.Number();
  const auto log = [](const QString& line) { LogIt(kPlaceEbayBidSource, line); };
  log(QStringLiteral("Placing bid on item ") + number +
      QStringLiteral(" through the marketplace's API..."));
  // Only one unit can be bid for; a bid on several returns NotAttempted before any token or
  // listing call.
  if (auction.MyBidQuantity() > 1) {
    log(QStringLiteral(
        "  The marketplace's bidding API bids on one unit only; a bid on several was not sent"));
    return BidResult::NotAttempted;
  }
  // The token first: a renewal on the bid's way would hold it back, and a
  // bid that cannot be authorised never leaves.
  const marketplace::TokenResult token = apis_.noticed(apis_.session_.userToken());
  // A NoApiAccess status also sets apis_.biddingRefused_; the panel shows the message only when
  // there is one.
  if (!token.ok()) {
    log(QStringLiteral("Unable to place eBay bid : ") + token.message);
    if (token.status == marketplace::TokenStatus::NoApiAccess) apis_.biddingRefused_ = true;
    if (apis_.deps_.statusPanel != nullptr && !token.message.isEmpty())
      apis_.deps_.statusPanel->setText(token.message);
    return tokenCode(token);
  }
  // The listing supplies the API's item id and the currency; a listing that is not found means the
  // auction ended, and a rate limit is passed to apis_ before returning ConnectionDown.
  const marketplace::BrowseResult read = apis_.listing(number);
  if (read.status != marketplace::BrowseStatus::Ok) {
    log(QStringLiteral("Unable to place eBay bid : the listing could not be read (") +
        read.message + u')');
    if (read.status == marketplace::BrowseStatus::ItemNotFound) return BidResult::AuctionEnded;
    if (read.status == marketplace::BrowseStatus::RateLimited) apis_.limitHit(read.call.response);
    return BidResult::ConnectionDown;
  }
  // The currency is the listing's, not the auction's stored one; a mismatch between the two is
  // caught by rehearse.
  const marketplace::BidRequest request{.itemId = read.listing.itemId,
                                        .maxAmount = auction.MyBidAmount(),
                                        .currency = read.listing.shownPrice().currency,
                                        .quantity = 1};
  // The caller's hook runs just before the bid leaves, so whatever it records is in place if no
  // answer comes back.
  if (acceptBidLeaving) acceptBidLeaving(auction);
  // The two stamps bracket only the bid call itself.
  timings_.makeBidSentMs = nowMs();
  const marketplace::BidOutcome outcome = apis_.offer_.placeBid(request);
  timings_.makeBidAnsweredMs = nowMs();

  // placed sets the auction's bid status, and for ReserveNotMet its reserve status too; refused
  // only logs the marketplace's message and leaves the auction as it was.
  const auto placed = [&](int code, const char* status, const char* text) {
    auction.setMyBidStatus(QLatin1String(status));
    if (code == BidResult::ReserveNotMet)
      auction.setReserveStatus(QStringLiteral("RESERVE NOT MET"));
    log(QStringLiteral("Finished Placing Bid. Result: ") + QLatin1String(text));
    return code;
  };
  const auto refused = [&](int code) {
    log(QStringLiteral("Unable to place eBay bid : ") + outcome.message);
    return code;
  };
  switch (outcome.kind) {
    case BidOutcomeKind::HighBidder:
      return placed(BidResult::HighBidder, BidStatus::Placed,
                    "BID WAS PLACED AND IS CURRENTLY HIGH BID");
    case BidOutcomeKind::Outbid:
      return placed(BidResult::Outbid, BidStatus::Outbid,
                    "BID WAS PLACED BUT WAS IMMEDIATELY OUTBID");
    case BidOutcomeKind::ReserveNotMet:
      return placed(BidResult::ReserveNotMet, BidStatus::Placed, "RESERVE NOT MET");
    // The bid was taken but its standing is unknown, so it is logged with its proxy bid id and
    // marked OutcomeUnknown.
    case BidOutcomeKind::PlacedStandingUnknown:
      log(QStringLiteral("  The bid on item ") + number + QStringLiteral(" was placed (") +
          outcome.proxyBidId + QStringLiteral(") but its standing could not be read"));
      return placed(BidResult::OutcomeUnknown, BidStatus::OutcomeUnknown, "OUTCOME UNKNOWN");
    case BidOutcomeKind::AmountRefused: return refused(BidResult::BadAmount);
    case BidOutcomeKind::AuctionEnded: return refused(BidResult::AuctionEnded);
    case BidOutcomeKind::EndedByBuyItNow: return refused(BidResult::EndedByBuyItNow);
    case BidOutcomeKind::BidderBlocked:
    case BidOutcomeKind::NotRegistered: return refused(BidResult::BidderBlocked);
    // NoApiAccess marks bidding as refused and then, like SignInAgain, shows the message and
    // reports a bad sign-in.
    case BidOutcomeKind::NoApiAccess: apis_.biddingRefused_ = true; [[fallthrough]];
    case BidOutcomeKind::SignInAgain:
      if (apis_.deps_.statusPanel != nullptr) apis_.deps_.statusPanel->setText(outcome.message);
      return refused(BidResult::BadUserOrPassword);
    case BidOutcomeKind::QuantityNotOffered: return refused(BidResult::NotAttempted);
    // A rate limit is passed to apis_.limitHit with the response and then reported as a connection
    // down.
    case BidOutcomeKind::RateLimited:
      apis_.limitHit(outcome.call.response);
      return refused(BidResult::ConnectionDown);
    // A failure after the request may have reached the server is treated as a bid possibly taken,
    // with OutcomeUnknown on the auction; only a request that never reached it returns
    // ConnectionDown, leaving the bid status untouched.
    case BidOutcomeKind::ConnectionDown:
      // Once it has left, no answer is no proof that the bid was not taken.
      if (reachedServer(outcome.call.response)) {
        log(QStringLiteral("  The bid on item ") + number +
            QStringLiteral(" left but no answer came (") + outcome.call.description() +
            QStringLiteral("): whether eBay took the bid is unknown"));
        return placed(BidResult::OutcomeUnknown, BidStatus::OutcomeUnknown, "OUTCOME UNKNOWN");
      }
      log(QStringLiteral("Unable to place eBay bid : Connection down"));
      return BidResult::ConnectionDown;
    default:
      log(QStringLiteral("  Unable to place bid on eBay auction #") + number +
          QStringLiteral(". ") + outcome.message);
      // Any other outcome saves the answer's body as a problem page, and the result is Unknown.
      writeBidProblemPage(auction, QString::fromUtf8(outcome.call.response.body));
      log(QStringLiteral("Done writing out returned page"));
      return BidResult::Unknown;
  }
}

// Reads the listing and the user token before the bid is due, logging any failure; nothing is
// returned and the auction is not changed.
void ApiBids::openConnection(const Auction& auction) {
  const QString number = auction.Number().trimmed();
  const marketplace::BrowseResult read = apis_.listing(number);
  if (read.status != marketplace::BrowseStatus::Ok)
    LogIt(kPlaceEbayBidSource, QStringLiteral("Getting ready for the bid on item ") + number +
                                   QStringLiteral(": ") + read.message);
  // The token is asked for even when the listing failed, so both problems get logged.
  const marketplace::TokenResult token = apis_.noticed(apis_.session_.userToken());
  if (!token.ok())
    LogIt(kPlaceEbayBidSource, QStringLiteral("Getting ready for the bid on item ") + number +
                                   QStringLiteral(": ") + token.message);
}

// The checks run in order and the first that fails sets the finding; if all pass, finding stays
// default-constructed.
int ApiBids::rehearse(Auction& auction) {
  return rehearseAnnounced(auction, QStringLiteral("checks through the marketplace's API"), [&] {
    const QString number = auction.Number();
    RehearsalFinding finding;
    const marketplace::TokenResult token = apis_.noticed(apis_.session_.userToken());
    // The scopes are read with the token; an empty scope list is not held against the sign-in,
    // only a list that lacks the bidding scope.
    const QStringList scopes = apis_.session_.userScopes();
    // A fresh reading: the listing may have changed since the last one.
    apis_.listings_.erase(number.trimmed());
    // Token first, then scopes, then the listing: a rehearsal that cannot sign in never reads the
    // listing.
    if (!token.ok()) {
      finding = {tokenCode(token), token.message};
    } else if (!scopes.isEmpty() && !scopes.contains(QLatin1String(marketplace::kBiddingScope))) {
      finding = {BidResult::BadUserOrPassword,
                 QStringLiteral("the sign-in does not allow bidding; sign in again with bidding")};
    } else if (const marketplace::BrowseResult read = apis_.listing(number);
               read.status != marketplace::BrowseStatus::Ok) {
      finding = {read.status == marketplace::BrowseStatus::ItemNotFound ? BidResult::AuctionEnded
                                                                        : BidResult::ConnectionDown,
                 read.message};
    } else {
      const marketplace::ListingReading& listing = read.listing;
      // Without a clock now is 0, so any positive end time passes the ended check.
      const std::int64_t now = apis_.deps_.clock != nullptr ? apis_.deps_.clock->utcNowMs() : 0;
      // The listing's currency goes through pageCurrencyCode before it is compared with
      // AuctionCurrency; a blank AuctionCurrency skips the comparison.
      const QString currency = pageCurrencyCode(listing.shownPrice().currency);
      const QString arranged = auction.AuctionCurrency().trimmed();
      if (!listing.isAuction()) {
        finding = {BidResult::AuctionEnded, QStringLiteral("the listing is no auction")};
      } else if (listing.itemEndDateUtcMs && *listing.itemEndDateUtcMs <= now) {
        finding = {BidResult::AuctionEnded, QStringLiteral("the auction has ended")};
      } else if (!arranged.isEmpty() && currency != arranged) {
        finding = {BidResult::BadAmount, QStringLiteral("the listing's currency is ") +
                                             listing.shownPrice().currency +
                                             QStringLiteral(", not the bid's ") + arranged};
      } else if (listing.minimumPriceToBid.present() &&
                 auction.MyBidAmount() < moneyOf(listing.minimumPriceToBid)) {
        // Example: a minimum of 10.50 USD and a bid of 10.00 give BadAmount with "the bid is below
        // the minimum to bid, 10.50 USD"; with no minimum present the bid amount is not checked.
        finding = {BidResult::BadAmount, QStringLiteral("the bid is below the minimum to bid, ") +
                                             listing.minimumPriceToBid.value + u' ' +
                                             listing.minimumPriceToBid.currency};
      }
    }
    return finding;
  });
}

}  // namespace bw
