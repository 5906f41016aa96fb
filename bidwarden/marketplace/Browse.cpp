/*
 * Reads listings through the Browse API with an application token. getItemByLegacyId and
 * searchSellerAuctions each take a token from the token source and send through perform, which
 * retries once with a renewed token when the marketplace rejects it. They turn the JSON answer
 * into ListingReading or ListingSummary values. Failures are mapped to a BrowseStatus by statusOf
 * and to a sentence by messageOf, and are logged.
 */
#include "marketplace/Browse.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "marketplace/OAuth.h"
#include "settings/LogIt.h"

namespace bw::marketplace {

namespace {

const QString kSource = QStringLiteral("Marketplace.Browse");
constexpr int kPageLimit = 200;         // the most one search page holds
// With 200 a page the offsets run 0, 200, ... 9,800, so at most 50 pages are read, since 10,000
// exceeds this limit.
constexpr int kMaxSearchOffset = 9999;  // the search reaches 10,000 listings at most

// A missing or non-object value gives an amount whose two strings are empty.
ApiAmount amountOf(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  return ApiAmount{o.value("value").toString(), o.value("currency").toString()};
}

// Only a JSON number counts. A missing key, null or a numeric string gives nullopt, which keeps an
// absent count apart from zero.
std::optional<int> intOf(const QJsonObject& o, const char* key) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (!v.isDouble()) return std::nullopt;
  return v.toInt();
}

QStringList stringsOf(const QJsonValue& value) {
  QStringList list;
  for (const QJsonValue& v : value.toArray()) list.append(v.toString());
  return list;
}

// Transport and token failures map directly. Every other failure, BadAnswer included, falls
// through to the answer's error ids and, without a known id, to Failed.
BrowseStatus statusOf(const CallResult& call) {
  switch (call.failure) {
    case CallFailure::None: return BrowseStatus::Ok;
    case CallFailure::Network: return BrowseStatus::NetworkFailure;
    case CallFailure::TokenRejected: return BrowseStatus::TokenRejected;
    case CallFailure::AccessDenied: return BrowseStatus::AccessDenied;
    case CallFailure::RateLimited: return BrowseStatus::RateLimited;
    default: break;
  }
  if (call.hasError(11003) || call.hasError(11001)) return BrowseStatus::ItemNotFound;
  if (call.hasError(11004)) return BrowseStatus::NotAvailable;
  return BrowseStatus::Failed;
}

// what names the subject, a listing id or "the listings of" a seller, and is put into the sentence
// as given.
QString messageOf(BrowseStatus status, const QString& what, const CallResult& call) {
  switch (status) {
    case BrowseStatus::Ok: return QString();
    case BrowseStatus::ItemNotFound:
      return QStringLiteral("The marketplace knows no listing ") + what + u'.';
    case BrowseStatus::NotAvailable:
      return QStringLiteral("Listing ") + what +
             QStringLiteral(" is not available right now (the seller may be changing it).");
    case BrowseStatus::RateLimited:
      return QStringLiteral("The marketplace's call limit is reached (") + call.description() +
             u')';
    case BrowseStatus::AccessDenied:
      return QStringLiteral("The marketplace denied access to the Browse API (") +
             call.description() + u')';
    case BrowseStatus::NetworkFailure:
      return QStringLiteral("Network failure: ") + call.description();
    default:
      return QStringLiteral("The marketplace refused the request for ") + what +
             QStringLiteral(" (") + call.description() + u')';
  }
}

}  // namespace

std::optional<std::int64_t> readApiTimestamp(const QString& text) {
  // Tries the form with milliseconds first, then the form without, so timestamps with and without
  // a fraction both read.
  QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!t.isValid()) t = QDateTime::fromString(text, Qt::ISODate);
  if (!t.isValid()) return std::nullopt;
  return t.toMSecsSinceEpoch();
}

