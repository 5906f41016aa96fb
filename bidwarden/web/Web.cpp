#include "web/Web.h"
#include <QFile>
#include <algorithm>
#include <vector>
#include <QUrl>
#include "core/Error.h"
#include "core/Format.h"
#include "core/SafeFile.h"
#include "core/ProcessState.h"
#include "common/Cp1252.h"
#include "core/ProcessState.h"
#include "settings/IniFile.h"
#include "settings/LogIt.h"

namespace bw {
namespace {

const QByteArray kBrowserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
const QByteArray kDownloadAgent = "BidWarden";

thread_local RequestLimits* innermostLimits = nullptr;

HttpResponse perform(const HttpRequest& given) {
  IHttpClient* client = processPlatform().http;
  if (!client) return HttpResponse{};
  HttpRequest request = given;
  if (!RequestLimits::applyTo(request)) {
    HttpResponse none;
    none.failure = HttpFailure::TimedOut;
    none.error = "no time left for it";
    return none;
  }
  return client->perform(request);
}

}  // namespace

RequestLimits::RequestLimits(std::function<std::int64_t()> remainingMs,
                             std::function<bool()> abandon)
    : remainingMs_(std::move(remainingMs)), abandon_(std::move(abandon)), outer_(innermostLimits) {
  innermostLimits = this;
}

RequestLimits::~RequestLimits() { innermostLimits = outer_; }

bool RequestLimits::applyTo(HttpRequest& request) {
  std::vector<std::function<bool()>> checks;
  if (request.abandon) checks.push_back(request.abandon);
  for (const RequestLimits* limits = innermostLimits; limits != nullptr; limits = limits->outer_) {
    if (limits->remainingMs_) {
      const std::int64_t left = limits->remainingMs_();
      if (left <= 0) return false;
      if (request.timeoutMs <= 0 || left < request.timeoutMs) request.timeoutMs = left;
    }
    if (limits->abandon_) checks.push_back(limits->abandon_);
  }
  if (checks.size() == 1) {
    request.abandon = checks.front();
  } else if (checks.size() > 1) {
    request.abandon = [checks] {
      return std::any_of(checks.begin(), checks.end(), [](const auto& check) { return check(); });
    };
  }
  for (const auto& check : checks)
    if (check()) return false;
  return true;
}

QString describeNetworkFailure(const HttpResponse& response, bool bodyExpected) {
  switch (response.failure) {
    case HttpFailure::HostNotFound: return QStringLiteral("host not found");
    case HttpFailure::Refused: return QStringLiteral("connection refused");
    case HttpFailure::TimedOut: return QStringLiteral("timed out");
    case HttpFailure::CutOff: {
      QString text = QStringLiteral("cut off after ") + QString::number(response.body.size());
      if (response.announcedLength >= 0)
        text += QStringLiteral(" of ") + QString::number(response.announcedLength);
      return text + QStringLiteral(" bytes");
    }
    case HttpFailure::TooLarge:
      return QStringLiteral("answer too large (over ") + QString::number(kMaxAnswerBytes) +
             QStringLiteral(" bytes)");
    case HttpFailure::InsecureRedirect:
      return QStringLiteral("redirect from https to ") +
             (response.redirectTo.isEmpty()
                  ? QStringLiteral("another scheme")
                  : QString::fromLatin1(response.redirectTo.left(
                        std::max<qsizetype>(0, response.redirectTo.indexOf(':'))))) +
             QStringLiteral(" refused");
    case HttpFailure::Abandoned: return QStringLiteral("stopped before its end");
    case HttpFailure::Other: return QString::fromLocal8Bit(response.error);
    case HttpFailure::None: break;
  }
  if (response.status >= 300 && response.status < 400 && !response.redirectTo.isEmpty())
    return QStringLiteral("HTTP status ") + QString::number(response.status) +
           QStringLiteral(", redirect to ") + QString::fromLatin1(response.redirectTo) +
           QStringLiteral(" not followed");
  if (!response.opened)
    return response.error.isEmpty() ? QStringLiteral("no answer")
                                    : QString::fromLocal8Bit(response.error);
  if (response.status >= 400)
    return QStringLiteral("HTTP status ") + QString::number(response.status);
  if (bodyExpected && response.body.isEmpty()) return QStringLiteral("empty answer");
  return QString();
}

HttpResponse fetchPage(const QString& url) {
  HttpRequest request;
  request.url = common::toCp1252(url);
  request.userAgent = kBrowserAgent;
  return perform(request);
}

QString GetHTML(const QString& url) {
  const QString source = QStringLiteral("modMain.GetHTML");
  try {
    const HttpResponse response = fetchPage(url);
    const QString failure = describeNetworkFailure(response);
    if (!response.opened)
      LogIt(source, QStringLiteral("Failed to open URL. Internet connection may be down."));
    if (!failure.isEmpty())
      LogIt(source, QStringLiteral("Network failure: ") + failure + QStringLiteral(" (") + url +
                        QChar(')'));
    if (!response.opened || response.failure != HttpFailure::None) return QString();
    return common::fromCp1252(response.body);
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.GetHTML"));
    return QString();
  }
}

namespace {

// Posts are HTTP/1.0, which closes the connection after each answer unless
// asked to keep it.
const std::pair<QByteArray, QByteArray> kKeepAlive{"Connection", "Keep-Alive"};

// "https://host:port" of an address, or "" when it has no host.
QString originOf(const QString& url) {
  const QString address = url.trimmed();
  const qsizetype schemeEnd = address.indexOf(QLatin1String("://"));
  const qsizetype hostStart = schemeEnd < 0 ? 0 : schemeEnd + 3;
  const qsizetype slash = address.indexOf(u'/', hostStart);
  const QString origin = slash < 0 ? address : address.left(slash);
  return origin.size() > hostStart ? (schemeEnd < 0 ? QStringLiteral("http://") + origin : origin)
                                   : QString();
}

}  // namespace

void OpenConnection(const QString& url) {
  const QString origin = originOf(url);
  if (origin.isEmpty()) return;
  HttpRequest request;
  request.method = HttpRequest::Method::Head;
  request.url = common::toCp1252(origin + u'/');
  request.userAgent = kBrowserAgent;
  // As the posts that follow it, so that they may use the connection.
  request.http10 = true;
  request.headers.append(kKeepAlive);
  // A server that does not answer must not hold back the bid it is for.
  request.timeoutMs = kOpenConnectionTimeoutMs;
  const HttpResponse response = perform(request);
  const QString failure = describeNetworkFailure(response, false);
  if (!failure.isEmpty())
    LogIt(QStringLiteral("modMain.OpenConnection"), QStringLiteral("Network failure: ") + failure +
                                                        QStringLiteral(" (") + origin + QChar(')'));
}

HttpResponse postForm(const QString& url, const QString& formData, long serverPort,
                      const QString& userName, const QString& password) {
  // The scheme decides plain or TLS; the callers' port 80 is the plain
  // scheme's default and never forces an https address into the clear.
  QString address = url.trimmed();
  QString scheme = QStringLiteral("http");
  if (address.left(7).compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0) {
    address = address.mid(7);
  } else if (address.left(8).compare(QLatin1String("https://"), Qt::CaseInsensitive) == 0) {
    address = address.mid(8);
    scheme = QStringLiteral("https");
  }
  const qsizetype slash = address.indexOf('/');
  const QString host = slash < 0 ? address : address.left(slash);
  const QString path = slash < 0 ? QStringLiteral("/") : address.mid(slash);
  if (host.isEmpty()) return HttpResponse{};

  HttpRequest request;
  request.method = HttpRequest::Method::Post;
  QByteArray target = common::toCp1252(scheme + QStringLiteral("://"));
  if (!userName.isEmpty()) {
    target += QUrl::toPercentEncoding(userName);
    if (!password.isEmpty()) target += ':' + QUrl::toPercentEncoding(password);
    target += '@';
  }
  target += common::toCp1252(host + path);
  request.url = target;
  const bool hostHasPort = host.contains(':') && !host.startsWith('[');
  if (!hostHasPort && serverPort > 0 && !(scheme == QLatin1String("https") && serverPort == 80))
    request.port = serverPort;
  request.userAgent = kBrowserAgent;
  request.http10 = true;
  request.headers.append(kKeepAlive);
  request.headers.append(
      std::pair<QByteArray, QByteArray>("Content-Type", "application/x-www-form-urlencoded"));
  request.body = common::toCp1252(formData);
  const HttpResponse response = perform(request);
  const QString failure = describeNetworkFailure(response);
  if (!failure.isEmpty())
    LogIt(QStringLiteral("modMain.HttpPost"), QStringLiteral("Network failure: ") + failure +
                                                  QStringLiteral(" (") + url.trimmed() +
                                                  QChar(')'));
  return response;
}

QString HttpPost(const QString& url, const QString& formData, long /*accessType*/, long serverPort,
                 const QString& userName, const QString& password) {
  const HttpResponse response = postForm(url, formData, serverPort, userName, password);
  return response.opened ? common::fromCp1252(response.body) : QString();
}

void DownloadBinary(const QString& fileName) {
  const QString source = QStringLiteral("modMain.DownloadBinary");
  try {
    const QString url =
        ReadIniValue(QStringLiteral("URLs"), QStringLiteral("Wave")).trimmed() + fileName;
    IHttpClient* client = processPlatform().http;
    if (!client) {
      LogIt(source, QStringLiteral("An error occurred calling InternetOpen function"));
      return;
    }
    HttpRequest request;
    request.url = common::toCp1252(url);
    request.userAgent = kDownloadAgent;
    const HttpResponse response = client->perform(request);
    const QString failure = describeNetworkFailure(response);
    if (!response.opened)
      LogIt(source, QStringLiteral("An error occurred calling InternetOpenUrl function"));
    // A sound cut off half-way, or a server's error page, is no sound file:
    // nothing is written over what may already be there.
    if (!failure.isEmpty()) {
      LogIt(source, QStringLiteral("Network failure: ") + failure + QStringLiteral(" (") + url +
                        QChar(')'));
      return;
    }
    if (!response.opened) return;
    LogIt(source, QStringLiteral("Preparing to download ") + fileName);
    // Put in place whole; a link planted under the name is replaced, never
    // written through (the server's bytes would land wherever it points).
    if (const int failure = replaceFileContents(state().gstrPath + fileName, response.body, 0644,
                                                ExistingFileMode::Replace, SymbolicLink::Replace))
      throw writeError(failure, source);
    LogIt(source, QStringLiteral("Finished downloading ") + fileName);
    LogIt(source, QStringLiteral("Total bytes downloaded: ") +
                      formatNumber(static_cast<long long>(response.body.size()),
                                   QStringLiteral("###,###,###,###,##0")));
  } catch (...) {
    logCurrentException(source);
  }
}

namespace {

// One of the four replacements of CleanHTML: every non-overlapping match of
// `pattern`, searched left to right, becomes one blank. It works on a stream
// of characters so that the four can run in a single walk over the page.
// None of the patterns has a prefix that is also its suffix, so after a
// mismatch only the current character can begin a new match.
template <typename Next>
class BlankReplacement {
 public:
  BlankReplacement(QStringView pattern, Next& next) : pattern_(pattern), next_(next) {}

