// The snipe scheduler on a clock that moves only when told.
#include <gtest/gtest.h>
#include <QMap>
#include <random>
#include "BiddingDoubles.h"
#include "bidding/BidProtocol.h"
#include "bidding/SnipeScheduler.h"
#include "core/ProcessState.h"
#include "platform/ISleepInhibitor.h"
#include "support/TestDoubles.h"
#include "time/MarketTime.h"

namespace bw::test {
namespace {

// Stands in for the bid placer and records every auction number it is asked to place, open a
// connection for or rehearse. Results come from the per-number maps, so a test sets only the
// numbers it cares about. `during` lets a test run ticks, or swap the list, while a placement is
// still in progress.
class FakePlacer final : public IBidPlacer {
 public:
  // The number is recorded before `during` runs, so a tick run from inside `during` already sees
  // this auction in `placed`. Numbers with no entry in `codes` answer HighBidder.
  int PlaceBid(Auction& auction) override {
    placed << auction.Number();
    if (during) during(auction);
    return codes.value(auction.Number(), BidResult::HighBidder);
  }
  BidTimings lastTimings() const override { return timings; }
  void openConnection(const Auction& auction) override { opened << auction.Number(); }
  // A number with no entry in `rehearsalCodes` answers 0.
  // ARefusedRehearsalAlertsAndKeepsTheBidPending sets a non-zero code to make the scheduler report
  // a refusal.
  int rehearse(Auction& auction) override {
    rehearsed << auction.Number();
    return rehearsalCodes.value(auction.Number(), 0);
  }
  QStringList placed;
  QStringList opened;
  QStringList rehearsed;
  QMap<QString, int> rehearsalCodes;
  BidTimings timings;
  QMap<QString, int> codes;
  std::function<void(Auction&)> during;  // what the event loop runs meanwhile
};

// Records each call as text, so tests can compare the exact sequence of inhibit and release calls.
// `available` decides both what inhibit returns and whether `held()` then reports true. The resume
// handler is kept so a test can simulate waking from sleep by calling it.
class FakeSleepInhibitor final : public ISleepInhibitor {
 public:
  bool inhibit(const QString& why) override {
    calls << QStringLiteral("inhibit: ") + why;
    held_ = available;
    return available;
  }
  void release() override {
    calls << QStringLiteral("release");
    held_ = false;
  }
  bool held() const override { return held_; }
  void setResumeHandler(std::function<void()> handler) override { resume = std::move(handler); }
  bool available = true;
  bool held_ = false;
  QStringList calls;
  std::function<void()> resume;
};

// Never fires by itself. Each startOnce appends its delay and replaces the single pending
// callback. A test fires the tick by calling `pending()` after advancing the clock by the delay.
// stop clears the callback, which is how tests check that stopping cancelled the tick.
class FakeTimer final : public ITickTimer {
 public:
  void startOnce(std::int64_t delayMs, std::function<void()> onTimeout) override {
    delays.push_back(delayMs);
    pending = std::move(onTimeout);
  }
  void stop() override { pending = nullptr; }
  std::vector<std::int64_t> delays;
  std::function<void()> pending;
};

// Every fake is a member so each test can inspect it. The account ID is set to "me", and the
// early-check and ended-auction tests compare high bidders against it.
class SnipeSchedulerTest : public ::testing::Test {
 protected:
  SnipeSchedulerTest() {
    list.Load(env.dataFolder() + QStringLiteral("Auctions.dat"));
    settings().EbayID = QStringLiteral("me");
  }

  // The scheduler is given a pointer to this same record. Settings changed inside a test body are
  // therefore seen by the scheduler on its next tick.
  static ProgramSettingsRecord& settings() { return state().ProgramSettings; }

  // An open auction; pending when `dueIn` is given (seconds of marketplace time).
  Auction& add(const QString& number, std::optional<int> dueIn = std::nullopt) {
    // Every auction made here is open: it ends an hour after marketplace now, and its time
    // remaining is not "Item Ended". It therefore counts among the open auctions that widen the
    // re-read wait.
    list.Add(number, 1);
    Auction& a = *list.Item(number);
    a.setDescription(QStringLiteral("Item ") + number);
    a.setTimeRemaining(QStringLiteral("1h 5m"));
    a.setEndTime(MarketplaceNow().addSeconds(3600).toText());
    a.setMinimumBid(Money::fromWhole(5));
    a.setHighBidder(QStringLiteral("someone"));
    if (dueIn) {
      a.setMyBidStatus(QStringLiteral("PENDING"));
      a.setMyBidAmount(Money::fromWhole(10));
      a.setMyBidUserID(QStringLiteral("me"));
      a.setMyBidPassword(QStringLiteral("pw"));
      // The due moment is relative to marketplace now. 0 makes the bid due on the next tick, and a
      // negative value makes it overdue.
      a.setMyBidWhenToPlace(MarketplaceNow().addSeconds(*dueIn));
    }
    return a;
  }

