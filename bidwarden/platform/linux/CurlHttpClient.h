#pragma once
#include "platform/IHttpClient.h"

namespace bw {

// libcurl easy handles driven through a multi handle, so that the waiter
// runs every few milliseconds during a transfer. Proxies come from the usual
// environment variables; connect time-out 20 s, whole answer 60 s.
class CurlHttpClient final : public IHttpClient {
 public:
  explicit CurlHttpClient(ITransferWaiter* waiter = nullptr) : waiter_(waiter) {}
  void setWaiter(ITransferWaiter* waiter) { waiter_ = waiter; }
  void setTimeouts(long connectSeconds, long totalSeconds) {
    connectSeconds_ = connectSeconds;
    totalSeconds_ = totalSeconds;
  }
  HttpResponse perform(const HttpRequest& request) override;

 private:
  ITransferWaiter* waiter_;
  long connectSeconds_ = 20;
  long totalSeconds_ = 60;
};

}  // namespace bw
