#pragma once
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <array>
#include "core/ProgramSettings.h"
#include "sellertools/MarketplaceOptions.h"

namespace bw {

class IMessageBox;
class ISoundPlayer;
class IClock;
class IShell;

// What the Options dialog needs of the main window.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;
  // The colour legend: high bidder, below reserve, out-bid, pending.
  virtual std::array<long, 4> legendColours() const = 0;
  virtual void setLegendColours(const std::array<long, 4>& colours) = 0;
  virtual void loadUrlMenuItems() = 0;
  virtual void repopulateGrid() = 0;
  virtual void openWebPage(const QString& address, bool oneBrowser) = 0;
};

struct OptionsDependencies {
  OptionsHost* host = nullptr;
  IMessageBox* messageBox = nullptr;
  ISoundPlayer* sound = nullptr;
  // The Marketplace tab: the program's connection (null: sign-in is off)
  // and the shell that opens the consent page.
  MarketplaceHost* marketplace = nullptr;
  IShell* shell = nullptr;
};

// The rules of the Options dialog's five tabs over a copy of
// ProgramSettings: OK writes the copy back and stores it; Cancel drops it.
// The URL list is stored the moment it changes.
class OptionsLogic {
  Q_DECLARE_TR_FUNCTIONS(OptionsLogic)

 public:
  enum Colour { HighBidder, BelowReserve, OutBid, Pending };
  enum Alert { SnipeResultOnly, MyAuctions, OutBidOnly, AllChanges, NoAlerts };
  static constexpr std::array<long, 4> kDefaultColours{65280, 16776960, 255, 65535};
  static constexpr int kMaxUrls = 25;

  explicit OptionsLogic(OptionsDependencies dependencies);

  static QStringList siteNames();  // "eBay US", "eBay UK & Ireland", ...

  // Opening steps; `fromBidDialog` opens on tab 2.
  void load(bool fromBidDialog = false);
  int initialTab() const { return initialTab_; }

  // General.
  QString minutes, seconds, snipeMinutes, snipeSeconds;
  std::array<long, 4> colours{};
  bool useDefaultColours = false;
  bool showIcons = false, confirmDelete = false, askProfit = false, warnPendingSnipe = false,
       checkForUpdates = false, oneBrowser = false;
  int siteIndex = 0;
  void chooseColour(Colour which, long colour);
  static QString leaveWholeNumber(const QString& text);  // minutes/seconds box

  // Identification.
  QString ebayId, password, passwordVerify;
  bool remember = false;
  void setRemember(bool on);
  // Each box's edit changes its own value only: the dialog refills the boxes
  // one after the other, and the verify box is still empty when the
  // password box reports its new text.
  void editPassword(const QString& text) { password = text; }
  void editPasswordVerify(const QString& text) { passwordVerify = text; }
  bool okEnabled() const { return password == passwordVerify; }
  // Why OK is off, for every tab to show; empty while it is on.
  QString okHint() const;
  // Shown beside the password when no keyring runs.
  bool passwordStoredOnlyScrambled() const;

  // Time synchronisation.
  bool reSynch = false, reSynchBeforeSnipe = false, useUserOffset = false, ahead = true;
  // Post each snipe's make-bid step alone beforehand to catch refusals early.
  bool rehearseSnipes = true;
  QString reSynchText, offsetText;
  bool reSynchBoxEnabled() const { return reSynch; }
  bool offsetControlsEnabled() const { return useUserOffset; }
  static QString leaveReSynch(const QString& text);
  static QString leaveOffset(const QString& text);

  // Alerts.
  Alert alert = AllChanges;
  bool dontPlaySounds = false;
  QString bidChangeSound, winnerSound;  // pending full paths
  QString bidChangeBox() const { return fileNameOf(bidChangeSound); }
  QString winnerBox() const { return fileNameOf(winnerSound); }
  // A file dialog's answer; empty or unchanged does nothing.
  void chooseBidChangeSound(const QString& path);
  void chooseWinnerSound(const QString& path);
  void testBidChangeSound();
  void testWinnerSound();
  static QString fileNameOf(const QString& path);

  // URL's: row 0 is the heading, entry n is row n.
  QList<QStringList> urlRows() const;  // name, address per entry
  void clickGrid(int row);
  int selectedRow() const { return selectedRow_; }
  bool removeEnabled() const;
  bool addEnabled() const;
  void doubleClickGrid();
  void removeSelected();

  // Marketplace.
  MarketplaceOptionsLogic marketplace;

  // OK in its order; false when a failure keeps the dialog open.
  bool ok();
  // The repaint decision, from the stored values before anything is written.
  bool needToRefresh() const;

 private:
  void chooseSound(QString& pending, const QString& path);
  // True when a keyring runs but refused the password.
  bool saveOptionSettings();

  OptionsDependencies deps_;
  int initialTab_ = 0;
  ProgramSettingsRecord settings_;
  QString openingMinutes_, openingSeconds_;
  QString openingReSynch_;
  float openingInterval_ = 0;
  bool rowChosen_ = false;
  int selectedRow_ = 0;
};

// The "Add URL" dialog's rules.
class AddUrlLogic {
  Q_DECLARE_TR_FUNCTIONS(AddUrlLogic)

 public:
  AddUrlLogic(OptionsHost* host, IMessageBox* messageBox) : host_(host), messageBox_(messageBox) {}
  QString name;
  QString address = QStringLiteral("http://");
  bool okEnabled() const { return !name.trimmed().isEmpty() && !address.trimmed().isEmpty(); }
  // Where the address box's selection starts on focus: after "http://".
  int addressSelectionStart() const;
  // True when the entry was added, stored and the dialog closes.
  bool ok();

 private:
  OptionsHost* host_;
  IMessageBox* messageBox_;
};

}  // namespace bw
