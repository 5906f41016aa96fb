/*
 * Declares the mass-add dialog. Its widgets are public pointers that stay null until the
 * constructor creates them. It derives privately from MassAddView, so only code that is handed the
 * view pointer (its MassAddLogic member) can reach the progress callbacks.
 */
#pragma once
#include <QDialog>
#include "sellertools/MassAdd.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace bw {

// The mass-add dialog over MassAddLogic.
class frmMassAddEbay final : public QDialog, private MassAddView {
  Q_OBJECT

 public:
  frmMassAddEbay(MassAddDependencies dependencies, QWidget* parent = nullptr);

  QRadioButton* optSellerID = nullptr;
  QRadioButton* optBidderID = nullptr;
  QRadioButton* optWatchList = nullptr;
  QLineEdit* txtID = nullptr;
  QLabel* lblPassword = nullptr;
  QLineEdit* txtPassword = nullptr;
  QLabel* lblKeywords = nullptr;
  QLineEdit* txtKeywords = nullptr;
  QLabel* lblMax = nullptr;
  QComboBox* cboLimit = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QLabel* lblProgress = nullptr;

 private:
  // These overrides are private and are reached only through a MassAddView pointer, which the
  // dialog gives to its own logic.
  void setBusy(bool busy) override;
  void setProgress(const QString& text) override;
  void processEvents() override;
  void optionClicked();
  void refreshOk();

  MassAddLogic logic_;
};

}  // namespace bw
