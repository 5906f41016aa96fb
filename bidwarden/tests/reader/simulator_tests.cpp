// The reader and the clock against the marketplace simulator, through real
// HTTP on 127.0.0.1: every kind of page, field by field, and the clock
// brought into step with the simulator's time page.
#include <gtest/gtest.h>

#include <memory>

#include "ReaderTestSupport.h"
#include "core/DateReader.h"
#include "core/ProcessState.h"
#include "support/SimulatedMarketplace.h"
#include "model/Auction.h"
#include "model/ItemPageReader.h"
#include "web/Sites.h"
#include "web/Web.h"
#include "support/TestDoubles.h"
#include "time/ClockSync.h"
#include "time/MarketTime.h"

namespace bw {
namespace {

// Each item differs in kind, currency, reserve, quantity, bids or one of the page-form options the
// simulator accepts. One loop over them meets every variant of the page. Item 5099 is of kind
// "invalid" and is not in that loop.
const char* kScenario = R"({
  "clockOffset": 0,
  "accounts": [ { "id": "me_bidder", "password": "pw" } ],
  "auctions": [
    { "item": 5001, "title": "Brass Lamp & Shade", "seller": "brassworks", "startPrice": 9.99, "endsIn": 3600,
      "bids": [ { "bidder": "lamp_fan", "max": 18.00, "at": -5000 },
                { "bidder": "lens_lover", "max": 1234.50, "at": -1200 },
                { "bidder": "lamp_fan", "max": 1225.00, "at": -600 } ] },
    { "item": 5002, "title": "Journal, Unused", "seller": "paper_trail", "startPrice": 12.00, "endsIn": 3600 },
    { "item": 5003, "title": "Record Cabinet", "seller": "atomic_age", "startPrice": 50.00, "reserve": 250.00,
      "endsIn": 3600, "priceLabel": "Current bid",
      "bids": [ { "bidder": "vinyl_vic", "max": 120.00, "at": -2000 } ] },
    { "item": 5004, "title": "Mystery Novel", "seller": "paper_trail", "startPrice": 20.00, "reserve": 60.00,
      "endsIn": 3600, "descriptionAnchor": "bold",
      "bids": [ { "bidder": "book_worm", "max": 75.00, "at": -4000 },
                { "bidder": "sleuth99", "max": 64.00, "at": -3000 } ] },
    { "item": 5005, "title": "Glass Marbles", "seller": "marble_king", "startPrice": 4.00, "quantity": 5,
      "kind": "dutch", "endsIn": 3600, "winnersCellForm": "B",
      "bids": [ { "bidder": "shooter_sam", "max": 6.00, "quantity": 2, "at": -7000 },
                { "bidder": "me_bidder", "max": 5.00, "quantity": 2, "at": -5000 } ] },
    { "item": 5006, "title": "Watch Bands", "seller": "strap_shop", "kind": "fixedPrice", "startPrice": 14.95,
      "quantity": 10, "endsIn": 3600 },
    { "item": 5007, "title": "Cast Iron Skillet", "seller": "kitchen_store", "kind": "store",
      "startPrice": 34.00, "quantity": 3, "endsIn": 3600 },
    { "item": 5008, "title": "Tin Robot", "seller": "toy_attic", "startPrice": 15.00, "endsIn": 3600,
      "buyItNow": { "price": 45.00, "buyer": "quick_quinn", "at": -1000 } },
    { "item": 5009, "title": "1967 Roadster", "seller": "classic_cars_co", "kind": "motors",
      "startPrice": 5000.00, "reserve": 12000.00, "endsIn": 3600,
      "bids": [ { "bidder": "chrome_carl", "max": 9000.00, "at": -5000 } ] },
    { "item": 5010, "title": "Harbor Scene", "seller": "gallery_floor", "kind": "live", "startPrice": 200.00,
      "endsIn": 3600, "bids": [ { "bidder": "art_patron", "max": 260.00, "at": -3600 } ] },
    { "item": 5011, "title": "Stamp Album", "seller": "philatelist", "kind": "private", "startPrice": 80.00,
      "endsIn": 3600, "bids": [ { "bidder": "secret_one", "max": 150.00, "at": -8000 } ] },
    { "item": 5012, "title": "Silver Pocket Watch", "seller": "london_finds", "currency": "GBP",
      "startPrice": 40.00, "endsIn": 3600,
      "bids": [ { "bidder": "time_keeper", "max": 55.00, "at": -9000 },
                { "bidder": "demo_rival", "max": 48.00, "at": -3000 } ] },
    { "item": 5013, "title": "Porcelain Tea Set", "seller": "atomic_age", "startPrice": 30.00, "endsIn": -600,
      "endedWording": "Bidding is closed for this item.", "endedSellerForm": "rating",
      "bids": [ { "bidder": "me_bidder", "max": 42.00, "at": -90000 } ] },
    { "item": 5014, "title": "Wooden Chess Set", "seller": "berlin_crafts", "currency": "EUR",
      "startPrice": 25.00, "endsIn": 3600, "bidCountForm": "script", "showMinimumBid": false,
      "bids": [ { "bidder": "knight_move", "max": 31.00, "at": -6000 },
                { "bidder": "rook_end", "max": 29.00, "at": -4500 } ] },
    { "item": 5099, "kind": "invalid" }
  ]
})";

