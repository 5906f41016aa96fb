#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>

namespace bw {

struct HttpRequest {
  enum class Method { Get, Post, Head };
  Method method = Method::Get;
  QByteArray url;  // Windows-1252 bytes, sent as they are
  QByteArray userAgent;
  QByteArray body;                                   // posts only
  QList<std::pair<QByteArray, QByteArray>> headers;  // name, value
  bool http10 = false;                               // send as HTTP/1.0
  long port = 0;                                     // 0: the scheme's port
  // A signed-in session: cookies are read from and written back to this
  // file (local path). Empty: no cookies kept.
  QString cookieJar;
  // The whole transfer ends after this long (TimedOut); 0: the client's
  // own limit. A shorter one of the client's wins.
  std::int64_t timeoutMs = 0;
  // Asked every few ms while the transfer runs, from the thread that runs
  // it; true ends it at once (Abandoned): a refresh the user stops, a
  // program that is ending, a wait that a due snipe cuts short. Must be safe
  // on any thread.
  std::function<bool()> abandon;
};

// How a transfer failed on the way (an HTTP status is in `status`).
enum class HttpFailure {
  None,
  HostNotFound,
  Refused,  // the connection was refused
  TimedOut,
  CutOff,            // the answer broke off: fewer bytes than it announced
  TooLarge,          // the answer passed kMaxAnswerBytes; `body` holds that much
  InsecureRedirect,  // an https address redirected to another scheme
  Abandoned,         // the caller's abandon check ended it
  Other,             // see `error`
};

// No answer is read past this: a page without end, or a huge one, must not
// grow the process until it is killed.
inline constexpr qsizetype kMaxAnswerBytes = 4 << 20;

struct HttpResponse {
  bool opened = false;  // a connection was made and an answer began
  long status = 0;
  QByteArray body;   // raw bytes of the answer
  QByteArray error;  // why it was not opened, for the log
  HttpFailure failure = HttpFailure::None;
  qint64 announcedLength = -1;  // the answer's Content-Length, -1 when none
  // Header lines of the last answer (after any redirect), as they came.
  QList<std::pair<QByteArray, QByteArray>> headers;
  // The first header of that name, compared without case; empty when none.
  QByteArray header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
      if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return QByteArray();
  }
  QByteArray redirectTo;  // where a redirect that was not followed led
  // From the request's leaving (after any connection set-up) to the
  // answer's first byte, ms; -1 when not measured (a redirect, a failure).
  std::int64_t roundTripMs = -1;
};

// What a caller does while a transfer runs: the window layer keeps painting,
// logic and tests just block.
class ITransferWaiter {
 public:
  virtual ~ITransferWaiter() = default;
  virtual void whileWaiting() = 0;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;
  // Follows the redirects of a GET or HEAD, never those of a post (they
  // would carry the form elsewhere) and never from https to another
  // scheme; an answer that does not come gives opened == false.
  virtual HttpResponse perform(const HttpRequest& request) = 0;
};

}  // namespace bw
