#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "core/Money.h"
#include "platform/IHttpClient.h"

namespace bw::marketplace {

// One entry of the "errors" array every REST API answers with.
struct RestError {
  int errorId = 0;
  QString domain;
  QString category;
  QString message;
  QString longMessage;
};

// How a call went, before any API-specific meaning is read from it.
enum class CallFailure {
  None,
  Network,        // no answer, or one that broke off
  TokenRejected,  // HTTP 401 / error 1001: the access token is invalid or expired
  AccessDenied,   // HTTP 403 / error 1100: the token lacks the scope or the app the access
  RateLimited,    // HTTP 429 / error 2001: a call limit was reached
  Refused,        // another 4xx: the request itself was refused (see errors)
  ServerError,    // 5xx
  BadAnswer,      // a success whose body does not read
};

struct CallResult {
  CallFailure failure = CallFailure::None;
  HttpResponse response;
  QList<RestError> errors;
  // For the log: "HTTP 400, error 11003 The specified legacy item ID was not found."
  QString description() const;
  bool ok() const { return failure == CallFailure::None; }
  bool hasError(int errorId) const;
  int firstErrorId() const { return errors.isEmpty() ? 0 : errors.front().errorId; }
};

QList<RestError> parseRestErrors(const QByteArray& body);
// Classifies an answer of a REST API; a 2xx answer is None.
CallResult classifyRestAnswer(HttpResponse response);

// RFC 3986: everything but unreserved characters percent-encoded (UTF-8).
QString percentEncoded(const QString& text);
// "a=1&b=2" with both sides percent-encoded.
QByteArray formBody(const QList<std::pair<QString, QString>>& fields);
// A query value of a pasted address, "+" as a blank, percent-decoded.
QString percentDecoded(const QString& text);

// A REST request with the headers every call of ours carries.
HttpRequest restRequest(HttpRequest::Method method, const QString& url);

// An API amount: "value" is a decimal with a point whatever the locale.
struct ApiAmount {
  QString value;
  QString currency;
  bool present() const { return !value.isEmpty(); }
  // nullopt when `value` is no plain decimal number.
  std::optional<Money> money() const;
};
// The amount as the APIs write it: a point, two decimals (none for
// currencies without a minor unit), more only when the amount has them.
QString apiAmountText(Money amount, const QString& currency);

}  // namespace bw::marketplace
