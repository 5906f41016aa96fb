#pragma once
#include "platform/IHttpClient.h"
#include "platform/InterfaceWait.h"

namespace bw {

// Page fetches and bid posts of the window: the blocking transfer of
// `inner` runs on a worker thread while the interface thread waits in
// InterfaceWait, so the window keeps painting and its timers ticking. The
// caller's code stays on its own thread; only the transfer moves. `inner`
// must not call back into the window. From any other thread (the clock's
// probes), or without a running application, the call goes straight to
// `inner`.
class NestedWaitHttpClient final : public IHttpClient {
 public:
  explicit NestedWaitHttpClient(IHttpClient& inner) : inner_(inner) {}
  HttpResponse perform(const HttpRequest& request) override;

 private:
  IHttpClient& inner_;
};

}  // namespace bw
