// Bids through the published APIs as the program places them (the bid
// dialog and the scheduler call Program::bids()): each documented outcome
// in the classic result codes, the rehearsal, a lost answer settled from
// the user's own standing, a token that runs out at the bid, and the
// one-time word on keys that may not bid.
#include <gtest/gtest.h>

#include <QDir>

#include "app/Program.h"
#include "app/StartupSettings.h"
#include "bidding/SnipeScheduler.h"
#include "core/ProcessState.h"
#include "core/ProgramSettings.h"
#include "model/Auction.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

// This scenario body is shared by every test here. demo_bidder is blocked by grumpy and sells 6007
// itself, and newcomer is not registered. Each auction sets up one outcome: a reserve on 6002, a
// rival's 40.00 maximum on 6003, a 30-second end on 6004, an outright purchase early on 6005, a
// euro listing on 6008, a fixed-price listing on 6009 and a long run on 6010.
const char* kAuctions = R"(
  "accounts": [ { "id": "demo_bidder", "password": "demo", "blockedBy": ["grumpy"] },
                { "id": "newcomer", "password": "new", "registered": false } ],
  "auctions": [
    { "item": 6001, "title": "Brass Lamp", "seller": "tavern", "startPrice": 10.00, "endsIn": 600 },
    { "item": 6002, "title": "Oak Chest", "seller": "tavern", "startPrice": 10.00, "reserve": 50.00,
      "endsIn": 600 },
    { "item": 6003, "title": "Tin Whistle", "seller": "tavern", "startPrice": 10.00, "endsIn": 600,
      "bids": [ { "bidder": "rival", "max": 40.00, "at": -60 } ] },
    { "item": 6004, "title": "Old Map", "seller": "tavern", "startPrice": 10.00, "endsIn": 30 },
    { "item": 6005, "title": "Clay Jug", "seller": "tavern", "startPrice": 10.00, "endsIn": 600,
      "buyItNow": { "price": 30.00, "buyer": "quick", "at": 5 } },
    { "item": 6006, "title": "Iron Key", "seller": "grumpy", "startPrice": 10.00, "endsIn": 600 },
    { "item": 6007, "title": "Own Vase", "seller": "demo_bidder", "startPrice": 10.00, "endsIn": 600 },
    { "item": 6008, "title": "Silver Spoon", "seller": "berlin", "currency": "EUR",
      "startPrice": 10.00, "endsIn": 600 },
    { "item": 6009, "title": "Glass Bead", "kind": "fixedPrice", "seller": "tavern",
      "startPrice": 10.00, "endsIn": 600 },
    { "item": 6010, "title": "Long Rope", "seller": "tavern", "startPrice": 10.00, "endsIn": 8000 }
  ])";

// Wraps the auctions in braces and appends the general scenario entries and the API entries. Both
// default to an empty JSON array.
std::string scenario(const std::string& apiFaults, const std::string& faults = "[]") {
  return std::string("{") + kAuctions + R"(, "faults": )" + faults + R"(, "api": { "faults": )" +
         apiFaults + "} }";
}

