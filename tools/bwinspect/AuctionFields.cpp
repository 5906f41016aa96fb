/*
 * Turns an auction record into "Name=value" lines for printing, one per stored field, in a fixed
 * order. The overloaded text() functions pick the formatting by the type each accessor returns, so
 * the BW_FIELD macro can paste one field name into both the label and the call. printable()
 * escapes control characters in text, and the bid password is masked.
 */
#include "AuctionFields.h"

#include "core/Format.h"
#include "model/Auction.h"

namespace bwinspect {

namespace {

QString text(const QString& value) { return printable(value); }
QString text(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }
QString text(std::int16_t value) { return QString::number(value); }
QString text(std::int32_t value) { return QString::number(value); }
QString text(bw::Money value) { return value.toText(); }
QString text(const bw::DateTime& value) {
  return bw::formatDateTime(value, QStringLiteral("yyyy-mm-dd hh:mm:ss"));
}

}  // namespace

QString printable(const QString& text) {
  QString shown;
  shown.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Three ranges are escaped: the C0 controls below 0x20, DEL at 0x7f and the C1 range 0x80 to
    // 0x9f. The hex is upper-cased and padded to two digits, so a tab (0x09) becomes \x09 and 0x9b
    // becomes \x9B.
    if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
      shown += QStringLiteral("\\x") + QString::number(u, 16).toUpper().rightJustified(2, u'0');
    else shown += c;
  }
  return shown;
}

QStringList auctionFieldLines(const bw::Auction& a) {
  QStringList lines;
// #Name becomes the label and a.Name() the value. Overload resolution on the value's type chooses
// the text() form, so a field type with no overload does not compile.
#define BW_FIELD(Name) lines.push_back(QStringLiteral(#Name "=") + text(a.Name()))
  BW_FIELD(AuctionSite);
  BW_FIELD(Number);
  BW_FIELD(Description);
  BW_FIELD(EBayNonAuctionFinalRefreshDone);
  BW_FIELD(LastRefreshFailed);
  BW_FIELD(ScheduledListing);
  BW_FIELD(CurrentPrice);
  BW_FIELD(MinimumBid);
  BW_FIELD(CurrentProfit);
  BW_FIELD(Bids);
  BW_FIELD(BidsChangeFlag);
  BW_FIELD(TimeRemaining);
  BW_FIELD(EndTime);
  BW_FIELD(Flagged);
  BW_FIELD(ReserveStatus);
  BW_FIELD(MyBidStatus);
  BW_FIELD(MyBidAmount);
  // Only the length is revealed, one '*' per QChar, so a three-character password prints as
  // MyBidPassword=***.
  lines.push_back(QStringLiteral("MyBidPassword=") + QString(a.MyBidPassword().size(), u'*'));
  BW_FIELD(MyBidWhenToPlace);
  BW_FIELD(TrackingProfit);
  BW_FIELD(EBayAuctionCategory);
  BW_FIELD(EbayGalleryPicturePreview);
  BW_FIELD(EbayGalleryFeatured);
  BW_FIELD(EbayPicsInsertCount);
  BW_FIELD(EbayPicLayoutStandard);
  BW_FIELD(EbayPicLayoutSlideShow);
  BW_FIELD(EbayPicLayoutSupersize);
  BW_FIELD(EbayPicLayoutPicturePack);
  BW_FIELD(EbayBuyItNow);
  BW_FIELD(EbayMultipleListings);
  BW_FIELD(EbayFeaturedOnHome);
  BW_FIELD(EbayFeaturedPlus);
  BW_FIELD(EbayItemHighlighted);
  BW_FIELD(EbayItemBoldFace);
  BW_FIELD(ReservePrice);
  BW_FIELD(MinimumOpeningBid);
  BW_FIELD(Duration);
  BW_FIELD(SellerCost);
  BW_FIELD(UnitsSold);
  BW_FIELD(EbayVehicleAuction);
  BW_FIELD(EbayMotorcycleAuction);
  BW_FIELD(MyBidQuantity);
  BW_FIELD(AuctionCurrency);
  BW_FIELD(PriceInUSD);
  BW_FIELD(Quantity);
  BW_FIELD(GiftIcon);
  BW_FIELD(Notes);
  BW_FIELD(EBayNonAuctionItem);
  BW_FIELD(InitialQuantity);
  BW_FIELD(HighBidder);
  BW_FIELD(Seller);
  BW_FIELD(MyBidUserID);
#undef BW_FIELD
  return lines;
}

}  // namespace bwinspect
