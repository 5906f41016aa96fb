/*
 * Fetches the user's watch list and bidding list through the Trading API's GetMyeBayBuying call.
 * getMyeBayBuying gets a token first. For each watch-list page it builds an XML request with
 * myBuyingRequest, sends it and parses the answer with readMyBuying, merging item numbers without
 * duplicates. The page count comes from each good answer and is capped at kMaxPages. A token error
 * brings one renewal and a retry of the same page; any other failure ends the loop with a status
 * chosen from the call and the parsed error codes.
 */
#include "marketplace/Trading.h"

#include <QXmlStreamReader>

#include "settings/LogIt.h"

namespace bw::marketplace {

namespace {

const QString kSource = QStringLiteral("Marketplace.Trading");
constexpr int kEntriesPerPage = 200;  // the most a page holds
// With kEntriesPerPage, this caps a fetch at 50 × 200 = 10,000 watch-list entries.
constexpr int kMaxPages = 50;

// Error codes of a token that is no longer good (931 invalid, 932 expired).
bool tokenErrorCode(const QString& code) { return code == u"931" || code == u"932"; }
// "Call usage limit has been reached".
bool limitErrorCode(const QString& code) { return code == u"518"; }

}  // namespace

// Each request also asks for the bid list, which has no pagination, so every page's answer repeats
// it and getMyeBayBuying keeps each id once.
QByteArray myBuyingRequest(int watchListPage, int entriesPerPage) {
  // The token travels in X-EBAY-API-IAF-TOKEN, not in RequesterCredentials.
  return QByteArrayLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<GetMyeBayBuyingRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
             "  <WatchList>\n"
             "    <Include>true</Include>\n"
             "    <Pagination>\n"
             "      <EntriesPerPage>") +
         QByteArray::number(entriesPerPage) +
         QByteArrayLiteral(
             "</EntriesPerPage>\n"
             "      <PageNumber>") +
         QByteArray::number(watchListPage) +
         QByteArrayLiteral(
             "</PageNumber>\n"
             "    </Pagination>\n"
             "  </WatchList>\n"
             "  <BidList>\n"
             "    <Include>true</Include>\n"
             "  </BidList>\n"
             "</GetMyeBayBuyingRequest>\n");
}

// path holds the names of the open elements, root first, so path[1] is the top-level section
// (WatchList, BidList, Errors) and its size tells a root child such as Ack (size 2) from deeper
// fields.
MyBuyingPage readMyBuying(const QByteArray& xml) {
  MyBuyingPage page;
  QXmlStreamReader reader(xml);
  QStringList path;
  TradingError error;
  while (!reader.atEnd()) {
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::StartElement) {
      path.append(reader.name().toString());
      const QString name = path.back();
      // A new root-level Errors element starts a fresh error, which is appended when its end tag
      // comes.
      if (name == u"Errors" && path.size() == 2) error = TradingError{};
      if (name == u"Ack" && path.size() == 2) page.ack = reader.readElementText().trimmed();
      else if (name == u"ItemID" && path.size() >= 4 && path[path.size() - 2] == u"Item") {
        const QString list = path[1];
        const QString id = reader.readElementText().trimmed();
        QStringList& target = list == u"WatchList" ? page.watching : page.bidding;
        if ((list == u"WatchList" || list == u"BidList") && !target.contains(id)) target.append(id);
      } else if (name == u"TotalNumberOfPages" && path.size() == 4 && path[1] == u"WatchList") {
        // A missing, zero or non-numeric count becomes 1, so the caller never plans fewer than one
        // page.
        page.watchListPages = std::max(1, reader.readElementText().trimmed().toInt());
      } else if (path.size() == 3 && path[1] == u"Errors") {
        const QString text = reader.readElementText().trimmed();
        if (name == u"ErrorCode") error.code = text;
        else if (name == u"ShortMessage") error.shortMessage = text;
        else if (name == u"LongMessage") error.longMessage = text;
        else if (name == u"SeverityCode") error.severity = text;
      }
      // readElementText consumed the end element.
      if (reader.isEndElement()) path.removeLast();
    } else if (token == QXmlStreamReader::EndElement) {
      // Only an Errors element directly under the root is recorded.
      if (path.size() == 2 && path.back() == u"Errors") page.errors.append(error);
      if (!path.isEmpty()) path.removeLast();
    }
  }
  // A malformed answer empties ack, so failed() reports it even if some ids were read before the
  // error.
  if (reader.hasError()) page.ack.clear();
  return page;
}

