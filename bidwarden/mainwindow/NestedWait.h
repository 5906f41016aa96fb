#pragma once
#include <thread>

#include "platform/IHttpClient.h"

namespace bw {

// Whether a page fetch or bid post is waiting in a nested event loop right
// now. Ticks that would start more network work consult it.
class NetworkWait {
 public:
  static bool active();
  static int depth();

  // Marks a wait for its lifetime.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };
};

// Runs the blocking transfer of `inner` on a worker thread while a nested
// QEventLoop keeps the window painting and its timers ticking. Without a
// running Qt application (tools, plain tests) it calls `inner` directly.
// The caller's code stays on its own thread; only the transfer moves.
// `inner` must not call back into the window (no ITransferWaiter).
// Built on the interface thread; a call from any other thread (the clock's
// probes) goes straight to `inner`.
class NestedWaitHttpClient final : public IHttpClient {
 public:
  explicit NestedWaitHttpClient(IHttpClient& inner) : inner_(inner) {}
  HttpResponse perform(const HttpRequest& request) override;

 private:
  IHttpClient& inner_;
  // Compared without asking Qt, which would make another caller's thread a
  // Qt thread of its own.
  const std::thread::id interfaceThread_ = std::this_thread::get_id();
};

// Keeps a routine from running inside itself: a timer tick that arrives
// while the same routine waits in a nested loop returns at once.
class ReentrancyGuard {
 public:
  class Scope {
   public:
    explicit Scope(ReentrancyGuard& guard) : guard_(guard), entered_(!guard.busy_) {
      if (entered_) guard_.busy_ = true;
    }
    ~Scope() {
      if (entered_) guard_.busy_ = false;
    }
    // False when the routine was already running: return at once.
    bool entered() const { return entered_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReentrancyGuard& guard_;
    bool entered_;
  };
  bool busy() const { return busy_; }

 private:
  bool busy_ = false;
};

}  // namespace bw
