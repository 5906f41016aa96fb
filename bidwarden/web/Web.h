#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include "platform/IHttpClient.h"

namespace bw {

// Bounds every request this thread makes through this file's functions
// while it lives: a request gets at most `remainingMs()` (none is sent when
// nothing is left: TimedOut) and ends once `abandon()` says so. Limits
// nest; every one applies. Either function may be empty; `abandon` is
// asked on the thread that runs the transfer.
class RequestLimits {
 public:
  explicit RequestLimits(std::function<std::int64_t()> remainingMs,
                         std::function<bool()> abandon = {});
  ~RequestLimits();
  RequestLimits(const RequestLimits&) = delete;
  RequestLimits& operator=(const RequestLimits&) = delete;
  // Puts this thread's limits on `request`; false when it must not be sent.
  static bool applyTo(HttpRequest& request);

 private:
  std::function<std::int64_t()> remainingMs_;
  std::function<bool()> abandon_;
  RequestLimits* outer_;
};

// The page at `url`, whole, or "" when the URL cannot be opened or the
// answer broke off (a half page is no page). A network failure is logged
// as one line that names it; an error page of the server is still handed
// back (the readers recognise some of them).
QString GetHTML(const QString& url);

// The answer to a GET of `url` as it came, nothing logged: safe to call from
// several threads at once (the HTTP client keeps no state per call).
HttpResponse fetchPage(const QString& url);

// What went wrong with a transfer, as the log and bwinspect say it:
// "connection refused", "timed out", "HTTP status 500", "cut off after 512
// of 1056 bytes", "empty answer", "answer too large (over 4194304 bytes)",
// "redirect from https to http refused", "HTTP status 307, redirect to URL
// not followed" (a post's); empty when nothing did. An answer without a
// body is no failure when none was asked for (`bodyExpected` false).
QString describeNetworkFailure(const HttpResponse& response, bool bodyExpected = true);

// Posts `formData` (name=value&...) as a form. Keeps the scheme: an https
// address is posted over TLS, on port 443 unless `serverPort` is given in
// the URL (`serverPort` 80 with an https address means the scheme's port).
// A redirect is never followed (its answer is the redirect). A network
// failure is logged as one line, as GetHTML logs it. The answer as it came.
HttpResponse postForm(const QString& url, const QString& formData, long serverPort = 80,
                      const QString& userName = QString(), const QString& password = QString());
// postForm's answer as text, or "" when nothing came back.
QString HttpPost(const QString& url, const QString& formData, long accessType = 0,
                 long serverPort = 80, const QString& userName = QString(),
                 const QString& password = QString());

// Opens a connection to the host of `url` ahead of a post that must leave
// at once: a HEAD request of the host's root, kept open afterwards, given
// up after kOpenConnectionTimeoutMs. A failure is logged; nothing else
// comes of it.
void OpenConnection(const QString& url);
inline constexpr std::int64_t kOpenConnectionTimeoutMs = 2000;

// Fetches ReadIniValue("URLs", "Wave") + fileName into the data folder.
void DownloadBinary(const QString& fileName);

// Every line break becomes one space; a blank before it is absorbed.
QString CleanHTML(const QString& text);

// Encodes a form value: letters, digits and "-*@_." as they are, blank as
// "+", everything else "%XX" of its Windows-1252 code.
QString UrlEncode(const QString& text);

}  // namespace bw
