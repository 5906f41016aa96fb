// The other pages the tracker reads: time, winners, lists, account pages,
// bid history, home pages, the update server, control, faults.
#include "Fixture.h"
#include "PageReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using testing_support::Sim;

namespace {

// Each case starts its own simulator at startMs and reads the time page once. The expected texts
// show kStartMs as Dec-11-26 05:00:00 marketplace time, so a clockOffset of 7.25 shows 05:00:07
// with the fraction dropped, and −3 shows 04:59:57.
TEST(TimePage, ShowsTheMarketplaceClockInEitherMarkerForm) {
  struct Case {
    const char* scenario;
    std::int64_t startMs;
    const char* shown;
  };
  // The boundary pairs are one second apart. On March 8, 09:59:59 UTC is 01:59:59 at UTC−8, while
  // 10:00:00 is already 03:00:00 at UTC−7. On November 1, 08:59:59 UTC is 01:59:59 at UTC−7, and
  // 09:00:00 falls back to 01:00:00 at UTC−8.
  const Case cases[] = {
      {R"({"clockOffset": 7.25})", testing_support::kStartMs, "Dec-11-26 05:00:07"},
      {R"({"clockOffset": -3, "timePage": {"marker": 2}})", testing_support::kStartMs,
       "Dec-11-26 04:59:57"},
      {R"({"timePage": {"dateForm": "long"}})", testing_support::kStartMs,
       "December 11, 2026 05:00:00"},
      // Daylight time: 2026-07-01 19:00 UTC is 12:00 PDT.
      {R"({})", testing_support::utcMs(2026, 7, 1, 19, 0, 0), "Jul-01-26 12:00:00"},
      // Daylight time starts on the second Sunday of March at 02:00 and ends
      // on the first Sunday of November at 02:00 (2026: March 8, November 1).
      {R"({})", testing_support::utcMs(2026, 3, 8, 9, 59, 59), "Mar-08-26 01:59:59"},
      {R"({})", testing_support::utcMs(2026, 3, 8, 10, 0, 0), "Mar-08-26 03:00:00"},
      {R"({})", testing_support::utcMs(2026, 11, 1, 8, 59, 59), "Nov-01-26 01:59:59"},
      {R"({})", testing_support::utcMs(2026, 11, 1, 9, 0, 0), "Nov-01-26 01:00:00"},
      {R"({})", testing_support::utcMs(2026, 3, 31, 12, 0, 0), "Mar-31-26 05:00:00"},
      {R"({})", testing_support::utcMs(2026, 10, 20, 12, 0, 0), "Oct-20-26 05:00:00"},
  };
  for (const Case& c : cases) {
    Sim sim(c.scenario, c.startMs);
    const std::string page = sim.get("/aw-cgi/eBayISAPI.dll?TimeShow");
    EXPECT_EQ(reader::officialTime(page), c.shown) << c.scenario;
  }
  // officialTime drops the zone, so the PDT label can only be checked on the raw page.
  Sim summer("{}", testing_support::utcMs(2026, 7, 1, 19, 0, 0));
  EXPECT_NE(summer.get("/aw-cgi/eBayISAPI.dll?TimeShow").find("12:00:00 PDT"), std::string::npos);
}

// Three bids of two units each, six in all, meet five units, and the quantities summed from the
// page give 5, not 6. The mixed-case ID Me_Too must come back exactly as typed, in either cell
// form.
TEST(WinnersPage, ListsWinnersWithEitherQuantityCellForm) {
  for (const char* form : {"A", "B"}) {
    Sim sim(
        std::string(R"({"auctions": [{"item": 7, "kind": "dutch", "quantity": 5, "seller": "shop",
            "startPrice": 4, "endsIn": 600, "winnersCellForm": ")") +
        form + R"(",
            "bids": [{"bidder": "sam", "max": 6, "quantity": 2, "at": -70},
                     {"bidder": "Me_Too", "max": 5, "quantity": 2, "at": -50},
                     {"bidder": "cat", "max": 4.5, "quantity": 2, "at": -10}]}]})");
    const std::string page = sim.get("/aw-cgi/eBayISAPI.dll?ViewBidsDutchHighBidder&item=7&ed=");
    EXPECT_EQ(reader::winnerIds(page), (std::vector<std::string>{"sam", "Me_Too", "cat"})) << form;
    EXPECT_EQ(reader::unitsSold(page), 5) << form;
  }
}

