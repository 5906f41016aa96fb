/*
 * Routes item reads and refresh-cycle brackets to the marketplace that marketplace_ yields when
 * one is set, and otherwise falls back to the auction's own UpdateAuctionData. Profit calculation
 * goes to profit_ when it is present.
 */
#include "list/Auctions.h"

namespace bw {

bool ProgramAuctionOperations::UpdateAuctionData(Auction& auction) {
  if (marketplace_) return marketplace_().readAuction(auction, profit_);
  return auction.UpdateAuctionData(profit_);
}

void ProgramAuctionOperations::CalcProfit(Auction& auction) {
  if (profit_ != nullptr) profit_->CalcProfit(auction);
}

void ProgramAuctionOperations::beginFullRefresh(int auctions) {
  if (marketplace_) marketplace_().beginCycle(auctions);
}

void ProgramAuctionOperations::endFullRefresh() {
  if (marketplace_) marketplace_().endCycle();
}

}  // namespace bw