// Holds one simulated marketplace per test. startWith replaces it, so a test can run several
// scenarios one after another.
class AgainstSimulator : public ::testing::Test {
 protected:
  void startWith(const std::string& scenario, const LocaleInfo& locale = LocaleInfo::enUS()) {
    // The old marketplace is destroyed before the new one is built, so two test environments never
    // exist at the same time.
    market.reset();
    market = std::make_unique<test::SimulatedMarketplace>(scenario, locale);
    // This is set after the new marketplace exists, so every scenario starts with this user ID. It
    // differs in case from the scenario's "me_bidder" account.
    state().ProgramSettings.EbayID = QStringLiteral("ME_BIDDER");
  }
  // The simulator's own view of an item gives the expected values. A missing item records a
  // failure but still returns an empty object, so the checks that follow fail field by field.
  QJsonObject simAuction(const QString& item) const {
    const QJsonObject found = market->auctionState(item);
    EXPECT_FALSE(found.isEmpty()) << "no auction " << item.toStdString();
    return found;
  }
  test::TestEnvironment& env() { return market->env; }
  // Runs the program's real clock synchronizer against the simulator's time page.
  void SynchronizeTimeToEbay() { env().program().clockSynchronizer().SynchronizeTimeToEbay(); }

  std::unique_ptr<test::SimulatedMarketplace> market;
};

// Reads a numeric field of the simulator's state as Money, so it can be compared exactly with what
// the reader produced.
Money simMoney(const QJsonObject& a, const char* key) {
  return *Money::fromDouble(a.value(QLatin1String(key)).toDouble());
}