// shop sells 10, 12 and 13; 11 belongs to "Shop"; 13 ended a minute before the start. watcher bids
// on 10, 13 and 14 and watches 12 and the invalid 99.
const char* const kLists = R"({
 "accounts": [{"id": "watcher", "password": "pw", "watching": [12, 99]}, {"id": "other", "password": "pw2"}],
 "auctions": [
  {"item": 10, "seller": "shop", "endsIn": 900, "bids": [{"bidder": "watcher", "max": 5, "at": -9}]},
  {"item": 11, "seller": "Shop", "endsIn": 300},
  {"item": 12, "seller": "shop", "endsIn": 600, "bids": [{"bidder": "other", "max": 5, "at": -9}]},
  {"item": 13, "seller": "shop", "endsIn": -60, "bids": [{"bidder": "watcher", "max": 5, "at": -900}]},
  {"item": 14, "seller": "elsewhere", "endsIn": 600, "bids": [{"bidder": "watcher", "max": 5, "at": -9}]},
  {"item": 99, "kind": "invalid"}
 ]})";

TEST(MassAddLists, SellerAndBidderPagesListRunningItems) {
  Sim sim(kLists);
  using Items = std::vector<std::string>;
  // The seller list comes in time-left order, 300, 600 and 900 s. It leaves out the ended 13 and
  // counts "Shop" as shop. rows=2 keeps only the first two. The bidder list shows 14 and 10, again
  // without the ended 13.
  EXPECT_EQ(reader::listedItems(
                sim.get("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems&userid=shop"
                        "&include=0&since=-1&sort=3&rows=0")),
            (Items{"11", "12", "10"}));
  EXPECT_EQ(reader::listedItems(sim.get(
                "/ws/eBayISAPI.dll?ViewSellersOtherItems&include=0&userid=shop&sort=3&rows=2")),
            (Items{"11", "12"}));
  EXPECT_EQ(reader::listedItems(
                sim.get("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems&userid=watcher"
                        "&completed=0&all=1&rows=0")),
            (Items{"14", "10"}));
  // Each item shows twice (number and title, the latter with an anchor); a
  // link after the last row is no item.
  const std::string page =
      sim.get("/ws/eBayISAPI.dll?ViewSellersOtherItems&include=0&userid=shop&sort=3&rows=0");
  // Both searches end at the closing quote, so they find those exact links. The lists read above
  // contain no second 10 and no 0.
  EXPECT_NE(page.find(";item=10#desc\""), std::string::npos);
  EXPECT_NE(page.find(";item=0\""), std::string::npos);
}

TEST(AccountPages, SignInGivesASessionAndTheItemsBeingBidOn) {
  Sim sim(kLists);
  const std::string start = sim.get("/ws/ebayISAPI.dll?MyEbayAccount&userid=watcher");
  EXPECT_NE(start.find("Already an eBay user?"), std::string::npos);
  for (const char* field : {"id=\"userid\"", "id=\"pass\"", "id=\"keepMeSignInOption\""})
    EXPECT_NE(start.find(field), std::string::npos) << field;
  // The sign-in form is the second form of the page.
  const auto firstForm = start.find("<form");
  EXPECT_LT(firstForm, start.find("<form name=\"SignInForm\""));

  // A wrong password gets the error text and no Set-Cookie, so no session starts.
  auto refused =
      sim.request("POST", "/ws/eBayISAPI.dll?SignIn",
                  "MfcISAPICommand=SignInWelcome&userid=watcher&pass=nope&keepMeSignInOption=1");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->body.find("Your sign-in information is not valid"), std::string::npos);
  EXPECT_FALSE(refused->has_header("Set-Cookie"));

  auto accepted =
      sim.request("POST", "/ws/eBayISAPI.dll?SignIn",
                  "MfcISAPICommand=SignInWelcome&userid=watcher&pass=pw&keepMeSignInOption=1");
  ASSERT_TRUE(accepted);
  // A Set-Cookie value is "name=value" followed by attributes after ';'. Only the name=value part
  // is kept and sent back with later requests.
  const std::string cookie = accepted->get_header_value("Set-Cookie")
                                 .substr(0, accepted->get_header_value("Set-Cookie").find(';'));
  const std::string marker = sim.sim->baseUrl() + "/aw-cgi/ebayISAPI.dll?MyeBayItemsBiddingOn";
  const auto link = accepted->body.find(marker);
  ASSERT_NE(link, std::string::npos);
  // The link runs from the marker to the quote that closes its attribute. Its &amp; entities are
  // turned back into &, and the base URL is cut off, leaving a path for sim.get.
  std::string address = accepted->body.substr(link, accepted->body.find('"', link) - link);
  for (std::size_t p; (p = address.find("&amp;")) != std::string::npos;) address.replace(p, 5, "&");
  const std::string target = address.substr(sim.sim->baseUrl().size());

  // The expected list is the bid-on items 10 and 14, then the watched 12. The ended 13 and the
  // invalid 99 do not appear.
  EXPECT_EQ(reader::watchedItems(sim.get(target, cookie)),
            (std::vector<std::string>{"10", "14", "12"}));
  EXPECT_NE(sim.get(target).find("Already an eBay user?"), std::string::npos)
      << "no session, no list";
  EXPECT_EQ(reader::watchedItems(sim.get(target, "simsession=forged")).size(), 0u);
}

