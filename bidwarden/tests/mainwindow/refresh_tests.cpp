/*
 * Checks the main window's refresh logic. The text helpers cover the countdown, the last refresh
 * time and change messages. decideChange picks between an alert, a sound only, or nothing,
 * depending on the alert settings. RefreshCycle is driven one tick at a time against the fixture's
 * clock. It covers the zero-tick refresh, clock resynchronisation with auto-refresh off, holding a
 * refresh for a bid due soon, failure texts, alerts raised by repaints, and the sign-in notice. On
 * re-entry, a refresh asked for inside a refresh is dropped, while a repaint asked for inside a
 * repaint runs after the outer one.
 */
#include <gtest/gtest.h>
#include <QFileInfo>
#include "MainWindowTestSupport.h"
#include <QCoreApplication>
#include <QTimer>
#include "platform/InterfaceWait.h"
#include "model/Marketplace.h"
#include "time/MarketTime.h"

namespace bw::test {
namespace {

// Unwraps fromDouble's result without a check, so callers pass only amounts it can represent.
Money dollars(double value) { return *Money::fromDouble(value); }

TEST(CountdownText, Cases) {
  struct Case {
    int interval, remaining;
    const char* text;
  } cases[] = {
      {300, 299, "Refresh Countdown: 4:59"},
      {300, 0, "Refresh Countdown: 0:00"},
      {75, 65, "Refresh Countdown: 1:05"},
      {0, -12, "Auto-refresh off"},
      {300, -1, ""},
  };
  // Interval 300 with 299 remaining gives 4:59, and 75 with 65 remaining gives 1:05. Interval 0
  // reads "Auto-refresh off" whatever the remaining count. A negative remaining count with a
  // nonzero interval gives an empty text.
  for (const Case& c : cases)
    EXPECT_EQ(countdownText(c.interval, c.remaining), QString::fromLatin1(c.text))
        << c.interval << " " << c.remaining;
}

// 18:05:09 becomes 6:05:09 PM: the hour loses its leading zero, while minutes and seconds keep
// theirs.
TEST(LastRefreshTime, DropsTheLeadingZeroOnly) {
  TestEnvironment env;
  EXPECT_EQ(lastRefreshTimeText(DateTime::fromParts(2003, 12, 9, 18, 5, 9)),
            QStringLiteral("6:05:09 PM"));
  EXPECT_EQ(lastRefreshTimeText(DateTime::fromParts(2003, 12, 9, 11, 0, 0)),
            QStringLiteral("11:00:00 AM"));
}

TEST(ChangeMessage, WinnerOnlyWhenEndedLeadingAndReserveMet) {
  TestEnvironment env;
  struct Case {
    const char* name;
    std::function<void(Auction&)> shape;
    bool winner;
  } cases[] = {
      {"ended, I lead", [](Auction&) {}, true},
      {"ended by bid identity",
       [](Auction& a) {
         a.setHighBidder(QStringLiteral("alt"));
         a.setMyBidUserID(QStringLiteral("alt"));
       },
       true},
      {"identity compares case", [](Auction& a) { a.setHighBidder(QStringLiteral("ME")); }, false},
      {"still running", [](Auction& a) { a.setTimeRemaining(QStringLiteral("5 mins")); }, false},
      {"reserve not met", [](Auction& a) { a.setReserveStatus(QStringLiteral("RESERVE NOT MET")); },
       false},
      {"no high bidder", [](Auction& a) { a.setHighBidder(QStringLiteral("  ")); }, false},
  };
  // Each case starts from an ended auction led by " me " at 0.50 and changes one field. Padding on
  // the bidder and description is trimmed, but the comparison is case-sensitive. Matching the
  // auction's own bid user ID also counts as winning. A price of 0.5 is shown as "$.50".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Auction a;
    a.setNumber(QStringLiteral("1234"));
    a.setDescription(QStringLiteral(" Clock "));
    a.setTimeRemaining(QStringLiteral("Item Ended"));
    a.setHighBidder(QStringLiteral(" me "));
    a.setAuctionCurrency(QStringLiteral("USD"));
    a.setCurrentPrice(dollars(0.5));
    c.shape(a);
    const QString message = changeMessage(a, QStringLiteral("me"));
    if (c.winner)
      EXPECT_EQ(message, QStringLiteral(
                             "*** CONGRATULATIONS!!! You won eBay auction 1234 - Clock for $.50"));
    else EXPECT_EQ(message, QStringLiteral("Bid change in eBay auction 1234 - Clock"));
  }
}

TEST(ChangeDecisionTest, AlertSettings) {
  TestEnvironment env;
  Auction mine;
  mine.setNumber(QStringLiteral("1"));
  mine.setMyBidAmount(dollars(10));
  mine.setMyBidStatus(QStringLiteral("OUTBID"));
  Auction sold;
  sold.setNumber(QStringLiteral("2"));
  sold.setSeller(QStringLiteral(" me "));
  Auction other;
  other.setNumber(QStringLiteral("3"));
  other.setSeller(QStringLiteral("someone"));

  struct Case {
    const char* name;
    std::function<void(ProgramSettingsRecord&)> choose;
    bool suppressed;
    const Auction* auction;
    ChangeOutcome outcome;
  } cases[] = {
      {"all changes", [](auto& s) { s.AlertAllChanges = true; }, false, &other,
       ChangeOutcome::Alert},
      {"suppressed", [](auto& s) { s.AlertAllChanges = true; }, true, &other,
       ChangeOutcome::SoundOnly},
      {"none", [](auto& s) { s.AlertNone = true; }, false, &mine, ChangeOutcome::SoundOnly},
      {"snipe results only", [](auto& s) { s.AlertSnipeResultOnly = true; }, false, &mine,
       ChangeOutcome::SoundOnly},
      {"my auctions: my bid", [](auto& s) { s.AlertMyAuctions = true; }, false, &mine,
       ChangeOutcome::Alert},
      {"my auctions: I sell", [](auto& s) { s.AlertMyAuctions = true; }, false, &sold,
       ChangeOutcome::Alert},
      {"my auctions: not mine", [](auto& s) { s.AlertMyAuctions = true; }, false, &other,
       ChangeOutcome::Nothing},
      {"outbid: outbid", [](auto& s) { s.AlertOutBid = true; }, false, &mine, ChangeOutcome::Alert},
      {"outbid: other change", [](auto& s) { s.AlertOutBid = true; }, false, &other,
       ChangeOutcome::Nothing},
  };
  // Every case starts from fresh settings with the identity "me" and exactly one alert option
  // switched on. The suppressed flag turns an Alert into SoundOnly.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSettingsRecord settings;
    settings.EbayID = QStringLiteral("me");
    c.choose(settings);
    EXPECT_EQ(decideChange(*c.auction, settings, c.suppressed).outcome, c.outcome);
  }
  ProgramSettingsRecord outbidOnly;
  outbidOnly.AlertOutBid = true;
  // The outbid message names the item number, and it needs no identity to be set.
  EXPECT_EQ(decideChange(mine, outbidOnly, false).message,
            QStringLiteral("You were outbid on item 1"));

