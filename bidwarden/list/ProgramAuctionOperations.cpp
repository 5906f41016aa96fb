#include "list/Auctions.h"

namespace bw {

bool ProgramAuctionOperations::UpdateAuctionData(Auction& auction) {
  return auction.UpdateAuctionData(profit_);
}

void ProgramAuctionOperations::CalcProfit(Auction& auction) {
  if (profit_ != nullptr) profit_->CalcProfit(auction);
}

}  // namespace bw