TEST(BrowserPages, BidHistoryAndHomePages) {
  Sim sim(kLists);
  const std::string history = sim.get("/aw-cgi/eBayISAPI.dll?ViewBids&item=10");
  EXPECT_NE(history.find("watcher"), std::string::npos);
  // These pages only have to answer 200; an unknown path must give 404.
  for (const char* target :
       {"/", "/search/items/basicsearch.html", "/ws/eBayISAPI.dll?MyEbayLogin"}) {
    auto result = sim.request("GET", target);
    ASSERT_TRUE(result) << target;
    EXPECT_EQ(result->status, 200) << target;
  }
  auto missing = sim.request("GET", "/no/such/page");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

TEST(UpdateServer, ServesTheIniFileInstructionsHelpAndSounds) {
  Sim sim(R"({"update": {"currentVersion": "1.2.0", "earliestCompatible": "1.0.0",
                "upgradeInstructions": "Remove the old version first.",
                "ini": {"URLs": {"HelpURL": "http://help.example/"}, "Extra": {"Key": "Value"}}}})");
  const std::string base = sim.sim->baseUrl();
  // Every ini line ends in CRLF, and the built-in addresses are formed from the running
  // simulator's base URL. The scenario's Extra section comes through as given.
  const std::string ini = sim.get("/BidWarden.ini");
  for (const std::string& line : std::vector<std::string>{
           "[Application]\r\n", "CurrentVersion=1.2.0\r\n", "EarliestCompatible=1.0.0\r\n",
           "IniFile=" + base + "/BidWarden.ini\r\n", "HelpURL=http://help.example/\r\n",
           "UpgradeInstructions=" + base + "/UpgradeInstructions.txt\r\n", "Wave=" + base + "/\r\n",
           "[Extra]\r\nKey=Value\r\n"})
    EXPECT_NE(ini.find(line), std::string::npos) << line;
  EXPECT_EQ(ini.find("HelpURL=" + base), std::string::npos)
      << "the scenario's value replaces the built-in one";
  EXPECT_EQ(sim.get("/UpgradeInstructions.txt"), "Remove the old version first.");
  EXPECT_NE(sim.get("/help").find("Bid Warden Help"), std::string::npos);
  for (const char* sound : {"/alert.wav", "/woohoo.wav"}) {
    const std::string wave = sim.get(sound);
    // A canonical WAV header is 44 bytes, with "RIFF" at offset 0 and "WAVE" then the "fmt " chunk
    // id at offset 8. A file must be longer than the header to carry any sound.
    ASSERT_GT(wave.size(), 44u) << sound;
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  }
}

