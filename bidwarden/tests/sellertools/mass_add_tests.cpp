/*
 * Tests the mass-add dialog's logic: scanning list and watch pages for item numbers, building the
 * listing address for each source, enabling OK and laying out the form, and adding the found
 * auctions against the simulated marketplace. The market tests drive MassAddLogic through one
 * recording object that serves as both its host and its view, so stops and restarts of the refresh
 * timer, grid repaints, the busy state and progress texts can all be checked. The message box
 * answers Yes unless a test changes it, so each offer to add is accepted.
 */
#include <gtest/gtest.h>
#include "core/MyDictionary.h"
#include "core/ProcessState.h"
#include "core/ProfitInfo.h"
#include "model/Auction.h"
#include "sellertools/MassAdd.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

// 101 appears twice, once with an anchor; 102 is split by a line break; 103 appears only with an
// anchor; 104 is already known; a ReportListing link follows the table. Only 101, 102 and 103 are
// found, once each, in page order.
TEST(MassAddScan, ListPageTakesEachNewNumberOnceAsWritten) {
  const QString page = QStringLiteral(
      "<table><tr><td><a href=\"x?ViewItem&amp;item=101\">101</a></td>"
      "<td><a href=\"x?ViewItem&amp;item=101#desc\">again</a></td></tr>\r\n"
      "<tr><td><a href=\"x?ViewItem&amp;item=10\r\n2\">split</a></td>"
      "<td><a href=\"x?ViewItem&amp;item=103#desc\">anchor only</a></td>"
      "<td><a href=\"x?ViewItem&amp;item=104\">known</a></td></TR></table>"
      "<a href=\"x?ReportListing&amp;item=0\">after the last row</a>");
  // The predicate tells which numbers are already in the list; those are skipped.
  const QStringList found = scanListPage(page, [](const QString& n) { return n == "104"; });
  EXPECT_EQ(found, (QStringList{"101", "102", "103"}));
}

TEST(MassAddScan, WatchPageStopsAtTheMaximumAndSkipsWhatIsNotANumber) {
  const QString page = QStringLiteral(
      "<a href=\"v?ViewItem&amp;item=201\"></a><a href=\"v?ViewItem&amp;item=201\"></a>"
      "<a href=\"v?ViewItem&amp;item=abc\"></a><a href=\"v?ViewItem&amp;item=202\"></a>"
      "<a href=\"v?ViewItem&amp;item=203\"></a><a href=\"v?ViewItem&amp;item=204\"></a>");
  MyDictionary taken;
  // With a maximum of 3, 201 is taken once, abc is not a number and 202 is known, so 201, 203 and
  // 204 fill the three places.
  scanWatchPage(page, 3, taken, [](const QString& n) { return n == "202"; });
  EXPECT_EQ(taken.Keys(), (QStringList{"201", "203", "204"}));
}

struct AddressCase {
  MassAddLogic::Source source;
  const char* limit;
  const char* id;
  const char* pathAndQuery;
};

// The user ID is trimmed, spaces become plus signs and &, = and ? are percent-encoded; the address
// starts from the Servers/Marketplace setting, and a limit of All uses a different path with
// rows=0.
TEST(MassAddAddress, EveryFormEncodesTheUserId) {
  TestEnvironment env;
  env.settings.setValue("Servers", "Marketplace", "http://sim");
  const AddressCase cases[] = {
      {MassAddLogic::Source::Seller, "25", " tom & jerry ",
       "/ws/eBayISAPI.dll?ViewSellersOtherItems&include=0&userid=tom+%26+jerry&sort=3&rows=25"},
      {MassAddLogic::Source::Seller, "All", "brassworks",
       "/aw-cgi/"
       "eBayISAPI.dll?MfcISAPICommand=ViewListedItems&userid=brassworks&include=0&since=-1&sort=3&"
       "rows=0"},
      {MassAddLogic::Source::Bidder, "All", "a=b?c",
       "/aw-cgi/"
       "eBayISAPI.dll?MfcISAPICommand=ViewBidItems&userid=a%3Db%3Fc&completed=0&all=1&rows=0"},
  };
  for (const AddressCase& c : cases) {
    // No dependencies are needed just to build the address.
    MassAddLogic logic({});
    logic.setSource(c.source);
    logic.setLimit(c.limit);
    logic.setUserId(c.id);
    EXPECT_EQ(str(logic.listAddress()), std::string("http://sim") + c.pathAndQuery);
  }
}

