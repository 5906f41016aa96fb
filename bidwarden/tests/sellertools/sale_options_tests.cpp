/*
 * Tests the sale-options logic that records a listing's terms for profit tracking. The fixture
 * loads an auction list over fake operations and adds item 8001 with a description. A recording
 * host stands in for the main window's refresh timer, selection and grid. Each test builds the
 * logic, calls load(), edits the public form, and calls ok(). Without a tracked selection, ok()
 * fills the global ProfitInfo and, when asked, the saved defaults. When the selected auction
 * already tracks profit it edits that auction instead: the refresh timer stops on load and
 * restarts after ok().
 */
#include <gtest/gtest.h>
#include "ListTestSupport.h"
#include "core/ProcessState.h"
#include "core/ProfitInfo.h"
#include "sellertools/SaleOptions.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

// Reports the selected item and records whether the refresh timer runs and how often the grid
// repaints.
class RecordingSaleHost final : public SaleOptionsHost {
 public:
  // Returns true so the logic treats the timer as stopped; running shows whether a restart
  // followed.
  bool stopRefreshTimer() override {
    running = false;
    return true;
  }
  void restartRefreshTimer() override { running = true; }
  QString selectedItemNumber() const override { return selected; }
  void repopulateGrid() override { ++repaints; }
  bool running = true;
  QString selected = "8001";
  int repaints = 0;
};

class SaleOptions : public ::testing::Test {
 protected:
  SaleOptions() {
    list.Load(env.dataFolder() + "Auctions.dat");
    // The description is what the edit-mode caption shows after the item number.
    offline.descriptions.insert("8001", "Oak Chest");
    list.Add("8001", 1);
  }
  // A new logic object per call over the same list, operations, message box and host, so a second
  // dialog sees what the first stored.
  SaleOptionsLogic dialog() { return SaleOptionsLogic(&list, &offline, &env.messageBox, &host); }

  TestEnvironment env;
  FakeAuctionOperations offline;
  // Declared after offline, which is built first, so the pointer handed to the list already refers
  // to a built object.
  Auctions list{AuctionsDependencies{&offline, nullptr, nullptr}};
  RecordingSaleHost host;
};

TEST_F(SaleOptions, ListingTypeRules) {
  SaleOptionsLogic d = dialog();
  d.load();
  // Motor boxes are off for a standard listing. Ticking motorcycle ticks vehicle, clearing vehicle
  // clears motorcycle, and going back to standard clears and disables both.
  EXPECT_FALSE(d.motorBoxesEnabled());
  d.chooseMotors();
  d.setMotorcycle(true);
  EXPECT_TRUE(d.form.vehicle);
  d.setVehicle(false);
  EXPECT_FALSE(d.form.motorcycle);
  d.setMotorcycle(true);
  d.chooseStandard();
  EXPECT_FALSE(d.form.vehicle || d.form.motorcycle || d.motorBoxesEnabled());
}

TEST_F(SaleOptions, BlankFieldsRefilled) {
  using F = SaleOptionsLogic;
  const struct {
    F::Field field;
    const char* refilled;
  } cases[] = {{F::Duration, "7"},     {F::UnitsListed, "1"},  {F::UnitsSold, "1"},
               {F::PictureCount, "0"}, {F::ReservePrice, "0"}, {F::MinimumBid, "0"},
               {F::SellerCost, "0"}};
  // A field holding only spaces counts as blank and is refilled: 7 for duration, 1 for both unit
  // counts, 0 for the rest; typed values such as "3" are kept.
  for (const auto& c : cases) EXPECT_EQ(str(F::refill(c.field, "  ")), c.refilled);
  EXPECT_EQ(str(F::refill(F::Duration, "3")), "3");
}

TEST_F(SaleOptions, OkRefusesMissingDurationAndMinimumBid) {
  SaleOptionsLogic d = dialog();
  d.load();
  // Zero counts as missing: ok() fails with a message and focus moves to the field at fault, and
  // ProfitInfo stays untracked.
  d.form.duration = "0";
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.focus(), SaleOptionsLogic::Duration);
  d.form.duration = "7";
  d.form.minimumBid = "0.00";
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.focus(), SaleOptionsLogic::MinimumBid);
  ASSERT_EQ(env.messageBox.shown.size(), 2u);
  EXPECT_EQ(str(env.messageBox.shown[0].text), "Auction Duration must be entered!");
  EXPECT_EQ(str(env.messageBox.shown[1].text), "Minimum Bid Amount must be entered!");
  EXPECT_EQ(str(env.messageBox.shown[1].title), "Value Required");
  EXPECT_FALSE(state().ProfitInfo.TrackingProfit);
}