TEST(Control, StateLogAndAdditionsWhileRunning) {
  Sim sim(R"({"auctions": [{"item": 1, "startPrice": 10, "endsIn": 600}]})");
  // The first logged request. With the two item views below it, the log holds the three entries
  // the log query relies on.
  sim.get("/ws/eBayISAPI.dll?ViewItem&item=1");

  // Auctions can be added while the simulator runs. A new number gives 201, and a reused one gives
  // 400 with "used twice". The new item's end is counted from the current clock: 05:00:00 + 60 s =
  // 05:01:00.
  auto added = sim.request("POST", "/__sim/auctions",
                           R"({"item": 2, "title": "Added later", "endsIn": 60})");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->status, 201);
  auto duplicate = sim.request("POST", "/__sim/auctions", R"({"item": 2, "endsIn": 60})");
  ASSERT_TRUE(duplicate);
  EXPECT_EQ(duplicate->status, 400);
  EXPECT_NE(duplicate->body.find("used twice"), std::string::npos);
  EXPECT_EQ(reader::readItem(sim.get("/ws/eBayISAPI.dll?ViewItem&item=2"), "-").endText,
            "Dec-11-26 05:01:00");

  // A bid posted through the control address. Its 44 beats item 1's start price of 10. The 1 below
  // is refused with a message in the body; the status is not checked.
  auto rival =
      sim.request("POST", "/__sim/bids", R"({"item": 1, "bidder": "late_rival", "max": 44})");
  ASSERT_TRUE(rival);
  EXPECT_NE(rival->body.find("accepted"), std::string::npos);
  EXPECT_EQ(reader::readItem(sim.get("/ws/eBayISAPI.dll?ViewItem&item=1"), "-").highBidder,
            "late_rival");
  auto tooLow = sim.request("POST", "/__sim/bids", R"({"item": 1, "bidder": "cheap", "max": 1})");
  ASSERT_TRUE(tooLow);
  EXPECT_NE(tooLow->body.find("below the minimum"), std::string::npos);

  const std::string state = sim.get("/__sim/state");
  EXPECT_NE(state.find("\"highBidder\": \"late_rival\""), std::string::npos);
  EXPECT_NE(state.find("\"title\": \"Added later\""), std::string::npos);
  // since=2 leaves out the first item view and keeps the third.
  const std::string log = sim.get("/__sim/log?since=2");
  EXPECT_EQ(log.find("\"seq\": 1,"), std::string::npos);
  EXPECT_NE(log.find("\"seq\": 3,"), std::string::npos);
  EXPECT_EQ(state.find("/__sim/"), std::string::npos) << "control requests stay out of the log";
}

TEST(Faults, EmptyFirewallDroppedAndSlowAnswers) {
  // Faults match as substrings of the address. A count of 1 lets a fault act once and then pass
  // later requests through. The ampersand after ViewBids keeps that pattern off longer names such
  // as ViewBidsDutchHighBidder.
  Sim sim(R"({"auctions": [{"item": 1, "endsIn": 600}],
        "faults": [{"match": "item=1", "kind": "empty", "count": 1},
                   {"match": "TimeShow", "kind": "firewall", "count": 1},
                   {"match": "MakeBid", "kind": "drop"},
                   {"match": "ViewBids&", "kind": "slow", "delayMs": 300}]})");
  EXPECT_EQ(sim.get("/ws/eBayISAPI.dll?ViewItem&item=1"), "");
  EXPECT_FALSE(reader::readItem(sim.get("/ws/eBayISAPI.dll?ViewItem&item=1"), "-").invalid)
      << "only once";
  // While the firewall fault is active, the time page reads as firewalled. The next request, with
  // the fault used up, gives a real time.
  EXPECT_TRUE(reader::readItem(sim.get("/aw-cgi/eBayISAPI.dll?TimeShow"), "-").firewall);
  EXPECT_FALSE(reader::officialTime(sim.get("/aw-cgi/eBayISAPI.dll?TimeShow")).empty());
  auto dropped =
      sim.request("POST", "/aw-cgi/eBayISAPI.dll", "MfcISAPICommand=MakeBid&item=1&maxbid=5");
  // This passes whether the connection failed or a body came back without the confirmation text.
  EXPECT_FALSE(dropped && dropped->body.find("Review and confirm") != std::string::npos);

  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(sim.get("/aw-cgi/eBayISAPI.dll?ViewBids&item=1").empty());
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(300));

  // The six entries, in order: the empty and the normal item view, the firewalled and the normal
  // time page, the dropped bid, and the slow history. The dropped bid's outcome shows the
  // simulator issued a confirmation that the client never received.
  const auto log = sim.sim->requestLog();
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].fault, "empty");
  EXPECT_EQ(log[1].fault, "");
  EXPECT_EQ(log[2].fault, "firewall");
  EXPECT_EQ(log[4].fault, "drop");
  EXPECT_EQ(log[4].outcome, "confirm") << "a dropped answer was still acted on";
  EXPECT_EQ(log[5].fault, "slow");
}

}  // namespace

