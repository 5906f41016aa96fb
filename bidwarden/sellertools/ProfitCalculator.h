#pragma once
#include "core/Money.h"
#include "model/IProfitCalculator.h"

namespace bw {

class IMessageBox;

// The marketplace's fee schedule applied to one tracked auction: insertion,
// upgrades, home page, pictures, buy it now, reserve and final value fees.
struct EbayFees {
  bool newSchedule = false;
  bool reserveMet = true;
  Money insertion;
  Money upgrades;
  Money homePage;
  Money pictures;
  Money buyItNow;
  Money reserve;
  Money saleAmount;
  Money finalValue;
  Money total;
  Money profit;
};

// Computes the fees and the profit; sets PriceInUSD from CurrentPrice when
// it is still 0. Throws bw::Error 6 when an amount leaves the money range.
EbayFees CalcEbayProfit(Auction& auction);

// The program's profit calculator: stores the profit in CurrentProfit, or
// shows the failure ("Auction.CalcEbayProfit" + description) and keeps the
// old profit.
class EbayProfitCalculator final : public IProfitCalculator {
 public:
  explicit EbayProfitCalculator(IMessageBox* messageBox) : messageBox_(messageBox) {}
  void CalcProfit(Auction& auction) override;

 private:
  IMessageBox* messageBox_;
};

}  // namespace bw
