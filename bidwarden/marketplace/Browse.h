#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "marketplace/ApiCall.h"
#include "marketplace/ApiEndpoints.h"
#include "marketplace/OAuth.h"

namespace bw::marketplace {

// What getItemByLegacyId gives about one listing, as the API gives it. A
// field the answer lacks stays empty (nullopt): the API leaves out what does
// not apply (no bid count on a fixed-price listing, no reserve flag
// without a reserve, no end date on a listing without an end).
struct ListingReading {
  QString itemId;  // the RESTful id ("v1|N|0") the Buy Offer API takes
  QString legacyItemId;
  QString title;
  QStringList buyingOptions;  // "AUCTION", "FIXED_PRICE", "BEST_OFFER", ...
  ApiAmount currentBidPrice;  // auctions
  ApiAmount price;
  ApiAmount minimumPriceToBid;
  std::optional<int> bidCount;
  std::optional<int> uniqueBidderCount;
  std::optional<std::int64_t> itemEndDateUtcMs;
  QString sellerUsername;
  std::optional<int> estimatedAvailableQuantity;
  std::optional<bool> reservePriceMet;
  QString itemWebUrl;

  bool isAuction() const { return buyingOptions.contains(QStringLiteral("AUCTION")); }
  // The current bid of an auction, else the price.
  const ApiAmount& shownPrice() const {
    return currentBidPrice.present() ? currentBidPrice : price;
  }
};

// One entry of a search page.
struct ListingSummary {
  QString itemId;
  QString legacyItemId;
  QString title;
  QStringList buyingOptions;
  std::optional<std::int64_t> itemEndDateUtcMs;
};

// "2026-12-11T13:05:00.000Z" as UTC ms; nullopt when it does not read.
std::optional<std::int64_t> readApiTimestamp(const QString& text);

// Reads one getItemByLegacyId answer body; nullopt when it is no item.
std::optional<ListingReading> readListing(const QByteArray& body);

enum class BrowseStatus {
  Ok,
  ItemNotFound,      // error 11003 (or 11001): no such listing
  NotAvailable,      // error 11004: being updated, try again in a few minutes
  NeedsSearchTerms,  // the search needs keywords or a category besides the seller
  TokenFailed,       // see `token`
  TokenRejected,
  AccessDenied,
  RateLimited,
  NetworkFailure,
  Failed,  // anything else; see `call`
};

struct BrowseResult {
  BrowseStatus status = BrowseStatus::Ok;
  ListingReading listing;
  CallResult call;
  QString message;  // for the log and the user; empty when Ok
};

struct SearchResult {
  BrowseStatus status = BrowseStatus::Ok;
  std::vector<ListingSummary> listings;
  int pagesRead = 0;
  CallResult call;
  QString message;
};

// The Browse API with an application token.
class BrowseClient {
 public:
  // Hands out the application token for each call; `renewedToken` mints a
  // new one when the marketplace refuses the one in hand (the call is then
  // sent once more).
  using TokenSource = std::function<TokenResult()>;
  BrowseClient(IHttpClient& http, ApiEndpoints endpoints, TokenSource applicationToken,
               TokenSource renewedToken,
               QString marketplaceId = QLatin1String(kDefaultMarketplaceId))
      : http_(http), endpoints_(std::move(endpoints)), token_(std::move(applicationToken)),
        renewed_(std::move(renewedToken)), marketplaceId_(std::move(marketplaceId)) {}

  BrowseResult getItemByLegacyId(const QString& legacyItemId);
  // A seller's open auctions, page by page (200 a page) up to `maxListings`.
  // The search needs keywords or a category besides the seller filter; a
  // call without either is not sent.
  SearchResult searchSellerAuctions(const QString& seller, const QString& keywords,
                                    const QString& categoryId, int maxListings = 1000);

 private:
  HttpRequest request(const QString& url, const QString& token) const;
  CallResult perform(const QString& url, TokenResult& token);

  IHttpClient& http_;
  ApiEndpoints endpoints_;
  TokenSource token_;
  TokenSource renewed_;
  QString marketplaceId_;
};

}  // namespace bw::marketplace