namespace {

// A test that starts the simulator and stops it without a single request
// must not hang in the stop.
TEST(Lifecycle, StopRightAfterStartReturns) {
  // Each of the twenty rounds builds a fresh simulator on the same manual clock, which is never
  // advanced. start must succeed, and stop must return, every time.
  marketsim::ManualClock clock(testing_support::kStartMs);
  for (int round = 0; round < 20; ++round) {
    auto sim = marketsim::Simulator::fromJson("{}", clock);
    ASSERT_TRUE(sim->start(0));
    sim->stop();
  }
}

}  // namespace

namespace {

using Clock = std::chrono::steady_clock;

// The answers a hostile or broken marketplace gives: held, sent elsewhere,
// without end, and a time page that is late or wrong.
const char* const kHostile = R"({
  "accounts": [{"id": "sniper", "password": "secret"}],
  "auctions": [{"item": 1, "seller": "shop", "startPrice": 10, "endsIn": 600}],
  "faults": [{"match": "AcceptBid", "kind": "hold"},
             {"match": "/", "method": "HEAD", "kind": "hold", "delayMs": 400},
             {"match": "MakeBid&item=1&maxbid=11", "kind": "redirect",
              "location": "http://127.0.0.1:9/elsewhere"},
             {"match": "ViewBids&item=1", "kind": "redirect", "status": 302, "location": "/"},
             {"match": "ViewItem&item=1", "kind": "endless"}]})";

// The amount 25 keeps the address clear of the redirect fault on maxbid=11. bidKey pulls the key
// out of the confirmation page.
std::string keyFor(Sim& sim, const std::string& amount) {
  return reader::bidKey(
      sim.post("/aw-cgi/eBayISAPI.dll", "MfcISAPICommand=MakeBid&item=1&maxbid=" + amount));
}

TEST(Faults, HeldAnswerIsActedOnAtArrivalAndWaitsForItsRelease) {
  Sim sim(kHostile);
  const std::string key = keyFor(sim, "25");
  ASSERT_FALSE(key.empty());
  std::string answer;
  std::atomic<bool> answered{false};
  // The AcceptBid answer is held, so the request runs on its own thread. answer is written there
  // and read only after join, which orders the write before the read.
  std::thread accept([&] {
    answer = sim.post("/aw-cgi/eBayISAPI.dll", "MfcISAPICommand=AcceptBid&item=1&key=" + key +
                                                   "&maxbid=25&quant=1&userid=sniper&pass=secret");
    answered = true;
  });
  httplib::Client control("127.0.0.1", sim.sim->port());
  std::string state;
  // A separate client polls the state every 10 ms, at most 200 times (about 2 s), until sniper is
  // the high bidder. This shows the bid took effect on arrival while its answer was still held.
  for (int i = 0; i < 200 && state.find("\"highBidder\": \"sniper\"") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = control.Get("/__sim/state")->body;
  }
  EXPECT_NE(state.find("\"highBidder\": \"sniper\""), std::string::npos) << "taken at arrival";
  // After another 200 ms the thread must still be waiting. The release then answers the held
  // request and reports that one was released.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(answered) << "answered before its release";
  const auto released = control.Post("/__sim/release", "", "application/json");
  ASSERT_TRUE(released);
  EXPECT_EQ(released->body, R"({"released":1})");
  accept.join();
  EXPECT_EQ(reader::classifySecond(answer), 1) << "the answer that was held";
  EXPECT_EQ(sim.sim->requestLog().back().fault, "hold");
}

TEST(Faults, HeldAnswerWithALimitGoesAtItsTimeAndAStopEndsEveryHold) {
  Sim sim(kHostile);
  const auto start = Clock::now();
  // The HEAD on "/" is held for its 400 ms limit and then answered 200. A GET of "/" is not held,
  // because the fault names the HEAD method.
  auto head = sim.client->Head("/");
  ASSERT_TRUE(head);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(400));
  EXPECT_EQ(head->status, 200);
  EXPECT_FALSE(sim.get("/").empty()) << "only HEAD is held";

  // A held answer never keeps the simulator from stopping.
  const std::string key = keyFor(sim, "25");
  // This AcceptBid is held with no time limit, so only stop can end it. If stop left it waiting,
  // join would never return.
  std::thread accept([&] {
    sim.request("POST", "/aw-cgi/eBayISAPI.dll",
                "MfcISAPICommand=AcceptBid&item=1&key=" + key + "&maxbid=25&userid=sniper&pass=x");
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sim.sim->stop();
  accept.join();
}

TEST(Faults, RedirectSendsTheRequestElsewhereWithoutActingOnIt) {
  Sim sim(kHostile);
  // maxbid=11 hits the redirect fault, and with no status given it answers 307. The ViewBids fault
  // sets 302 and a relative location. Both requests are logged, and neither issues a key.
  auto moved =
      sim.request("POST", "/aw-cgi/eBayISAPI.dll", "MfcISAPICommand=MakeBid&item=1&maxbid=11");
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->status, 307);
  EXPECT_EQ(moved->get_header_value("Location"), "http://127.0.0.1:9/elsewhere");
  auto history = sim.request("GET", "/aw-cgi/eBayISAPI.dll?ViewBids&item=1");
  ASSERT_TRUE(history);
  EXPECT_EQ(history->status, 302);
  EXPECT_EQ(history->get_header_value("Location"), "/");
  const auto log = sim.sim->requestLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].fault, "redirect");
  EXPECT_EQ(log[0].outcome, "redirect") << "no key was issued";
}