  // Without an identity an auction with no seller is nobody's.
  ProgramSettingsRecord noIdentity;
  noIdentity.AlertMyAuctions = true;
  Auction noSeller;
  // An empty identity and an empty seller must not be treated as a match.
  EXPECT_EQ(decideChange(noSeller, noIdentity, false).outcome, ChangeOutcome::Nothing);
}

class RefreshCycleTest : public ::testing::Test, public MainWindowFixture {
 protected:
  // Each tick runs before the clock advances one second, so n ticks span n seconds of clock time.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) {
      cycle.tick();
      env.clock.advanceMs(1000);
    }
  }
  int fullRefreshes() const {
    // A full refresh is counted by its starting log line.
    return static_cast<int>(env.logMessages().count(QStringLiteral("Refreshing Auctions Grid...")));
  }
};

// After one tick the countdown reads 4:59, and 298 more reach 0:01. The 300th tick shows 0:00 and
// refreshes in the same tick. The countdown then restarts from zero seconds and stays active.
TEST_F(RefreshCycleTest, CountdownRunsOutAndRefreshesOnTheZeroTick) {
  add(QStringLiteral("1001"));
  state().gblnCountdownActive = true;
  ticks(1);
  EXPECT_EQ(view.countdown.back(), QStringLiteral("Refresh Countdown: 4:59"));
  ticks(298);
  EXPECT_EQ(view.countdown.back(), QStringLiteral("Refresh Countdown: 0:01"));
  EXPECT_EQ(fullRefreshes(), 0);
  ticks(1);
  EXPECT_EQ(view.countdown.back(), QStringLiteral("Refresh Countdown: 0:00"));
  EXPECT_EQ(fullRefreshes(), 1);
  EXPECT_EQ(state().gintSecondsSinceRefresh, 0);
  EXPECT_TRUE(state().gblnCountdownActive);
}