// A blank ID disables OK, and the watch list also needs a non-blank password; the maximum is 1000
// until a numeric limit is set. The layout heights differ between the watch-list and bidder forms.
TEST(MassAddForm, OkNeedsAnIdAndForTheWatchListAPassword) {
  MassAddLogic logic({});
  logic.setUserId("  ");
  EXPECT_FALSE(logic.okEnabled());
  logic.setUserId("demo");
  EXPECT_TRUE(logic.okEnabled());
  logic.setSource(MassAddLogic::Source::WatchList);
  logic.setPassword(" ");
  EXPECT_FALSE(logic.okEnabled());
  logic.setPassword("pw");
  EXPECT_TRUE(logic.okEnabled());
  EXPECT_EQ(logic.maximum(), 1000);
  logic.setLimit("50");
  EXPECT_EQ(logic.maximum(), 50);
  EXPECT_EQ(logic.layout(1800, 1760).dialogHeight, 3855);
  logic.setSource(MassAddLogic::Source::Bidder);
  const auto layout = logic.layout(1800, 1760);
  EXPECT_EQ(layout.dialogHeight, 3450);
  EXPECT_EQ(layout.limitListTop, 1800);
  EXPECT_EQ(layout.okTop, 2280);
}

// The bidder has bid on 5001 and 5003 and watches 5003 and 5004; any request matching item=5002
// meets an empty fault, so adding 5002 fails.
const char* const kScenario = R"({
  "accounts": [ { "id": "demo_bidder", "password": "demo", "watching": [ 5003, 5004 ] } ],
  "auctions": [
    { "item": 5001, "title": "Brass Compass", "seller": "brassworks", "startPrice": 5.00, "endsIn": 3600,
      "bids": [ { "bidder": "demo_bidder", "max": 8.00, "at": -5000 } ] },
    { "item": 5002, "title": "Brass Sextant", "seller": "brassworks", "startPrice": 15.00, "endsIn": 7200 },
    { "item": 5003, "title": "Oak Chest", "seller": "woodshop", "startPrice": 50.00, "endsIn": 3600,
      "bids": [ { "bidder": "demo_bidder", "max": 60.00, "at": -5000 } ] },
    { "item": 5004, "title": "Pine Stool", "seller": "woodshop", "startPrice": 20.00, "endsIn": 3600 }
  ],
  "faults": [ { "match": "item=5002", "kind": "empty" } ]
})";

// One object serves as host and view and records each call; stopRefreshTimer sets running to false
// and returns true.
class RecordingHost final : public MassAddHost, public MassAddView {
 public:
  bool stopRefreshTimer() override {
    running = false;
    return true;
  }
  void restartRefreshTimer() override { running = true; }
  void repopulateGrid() override { ++repaints; }
  void enableRowCommands() override { rowCommands = true; }
  void setBusy(bool b) override { busy = b; }
  void setProgress(const QString& text) override { progress << text; }
  // Does nothing, so the logic runs straight through without pumping events.
  void processEvents() override {}

  bool running = true;
  int repaints = 0;
  bool rowCommands = false;
  bool busy = false;
  QStringList progress;
};

class MassAddMarket : public ::testing::Test {
 protected:
  // The auctions list comes from the simulated program and is owned by the fixture.
  MassAddMarket() {
    auctions = market.env.program().newAuctions(false);
    env.messageBox.answer = IMessageBox::Answer::Yes;
  }
  MassAddLogic logic() {
    return MassAddLogic({.http = &env.http,
                         .messageBox = &env.messageBox,
                         .auctions = auctions.get(),
                         .host = &host,
                         .view = &host,
                         .sleep = {}});
  }
  QStringList titles() const {
    QStringList t;
    for (const auto& shown : env.messageBox.shown) t << shown.title;
    return t;
  }

