/*
 * Checks the fee and profit calculation for a listing. CalcEbayProfit is run over a table of
 * cases, each a small change to one standard single-unit listing, and both fees.total and
 * fees.profit are compared exactly with Money parsed from text. The case names become the test
 * names, and the comments in the table trace how several totals add up. A last test drives
 * EbayProfitCalculator: on success it stores the profit in the auction; on overflow it shows a
 * critical message and leaves the earlier profit in place.
 */
#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include "app/Program.h"
#include "model/Auction.h"
#include "sellertools/ProfitCalculator.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

// Parses a decimal literal into Money, so expected values such as "1.7475" keep four decimal
// places.
Money m(const char* text) { return Money::fromText(QString::fromLatin1(text)); }

// A single-unit standard listing: opening bid 1.00, seven days, ended long
// after the new schedule began, nothing sold yet.
Auction baseListing() {
  // Every case starts from this listing, so a case's total differs from the 0.30 base only by what
  // its setUp changes.
  Auction a;
  a.setTrackingProfit(true);
  a.setEBayAuctionCategory(QStringLiteral("S"));
  a.setMinimumOpeningBid(m("1"));
  a.setDuration(7);
  a.setQuantity(1);
  a.setInitialQuantity(1);
  a.setEndTime(QStringLiteral("12/11/2026 10:00:00 AM"));
  return a;
}

// One table row: a name used as the test name, the change to the base listing, and the expected
// total and profit as text.
struct FeeCase {
  const char* name;
  std::function<void(Auction&)> setUp;
  const char* expectedTotal;
  const char* expectedProfit;
};

// Makes GoogleTest print a case by its name only, since the std::function member has no readable
// form.
void PrintTo(const FeeCase& c, std::ostream* os) { *os << c.name; }

class FeeSchedule : public ::testing::TestWithParam<FeeCase> {
 protected:
  test::TestEnvironment env;
};

TEST_P(FeeSchedule, TotalsAndProfit) {
  Auction a = baseListing();
  GetParam().setUp(a);
  const EbayFees fees = CalcEbayProfit(a);
  // The actual value is streamed so that a failure shows the computed Money as text.
  EXPECT_EQ(fees.total, m(GetParam().expectedTotal)) << fees.total.toText().toStdString();
  EXPECT_EQ(fees.profit, m(GetParam().expectedProfit)) << fees.profit.toText().toStdString();
}

// Marks a sale at a price with three bids by default; the short cast matches the bid count's type.
void sold(Auction& a, const char* price, int bids = 3) {
  a.setPriceInUSD(m(price));
  a.setBids(static_cast<std::int16_t>(bids));
}

