#pragma once
#include <QString>

namespace bw {

class Auctions;
class IMessageBox;
class IProfitCalculator;

// What the sale-options dialog needs of the main window.
class SaleOptionsHost {
 public:
  virtual ~SaleOptionsHost() = default;
  virtual bool stopRefreshTimer() = 0;  // true when it was running
  virtual void restartRefreshTimer() = 0;
  virtual QString selectedItemNumber() const = 0;  // column 0 of the selected row
  virtual void repopulateGrid() = 0;
};

// The seller's listing answers as the dialog's controls hold them.
struct SaleOptionsForm {
  enum Gallery { NoGallery, PicturePreview, GalleryFeatured };
  enum Layout { StandardLayout, SlideShow, Supersize, PicturePack };
  bool motors = false;
  bool vehicle = false;
  bool motorcycle = false;
  Gallery gallery = NoGallery;
  QString pictureCount = QStringLiteral("1");
  Layout layout = StandardLayout;
  bool homePageFeatured = false, featuredPlus = false, highlighted = false, bold = false;
  bool listedTwice = false, giftIcon = false, buyItNow = false, scheduledListing = false;
  QString reservePrice = QStringLiteral("0");
  QString minimumBid = QStringLiteral("1.00");
  QString duration = QStringLiteral("7");
  QString unitsListed;
  QString unitsSold;
  QString sellerCost;
  bool saveSettings = false;
};

// The rules of the sale-options dialog and its OK into ProfitInfo.
class SaleOptionsLogic {
 public:
  enum Field {
    PictureCount,
    ReservePrice,
    MinimumBid,
    Duration,
    UnitsListed,
    UnitsSold,
    SellerCost
  };

  SaleOptionsLogic(Auctions* auctions, IProfitCalculator* profit, IMessageBox* messageBox,
                   SaleOptionsHost* host)
      : auctions_(auctions), profit_(profit), messageBox_(messageBox), host_(host) {}

  // Edit mode when ProfitInfo already tracks (the grid's command).
  void load(const QString& baseCaption = QStringLiteral("eBay Auction Sale Options"));
  bool editMode() const { return editMode_; }
  const QString& caption() const { return caption_; }

  SaleOptionsForm form;
  bool motorBoxesEnabled() const { return form.motors; }
  void chooseStandard();
  void chooseMotors();
  void setVehicle(bool on);
  void setMotorcycle(bool on);
  // The text a field takes when it is left blank.
  static QString refill(Field field, const QString& text);

  // OK: false keeps the dialog open with the focus on `focus()`.
  bool ok();
  Field focus() const { return focus_; }
  void cancel();
  // Restarts the refresh timer when load stopped it.
  void unload();

 private:
  Auctions* auctions_;
  IProfitCalculator* profit_;
  IMessageBox* messageBox_;
  SaleOptionsHost* host_;
  bool editMode_ = false;
  bool timerWasRunning_ = false;
  QString itemNumber_;
  QString caption_;
  Field focus_ = Duration;
};

// The "For Sellers" prompt: stores its check box, then Yes opens the
// sale-options dialog.
void answerAskProfitTracking(bool alwaysAsk);

}  // namespace bw