std::optional<ListingReading> readListing(const QByteArray& body) {
  const QJsonDocument doc = QJsonDocument::fromJson(body);
  if (!doc.isObject()) return std::nullopt;
  const QJsonObject o = doc.object();
  ListingReading r;
  r.itemId = o.value("itemId").toString();
  r.legacyItemId = o.value("legacyItemId").toString();
  // An object with neither id is not taken as an item, so an error body that parses as JSON still
  // gives nullopt.
  if (r.itemId.isEmpty() && r.legacyItemId.isEmpty()) return std::nullopt;
  r.title = o.value("title").toString();
  r.buyingOptions = stringsOf(o.value("buyingOptions"));
  r.currentBidPrice = amountOf(o.value("currentBidPrice"));
  r.price = amountOf(o.value("price"));
  r.minimumPriceToBid = amountOf(o.value("minimumPriceToBid"));
  r.bidCount = intOf(o, "bidCount");
  r.uniqueBidderCount = intOf(o, "uniqueBidderCount");
  if (o.contains("itemEndDate"))
    r.itemEndDateUtcMs = readApiTimestamp(o.value("itemEndDate").toString());
  r.sellerUsername = o.value("seller").toObject().value("username").toString();
  // The first availability entry that carries a numeric quantity wins; later entries are not read.
  for (const QJsonValue& a : o.value("estimatedAvailabilities").toArray()) {
    if (const std::optional<int> q = intOf(a.toObject(), "estimatedAvailableQuantity")) {
      r.estimatedAvailableQuantity = *q;
      break;
    }
  }
  // Stays nullopt unless the answer holds a real boolean.
  if (o.value("reservePriceMet").isBool()) r.reservePriceMet = o.value("reservePriceMet").toBool();
  r.itemWebUrl = o.value("itemWebUrl").toString();
  return r;
}

HttpRequest BrowseClient::request(const QString& url, const QString& token) const {
  HttpRequest r = restRequest(HttpRequest::Method::Get, url);
  r.headers.emplaceBack("Authorization", "Bearer " + token.toUtf8());
  r.headers.emplaceBack("X-EBAY-C-MARKETPLACE-ID", marketplaceId_.toUtf8());
  return r;
}

// token is passed by reference so a renewed token reaches the caller; the search reuses it for its
// following pages. Renewal is tried only on TokenRejected and only when a renewal source was
// given. The token in hand is replaced only if renewal succeeds, and the second answer is returned
// whatever it is.
CallResult BrowseClient::perform(const QString& url, TokenResult& token) {
  CallResult result = classifyRestAnswer(http_.perform(request(url, token.token)));
  if (result.failure != CallFailure::TokenRejected || !renewed_) return result;
  const TokenResult renewed = renewed_();
  if (!renewed.ok()) return result;
  token = renewed;
  return classifyRestAnswer(http_.perform(request(url, token.token)));
}

BrowseResult BrowseClient::getItemByLegacyId(const QString& legacyItemId) {
  BrowseResult result;
  TokenResult token = token_();
  if (!token.ok()) {
    result.status = BrowseStatus::TokenFailed;
    result.message = token.message;
    result.call = token.call;
    return result;
  }
  // The id is trimmed before encoding, and the same trimmed id goes into the message and the log.
  const QString url =
      endpoints_.browseUrl(QStringLiteral("/item/get_item_by_legacy_id?legacy_item_id=") +
                           percentEncoded(legacyItemId.trimmed()));
  result.call = perform(url, token);
  if (result.call.ok()) {
    if (std::optional<ListingReading> listing = readListing(result.call.response.body)) {
      result.listing = std::move(*listing);
      return result;
    }
    // An ok answer that is not an item is marked BadAnswer so statusOf reports a failure rather
    // than Ok.
    result.call.failure = CallFailure::BadAnswer;
  }
  result.status = statusOf(result.call);
  result.message = messageOf(result.status, legacyItemId.trimmed(), result.call);
  LogIt(kSource, QStringLiteral("getItemByLegacyId ") + legacyItemId.trimmed() +
                     QStringLiteral(": ") + result.message);
  return result;
}