const FeeCase kFeeCases[] = {
    {"SingleUnitSoldWithCost",
     [](Auction& a) {
       // 30 sold: 0.30 + 1.31 + 5 × 0.0275 = 1.7475 in fees; profit 30 − 1.7475 − 10 cost =
       // 18.2525.
       sold(a, "30");
       a.setSellerCost(m("10"));
     },
     "1.7475", "18.2525"},
    {"FiveUnitsThreeSold",
     [](Auction& a) {
       // Total 4.09 is 2.20 insertion plus 3 × 0.63 final value; profit is 3 × 12 − 4.09 = 31.91.
       a.setMinimumOpeningBid(m("12"));
       a.setQuantity(5);
       a.setInitialQuantity(5);
       a.setPriceInUSD(m("12"));
       a.setUnitsSold(3);
     },
     "4.09", "31.91"},
    {"UnitsSoldAboveBothQuantitiesCapsTheSale",
     [](Auction& a) {
       a.setMinimumOpeningBid(m("12"));
       a.setQuantity(2);
       a.setInitialQuantity(5);
       a.setPriceInUSD(m("12"));
       a.setUnitsSold(7);
     },
     // insertion 2.20, final value 7 × 0.63, sale 5 × 12
     "6.61", "53.39"},
    {"NothingSoldCostIsNotCounted",
     [](Auction& a) {
       // Nothing sold: the 10 cost is left out, and only fees count: 0.30 + 5.00 for highlighting,
       // so the profit is −5.30.
       a.setSellerCost(m("10"));
       a.setEbayItemHighlighted(true);
     },
     "5.30", "-5.30"},
    {"OpeningValueBetweenBands", [](Auction& a) { a.setMinimumOpeningBid(m("9.995")); }, "3.30",
     "-3.30"},
    {"BandEdges9_99", [](Auction& a) { a.setMinimumOpeningBid(m("9.99")); }, "0.30", "-0.30"},
    {"BandEdges10", [](Auction& a) { a.setMinimumOpeningBid(m("10")); }, "0.55", "-0.55"},
    {"BandEdges49_99", [](Auction& a) { a.setMinimumOpeningBid(m("49.99")); }, "1.10", "-1.10"},
    {"BandEdges199_99", [](Auction& a) { a.setMinimumOpeningBid(m("199.99")); }, "2.20", "-2.20"},
    {"BandEdges200", [](Auction& a) { a.setMinimumOpeningBid(m("200")); }, "3.30", "-3.30"},
    {"NegativeOpeningValue", [](Auction& a) { a.setMinimumOpeningBid(m("-1")); }, "3.30", "-3.30"},
    {"ReserveIsTheOpeningValue",
     [](Auction& a) {
       // Reserve 30 sets the opening value, giving the 1.10 band fee instead of the 0.30 for the
       // opening bid of 1.
       a.setReservePrice(m("30"));
       a.setPriceInUSD(m("30"));
     },
     "1.10", "-1.10"},
    {"SaleOf2000", [](Auction& a) { sold(a, "2000"); },
     // 0.30 + 1.31 + 1975 × 0.015
     "31.235", "1968.765"},
    {"SaleOf1000StaysOnTheHigherRate", [](Auction& a) { sold(a, "1000"); }, "28.4225", "971.5775"},
    {"SaleBelow25", [](Auction& a) { sold(a, "20"); }, "1.35", "18.65"},
    {"TenDayListingPaysDuration",
     [](Auction& a) {
       // 1.40 is the 0.30 insertion and 1.00 bold of the new schedule, plus 0.10 for ten days.
       a.setDuration(10);
       a.setEbayItemBoldFace(true);
     },
     "1.40", "-1.40"},
    {"OneDayListingUsesOldScheduleForBold",
     [](Auction& a) {
       // On the old schedule bold costs 2.00, giving 2.30; the case ending on the new schedule's
       // first day pays 1.00, giving 1.30.
       a.setDuration(1);
       a.setEbayItemBoldFace(true);
     },
     "2.30", "-2.30"},
    {"SevenDaysBeforeTheNewScheduleUsesTheOldOne",
     [](Auction& a) {
       a.setEndTime(QStringLiteral("3/10/2003 10:00:00 AM"));
       a.setEbayItemBoldFace(true);
     },
     "2.30", "-2.30"},
    {"SevenDaysOnTheFirstDayOfTheNewSchedule",
     [](Auction& a) {
       a.setEndTime(QStringLiteral("3/11/2003 10:00:00 AM"));
       a.setEbayItemBoldFace(true);
     },
     "1.30", "-1.30"},
    {"MotorcycleIsAVehicleForInsertionAndBuyItNow",
     [](Auction& a) {
       a.setEBayAuctionCategory(QStringLiteral("M"));
       a.setEbayVehicleAuction(true);
       a.setEbayMotorcycleAuction(true);
       a.setEbayBuyItNow(true);
     },
     "40.50", "-40.50"},
    {"VehicleAloneBuyItNow",
     [](Auction& a) {
       a.setEBayAuctionCategory(QStringLiteral("M"));
       a.setEbayVehicleAuction(true);
       a.setEbayBuyItNow(true);
     },
     "41.00", "-41.00"},
    {"MotorsWithoutVehicleIsAStandardListing",
     [](Auction& a) {
       a.setEBayAuctionCategory(QStringLiteral("M"));
       a.setEbayBuyItNow(true);
     },
     "0.35", "-0.35"},
    {"BuyItNowNotForNonAuctionItems",
     [](Auction& a) {
       // A non-auction item pays no Buy It Now fee, so the total stays at the 0.30 insertion,
       // against 0.35 for the standard motors listing.
       a.setEbayBuyItNow(true);
       a.setEBayNonAuctionItem(true);
     },
     "0.30", "-0.30"},
    {"ListedTwiceDoublesAllButHomePage",
     [](Auction& a) {
       a.setEbayMultipleListings(true);
       a.setEbayGalleryPicturePreview(true);
       a.setEbayFeaturedOnHome(true);
       a.setEbayPicsInsertCount(3);
       a.setEbayPicLayoutSlideShow(true);
     },
     // 2×0.30 + 2×0.25 + 99.95 + 2×(0.30 + 0.75)
     "103.15", "-103.15"},
    {"HomePageMultiUnitNewSchedule",
     [](Auction& a) {
       // 0.30 insertion plus 199.95 for the home page on a two-unit listing, against 99.95 for one
       // unit in the listed-twice case.
       a.setEbayFeaturedOnHome(true);
       a.setQuantity(2);
     },
     "200.25", "-200.25"},
    {"PicturePackHasNoPerPictureFee",
     [](Auction& a) {
       // 1.30 total: a picture pack adds 1.00 and nothing per picture for the six.
       a.setEbayPicsInsertCount(6);
       a.setEbayPicLayoutPicturePack(true);
     },
     "1.30", "-1.30"},
    {"EveryUpgrade",
     [](Auction& a) {
       a.setEbayFeaturedPlus(true);
       a.setEbayItemHighlighted(true);
       a.setEbayItemBoldFace(true);
       a.setEbayGalleryFeatured(true);
       a.setScheduledListing(true);
       a.setGiftIcon(true);
     },
     // 0.30 + 19.95 + 5 + 1 + 19.95 + 0.10 + 0.25
     "46.55", "-46.55"},
    {"ReserveNotMetNewSchedule",
     [](Auction& a) {
       // Reserve 500 is the opening value, so the insertion is the 3.30 top band; 1% of 500 adds
       // 5.00.
       a.setReservePrice(m("500"));
       sold(a, "100");
     },
     // insertion 3.30 + 1% of 500
     "8.30", "-8.30"},
    {"ReserveNotMetCappedAt100",
     [](Auction& a) {
       // 1% of 20000 would be 200, but it is capped at 100: 3.30 + 100 = 103.30.
       a.setReservePrice(m("20000"));
       sold(a, "100");
     },
     "103.30", "-103.30"},
    {"ReserveNotMetOldScheduleBands",
     [](Auction& a) {
       // A one-day listing uses the old schedule: 150 falls in the 2.20 band, leaving 1.00 for the
       // reserve.
       a.setDuration(1);
       a.setReservePrice(m("150"));
       sold(a, "100");
     },
     "3.20", "-3.20"},
    {"ReserveNotMetNeverShowsAGain",
     [](Auction& a) {
       a.setReservePrice(m("20"));
       sold(a, "10");
       // The negative cost would otherwise turn a sale under the reserve into a gain; the expected
       // profit is 0 instead.
       a.setSellerCost(m("-50"));
     },
     "1.05", "0"},
    {"CurrentPriceFillsAMissingPriceInUSD",
     [](Auction& a) {
       // No USD price is set, so the current price of 30 is used, giving the same fees as the 30
       // sale: profit 30 − 1.7475 = 28.2525.
       a.setCurrentPrice(m("30"));
       a.setBids(1);
     },
     "1.7475", "28.2525"},
};

