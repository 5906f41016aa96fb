#pragma once
#include <QString>
#include <memory>
#include "platform/IHttpClient.h"

namespace bw {

// libcurl easy handles driven through a multi handle, so that the waiter
// runs every few milliseconds during a transfer. Proxies come from the usual
// environment variables; connect time-out 20 s, whole answer 60 s, at most
// kMaxAnswerBytes of it.
class CurlHttpClient final : public IHttpClient {
 public:
  explicit CurlHttpClient(ITransferWaiter* waiter = nullptr);
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;
  void setWaiter(ITransferWaiter* waiter) { waiter_ = waiter; }
  void setTimeouts(long connectSeconds, long totalSeconds) {
    connectSeconds_ = connectSeconds;
    totalSeconds_ = totalSeconds;
  }
  // Off: every request opens its own connection (for comparisons).
  void setKeepConnections(bool keep) { keepConnections_ = keep; }
  // Trusts only the authorities in this PEM file (tests' own servers);
  // empty: the system's.
  void setCertificateAuthorities(const QString& pemFile) { authorities_ = pemFile; }
  HttpResponse perform(const HttpRequest& request) override;
  // Closes the kept connections; call it while no transfer runs (a server
  // that stops waits for its open connections to go idle otherwise).
  void closeConnections();

 private:
  class SharedCaches;
  std::unique_ptr<SharedCaches> caches_;
  ITransferWaiter* waiter_;
  long connectSeconds_ = 20;
  long totalSeconds_ = 60;
  bool keepConnections_ = true;
  QString authorities_;
};

}  // namespace bw