// Each instance owns its own simulated marketplace. The Identities/EbayID setting is stored before
// useApis, and GetSettings runs after both. Cases that construct several of these never share
// state.
struct ApiBidding {
  explicit ApiBidding(const std::string& apiFaults = "[]", const QString& user = "demo_bidder",
                      const QString& password = "demo", const std::string& faults = "[]",
                      const LocaleInfo& locale = LocaleInfo::enUS())
      : market(scenario(apiFaults, faults), locale) {
    market.env.settings.setValue("Identities", "EbayID", user);
    market.useApis(user, password);
    GetSettings(market.env.program().clockSynchronizer());
  }
  Program& program() { return market.env.program(); }
  // Builds the record a bid dialog would leave: site 1, the item number, quantity 1 and the
  // bidding user. The amount is always parsed with the US locale, even when the marketplace
  // fixture uses another locale, so "12.50" means twelve and a half.
  Auction arranged(const char* number, const char* amount, const QString& user = "demo_bidder") {
    Auction auction;
    auction.setAuctionSite(1);
    auction.setNumber(QString::fromLatin1(number));
    auction.setMyBidAmount(Money::fromText(QString::fromLatin1(amount), LocaleInfo::enUS()));
    auction.setMyBidQuantity(1);
    auction.setMyBidUserID(user);
    return auction;
  }
  // Signs in without the bidding scope, as `bwinspect signin --public` does.
  void signInWithoutBidding() {
    // Asks for the public scope alone, so the session that results carries no bidding scope. The
    // consent landing address is pasted back with the same state "s", and the program reconnects
    // afterwards.
    const QStringList scopes{marketplace::kPublicScope};
    auto apis = program().publishedApis();
    const QString landed =
        market.consentLanding(apis->session().consentAddress(scopes, "s"), "demo_bidder", "demo");
    ASSERT_TRUE(apis->session().signIn(landed, "s", scopes).ok());
    program().reconnect();
  }
  // Returns true when any log line contains the text as a substring, so partial messages can be
  // checked.
  bool logSays(const QString& text) const {
    for (const QString& line : market.env.logMessages())
      if (line.contains(text)) return true;
    return false;
  }
  // Counts the requests the simulator logged under this command over the whole life of the
  // fixture, not only since the last call.
  int sent(const char* call) const {
    int n = 0;
    for (const marketsim::RequestLogEntry& e : market.sim->requestLog())
      n += e.command == call ? 1 : 0;
    return n;
  }
  SimulatedMarketplace market;
};