// The name generator uses each case's name, which GoogleTest needs to be unique and made of
// letters, digits and underscores, hence "BandEdges9_99".
INSTANTIATE_TEST_SUITE_P(Cases, FeeSchedule, ::testing::ValuesIn(kFeeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfitCalculator, StoresTheProfitOrShowsTheFailureAndKeepsTheOldOne) {
  test::TestEnvironment env;
  EbayProfitCalculator calculator(&env.messageBox);

  Auction a = baseListing();
  sold(a, "30");
  // 30 − 1.7475 with no cost stores 28.2525 as the current profit.
  calculator.CalcProfit(a);
  EXPECT_EQ(a.CurrentProfit(), m("28.2525"));

  a.setQuantity(1000);
  a.setInitialQuantity(1000);
  a.setUnitsSold(1000);
  // A price near the largest 64-bit count of ten-thousandths, for 1000 units, cannot be totalled.
  // The calculator must report it and keep the earlier 28.2525.
  a.setPriceInUSD(Money::fromTenThousandths(std::numeric_limits<std::int64_t>::max() / 10));
  calculator.CalcProfit(a);
  EXPECT_EQ(a.CurrentProfit(), m("28.2525"));
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].text.toStdString(), "Auction.CalcEbayProfitOverflow");
  EXPECT_EQ(env.messageBox.shown[0].icon, IMessageBox::Icon::Critical);
  EXPECT_EQ(env.messageBox.shown[0].title.toStdString(), "Bid Warden");
}

}  // namespace
}  // namespace bw
