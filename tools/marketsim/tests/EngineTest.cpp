// The proxy-bidding rules and the scenario's timeline.
#include "Fixture.h"
#include "Market.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using namespace marketsim;

namespace {

// One standing computation with its expected leader, price, reserve state and next minimum, all in
// cents.
struct StandingCase {
  const char* name;
  Cents start;
  Cents reserve;
  std::vector<PlacedBid> bids;
  const char* highBidder;
  Cents price;
  bool reserveMet;
  Cents minimumBid;
};

void PrintTo(const StandingCase& c, std::ostream* os) { *os << c.name; }

class ProxyBidding : public ::testing::TestWithParam<StandingCase> {};

TEST_P(ProxyBidding, PriceLeaderAndNextMinimum) {
  const StandingCase& c = GetParam();
  AuctionSpec spec;
  spec.startPrice = c.start;
  spec.reserve = c.reserve;
  const Standing st = computeStanding(spec, standardIncrements(), c.bids);
  EXPECT_EQ(st.highBidder, c.highBidder);
  EXPECT_EQ(st.price, c.price);
  EXPECT_EQ(st.reserveMet, c.reserveMet);
  EXPECT_EQ(st.minimumBid, c.minimumBid);
}

// Bids are {bidder, max, quantity, order}; on equal maxima the lower order wins. Worked figures:
// b's 12.00 plus the 0.50 increment gives 12.50, with 13.00 next. The same step would pass a's
// 12.20, so the price stops at 12.20. At the boundary, 0.95 plus 0.05 makes 1.00, where the
// increment grows to 0.25. A met reserve lifts the price to 100.00 even though 50.00 plus one
// increment is lower.
INSTANTIATE_TEST_SUITE_P(
    Rules, ProxyBidding,
    ::testing::Values(
        StandingCase{"NoBids", 500, 0, {}, "", 500, true, 500},
        StandingCase{"OneBidPaysTheStart", 500, 0, {{"a", 2000, 1, 1}}, "a", 500, true, 550},
        StandingCase{"SecondMaxPlusIncrement",
                     500,
                     0,
                     {{"a", 2000, 1, 1}, {"b", 1200, 1, 2}},
                     "a",
                     1250,
                     true,
                     1300},
        StandingCase{"NeverAboveTheLeadersMax",
                     500,
                     0,
                     {{"a", 1220, 1, 1}, {"b", 1200, 1, 2}},
                     "a",
                     1220,
                     true,
                     1270},
        StandingCase{"EarlierBidWinsATie",
                     500,
                     0,
                     {{"a", 1500, 1, 1}, {"b", 1500, 1, 2}},
                     "a",
                     1500,
                     true,
                     1550},
        StandingCase{"LaterHigherBidTakesTheLead",
                     500,
                     0,
                     {{"a", 1500, 1, 1}, {"b", 1600, 1, 2}},
                     "b",
                     1550,
                     true,
                     1600},
        StandingCase{"RaisingOwnMaxKeepsThePrice",
                     500,
                     0,
                     {{"a", 1000, 1, 1}, {"a", 3000, 1, 2}},
                     "a",
                     500,
                     true,
                     550},
        StandingCase{"IncrementStepsAtItsBoundary",
                     50,
                     0,
                     {{"a", 5000, 1, 1}, {"b", 95, 1, 2}},
                     "a",
                     100,
                     true,
                     125},
        StandingCase{"ReserveNotMet", 1000, 10000, {{"a", 9000, 1, 1}}, "a", 1000, false, 1050},
        StandingCase{"MetReserveLiftsThePrice",
                     1000,
                     10000,
                     {{"a", 12000, 1, 1}, {"b", 5000, 1, 2}},
                     "a",
                     10000,
                     true,
                     10250}),
    [](const auto& info) { return std::string(info.param.name); });

// Five units go to the highest maxima in turn: sam 2, ann 2, then cat gets only the 1 left and dan
// none. All winners pay cat's 4.50, the lowest winning max, and the next minimum is that plus
// 0.25. With only 2 of 5 units bid for, the price stays at the 4.00 start, which is also the
// minimum.
TEST(DutchAuction, WinnersTakeUnitsInOrderAndPayTheLowestWinningBid) {
  AuctionSpec spec;
  spec.kind = Kind::Dutch;
  spec.quantity = 5;
  spec.startPrice = 400;
  const std::vector<PlacedBid> bids = {
      {"sam", 600, 2, 1}, {"ann", 500, 2, 2}, {"cat", 450, 2, 3}, {"dan", 420, 1, 4}};
  const Standing st = computeStanding(spec, standardIncrements(), bids);
  ASSERT_EQ(st.winners.size(), 3u);
  EXPECT_EQ(st.winners[2].bidder, "cat");
  EXPECT_EQ(st.winners[2].quantity, 1);
  EXPECT_EQ(st.price, 450);
  EXPECT_EQ(st.minimumBid, 475);

  const Standing undersold = computeStanding(spec, standardIncrements(), {{"sam", 600, 2, 1}});
  EXPECT_EQ(undersold.price, 400);
  EXPECT_EQ(undersold.minimumBid, 400);
}

// A rival's "at" counts seconds from the market start, which is the clock offset cut to whole
// seconds. With "at" 10, the market start at +7.000 s and the market clock at +7.250 s, the bid
// lands after 9,750 ms of real time. A bid at exactly the end is recorded as after the end,
// stamped start plus 100 s.
TEST(Timeline, RivalBidsArriveOnTheMarketplaceClock) {
  Scenario scenario =
      parseScenario(R"({"clockOffset": 7.25, "auctions": [{"item": 1, "startPrice": 10,
        "endsIn": 100, "bids": [{"bidder": "early", "max": 20, "at": -5}, {"bidder": "soon", "max": 30, "at": 10},
                                {"bidder": "tooLate", "max": 90, "at": 100}]}]})");
  ManualClock clock(testing_support::kStartMs);
  Market market(scenario, clock);
  EXPECT_EQ(market.startMs(), testing_support::kStartMs + 7000);  // whole seconds
  EXPECT_EQ(market.marketNowMs(), testing_support::kStartMs + 7250);
  EXPECT_EQ(market.standing("1")->highBidder, "early");
  clock.advanceMs(9'749);  // one ms before the rival's bid
  EXPECT_EQ(market.standing("1")->highBidder, "early");
  clock.advanceMs(1);
  EXPECT_EQ(market.standing("1")->highBidder, "soon");
  clock.advanceMs(200'000);
  EXPECT_EQ(market.standing("1")->highBidder, "soon");
  EXPECT_NE(market.stateJson().find("tooLate 90.00 at Dec-11-26 05:01:47 PST: after the end"),
            std::string::npos);
}

// Start 10.00 makes 999 cents too low. After a's 1000, the next minimum is 1050, so 1049 is
// refused. At 60 s the auction has ended and a's lead stands.
TEST(Timeline, BidsBelowTheMinimumOrAfterTheEndAreRefused) {
  ManualClock clock(testing_support::kStartMs);
  Market market(parseScenario(R"({"auctions": [{"item": 1, "startPrice": 10, "endsIn": 60}]})"),
                clock);
  EXPECT_EQ(market.placeBid("1", "a", 999, 1), BidResult::BelowMinimum);
  EXPECT_EQ(market.placeBid("1", "a", 1000, 1), BidResult::Accepted);
  EXPECT_EQ(market.placeBid("1", "b", 1049, 1), BidResult::BelowMinimum);
  clock.advanceMs(60'000);
  EXPECT_EQ(market.placeBid("1", "b", 5000, 1), BidResult::Ended);
  EXPECT_EQ(market.standing("1")->highBidder, "a");
}

// The purchase at 30 s makes the buyer the leader at 45.00, above the 12.00 bid, and every later
// bid gets Ended.
TEST(Timeline, BuyItNowPurchaseEndsTheAuction) {
  ManualClock clock(testing_support::kStartMs);
  Market market(parseScenario(R"({"auctions": [{"item": 1, "startPrice": 10, "endsIn": 600,
        "buyItNow": {"price": 45, "buyer": "quinn", "at": 30}}]})"),
                clock);
  EXPECT_EQ(market.placeBid("1", "a", 1200, 1), BidResult::Accepted);
  clock.advanceMs(30'000);
  const Standing st = *market.standing("1");
  EXPECT_EQ(st.highBidder, "quinn");
  EXPECT_EQ(st.price, 4500);
  EXPECT_EQ(market.placeBid("1", "b", 9000, 1), BidResult::Ended);
}