TEST_F(RefreshCycleTest, NothingCountsWhileTheCountdownIsInactive) {
  state().gblnCountdownActive = false;
  ticks(400);
  EXPECT_TRUE(view.countdown.isEmpty());
  EXPECT_EQ(fullRefreshes(), 0);
}

// RefreshMinutes 0 disables refreshing, but ticks still check the resync time. The next resync is
// due now, so the first tick resynchronises. SynchTimeInterval 1 then schedules the next resync
// 3600 s later, so the later ticks do not resync again.
TEST_F(RefreshCycleTest, IntervalZeroNeverRefreshesButStillResynchronises) {
  state().ProgramSettings.RefreshMinutes = 0;
  state().ProgramSettings.SynchTimeAtIntervals = true;
  state().ProgramSettings.SynchTimeInterval = 1;
  const DateTime start = DateTime::localNow();
  state().gdatNextResynch = start;
  state().gblnCountdownActive = true;
  ticks(3);
  EXPECT_EQ(view.countdown.back(), QStringLiteral("Auto-refresh off"));
  EXPECT_EQ(fullRefreshes(), 0);
  const QStringList log = env.logMessages();
  EXPECT_EQ(log.count(QStringLiteral("Time to re-synch PC clock with eBay's...")), 1);
  EXPECT_TRUE(log.contains(QStringLiteral("Done re-synching clock")));
  EXPECT_EQ(state().gdatNextResynch, start.addSeconds(3600));
  EXPECT_TRUE(log.contains(QStringLiteral("Next re-synch at ") + state().gdatNextResynch.toText()));
}

// The estimate's panel follows every tick, also with the countdown off, so
// that a synchronisation shows at once and its age keeps counting.
TEST_F(RefreshCycleTest, ClockEstimatePanelFollowsEachTickAndLeavesPanelsAlone) {
  // The estimate panel is written on every tick, even with the countdown inactive. The first tick
  // writes an empty string because the fixture's clockEstimate is still unset. The status text set
  // here must survive untouched.
  state().gblnCountdownActive = false;
  views.setText(QStringLiteral("Unable to synchronize clock with eBay!"));
  ticks(1);
  EXPECT_EQ(view.clockEstimate, QStringList{QString()});
  clockEstimate = QStringLiteral("Clock \u00b130 ms, 0 min ago");
  ticks(1);
  clockEstimate = QStringLiteral("Clock \u00b130 ms, 1 min ago");
  ticks(1);
  EXPECT_EQ(view.clockEstimate,
            (QStringList{QString(), QStringLiteral("Clock \u00b130 ms, 0 min ago"),
                         QStringLiteral("Clock \u00b130 ms, 1 min ago")}));
  EXPECT_EQ(views.text(), QStringLiteral("Unable to synchronize clock with eBay!"));
  EXPECT_TRUE(view.countdown.isEmpty());
}