TEST(ApiBids, AnImmediateBidGivesTheClassicResultOfEachOutcome) {
  // Each row is run on a fresh fixture. 6004 ends after 30 seconds and is waited 60, and 6005 is
  // bought outright before its 10-second wait ends. The fixed-price 6009 counts as an ended
  // auction. The sign-in-dead row waits two hours so the user token needs a refresh, and the
  // refresh is refused, so no bid request ever leaves: 0 sent.
  const struct {
    const char* name;
    const char* item;
    const char* amount;
    std::string apiFaults;
    const char* user;
    const char* password;
    std::int64_t waitMs;
    int code;
    const char* status;  // the auction's status afterwards
    int bidsSent;        // placeProxyBid requests that reached the simulator
  } cases[] = {
      {"high bidder", "6001", "20.00", "[]", "demo_bidder", "demo", 0, BidResult::HighBidder,
       BidStatus::Placed, 1},
      {"outbid", "6003", "20.00", "[]", "demo_bidder", "demo", 0, BidResult::Outbid,
       BidStatus::Outbid, 1},
      {"reserve not met", "6002", "20.00", "[]", "demo_bidder", "demo", 0, BidResult::ReserveNotMet,
       BidStatus::Placed, 1},
      {"amount too low", "6001", "5.00", "[]", "demo_bidder", "demo", 0, BidResult::BadAmount, "",
       1},
      {"ended", "6004", "20.00", "[]", "demo_bidder", "demo", 60'000, BidResult::AuctionEnded, "",
       1},
      {"ended by buy it now", "6005", "20.00", "[]", "demo_bidder", "demo", 10'000,
       BidResult::EndedByBuyItNow, "", 1},
      {"no such auction", "6009", "20.00", "[]", "demo_bidder", "demo", 0, BidResult::AuctionEnded,
       "", 1},
      {"blocked by the seller", "6006", "20.00", "[]", "demo_bidder", "demo", 0,
       BidResult::BidderBlocked, "", 1},
      {"the seller's own", "6007", "20.00", "[]", "demo_bidder", "demo", 0,
       BidResult::BidderBlocked, "", 1},
      {"not registered", "6001", "20.00", "[]", "newcomer", "new", 0, BidResult::BidderBlocked, "",
       1},
      {"no access to the API", "6001", "20.00",
       R"([ { "call": "placeProxyBid", "kind": "noBiddingAccess" } ])", "demo_bidder", "demo", 0,
       BidResult::BadUserOrPassword, "", 1},
      {"sign-in dead", "6001", "20.00", R"([ { "call": "token", "kind": "revokedRefreshToken" } ])",
       "demo_bidder", "demo", 7'200'000, BidResult::BadUserOrPassword, "", 0},
      {"anything else", "6001", "20.00",
       R"([ { "call": "placeProxyBid", "kind": "serverError", "count": 1 } ])", "demo_bidder",
       "demo", 0, BidResult::Unknown, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ApiBidding p(c.apiFaults, c.user, c.password);
    Auction auction = p.arranged(c.item, c.amount, c.user);
    // Time moves before the bid, so the expiry rows meet the auction or the token already in the
    // state the row expects.
    p.market.advance(c.waitMs);
    EXPECT_EQ(p.program().bids().PlaceBid(auction), c.code);
    // Rows with an empty status expect the bid to leave none; trimmed() drops any padding around
    // the stored status.
    EXPECT_EQ(auction.MyBidStatus().trimmed(), c.status);
    EXPECT_EQ(p.sent("placeProxyBid"), c.bidsSent);
    // The status bar and the log say what the classic bid says.
    EXPECT_TRUE(p.logSays("Done placing bid for auction " + auction.Number() + ' ' +
                          bidResultMessage(c.code, auction.Number())));
  }
}

// Uses three separate fixtures. The log must carry the guidance for a refusal for want of access
// and for a dead sign-in. An unclassified server error must leave exactly one problem page for the
// item.
TEST(ApiBids, WhatTheUserMustDoAndAnUnknownRefusalAreKept) {
  ApiBidding noAccess(R"([ { "call": "placeProxyBid", "kind": "noBiddingAccess" } ])");
  Auction lamp = noAccess.arranged("6001", "20.00");
  noAccess.program().bids().PlaceBid(lamp);
  EXPECT_TRUE(noAccess.logSays("opens it only to applications it has approved"));

  ApiBidding dead(R"([ { "call": "token", "kind": "revokedRefreshToken" } ])");
  dead.market.advance(7'200'000);
  Auction other = dead.arranged("6001", "20.00");
  dead.program().bids().PlaceBid(other);
  EXPECT_TRUE(dead.logSays("sign in again"));
  // A dead sign-in found by a bid reaches the window's one-time message too.
  EXPECT_TRUE(dead.program().signInNotice().take().has_value());

  // Anything the documents do not list is kept as a problem page.
  ApiBidding broken(R"([ { "call": "placeProxyBid", "kind": "serverError", "count": 1 } ])");
  Auction third = broken.arranged("6001", "20.00");
  EXPECT_EQ(broken.program().bids().PlaceBid(third), BidResult::Unknown);
  // The glob matches any suffix after the item number, so a count of exactly one means one page
  // was written for this single bid.
  const QStringList pages =
      QDir(broken.market.env.dataFolder()).entryList({"BidProblem6001_*.htm"}, QDir::Files);
  ASSERT_EQ(pages.size(), 1);
  QFile page(broken.market.env.dataFolder() + pages.front());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains("internal system"));
}

// The amount leaves with a point, in the listing's currency, whatever the
// locale writes; a bid on several units is not sent.
TEST(ApiBids, TheAmountLeavesWithAPointInTheListingsCurrency) {
  // A German locale would write a comma, but the request body must carry 12.50 with a point and
  // the listing's EUR.
  ApiBidding p("[]", "demo_bidder", "demo", "[]", LocaleInfo::deDE());
  Auction spoon = p.arranged("6008", "12.50");
  EXPECT_EQ(p.program().bids().PlaceBid(spoon), BidResult::HighBidder);
  const std::vector<marketsim::RequestLogEntry> log = p.market.sim->requestLog();
  const auto bid = std::find_if(log.begin(), log.end(), [](const marketsim::RequestLogEntry& e) {
    return e.command == "placeProxyBid";
  });
  ASSERT_NE(bid, log.end());
  EXPECT_NE(bid->body.find(R"("currency":"EUR")"), std::string::npos) << bid->body;
  EXPECT_NE(bid->body.find(R"("value":"12.50")"), std::string::npos) << bid->body;
  // The item id v1|6008|0 travels inside the path, with its bars percent-encoded as %7C.
  EXPECT_EQ(bid->target, "/buy/offer/v1_beta/bidding/v1%7C6008%7C0/place_proxy_bid");

  Auction several = p.arranged("6001", "20.00");
  // A bid on two units is turned down before any request leaves. The result is NotAttempted, and
  // the count stays at the single euro bid.
  several.setMyBidQuantity(2);
  EXPECT_EQ(p.program().bids().PlaceBid(several), BidResult::NotAttempted);
  EXPECT_EQ(p.sent("placeProxyBid"), 1);
}

