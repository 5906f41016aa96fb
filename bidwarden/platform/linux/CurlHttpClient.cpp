#include <curl/curl.h>
#include <QFile>
#include <algorithm>
#include <mutex>
#include "platform/linux/CurlHttpClient.h"

namespace bw {
namespace {

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
  QByteArray* bytes;
  bool overflow = false;
};

// Keeps at most kMaxAnswerBytes; past them the transfer ends.
size_t appendBody(char* data, size_t size, size_t count, void* userData) {
  auto* body = static_cast<Body*>(userData);
  const auto n = static_cast<qsizetype>(size * count);
  const qsizetype room = kMaxAnswerBytes - body->bytes->size();
  if (n > room) {
    body->bytes->append(data, room);
    body->overflow = true;
    return 0;
  }
  body->bytes->append(data, n);
  return size * count;
}

// Each answer of a redirect chain starts with its status line: only the
// last answer's headers are kept.
size_t collectHeader(char* data, size_t size, size_t count, void* userData) {
  auto* headers = static_cast<QList<std::pair<QByteArray, QByteArray>>*>(userData);
  const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
  if (line.startsWith("HTTP/")) {
    headers->clear();
  } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
    headers->append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
  }
  return size * count;
}

struct EasyHandle {
  CURL* handle = curl_easy_init();
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    if (headers) curl_slist_free_all(headers);
    if (handle) curl_easy_cleanup(handle);
  }
};

// Blanks and 8-bit characters of an address travel percent-encoded.
QByteArray wireUrl(const QByteArray& url) {
  static const char kHex[] = "0123456789ABCDEF";
  QByteArray out;
  for (const char ch : url) {
    const auto b = static_cast<unsigned char>(ch);
    if (b <= 0x20 || b >= 0x7F) {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

HttpFailure failureOf(CURLcode result, bool answerBegan) {
  switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::HostNotFound;
    case CURLE_COULDNT_CONNECT: return HttpFailure::Refused;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::TimedOut;
    case CURLE_PARTIAL_FILE: return HttpFailure::CutOff;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return answerBegan ? HttpFailure::CutOff : HttpFailure::Other;
    default: return HttpFailure::Other;
  }
}

}  // namespace

// Connections, DNS answers and TLS sessions outlive each request: a bid's
// post then leaves on an open connection instead of paying the TCP and TLS
// handshakes. Requests may come from any thread.
class CurlHttpClient::SharedCaches {
 public:
  SharedCaches() {
    share_ = curl_share_init();
    if (share_ == nullptr) return;
    curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &SharedCaches::lock);
    curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &SharedCaches::unlock);
    curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
  }
  ~SharedCaches() {
    if (share_ != nullptr) curl_share_cleanup(share_);
  }
  SharedCaches(const SharedCaches&) = delete;
  SharedCaches& operator=(const SharedCaches&) = delete;
  CURLSH* share() const { return share_; }

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* self) {
    static_cast<SharedCaches*>(self)->mutexes_[data].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* self) {
    static_cast<SharedCaches*>(self)->mutexes_[data].unlock();
  }
  CURLSH* share_ = nullptr;
  std::mutex mutexes_[CURL_LOCK_DATA_LAST];
};

CurlHttpClient::CurlHttpClient(ITransferWaiter* waiter) : waiter_(waiter) {
  initCurlOnce();
  caches_ = std::make_unique<SharedCaches>();
}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::closeConnections() { caches_ = std::make_unique<SharedCaches>(); }

