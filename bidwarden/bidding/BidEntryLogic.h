#pragma once
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>
#include "bidding/BiddingViews.h"
#include "core/DateTime.h"
#include "core/Money.h"
#include "platform/IDesktop.h"

namespace bw {

class Auction;
class AuctionOperations;
class ListInUse;
struct ProgramSettingsRecord;

// Everything frmBidEntry shows. The logic owns it; the view paints it.
struct BidEntryForm {
  QString caption = QStringLiteral("Place eBay Bid");
  QString heading = QStringLiteral("Placing Bid for the Following eBay Item:");
  QString auctionText;
  QString endTimeText;
  QString minimumBidText;
  QString currencyWarning;

  bool bidNow = false;   // optBidNow; optBidLater otherwise
  bool useTime = false;  // optUseTime; optUseDelay otherwise
  bool timingOptionsEnabled = true;

  DateTime day;   // dtpDay (its date counts)
  DateTime time;  // dtpTime (its time of day counts)
  DateTime pickerEarliest;
  DateTime pickerLatest;  // dtpDay only
  bool pickersEnabled = false;

  QString hours = QStringLiteral("0");
  QString minutes;
  QString seconds;
  bool delayEnabled = true;
  bool keepDefault = true;
  bool keepDefaultEnabled = true;

  QString amount;
  QString quantity;
  bool quantityEnabled = true;
  QString userId;
  QString password1;
  QString password2;

  bool okEnabled = false;
  QString okCaption = QStringLiteral("&OK");
  bool controlsEnabled = true;  // off while an immediate bid is under way
};

// The text boxes that take a focus or a key.
enum class BidEntryBox { Amount, Quantity, Hours, Minutes, Seconds, UserId, Password1, Password2 };

class IBidEntryView {
 public:
  virtual ~IBidEntryView() = default;
  virtual void render(const BidEntryForm& form) = 0;
  // Focus to a box, its whole text selected.
  virtual void focus(BidEntryBox box) = 0;
  virtual void setBusy(bool busy) = 0;  // the hourglass pointer
  virtual void hideDialog() = 0;
  virtual void closeDialog() = 0;  // hidden and unloaded
};

struct BidEntryDependencies {
  IBidEntryView* view = nullptr;
  IMessageBox* messages = nullptr;
  IBidPlacer* placer = nullptr;
  AuctionOperations* reader = nullptr;  // UpdateAuctionData
  IAuctionsWindow* window = nullptr;    // the selected row, saving, Options
  ProgramSettingsRecord* settings = nullptr;
  // Marked while the auction is read or bid on (null: nobody asks).
  ListInUse* listInUse = nullptr;
  // Why bids on this connection will be refused, said once when a bid is
  // first arranged (empty: nothing to say). Empty function: never.
  std::function<QString()> accessExplanation = {};
};

// The rules of frmBidEntry, without a display.
class BidEntryLogic {
  Q_DECLARE_TR_FUNCTIONS(BidEntryLogic)

 public:
  explicit BidEntryLogic(BidEntryDependencies dependencies);

  // The opening sequence for `auction`: false when the dialog closed again
  // (ended item, minimum bid too high). The auction must outlive the logic.
  bool open(Auction& auction);
  void activate();

  // Events of the controls.
  void chooseBidNow();
  void chooseBidLater();
  void chooseDelay();
  void chooseExactTime();
  void setText(BidEntryBox box, const QString& text);
  void setKeepDefault(bool checked);
  void setDay(const DateTime& day);  // its handler does nothing else
  void setTime(const DateTime& time);
  void timeFocusLost();
  void boxFocusLost(BidEntryBox box);
  // The key filter: the key to let through, 0 to drop it.
  int filterKey(BidEntryBox box, int key, const QString& text, bool hasSelection,
                const QString& clipboard) const;
  void ok();
  void cancel();

  const BidEntryForm& form() const { return form_; }
  bool closed() const { return closed_; }
  bool loading() const { return loading_; }
  bool timeValid() const { return timeValid_; }
  // The code the last immediate bid returned; none before one.
  std::optional<int> lastResult() const { return lastResult_; }

  // The texts of the tables, for the dialog and its tests.
  static QString minimumBidText(const QString& currency, const Money& minimumBid);
  static QString currencyWarning(const QString& currency);
  static QString endTimeText(const DateTime& end);
  // Hours, minutes and seconds as whole seconds, halves to the even one.
  static std::optional<std::int64_t> delaySeconds(const QString& hours, const QString& minutes,
                                                  const QString& seconds);

 private:
  void applyOkRule();
  void applyOptionRules();
  void openSequence(Auction& auction);
  void placeNow();
  void placeLater();
  void reBidState();
  void closeDialog();
  void refresh();
  DateTime pickedMoment() const;
  std::optional<DateTime> endTime() const;
  IMessageBox::Answer message(const QString& text, IMessageBox::Icon icon, const QString& title,
                              IMessageBox::Buttons buttons = IMessageBox::Buttons::Ok);

  BidEntryDependencies deps_;
  Auction* auction_ = nullptr;
  BidEntryForm form_;
  bool loading_ = false;
  bool timeValid_ = true;
  bool closed_ = false;
  std::optional<int> lastResult_;
};

}  // namespace bw
