/*
 * Computes a tracked auction's listing fees and profit in fixed-point money counted in
 * ten-thousandths of a unit. CalcEbayProfit builds each fee part with the helpers in the unnamed
 * namespace and doubles most parts when the item is listed twice. It sums the parts with
 * overflow-checked addition and derives the profit from the sale amount. EbayProfitCalculator
 * wraps it, storing the profit on the auction or showing the thrown error. CalcEbayProfit can
 * write PriceInUSD on the auction before it reads any other field, so a call changes its argument
 * even when it later throws.
 */
#include "sellertools/ProfitCalculator.h"
#include <algorithm>
#include "core/DateReader.h"
#include "core/Error.h"
#include "core/Format.h"
#include "model/Auction.h"
#include "platform/IDesktop.h"

namespace bw {

namespace {

// Prefixed to every overflow error thrown here and to the message CalcProfit shows.
const QString kSource = QStringLiteral("Auction.CalcEbayProfit");

// Whole cents to Money: cents(131) is 13100 ten-thousandths, that is 1.31.
constexpr Money cents(std::int64_t c) { return Money::fromTenThousandths(c * 100); }

// Multiplication that throws Error::Overflow instead of wrapping when the 64-bit product does not
// fit.
Money times(Money amount, std::int64_t count) {
  std::int64_t result = 0;
  if (__builtin_mul_overflow(amount.tenThousandths(), count, &result)) {
    throw Error(Error::Overflow, kSource);
  }
  return Money::fromTenThousandths(result);
}

// amount × rate / 10000, rounded to four decimals, halves to even.
Money timesRate(Money amount, std::int64_t rateTenThousandths) {
  // Widening to 128 bits keeps amount × rate exact before dividing; e.g. 12.34 (123400) × 525 is
  // 64785000, giving quotient 6478 and remainder 5000, an exact half with an even quotient, so the
  // result stays 0.6478.
  const __int128 product = static_cast<__int128>(amount.tenThousandths()) * rateTenThousandths;
  __int128 quotient = product / 10000;
  const __int128 remainder = product % 10000;
  const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
  // C++ division truncates toward zero, so the correction steps away from zero in the product's
  // sign: past the half always, and at exactly the half only when the quotient is odd.
  if (twice > 10000 || (twice == 10000 && (quotient % 2) != 0)) quotient += product < 0 ? -1 : 1;
  return Money::fromTenThousandths(static_cast<std::int64_t>(quotient));
}

// Addition with the same overflow check as times.
Money plus(Money a, Money b) {
  std::int64_t result = 0;
  if (__builtin_add_overflow(a.tenThousandths(), b.tenThousandths(), &result)) {
    throw Error(Error::Overflow, kSource);
  }
  return Money::fromTenThousandths(result);
}

// Inclusive at both ends.
bool within(Money value, Money low, Money high) { return value >= low && value <= high; }

// The end date is compared with a per-duration first day as YYYYMMDD text, where string order
// equals date order. Durations other than 10, 7, 5 and 3 are never on the new schedule. When
// readDate fails, the raw EndTime text is compared as it stands.
bool isNewSchedule(const Auction& auction) {
  QString firstDay;
  switch (auction.Duration()) {
    case 10: firstDay = QStringLiteral("20030314"); break;
    case 7: firstDay = QStringLiteral("20030311"); break;
    case 5: firstDay = QStringLiteral("20030309"); break;
    case 3: firstDay = QStringLiteral("20030307"); break;
    default: return false;
  }
  QString end = auction.EndTime();
  if (const auto date = readDate(end)) end = formatDateTime(*date, QStringLiteral("YYYYMMDD"));
  return end >= firstDay;
}

// Bands are inclusive in whole cents; e.g. an opening value of 10.00 falls in the second band and
// costs 0.55, and 200.00 or more costs 3.30.
Money insertionBand(Money opening) {
  if (within(opening, cents(0), cents(999))) return cents(30);
  if (within(opening, cents(1000), cents(2499))) return cents(55);
  if (within(opening, cents(2500), cents(4999))) return cents(110);
  if (within(opening, cents(5000), cents(19999))) return cents(220);
  return cents(330);
}

// Amounts below 25.00 pay 5.25%; from 25.00 up the fee is a flat 1.31 plus a rate on the excess
// over 25.00. The whole excess takes 2.75% when the amount is at most 1000.00 and 1.50% when it is
// higher. E.g. 100.00 gives 1.31 + 75.00 × 2.75% = 3.3725.
Money finalValueFee(Money amount) {
  const Money threshold = cents(2500);
  Money fee = amount >= threshold ? cents(131) : timesRate(amount, 525);
  if (amount > threshold) {
    const Money above = amount - threshold;
    fee = plus(fee, amount <= cents(100000) ? timesRate(above, 275) : timesRate(above, 150));
  }
  return fee;
}

}  // namespace

EbayFees CalcEbayProfit(Auction& auction) {
  EbayFees fees;
  // A zero PriceInUSD with a positive CurrentPrice is filled in on the auction itself, so later
  // calls see the stored value.
  if (auction.PriceInUSD() == Money() && auction.CurrentPrice() > Money()) {
    auction.setPriceInUSD(auction.CurrentPrice());
  }
  const Money price = auction.PriceInUSD();
  const bool twice = auction.EbayMultipleListings();
  // Used for every part except the home-page fee and the final value fee.
  const auto doubledIfTwice = [&](Money m) { return twice ? times(m, 2) : m; };
  const bool vehicle = auction.EbayVehicleAuction();
  const bool motorcycle = auction.EbayMotorcycleAuction();
  const bool motorsCategory = auction.EBayAuctionCategory() == QStringLiteral("M");
  const std::int64_t quantity = auction.Quantity();
  const std::int64_t initialQuantity = auction.InitialQuantity();
  // Either count above 1 makes the auction multi-unit; the larger count then scales the opening
  // value for the insertion band.
  const bool multiUnit = quantity > 1 || initialQuantity > 1;
  const std::int64_t unitsSold = auction.UnitsSold();

  fees.newSchedule = isNewSchedule(auction);

  // Insertion.
  if (motorsCategory && (vehicle || motorcycle)) {
    // Motors vehicles and motorcycles pay a flat fee instead of a band; the vehicle flag wins when
    // both are set.
    fees.insertion = vehicle ? cents(4000) : cents(2500);
  } else {
    // A positive reserve decides the band instead of the opening bid; e.g. no reserve, a 4.00
    // opening bid and 3 units give 12.00, which costs 0.55.
    Money opening =
        auction.ReservePrice() > Money() ? auction.ReservePrice() : auction.MinimumOpeningBid();
    if (multiUnit) opening = times(opening, std::max(quantity, initialQuantity));
    fees.insertion = insertionBand(opening);
  }
  fees.insertion = doubledIfTwice(fees.insertion);

  // Listing upgrades.
  Money upgrades;
  // A duration of 8 or more adds 0.10.
  if (auction.Duration() >= 8) upgrades += cents(10);
  if (auction.EbayFeaturedPlus()) upgrades += cents(1995);
  if (auction.EbayItemHighlighted()) upgrades += cents(500);
  if (auction.EbayItemBoldFace()) {
    // Bold costs 1.00 on the new schedule for anything but vehicles and motorcycles, and 2.00
    // otherwise.
    upgrades += fees.newSchedule && !vehicle && !motorcycle ? cents(100) : cents(200);
  }
  if (auction.EbayGalleryPicturePreview()) upgrades += cents(25);
  if (auction.EbayGalleryFeatured()) upgrades += cents(1995);
  if (auction.ScheduledListing()) upgrades += cents(10);
  if (auction.GiftIcon()) upgrades += cents(25);
  fees.upgrades = doubledIfTwice(upgrades);

  // Home page: the same fee whether listed once or twice.
  if (auction.EbayFeaturedOnHome()) {
    // Only Quantity, not InitialQuantity, selects the higher home-page fee.
    fees.homePage = fees.newSchedule && quantity > 1 ? cents(19995) : cents(9995);
  }

  // Picture services.
  Money pictures;
  const std::int64_t pictureCount = auction.EbayPicsInsertCount();
  // The first picture is free, so 4 pictures cost 3 × 0.15 = 0.45; a picture pack skips this
  // charge.
  if (pictureCount >= 2 && !auction.EbayPicLayoutPicturePack()) {
    pictures = times(cents(15), pictureCount - 1);
  }
  // Slide show or supersize adds 0.75 and takes precedence over the picture pack's 1.00.
  if (auction.EbayPicLayoutSlideShow() || auction.EbayPicLayoutSupersize()) {
    pictures += cents(75);
  } else if (auction.EbayPicLayoutPicturePack()) {
    pictures += cents(100);
  }
  fees.pictures = doubledIfTwice(pictures);

  // Non-auction items pay no buy-it-now fee; motors vehicles pay 1.00, or 0.50 when the motorcycle
  // flag is also set.
  if (auction.EbayBuyItNow() && !auction.EBayNonAuctionItem()) {
    Money buyItNow = cents(5);
    if (motorsCategory && vehicle) buyItNow = motorcycle ? cents(50) : cents(100);
    fees.buyItNow = doubledIfTwice(buyItNow);
  }

  const Money reservePrice = auction.ReservePrice();
  // A price equal to the reserve counts as met.
  fees.reserveMet = !(price < reservePrice);
  if (!fees.reserveMet) {
    Money reserveFee;
    // On the new schedule outside vehicles: 0.50 up to 24.99, 1.00 up to 99.99, then 1% capped at
    // 100.00; e.g. a 500.00 reserve costs 5.00.
    if (fees.newSchedule && !vehicle && !motorcycle) {
      if (within(reservePrice, cents(1), cents(2499))) {
        reserveFee = cents(50);
      } else if (within(reservePrice, cents(2500), cents(9999))) {
        reserveFee = cents(100);
      } else {
        reserveFee = std::min(timesRate(reservePrice, 100), cents(10000));
      }
    } else if (within(reservePrice, cents(1), cents(2499))) {
      reserveFee = cents(50);
    } else if (within(reservePrice, cents(2500), cents(19999))) {
      reserveFee = cents(100);
    } else {
      reserveFee = cents(200);
    }
    fees.reserve = doubledIfTwice(reserveFee);
  }

  if (fees.reserveMet) {
    fees.saleAmount = price;
    // A multi-unit sale is price × UnitsSold, capped at the larger count when UnitsSold exceeds
    // both; e.g. 5.00 with both counts at 3 and 5 sold gives 15.00.
    if (multiUnit) {
      const std::int64_t larger = std::max(quantity, initialQuantity);
      fees.saleAmount =
          times(price, quantity < unitsSold && initialQuantity < unitsSold ? larger : unitsSold);
    }
    // Without bids or units sold there is no final value fee. Multi-unit sales pay the per-unit
    // fee once per unit sold, with negative counts as 0: 3 units at 10.00 pay 3 × 0.525 = 1.575,
    // not the fee on 30.00.
    if (auction.Bids() > 0 || unitsSold > 0) {
      fees.finalValue = multiUnit
                            ? times(finalValueFee(price), std::max<std::int64_t>(unitsSold, 0))
                            : finalValueFee(fees.saleAmount);
    }
  }

  // The sale amount is not a fee and stays out of the total.
  for (const Money part : {fees.insertion, fees.upgrades, fees.homePage, fees.pictures,
                           fees.buyItNow, fees.reserve, fees.finalValue}) {
    fees.total = plus(fees.total, part);
  }

  // With no bids and no units sold, the loss is the fees alone; the seller's cost counts only once
  // something sold.
  if (auction.Bids() < 1 && unitsSold < 1) {
    fees.profit = -fees.total;
  } else {
    fees.profit = fees.saleAmount - fees.total - auction.SellerCost();
  }
  // An unmet reserve caps the profit at zero but keeps any loss.
  if (!fees.reserveMet && fees.profit > Money()) fees.profit = Money();
  return fees;
}

// A thrown Error leaves CurrentProfit unchanged, though PriceInUSD may already be set; with a null
// message box the failure passes silently.
void EbayProfitCalculator::CalcProfit(Auction& auction) {
  try {
    const EbayFees fees = CalcEbayProfit(auction);
    auction.setCurrentProfit(fees.profit);
  } catch (const Error& e) {
    if (messageBox_ != nullptr) {
      messageBox_->show(kSource + e.description(), IMessageBox::Buttons::Ok,
                        IMessageBox::Icon::Critical, programTitle());
    }
  }
}

}  // namespace bw
