#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "marketplace/ApiCall.h"
#include "marketplace/ApiEndpoints.h"
#include "marketplace/OAuth.h"

namespace bw::marketplace {

// The user's standing on one auction, from getBidding.
struct BiddingStanding {
  QString itemId;
  QString auctionStatus;  // "ACTIVE", "ENDED"
  bool highBidder = false;
  ApiAmount currentPrice;
  ApiAmount myMaxAmount;  // currentProxyBid.maxAmount
  QString proxyBidId;
  std::optional<int> bidCount;
  std::optional<bool> reservePriceMet;
  std::optional<std::int64_t> auctionEndDateUtcMs;
  bool ended() const { return auctionStatus == u"ENDED"; }
};
std::optional<BiddingStanding> readBidding(const QByteArray& body);

// What became of a bid, in terms the bid path maps to its own result
// codes (the classic bid's 0 to 11); the names follow those codes.
enum class BidOutcomeKind {
  HighBidder,             // placed; getBidding says the user leads
  Outbid,                 // placed; another maximum is higher
  ReserveNotMet,          // placed and leading, but the reserve is not met
  PlacedStandingUnknown,  // placed (proxyBidId came back), getBidding did not answer
  AmountRefused,          // too low, too high, not lower than before, currency, decimals
  AuctionEnded,           // ended, or no such active auction
  EndedByBuyItNow,
  BidderBlocked,       // the seller's restrictions or the marketplace's eligibility rules
  NotRegistered,       // the account must do something first (agreement, approval, ...)
  SignInAgain,         // the user's token was refused and could not be renewed
  NoApiAccess,         // the keys may not use the Buy Offer API (403 / 1100, invalid_scope)
  NoBidOnRecord,       // getBidding: no bid of the user's on this auction (120033)
  QuantityNotOffered,  // more than one unit asked for: the API bids on one only
  RateLimited,
  ConnectionDown,  // no answer (the bid may or may not have been placed)
  Problem,         // anything else: keep `call.response.body` as the problem page
};

struct BidOutcome {
  BidOutcomeKind kind = BidOutcomeKind::Problem;
  int errorId = 0;
  QString message;  // the marketplace's own words, or ours
  QString proxyBidId;
  std::optional<BiddingStanding> standing;
  CallResult call;
  bool tellUser = false;  // a SignInAgain the user has not heard of yet
};

// The outcome kind of a placeProxyBid refusal by its documented error id;
// Problem for an id the documents do not list.
BidOutcomeKind kindOfOfferError(int errorId);

struct BidRequest {
  QString itemId;  // the RESTful id from getItemByLegacyId
  Money maxAmount;
  QString currency;  // the listing's own
  int quantity = 1;
};

// The Buy Offer API with the user's token. A refused token is renewed once
// and the call sent again; a second refusal is SignInAgain.
class OfferClient {
 public:
  using TokenSource = std::function<TokenResult()>;
  OfferClient(IHttpClient& http, ApiEndpoints endpoints, TokenSource userToken,
              TokenSource renewedUserToken,
              QString marketplaceId = QLatin1String(kDefaultMarketplaceId))
      : http_(http), endpoints_(std::move(endpoints)), token_(std::move(userToken)),
        renewed_(std::move(renewedUserToken)), marketplaceId_(std::move(marketplaceId)) {}

  // placeProxyBid, then getBidding for the standing it left.
  BidOutcome placeBid(const BidRequest& bid);
  // The user's standing; kind HighBidder/Outbid/ReserveNotMet (with
  // `standing`) or the failure.
  BidOutcome getBidding(const QString& itemId);

 private:
  CallResult call(HttpRequest request, TokenResult& token);
  HttpRequest request(HttpRequest::Method method, const QString& url, const QString& token) const;
  BidOutcome failed(const CallResult& call, const TokenResult& token) const;

  IHttpClient& http_;
  ApiEndpoints endpoints_;
  TokenSource token_;
  TokenSource renewed_;
  QString marketplaceId_;
};

}  // namespace bw::marketplace
