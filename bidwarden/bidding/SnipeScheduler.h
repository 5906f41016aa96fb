#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include "bidding/BiddingViews.h"
#include "core/DateTime.h"

namespace bw {

class Auctions;
class AuctionOperations;
class IClock;
struct ProgramSettingsRecord;

// A one-shot timer whose wait runs on a monotonic clock; the window owns a
// QTimer behind it, tests a fake that fires when told.
class ITickTimer {
 public:
  virtual ~ITickTimer() = default;
  virtual void startOnce(std::int64_t delayMs, std::function<void()> onTimeout) = 0;
  virtual void stop() = 0;
};

struct SnipeSchedulerDependencies {
  std::function<Auctions*()> auctions;  // the current list; may give null
  IBidPlacer* placer = nullptr;
  AuctionOperations* reader = nullptr;  // re-reads one item page
  IAuctionsWindow* window = nullptr;
  IAlertSink* alerts = nullptr;
  IStatusPanel* statusPanel = nullptr;  // null: the texts go nowhere
  const ProgramSettingsRecord* settings = nullptr;
  IClock* clock = nullptr;  // aligns the ticks
  ITickTimer* timer = nullptr;
  std::function<void()> synchronizeClock;  // the clock synchronisation
  // Told of every placed bid, after its new status is written.
  std::function<void(const Auction&, int code)> placed;
  // How far the clock may be ahead, in ms; ticks wait that much longer so
  // that a bid never leaves before its second. Empty: 0.
  std::function<std::int64_t()> clockUncertaintyMs;
};

// The local time (ms) at which the list's earliest pending bid is due;
// empty when none is pending.
std::optional<std::int64_t> nextPendingSnipeLocalMs(const Auctions& list);

// tmrCheckSnipe: every second, places each pending bid whose marketplace
// time has come, settles pending bids that can no longer succeed, and
// synchronises the clock five minutes before a snipe when asked to.
class SnipeScheduler {
 public:
  explicit SnipeScheduler(SnipeSchedulerDependencies dependencies);
  ~SnipeScheduler();

  // Starts the ticks, each a few milliseconds after a whole second of the
  // corrected clock, so that a bid due at second S leaves at S.
  void start();
  void stop();
  bool running() const { return running_; }
  // True while a tick runs; the window opens no other auctions file then,
  // or a bid just placed would stay pending in the file it leaves.
  bool inTick() const { return inTick_; }

  // One tick. A tick that arrives while another runs (a placement, notice or
  // re-read lets the event loop run) returns at once.
  void tick();

  // Milliseconds from `utcNowMs` to the next tick, `extraLagMs` past the
  // whole second plus the usual lag.
  static std::int64_t delayToNextTick(std::int64_t utcNowMs, std::int64_t extraLagMs = 0);
  static constexpr std::int64_t kTickLagMs = 5;

  // True when the user holds the auction's high bid.
  bool userIsHighBidder(const Auction& auction) const;

 private:
  void onTimer();
  void walk(Auctions& list);
  void placeBid(Auctions& list, Auction& auction, DateTime& marketNow);
  void earlyCheck(Auction& auction);
  void endedWhilePending(Auction& auction);
  void preSnipeSynchronisation(Auctions& list);
  void notify(Auction& auction, const QString& message, const QString& notesMessage = QString());
  void reReadUnlessAnotherIsClose(Auctions& list, Auction& auction);
  void log(const QString& message);

  SnipeSchedulerDependencies deps_;
  bool inTick_ = false;
  bool running_ = false;
  bool refreshTimerSwitchedOff_ = false;
};

}  // namespace bw
