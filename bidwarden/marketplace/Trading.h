#pragma once
#include <QString>
#include <QStringList>
#include <functional>

#include "marketplace/ApiCall.h"
#include "marketplace/ApiEndpoints.h"
#include "marketplace/OAuth.h"

namespace bw::marketplace {

// The compatibility level our requests are written for.
inline constexpr int kTradingCompatibilityLevel = 1451;

// One error of a Trading API answer.
struct TradingError {
  QString code;
  QString shortMessage;
  QString longMessage;
  QString severity;  // "Error" or "Warning"
};

// A GetMyeBayBuying answer: the item numbers of the watch list and of the
// bidding list, and how many watch-list pages there are.
struct MyBuyingPage {
  QString ack;  // "Success", "Warning", "Failure", "PartialFailure"
  QStringList watching;
  QStringList bidding;
  int watchListPages = 1;
  QList<TradingError> errors;
  bool failed() const { return ack == u"Failure" || ack.isEmpty(); }
};
MyBuyingPage readMyBuying(const QByteArray& xml);
QByteArray myBuyingRequest(int watchListPage, int entriesPerPage);

enum class TradingStatus { Ok, TokenFailed, TokenRejected, RateLimited, NetworkFailure, Failed };

struct MyBuyingResult {
  TradingStatus status = TradingStatus::Ok;
  QStringList watching;  // legacy item numbers, in the answer's order, each once
  QStringList bidding;
  CallResult call;
  QList<TradingError> errors;
  QString message;
};

// The Trading API's GetMyeBayBuying with the user's OAuth token.
class TradingClient {
 public:
  using TokenSource = std::function<TokenResult()>;
  // A refused token is renewed once through `renewedUserToken` and the page
  // asked for again.
  TradingClient(IHttpClient& http, ApiEndpoints endpoints, TokenSource userToken,
                TokenSource renewedUserToken,
                QString marketplaceId = QLatin1String(kDefaultMarketplaceId))
      : http_(http), endpoints_(std::move(endpoints)), token_(std::move(userToken)),
        renewed_(std::move(renewedUserToken)), marketplaceId_(std::move(marketplaceId)) {}

  // Every page of the watch list, and the bidding list.
  MyBuyingResult getMyeBayBuying();

 private:
  IHttpClient& http_;
  ApiEndpoints endpoints_;
  TokenSource token_;
  TokenSource renewed_;
  QString marketplaceId_;
};

}  // namespace bw::marketplace
