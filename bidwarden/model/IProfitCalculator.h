#pragma once

namespace bw {

class Auction;

// Recomputes a tracked auction's profit (profit tracking provides it; the
// reader calls it after each read and the list when an auction is added).
// Without one the profit stays as it was.
class IProfitCalculator {
 public:
  virtual ~IProfitCalculator() = default;
  virtual void CalcProfit(Auction& auction) = 0;
};

}  // namespace bw
