#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <optional>
#include "bidding/BiddingViews.h"
#include "core/DateTime.h"
#include "core/DateTime.h"

namespace bw {

class Auctions;
class AuctionOperations;
class IClock;
class ISleepInhibitor;
class ListInUse;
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
  std::function<Auctions*()> auctions = {};  // the current list; may give null
  IBidPlacer* placer = nullptr;
  AuctionOperations* reader = nullptr;  // re-reads one item page
  IAuctionsWindow* window = nullptr;
  IAlertSink* alerts = nullptr;
  IStatusPanel* statusPanel = nullptr;  // null: the texts go nowhere
  const ProgramSettingsRecord* settings = nullptr;
  IClock* clock = nullptr;  // aligns the ticks
  ITickTimer* timer = nullptr;
  std::function<void()> synchronizeClock = {};  // the clock synchronisation
  // Told of every placed bid, after its new status is written.
  std::function<void(const Auction&, int code)> placed = {};
  // How far the clock may be off, in ms (departureMs). Empty: 0.
  std::function<std::int64_t()> clockUncertaintyMs = {};
  // Held while a snipe is pending; null: sleep is not held off.
  ISleepInhibitor* sleepInhibitor = nullptr;
  // Marked while a tick walks the list (null: nobody asks).
  ListInUse* listInUse = nullptr;
  // The refresh timer is off while a bid is placed (null: no timer).
  ITimerSwitch* timers = nullptr;
  // True once the program is asked to stop: the item page reads after a
  // bid end at once (asked on any thread). Empty: never.
  std::function<bool()> stopRequested = {};
  // The estimated one-way latency to the bid's host, in ms
  // (departureMs); empty (or no function): none.
  std::function<std::optional<std::int64_t>()> oneWayLatencyMs = {};
};

// What happened to one placed snipe, for the log and the bid-status
// message. Times are local ms of the corrected clock.
struct SnipeRecord {
  QString number;
  DateTime plannedSecond;  // marketplace time
  std::int64_t plannedLocalMs = 0;
  BidTimings timings;
  int code = 0;
  // How long after its second the make-bid left; below 0 before it.
  std::int64_t latenessMs() const { return timings.makeBidSentMs - plannedLocalMs; }
};

// "Snipe of auction N planned for 2026/12/11 05:59:52: make-bid left 12 ms
// after its second, answered 118 ms after it left; accept-bid answered ...;
// result 1" ("48 ms before its second" for one sent ahead of its second).
QString snipeRecordText(const SnipeRecord& record);

// The local time (ms) from which the list's earliest pending bid may leave
// (kMostEarlyMs before its second); empty when none is pending.
std::optional<std::int64_t> nextPendingSnipeLocalMs(const Auctions& list);

// tmrCheckSnipe: every second, places each pending bid whose marketplace
// time has come, settles pending bids that can no longer succeed, and
// synchronises the clock five minutes before a snipe when asked to.
class SnipeScheduler {
 public:
  explicit SnipeScheduler(SnipeSchedulerDependencies dependencies);
  ~SnipeScheduler();

  // Starts the ticks, each at the departure instant (departureMs) of a
  // whole second of the corrected clock, so that a bid due at second S
  // leaves at S's departure.
  void start();
  void stop();
  bool running() const { return running_; }
  // True while a tick runs; the window opens no other auctions file then,
  // or a bid just placed would stay pending in the file it leaves.
  bool inTick() const { return inTick_; }

  // One tick. A tick that arrives while another waits (a warm-up, rehearsal,
  // re-read or synchronisation lets the event loop run) places the bids that
  // are due and nothing else: no wait holds back a due bid.
  void tick();

  // Milliseconds from `utcNowMs` to the next moment `shiftMs` after (below
  // 0: before) a whole second, at least kTickLagMs away.
  static std::int64_t delayToNextTick(std::int64_t utcNowMs, std::int64_t shiftMs = kTickLagMs);
  // A tick may fire this much early: a bid is due from this long before
  // its departure.
  static constexpr std::int64_t kTickLagMs = 5;