TEST_F(SaleOptions, OkFillsProfitInfoAndRemembersTheDefaultsWhenAsked) {
  SaleOptionsLogic d = dialog();
  d.load();
  EXPECT_EQ(str(d.form.minimumBid), "0.00");  // the remembered default
  d.chooseMotors();
  d.setMotorcycle(true);
  d.form.minimumBid = "250";
  // Blank units sold is not refilled by ok() and is saved as 0.
  d.form.unitsSold = "";  // never entered: stays 0
  d.form.layout = SaleOptionsForm::Supersize;
  d.form.saveSettings = true;
  ASSERT_TRUE(d.ok());
  const ProfitInfoRecord& p = state().ProfitInfo;
  EXPECT_TRUE(p.TrackingProfit && p.EbayVehicleAuction && p.EbayMotorcycleAuction &&
              p.EbayPicLayoutSupersize);
  EXPECT_EQ(str(p.EBayAuctionCategory), "M");
  EXPECT_EQ(p.UnitsSold, 0);
  EXPECT_EQ(p.MinimumOpeningBid, Money::fromWhole(250));
  EXPECT_EQ(str(env.settings.value("eBaySaleOptions", "eBayAuctionCategory", "")), "M");
  EXPECT_EQ(str(env.settings.value("eBaySaleOptions", "eBayPicLayoutStandard", "")), "False");

  SaleOptionsLogic again = dialog();
  // ProfitInfo is reset so the second load must take the motorcycle and supersize choices from the
  // saved defaults.
  InitializeProfitInfo();
  again.load();
  EXPECT_TRUE(again.form.motors && again.form.vehicle && again.form.motorcycle &&
              again.form.saveSettings);
  EXPECT_EQ(again.form.layout, SaleOptionsForm::Supersize);
  again.form.saveSettings = false;
  ASSERT_TRUE(again.ok());
  // Nothing is written under a section named after the flag. It is stored as "False" inside the
  // sale-options section, while the earlier category is kept.
  EXPECT_EQ(str(env.settings.value("eBaySaveSettings", "x", "x")), "x");
  EXPECT_EQ(str(env.settings.value("eBaySaleOptions", "eBaySaveSettings", "")), "False");
  EXPECT_EQ(str(env.settings.value("eBaySaleOptions", "eBayAuctionCategory", "")), "M");  // kept
}

TEST_F(SaleOptions, EditModeCopiesIntoTheSelectedAuction) {
  Auction& chest = *list.Item("8001");
  chest.setTrackingProfit(true);
  chest.setEBayAuctionCategory("S");
  // A stored duration of 0 loads as "7", which ok() then saves to the auction.
  chest.setDuration(0);
  chest.setQuantity(3);
  chest.setMinimumOpeningBid(Money::fromWhole(12));
  // Both the auction and ProfitInfo track profit, which is what puts load() into edit mode.
  state().ProfitInfo.TrackingProfit = true;

  SaleOptionsLogic d = dialog();
  d.load();
  EXPECT_FALSE(host.running);
  EXPECT_TRUE(d.editMode());
  EXPECT_EQ(str(d.caption()), "eBay Auction Sale Options - 8001 Oak Chest");
  EXPECT_EQ(str(d.form.duration), "7");
  EXPECT_EQ(str(d.form.unitsListed), "3");
  EXPECT_EQ(str(d.form.minimumBid), "12");
  d.form.sellerCost = "-5";
  d.form.unitsSold = "2";
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(chest.SellerCost(), Money::fromWhole(-5));
  EXPECT_EQ(chest.UnitsSold(), 2);
  EXPECT_EQ(chest.Duration(), 7);
  // ok() copies the form into the auction, computes its profit once, repaints once and restarts
  // the timer.
  EXPECT_EQ(offline.profitComputations, 1);
  EXPECT_EQ(host.repaints, 1);
  EXPECT_TRUE(host.running);
}

TEST_F(SaleOptions, AskPromptRemembersItsCheckBox) {
  // Answering no stores AskToTrackProfit as "False" both in the program settings and in the
  // settings file.
  answerAskProfitTracking(false);
  EXPECT_FALSE(state().ProgramSettings.AskToTrackProfit);
  EXPECT_EQ(str(env.settings.value("AskToTrackProfit", "Value", "")), "False");
}

}  // namespace
}  // namespace bw::test