  // market is declared first because env refers into it and the constructor builds auctions from
  // its program.
  SimulatedMarketplace market{kScenario};
  TestEnvironment& env = market.env;
  std::unique_ptr<Auctions> auctions;
  RecordingHost host;
};

// Two items are found and offered; 5002 fails and is named in the second message, then success is
// reported. Progress counts down to an empty text, and the refresh timer runs again and the row
// commands are enabled afterwards.
TEST_F(MassAddMarket, BySellerAddsWhatItCanAndNamesTheFailures) {
  MassAddLogic m = logic();
  m.setUserId("brassworks");
  EXPECT_TRUE(m.ok());
  EXPECT_TRUE(auctions->Exists("5001"));
  EXPECT_FALSE(auctions->Exists("5002"));
  ASSERT_EQ(env.messageBox.shown.size(), 3u);
  EXPECT_EQ(str(env.messageBox.shown[0].text),
            "2 eBay items found. Do you wish to add these auctions?");
  EXPECT_EQ(str(env.messageBox.shown[1].text),
            "Unable to add 1 item(s). Possible reasons are invalid auction numbers or a problem "
            "with your "
            "internet connection.:\r\n\r\n5002");
  EXPECT_EQ(str(env.messageBox.shown[2].title), "Mass Load Successful");
  EXPECT_EQ(host.progress, (QStringList{"Auctions left to add: 2", "Auctions left to add: 1", ""}));
  EXPECT_TRUE(host.running);
  EXPECT_TRUE(host.rowCommands);
  EXPECT_EQ(auctions->Item("5001")->MyBidStatus(), QString());

  // The next time only the failed one is offered; declining keeps the dialog open.
  env.messageBox.shown.clear();
  env.messageBox.answer = IMessageBox::Answer::No;
  EXPECT_FALSE(m.ok());
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(str(env.messageBox.shown[0].text),
            "One auction found (eBay Item 5002). Do you wish to add this auction?");
  EXPECT_TRUE(env.logMessages().contains("User declined to add."));
  EXPECT_TRUE(host.running);
}

TEST_F(MassAddMarket, ByOwnBidderIdMarksTheAuctionsPlaced) {
  // The stored ID differs in letter case and has a trailing space, yet counts as the user's own,
  // so the bid-on 5001 and 5003 are marked PLACED; 5004, only watched, is not added.
  state().ProgramSettings.EbayID = "Demo_Bidder ";
  MassAddLogic m = logic();
  m.load();
  m.setSource(MassAddLogic::Source::Bidder);
  EXPECT_TRUE(m.ok());
  EXPECT_EQ(auctions->Item("5001")->MyBidStatus(), QStringLiteral("PLACED"));
  EXPECT_EQ(auctions->Item("5003")->MyBidStatus(), QStringLiteral("PLACED"));
  EXPECT_FALSE(auctions->Exists("5004"));

  env.messageBox.shown.clear();
  // A second run finds nothing new and says so in one message.
  EXPECT_FALSE(m.ok());
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(str(env.messageBox.shown[0].text),
            "Either no items were found or none were found that have not already been added.");
}

// The watch list adds 5001, 5003 and 5004, without marking 5001 PLACED; the sign-in is one POST
// with the ID and password, and the sign-in and My-pages requests carry cookies.
TEST_F(MassAddMarket, WatchListSignsInThroughACookieSession) {
  MassAddLogic m = logic();
  m.setSource(MassAddLogic::Source::WatchList);
  m.setUserId("demo_bidder");
  m.setPassword("demo");
  m.setLimit("5");
  EXPECT_TRUE(m.ok());
  for (const char* n : {"5001", "5003", "5004"}) EXPECT_TRUE(auctions->Exists(n)) << n;
  EXPECT_EQ(auctions->Item("5001")->MyBidStatus(), QString());
  bool signedIn = false;
  for (const HttpRequest& r : env.http.requests()) {
    if (r.method == HttpRequest::Method::Post) {
      signedIn = true;
      EXPECT_TRUE(r.body.contains("userid=demo_bidder&pass=demo&keepMeSignInOption=1"))
          << r.body.constData();
    }
    if (r.url.contains("MyEbay") || r.url.contains("MyeBay") || r.url.contains("SignIn")) {
      EXPECT_FALSE(r.cookieJar.isEmpty());
    }
  }
  EXPECT_TRUE(signedIn);
}