MyBuyingResult TradingClient::getMyeBayBuying() {
  MyBuyingResult result;
  TokenResult token = token_();
  bool renewed = false;
  if (!token.ok()) {
    result.status = TradingStatus::TokenFailed;
    result.message = token.message;
    result.call = token.call;
    return result;
  }
  // pages starts at 1 and is replaced by each good answer's count; a count of 3 asks for pages 1,
  // 2 and 3, and never past page 50.
  for (int pageNumber = 1, pages = 1; pageNumber <= pages && pageNumber <= kMaxPages;
       ++pageNumber) {
    HttpRequest request = restRequest(HttpRequest::Method::Post, endpoints_.tradingUrl());
    // The headers restRequest set are dropped and replaced by the Trading ones.
    request.headers.clear();  // the Trading API speaks XML
    request.headers.emplaceBack("Content-Type", "text/xml");
    request.headers.emplaceBack("X-EBAY-API-CALL-NAME", "GetMyeBayBuying");
    // A negative site id is sent as 0.
    request.headers.emplaceBack("X-EBAY-API-SITEID",
                                QByteArray::number(std::max(0, tradingSiteId(marketplaceId_))));
    request.headers.emplaceBack("X-EBAY-API-COMPATIBILITY-LEVEL",
                                QByteArray::number(kTradingCompatibilityLevel));
    request.headers.emplaceBack("X-EBAY-API-IAF-TOKEN", token.token.toUtf8());
    request.body = myBuyingRequest(pageNumber, kEntriesPerPage);
    result.call = classifyRestAnswer(http_.perform(request));
    // Refused and token-rejected answers may still carry an XML error list, so they are parsed
    // too; any other failure yields an empty page, with no errors and an empty ack.
    const MyBuyingPage page = result.call.ok() || result.call.failure == CallFailure::Refused ||
                                      result.call.failure == CallFailure::TokenRejected
                                  ? readMyBuying(result.call.response.body)
                                  : MyBuyingPage{};
    result.errors += page.errors;
    // Warning and PartialFailure answers count as good, since failed() looks only for Failure or
    // an empty ack.
    if (result.call.ok() && !page.failed()) {
      for (const QString& id : page.watching)
        if (!result.watching.contains(id)) result.watching.append(id);
      for (const QString& id : page.bidding)
        if (!result.bidding.contains(id)) result.bidding.append(id);
      pages = page.watchListPages;
      continue;
    }
    const bool tokenError =
        std::any_of(page.errors.begin(), page.errors.end(),
                    [](const TradingError& e) { return tokenErrorCode(e.code); });
    const bool limitError =
        std::any_of(page.errors.begin(), page.errors.end(),
                    [](const TradingError& e) { return limitErrorCode(e.code); });
    // renewed limits the renewal to once per getMyeBayBuying call, and an empty renewed_ turns it
    // off.
    if ((tokenError || result.call.failure == CallFailure::TokenRejected) && !renewed && renewed_) {
      // The token ran out between our check and the marketplace's: renew
      // once and ask for this page again.
      renewed = true;
      const TokenResult fresh = renewed_();
      if (fresh.ok()) {
        token = fresh;
        // The errors of all earlier pages are cleared too; --pageNumber undoes the loop's
        // increment so the same page is asked again.
        result.errors.clear();
        --pageNumber;
        continue;
      }
    }
    // Network failure outranks a rate limit, which outranks a token refusal; a token-rejected call
    // whose body holds error 518 reports RateLimited.
    if (result.call.failure == CallFailure::Network) result.status = TradingStatus::NetworkFailure;
    else if (result.call.failure == CallFailure::RateLimited || limitError)
      result.status = TradingStatus::RateLimited;
    else if (tokenError || result.call.failure == CallFailure::TokenRejected)
      result.status = TradingStatus::TokenRejected;
    else result.status = TradingStatus::Failed;
    // The message is the call's description followed by ", error <code> <short message>" for each
    // parsed error, e.g. ", error 932 ...".
    QString detail = result.call.description();
    for (const TradingError& e : page.errors)
      detail += QStringLiteral(", error ") + e.code + u' ' + e.shortMessage;
    result.message = QStringLiteral("GetMyeBayBuying failed: ") + detail;
    LogIt(kSource, result.message);
    return result;
  }
  // Reached only when every page succeeded: status stays Ok and call holds the last page's call.
  return result;
}

}  // namespace bw::marketplace
