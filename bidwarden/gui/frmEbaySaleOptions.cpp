/*
 * Holds two dialogs for sellers. frmAskProfitTracking asks whether to enter profit tracking
 * details, and passes the state of its always-ask box to answerAskProfitTracking before closing.
 * frmEbaySaleOptions mirrors a SaleOptionsForm held in its SaleOptionsLogic: the constructor loads
 * the form and render copies it into the widgets, while collect copies the widgets back. OK
 * collects and asks logic_.ok() before accepting. Clicks on the listing type, vehicle and
 * motorcycle change the form through the logic and render again; typed text reaches the form only
 * through collect.
 */
#include "gui/frmEbaySaleOptions.h"
#include "gui/DialogLook.h"
#include "gui/NumberKeys.h"
#include <QButtonGroup>
#include <QEvent>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace bw {

// CustomizeWindowHint with WindowTitleHint gives a title bar without the close button or other
// title-bar buttons.
frmAskProfitTracking::frmAskProfitTracking(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(tr("For Sellers"));
  auto* label =
      new QLabel(tr("Would you like to enter profit tracking information for this auction?"), this);
  label->setWordWrap(true);
  auto* cmdYes = new QPushButton(tr("&Yes"), this);
  auto* cmdNo = new QPushButton(tr("&No"), this);
  cmdYes->setDefault(true);
  chkAlwaysAsk = new QCheckBox(tr("Always show this screen when adding an auction"), this);
  // The box starts checked; both answers pass its state on.
  chkAlwaysAsk->setChecked(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdYes);
  buttons->addWidget(cmdNo);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addLayout(buttons);
  layout->addWidget(chkAlwaysAsk);
  // A fixed width with word wrap lets the question break over lines.
  setFixedWidth(360);
  // Yes and No both record the box before closing; Yes accepts and No rejects.
  connect(cmdYes, &QPushButton::clicked, this, [this] {
    answerAskProfitTracking(chkAlwaysAsk->isChecked());
    accept();
  });
  connect(cmdNo, &QPushButton::clicked, this, [this] {
    answerAskProfitTracking(chkAlwaysAsk->isChecked());
    QDialog::reject();
  });
}

namespace {
// A line edit of fixed width, 70 pixels unless another width is given.
QLineEdit* field(QWidget* parent, int width = 70) {
  auto* edit = new QLineEdit(parent);
  edit->setFixedWidth(width);
  return edit;
}
}  // namespace

