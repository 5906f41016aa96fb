// The program on the published APIs, as Program wires them: what the user
// and the log are told when the marketplace refuses, and the standing,
// clock and lists that come through the seam.
#include <gtest/gtest.h>

#include "app/Program.h"
#include "app/StartupSettings.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

std::string scenario(const std::string& apiFaults) {
  return R"({
  "accounts": [ { "id": "demo_bidder", "password": "demo", "watching": [5002] } ],
  "auctions": [
    { "item": 5001, "title": "Pewter Tankard", "seller": "tavern", "startPrice": 4.00, "endsIn": 600,
      "bids": [ { "bidder": "demo_bidder", "max": 9.00, "at": -60 } ] },
    { "item": 5002, "title": "Copper Kettle", "seller": "tavern", "currency": "C $", "startPrice": 7.00,
      "endsIn": 900 }
  ],
  "api": { "faults": )" +
         apiFaults + "} }";
}

struct ApiProgram {
  explicit ApiProgram(const std::string& faults = "[]", bool signIn = true)
      : market(scenario(faults)) {
    market.env.settings.setValue("Identities", "EbayID", "demo_bidder");
    market.useApis(signIn ? QStringLiteral("demo_bidder") : QString());
    GetSettings(market.env.program().clockSynchronizer());
  }
  // One read as the list does it: true when every field was read.
  bool read(Auction& auction) {
    return market.env.program().auctionOperations().UpdateAuctionData(auction);
  }
  bool logSays(const QString& text) const {
    for (const QString& line : market.env.logMessages())
      if (line.contains(text)) return true;
    return false;
  }
  SimulatedMarketplace market;
};

Auction numbered(const char* number) {
  Auction auction;
  auction.setAuctionSite(1);
  auction.setNumber(QString::fromLatin1(number));
  return auction;
}

TEST(ApiWiring, AReadFillsTheRecordAndTheUserLeadsWhereTheApiSaysSo) {
  ApiProgram p;
  Auction tankard = numbered("5001");
  ASSERT_TRUE(p.read(tankard));
  EXPECT_EQ(tankard.Description(), "Pewter Tankard");
  EXPECT_EQ(tankard.Seller(), "tavern");
  EXPECT_EQ(tankard.AuctionCurrency(), "USD");
  EXPECT_EQ(tankard.Bids(), 1);
  // On the bidding list and leading: the user's own ID, so the row is green.
  EXPECT_EQ(tankard.HighBidder(), "demo_bidder");

  // Nobody's standing is known on an auction the user has not bid on; the
  // page form of the currency is kept, so the grid and bid dialog read it.
  Auction kettle = numbered("5002");
  ASSERT_TRUE(p.read(kettle));
  EXPECT_EQ(kettle.HighBidder(), kUnknownHighBidder);
  EXPECT_EQ(kettle.AuctionCurrency(), "C $");
}

// Each refusal ends the read as a failed refresh with a message that says
// what to do; the record keeps what it had.
TEST(ApiWiring, EachRefusalIsToldInPlainWords) {
  const struct {
    const char* name;
    std::string faults;
    const char* item;
    const char* says;
  } cases[] = {
      {"unknown item", "[]", "5999", "The marketplace knows no listing 5999."},
      {"revoked key", R"([ { "call": "token", "kind": "revokedKey" } ])", "5001",
       "The marketplace refused the application keys"},
      {"rate limit", R"([ { "call": "getItemByLegacyId", "kind": "rateLimit", "count": 1 } ])",
       "5001", "Marketplace call limit reached: next call in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reading needs no sign-in: the keys alone get the application token.
    ApiProgram p(c.faults, false);
    Auction auction = numbered(c.item);
    EXPECT_FALSE(p.read(auction));
    EXPECT_TRUE(p.logSays(QString::fromLatin1(c.says)));
  }
}

TEST(ApiWiring, ARateLimitHoldsBackTheNextCallsUntilItsWaitIsOver) {
  ApiProgram p(R"([ { "call": "getItemByLegacyId", "kind": "rateLimit", "count": 1 } ])");
  Auction auction = numbered("5001");
  EXPECT_FALSE(p.read(auction));
  EXPECT_FALSE(p.read(auction));
  EXPECT_TRUE(p.logSays("Not asking for item 5001: Marketplace call limit reached"));
  p.market.advance(61'000);
  EXPECT_TRUE(p.read(auction));
}

TEST(ApiWiring, TheUserTokenIsRefreshedAndADeadSignInAsksForANewOne) {
  ApiProgram refreshed;
  refreshed.market.advance(7'200'000);  // the user token has run out
  const ItemList watched = refreshed.market.env.program().marketplace().watchList();
  ASSERT_TRUE(watched.ok) << watched.message.toStdString();
  EXPECT_EQ(watched.numbers, QStringList{"5002"});

  ApiProgram revoked(R"([ { "call": "token", "kind": "revokedRefreshToken" } ])");
  revoked.market.advance(7'200'000);
  const ItemList refused = revoked.market.env.program().marketplace().watchList();
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(refused.message.contains("sign in again")) << refused.message.toStdString();
  // The window is told once a run, whichever connection object finds it.
  Program& program = revoked.market.env.program();
  EXPECT_TRUE(program.signInNotice().take().has_value());
  EXPECT_FALSE(program.signInNotice().take().has_value());
  program.reconnect();
  EXPECT_FALSE(program.marketplace().watchList().ok);
  EXPECT_FALSE(program.signInNotice().take().has_value());
}

TEST(ApiWiring, MassAddBySellerNeedsKeywordsAndByBidderIsNotOffered) {
  ApiProgram p;
  IMarketplace& marketplace = p.market.env.program().marketplace();
  EXPECT_FALSE(marketplace.offersBidderLists());
  EXPECT_FALSE(marketplace.sellerAuctions("tavern", "").ok);
  const ItemList found = marketplace.sellerAuctions("tavern", "pewter");
  ASSERT_TRUE(found.ok) << found.message.toStdString();
  EXPECT_EQ(found.numbers, QStringList{"5001"});
}

}  // namespace
}  // namespace bw::test
