/*
 * Builds the mass-add dialog, where three radio buttons choose where auctions are loaded from and
 * a grid below holds user ID, password, keywords and a load limit. The constructor gives itself to
 * MassAddLogic as the view, loads saved values from the logic into the widgets, and only then
 * connects signals, so the initial fill is not echoed back into the logic. After that, each edit
 * is pushed into logic_, OK's enabled state follows logic_.okEnabled(), and OK closes the dialog
 * only when logic_.ok() succeeds. setBusy, setProgress and processEvents are the MassAddView
 * callbacks the logic uses while it works.
 */
#include "gui/frmMassAddEbay.h"
#include "gui/DialogLook.h"
#include "platform/InterfaceWait.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bw {

frmMassAddEbay::frmMassAddEbay(MassAddDependencies dependencies, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), logic_([&] {
        dependencies.view = this;
        return dependencies;
      }()) {
  setWindowTitle(tr("Mass Add eBay Auctions"));
  optSellerID =
      new QRadioButton(tr("Load auctions where the following eBay user is the seller:"), this);
  optBidderID =
      new QRadioButton(tr("Load auctions that the following eBay user has bid on:"), this);
  optWatchList =
      new QRadioButton(tr("Load from user's \"My eBay - Item's I'm Watching\" page:"), this);
  txtID = new QLineEdit(this);
  lblPassword = new QLabel(tr("Password:"), this);
  txtPassword = new QLineEdit(this);
  maskPassword(txtPassword);
  lblKeywords = new QLabel(tr("Keywords:"), this);
  txtKeywords = new QLineEdit(this);
  txtKeywords->setToolTip(
      tr("Through the marketplace's APIs a seller's auctions are searched for by words of "
         "their titles."));
  lblMax = new QLabel(tr("Maximum number of auctions to load:"), this);
  cboLimit = new QComboBox(this);
  // The limit items come from the logic, so the strings shown here are the same strings that
  // setLimit later receives.
  cboLimit->addItems(MassAddLogic::limitChoices());
  cmdOK = new QPushButton(tr("&OK"), this);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(tr("Cancel"), this);
  lblProgress = new QLabel(this);

  auto* grid = new QGridLayout;
  auto* lblID = new QLabel(tr("eBay User ID:"), this);
  lblID->setBuddy(txtID);
  lblPassword->setBuddy(txtPassword);
  lblKeywords->setBuddy(txtKeywords);
  lblMax->setBuddy(cboLimit);
  grid->addWidget(lblID, 0, 0);
  grid->addWidget(txtID, 0, 1);
  grid->addWidget(lblPassword, 1, 0);
  grid->addWidget(txtPassword, 1, 1);
  grid->addWidget(lblKeywords, 2, 0);
  grid->addWidget(txtKeywords, 2, 1);
  grid->addWidget(lblMax, 3, 0);
  grid->addWidget(cboLimit, 3, 1, Qt::AlignLeft);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblProgress);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(optSellerID);
  layout->addWidget(optBidderID);
  layout->addWidget(optWatchList);
  layout->addSpacing(6);
  layout->addLayout(grid);
  layout->addStretch();
  layout->addLayout(buttons);
  // With a fixed size constraint the dialog follows its layout's size hint, so hiding the password
  // or keyword rows in optionClicked shrinks the window.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // load() must run before userId(), password() and limit() are read. Because the connects come
  // later, the setText calls below do not call setUserId or setPassword.
  logic_.load();
  // When the logic does not offer the bidder source, the button stays visible but disabled, and
  // its tooltip gives the reason.
  if (!logic_.bidderOffered()) {
    optBidderID->setEnabled(false);
    optBidderID->setToolTip(MassAddLogic::bidderUnavailableReason());
  }
  txtID->setText(logic_.userId());
  txtPassword->setText(logic_.password());
  // On a non-editable combo, setCurrentText selects only an item that matches exactly; an unknown
  // saved limit leaves the current item unchanged.
  cboLimit->setCurrentText(logic_.limit());
  optSellerID->setChecked(true);
  // The seller button was checked before any toggled connection existed, so optionClicked is
  // called by hand to push the source and set field visibility.
  optionClicked();

  for (QRadioButton* option : {optSellerID, optBidderID, optWatchList}) {
    // toggled fires both for the button being unchecked and for the one being checked; acting only
    // on true runs optionClicked once per change.
    connect(option, &QRadioButton::toggled, this, [this](bool on) {
      if (on) optionClicked();
    });
  }
  connect(txtID, &QLineEdit::textChanged, this, [this](const QString& t) {
    logic_.setUserId(t);
    refreshOk();
  });
  connect(txtPassword, &QLineEdit::textChanged, this, [this](const QString& t) {
    logic_.setPassword(t);
    refreshOk();
  });
  // Unlike the ID and password edits, keyword and limit edits do not re-evaluate OK's enabled
  // state.
  connect(txtKeywords, &QLineEdit::textChanged, this,
          [this](const QString& t) { logic_.setKeywords(t); });
  connect(cboLimit, &QComboBox::currentTextChanged, this,
          [this](const QString& t) { logic_.setLimit(t); });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    // If logic_.ok() returns false the dialog stays open.
    if (logic_.ok()) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmMassAddEbay::optionClicked() {
  // The check order gives WatchList precedence over Bidder, and Seller is the fallback when
  // neither of those is checked.
  logic_.setSource(optWatchList->isChecked()  ? MassAddLogic::Source::WatchList
                   : optBidderID->isChecked() ? MassAddLogic::Source::Bidder
                                              : MassAddLogic::Source::Seller);
  // Visibility is read back from the logic after setSource, so it reflects the source that was
  // just chosen.
  lblPassword->setVisible(logic_.passwordVisible());
  txtPassword->setVisible(logic_.passwordVisible());
  // Only the published APIs need keywords; with the classic pages the box
  // is not there.
  lblKeywords->setVisible(logic_.keywordsEnabled());
  txtKeywords->setVisible(logic_.keywordsEnabled());
  refreshOk();
}

void frmMassAddEbay::refreshOk() { cmdOK->setEnabled(logic_.okEnabled()); }

// Qt keeps override cursors on a stack, so each setBusy(true) needs a matching setBusy(false) to
// bring back the normal cursor.
void frmMassAddEbay::setBusy(bool busy) {
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void frmMassAddEbay::setProgress(const QString& text) { lblProgress->setText(text); }

// Delegates to InterfaceWait::processPending; the logic calls this through MassAddView while it
// loads.
void frmMassAddEbay::processEvents() { InterfaceWait::processPending(); }

}  // namespace bw