// A token that runs out by the time the snipe is due, or that the
// marketplace refuses as expired, is renewed and the bid placed once.
TEST(ApiBids, AnExpiredTokenAtTheBidIsRenewedWithoutLosingTheBid) {
  ApiBidding expired;
  Auction lamp = expired.arranged("6010", "20.00");
  // Waits two hours less two minutes. The user token issued at sign-in then has only two minutes
  // left, so placing the bid must renew it first.
  expired.market.advance(7'200'000 - 120'000);
  // Token requests are counted before the bid, so the check sees at least one new one during
  // PlaceBid, still with a single bid request.
  const int tokensBefore = expired.sent("token");
  EXPECT_EQ(expired.program().bids().PlaceBid(lamp), BidResult::HighBidder);
  EXPECT_GT(expired.sent("token"), tokensBefore);
  EXPECT_EQ(expired.sent("placeProxyBid"), 1);

  // Here the simulator refuses the first placeProxyBid as expired. After renewal the one bid must
  // stand, with demo_bidder as the high bidder.
  ApiBidding refused(R"([ { "call": "placeProxyBid", "kind": "expiredToken", "count": 1 } ])");
  Auction chest = refused.arranged("6001", "20.00");
  EXPECT_EQ(refused.program().bids().PlaceBid(chest), BidResult::HighBidder);
  EXPECT_EQ(refused.market.auctionState("6001").value("highBidder").toString(), "demo_bidder");
}

// The bid left and its answer was lost: the outcome is unknown, and the
// next read settles it from the user's own standing without a second bid.
TEST(ApiBids, ALostAnswerIsSettledFromTheUsersStandingAndNeverResent) {
  // Drops the answer to the first request whose path matches place_proxy_bid. The bid reaches the
  // simulator, but no reply comes back.
  ApiBidding p("[]", "demo_bidder", "demo",
               R"([ { "match": "place_proxy_bid", "kind": "drop", "count": 1 } ])");
  Auction lamp = p.arranged("6001", "20.00");
  int placing = 0;
  // The callback runs as the bid leaves. It counts its calls and sets Placing, so the test can see
  // that it ran once and that the unknown outcome then replaced that status.
  const int code = p.program().bids().placeBidOnce(lamp, [&placing](Auction& a) {
    ++placing;
    a.setMyBidStatus(QLatin1String(BidStatus::Placing));
  });
  EXPECT_EQ(code, BidResult::OutcomeUnknown);
  EXPECT_EQ(placing, 1);
  EXPECT_EQ(lamp.MyBidStatus().trimmed(), BidStatus::OutcomeUnknown);
  EXPECT_TRUE(p.logSays("left but no answer came"));

  // The next data update settles the outcome with a single getBidding read, which finds
  // demo_bidder high bidder. No second placeProxyBid is sent.
  ASSERT_TRUE(p.program().auctionOperations().UpdateAuctionData(lamp));
  EXPECT_EQ(lamp.HighBidder(), "demo_bidder");
  EXPECT_EQ(p.sent("placeProxyBid"), 1);
  EXPECT_EQ(p.sent("getBidding"), 1);
}

// Collects every alert raised, in order, so a test can count them and read the first.
struct Alerts final : IAlertSink {
  void RaiseAlert(const QString& message) override { raised << message; }
  QStringList raised;
};

// What can be checked without bidding, with the classic rehearsal's alert.
TEST(ApiBids, ARehearsalChecksTokenListingAmountAndCurrency) {
  // currency is what the record holds from its last read. 6008 is in EUR, so a USD record counts
  // as a changed currency and gives BadAmount. 6099 is absent from the scenario and 6009 is
  // fixed-price, and both rehearse as AuctionEnded. An amount of 5.00 is below the start price of
  // 10.00.
  const struct {
    const char* name;
    const char* item;
    const char* amount;
    const char* currency;  // the record's, as the last read left it
    bool biddingScope;
    int code;
  } cases[] = {
      {"would be taken", "6001", "20.00", "USD", true, 0},
      {"below the minimum", "6001", "5.00", "USD", true, BidResult::BadAmount},
      {"currency changed", "6008", "20.00", "USD", true, BidResult::BadAmount},
      {"no auction", "6009", "20.00", "USD", true, BidResult::AuctionEnded},
      {"unknown item", "6099", "20.00", "USD", true, BidResult::AuctionEnded},
      {"sign-in without bidding", "6001", "20.00", "USD", false, BidResult::BadUserOrPassword},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The row without a bidding scope starts from an empty user and then signs in with the public
    // scope only.
    ApiBidding p("[]", c.biddingScope ? "demo_bidder" : "");
    if (!c.biddingScope) p.signInWithoutBidding();
    Auction auction = p.arranged(c.item, c.amount);
    auction.setAuctionCurrency(QString::fromLatin1(c.currency));
    Alerts alerts;
    // The scheduler receives the program's bid placer and this alert sink. A rehearsal must never
    // send placeProxyBid, and the last check of the loop holds it to that.
    SnipeScheduler scheduler({.placer = &p.program().bids(), .alerts = &alerts});
    EXPECT_EQ(scheduler.rehearse(auction), c.code);
    EXPECT_TRUE(p.logSays(QStringLiteral("Rehearsal of item %1: ").arg(c.item)));
    EXPECT_TRUE(p.logSays(QStringLiteral(" (code %1)").arg(c.code)));
    // Only a failing rehearsal raises an alert, exactly one, and it names the auction's number.
    EXPECT_EQ(alerts.raised.size(), c.code == 0 ? 0 : 1);
    if (c.code != 0) {
      EXPECT_TRUE(alerts.raised.front().startsWith("Rehearsal of your pending bid on auction " +
                                                   auction.Number()));
    }
    EXPECT_EQ(p.sent("placeProxyBid"), 0);
  }
}

// Production keys whose sign-in leaves out bidding hear it once, when a
// bid is arranged; keys that may bid, the sandbox and the pages never.
TEST(ApiBids, KeysThatMayNotBidAreToldOnceWhenABidIsArranged) {
  // The explanation is given once and is empty on the next ask. Before any sign-in nothing is
  // known, so it is empty too.
  ApiBidding p("[]", "");
  EXPECT_TRUE(p.program().biddingAccessExplanation().isEmpty()) << "not signed in: not known";
  p.signInWithoutBidding();
  EXPECT_EQ(p.program().biddingAccessExplanation(), BiddingAccessNotice::text());
  EXPECT_TRUE(p.program().biddingAccessExplanation().isEmpty());
  // New keys are told again.
  p.market.env.environment.insert("BIDWARDEN_API_CLIENT_ID", "another-client");
  p.program().reconnect();
  EXPECT_FALSE(p.program().biddingAccessExplanation().isEmpty());

  // A default fixture signs in with bidding, so there is nothing to explain.
  ApiBidding full;
  EXPECT_TRUE(full.program().biddingAccessExplanation().isEmpty());
  // A bid refused for want of access makes it known.
  ApiBidding refused(R"([ { "call": "placeProxyBid", "kind": "noBiddingAccess" } ])");
  Auction lamp = refused.arranged("6001", "20.00");
  refused.program().bids().PlaceBid(lamp);
  EXPECT_EQ(refused.program().biddingAccessExplanation(), BiddingAccessNotice::text());

  // In the sandbox environment the notice never appears, even without the bidding scope.
  // GetSettings rereads the environment setting before the sign-in.
  ApiBidding sandbox("[]", "");
  sandbox.market.env.settings.setValue("Marketplace", "Environment", "sandbox");
  GetSettings(sandbox.program().clockSynchronizer());
  sandbox.signInWithoutBidding();
  EXPECT_TRUE(sandbox.program().biddingAccessExplanation().isEmpty());
}

}  // namespace
}  // namespace bw::test