TEST_F(RefreshCycleTest, RefreshWaitsForAPendingBidDueWithinFiveSecondsPerOpenAuction) {
  add(QStringLiteral("1"));
  add(QStringLiteral("2"));
  // Three open auctions allow a 5 s window each, which gives 15 s. The bid is due 314 s from the
  // start. When the 300th tick brings the countdown to zero, the bid is at most 15 s away, so the
  // refresh is held.
  Auction& sniped = add(QStringLiteral("3"), [](Auction& a) {
    a.setMyBidStatus(QStringLiteral("PENDING"));
    a.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM"));
    a.setMyBidWhenToPlace(MarketplaceNow().addSeconds(14 + 300));
  });
  add(QStringLiteral("4"), [](Auction& a) { a.setTimeRemaining(QStringLiteral("Item Ended")); });
  state().gblnCountdownActive = true;
  ticks(300);

  const QString suspended = QStringLiteral(
      "Suspending refresh because a bid is scheduled to be placed in the next 15 seconds or "
      "less...");
  EXPECT_EQ(fullRefreshes(), 0);
  EXPECT_EQ(views.text(), suspended);
  // While the hold lasts, further ticks still do not refresh, and the hold is logged only once.
  ticks(5);
  EXPECT_EQ(fullRefreshes(), 0);
  EXPECT_EQ(
      env.logMessages().count(QStringLiteral(
          "SUSPENDING REFRESH BECAUSE A BID IS TO BE PLACED IN THE NEXT 15 SECONDS OR LESS...")),
      1);

  // Once the bid is no longer pending, the next tick runs the held refresh and clears the
  // suspension text.
  sniped.setMyBidStatus(QStringLiteral("PLACED"));
  ticks(1);
  EXPECT_EQ(fullRefreshes(), 1);
  EXPECT_TRUE(views.statusTexts.contains(QString()));  // the suspension text was cleared
}

// With one open auction the window is 5 s. A bid 6 s away does not hold the refresh, while one 5 s
// away holds it and returns 5. An ended auction is ignored.
TEST(RefreshSuspension, BidFarEnoughAwayOrEndedDoesNotHoldTheRefresh) {
  MainWindowFixture f;
  const DateTime now = MarketplaceNow();
  Auction& a = f.add(QStringLiteral("1"), [&](Auction& x) {
    x.setMyBidStatus(QStringLiteral("PENDING"));
    x.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM"));
    x.setMyBidWhenToPlace(now.addSeconds(6));
  });
  EXPECT_EQ(refreshSuspensionSeconds(*f.list, now), std::optional<int>());
  a.setMyBidWhenToPlace(now.addSeconds(5));
  EXPECT_EQ(refreshSuspensionSeconds(*f.list, now), std::optional<int>(5));
  a.setEndTime(QStringLiteral("Item Ended"));
  EXPECT_EQ(refreshSuspensionSeconds(*f.list, now), std::optional<int>());
}

// A failure before any success warns that the data may be stale and beeps. A success records its
// time from the fixture clock. A later failure quotes that time instead. With PlaySounds off there
// is no new beep, and the failed row turns grey.
TEST_F(RefreshCycleTest, FailedRefreshTextsDependOnAnEarlierSuccess) {
  add(QStringLiteral("1001"));
  operations.failing.insert(QStringLiteral("1001"));
  cycle.refreshNow();
  EXPECT_EQ(views.text(), QStringLiteral("There was an error getting auction data!  "
                                         "Auction information displayed may not be current!"));
  EXPECT_EQ(env.beep.count, 1);

  operations.failing.clear();
  cycle.refreshNow();
  EXPECT_EQ(views.text(), QString());
  EXPECT_EQ(cycle.lastRefreshTime(), QStringLiteral("6:16:05 PM"));

  operations.failing.insert(QStringLiteral("1001"));
  state().ProgramSettings.PlaySounds = false;
  cycle.refreshNow();
  EXPECT_EQ(views.text(), QStringLiteral("There was an error getting auction data!  "
                                         "Last successfull refresh was at 6:16:05 PM"));
  EXPECT_EQ(env.beep.count, 1);
  const QModelIndex row = grid.index(0, 2);
  EXPECT_EQ(grid.data(row, AuctionsGridModel::TextColourRole).toInt(),
            static_cast<int>(RowTextColour::RefreshFailGrey));
}

// A first start, with no user ID yet, says where to enter it until one is.
TEST_F(RefreshCycleTest, AGoodRefreshWithoutAUserIdSaysWhereToEnterIt) {
  add(QStringLiteral("1001"));
  // An empty or whitespace-only ID counts as no identity and shows the hint. A real ID leaves the
  // status text empty.
  for (const char* id : {"", "  ", "demo_bidder"}) {
    state().ProgramSettings.EbayID = QString::fromLatin1(id);
    cycle.refreshNow();
    EXPECT_EQ(views.text(),
              QString::fromLatin1(id).trimmed().isEmpty() ? noIdentityHint() : QString())
        << id;
  }
}

