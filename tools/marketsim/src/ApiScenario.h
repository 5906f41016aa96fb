#pragma once

#include <QJsonValue>

#include <cstdint>
#include <string>
#include <vector>

namespace marketsim {

// An application registered with the marketplace: its keys and its RuName,
// which stands for the accept URL the consent page sends the browser to.
struct ApiClient {
  std::string id = "sim-client-id";
  std::string secret = "sim-client-secret";
  std::string ruName = "sim-RuName";
  std::string acceptUrl = "https://localhost/accepted";
  std::string declineUrl;  // empty: the accept URL
  bool bidding = true;     // may use the Buy Offer API
};

// An error the API answers instead of serving a call. `call`: "token",
// "authorize", "getItemByLegacyId", "search", "GetMyeBayBuying",
// "placeProxyBid", "getBidding" or "" (every call). `kind`: "expiredToken",
// "badScope", "rateLimit", "noBiddingAccess", "serverError",
// "revokedRefreshToken" and "revokedKey" (token calls).
struct ApiFault {
  std::string call;
  std::string kind;
  int count = -1;  // how many calls it hits; -1: all
};

struct ApiScenario {
  std::vector<ApiClient> clients{ApiClient{}};
  std::int64_t tokenLifetimeMs = 7200 * 1000LL;
  std::int64_t refreshLifetimeMs = 47304000 * 1000LL;
  std::int64_t codeLifetimeMs = 299 * 1000LL;
  bool dateHeader = true;  // false: answers carry no Date header
  std::vector<ApiFault> faults;
};

// The scenario's "api" object; defaults when it is missing. Throws
// std::invalid_argument naming what is wrong.
ApiScenario parseApiScenario(const QJsonValue& value);

}  // namespace marketsim
