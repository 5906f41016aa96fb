/*
 * Backs the sale options dialog that gathers one listing's fee answers for profit tracking. load
 * fills `form` from the selected auction when profit tracking is already on, and otherwise from
 * the eBaySaleOptions settings section. The category setters keep the motors, vehicle and
 * motorcycle choices consistent. ok validates the form, writes it into the global ProfitInfo,
 * optionally stores it as settings, and in edit mode copies it to the auction and recomputes that
 * auction's profit. load stops the host's refresh timer, so a successful ok or a cancel must
 * follow for unload to restart it.
 */
#include "sellertools/SaleOptions.h"
#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/ProfitInfo.h"
#include "list/Auctions.h"
#include "model/Auction.h"
#include "model/IProfitCalculator.h"
#include "platform/IDesktop.h"
#include "platform/ILocale.h"
#include "settings/LogIt.h"
#include "settings/SettingsReader.h"

namespace bw {

namespace {

// Read for the defaults in load and written by ok when the answers are saved.
const QString kSection = QStringLiteral("eBaySaleOptions");
const QString kOkSource = QStringLiteral("frmEbaySaleOptions.cmdOK_Click");

// Parses in the current locale; an Error thrown while parsing also gives an empty result, so
// callers treat bad text like missing text.
std::optional<Money> moneyOf(const QString& text) {
  try {
    return Money::tryFromText(text, currentLocale());
  } catch (const Error&) {
    return std::nullopt;
  }
}

// The whole part truncated toward zero: "7.9" gives 7 and "-1.5" gives -1.
std::optional<long long> wholeOf(const QString& text) {
  const auto money = moneyOf(text);
  if (!money) return std::nullopt;
  return money->tenThousandths() / 10000;
}

}  // namespace

// Any exception is logged and the form is left as far as it was filled; the caption gains the item
// number and description only when the selected item exists.
void SaleOptionsLogic::load(const QString& baseCaption) {
  const QString source = QStringLiteral("frmEbaySaleOptions.Form_Load");
  caption_ = baseCaption;
  try {
    // Remembered so that unload restarts the timer only when it had been running.
    if (host_ != nullptr) timerWasRunning_ = host_->stopRefreshTimer();
    // Edit mode means the global ProfitInfo already tracks profit; the trimmed item number is kept
    // for ok, which looks the auction up again.
    editMode_ = state().ProfitInfo.TrackingProfit;
    Auction* auction = nullptr;
    if (editMode_ && host_ != nullptr && auctions_ != nullptr) {
      itemNumber_ = host_->selectedItemNumber().trimmed();
      if (auctions_->Exists(itemNumber_)) {
        auction = auctions_->Item(itemNumber_);
        caption_ = baseCaption + QStringLiteral(" - ") + itemNumber_ + QLatin1Char(' ') +
                   auction->Description();
      }
    }
    // A fresh form keeps the defaults for fields a path does not read, such as unitsSold on the
    // settings path.
    form = SaleOptionsForm{};
    if (auction != nullptr && auction->TrackingProfit()) {
      const Auction& a = *auction;
      // Vehicle and motorcycle count only in the motors category, as ok also enforces.
      form.motors = a.EBayAuctionCategory() == QLatin1String("M");
      form.vehicle = form.motors && a.EbayVehicleAuction();
      form.motorcycle = form.motors && a.EbayMotorcycleAuction();
      // Picture preview wins when both gallery flags are set; the layout checks go slide show,
      // then supersize, then picture pack.
      form.gallery = a.EbayGalleryPicturePreview() ? SaleOptionsForm::PicturePreview
                     : a.EbayGalleryFeatured()     ? SaleOptionsForm::GalleryFeatured
                                                   : SaleOptionsForm::NoGallery;
      form.pictureCount = QString::number(a.EbayPicsInsertCount());
      form.layout = a.EbayPicLayoutSlideShow()     ? SaleOptionsForm::SlideShow
                    : a.EbayPicLayoutSupersize()   ? SaleOptionsForm::Supersize
                    : a.EbayPicLayoutPicturePack() ? SaleOptionsForm::PicturePack
                                                   : SaleOptionsForm::StandardLayout;
      form.buyItNow = a.EbayBuyItNow();
      form.listedTwice = a.EbayMultipleListings();
      form.homePageFeatured = a.EbayFeaturedOnHome();
      form.featuredPlus = a.EbayFeaturedPlus();
      form.highlighted = a.EbayItemHighlighted();
      form.bold = a.EbayItemBoldFace();
      form.reservePrice = a.ReservePrice().toText();
      form.minimumBid = a.MinimumOpeningBid().toText();
      // A zero duration shows as 7. Units listed prefer InitialQuantity and then Quantity, and
      // show at least 1.
      form.duration = a.Duration() == 0 ? QStringLiteral("7") : QString::number(a.Duration());
      form.unitsListed = a.InitialQuantity() >= 1 ? QString::number(a.InitialQuantity())
                         : a.Quantity() < 1       ? QStringLiteral("1")
                                                  : QString::number(a.Quantity());
      form.unitsSold = QString::number(a.UnitsSold());
      form.sellerCost = a.SellerCost().toText();
      form.scheduledListing = a.ScheduledListing();
      form.giftIcon = a.GiftIcon();
    } else {
      const SettingsReader d(source);
      // Any stored category other than "S" selects motors.
      form.motors =
          d.readText(kSection, QStringLiteral("eBayAuctionCategory")) != QLatin1String("S");
      form.vehicle = form.motors && d.readBool(kSection, QStringLiteral("eBayVehicleAuction"));
      form.motorcycle =
          form.motors && d.readBool(kSection, QStringLiteral("eBayMotorcycleAuction"));
      form.gallery = d.readBool(kSection, QStringLiteral("eBayGalleryPicturePreview"))
                         ? SaleOptionsForm::PicturePreview
                     : d.readBool(kSection, QStringLiteral("eBayGalleryFeatured"))
                         ? SaleOptionsForm::GalleryFeatured
                         : SaleOptionsForm::NoGallery;
      form.pictureCount = d.readText(kSection, QStringLiteral("eBayPicsInsertCount"));
      form.layout = d.readBool(kSection, QStringLiteral("eBayPicLayoutSlideShow"))
                        ? SaleOptionsForm::SlideShow
                    : d.readBool(kSection, QStringLiteral("eBayPicLayoutSupersize"))
                        ? SaleOptionsForm::Supersize
                    : d.readBool(kSection, QStringLiteral("eBayPicLayoutPicturePack"))
                        ? SaleOptionsForm::PicturePack
                        : SaleOptionsForm::StandardLayout;
      form.buyItNow = d.readBool(kSection, QStringLiteral("eBayBuyItNow"));
      form.listedTwice = d.readBool(kSection, QStringLiteral("eBayMultipleListings"));
      form.homePageFeatured = d.readBool(kSection, QStringLiteral("eBayFeaturedOnHome"));
      form.featuredPlus = d.readBool(kSection, QStringLiteral("eBayFeaturedPlus"));
      form.highlighted = d.readBool(kSection, QStringLiteral("eBayItemHighlighted"));
      form.bold = d.readBool(kSection, QStringLiteral("eBayItemBoldFace"));
      form.reservePrice = d.readText(kSection, QStringLiteral("eBayReservePrice"));
      form.minimumBid = d.readText(kSection, QStringLiteral("eBayMinimumOpeningBid"));
      form.duration = d.readText(kSection, QStringLiteral("eBayDuration"));
      form.unitsListed = d.readText(kSection, QStringLiteral("eBayInitialQuantity"));
      form.sellerCost = d.readText(kSection, QStringLiteral("eBaySellerCost"));
      form.scheduledListing = d.readBool(kSection, QStringLiteral("eBayScheduledListing"));
      form.giftIcon = d.readBool(kSection, QStringLiteral("eBayGiftIcon"));
    }
    // Read from the settings on both paths, even in edit mode.
    form.saveSettings =
        SettingsReader(source).readBool(kSection, QStringLiteral("eBaySaveSettings"));
  } catch (...) {
    logCurrentException(source);
  }
}

// Leaving motors clears both sub-choices.
void SaleOptionsLogic::chooseStandard() {
  form.motors = false;
  form.vehicle = false;
  form.motorcycle = false;
}

void SaleOptionsLogic::chooseMotors() { form.motors = true; }

// Turning vehicle off also clears motorcycle, since a motorcycle is kept as a kind of vehicle.
void SaleOptionsLogic::setVehicle(bool on) {
  form.vehicle = on;
  if (!on) form.motorcycle = false;
}

// A motorcycle always implies vehicle.
void SaleOptionsLogic::setMotorcycle(bool on) {
  form.motorcycle = on;
  if (on) form.vehicle = true;
}

// Gives the text for a box left blank: non-blank text comes back unchanged, duration becomes 7,
// the unit counts 1 and every other field 0.
QString SaleOptionsLogic::refill(Field field, const QString& text) {
  if (!text.trimmed().isEmpty()) return text;
  switch (field) {
    case Duration: return QStringLiteral("7");
    case UnitsListed:
    case UnitsSold: return QStringLiteral("1");
    default: return QStringLiteral("0");
  }
}

// Validates duration, then minimum bid. On a failure it shows a message, sets focus_ to the field
// and returns false before anything is written.
bool SaleOptionsLogic::ok() {
  try {
    LogIt(kOkSource, QStringLiteral("Storing profit tracking information in global type."));
    const auto duration = wholeOf(form.duration);
    // Unparsable text counts as 0, so it fails the same as a duration below 1.
    if (duration.value_or(0) < 1) {
      messageBox_->show(QStringLiteral("Auction Duration must be entered!"),
                        IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
                        QStringLiteral("Value Required"));
      focus_ = Duration;
      return false;
    }
    const auto minimumBid = moneyOf(form.minimumBid);
    // The minimum bid must be at least 100 ten-thousandths, that is 0.01.
    if (minimumBid.value_or(Money()) < Money::fromTenThousandths(100)) {
      messageBox_->show(QStringLiteral("Minimum Bid Amount must be entered!"),
                        IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
                        QStringLiteral("Value Required"));
      focus_ = MinimumBid;
      return false;
    }

    // The answers go into the global ProfitInfo, which keeps TrackingProfit on, so the next load
    // opens in edit mode.
    ProfitInfoRecord& p = state().ProfitInfo;
    p.TrackingProfit = true;
    p.EBayAuctionCategory = form.motors ? QStringLiteral("M") : QStringLiteral("S");
    p.EbayVehicleAuction = form.motors && form.vehicle;
    p.EbayMotorcycleAuction = form.motors && form.motorcycle;
    p.EbayGalleryPicturePreview = form.gallery == SaleOptionsForm::PicturePreview;
    p.EbayGalleryFeatured = form.gallery == SaleOptionsForm::GalleryFeatured;
    p.EbayPicLayoutStandard = form.layout == SaleOptionsForm::StandardLayout;
    p.EbayPicLayoutSlideShow = form.layout == SaleOptionsForm::SlideShow;
    p.EbayPicLayoutSupersize = form.layout == SaleOptionsForm::Supersize;
    p.EbayPicLayoutPicturePack = form.layout == SaleOptionsForm::PicturePack;
    p.EbayBuyItNow = form.buyItNow;
    p.EbayMultipleListings = form.listedTwice;
    p.EbayFeaturedOnHome = form.homePageFeatured;
    p.EbayFeaturedPlus = form.featuredPlus;
    p.EbayItemHighlighted = form.highlighted;
    p.EbayItemBoldFace = form.bold;
    p.ScheduledListing = form.scheduledListing;
    p.GiftIcon = form.giftIcon;
    // Optional numbers that fail to parse keep the value ProfitInfo already held.
    if (const auto v = wholeOf(form.pictureCount))
      p.EbayPicsInsertCount = static_cast<std::int16_t>(*v);
    if (const auto v = moneyOf(form.reservePrice)) p.ReservePrice = *v;
    p.MinimumOpeningBid = *minimumBid;
    p.Duration = static_cast<std::int16_t>(*duration);
    if (const auto v = wholeOf(form.unitsListed)) p.InitialQuantity = static_cast<std::int32_t>(*v);
    if (const auto v = wholeOf(form.unitsSold)) p.UnitsSold = static_cast<std::int32_t>(*v);
    if (const auto v = moneyOf(form.sellerCost)) p.SellerCost = *v;

    // Saving writes every answer under its own key plus eBaySaveSettings; UnitsSold is not stored,
    // and load does not read it from the settings. When saving is off, only that flag is written,
    // and older answer keys stay in place.
    if (form.saveSettings) {
      const auto put = [](const char* key, const QString& value) {
        writeSetting(kSection, QLatin1String(key), value);
      };
      const auto flag = [&](const char* key, bool value) { put(key, boolToText(value)); };
      flag("eBaySaveSettings", true);
      put("eBayAuctionCategory", p.EBayAuctionCategory);
      flag("eBayVehicleAuction", p.EbayVehicleAuction);
      flag("eBayMotorcycleAuction", p.EbayMotorcycleAuction);
      flag("eBayGalleryPicturePreview", p.EbayGalleryPicturePreview);
      flag("eBayGalleryFeatured", p.EbayGalleryFeatured);
      put("eBayPicsInsertCount", QString::number(p.EbayPicsInsertCount));
      flag("eBayPicLayoutStandard", p.EbayPicLayoutStandard);
      flag("eBayPicLayoutSlideShow", p.EbayPicLayoutSlideShow);
      flag("eBayPicLayoutSupersize", p.EbayPicLayoutSupersize);
      flag("eBayPicLayoutPicturePack", p.EbayPicLayoutPicturePack);
      flag("eBayBuyItNow", p.EbayBuyItNow);
      flag("eBayMultipleListings", p.EbayMultipleListings);
      flag("eBayFeaturedOnHome", p.EbayFeaturedOnHome);
      flag("eBayFeaturedPlus", p.EbayFeaturedPlus);
      flag("eBayItemHighlighted", p.EbayItemHighlighted);
      flag("eBayItemBoldFace", p.EbayItemBoldFace);
      put("eBayReservePrice", p.ReservePrice.toText());
      put("eBayMinimumOpeningBid", p.MinimumOpeningBid.toText());
      put("eBayDuration", QString::number(p.Duration));
      put("eBayInitialQuantity", QString::number(p.InitialQuantity));
      put("eBaySellerCost", p.SellerCost.toText());
      flag("eBayScheduledListing", p.ScheduledListing);
      flag("eBayGiftIcon", p.GiftIcon);
    } else {
      writeSetting(kSection, QStringLiteral("eBaySaveSettings"), false);
    }

    // Edit mode applies only while the item still exists. The profit is recomputed before the list
    // is saved, so both the stored list and the repopulated grid carry it. Outside edit mode the
    // list is still saved.
    if (editMode_ && auctions_ != nullptr && auctions_->Exists(itemNumber_)) {
      Auction& a = *auctions_->Item(itemNumber_);
      a.setTrackingProfit(true);
      copyListingAnswers(a, p);
      a.setEbayVehicleAuction(p.EbayVehicleAuction);
      a.setEbayMotorcycleAuction(p.EbayMotorcycleAuction);
      a.setInitialQuantity(p.InitialQuantity);
      a.setUnitsSold(static_cast<std::int16_t>(p.UnitsSold));
      if (profit_ != nullptr) profit_->CalcProfit(a);
      auctions_->Save();
      if (host_ != nullptr) host_->repopulateGrid();
    } else if (auctions_ != nullptr) {
      auctions_->Save();
    }
    // The timer restarts before success is reported; on an exception unload is skipped and the
    // timer stays stopped.
    unload();
    return true;
  } catch (...) {
    logCurrentException(kOkSource);
    return false;
  }
}

// Cancel does not restore the ProfitInfo seen at load; it reinitializes it, dropping answers kept
// from an earlier ok.
void SaleOptionsLogic::cancel() {
  InitializeProfitInfo();
  unload();
}

void SaleOptionsLogic::unload() {
  if (timerWasRunning_ && host_ != nullptr) host_->restartRefreshTimer();
  // Cleared so that a second unload does not restart the timer again.
  timerWasRunning_ = false;
}

// Keeps the answer to the track-profit question both in memory and in the stored settings.
void answerAskProfitTracking(bool alwaysAsk) {
  state().ProgramSettings.AskToTrackProfit = alwaysAsk;
  writeSetting(Setting::AskToTrackProfit, alwaysAsk);
}

}  // namespace bw