  // When a bid due at `dueMs` leaves (local ms of the corrected clock). With
  // a one-way latency estimate, that much early so that it arrives on its
  // second, but never more than kMostEarlyMs before it even when the clock
  // is `clockUncertaintyMs` ahead and the tick kTickLagMs early. Without
  // one, kTickLagMs plus the uncertainty after it: never before it.
  static std::int64_t departureMs(std::int64_t dueMs, std::int64_t clockUncertaintyMs,
                                  std::optional<std::int64_t> oneWayMs);
  static constexpr std::int64_t kMostEarlyMs = 100;
  // A clock estimate more uncertain than this counts as this much.
  static constexpr std::int64_t kMostUncertaintyMs = 500;

  // True when the user holds the auction's high bid.
  bool userIsHighBidder(const Auction& auction) const;

  // Posts the make-bid step of the auction's pending bid alone; a refusal
  // is logged and raised (written to the notes under AlertNone) while the
  // bid stays pending. Returns the refusal's code, 0 when none.
  int rehearse(Auction& auction);
  // The record of the auction's last placed snipe; null when none.
  const SnipeRecord* record(const QString& number) const;

  // A connection to the bid server is opened this long before a snipe.
  static constexpr std::int64_t kOpenConnectionSeconds = 3;
  // Rehearsals: when a snipe is first seen, and this long before it; none
  // closer to a due bid than kNoRehearsalSeconds.
  static constexpr std::int64_t kRehearsalSeconds = 5 * 60;
  static constexpr std::int64_t kNoRehearsalSeconds = 10;

 private:
  void onTimer();
  // departureMs of second 0 with the present estimates.
  std::int64_t departureShiftMs() const;
  void tick(std::int64_t shiftMs);
  // dueBidsOnly: inside another tick's wait, only bids that are due go out;
  // a bid is due once its departure, `shiftMs` from its second, is near.
  void walk(Auctions& list, std::int64_t shiftMs, bool dueBidsOnly = false);
  void placeBid(Auctions& list, Auction& auction);
  void markPlacing(Auctions& list, Auction& auction);
  void saveOutcome(Auctions& list, const QString& number);
  // A bid whose accept-bid may have reached the marketplace (PLACING found
  // at a start, or no answer came): settled from the item page, or left as
  // OUTCOME UNKNOWN for the user; never sent again.
  void settle(Auctions& list, Auction& auction);
  void earlyCheck(Auction& auction);
  void endedWhilePending(Auction& auction);
  void preSnipeSynchronisation(Auctions& list);
  void notify(Auction& auction, const QString& message, const QString& notesMessage = QString());
  void reReadUnlessAnotherIsClose(Auctions& list, Auction& auction);
  bool anotherSnipeIsClose(const Auctions& list) const;
  void reRead(Auction& auction);
  void reReadOwed(Auctions& list);
  void log(const QString& message);
  void prepare(Auctions& list);
  void guardSleep(Auctions& list);

  // Keys of done steps: item number and bid time.
  using Step = std::pair<QString, std::int64_t>;
  std::set<Step> rehearsedOnSight_;
  std::set<Step> rehearsedBefore_;
  std::set<Step> connectionOpened_;
  std::map<QString, SnipeRecord> records_;
  // Placed snipes whose re-read waits until no other snipe is close.
  QStringList owedReReads_;
  std::set<QString> placing_;  // bids under way in this process
  bool resumeHandlerSet_ = false;
  bool resumed_ = false;
  bool noLoginManager_ = false;

  SnipeSchedulerDependencies deps_;
  bool inTick_ = false;
  bool running_ = false;
  // The departure shift the pending tick was set for: that tick places the
  // bids it was set for even when an estimate moved meanwhile.
  std::int64_t scheduledShiftMs_ = kTickLagMs;
  bool refreshTimerSwitchedOff_ = false;
};

}  // namespace bw