  void put(QChar c) {
    if (c == pattern_[matched_]) {
      if (++matched_ == pattern_.size()) {
        matched_ = 0;
        next_.put(QLatin1Char(' '));
      }
      return;
    }
    for (qsizetype i = 0; i < matched_; ++i) next_.put(pattern_[i]);
    matched_ = 0;
    if (c == pattern_[0]) matched_ = 1;
    else next_.put(c);
  }

  // Nothing held back here or further down the chain.
  bool idle() const { return matched_ == 0 && next_.idle(); }

  void finish() {
    for (qsizetype i = 0; i < matched_; ++i) next_.put(pattern_[i]);
    matched_ = 0;
    next_.finish();
  }

 private:
  QStringView pattern_;
  qsizetype matched_ = 0;
  Next& next_;
};

// The output is never longer than the input, so it is written straight into
// a buffer of the input's size.
struct Collect {
  QChar* at;
  void put(QChar c) { *at++ = c; }
  bool idle() const { return true; }
  void finish() {}
};

}  // namespace

QString CleanHTML(const QString& text) {
  try {
    // Same result as replacing, each time over the whole text and in this
    // order, " \r\n", "\r\n", " \n" and "\n" by one blank.
    QString out(text.size(), Qt::Uninitialized);
    Collect collect{out.data()};
    BlankReplacement<Collect> lineFeed(u"\n", collect);
    BlankReplacement<decltype(lineFeed)> blankLineFeed(u" \n", lineFeed);
    BlankReplacement<decltype(blankLineFeed)> crLf(u"\r\n", blankLineFeed);
    BlankReplacement<decltype(crLf)> blankCrLf(u" \r\n", crLf);
    for (const QChar c : text) {
      // Most of a page is neither blank nor line break and passes unchanged.
      if (c != u' ' && c != u'\r' && c != u'\n' && blankCrLf.idle()) collect.put(c);
      else blankCrLf.put(c);
    }
    blankCrLf.finish();
    out.truncate(collect.at - out.constData());
    return out;
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.CleanHTML"));
    return QString();
  }
}

QString UrlEncode(const QString& text) {
  try {
    static const char kHex[] = "0123456789ABCDEF";
    QString out;
    const QByteArray bytes = common::toCp1252(text);
    for (const char ch : bytes) {
      const auto b = static_cast<unsigned char>(ch);
      if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' ||
          b == '*' || b == '@' || b == '_' || b == '.') {
        out += QChar(b);
      } else if (b == ' ') {
        out += '+';
      } else {
        out += '%';
        out += QChar(kHex[b >> 4]);
        out += QChar(kHex[b & 15]);
      }
    }
    return out;
  } catch (...) {
    logCurrentException(QStringLiteral("Main.UrlEncode"));
    return QString();
  }
}

}  // namespace bw
