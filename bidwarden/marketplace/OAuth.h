#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "marketplace/ApiCall.h"
#include "marketplace/ApiEndpoints.h"

namespace bw {
class IClock;
class ISecretStore;
}  // namespace bw

namespace bw::marketplace {

// The scope of public data (Browse) and the scope of bidding (Buy Offer).
inline constexpr const char* kPublicScope = "https://api.ebay.com/oauth/api_scope";
inline constexpr const char* kBiddingScope =
    "https://api.ebay.com/oauth/api_scope/buy.offer.auction";
// Tokens are renewed this long before they expire, so that no call leaves
// with a token that runs out on its way.
inline constexpr std::int64_t kRenewMarginMs = 5 * 60 * 1000;

struct TokenAnswer {
  bool ok = false;
  QString accessToken;
  std::int64_t expiresAtMs = 0;
  QString refreshToken;  // authorization-code grant only
  std::int64_t refreshExpiresAtMs = 0;
  QString error;  // "invalid_grant", "invalid_scope", "invalid_client", ...
  QString errorDescription;
  CallResult call;
};
// The token endpoint's answer to any grant, read at `nowMs` (UTC).
TokenAnswer readTokenAnswer(HttpResponse response, std::int64_t nowMs);

// The consent page address the user opens in a browser.
QString consentAddress(const ApiEndpoints& endpoints, const QString& clientId,
                       const QString& ruName, const QStringList& scopes, const QString& state);

// What the browser landed on after the consent page: the accept URL with
// "code" (percent-decoded once, as the token request needs it) or the
// decline with "error".
struct AcceptedAddress {
  QString code;
  QString state;
  QString error;  // e.g. "access_denied"; empty with a code
  QString errorDescription;
};
AcceptedAddress readAcceptedAddress(const QString& pasted);

enum class TokenStatus {
  Ok,
  MissingKeys,     // no client ID, secret or RuName
  NotSignedIn,     // never signed in (or signed out)
  SignInAgain,     // the refresh token was refused: only a new consent helps
  ConsentRefused,  // the pasted address carries an error or no code
  KeysRefused,     // invalid_client: the client ID or secret is wrong or revoked
  NoApiAccess,     // invalid_scope: the keys lack the scope asked for
  RateLimited,
  NetworkFailure,
  Refused,  // any other refusal of the token endpoint
};

struct TokenResult {
  TokenStatus status = TokenStatus::Ok;
  QString token;
  // The plain message for the user and the log; empty when Ok.
  QString message;
  // True the first time a SignInAgain is reported since the last sign-in.
  bool tellUser = false;
  CallResult call;
  bool ok() const { return status == TokenStatus::Ok; }
};

// Names under which the secret store keeps what the APIs need, per
// environment ("Production", "Sandbox", "Custom" for a base override).
QString secretKey(const ApiEndpoints& endpoints, const char* what);
inline constexpr const char* kClientSecretKey = "ClientSecret";
inline constexpr const char* kUserTokenKey = "UserToken";
inline constexpr const char* kRefreshTokenKey = "RefreshToken";

// The application token (client-credentials grant, kept in memory until it
// nears its end) and the user's tokens (authorization-code grant, refreshed
// before they expire, kept only in the secret store).
class OAuthSession {
 public:
  struct Dependencies {
    IHttpClient* http = nullptr;
    IClock* clock = nullptr;  // utcNowMs for expiry
    ISecretStore* secrets = nullptr;
    ApiEndpoints endpoints;
    ApiKeys keys;  // already merged with the environment
  };
  explicit OAuthSession(Dependencies dependencies) : deps_(std::move(dependencies)) {}

  TokenResult applicationToken();
  // Mints a new application token (the marketplace refused the kept one).
  TokenResult renewApplicationToken();
  QString consentAddress(const QStringList& scopes, const QString& state) const;
  // Reads the pasted address, exchanges its code and stores the tokens.
  TokenResult signIn(const QString& pastedAddress, const QString& expectedState,
                     const QStringList& scopes);
  // The stored user token, refreshed first when it nears its end.
  TokenResult userToken();
  // Refreshes now (after an API refused the token as expired).
  TokenResult refreshUserToken();
  bool signedIn() const;
  // The scopes the user consented to at the last sign-in; empty when not
  // signed in or not known.
  QStringList userScopes() const;
  void signOut();

 private:
  HttpRequest tokenRequest(const QByteArray& body) const;
  TokenResult failure(const TokenAnswer& answer, const QString& what);
  TokenResult missingKeys() const;
  std::int64_t nowMs() const;
  bool storeUserTokens(const TokenAnswer& answer, const QStringList& scopes);

  Dependencies deps_;
  QString appToken_;
  std::int64_t appTokenExpiresAtMs_ = 0;
  bool signInToldOnce_ = false;
};

}  // namespace bw::marketplace
