#pragma once
#include <functional>
#include <memory>

namespace bw {

// How long a wait may last, and how it is called off.
struct WaitOptions {
  int timeoutMs = -1;  // none
  // Asked every 50 ms; true ends the wait (End::Cancelled) while the
  // awaited work goes on by itself.
  std::function<bool()> cancelRequested = {};
};

// The one way BidWarden's interface thread waits for something that ends
// elsewhere: a page fetch or bid post, a sound, the keyring, the clock's
// probes, the list's turn for the event loop. The wait runs a nested event
// loop that keeps the windows painting and the timers ticking, while
// clicks and keys stay queued until the outermost wait is over, so no
// command can replace what the waiting code is walking.
//
// Whatever runs inside a wait (a timer tick) may wait in turn; waits nest
// and end innermost first. A tick that would start long work of its own
// (a refresh) asks active() and returns; one that must not be held back
// (a due snipe) runs and waits inside.
//
// Without a running application, or off the interface thread, nothing
// waits: run() calls its job directly and exec() returns at once.
class InterfaceWait {
 public:
  enum class End { Done, TimedOut, Cancelled };
  using Options = WaitOptions;

  explicit InterfaceWait(Options options = {});
  ~InterfaceWait();
  InterfaceWait(const InterfaceWait&) = delete;
  InterfaceWait& operator=(const InterfaceWait&) = delete;

  // Ends the wait; from any thread, also before exec().
  void finish();
  // Waits until finish(), the time-out or a cancel.
  End exec();

  // Runs `job` on a worker thread and waits for it; the job's exception
  // reaches the caller. A job that ran into a cancel is left to finish by
  // itself (End::Cancelled); it must own what it uses then.
  static End run(std::function<void()> job, Options options = {});
  // Lets what is queued (painting, timers) run once; input stays queued.
  static void processPending();

  // A wait is running on the interface thread.
  static bool active();
  static int depth();
  // A running application whose thread is the calling one.
  static bool onInterfaceThread();

 private:
  struct State;
  std::shared_ptr<State> state_;
  Options options_;
};

// Keeps a routine from running inside itself: a timer tick that arrives
// while the same routine waits returns at once.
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