HttpResponse CurlHttpClient::perform(const HttpRequest& request) {
  initCurlOnce();
  HttpResponse response;
  EasyHandle easy;
  if (!easy.handle) {
    response.error = "curl_easy_init failed";
    return response;
  }
  CURL* h = easy.handle;
  if (CURLSH* share = keepConnections_ ? caches_->share() : nullptr)
    curl_easy_setopt(h, CURLOPT_SHARE, share);
  const QByteArray url = wireUrl(request.url);
  curl_easy_setopt(h, CURLOPT_URL, url.constData());
  // Addresses come from pages and downloaded ini files: never let one read
  // a local file or speak another protocol.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirected post would carry the form (a bid's user ID and password)
  // to wherever the answer points: its answer is the redirect itself. Nor
  // may a redirect take an https request into the clear.
  const bool post = request.method == HttpRequest::Method::Post;
  const bool secure = url.left(8).compare("https://", Qt::CaseInsensitive) == 0;
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, post ? 0L : 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 20L);
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
  const std::int64_t totalMs = request.timeoutMs > 0
                                   ? std::min<std::int64_t>(request.timeoutMs, totalSeconds_ * 1000)
                                   : totalSeconds_ * 1000;
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(std::min<std::int64_t>(connectSeconds_ * 1000, totalMs)));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<std::int64_t>(1, totalMs)));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  Body body{&response.body};
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &collectHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.headers);
  if (!request.userAgent.isEmpty())
    curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.constData());
  const QByteArray authorities = QFile::encodeName(authorities_);
  if (!authorities.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, authorities.constData());
  if (request.port > 0) curl_easy_setopt(h, CURLOPT_PORT, request.port);
  if (request.http10) curl_easy_setopt(h, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  // Read before the transfer, written back when the handle is cleaned up.
  const QByteArray cookieJar = QFile::encodeName(request.cookieJar);
  if (!cookieJar.isEmpty()) {
    curl_easy_setopt(h, CURLOPT_COOKIEFILE, cookieJar.constData());
    curl_easy_setopt(h, CURLOPT_COOKIEJAR, cookieJar.constData());
  }
  // Always a fresh copy, never a cache's.
  easy.headers = curl_slist_append(easy.headers, "Cache-Control: no-cache");
  easy.headers = curl_slist_append(easy.headers, "Pragma: no-cache");
  for (const auto& [name, value] : request.headers)
    easy.headers = curl_slist_append(easy.headers, (name + ": " + value).constData());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy.headers);
  const QByteArray form = request.body;
  if (request.method == HttpRequest::Method::Head) curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  if (post) {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.constData());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
  }

  CURLM* multi = curl_multi_init();
  curl_multi_add_handle(multi, h);
  int running = 1;
  CURLcode result = CURLE_OK;
  bool abandoned = false;
  while (running) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (!running) break;
    if (request.abandon && request.abandon()) {
      abandoned = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, waiter_ || request.abandon ? 20 : 200, nullptr);
    if (waiter_) waiter_->whileWaiting();
  }
  int pending = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &pending)) {
    if (msg->msg == CURLMSG_DONE) result = msg->data.result;
  }
  curl_multi_remove_handle(multi, h);
  curl_multi_cleanup(multi);

  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.status);
  curl_off_t announced = -1;
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK)
    response.announcedLength = announced;
  // A transfer that broke off after the answer began still hands back what
  // came, marked as cut off; one that never got an answer is "not opened".
  response.opened = !abandoned && (result == CURLE_OK || response.status != 0);
  if (abandoned) {
    response.error = "abandoned";
    response.failure = HttpFailure::Abandoned;
    return response;
  }
  char* redirect = nullptr;
  if (curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect != nullptr)
    response.redirectTo = redirect;
  // The connection's set-up (a fresh one's handshakes) is left out: the
  // round trip stands for one request on a warm connection.
  long redirects = 0;
  curl_off_t sentUs = 0;
  curl_off_t firstByteUs = 0;
  if (result == CURLE_OK && curl_easy_getinfo(h, CURLINFO_REDIRECT_COUNT, &redirects) == CURLE_OK &&
      redirects == 0 && curl_easy_getinfo(h, CURLINFO_PRETRANSFER_TIME_T, &sentUs) == CURLE_OK &&
      curl_easy_getinfo(h, CURLINFO_STARTTRANSFER_TIME_T, &firstByteUs) == CURLE_OK &&
      firstByteUs >= sentUs && firstByteUs > 0)
    response.roundTripMs = (firstByteUs - sentUs + 500) / 1000;
  if (result != CURLE_OK) {
    response.error = curl_easy_strerror(result);
    response.failure = failureOf(result, response.status != 0);
    if (body.overflow || result == CURLE_FILESIZE_EXCEEDED) {
      response.failure = HttpFailure::TooLarge;
    } else if (secure && result == CURLE_UNSUPPORTED_PROTOCOL) {
      // https is the one scheme allowed after https: only a redirect
      // elsewhere is refused as unsupported. The address it was to go to:
      response.failure = HttpFailure::InsecureRedirect;
      char* refused = nullptr;
      if (response.redirectTo.isEmpty() &&
          curl_easy_getinfo(h, CURLINFO_EFFECTIVE_URL, &refused) == CURLE_OK && refused != nullptr)
        response.redirectTo = refused;
    }
  }
  return response;
}

}  // namespace bw
