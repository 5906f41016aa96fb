/*
 * Places proxy bids and reads the bidder's standing through the Buy Offer API with a user token.
 * placeBid posts the maximum amount and then calls getBidding, so its outcome reports the standing
 * right after the bid. Both send through call, which retries once with a renewed token on
 * rejection. tokenOutcome, failed and kindOfOfferError fold failures of the token, the transport
 * or the marketplace's error ids into one BidOutcomeKind.
 */
#include "marketplace/BuyOffer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "marketplace/Browse.h"
#include "settings/LogIt.h"

namespace bw::marketplace {

namespace {

const QString kSource = QStringLiteral("Marketplace.Offer");

ApiAmount amountOf(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  return ApiAmount{o.value("value").toString(), o.value("currency").toString()};
}

BidOutcomeKind standingKind(const BiddingStanding& s) {
  // Outbid comes before the reserve: a bidder who is not the high bidder is Outbid even when the
  // reserve is unmet. An unknown reserve counts as met.
  if (!s.highBidder) return BidOutcomeKind::Outbid;
  if (s.reservePriceMet.has_value() && !*s.reservePriceMet) return BidOutcomeKind::ReserveNotMet;
  return BidOutcomeKind::HighBidder;
}

// A user token that could not be had, as a bid's outcome.
BidOutcome tokenOutcome(const TokenResult& token) {
  BidOutcome outcome;
  // Both sign-in states lead to the same SignInAgain outcome. The token's message, user flag and
  // call are carried over unchanged.
  switch (token.status) {
    case TokenStatus::NoApiAccess: outcome.kind = BidOutcomeKind::NoApiAccess; break;
    case TokenStatus::NetworkFailure: outcome.kind = BidOutcomeKind::ConnectionDown; break;
    case TokenStatus::RateLimited: outcome.kind = BidOutcomeKind::RateLimited; break;
    case TokenStatus::NotSignedIn:
    case TokenStatus::SignInAgain: outcome.kind = BidOutcomeKind::SignInAgain; break;
    default: outcome.kind = BidOutcomeKind::Problem;  // keys missing or refused
  }
  outcome.message = token.message;
  outcome.tellUser = token.tellUser;
  outcome.call = token.call;
  return outcome;
}

}  // namespace

std::optional<BiddingStanding> readBidding(const QByteArray& body) {
  const QJsonDocument doc = QJsonDocument::fromJson(body);
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  BiddingStanding s;
  s.itemId = o.value("itemId").toString();
  s.auctionStatus = o.value("auctionStatus").toString();
  // Neither an item id nor an auction status means the body is not a bidding record.
  if (s.itemId.isEmpty() && s.auctionStatus.isEmpty()) return std::nullopt;
  // A missing highBidder reads as false, so an answer without it reports Outbid.
  s.highBidder = o.value("highBidder").toBool();
  s.currentPrice = amountOf(o.value("currentPrice"));
  // Without a current proxy bid, the maximum amount and the proxy bid id stay empty.
  const QJsonObject proxy = o.value("currentProxyBid").toObject();
  s.myMaxAmount = amountOf(proxy.value("maxAmount"));
  s.proxyBidId = proxy.value("proxyBidId").toString();
  if (o.value("bidCount").isDouble()) s.bidCount = o.value("bidCount").toInt();
  if (o.value("reservePriceMet").isBool()) s.reservePriceMet = o.value("reservePriceMet").toBool();
  if (o.contains("auctionEndDate"))
    s.auctionEndDateUtcMs = readApiTimestamp(o.value("auctionEndDate").toString());
  return s;
}

BidOutcomeKind kindOfOfferError(int errorId) {
  // Every id not listed below gives Problem.
  switch (errorId) {
    case 120001:  // item not found: no such active auction
    case 120012:  // the auction has ended
      return BidOutcomeKind::AuctionEnded;
    case 120002: return BidOutcomeKind::EndedByBuyItNow;
    case 120005:  // above the Buy It Now price
    case 120007:  // too high
    case 120008:  // too low
    case 120009:  // currency differs from the item's
    case 120010:  // lower than the own proxy bid
    case 120011:  // exceeds the limit
    case 120013:  // missing or invalid
    case 120014:  // invalid currency
    case 120016:  // maximum missing
    case 120018:  // no decimals allowed
      return BidOutcomeKind::AmountRefused;
    case 120003:  // a seller cannot bid
    case 120004:  // not eligible
    case 120006:  // seller restrictions
    case 120023:  // business to business only
    case 120025:  // purchase limit exceeded
    case 120026:  // feedback score restriction
    case 120027:  // shipping location restriction
      return BidOutcomeKind::BidderBlocked;
    case 120019:  // pre-approval needed
    case 120020:  // user agreement acceptance needed
    case 120021:  // not authorised for adult items
    case 120022:  // privacy user agreement needed
    case 120028:  // a linked PayPal account needed
    case 120029:  // buyer policy violation
    case 120030:  // unpaid items
    case 120031:  // credit card verification needed
    case 120032:  // consent for adult items needed
      return BidOutcomeKind::NotRegistered;
    case 120033: return BidOutcomeKind::NoBidOnRecord;
    default:  // 120000 internal, 120015/120017 marketplace header, 120024 unavailable
      return BidOutcomeKind::Problem;
  }
}

HttpRequest OfferClient::request(HttpRequest::Method method, const QString& url,
                                 const QString& token) const {
  HttpRequest r = restRequest(method, url);
  r.headers.emplaceBack("Authorization", "Bearer " + token.toUtf8());
  r.headers.emplaceBack("X-EBAY-C-MARKETPLACE-ID", marketplaceId_.toUtf8());
  // Content-Type is set only on POST, the one method here that sends a body.
  if (method == HttpRequest::Method::Post)
    r.headers.emplaceBack("Content-Type", "application/json");
  return r;
}

// request is taken by value, so rewriting its Authorization header touches only this copy. token
// is overwritten with the renewal's result even when renewal fails, so failed() then reports the
// renewal's message.
CallResult OfferClient::call(HttpRequest request, TokenResult& token) {
  CallResult result = classifyRestAnswer(http_.perform(request));
  if (result.failure != CallFailure::TokenRejected || !renewed_) return result;
  // The token ran out between our check and the marketplace's: renew once.
  token = renewed_();
  if (!token.ok()) return result;
  for (auto& [name, value] : request.headers)
    if (name == "Authorization") value = "Bearer " + token.token.toUtf8();
  return classifyRestAnswer(http_.perform(request));
}

// errorId and message come from the answer's errors. For a rejected token the token's message,
// when there is one, replaces the answer's; for NoApiAccess a fixed explanation replaces both. The
// call's description is the last fallback.
BidOutcome OfferClient::failed(const CallResult& call, const TokenResult& token) const {
  BidOutcome outcome;
  outcome.call = call;
  outcome.errorId = call.firstErrorId();
  if (!call.errors.isEmpty()) outcome.message = call.errors.front().message;
  switch (call.failure) {
    case CallFailure::Network: outcome.kind = BidOutcomeKind::ConnectionDown; break;
    case CallFailure::RateLimited: outcome.kind = BidOutcomeKind::RateLimited; break;
    case CallFailure::AccessDenied: outcome.kind = BidOutcomeKind::NoApiAccess; break;
    case CallFailure::TokenRejected:
      outcome.kind = BidOutcomeKind::SignInAgain;
      outcome.message = token.message.isEmpty() ? outcome.message : token.message;
      outcome.tellUser = token.tellUser;
      break;
    // BadAnswer and the marketplace's refusals land here and are sorted by their first error id.
    default: outcome.kind = kindOfOfferError(outcome.errorId);
  }
  if (outcome.kind == BidOutcomeKind::NoApiAccess)
    outcome.message = QStringLiteral(
        "Your application keys may not use the marketplace's bidding API: the marketplace opens it "
        "only to applications it has approved (the sandbox is open to all).");
  if (outcome.message.isEmpty()) outcome.message = call.description();
  return outcome;
}

BidOutcome OfferClient::placeBid(const BidRequest& bid) {
  BidOutcome outcome;
  // A quantity of 0 or 1 goes on. More is refused before any token is fetched.
  if (bid.quantity > 1) {
    outcome.kind = BidOutcomeKind::QuantityNotOffered;
    outcome.message = QStringLiteral(
        "The marketplace's bidding API bids on one unit only; a bid on several was not sent.");
    LogIt(kSource, outcome.message);
    return outcome;
  }
  TokenResult token = token_();
  if (!token.ok()) return tokenOutcome(token);
  // The body is one maxAmount object holding the currency and the amount formatted for that
  // currency.
  const QJsonObject body{
      {"maxAmount", QJsonObject{{"currency", bid.currency},
                                {"value", apiAmountText(bid.maxAmount, bid.currency)}}}};
  HttpRequest post =
      request(HttpRequest::Method::Post,
              endpoints_.offerUrl(QStringLiteral("/bidding/") + percentEncoded(bid.itemId) +
                                  QStringLiteral("/place_proxy_bid")),
              token.token);
  post.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
  // Passing token by reference lets failed() see a renewed token's message.
  const CallResult placed = call(post, token);
  if (!placed.ok()) {
    outcome = failed(placed, token);
    LogIt(kSource, QStringLiteral("placeProxyBid ") + bid.itemId + QStringLiteral(": ") +
                       outcome.message + QStringLiteral(" [") + placed.description() + u']');
    return outcome;
  }
  const QString proxyBidId =
      QJsonDocument::fromJson(placed.response.body).object().value("proxyBidId").toString();
  // getBidding asks the token source again rather than reusing the token in hand.
  outcome = getBidding(bid.itemId);
  // Set after getBidding so the outcome keeps the id from the placing answer, empty when that
  // answer lacked one.
  outcome.proxyBidId = proxyBidId;
  // When the standing call failed, its message stays but kind and call are replaced, so the caller
  // sees a placed bid rather than a failure.
  if (!outcome.standing) {
    // The bid is in; only its standing is not known yet.
    outcome.kind = BidOutcomeKind::PlacedStandingUnknown;
    outcome.call = placed;
  }
  return outcome;
}

BidOutcome OfferClient::getBidding(const QString& itemId) {
  TokenResult token = token_();
  if (!token.ok()) return tokenOutcome(token);
  const CallResult got =
      call(request(HttpRequest::Method::Get,
                   endpoints_.offerUrl(QStringLiteral("/bidding/") + percentEncoded(itemId)),
                   token.token),
           token);
  BidOutcome outcome;
  // Only an ok answer that reads as a bidding record gives a standing, and its kind then comes
  // from standingKind.
  if (got.ok()) {
    if (std::optional<BiddingStanding> standing = readBidding(got.response.body)) {
      outcome.kind = standingKind(*standing);
      outcome.standing = std::move(standing);
      outcome.call = got;
      return outcome;
    }
    // An unreadable body becomes a BadAnswer copy, so failed() sorts it by error id like any
    // refusal.
    CallResult bad = got;
    bad.failure = CallFailure::BadAnswer;
    outcome = failed(bad, token);
  } else {
    outcome = failed(got, token);
  }
  // Only failures are logged; a standing that reads returns above without a log line.
  LogIt(kSource, QStringLiteral("getBidding ") + itemId + QStringLiteral(": ") + outcome.message);
  return outcome;
}

}  // namespace bw::marketplace