TEST_F(RefreshCycleTest, FullRefreshRestoresButtonsPointerAndCountdown) {
  add(QStringLiteral("1001"));
  view.itemNumber = QStringLiteral("555");
  cycle.refreshNow();
  EXPECT_TRUE(view.refreshEnabled);
  EXPECT_TRUE(view.addEnabled);
  EXPECT_FALSE(view.busyPointer);
  EXPECT_TRUE(state().gblnCountdownActive);
  EXPECT_GE(commandStateRuns, 1);
  const QStringList log = env.logMessages();
  EXPECT_EQ(log.back(), QStringLiteral("Finished Refreshing Auctions Grid"));

  // After a refresh, the add button follows whether the item number field holds text.
  view.itemNumber.clear();
  cycle.refreshNow();
  EXPECT_FALSE(view.addEnabled);
}

TEST_F(RefreshCycleTest, RepaintRaisesAlertsForFlaggedChangesAndSavesTheList) {
  Auction& changed = add(QStringLiteral("1001"), [](Auction& a) {
    a.setDescription(QStringLiteral("Lamp"));
    a.setBidsChangeFlag(true);
  });
  add(QStringLiteral("1002"));
  // The repaint consumes BidsChangeFlag and raises exactly one alert. It plays alert.wav, colours
  // the row blue, brings the alert window to the top and saves the list file.
  cycle.PopulateGrid();

  EXPECT_FALSE(changed.BidsChangeFlag());
  EXPECT_TRUE(changed.AlertRaised());
  ASSERT_EQ(alerts.alerts().lines().size(), 1);
  EXPECT_TRUE(alerts.alerts().lines()[0].endsWith(
      QStringLiteral(": Bid change in eBay auction 1001 - Lamp")));
  EXPECT_EQ(env.sound.played, QStringList{QStringLiteral("alert.wav")});
  EXPECT_EQ(grid.rowCount(), 2);
  EXPECT_EQ(grid.data(grid.index(0, 4), AuctionsGridModel::TextColourRole).toInt(),
            static_cast<int>(RowTextColour::AlertBlue));
  EXPECT_EQ(view.alertRaisedToTop, 1);
  EXPECT_TRUE(QFileInfo(list->FileName()).size() > 0);

  // Closed alert window: the next repaint clears the blue.
  alerts.closedByCloseBox();
  view.alertVisible = false;
  cycle.PopulateGrid();
  EXPECT_FALSE(changed.AlertRaised());
  EXPECT_EQ(grid.data(grid.index(0, 4), AuctionsGridModel::TextColourRole).toInt(),
            static_cast<int>(RowTextColour::Default));
}

TEST_F(RefreshCycleTest, ChangesWithAlertsOffPlayTheBidChangeSoundOrBeep) {
  state().ProgramSettings.AlertAllChanges = false;
  state().ProgramSettings.AlertNone = true;
  // A change with alerts off still tries the sound. Because the play reports failure, a beep
  // follows.
  env.sound.result = false;  // the sound file is missing
  add(QStringLiteral("1001"), [](Auction& a) { a.setBidsChangeFlag(true); });
  cycle.PopulateGrid();
  EXPECT_TRUE(alerts.alerts().lines().isEmpty());
  EXPECT_EQ(env.sound.played, QStringList{QStringLiteral("alert.wav")});
  EXPECT_EQ(env.beep.count, 1);
}

TEST_F(RefreshCycleTest, DisplayFilterRepaints) {
  add(QStringLiteral("1"));
  add(QStringLiteral("2"), [](Auction& a) { a.setTimeRemaining(QStringLiteral("Auction Ended")); });
  cycle.setDisplayFilter(DisplayFilter::OnlyClosedItems);
  ASSERT_EQ(shown.rowCount(), 1);
  EXPECT_EQ(shown.itemNumberAt(0), QStringLiteral("2"));
}

TEST_F(RefreshCycleTest, TickInsideAWaitReturnsAtOnce) {
  add(QStringLiteral("1"));
  state().gblnCountdownActive = true;
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name};
  // The local application lets the wait run events and fire the single-shot timer. The 400 ticks
  // taken inside the wait leave no countdown text and no elapsed seconds. The first tick after the
  // wait shows 4:59.
  QCoreApplication app(argc, argv);
  InterfaceWait waiting;
  QTimer::singleShot(0, [&] {
    ticks(400);
    waiting.finish();
  });
  waiting.exec();
  EXPECT_TRUE(view.countdown.isEmpty());
  EXPECT_EQ(state().gintSecondsSinceRefresh, 0);
  ticks(1);
  EXPECT_EQ(view.countdown.back(), QStringLiteral("Refresh Countdown: 4:59"));
}

