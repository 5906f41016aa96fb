/*
 * Declares two Qt dialogs: a prompt that carries an always-ask checkbox, and a sale-options form.
 * The form exposes its widgets as public pointers and keeps its behaviour in a SaleOptionsLogic
 * member. The private render, collect and okClicked methods and the reject and eventFilter
 * overrides are the places where widgets and logic meet.
 */
#pragma once
#include <QDialog>
#include "sellertools/SaleOptions.h"

// Forward declarations are enough because only pointers to these widget classes appear below, so
// including files do not need the Qt widget headers.
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace bw {

// "For Sellers": offers profit tracking when an auction is added. Yes shows
// the sale-options dialog.
class frmAskProfitTracking final : public QDialog {
  Q_OBJECT
 public:
  explicit frmAskProfitTracking(QWidget* parent = nullptr);
  QCheckBox* chkAlwaysAsk = nullptr;
};

// The sale-options dialog over SaleOptionsLogic.
class frmEbaySaleOptions final : public QDialog {
  Q_OBJECT
 public:
  frmEbaySaleOptions(Auctions* auctions, IProfitCalculator* profit, IMessageBox* messageBox,
                     SaleOptionsHost* host, QWidget* parent = nullptr);

  QRadioButton *optStandardAuction, *optEbayMotors;
  QCheckBox *chkVehicle, *chkMotorCycle;
  QRadioButton *optGalleryNone, *optGalleryPicturePreview, *optGalleryFeatured;
  QLineEdit* txtNumberOfPics;
  QRadioButton *optPicLayoutStandard, *optPicLayoutSlideshow, *optPicLayoutSupersize,
      *optPicLayoutPicturePack;
  QCheckBox *chkHomePageFeatured, *chkFeaturedPlus, *chkHighLighted, *chkBold;
  QRadioButton *optListedOnce, *optListedTwice;
  QCheckBox *chkGiftIcon, *chkBuyItNow, *chkScheduledListing;
  QLineEdit *txtReservePrice, *txtMinBid, *txtDuration, *txtInitialQuantity, *txtUnitsSold,
      *txtSellerCost;
  QCheckBox* chkSaveSettings;

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void render(const SaleOptionsForm& form);
  void collect();
  void okClicked();

  SaleOptionsLogic logic_;
};

}  // namespace bw