// Each bad scenario must throw invalid_argument whose message contains the listed fragment, so a
// bad file names its fault.
TEST(Scenario, BadInputIsNamed) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"auctions": [{"endsIn": 5}]})", "numeric \"item\""},
      {R"({"auctions": [{"item": 1}]})", "\"endsIn\""},
      {R"({"auctions": [{"item": 1, "endsIn": 5, "kind": "raffle"}]})", "unknown kind \"raffle\""},
      {R"({"auctions": [{"item": 1, "endsIn": 5, "titel": "x"}]})", "unknown key \"titel\""},
      {R"({"auctions": [{"item": 1, "endsIn": 5}, {"item": 1, "endsIn": 6}]})", "used twice"},
      {R"({"auctions": [{"item": 1, "endsIn": 5, "kind": "dutch"}]})", "quantity"},
      {R"({"auctions": [{"item": 1, "endsIn": 5, "currency": "XYZ"}]})", "\"currency\""},
      {R"({"auctions": [{"item": 1, "endsIn": 5, "bids": [{"bidder": "a"}]}]})", "\"max\""},
      {R"({"increments": [{"from": 1, "step": 0.5}]})", "start at 0"},
      {R"({"faults": [{"match": "x", "kind": "explode"}]})", "\"kind\""},
      {R"({"timePage": {"marker": 3}})", "\"marker\" must be 1 to 2"},
  };
  for (const auto& [json, message] : cases) {
    try {
      parseScenario(json);
      ADD_FAILURE() << json << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// Auctions of invalid kind and those already ended are not counted; every other one must end
// between 5 and 30 minutes after the start, and at least 12 must be running.
TEST(Scenario, DemoScenarioLoadsWithAuctionsEndingWithinHalfAnHour) {
  std::ifstream in(MARKETSIM_DEMO_SCENARIO);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Scenario scenario = parseScenario(text);
  int running = 0;
  for (const AuctionSpec& a : scenario.auctions) {
    if (a.kind == Kind::Invalid || a.endsInMs < 0) continue;
    ++running;
    EXPECT_GE(a.endsInMs, 5 * 60'000) << a.item;
    EXPECT_LE(a.endsInMs, 30 * 60'000) << a.item;
  }
  EXPECT_GE(running, 12);
}

}  // namespace

// Delay rules match on the request; the TimeShow rule gives 100 ms spread by up to 30 either way,
// and the empty match catches every other request at a fixed 40. Over 200 draws, more than 20
// distinct values show the jitter actually varies. Jitter larger than the delay, or a negative
// delay, is rejected.
TEST(Latency, JitterSpreadsEachRequestsDelayWithinItsRange) {
  ManualClock clock(testing_support::kStartMs);
  Market market(parseScenario(R"({"latency": [{"match": "TimeShow", "ms": 100, "jitter": 30},
                                               {"match": "", "ms": 40}]})"),
                clock);
  HttpRequest timePage;
  timePage.method = "GET";
  timePage.path = "/aw-cgi/eBayISAPI.dll";
  timePage.query = "TimeShow";
  HttpRequest other = timePage;
  other.query = "ViewItem&item=1";
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    const int ms = market.admit(timePage).latencyMs;
    EXPECT_GE(ms, 70);
    EXPECT_LE(ms, 130);
    seen.insert(ms);
    EXPECT_EQ(market.admit(other).latencyMs, 40);
  }
  EXPECT_GT(seen.size(), 20u);
  for (const char* bad : {R"({"latency": [{"match": "", "ms": 10, "jitter": 20}]})",
                          R"({"latency": [{"match": "", "ms": -1}]})"})
    EXPECT_THROW(parseScenario(bad), std::invalid_argument) << bad;
}
