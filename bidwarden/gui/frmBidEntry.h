#pragma once
#include <QDialog>
#include <memory>
#include "bidding/BidEntryLogic.h"

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace bw {

// The bid entry dialog. Its rules live in BidEntryLogic; the dialog only
// forwards the user's actions and paints the logic's form.
class frmBidEntry final : public QDialog, private IBidEntryView {
  Q_OBJECT
 public:
  frmBidEntry(BidEntryDependencies dependencies, QWidget* parent = nullptr);
  ~frmBidEntry() override;

  // The opening sequence; false when the dialog closed again at once.
  bool load(Auction& auction);
  BidEntryLogic& logic() { return *logic_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void render(const BidEntryForm& form) override;
  void focus(BidEntryBox box) override;
  void setBusy(bool busy) override;
  void hideDialog() override;
  void closeDialog() override;

  void build();
  void connectControls();
  QLineEdit* box(BidEntryBox which) const;
  std::optional<BidEntryBox> boxOf(QObject* object) const;

  std::unique_ptr<BidEntryLogic> logic_;
  bool busy_ = false;
  bool activated_ = false;

 public:
  // The controls, by their names in the product.
  QLabel* lblHeading = nullptr;
  QLabel* lblAuction = nullptr;
  QLabel* lblEndTime = nullptr;
  QRadioButton* optBidNow = nullptr;
  QRadioButton* optBidLater = nullptr;
  QRadioButton* optUseTime = nullptr;
  QRadioButton* optUseDelay = nullptr;
  QDateEdit* dtpDay = nullptr;
  QTimeEdit* dtpTime = nullptr;
  QLineEdit* txtHours = nullptr;
  QLineEdit* txtMinutes = nullptr;
  QLineEdit* txtSeconds = nullptr;
  QCheckBox* chkSaveDefaultSnipeTime = nullptr;
  QLineEdit* txtAmount = nullptr;
  QLabel* lblMinimumBid = nullptr;
  QLineEdit* txtQuantity = nullptr;
  QLineEdit* txtUserID = nullptr;
  QLineEdit* txtPassword1 = nullptr;
  QLineEdit* txtPassword2 = nullptr;
  QLabel* lblCurrencyWarning = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  QButtonGroup* whenGroup_ = nullptr;
  QButtonGroup* timingGroup_ = nullptr;
  QList<QLabel*> delayLabels_;
};

}  // namespace bw