  QStringList log() const { return env.logMessages(); }

  // Members are built in declaration order. The list needs `reader`, and the scheduler further
  // down takes pointers to nearly everything above it, so these must all exist first.
  TestEnvironment env;
  ScriptedReader reader;
  Auctions list{AuctionsDependencies{&reader, nullptr, nullptr, false}};
  FakePlacer placer;
  RecordingWindow window;
  RecordingAlerts alerts;
  RecordingStatusPanel panel;
  FakeTimer timer;
  // Counts calls of the synchronisation callback passed to the scheduler.
  int synchs = 0;
  std::int64_t uncertaintyMs = 0;
  // Empty means no latency estimate, which the departure cases treat like a zero estimate.
  std::optional<std::int64_t> oneWayMs;
  FakeSleepInhibitor inhibitor;
  // The lambdas read `uncertaintyMs` and `oneWayMs` when they are called, not when the scheduler
  // is built. A test can therefore change them between `start()` calls or before a pending tick
  // fires.
  SnipeScheduler scheduler{SnipeSchedulerDependencies{[this] { return &list; },
                                                      &placer,
                                                      &reader,
                                                      &window,
                                                      &alerts,
                                                      &panel,
                                                      &state().ProgramSettings,
                                                      &env.clock,
                                                      &timer,
                                                      [this] {
                                                        // Stamping the last synchronisation with the current
                                                        // local time makes it recent. This is why
                                                        // PreSnipeSynchronisationOncePerAuction sees a
                                                        // second pending bid skip its own pre-snipe
                                                        // synchronisation.
                                                        ++synchs;
                                                        state().gdatLastSynch =
                                                            DateTime::localNow();
                                                      },
                                                      {},
                                                      [this] { return uncertaintyMs; },
                                                      &inhibitor,
                                                      nullptr,
                                                      &window,
                                                      {},
                                                      [this] { return oneWayMs; }}};
};

// One row per bid result code: the status it leaves, a fragment of its log line, and the tail of
// its alert.
struct OutcomeCase {
  int code;
  const char* status;
  const char* logText;  // the middle of the log line
  const char* message;  // after "Pending bid for auction 7"
};

class SnipeOutcomeTest : public SnipeSchedulerTest,
                         public ::testing::WithParamInterface<OutcomeCase> {};

// For a bid due now that returns the given code, checks the status, the single alert, and five log
// lines in fixed order from "Time to place…". Then come the save, the re-read, and the grid
// repaint bracketed by the refresh timer.
TEST_P(SnipeOutcomeTest, StatusLogTrailAndAlert) {
  const OutcomeCase& c = GetParam();
  // Due at this tick, and the only pending bid, so nothing holds back its re-read.
  add(QStringLiteral("7"), 0);
  placer.codes[QStringLiteral("7")] = c.code;
  scheduler.tick();
  const Auction& a = *list.Item(QStringLiteral("7"));
  EXPECT_EQ(a.MyBidStatus(), QString::fromLatin1(c.status));
  ASSERT_EQ(alerts.raised.size(), 1);
  EXPECT_EQ(alerts.raised[0],
            QStringLiteral("Pending bid for auction 7") + QString::fromLatin1(c.message));
  const QStringList lines = log();
  // The log lines checked after this one are found by their offset from it. Any new line logged
  // between placing and saving would move them.
  const qsizetype at =
      lines.indexOf(QStringLiteral("Time to place a pending bid of $10.00 on auction 7..."));
  ASSERT_GE(at, 0) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[at + 1].startsWith(
      QStringLiteral("Current time at eBay (according to local PC clock) is ")));
  EXPECT_EQ(lines[at + 2], QStringLiteral("Returned from placing bid on auction 7"));
  EXPECT_TRUE(lines[at + 3].contains(QString::fromLatin1(c.logText)))
      << lines[at + 3].toStdString();
  EXPECT_TRUE(lines[at + 3].endsWith(QStringLiteral("auction 7 from PENDING to ") + c.status));
  // The outcome is saved before the notice and the re-read.
  EXPECT_EQ(lines[at + 4], QStringLiteral("Saving auctions..."));
  EXPECT_TRUE(lines.mid(at + 5).contains(QStringLiteral("Done placing pending bid. Status was ") +
                                         c.status));
  // The only pending bid is gone: this auction is read again, the grid repainted.
  EXPECT_EQ(reader.reads.count(QStringLiteral("7")), 2);  // added, then re-read
  // The refresh timer is switched off around the repaint and switched back on afterwards.
  EXPECT_EQ(window.calls, (QStringList{"refresh timer off", "PopulateGrid", "enableRefreshAndAdd",
                                       "refresh timer on"}));
}

// Codes 0 to 11 are all covered. Codes 0, 6 and 10 all end as ERROR with the unknown-error alert,
// and 2, 5, 7 and 8 all end as OUTBID. The last argument names each instance Code0 to Code11.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, SnipeOutcomeTest,
    ::testing::Values(
        OutcomeCase{0, "ERROR", "Bid failed due to unknown error. ",
                    " could not be placed due to an unknown error!"},
        OutcomeCase{1, "PLACED", "Bid successfully placed as high bid!.",
                    " successfully placed! You are currently the high bidder."},
        OutcomeCase{2, "OUTBID", "immediately outbid by another bidder's proxy.",
                    " successfully placed but you were immediately out bid by another bidder's "
                    "existing proxy bid!"},
        OutcomeCase{3, "PLACED", "reserve not met.",
                    " successfully placed but the auction's reserve price was not met."},
        OutcomeCase{4, "BAD PASSWORD", "invalid user ID or incorrect password.",
                    " could not be placed: Incorrect password or ID"},
        OutcomeCase{5, "OUTBID", "below minimum permitted bid.",
                    " not placed because your bid fell below the minimum bid amount (either below "
                    "current bid or "
                    "next bid increment)."},
        OutcomeCase{6, "ERROR", "unknown error", " could not be placed due to an unknown error!"},
        OutcomeCase{7, "OUTBID", "already over when attempt was made",
                    " failed because the auction ended before the bid could be placed."},
        OutcomeCase{8, "OUTBID", "ended early with a 'Buy It Now' purchase.",
                    " not placed because the auction ended early with  a \"Buy It Now\" purchase."},
        OutcomeCase{9, "CONNECTION DOWN", "connection appears to be down.",
                    " not placed because Internet connection appears to be down."},
        OutcomeCase{10, "ERROR", "unknown error", " could not be placed due to an unknown error!"},
        OutcomeCase{11, "BIDDER BLOCKED", "seller has blocked this bidder.",
                    " not placed because seller blocked this bidder."}),
    [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// An hour-overdue bid goes on the first tick. The one due a second later stays PENDING until the
// clock has moved 1000 ms.
TEST_F(SnipeSchedulerTest, PastDueBidIsPlacedOnTheFirstTickAndOnlyDueOnesAre) {
  add("1", -3600);
  add("2", 1);
  scheduler.tick();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(list.Item("2")->MyBidStatus(), QStringLiteral("PENDING"));
  env.clock.advanceMs(1000);
  scheduler.tick();
  EXPECT_EQ(placer.placed, (QStringList{"1", "2"}));
}

// "3" and "4" add no bids but make four open auctions, so a following snipe within 4 × 5 = 20 s
// holds back a re-read. Clearing `reads` drops the reads made while adding.
TEST_F(SnipeSchedulerTest, TwoInOneSecondAreBothPlacedAndTheFirstReReadWaits) {
  add("1", 0);
  add("2", 0);
  add("3");
  add("4");
  reader.reads.clear();
  scheduler.tick();
  // Both bids are due in the same second and are placed in list order. "2" is 0 s away once "1" is
  // placed, so "1" is read only after "2".
  EXPECT_EQ(placer.placed, (QStringList{"1", "2"}));
  // After the first, the second is due within 4 x 5 seconds: the first's
  // re-read waits until the second is placed.
  EXPECT_EQ(reader.reads, (QStringList{"2", "1"}));
}

// A skipped re-read is not lost: the placed auction is read once the next
// snipe is placed, so that its row shows the outcome.
TEST_F(SnipeSchedulerTest, AReReadHeldBackByTheNextSnipeComesRightAfterIt) {
  // Three open auctions give a 15 s window. "2" at 12 s falls inside it, so the re-read of "1" is
  // held back.
  add("1", 0);
  add("2", 12);  // 3 open auctions: within 15 s
  add("3");
  reader.reads.clear();
  scheduler.tick();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(reader.reads, QStringList{});
  // 6 s later "2" is 6 s away, still within the window, so nothing is read.
  env.clock.advanceMs(6000);
  scheduler.tick();
  EXPECT_EQ(reader.reads, QStringList{});  // still close
  // At 12 s "2" is placed and read, and then the held re-read of "1" follows.
  env.clock.advanceMs(6000);
  scheduler.tick();
  EXPECT_EQ(placer.placed, (QStringList{"1", "2"}));
  EXPECT_EQ(reader.reads, (QStringList{"2", "1"}));
  // A further tick with nothing pending must not read "1" a second time.
  scheduler.tick();
  EXPECT_EQ(reader.reads, (QStringList{"2", "1"}));  // once
}

// Two of the five auctions have ended. With three open, the window is 15 s, so "2" at 20 s does
// not hold back the re-read of "1".
TEST_F(SnipeSchedulerTest, EndedAuctionsDoNotCountTowardsTheWait) {
  add("1", 0);
  add("2", 20);  // 20 s ahead: within 5 s per open auction only if 4 are open
  add("3");
  for (const char* n : {"4", "5"}) add(n).setTimeRemaining(QStringLiteral("Item Ended"));
  reader.reads.clear();
  scheduler.tick();
  EXPECT_EQ(reader.reads, QStringList{"1"});  // 3 open: 15 s
}

// A bid 600 s ahead whose amount of 10 is below a minimum bid of 12.50. With bids on the auction
// and a rival leading, the bid becomes OUTBID with an alert and a full refresh. A leader of " ME "
// still matches the "me" account despite case and spaces, so the status clears silently. With no
// bids yet, nothing changes.
TEST_F(SnipeSchedulerTest, EarlyCheckDropsAHopelessBid) {
  struct Case {
    const char* name;
    int bids;
    const char* highBidder;
    const char* status;
    bool alert;
    bool refreshed;
  } cases[] = {{"outbid by another", 3, "rival", "OUTBID", true, true},
               {"outbid by the user himself", 3, " ME ", "", false, true},
               {"no bids yet", 0, "rival", "PENDING", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds auction "9" and clears the recorded alerts and window calls, so it sees
    // only its own effects.
    list.Remove(QStringLiteral("9"));
    Auction& a = add(QStringLiteral("9"), 600);
    a.setMinimumBid(Money::fromText(QStringLiteral("12.5")));
    a.setBids(static_cast<std::int16_t>(c.bids));
    a.setHighBidder(QString::fromLatin1(c.highBidder));
    // The bid's own user ID differs from the account ID. This shows the match against the high
    // bidder uses the account ID.
    a.setMyBidUserID(QStringLiteral("other_id"));
    alerts.raised.clear();
    window.calls.clear();
    scheduler.tick();
    EXPECT_EQ(a.MyBidStatus(), QString::fromLatin1(c.status));
    EXPECT_EQ(alerts.raised.size(), c.alert ? 1 : 0);
    if (c.alert) {
      EXPECT_EQ(
          alerts.raised[0],
          QStringLiteral("Your pending bid on item 9 has been outbid by another person before "
                         "your bid was scheduled to be placed by Bid Warden."));
    }
    EXPECT_EQ(window.calls.contains(QStringLiteral("RefreshAll")), c.refreshed);
    EXPECT_TRUE(placer.placed.isEmpty());
  }
}

// An overdue bid on an ended auction is never placed, and the window is not touched. The high
// bidder decides the outcome: a rival or nobody gives OUTBID, and the user gives a cleared status
// with a softer alert.
TEST_F(SnipeSchedulerTest, EndedWhilePending) {
  struct Case {
    const char* highBidder;
    const char* status;
    const char* alert;
    const char* lastLog;
  } cases[] = {{"rival", "OUTBID", "Auction 9 ended before your pending bid could be placed.",
                "  Setting bid status to OUTBID"},
               {"me", "",
                "Auction 9 ended before your pending bid could be placed.  However, you are still "
                "had the highest bid.",
                "  However, user was high bidder on auction. Clearing bid status."},
               // Nobody leads an auction without bids, even with no identity known.
               {"", "OUTBID", "Auction 9 ended before your pending bid could be placed.",
                "  Setting bid status to OUTBID"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highBidder);
    list.Remove(QStringLiteral("9"));
    Auction& a = add(QStringLiteral("9"), -5);
    a.setTimeRemaining(QStringLiteral("Item Ended"));
    a.setHighBidder(QString::fromLatin1(c.highBidder));
    // With no user ID on the bid, only the account ID "me" can identify the user.
    a.setMyBidUserID(QString());
    alerts.raised.clear();
    window.calls.clear();
    scheduler.tick();
    EXPECT_EQ(a.MyBidStatus(), QString::fromLatin1(c.status));
    EXPECT_EQ(alerts.raised, QStringList{QString::fromLatin1(c.alert)});
    EXPECT_EQ(log().last(), QString::fromLatin1(c.lastLog));
    EXPECT_TRUE(placer.placed.isEmpty());
    EXPECT_TRUE(window.calls.isEmpty());
  }
}

// With alerts off, no alert is raised for either bid. Only notes that are blank, here only spaces,
// receive the time-stamped result. Notes that already hold text are left as they are. Both
// suppressions are logged, but only one note is written.
TEST_F(SnipeSchedulerTest, WithAlertNoneTheResultGoesIntoEmptyNotesOnly) {
  settings().AlertNone = true;
  Auction& empty = add("1", 0);
  empty.setNotes(QStringLiteral("   "));
  placer.codes["1"] = BidResult::ConnectionDown;
  Auction& noted = add("2", 0);
  noted.setNotes(QStringLiteral("my own words"));
  scheduler.tick();
  EXPECT_TRUE(alerts.raised.isEmpty());
  EXPECT_EQ(empty.Notes(),
            DateTime::localNow().toText() +
                QStringLiteral(": Pending bid for auction 1 not placed because Internet connection "
                               "appeared to be down."));
  EXPECT_EQ(noted.Notes(), QStringLiteral("my own words"));
  EXPECT_EQ(noted.MyBidStatus(), QStringLiteral("PLACED"));
  EXPECT_EQ(log().filter(QStringLiteral("Snipe alert suppressed: Auction ")).size(), 2);
  EXPECT_EQ(log().count(QStringLiteral("Sending snipe result to auction's notes entry")), 1);
}

// The last synchronisation is ten minutes old. "1" at 4 min 30 s is inside five minutes, so it is
// synchronised once. That synchronisation stamps the time as recent, so "2" gets none.
TEST_F(SnipeSchedulerTest, PreSnipeSynchronisationOncePerAuction) {
  settings().SynchBeforeSnipe = true;
  state().gdatLastSynch = DateTime::localNow().addSeconds(-600);
  add("1", 270);  // 4 min 30 s
  add("2", 280);
  scheduler.tick();
  EXPECT_EQ(synchs, 1);  // it succeeded: the second waits for the next old synchronisation
  EXPECT_EQ(log().count(QStringLiteral("Performing 5 minute pre-snipe synch for item #1")), 1);
  env.clock.advanceMs(60 * 1000);
  scheduler.tick();
  EXPECT_EQ(synchs, 1);
  // Six minutes later both bids are overdue. They are placed without a further synchronisation,
  // and only "1" carries the performed flag.
  env.clock.advanceMs(5 * 60 * 1000);  // both due now: placed, not synchronised
  scheduler.tick();
  EXPECT_EQ(synchs, 1);
  EXPECT_TRUE(list.Item("1")->PreSnipeSynchPerformed());
  EXPECT_FALSE(list.Item("2")->PreSnipeSynchPerformed());

  // With the setting off, no synchronisation happens even when none has ever been done.
  settings().SynchBeforeSnipe = false;
  add("3", 200);
  state().gdatLastSynch = DateTime();
  scheduler.tick();
  EXPECT_EQ(synchs, 1);
}

// The UTC clock is 300 ms into a second and the correction adds 450 ms, so the corrected clock is
// at 750. The first tick waits the 250 ms to the next whole second plus the tick lag. The tick
// after that is set a whole second later.
TEST_F(SnipeSchedulerTest, TicksLandJustAfterEachWholeSecondOfTheCorrectedClock) {
  env.clock.setUtcMs(1'000'000'300);
  env.clock.setCorrectionMs(450);  // corrected: ...000.750
  scheduler.start();
  ASSERT_EQ(timer.delays.size(), 1u);
  EXPECT_EQ(timer.delays[0], 250 + SnipeScheduler::kTickLagMs);
  env.clock.advanceMs(timer.delays[0]);
  add("1", 0);
  timer.pending();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(timer.delays.back(), 1000);
  scheduler.stop();
  EXPECT_FALSE(timer.pending);
}

// With no estimate, the tick lands the lag plus the clock uncertainty after the second. For
// example, 750 into a second with 30 ms uncertainty gives 250 + 5 + 30 = 285. Uncertainty counts
// as 500 ms at most, so 900 with 2000 gives 100 + 5 + 500 = 605. A departure only a few ms ahead
// is treated as gone and the next second's departure is used: 33 against 35 gives 1002, and 939
// against 940 gives 1001.
TEST_F(SnipeSchedulerTest, TicksLandOnEachSecondsDeparture) {
  const struct {
    std::int64_t corrected;  // ms into the second
    std::int64_t uncertainty;
    std::optional<std::int64_t> oneWay;
    std::int64_t delay;
  } cases[] = {
      {750, 0, {}, 255},   {750, 30, {}, 285},   {0, 30, {}, 35}, {20, 30, {}, 15},
      {33, 30, {}, 1002},  {900, 2000, {}, 605},  // a wild estimate waits half a second at most
      {750, 0, 60, 190},                          // sent one latency before the second
      {750, 4, 60, 190},   {750, 0, 300, 155},    // never more than 100 ms early
      {750, 30, 300, 185}, {939, 0, 60, 1001},
  };
  for (const auto& c : cases) {
    env.clock.setUtcMs(1'000'000'000 + c.corrected);
    env.clock.setCorrectionMs(0);
    uncertaintyMs = c.uncertainty;
    oneWayMs = c.oneWay;
    scheduler.start();
    EXPECT_EQ(timer.delays.back(), c.delay)
        << c.corrected << " ± " << c.uncertainty << ", one way " << c.oneWay.value_or(-1);
    scheduler.stop();
  }
}

// Calls the departure calculation directly for a bid due at 10 000 ms. A latency estimate moves
// the departure earlier by that latency, but only down to a floor that rises with the clock
// uncertainty. For example, a 300 ms latency would leave at 9 700 but is held at 9 905.
TEST(SnipeDepartureTest, OneLatencyEarlyButNeverMoreThanTheBoundEvenWithTheClockAhead) {
  constexpr std::int64_t due = 10'000;
  const struct {
    std::int64_t uncertainty;
    std::optional<std::int64_t> oneWay;
    std::int64_t departure;
  } cases[] = {
      {0, {}, 10'005},     // no estimate: after the second, never before
      {30, {}, 10'035},    // ... even with the clock 30 ms ahead
      {2000, {}, 10'505},  // a wild clock estimate counts as half a second
      {0, 0, 10'005},      // a zero latency is no estimate
      {0, 50, 9'950},      // arrives on its second
      {4, 50, 9'950},      // a good clock: still centred on the second
      {0, 95, 9'905},
      {0, 300, 9'905},  // far away: 100 ms early at most, the tick's lag included
      {30, 300, 9'935},
      {30, 80, 9'935},    // the clock may be 30 ms ahead: less early
      {200, 50, 10'105},  // a poor clock: after the second
      {2000, 50, 10'405},
  };
  for (const auto& c : cases) {
    const std::int64_t departure = SnipeScheduler::departureMs(due, c.uncertainty, c.oneWay);
    EXPECT_EQ(departure, c.departure) << c.uncertainty << ", one way " << c.oneWay.value_or(-1);
    // A tick may fire its lag early on a clock that many ms ahead.
    const std::int64_t earliest = departure - SnipeScheduler::kTickLagMs -
                                  std::min(c.uncertainty, SnipeScheduler::kMostUncertaintyMs);
    EXPECT_GE(earliest, due - SnipeScheduler::kMostEarlyMs);
  }
}

// The tick set for a second's departure places that second's bids, and not
// a tick earlier; the estimate it was set with counts, even when a request
// moved the estimate before it fired.
TEST_F(SnipeSchedulerTest, WithALatencyEstimateTheBidLeavesThatMuchBeforeItsSecond) {
  env.clock.setUtcMs(1'000'000'000'500);
  env.clock.setCorrectionMs(0);
  oneWayMs = 60;
  add("1", 1);
  add("2", 2);
  // The clock is 66 ms before "1"'s second. With a 60 ms latency the departure is 6 ms away, so
  // this tick places nothing.
  env.clock.advanceMs(434);  // 66 ms before the second of "1"
  scheduler.tick();
  EXPECT_TRUE(placer.placed.isEmpty());
  scheduler.start();
  EXPECT_EQ(timer.delays.back(), 6);
  // The estimate drops to 20 before the tick fires. The tick still places "1" because it was set
  // with 60.
  oneWayMs = 20;  // a warm-up answered meanwhile
  env.clock.advanceMs(6);
  timer.pending();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  // The next ticks, set with the new estimate, 20 ms before each second.
  EXPECT_EQ(timer.delays.back(), 40);
  env.clock.advanceMs(40);
  timer.pending();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  env.clock.advanceMs(timer.delays.back());
  timer.pending();
  EXPECT_EQ(placer.placed, (QStringList{"1", "2"}));
  scheduler.stop();
}

// "1" is due in 4 s, "2" in 400 s and "3" in 20 s. The first tick neither rehearses nor opens a
// connection: a bid is due within ten seconds, and "1" is still 4 s away.
TEST_F(SnipeSchedulerTest,
       ConnectionOpenedAFewSecondsAheadAndRehearsalsWhenSeenAndFiveMinutesAhead) {
  settings().RehearseSnipes = true;
  add("1", 4);
  add("2", 400);
  add("3", 20);
  scheduler.tick();
  // Nothing is rehearsed while a bid is due within ten seconds.
  EXPECT_TRUE(placer.rehearsed.isEmpty());
  EXPECT_TRUE(placer.opened.isEmpty());
  env.clock.advanceMs(1000);
  // At 3 s ahead, a connection is opened for "1". Opening happens only once, even after "1" is
  // placed.
  scheduler.tick();
  EXPECT_EQ(placer.opened, QStringList{"1"});
  env.clock.advanceMs(3000);
  scheduler.tick();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(placer.opened, QStringList{"1"});
  // One rehearsal a tick, each auction once on sight; "3", seen inside five
  // minutes, has had its five-minute rehearsal with it.
  for (int i = 0; i < 3; ++i) {
    env.clock.advanceMs(1000);
    scheduler.tick();
  }
  EXPECT_EQ(placer.rehearsed, (QStringList{"2", "3"}));
  // At 117 s, "2" is 283 s away, inside five minutes, so it gets its second rehearsal. The tick
  // after that gets none.
  env.clock.advanceMs(110'000);  // "2" is now 5 minutes or less away
  scheduler.tick();
  EXPECT_EQ(placer.rehearsed, (QStringList{"2", "3", "2"}));
  scheduler.tick();
  EXPECT_EQ(placer.rehearsed.size(), 3);

  // With the setting off, a newly added auction is not rehearsed.
  settings().RehearseSnipes = false;
  add("4", 200);
  scheduler.tick();
  EXPECT_EQ(placer.rehearsed.size(), 3);
  settings().RehearseSnipes = true;
}

// A rehearsal refused with the bad-amount code raises one alert and logs the code. The bid stays
// PENDING.
TEST_F(SnipeSchedulerTest, ARefusedRehearsalAlertsAndKeepsTheBidPending) {
  settings().RehearseSnipes = true;
  add("5", 120);
  placer.rehearsalCodes[QStringLiteral("5")] = BidResult::BadAmount;
  scheduler.tick();
  EXPECT_EQ(list.Item(QStringLiteral("5"))->MyBidStatus(), QStringLiteral("PENDING"));
  ASSERT_EQ(alerts.raised.size(), 1);
  EXPECT_EQ(alerts.raised[0],
            QStringLiteral("Rehearsal of your pending bid on auction 5: the marketplace reports a "
                           "problem with the bid amount. The bid is still pending."));
  EXPECT_TRUE(log().contains(QStringLiteral(
      "Rehearsal of the pending bid on auction 5 was refused (code 5): the marketplace reports a "
      "problem with the bid amount")));
}

// The planned second is local now truncated to whole seconds, and the timings are offsets from it.
// The make-bid leaves at +12 and is answered at +130, so 118 ms after it left. The accept-bid
// leaves at +131, which is 119 ms after the make-bid left, and is answered at +250, so 119 ms
// after it left.
TEST_F(SnipeSchedulerTest, EachPlacedSnipeLeavesARecord) {
  add("6", 0);
  const std::int64_t planned = env.clock.localNowMs() / 1000 * 1000;
  placer.timings = BidTimings{planned + 12, planned + 130, planned + 131, planned + 250};
  scheduler.tick();
  const SnipeRecord* record = scheduler.record(QStringLiteral("6"));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->code, BidResult::HighBidder);
  EXPECT_EQ(record->latenessMs(), 12);
  const QString text = snipeRecordText(*record);
  EXPECT_TRUE(text.startsWith(QStringLiteral("Snipe of auction 6 planned for ")));
  EXPECT_TRUE(text.endsWith(QStringLiteral(
      ": make-bid left 12 ms after its second, answered 118 ms after it left; accept-bid left "
      "119 ms after the make-bid, answered 119 ms after it left; result 1")))
      << text.toStdString();
  EXPECT_TRUE(log().contains(text));
  EXPECT_EQ(scheduler.record(QStringLiteral("7")), nullptr);

  // When the make-bid leaves 48 ms early, the text says "before its second". Zero accept timings
  // leave the accept-bid part out of the text.
  SnipeRecord early = *record;
  early.timings = BidTimings{planned - 48, planned + 70, 0, 0};
  EXPECT_TRUE(snipeRecordText(early).endsWith(
      QStringLiteral(": make-bid left 48 ms before its second, answered 118 ms after it left; "
                     "result 1")))
      << snipeRecordText(early).toStdString();
}

// No inhibit happens while nothing is pending. Once a snipe is pending, repeated ticks inhibit
// only once. A resume leads to one synchronisation on the next tick.
TEST_F(SnipeSchedulerTest, SleepIsHeldOffWhileASnipeIsPendingAndTheClockResynchedAfterAResume) {
  scheduler.tick();
  EXPECT_TRUE(inhibitor.calls.isEmpty());
  add("1", 2);
  scheduler.tick();
  scheduler.tick();
  EXPECT_EQ(inhibitor.calls, QStringList{"inhibit: A snipe is pending"});
  EXPECT_TRUE(log().contains(QStringLiteral("Holding off sleep while a snipe is pending")));

  ASSERT_TRUE(inhibitor.resume);
  inhibitor.resume();
  const int synchsBefore = synchs;
  scheduler.tick();
  EXPECT_EQ(synchs, synchsBefore + 1);
  EXPECT_TRUE(log().contains(
      QStringLiteral("Resumed from sleep: synchronising the clock before the next snipe")));

  // After the bid is placed, sleep is released. A resume with nothing pending causes no
  // synchronisation.
  env.clock.advanceMs(3000);
  scheduler.tick();  // placed: none left
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(inhibitor.calls, (QStringList{"inhibit: A snipe is pending", "release"}));
  EXPECT_TRUE(log().contains(QStringLiteral("Sleep allowed again: no snipe is pending")));
  inhibitor.resume();
  scheduler.tick();
  EXPECT_EQ(synchs, synchsBefore + 1);  // nothing pending after this resume
}

// The inhibitor refuses. The refusal is logged once over three ticks, no further inhibit is tried,
// and "1" is still placed.
TEST_F(SnipeSchedulerTest, WithoutALoginManagerItIsLoggedOnceAndSnipesGoOn) {
  inhibitor.available = false;
  add("1", 1);
  add("2", 30);
  scheduler.tick();
  scheduler.tick();
  env.clock.advanceMs(1000);
  scheduler.tick();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(inhibitor.calls.size(), 1);
  EXPECT_EQ(log().count(QStringLiteral(
                "No login manager answers: sleep is not held off while snipes are pending")),
            1);
}

// Due-ness is read on the corrected clock at each tick: a step of the clock
// between two ticks neither skips a bid whose second it jumps over nor
// places one again when it goes back.
TEST_F(SnipeSchedulerTest, ClockStepsNeitherSkipNorRepeatABid) {
  add("1", 3);
  add("2", 6);
  add("3", 30);
  scheduler.tick();
  env.clock.advanceMs(10'000);  // jumps over the seconds of 1 and 2
  scheduler.tick();
  EXPECT_EQ(placer.placed, (QStringList{"1", "2"}));
  env.clock.advanceMs(-10'000);
  scheduler.tick();
  EXPECT_EQ(placer.placed, (QStringList{"1", "2"}));
}

// Another auctions file opened while a bid is under way: the walk stops and
// nothing is written into the list that was replaced.
TEST(SnipeSchedulerListTest, ListReplacedDuringAPlacementIsLeftAlone) {
  TestEnvironment env;
  ScriptedReader reader;
  Auctions first{AuctionsDependencies{&reader, nullptr, nullptr, false}};
  Auctions second{AuctionsDependencies{&reader, nullptr, nullptr, false}};
  Auctions* current = &first;
  for (const char* number : {"1", "2"}) {
    first.Add(QString::fromLatin1(number), 1);
    Auction& a = *first.Item(QString::fromLatin1(number));
    a.setMyBidStatus(QStringLiteral("PENDING"));
    a.setMyBidWhenToPlace(MarketplaceNow());
  }
  FakePlacer placer;
  // Runs inside PlaceBid, after "1" has been recorded as placed.
  placer.during = [&](Auction&) { current = &second; };
  RecordingAlerts alerts;
  SnipeScheduler scheduler{SnipeSchedulerDependencies{[&] { return current; },
                                                      &placer,
                                                      &reader,
                                                      nullptr,
                                                      &alerts,
                                                      nullptr,
                                                      &state().ProgramSettings,
                                                      &env.clock,
                                                      nullptr,
                                                      {},
                                                      {},
                                                      {},
                                                      nullptr}};
  scheduler.tick();
  EXPECT_EQ(placer.placed, QStringList{"1"});
  EXPECT_EQ(first.Item("1")->MyBidStatus(), QStringLiteral("PENDING"));
  EXPECT_TRUE(alerts.raised.isEmpty());
}

// The event loop runs while a bid is placed, an alert shows and an auction
// is read again; ticks that arrive then must not place any bid twice.
TEST_F(SnipeSchedulerTest, ReentrantTicksNeverPlaceABidTwice) {
  std::mt19937 random(12);
  for (int i = 0; i < 12; ++i) add(QString::number(100 + i), static_cast<int>(random() % 8));
  add("200");
  // Advances the clock by up to 699 ms and ticks, zero to two times. It is hooked into placement,
  // alerts and reads, so ticks arrive while each of these is still in progress.
  const auto maybeTick = [&] {
    for (unsigned n = random() % 3; n > 0; --n) {
      env.clock.advanceMs(random() % 700);
      scheduler.tick();
    }
  };
  placer.during = [&](Auction&) { maybeTick(); };
  alerts.duringAlert = maybeTick;
  reader.onRead = [&](Auction&) { maybeTick(); };
  // Twelve outer ticks one second apart, plus the clock moves inside the hooks, reach past every
  // due second. Every bid must therefore be placed, and none twice.
  for (int second = 0; second < 12; ++second) {
    scheduler.tick();
    env.clock.advanceMs(1000);
  }
  QStringList unique = placer.placed;
  unique.removeDuplicates();
  EXPECT_EQ(unique.size(), placer.placed.size()) << placer.placed.join(' ').toStdString();
  EXPECT_EQ(placer.placed.size(), 12);
}

}  // namespace
}  // namespace bw::test