frmEbaySaleOptions::frmEbaySaleOptions(Auctions* auctions, IProfitCalculator* profit,
                                       IMessageBox* messageBox, SaleOptionsHost* host,
                                       QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), logic_(auctions, profit, messageBox, host) {
  auto* heading = new QLabel(
      tr("In order to accurately track the profit on this auction please fill out the following "
         "information:"),
      this);
  heading->setWordWrap(true);

  // These two are added to the listing group's layout, which reparents them to that group box.
  // Radio buttons sharing a parent exclude each other, so each group box here holds its own
  // exclusive set.
  optStandardAuction = new QRadioButton(tr("Standard eBay Auction"), this);
  optEbayMotors = new QRadioButton(tr("eBay Motors Vehicle Auction"), this);
  chkVehicle = new QCheckBox(tr("Item is a Vehicle"), this);
  chkMotorCycle = new QCheckBox(tr("Item is also a Motorcycle"), this);
  auto* listingType = new QGroupBox(tr("Listing Type"), this);
  auto* listingLayout = new QGridLayout(listingType);
  listingLayout->addWidget(optStandardAuction, 0, 0);
  listingLayout->addWidget(optEbayMotors, 0, 1);
  listingLayout->addWidget(chkVehicle, 1, 1);
  listingLayout->addWidget(chkMotorCycle, 2, 1);

  auto* gallery = new QGroupBox(tr("Gallery"), this);
  optGalleryNone = new QRadioButton(tr("Item not in Gallery"), gallery);
  optGalleryPicturePreview = new QRadioButton(tr("Item Picture Preview Only"), gallery);
  optGalleryFeatured = new QRadioButton(tr("Item Featured in Gallary"), gallery);
  auto* galleryLayout = new QVBoxLayout(gallery);
  for (auto* b : {optGalleryNone, optGalleryPicturePreview, optGalleryFeatured})
    galleryLayout->addWidget(b);

  auto* pictures = new QGroupBox(tr("eBay Picture Services (ePS)"), this);
  txtNumberOfPics = field(pictures, 40);
  optPicLayoutStandard = new QRadioButton(tr("Standard Layout"), pictures);
  optPicLayoutSlideshow = new QRadioButton(tr("Slide Show"), pictures);
  optPicLayoutSupersize = new QRadioButton(tr("Supersize Picture"), pictures);
  optPicLayoutPicturePack = new QRadioButton(tr("Picture Services Picture Pack"), pictures);
  auto* picturesLayout = new QGridLayout(pictures);
  picturesLayout->addWidget(new QLabel(tr("Number of pics inserted through ePS:"), pictures), 0, 0);
  picturesLayout->addWidget(txtNumberOfPics, 0, 1);
  picturesLayout->addWidget(new QLabel(tr("Picture Layout:"), pictures), 1, 0);
  picturesLayout->addWidget(optPicLayoutStandard, 2, 0);
  picturesLayout->addWidget(optPicLayoutSlideshow, 2, 1);
  picturesLayout->addWidget(optPicLayoutSupersize, 3, 0);
  picturesLayout->addWidget(optPicLayoutPicturePack, 3, 1);

  auto* features = new QGroupBox(tr("Optional Features"), this);
  chkHomePageFeatured = new QCheckBox(tr("Featured on eBay Home page"), features);
  chkFeaturedPlus = new QCheckBox(tr("Featured Plus!"), features);
  chkHighLighted = new QCheckBox(tr("Item listing highlighted in yellow"), features);
  chkBold = new QCheckBox(tr("Boldface lettering"), features);
  optListedOnce = new QRadioButton(tr("No"), features);
  optListedTwice = new QRadioButton(tr("Yes"), features);
  chkGiftIcon = new QCheckBox(tr("Gift Icon"), features);
  chkBuyItNow = new QCheckBox(tr("Buy It Now Feature Used"), features);
  chkScheduledListing = new QCheckBox(tr("Scheduled Listing"), features);
  auto* twice = new QHBoxLayout;
  twice->addWidget(new QLabel(tr("Item listed in two categories"), features));
  twice->addWidget(optListedOnce);
  twice->addWidget(optListedTwice);
  twice->addStretch();
  auto* featuresLayout = new QGridLayout(features);
  featuresLayout->addWidget(chkHomePageFeatured, 0, 0);
  featuresLayout->addWidget(chkFeaturedPlus, 0, 1);
  featuresLayout->addWidget(chkHighLighted, 1, 0);
  featuresLayout->addWidget(chkBold, 1, 1);
  featuresLayout->addLayout(twice, 2, 0, 1, 2);
  featuresLayout->addWidget(chkGiftIcon, 3, 0);
  featuresLayout->addWidget(chkBuyItNow, 3, 1);
  featuresLayout->addWidget(chkScheduledListing, 4, 0);

  // The money boxes keep the default 70-pixel width; the count and day boxes are narrower.
  txtReservePrice = field(this);
  txtMinBid = field(this);
  txtDuration = field(this, 40);
  txtInitialQuantity = field(this, 50);
  txtUnitsSold = field(this, 50);
  txtSellerCost = field(this);
  auto* money = new QFormLayout;
  money->addRow(tr("Reserve price (if any):"), txtReservePrice);
  money->addRow(tr("Minimum bid per item:"), txtMinBid);
  auto* days = new QHBoxLayout;
  days->addWidget(txtDuration);
  txtDuration->setAccessibleName(tr("Duration in days"));
  days->addWidget(new QLabel(tr("days"), this));
  days->addStretch();
  money->addRow(tr("Duration:"), days);
  auto* units = new QFormLayout;
  units->addRow(tr("Units Listed:"), txtInitialQuantity);
  units->addRow(tr("Units Sold:"), txtUnitsSold);
  units->addRow(tr("Your cost:"), txtSellerCost);
  auto* amounts = new QHBoxLayout;
  amounts->addLayout(money);
  amounts->addSpacing(24);
  amounts->addLayout(units);
  amounts->addStretch();

  chkSaveSettings = new QCheckBox(tr("Save these settings as my defaults"), this);
  // OK and Cancel are locals; only their signals are used later.
  auto* cmdOK = new QPushButton(tr("&OK"), this);
  cmdOK->setDefault(true);
  auto* cmdCancel = new QPushButton(tr("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkSaveSettings);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);

  auto* top = new QHBoxLayout;
  top->addWidget(gallery);
  top->addWidget(pictures);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(listingType);
  layout->addLayout(top);
  layout->addWidget(features);
  layout->addLayout(amounts);
  layout->addLayout(buttons);
  // With a fixed-size layout the dialog takes its size hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The form is loaded before the first render, and the caption is read from the logic after the
  // load.
  logic_.load();
  setWindowTitle(logic_.caption());
  render(logic_.form);

  // Choosing a listing type changes the form in the logic and repaints every control from it.
  connect(optStandardAuction, &QRadioButton::clicked, this, [this] {
    logic_.chooseStandard();
    render(logic_.form);
  });
  connect(optEbayMotors, &QRadioButton::clicked, this, [this] {
    logic_.chooseMotors();
    render(logic_.form);
  });
  connect(chkVehicle, &QCheckBox::clicked, this, [this](bool on) {
    // collect first copies every control, typed text included, into the form. The render after the
    // change then shows what the user had entered rather than older form values.
    collect();
    logic_.setVehicle(on);
    render(logic_.form);
  });
  connect(chkMotorCycle, &QCheckBox::clicked, this, [this](bool on) {
    collect();
    logic_.setMotorcycle(on);
    render(logic_.form);
  });
  // The seven text boxes, each paired with the field tag that refill uses to rewrite its text.
  const std::pair<QLineEdit*, SaleOptionsLogic::Field> fields[] = {
      {txtNumberOfPics, SaleOptionsLogic::PictureCount},
      {txtReservePrice, SaleOptionsLogic::ReservePrice},
      {txtMinBid, SaleOptionsLogic::MinimumBid},
      {txtDuration, SaleOptionsLogic::Duration},
      {txtInitialQuantity, SaleOptionsLogic::UnitsListed},
      {txtUnitsSold, SaleOptionsLogic::UnitsSold},
      {txtSellerCost, SaleOptionsLogic::SellerCost}};
  for (const auto& [edit, which] : fields) {
    // Each box gets eventFilter's select-on-focus and key filtering.
    edit->installEventFilter(this);
    // The structured bindings are copied into named captures because a lambda cannot capture them
    // directly before C++20. When editing finishes, the box's text is replaced with what refill
    // returns for that field.
    connect(edit, &QLineEdit::editingFinished, this, [edit = edit, which = which] {
      edit->setText(SaleOptionsLogic::refill(which, edit->text()));
    });
  }
  connect(cmdOK, &QPushButton::clicked, this, &frmEbaySaleOptions::okClicked);
  // Cancel runs the overridden reject, so the logic hears of it too.
  connect(cmdCancel, &QPushButton::clicked, this, &frmEbaySaleOptions::reject);
}

// Signals are not blocked here: the handlers listen to clicked and editingFinished, which
// setChecked and setText do not emit.
void frmEbaySaleOptions::render(const SaleOptionsForm& f) {
  // In each set of radio buttons, checking the one that matches the form unchecks its siblings;
  // setChecked(false) on the others changes nothing by itself.
  optStandardAuction->setChecked(!f.motors);
  optEbayMotors->setChecked(f.motors);
  // Both vehicle boxes follow the logic's motorBoxesEnabled, which is asked again after each
  // change.
  chkVehicle->setEnabled(logic_.motorBoxesEnabled());
  chkMotorCycle->setEnabled(logic_.motorBoxesEnabled());
  chkVehicle->setChecked(f.vehicle);
  chkMotorCycle->setChecked(f.motorcycle);
  optGalleryNone->setChecked(f.gallery == SaleOptionsForm::NoGallery);
  optGalleryPicturePreview->setChecked(f.gallery == SaleOptionsForm::PicturePreview);
  optGalleryFeatured->setChecked(f.gallery == SaleOptionsForm::GalleryFeatured);
  txtNumberOfPics->setText(f.pictureCount);
  optPicLayoutStandard->setChecked(f.layout == SaleOptionsForm::StandardLayout);
  optPicLayoutSlideshow->setChecked(f.layout == SaleOptionsForm::SlideShow);
  optPicLayoutSupersize->setChecked(f.layout == SaleOptionsForm::Supersize);
  optPicLayoutPicturePack->setChecked(f.layout == SaleOptionsForm::PicturePack);
  chkHomePageFeatured->setChecked(f.homePageFeatured);
  chkFeaturedPlus->setChecked(f.featuredPlus);
  chkHighLighted->setChecked(f.highlighted);
  chkBold->setChecked(f.bold);
  optListedOnce->setChecked(!f.listedTwice);
  optListedTwice->setChecked(f.listedTwice);
  chkGiftIcon->setChecked(f.giftIcon);
  chkBuyItNow->setChecked(f.buyItNow);
  chkScheduledListing->setChecked(f.scheduledListing);
  txtReservePrice->setText(f.reservePrice);
  txtMinBid->setText(f.minimumBid);
  txtDuration->setText(f.duration);
  txtInitialQuantity->setText(f.unitsListed);
  txtUnitsSold->setText(f.unitsSold);
  txtSellerCost->setText(f.sellerCost);
  chkSaveSettings->setChecked(f.saveSettings);
}

void frmEbaySaleOptions::collect() {
  // The inverse of render, written straight into logic_.form.
  SaleOptionsForm& f = logic_.form;
  f.motors = optEbayMotors->isChecked();
  f.vehicle = chkVehicle->isChecked();
  f.motorcycle = chkMotorCycle->isChecked();
  // When neither of the other two is checked, the gallery falls back to NoGallery; the layout
  // falls back to StandardLayout the same way.
  f.gallery = optGalleryPicturePreview->isChecked() ? SaleOptionsForm::PicturePreview
              : optGalleryFeatured->isChecked()     ? SaleOptionsForm::GalleryFeatured
                                                    : SaleOptionsForm::NoGallery;
  f.pictureCount = txtNumberOfPics->text();
  f.layout = optPicLayoutSlideshow->isChecked()     ? SaleOptionsForm::SlideShow
             : optPicLayoutSupersize->isChecked()   ? SaleOptionsForm::Supersize
             : optPicLayoutPicturePack->isChecked() ? SaleOptionsForm::PicturePack
                                                    : SaleOptionsForm::StandardLayout;
  f.homePageFeatured = chkHomePageFeatured->isChecked();
  f.featuredPlus = chkFeaturedPlus->isChecked();
  f.highlighted = chkHighLighted->isChecked();
  f.bold = chkBold->isChecked();
  f.listedTwice = optListedTwice->isChecked();
  f.giftIcon = chkGiftIcon->isChecked();
  f.buyItNow = chkBuyItNow->isChecked();
  f.scheduledListing = chkScheduledListing->isChecked();
  f.reservePrice = txtReservePrice->text();
  f.minimumBid = txtMinBid->text();
  f.duration = txtDuration->text();
  f.unitsListed = txtInitialQuantity->text();
  f.unitsSold = txtUnitsSold->text();
  f.sellerCost = txtSellerCost->text();
  f.saveSettings = chkSaveSettings->isChecked();
}

void frmEbaySaleOptions::okClicked() {
  collect();
  // The form must be collected first, since ok judges logic_.form.
  if (logic_.ok()) {
    accept();
    return;
  }
  // On failure the logic names the field to fix. MinimumBid focuses the minimum bid box; every
  // other answer focuses the duration box.
  QLineEdit* focus = logic_.focus() == SaleOptionsLogic::MinimumBid ? txtMinBid : txtDuration;
  focus->setFocus();
  focus->selectAll();
}

bool frmEbaySaleOptions::eventFilter(QObject* watched, QEvent* event) {
  auto* edit = qobject_cast<QLineEdit*>(watched);
  if (edit != nullptr && event->type() == QEvent::FocusIn)
    QTimer::singleShot(0, edit, &QLineEdit::selectAll);
  if (edit != nullptr && event->type() == QEvent::KeyPress) {
    // Duration, both unit counts and the picture count are flagged as whole numbers, and the last
    // argument marks the seller cost box. Reserve price and minimum bid get neither flag. A true
    // result from dropNumberKey swallows the key.
    const bool whole = edit == txtDuration || edit == txtInitialQuantity || edit == txtUnitsSold ||
                       edit == txtNumberOfPics;
    if (dropNumberKey(*edit, *static_cast<QKeyEvent*>(event), whole, edit == txtSellerCost))
      return true;
  }
  return QDialog::eventFilter(watched, event);
}

void frmEbaySaleOptions::reject() {
  // The logic hears of the cancel before the dialog closes; both Escape and the Cancel button
  // arrive here.
  logic_.cancel();
  QDialog::reject();
}

}  // namespace bw