TEST_F(MassAddMarket, WatchListStopsAtTheMaximum) {
  MassAddLogic m = logic();
  m.setSource(MassAddLogic::Source::WatchList);
  m.setUserId("demo_bidder");
  m.setPassword("demo");
  m.setLimit("5");
  QString last;
  // GetWatchList returns a list only on success; a maximum of 2 cuts the three watched items down
  // to two.
  const auto all = m.GetWatchList(last, "demo_bidder", "demo", 1000);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->size(), 3);
  const auto two = m.GetWatchList(last, "demo_bidder", "demo", 2);
  ASSERT_TRUE(two);
  EXPECT_EQ(two->size(), 2);
}

// A wrong password gives one critical message and exactly one POST, adds nothing and leaves the
// refresh timer running.
TEST_F(MassAddMarket, WrongPasswordSaysSoOnceWithoutASecondAttempt) {
  MassAddLogic m = logic();
  m.setSource(MassAddLogic::Source::WatchList);
  m.setUserId("demo_bidder");
  m.setPassword("wrong");
  EXPECT_FALSE(m.ok());
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(str(env.messageBox.shown[0].text), "Incorrect user ID and/or password");
  EXPECT_EQ(str(env.messageBox.shown[0].title), "Your sign-in information is not valid");
  EXPECT_EQ(env.messageBox.shown[0].icon, IMessageBox::Icon::Critical);
  int posts = 0;
  for (const HttpRequest& r : env.http.requests()) posts += r.method == HttpRequest::Method::Post;
  EXPECT_EQ(posts, 1);
  EXPECT_TRUE(host.running);
  EXPECT_EQ(auctions->Count(), 0);
}

// Nothing should answer on port 1 of the loopback address; the logic makes two requests, shows one
// message ending in a hint to retry, and clears the busy state.
TEST_F(MassAddMarket, UnreachableWatchListTriesTwiceThenSaysNothingWasFound) {
  env.settings.setValue("Servers", "Marketplace", "http://127.0.0.1:1");
  MassAddLogic m = logic();
  m.setSource(MassAddLogic::Source::WatchList);
  m.setUserId("demo_bidder");
  m.setPassword("demo");
  EXPECT_FALSE(m.ok());
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(env.messageBox.shown[0].text.endsWith(
      "\r\nIf you are certain there are items that should have been found then please try again."));
  EXPECT_EQ(env.http.requests().size(), 2u);
  EXPECT_FALSE(host.busy);
}

// Profit tracking reads the ProfitInfo record in process state: adding 5001 computes its profit,
// and after the profit is cleared, reading the auction again computes it anew.
TEST_F(MassAddMarket, AddingATrackedAuctionAndReadingItAgainComputeItsProfit) {
  ProfitInfoRecord& info = state().ProfitInfo;
  info.TrackingProfit = true;
  info.EBayAuctionCategory = "S";
  info.MinimumOpeningBid = Money::fromWhole(5);
  info.Duration = 7;
  info.InitialQuantity = 1;
  info.SellerCost = Money::fromWhole(2);
  auctions->Add("5001", 1);
  ASSERT_TRUE(auctions->Exists("5001"));
  Auction& compass = *auctions->Item("5001");
  // 5.00 sold: insertion 0.30, final value 5.00 x 5.25%, cost 2.00.
  EXPECT_EQ(compass.CurrentProfit(), Money::fromTenThousandths(24375));

  compass.setCurrentProfit(Money());
  ASSERT_TRUE(compass.UpdateAuctionData(&market.env.program().auctionOperations()));
  // 24375 ten-thousandths is 2.4375, that is 5.00 less 0.30, 0.2625 and 2.00, the same as on
  // adding.
  EXPECT_EQ(compass.CurrentProfit(), Money::fromTenThousandths(24375));
}

}  // namespace
}  // namespace bw::test