// The whole-page test runs once for each locale name listed in INSTANTIATE_TEST_SUITE_P below.
class EveryKindOfPage : public AgainstSimulator,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryKindOfPage, TheRecordHoldsWhatTheSimulatorShows) {
  // The same locale drives both the simulator's pages and the reader, so dates and numbers are
  // written and read the same way.
  const LocaleInfo locale = test::localeNamed(GetParam());
  startWith(kScenario, locale);
  for (const char* item : {"5001", "5002", "5003", "5004", "5005", "5006", "5007", "5008", "5009",
                           "5010", "5011", "5012", "5013", "5014"}) {
    SCOPED_TRACE(item);
    const QJsonObject expected = simAuction(QLatin1String(item));
    const QString kind = expected.value(QStringLiteral("kind")).toString();
    // Fixed-price and store items have no bidding. For them the reader is expected to report -1
    // bids, set the non-auction flag, give the price as the minimum bid, and skip the quantity and
    // bidder checks.
    const bool fixed = kind == QStringLiteral("fixedPrice") || kind == QStringLiteral("store");
    // An item counts as ended when the simulator marks it ended or when it records a buyer in
    // purchasedBy.
    const bool ended = expected.value(QStringLiteral("ended")).toBool() ||
                       !expected.value(QStringLiteral("purchasedBy")).toString().isEmpty();
    Auction auction;
    auction.setNumber(QLatin1String(item));
    // The environment's log is printed on failure, so a page the reader rejects shows its reason.
    EXPECT_TRUE(auction.UpdateAuctionData()) << env().logMessages().join('\n').toStdString();

    EXPECT_EQ(auction.Description(), expected.value(QStringLiteral("title")).toString());
    EXPECT_EQ(auction.Seller(), expected.value(QStringLiteral("seller")).toString());
    EXPECT_EQ(auction.AuctionCurrency(), expected.value(QStringLiteral("currency")).toString());
    EXPECT_EQ(auction.CurrentPrice(), simMoney(expected, "price"));
    EXPECT_EQ(auction.Bids(), fixed ? -1 : expected.value(QStringLiteral("bidCount")).toInt());
    EXPECT_EQ(auction.EBayNonAuctionItem(), fixed);
    if (fixed) {
      EXPECT_EQ(auction.MinimumBid(), auction.CurrentPrice());
    } else if (ended) {
      // An ended auction takes no more bids, so its minimum bid is expected to be an empty Money.
      EXPECT_EQ(auction.MinimumBid(), Money());
    } else {
      EXPECT_EQ(auction.MinimumBid(), simMoney(expected, "minimumBid"));
    }
    if (!fixed) {
      EXPECT_EQ(auction.Quantity(), expected.value(QStringLiteral("quantity")).toInt());
    }

    const QString highBidder = expected.value(QStringLiteral("highBidder")).toString();
    // On 5005 (quantity 5) the user bid for 2 at 5.00, and shooter_sam bid for 2 at 6.00. The 4
    // units asked fit within the 5 offered, so the user is among the winners and the reader is
    // expected to show the user's ID.
    if (kind == QStringLiteral("dutch")) {
      EXPECT_EQ(auction.HighBidder(),
                QStringLiteral("me_bidder"));  // the user is among the winners
    } else if (kind == QStringLiteral("private")) {
      EXPECT_EQ(auction.HighBidder(), QStringLiteral("Private auction"));
    } else if (!fixed) {
      EXPECT_EQ(auction.HighBidder(), highBidder);
    }

    // The reserve text is checked only for items with a reserve (5003, 5004 and 5009) and must
    // match the simulator's reserveMet.
    if (expected.value(QStringLiteral("reserve")).toDouble() > 0) {
      EXPECT_EQ(auction.ReserveStatus(), expected.value(QStringLiteral("reserveMet")).toBool()
                                             ? QStringLiteral("RESERVE MET")
                                             : QStringLiteral("RESERVE NOT MET"));
    }
    // Only the motors item is expected to carry category "M". Every other kind gives an empty
    // category.
    EXPECT_EQ(auction.EBayAuctionCategory(), kind == QStringLiteral("motors") ? "M" : "");

    // The end as the page states it, in marketplace time.
    QString ends = expected.value(QStringLiteral("ends")).toString();
    // The last four characters are dropped before the text is localised and read as a date.
    ends.chop(4);
    // Both sides are read with readDate in the test locale, so dates are compared, not texts whose
    // form differs between en_US and de_DE.
    EXPECT_EQ(readDate(auction.EndTime(), locale), readDate(InternationalizeDate(ends), locale));
    if (ended) {
      EXPECT_EQ(auction.TimeRemaining(), QStringLiteral("Item Ended"));
    } else if (kind == QStringLiteral("live")) {
      EXPECT_TRUE(auction.TimeRemaining().endsWith(QStringLiteral(" PST")))
          << auction.TimeRemaining().toStdString();
    } else {
      // Any other open item only needs some remaining-time text.
      EXPECT_FALSE(auction.TimeRemaining().isEmpty());
    }
  }
  // The user's won auction is flagged (the IDs compare exactly here).
  Auction won;
  won.setNumber(QStringLiteral("5013"));
  // Setting the user's bid ID lets the reader see that 5013, whose only bid is the user's 42.00,
  // was won by the user.
  won.setMyBidUserID(QStringLiteral("me_bidder"));
  won.UpdateAuctionData();
  EXPECT_EQ(won.HighBidder(), QStringLiteral("me_bidder"));
  // Finding the user as the winner is expected to raise BidsChangeFlag.
  EXPECT_TRUE(won.BidsChangeFlag());
}