SearchResult BrowseClient::searchSellerAuctions(const QString& seller, const QString& keywords,
                                                const QString& categoryId, int maxListings) {
  SearchResult result;
  // Checked before a token is fetched, so a search that cannot be sent costs no token call.
  if (keywords.trimmed().isEmpty() && categoryId.trimmed().isEmpty()) {
    result.status = BrowseStatus::NeedsSearchTerms;
    result.message = QStringLiteral(
        "The marketplace's search needs keywords or a category besides the seller's name.");
    return result;
  }
  TokenResult token = token_();
  if (!token.ok()) {
    result.status = BrowseStatus::TokenFailed;
    result.message = token.message;
    result.call = token.call;
    return result;
  }
  // Inside a filter value "|" and "," separate values; a name with them
  // cannot be asked for.
  QString query;
  if (!keywords.trimmed().isEmpty())
    query += QStringLiteral("q=") + percentEncoded(keywords.trimmed()) + u'&';
  if (!categoryId.trimmed().isEmpty())
    query += QStringLiteral("category_ids=") + percentEncoded(categoryId.trimmed()) + u'&';
  // The seller filter is always the last parameter and is percent-encoded as a whole, braces
  // included.
  query +=
      QStringLiteral("filter=") + percentEncoded(QStringLiteral("sellers:{") + seller.trimmed() +
                                                 QStringLiteral("},buyingOptions:{AUCTION}"));
  // Stops once maxListings summaries are held or the offset passes its limit. A maxListings of 0
  // or less sends nothing and returns Ok with no listings.
  for (int offset = 0;
       offset <= kMaxSearchOffset && static_cast<int>(result.listings.size()) < maxListings;
       offset += kPageLimit) {
    const QString url = endpoints_.browseUrl(
        QStringLiteral("/item_summary/search?") + query + QStringLiteral("&limit=") +
        QString::number(kPageLimit) + QStringLiteral("&offset=") + QString::number(offset));
    result.call = perform(url, token);
    // A body that is not a JSON object parses to an empty object, which the check below treats as
    // a bad answer.
    const QJsonObject page = QJsonDocument::fromJson(result.call.response.body).object();
    if (result.call.ok() && !page.isEmpty()) {
      ++result.pagesRead;
      for (const QJsonValue& v : page.value("itemSummaries").toArray()) {
        const QJsonObject s = v.toObject();
        ListingSummary summary{s.value("itemId").toString(), s.value("legacyItemId").toString(),
                               s.value("title").toString(), stringsOf(s.value("buyingOptions")),
                               std::nullopt};
        if (s.contains("itemEndDate"))
          summary.itemEndDateUtcMs = readApiTimestamp(s.value("itemEndDate").toString());
        // Summaries past maxListings on the last page are dropped, so the result never holds more
        // than asked.
        if (static_cast<int>(result.listings.size()) < maxListings)
          result.listings.push_back(summary);
      }
      // The answer's "next" is the documented way to tell that more follow.
      if (page.value("next").toString().isEmpty()) return result;
      continue;
    }
    // Listings gathered from earlier pages stay in the result alongside the failing status;
    // pagesRead counts only pages that read.
    if (result.call.ok()) result.call.failure = CallFailure::BadAnswer;
    result.status = statusOf(result.call);
    result.message = messageOf(result.status, QStringLiteral("the listings of ") + seller.trimmed(),
                               result.call);
    LogIt(kSource,
          QStringLiteral("search ") + seller.trimmed() + QStringLiteral(": ") + result.message);
    return result;
  }
  // Reached when the offset limit ends the loop, or when maxListings is met while the answer still
  // offered a next page.
  return result;
}

}  // namespace bw::marketplace
