/*
 * Gets and keeps the marketplace's OAuth tokens: an application token held in memory, and the
 * user's access and refresh tokens held only in the secret store as small JSON secrets. Every
 * grant goes through tokenRequest, and readTokenAnswer reads the answer; failure turns a failed
 * answer into a TokenStatus with a message for the user and the log. Sign-in reads the address
 * pasted after the consent page and exchanges its code for tokens. userToken falls back to
 * refreshUserToken once the stored token nears its end. A refresh token refused with invalid_grant
 * signs the user out, and the user is told of this only once per sign-in.
 */
#include "marketplace/OAuth.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "platform/IClock.h"
#include "platform/ISecretStore.h"
#include "settings/LogIt.h"

namespace bw::marketplace {

namespace {

const QString kSource = QStringLiteral("Marketplace.OAuth");

// A stored token and its end, as one secret.
QString tokenSecret(const QString& token, std::int64_t expiresAtMs,
                    const QStringList& scopes = {}) {
  // The expiry goes in as a JSON number, which is a double; milliseconds since the epoch stay
  // exact well below 2^53.
  QJsonObject o{{"token", token}, {"expiresAtMs", static_cast<double>(expiresAtMs)}};
  // Only the refresh token is written with scopes, so userScopes and refreshUserToken read them
  // from that secret.
  if (!scopes.isEmpty()) o.insert("scopes", scopes.join(u' '));
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

struct StoredToken {
  QString token;
  std::int64_t expiresAtMs = 0;
  QStringList scopes;
};

std::optional<StoredToken> readStoredToken(ISecretStore* secrets, const QString& key) {
  if (secrets == nullptr) return std::nullopt;
  const std::optional<QString> secret = secrets->read(key);
  if (!secret) return std::nullopt;
  // Malformed JSON gives an empty object, so the token comes back empty and the secret counts as
  // absent.
  const QJsonObject o = QJsonDocument::fromJson(secret->toUtf8()).object();
  StoredToken stored{o.value("token").toString(),
                     static_cast<std::int64_t>(o.value("expiresAtMs").toDouble()),
                     o.value("scopes").toString().split(u' ', Qt::SkipEmptyParts)};
  if (stored.token.isEmpty()) return std::nullopt;
  return stored;
}

QString queryPart(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype question = trimmed.indexOf(u'?');
  // Accepts either the whole address or only its query part.
  QString query = question >= 0 ? trimmed.mid(question + 1) : trimmed;
  const qsizetype hash = query.indexOf(u'#');
  // A "#" inside the code comes percent-encoded; a bare one starts a fragment.
  if (hash >= 0) query = query.left(hash);
  return query;
}

QString noAccessMessage(const QString& detail) {
  return QStringLiteral("Your application keys do not have access to what was asked for (") +
         detail +
         QStringLiteral(
             "). Bidding through the API is only open to applications the marketplace has "
             "approved; the sandbox is open to all.");
}

}  // namespace

TokenAnswer readTokenAnswer(HttpResponse response, std::int64_t nowMs) {
  TokenAnswer answer;
  answer.call = classifyRestAnswer(std::move(response));
  const QJsonObject o = QJsonDocument::fromJson(answer.call.response.body).object();
  // The OAuth error fields are read before the status check so that a failed answer still carries
  // them into failure().
  answer.error = o.value("error").toString();
  answer.errorDescription = o.value("error_description").toString();
  if (!answer.call.ok()) return answer;
  answer.accessToken = o.value("access_token").toString();
  const double expiresIn = o.value("expires_in").toDouble();
  // A successful status without a token or a positive lifetime is treated as a bad answer.
  if (answer.accessToken.isEmpty() || expiresIn <= 0) {
    answer.call.failure = CallFailure::BadAnswer;
    return answer;
  }
  // An expires_in of 7200 read at now gives an expiry of now + 7,200,000 ms.
  answer.expiresAtMs = nowMs + static_cast<std::int64_t>(expiresIn * 1000);
  answer.refreshToken = o.value("refresh_token").toString();
  const double refreshIn = o.value("refresh_token_expires_in").toDouble();
  // Left at 0 when the answer gives no refresh lifetime (client-credentials answers give none).
  if (refreshIn > 0)
    answer.refreshExpiresAtMs = nowMs + static_cast<std::int64_t>(refreshIn * 1000);
  answer.ok = true;
  return answer;
}

QString consentAddress(const ApiEndpoints& endpoints, const QString& clientId,
                       const QString& ruName, const QStringList& scopes, const QString& state) {
  QList<std::pair<QString, QString>> fields{
      {QStringLiteral("client_id"), clientId},
      {QStringLiteral("redirect_uri"), ruName},
      {QStringLiteral("response_type"), QStringLiteral("code")},
      {QStringLiteral("scope"), scopes.join(u' ')}};
  // The state parameter is left out entirely when empty rather than sent blank.
  if (!state.isEmpty()) fields.append({QStringLiteral("state"), state});
  return endpoints.consentUrl() + u'?' + QString::fromLatin1(formBody(fields));
}

AcceptedAddress readAcceptedAddress(const QString& pasted) {
  AcceptedAddress accepted;
  for (const QString& pair : queryPart(pasted).split(u'&', Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf(u'=');
    const QString name = equals < 0 ? pair : pair.left(equals);
    // Only values are percent-decoded, once; names are compared as they stand, and a pair without
    // "=" gets an empty value.
    const QString value = equals < 0 ? QString() : percentDecoded(pair.mid(equals + 1));
    if (name == u"code") accepted.code = value;
    else if (name == u"state") accepted.state = value;
    else if (name == u"error") accepted.error = value;
    else if (name == u"error_description") accepted.errorDescription = value;
  }
  // An error wins over any code in the same address, so signIn never exchanges it.
  if (!accepted.error.isEmpty()) accepted.code.clear();
  return accepted;
}

QString secretKey(const ApiEndpoints& endpoints, const char* what) {
  return QStringLiteral("Marketplace/") + endpoints.storeName() + u'/' + QLatin1String(what);
}

// With no clock, now is 0, so any stored expiry beyond the margin counts as still valid.
std::int64_t OAuthSession::nowMs() const { return deps_.clock ? deps_.clock->utcNowMs() : 0; }

HttpRequest OAuthSession::tokenRequest(const QByteArray& body) const {
  HttpRequest request = restRequest(HttpRequest::Method::Post, deps_.endpoints.tokenUrl());
  request.headers.emplaceBack("Content-Type", "application/x-www-form-urlencoded");
  const QByteArray credentials = (deps_.keys.clientId + u':' + deps_.keys.clientSecret).toUtf8();
  // HTTP Basic credentials: base64 of "clientId:clientSecret" in UTF-8.
  request.headers.emplaceBack("Authorization", "Basic " + credentials.toBase64());
  request.body = body;
  return request;
}

TokenResult OAuthSession::missingKeys() const {
  TokenResult result;
  result.status = TokenStatus::MissingKeys;
  result.message = QStringLiteral(
      "The marketplace's APIs need your application keys: the client ID, the client secret and "
      "the RuName.");
  return result;
}

TokenResult OAuthSession::failure(const TokenAnswer& answer, const QString& what) {
  TokenResult result;
  result.call = answer.call;
  // The OAuth error and its description are preferred over the call's own description whenever the
  // endpoint named an error.
  const QString detail = answer.error.isEmpty()
                             ? answer.call.description()
                             : answer.error + QStringLiteral(": ") + answer.errorDescription;
  // Network and rate-limit failures are classed first; the OAuth error names decide only the
  // remaining cases.
  switch (answer.call.failure) {
    case CallFailure::Network:
      result.status = TokenStatus::NetworkFailure;
      result.message = QStringLiteral("The marketplace could not be reached for ") + what +
                       QStringLiteral(" (") + answer.call.description() + u')';
      break;
    case CallFailure::RateLimited:
      result.status = TokenStatus::RateLimited;
      result.message = QStringLiteral(
          "The marketplace's limit of token requests is reached; "
          "waiting before the next one.");
      break;
    default:
      if (answer.error == u"invalid_client") {
        result.status = TokenStatus::KeysRefused;
        result.message = QStringLiteral(
            "The marketplace refused the application keys (client ID or client secret): check "
            "them, or create new ones in your developer account.");
      } else if (answer.error == u"invalid_scope") {
        result.status = TokenStatus::NoApiAccess;
        result.message = noAccessMessage(detail);
      } else {
        result.status = TokenStatus::Refused;
        result.message = QStringLiteral("The marketplace refused ") + what + QStringLiteral(" (") +
                         detail + u')';
      }
  }
  LogIt(kSource, result.message + QStringLiteral(" [") + answer.call.description() + u']');
  return result;
}

TokenResult OAuthSession::applicationToken() {
  // The kept token is reused while more than the 5-minute margin remains.
  if (!appToken_.isEmpty() && nowMs() < appTokenExpiresAtMs_ - kRenewMarginMs)
    return TokenResult{TokenStatus::Ok, appToken_, {}, false, {}};
  // The application grant needs only the client ID and secret, not the RuName.
  if (deps_.keys.clientId.isEmpty() || deps_.keys.clientSecret.isEmpty()) return missingKeys();
  const QByteArray body =
      formBody({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
                {QStringLiteral("scope"), QLatin1String(kPublicScope)}});
  const TokenAnswer answer = readTokenAnswer(deps_.http->perform(tokenRequest(body)), nowMs());
  if (!answer.ok) return failure(answer, QStringLiteral("an application token"));
  appToken_ = answer.accessToken;
  appTokenExpiresAtMs_ = answer.expiresAtMs;
  return TokenResult{TokenStatus::Ok, appToken_, {}, false, answer.call};
}

TokenResult OAuthSession::renewApplicationToken() {
  // Clearing both makes the reuse test in applicationToken fail, so a fresh token is always
  // requested.
  appToken_.clear();
  appTokenExpiresAtMs_ = 0;
  return applicationToken();
}

QString OAuthSession::consentAddress(const QStringList& scopes, const QString& state) const {
  return marketplace::consentAddress(deps_.endpoints, deps_.keys.clientId, deps_.keys.ruName,
                                     scopes, state);
}

bool OAuthSession::storeUserTokens(const TokenAnswer& answer, const QStringList& scopes) {
  ISecretStore* secrets = deps_.secrets;
  if (secrets == nullptr) return false;
  bool stored = secrets->write(secretKey(deps_.endpoints, kUserTokenKey),
                               tokenSecret(answer.accessToken, answer.expiresAtMs));
  if (!answer.refreshToken.isEmpty()) {
    // The write is evaluated before `stored`, so the refresh token is written even when the access
    // token's write failed; the result is false if either write fails.
    stored = secrets->write(secretKey(deps_.endpoints, kRefreshTokenKey),
                            tokenSecret(answer.refreshToken, answer.refreshExpiresAtMs, scopes)) &&
             stored;
  }
  if (!stored) LogIt(kSource, QStringLiteral("The marketplace tokens could not be stored"));
  return stored;
}

TokenResult OAuthSession::signIn(const QString& pastedAddress, const QString& expectedState,
                                 const QStringList& scopes) {
  if (!deps_.keys.complete()) return missingKeys();
  const AcceptedAddress accepted = readAcceptedAddress(pastedAddress);
  TokenResult refused;
  refused.status = TokenStatus::ConsentRefused;
  // Checked in order: an error on the page, then a missing code, then a state that does not match
  // the sign-in that was started.
  if (!accepted.error.isEmpty()) {
    refused.message = accepted.error == u"access_denied"
                          ? QStringLiteral("The sign-in was declined on the marketplace's page.")
                          : QStringLiteral("The marketplace's page answered ") + accepted.error +
                                (accepted.errorDescription.isEmpty()
                                     ? QString()
                                     : QStringLiteral(": ") + accepted.errorDescription);
    // invalid_scope replaces the generic refusal with the no-access message and status.
    if (accepted.error == u"invalid_scope") {
      refused.status = TokenStatus::NoApiAccess;
      refused.message =
          noAccessMessage(accepted.error + QStringLiteral(": ") + accepted.errorDescription);
    }
  } else if (accepted.code.isEmpty()) {
    refused.message = QStringLiteral(
        "The pasted address holds no sign-in code: paste the whole "
        "address the browser shows after the consent page.");
  } else if (!expectedState.isEmpty() && accepted.state != expectedState) {
    refused.message = QStringLiteral(
        "The pasted address belongs to another sign-in: start the "
        "sign-in again.");
  } else {
    const QByteArray body =
        formBody({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                  {QStringLiteral("code"), accepted.code},
                  {QStringLiteral("redirect_uri"), deps_.keys.ruName}});
    const TokenAnswer answer = readTokenAnswer(deps_.http->perform(tokenRequest(body)), nowMs());
    if (!answer.ok) return failure(answer, QStringLiteral("the sign-in code"));
    // Tokens that could not be kept are no sign-in: the next call would
    // find none.
    if (!storeUserTokens(answer, scopes)) {
      refused.status = TokenStatus::Refused;
      refused.message = QStringLiteral(
          "The sign-in worked, but its tokens could not be stored: check the keyring (or the "
          "secrets file beside the settings) and sign in again.");
      LogIt(kSource, refused.message);
      return refused;
    }
    // A later dead refresh token is reported to the user again after this fresh sign-in.
    signInToldOnce_ = false;
    LogIt(kSource, QStringLiteral("Signed in to the marketplace's APIs (") +
                       deps_.endpoints.storeName() + u')');
    return TokenResult{TokenStatus::Ok, answer.accessToken, {}, false, answer.call};
  }
  LogIt(kSource, refused.message);
  return refused;
}

bool OAuthSession::signedIn() const {
  // Either stored token counts as signed in; refresh is tried first.
  return readStoredToken(deps_.secrets, secretKey(deps_.endpoints, kRefreshTokenKey)).has_value() ||
         readStoredToken(deps_.secrets, secretKey(deps_.endpoints, kUserTokenKey)).has_value();
}

QStringList OAuthSession::userScopes() const {
  const std::optional<StoredToken> refresh =
      readStoredToken(deps_.secrets, secretKey(deps_.endpoints, kRefreshTokenKey));
  return refresh ? refresh->scopes : QStringList();
}

void OAuthSession::signOut() {
  if (deps_.secrets == nullptr) return;
  deps_.secrets->remove(secretKey(deps_.endpoints, kUserTokenKey));
  deps_.secrets->remove(secretKey(deps_.endpoints, kRefreshTokenKey));
}

TokenResult OAuthSession::userToken() {
  const std::optional<StoredToken> access =
      readStoredToken(deps_.secrets, secretKey(deps_.endpoints, kUserTokenKey));
  // The stored access token is used while more than the margin remains; otherwise, and when there
  // is none, a refresh is attempted.
  if (access && nowMs() < access->expiresAtMs - kRenewMarginMs)
    return TokenResult{TokenStatus::Ok, access->token, {}, false, {}};
  return refreshUserToken();
}

TokenResult OAuthSession::refreshUserToken() {
  const std::optional<StoredToken> refresh =
      readStoredToken(deps_.secrets, secretKey(deps_.endpoints, kRefreshTokenKey));
  if (!refresh) {
    TokenResult result;
    // After a dead refresh token has signed the user out, later calls report SignInAgain rather
    // than NotSignedIn, without tellUser.
    result.status = signInToldOnce_ ? TokenStatus::SignInAgain : TokenStatus::NotSignedIn;
    result.message = QStringLiteral("Not signed in to the marketplace's APIs: sign in first.");
    return result;
  }
  if (!deps_.keys.complete()) return missingKeys();
  QList<std::pair<QString, QString>> fields{
      {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
      {QStringLiteral("refresh_token"), refresh->token}};
  // The scopes consented to at sign-in are asked for again on each refresh.
  if (!refresh->scopes.isEmpty())
    fields.append({QStringLiteral("scope"), refresh->scopes.join(u' ')});
  const TokenAnswer answer =
      readTokenAnswer(deps_.http->perform(tokenRequest(formBody(fields))), nowMs());
  if (answer.ok) {
    // Only the access token is rewritten; the refresh token and its expiry stay as stored.
    // `secrets` is not null here, because the refresh token was read through it.
    deps_.secrets->write(secretKey(deps_.endpoints, kUserTokenKey),
                         tokenSecret(answer.accessToken, answer.expiresAtMs));
    return TokenResult{TokenStatus::Ok, answer.accessToken, {}, false, answer.call};
  }
  // Any other failure, such as a network error, keeps both tokens for a later attempt.
  if (answer.error != u"invalid_grant") return failure(answer, QStringLiteral("a token refresh"));
  // The refresh token is dead (expired, revoked, password changed): only a
  // new consent helps, and the user hears it once.
  signOut();
  TokenResult result;
  result.status = TokenStatus::SignInAgain;
  result.call = answer.call;
  result.message = QStringLiteral(
      "The marketplace no longer accepts your sign-in (it expired or was revoked): sign in again.");
  // tellUser is true only on the first refusal since the last sign-in; the flag then stays set
  // until signIn clears it.
  result.tellUser = !signInToldOnce_;
  signInToldOnce_ = true;
  LogIt(kSource, result.message + QStringLiteral(" [") + answer.error + QStringLiteral(": ") +
                     answer.errorDescription + u']');
  return result;
}

}  // namespace bw::marketplace