// A list of two auctions whose reads count themselves and run `during`
// inside each one.
struct TwoAuctionsWithHookedReads {
  TwoAuctionsWithHookedReads() {
    list.Add(QStringLiteral("1"), 1);
    list.Add(QStringLiteral("2"), 1);
    // Adding auctions can trigger reads, so the count is zeroed afterwards to leave only the reads
    // made by refreshes.
    operations.reads = 0;
  }
  struct Reads final : AuctionOperations {
    bool UpdateAuctionData(Auction&) override {
      ++reads;
      // during lets a test act from inside a read, as window events can during a refresh.
      if (during) during();
      return true;
    }
    void CalcProfit(Auction&) override {}
    std::function<void()> during;
    int reads = 0;
  } operations;
  RecordingViews views;
  Auctions list{AuctionsDependencies{&operations, &views, &views, false, &views}};
};

// Refresh requests that arrive while a refresh lets window events run (F5,
// the tray menu, the countdown) start no second refresh inside the first.
TEST(RefreshReentry, RefreshInsideARefreshIsIgnored) {
  TestEnvironment env;
  TwoAuctionsWithHookedReads f;
  AuctionsGridModel grid;
  RefreshCycle cycle({.grid = &grid, .auctions = [&] { return &f.list; }});
  f.operations.during = [&] { cycle.refreshNow(); };
  cycle.refreshNow();
  // The nested refreshNow is refused, so only the outer refresh reads: once per auction, with a
  // single starting log line.
  EXPECT_EQ(f.operations.reads, 2);
  EXPECT_EQ(env.logMessages().count(QStringLiteral("Refreshing Auctions Grid...")), 1);
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// A repaint asked for inside a repaint (a snipe tick while an alert restores
// the window) runs after it: the change being alerted is not alerted again.
TEST(RepaintReentry, RepaintInsideARepaintRunsAfterIt) {
  MainWindowFixture f;
  // A minimised window makes the alert restore it. duringRestore then asks for a repaint inside
  // the outer repaint. The repaint runs twice, yet the one change is alerted once.
  f.view.minimised = true;
  f.add(QStringLiteral("1"), [](Auction& a) { a.setBidsChangeFlag(true); });
  f.add(QStringLiteral("2"));
  int inner = 0;
  f.view.duringRestore = [&] {
    ++inner;
    f.cycle.PopulateGrid();
  };
  f.cycle.PopulateGrid();
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(f.alerts.alerts().lines().size(), 1);  // one change, one alert
  EXPECT_EQ(f.grid.rowCount(), 2);
  EXPECT_EQ(f.view.repaints, 2);
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// A dead sign-in found during the reads is told after the refresh, with the
// grid repainted, and once a run however often it is found again.
TEST(SignInAgain, ToldOnceARunAfterTheRefresh) {
  TestEnvironment env;
  SignInAgainNotice notice;
  TwoAuctionsWithHookedReads f;
  AuctionsGridModel grid;
  RefreshCycle cycle({.grid = &grid,
                      .auctions = [&] { return &f.list; },
                      .signInNotice = &notice,
                      .messageBox = &env.messageBox});
  // Both reads of each refresh report a dead sign-in. Across two refreshes, four reads happen but
  // the message box appears only once, and only after the first refresh's two reads are done.
  f.operations.during = [&] { notice.report(); };
  int readsWhenShown = -1;
  env.messageBox.onShow = [&] { readsWhenShown = f.operations.reads; };
  cycle.refreshNow();
  cycle.refreshNow();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(readsWhenShown, 2);
  EXPECT_EQ(env.messageBox.shown[0].title, SignInAgainNotice::title());
  EXPECT_TRUE(env.messageBox.shown[0].text.contains("Marketplace tab"));
  EXPECT_EQ(f.operations.reads, 4);
}

}  // namespace
}  // namespace bw::test