// Each instance is named after its locale by test::LocaleName.
INSTANTIATE_TEST_SUITE_P(Locales, EveryKindOfPage, ::testing::Values("en_US", "de_DE"),
                         test::LocaleName());

TEST_F(AgainstSimulator, AnInvalidItemAndAFirewallPageFail) {
  // Item 5100 is a normal item, but every request whose address contains "item=5100" gets the
  // simulator's firewall fault instead.
  startWith(R"({ "auctions": [ { "item": 5099, "kind": "invalid" },
                 { "item": 5100, "title": "Lamp", "seller": "s", "endsIn": 600 } ],
                "faults": [ { "match": "item=5100", "kind": "firewall" } ] })");
  Auction invalid;
  invalid.setNumber(QStringLiteral("5099"));
  EXPECT_FALSE(invalid.UpdateAuctionData());
  // An invalid item gets the fixed invalid-auction description and "N/A" as its remaining time.
  EXPECT_EQ(invalid.Description(), QLatin1String(kInvalidAuctionDescription));
  EXPECT_EQ(invalid.TimeRemaining(), QStringLiteral("N/A"));

  Auction blocked;
  blocked.setNumber(QStringLiteral("5100"));
  EXPECT_FALSE(blocked.UpdateAuctionData());
  // The firewall page is recognised and logged, and nothing is read from it, so the description
  // stays empty.
  EXPECT_TRUE(env().logMessages().back().endsWith(QStringLiteral(": Possible Firewall Error")));
  EXPECT_EQ(blocked.Description(), QString());
}

// A refresh whose answer fails on the way changes nothing of the auction
// and names the failure; the next good answer refreshes it.
TEST_F(AgainstSimulator, AFailedTransferLeavesTheAuctionAsItWas) {
  // The three faults apply once each ("count": 1) to successive requests for 5300: a half answer,
  // a dropped one, then an empty one. The loop below expects the log texts in that same order.
  startWith(
      R"({ "auctions": [ { "item": 5300, "title": "Brass Lamp", "seller": "s", "startPrice": 5.00,
                 "currency": "GBP", "endsIn": 3600 } ],
                "faults": [ { "match": "item=5300", "kind": "half", "count": 1 },
                            { "match": "item=5300", "kind": "drop", "count": 1 },
                            { "match": "item=5300", "kind": "empty", "count": 1 } ] })");
  Auction auction;
  auction.setNumber(QStringLiteral("5300"));
  // These preset values differ from anything the page holds, so any write by a failed refresh
  // would show.
  auction.setDescription(QStringLiteral("kept"));
  auction.setCurrentPrice(Money::fromWhole(3));
  auction.setPriceInUSD(Money::fromWhole(4));
  for (const char* failure : {"cut off after ", "cut off after 0 of ", "empty answer"}) {
    SCOPED_TRACE(failure);
    EXPECT_FALSE(auction.UpdateAuctionData());
    EXPECT_EQ(auction.Description(), QStringLiteral("kept"));
    EXPECT_EQ(auction.CurrentPrice(), Money::fromWhole(3));
    EXPECT_EQ(auction.PriceInUSD(), Money::fromWhole(4));
    EXPECT_FALSE(
        env().logMessages().filter(QStringLiteral("Network failure: ") + failure).isEmpty());
  }
  // All three faults are now used up, so the fourth request gets the real page and the refresh
  // succeeds.
  EXPECT_TRUE(auction.UpdateAuctionData());
  EXPECT_EQ(auction.Description(), QStringLiteral("Brass Lamp"));
}

