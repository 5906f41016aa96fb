/*
 * Declares two dialogs, each a Qt front over a logic object it holds by value: frmAddURL over
 * AddUrlLogic and frmOptions over OptionsLogic. Their widgets are public members, so code outside
 * the class, such as the window gallery, can fill in text or switch tabs directly. The Options
 * dialog's widgets are grouped below by the tab they sit on, and the private builders make one tab
 * each.
 */
#pragma once
#include <QDialog>
#include "sellertools/Options.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace bw {

// "Add URL" over AddUrlLogic.
class frmAddURL final : public QDialog {
  Q_OBJECT

 public:
  // The gallery passes the seller tools as host and the environment's message box, with the main
  // window as parent.
  frmAddURL(OptionsHost* host, IMessageBox* messageBox, QWidget* parent = nullptr);
  QLineEdit* txtName = nullptr;
  QLineEdit* txtURL = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  AddUrlLogic logic_;
  QPushButton* cmdOK_ = nullptr;
};

// The Options dialog over OptionsLogic.
class frmOptions final : public QDialog {
  Q_OBJECT

 public:
  // The dependencies are taken by value and kept in deps_; fromBidDialog defaults to false, which
  // is also what the gallery passes.
  frmOptions(OptionsDependencies dependencies, bool fromBidDialog = false,
             QWidget* parent = nullptr);

  // The gallery selects indexes 0 to 4 in the order general, identification, synchronization,
  // alerts, urls, so reordering the tabs changes which picture each gallery file holds.
  QTabWidget* tabs = nullptr;
  // General
  QLineEdit *txtMinutes, *txtSeconds, *txtDefaultSnipeMinutes, *txtDefaultSnipeSeconds;
  QLabel *lblHighBidderColor, *lblBelowReserveColor, *lblOutBidColor, *lblPendingColor;
  QCheckBox *chkDefaultColors, *chkShowIcons, *chkConfirmDelete, *chkAskProfit,
      *chkPendingSnipeWarning, *chkCheckForUpdates;
  QComboBox* cboEbaySite;
  QRadioButton *optOpenBrowserNew, *OpenBrowserSame;
  // Identification
  QLineEdit *txtEbayID, *txtEbayPW, *txtEbayPWVerify;
  QCheckBox* chkEbayRetain;
  QLabel* lblScrambledOnly;
  // Time Synchronization
  QCheckBox *chkReSynch, *chkResynchBeforeSnipe, *chkRehearseSnipes;
  QLineEdit *txtReSynch, *txtUserHoursOffset;
  QRadioButton *optUseWindowsTimeZoneOffset, *optUseUserTimeZoneOffset, *optTimeAhead,
      *optTimeBehind;
  // Alerts
  QRadioButton *optAlertSnipeResultOnly, *optAlertMyAuctions, *optAlertOutbid, *optAlertAllChanges,
      *optAlertNone;
  QLineEdit *txtBidChangeFile, *txtWonFile;
  QCheckBox* chkDontPlaySounds;
  // URL's
  QTableWidget* msfURLs;
  QPushButton *cmdAdd, *cmdRemove;
  // Marketplace
  QRadioButton *optClassicPages, *optPublishedApis;
  QComboBox* cboEnvironment;
  QLineEdit *txtClientId, *txtClientSecret, *txtRuName;
  QLabel *lblConnectionNote, *lblEnvironmentNote, *lblSignInState, *lblSignInHint;
  QPushButton* cmdSignIn;
  QLineEdit *txtConsentAddress, *txtLandedAddress;
  QPushButton* cmdFinishSignIn;
  QPushButton* cmdOK;
  // A single label, so the reason stays visible whichever tab is current.
  QLabel* lblOkHint;  // why OK is off, beside it on every tab

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* generalTab();
  QWidget* identificationTab();
  QWidget* synchronizationTab();
  QWidget* alertsTab();
  QWidget* urlTab();
  QWidget* marketplaceTab();
  void showMarketplace();
  void showState();
  void showOkState();
  void collect();
  void fillUrls();
  void pickColour(OptionsLogic::Colour which);

  OptionsDependencies deps_;
  // Declared after deps_, so it is constructed after deps_ and may be given parts of it in the
  // constructor's initializer list.
  OptionsLogic logic_;
};

}  // namespace bw
