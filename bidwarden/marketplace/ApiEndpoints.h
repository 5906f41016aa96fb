#pragma once
#include <QString>
#include <functional>

namespace bw::marketplace {

enum class ApiEnvironment { Production, Sandbox };

// Reads one environment variable; a null QString when it is unset. Logic
// never calls getenv itself, so tests hand in what they want.
using EnvironmentReader = std::function<QString(const char* name)>;

// Where every API call goes. The documented hosts per environment, or one
// base (BIDWARDEN_MARKETPLACE_API) that takes both the API and the consent
// page; the documented paths always stay below the base.
class ApiEndpoints {
 public:
  static ApiEndpoints forEnvironment(ApiEnvironment environment,
                                     const EnvironmentReader& readEnvironment = {});
  // One base for everything, e.g. the simulator "http://127.0.0.1:8080".
  static ApiEndpoints withBase(const QString& base);

  ApiEnvironment environment() const { return environment_; }
  QString apiBase() const { return apiBase_; }
  QString authBase() const { return authBase_; }
  // Which set of stored tokens belongs here: "Production", "Sandbox", or
  // "Custom" for a base override, so a simulator's tokens never replace
  // real ones.
  QString storeName() const;

  QString tokenUrl() const;    // POST: all three grants
  QString consentUrl() const;  // GET in the user's browser
  // `path` starts with "/", e.g. "/item/get_item_by_legacy_id?legacy_item_id=1".
  QString browseUrl(const QString& path) const;
  QString offerUrl(const QString& path) const;
  QString tradingUrl() const;

 private:
  ApiEnvironment environment_ = ApiEnvironment::Production;
  QString apiBase_;
  QString authBase_;
  bool overridden_ = false;
};

inline constexpr const char* kApiBaseVariable = "BIDWARDEN_MARKETPLACE_API";
inline constexpr const char* kClientIdVariable = "BIDWARDEN_API_CLIENT_ID";
inline constexpr const char* kClientSecretVariable = "BIDWARDEN_API_CLIENT_SECRET";
inline constexpr const char* kRuNameVariable = "BIDWARDEN_API_RUNAME";

// The application's keys. The client ID and RuName are settings, the
// secret lives in the secret store; the environment wins over both.
struct ApiKeys {
  QString clientId;
  QString clientSecret;
  QString ruName;
  bool complete() const {
    return !clientId.isEmpty() && !clientSecret.isEmpty() && !ruName.isEmpty();
  }
};

// The stored keys with every key that the environment sets put in their
// place. Nothing read here is ever written back.
ApiKeys keysWithEnvironment(ApiKeys stored, const EnvironmentReader& readEnvironment);

// The marketplace a user buys on (X-EBAY-C-MARKETPLACE-ID) and the Trading
// API's site number for it (X-EBAY-API-SITEID); -1 for an unknown id.
inline constexpr const char* kDefaultMarketplaceId = "EBAY_US";
int tradingSiteId(const QString& marketplaceId);

}  // namespace bw::marketplace
