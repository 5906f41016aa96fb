/*
 * Builds REST requests and reads their answers. classifyRestAnswer turns an HTTP response into a
 * CallFailure plus the parsed "errors" list, and description renders that result for the log. The
 * encoding helpers write and read percent-encoded text. ApiAmount and apiAmountText convert
 * between the APIs' decimal strings and Money held in ten-thousandths.
 */
#include "marketplace/ApiCall.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace bw::marketplace {

namespace {

bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

QList<RestError> parseRestErrors(const QByteArray& body) {
  QList<RestError> errors;
  // A body that is not JSON, is not an object or has no "errors" array yields an empty list;
  // missing fields read as 0 or empty.
  const QJsonArray array = QJsonDocument::fromJson(body).object().value("errors").toArray();
  for (const QJsonValue& value : array) {
    const QJsonObject o = value.toObject();
    errors.append({o.value("errorId").toInt(), o.value("domain").toString(),
                   o.value("category").toString(), o.value("message").toString(),
                   o.value("longMessage").toString()});
  }
  return errors;
}

bool CallResult::hasError(int errorId) const {
  for (const RestError& e : errors)
    if (e.errorId == errorId) return true;
  return false;
}

CallResult classifyRestAnswer(HttpResponse response) {
  CallResult result;
  // The status and the failure flag are read before the response is moved into the result.
  const long status = response.status;
  const bool brokeOff = response.failure != HttpFailure::None;
  result.response = std::move(response);
  // Network answers are not parsed for errors, and status 0 counts as no answer. A 2xx below stays
  // None even if its body lists errors.
  if (!result.response.opened || brokeOff || status == 0) {
    result.failure = CallFailure::Network;
    return result;
  }
  result.errors = parseRestErrors(result.response.body);
  if (status >= 200 && status < 300) return result;
  // The checks run in this order, so an answer matching several takes the first: a 500 carrying
  // error 2001 is RateLimited. Any other status below 500, 3xx included, is Refused.
  if (status == 401 || result.hasError(1001)) result.failure = CallFailure::TokenRejected;
  else if (status == 429 || result.hasError(2001)) result.failure = CallFailure::RateLimited;
  else if (status == 403 || result.hasError(1100)) result.failure = CallFailure::AccessDenied;
  else if (status >= 500) result.failure = CallFailure::ServerError;
  else result.failure = CallFailure::Refused;
  return result;
}

QString CallResult::description() const {
  if (failure == CallFailure::Network) {
    const QString why = QString::fromUtf8(response.error);
    return why.isEmpty() ? QStringLiteral("no answer") : why;
  }
  QString text = QStringLiteral("HTTP ") + QString::number(response.status);
  for (const RestError& e : errors) {
    text += QStringLiteral(", error ") + QString::number(e.errorId);
    if (!e.message.isEmpty()) text += u' ' + e.message;
  }
  if (failure == CallFailure::BadAnswer) text += QStringLiteral(", an answer that does not read");
  return text;
}

QString percentEncoded(const QString& text) {
  static const char kHex[] = "0123456789ABCDEF";
  QString out;
  // Works on UTF-8 bytes: a blank becomes %20 and é becomes %C3%A9.
  for (const char c : text.toUtf8()) {
    if (isUnreserved(c)) {
      out += QLatin1Char(c);
    } else {
      // char may be signed, so the byte is made unsigned before its two halves index kHex.
      const auto b = static_cast<unsigned char>(c);
      out += u'%';
      out += QLatin1Char(kHex[b >> 4]);
      out += QLatin1Char(kHex[b & 15]);
    }
  }
  return out;
}

QByteArray formBody(const QList<std::pair<QString, QString>>& fields) {
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += percentEncoded(name).toLatin1() + '=' + percentEncoded(value).toLatin1();
  }
  return body;
}

QString percentDecoded(const QString& text) {
  QByteArray bytes = text.toUtf8();
  // Plus signs become blanks before decoding, so an encoded %2B still ends up as a literal plus.
  bytes.replace('+', ' ');
  return QUrl::fromPercentEncoding(bytes);
}

HttpRequest restRequest(HttpRequest::Method method, const QString& url) {
  HttpRequest request;
  request.method = method;
  request.url = url.toUtf8();
  request.userAgent = "BidWarden";
  request.headers.emplaceBack("Accept", "application/json");
  return request;
}

std::optional<Money> ApiAmount::money() const {
  const QString text = value.trimmed();
  static const auto plainDecimal = [](const QString& t) {
    // Accepts an optional leading minus, digits and at most one point, with at least one digit:
    // "1.", ".5" and "-.5" pass, while "+1", "1e3" and "1,5" fail.
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
      if (t[i].isDigit()) digits = true;
      else if (t[i] == u'.' && !point) point = true;
      else return false;
    }
    return digits;
  };
  if (!plainDecimal(text)) return std::nullopt;
  const qsizetype point = text.indexOf(u'.');
  const QString whole = point < 0 ? text : text.left(point);
  QString fraction = point < 0 ? QString() : text.mid(point + 1);
  // More than four decimals would not fit ten-thousandths, so they are refused rather than
  // rounded.
  if (fraction.size() > 4) return std::nullopt;
  fraction = fraction.leftJustified(4, u'0');
  bool ok = false;
  // An empty or bare-minus whole part, as in ".5" or "-.5", counts as 0. A whole part that
  // overflows qint64 fails toLongLong and gives nullopt.
  const qint64 w = (whole.isEmpty() || whole == u"-") ? 0 : whole.toLongLong(&ok);
  if (!ok && !(whole.isEmpty() || whole == u"-")) return std::nullopt;
  const qint64 f = fraction.toLongLong();
  const bool negative = text.startsWith(u'-');
  // The sign comes from the text, not from w, so "-0.25" (w is 0) still gives -2500; "12.5" gives
  // 12*10000 + 5000 = 125000.
  const qint64 units = (negative ? -1 : 1) * (std::abs(w) * 10000 + f);
  return Money::fromTenThousandths(units);
}

QString apiAmountText(Money amount, const QString& currency) {
  static const QStringList kNoMinorUnit{QStringLiteral("JPY"), QStringLiteral("HUF"),
                                        QStringLiteral("KRW"), QStringLiteral("TWD")};
  const qint64 units = amount.tenThousandths();
  const qint64 whole = std::abs(units) / 10000;
  const qint64 fraction = std::abs(units) % 10000;
  QString text = (units < 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
  // Currencies without a minor unit drop the decimals only when the fraction is zero: 120000 in
  // JPY gives "12", but 125000 in JPY gives "12.50".
  if (kNoMinorUnit.contains(currency) && fraction == 0) return text;
  QString decimals = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
  while (decimals.size() > 2 && decimals.endsWith(u'0')) decimals.chop(1);
  return text + u'.' + decimals;
}

}  // namespace bw::marketplace