// The marketplace answering with another item's page is refused the same way.
TEST_F(AgainstSimulator, AnotherItemsPageIsRefused) {
  startWith(
      R"({ "auctions": [ { "item": 9999, "title": "Wrong Thing", "seller": "s", "endsIn": 3600 } ] })");
  Auction auction;
  auction.setNumber(QStringLiteral("8007"));
  auction.setDescription(QStringLiteral("kept"));
  // The page of 9999 arrives for 8007.
  EXPECT_FALSE(ReadItemPage(auction, GetHTML(itemPageReadAddress(QStringLiteral("9999"))),
                            QStringLiteral("item page")));
  EXPECT_EQ(auction.Description(), QStringLiteral("kept"));
  EXPECT_EQ(env().logMessages().back(),
            QStringLiteral(
                "Problem getting auction data from item page: the page is of item 9999, not 8007"));
}

TEST_F(AgainstSimulator, ABidChangeBetweenTwoReadsRaisesTheFlag) {
  // Bidder b's bid has a positive "at", so it is not on the page during the first two reads.
  startWith(R"({ "auctions": [ { "item": 5200, "title": "Lamp", "seller": "s", "startPrice": 5.00,
                 "endsIn": 3600, "bids": [ { "bidder": "a", "max": 10.00, "at": -100 },
                                           { "bidder": "b", "max": 20.00, "at": 60 } ] } ] })");
  Auction auction;
  auction.setNumber(QStringLiteral("5200"));
  ASSERT_TRUE(auction.UpdateAuctionData());
  EXPECT_FALSE(auction.BidsChangeFlag());
  EXPECT_TRUE(auction.UpdateAuctionData());
  EXPECT_FALSE(auction.BidsChangeFlag());  // nothing changed yet
  // Moving the simulator forward brings b's 20.00 bid onto the page. The next read sees a new high
  // bidder and raises the flag.
  market->advance(120000);
  EXPECT_TRUE(auction.UpdateAuctionData());
  EXPECT_TRUE(auction.BidsChangeFlag());
  EXPECT_EQ(auction.HighBidder(), QStringLiteral("b"));
}

// The simulator's clock is set off by a known amount. After one synchronisation the program's
// marketplace time must be within a second of the simulator's.
TEST_F(AgainstSimulator, TheClockComesIntoStepWithTheTimePage) {
  const struct {
    const char* name;
    const char* timePage;
    double offsetSeconds;
  } cases[] = {
      {"marker 1, short date, 7.25 s ahead", R"({ "marker": 1, "dateForm": "short" })", 7.25},
      {"marker 2, long date, 12.6 s behind", R"({ "marker": 2, "dateForm": "long" })", -12.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // std::to_string writes the offset as, for example, "7.250000" or "-12.600000", which is still
    // a valid JSON number.
    startWith(std::string(R"({ "clockOffset": )") + std::to_string(c.offsetSeconds) +
              R"(, "timePage": )" + c.timePage + R"(, "auctions": [] })");
    SynchronizeTimeToEbay();
    // A successful synchronisation sets gdatLastSynch. Asserting this first keeps the comparison
    // below from running against an uncorrected clock.
    ASSERT_NE(state().gdatLastSynch, DateTime()) << env().logMessages().join('\n').toStdString();
    // The simulator's clock as West Coast wall time (standard time in December).
    const std::int64_t simWallMs = market->sim->marketNowMs() - 8 * 3600 * 1000;
    const std::int64_t ours = MarketplaceNow().toLocalMs();
    // The one-second tolerance covers the real HTTP round trip on 127.0.0.1.
    EXPECT_LE(std::abs(ours - simWallMs), 1000) << ours - simWallMs;
  }
}

}  // namespace
}  // namespace bw
