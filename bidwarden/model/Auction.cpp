/*
 * Holds Auction's checked category setter and the copy of a seller's listing answers onto an
 * auction, a copy that goes through that setter.
 */
#include "model/Auction.h"
#include "core/Error.h"
#include "core/ProfitInfo.h"

namespace bw {

void Auction::setEBayAuctionCategory(const QString& value) {
  // Only S is matched case-blind: s and S pass, m throws, and " S" throws because its blanks are
  // kept in the comparison; an all-blank string passes.
  if (value.toUpper() == QLatin1String("S") || value == QLatin1String("M") ||
      value.trimmed().isEmpty()) {
    m_EBayAuctionCategory = value;
    return;
  }
  throw Error(Error::GeneralFailure, QStringLiteral("Auction.EbayAuctionCategory"),
              QStringLiteral("Invalid Category Code. Must be S or M"));
}

void copyListingAnswers(Auction& a, const ProfitInfoRecord& p) {
  // The category is set first, so a bad code throws before any other answer is copied and the
  // auction is left unchanged.
  a.setEBayAuctionCategory(p.EBayAuctionCategory);
  a.setEbayGalleryPicturePreview(p.EbayGalleryPicturePreview);
  a.setEbayGalleryFeatured(p.EbayGalleryFeatured);
  a.setEbayPicsInsertCount(p.EbayPicsInsertCount);
  a.setEbayPicLayoutStandard(p.EbayPicLayoutStandard);
  a.setEbayPicLayoutSlideShow(p.EbayPicLayoutSlideShow);
  a.setEbayPicLayoutSupersize(p.EbayPicLayoutSupersize);
  a.setEbayPicLayoutPicturePack(p.EbayPicLayoutPicturePack);
  a.setEbayBuyItNow(p.EbayBuyItNow);
  a.setEbayMultipleListings(p.EbayMultipleListings);
  a.setEbayFeaturedOnHome(p.EbayFeaturedOnHome);
  a.setEbayFeaturedPlus(p.EbayFeaturedPlus);
  a.setEbayItemHighlighted(p.EbayItemHighlighted);
  a.setEbayItemBoldFace(p.EbayItemBoldFace);
  a.setReservePrice(p.ReservePrice);
  a.setMinimumOpeningBid(p.MinimumOpeningBid);
  a.setDuration(p.Duration);
  a.setSellerCost(p.SellerCost);
  a.setScheduledListing(p.ScheduledListing);
  a.setGiftIcon(p.GiftIcon);
}

}  // namespace bw