TEST(Faults, EndlessAnswerStreamsUntilTheClientOrTheSimulatorStops) {
  Sim sim(kHostile);
  std::size_t received = 0;
  std::string start;
  // The callback keeps about the first 4 KiB for reading and counts every byte. It returns false
  // once 8u << 20 = 8,388,608 bytes have arrived, which ends the download.
  auto endless = sim.client->Get("/ws/eBayISAPI.dll?ViewItem&item=1",
                                 [&](const char* data, std::size_t length) {
                                   if (start.size() < 4096) start.append(data, length);
                                   received += length;
                                   return received < (8u << 20);
                                 });
  EXPECT_GE(received, 8u << 20);
  // The page text arrives before the endless tail, so the kept start still holds a readable title.
  EXPECT_FALSE(reader::readItem(start, "-").title.empty()) << "the page comes first";

  std::atomic<bool> reading{true};
  // This client accepts data forever, so only stopping the simulator can end its Get. reading
  // turning false after join shows the call returned.
  std::thread streaming([&] {
    httplib::Client client("127.0.0.1", sim.sim->port());
    client.Get("/ws/eBayISAPI.dll?ViewItem&item=1", [](const char*, std::size_t) { return true; });
    reading = false;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sim.sim->stop();
  streaming.join();
  EXPECT_FALSE(reading);
}

TEST(Faults, AddedWhileRunningThroughTheControlAddress) {
  Sim sim(R"({"auctions": [{"item": 1, "endsIn": 600}]})");
  httplib::Client control("127.0.0.1", sim.sim->port());
  // Faults can be added while the simulator runs. A count of 1 gives one empty answer, then normal
  // pages again. A redirect without a location is refused with 400.
  auto added = control.Post("/__sim/faults", R"({"match": "item=1", "kind": "empty", "count": 1})",
                            "application/json");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->status, 201);
  EXPECT_EQ(sim.get("/ws/eBayISAPI.dll?ViewItem&item=1"), "");
  EXPECT_FALSE(sim.get("/ws/eBayISAPI.dll?ViewItem&item=1").empty());
  auto refused = control.Post("/__sim/faults", R"({"kind": "redirect"})", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400) << "a redirect needs its location";
}

TEST(TimePage, ShiftedAndLateAsTheScenarioOrTheControlAddressSays) {
  // The shift is in seconds: 18000 s is five hours, so 05:00:00 shows as 10:00:00. delayMs holds
  // the answer at least 300 ms.
  Sim sim(R"({"timePage": {"shift": 18000, "delayMs": 300}})");
  const auto start = Clock::now();
  EXPECT_EQ(reader::officialTime(sim.get("/aw-cgi/eBayISAPI.dll?TimeShow")), "Dec-11-26 10:00:00");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(300));

  httplib::Client control("127.0.0.1", sim.sim->port());
  // Now the shift is −2.5 s with no delay. After the 3000 ms advance the clock is 05:00:03, the
  // shifted time is 05:00:00.5, and the page shows 05:00:00. A shift that is not a number is
  // refused with 400.
  ASSERT_TRUE(
      control.Post("/__sim/timepage", R"({"shift": -2.5, "delayMs": 0})", "application/json"));
  sim.advance(3000);
  EXPECT_EQ(reader::officialTime(sim.get("/aw-cgi/eBayISAPI.dll?TimeShow")), "Dec-11-26 05:00:00");
  auto refused = control.Post("/__sim/timepage", R"({"shift": "late"})", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
}

}  // namespace
