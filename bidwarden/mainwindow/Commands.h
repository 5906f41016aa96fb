#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include "core/DateTime.h"
#include "platform/IDesktop.h"

namespace bw {

class Auction;
class Auctions;
class MyDictionary;
struct SnipeRecord;

// The command states EnableDisableRowOptions sets, each on its menu item and
// toolbar button. An empty optional leaves the command as it was.
struct CommandStates {
  std::optional<bool> cancelPendingBid;  // "&Cancel Pending Bid"
  std::optional<bool> viewBidStatus;     // "&View Bid Status"
  std::optional<bool> bid;               // "&Bid on This Auction!"
  std::optional<bool> profitTracking;    // "Update &Profit Tracking on Selected Row..."
  std::optional<bool> openAuctionPages;  // "&Open Auction Page(s)"
  std::optional<bool> deleteRows;        // "&Delete Row(s)"
  std::optional<bool> updateSelected;    // "&Update Selected Row(s) Only"
  std::optional<bool> itemNotes;         // "&Item Notes..."
  bool operator==(const CommandStates&) const = default;
};

// The rule for the selection's RowSel row: its column-0 and column-8 texts,
// the list and marketplace now. An EndTime that is no date stops the rule
// there (logged under "frmAuctions.EnableDisableRowOptions"). A row whose
// snipe was placed keeps "&View Bid Status" so that its record can be read.
CommandStates EnableDisableRowOptions(const QString& rowSelItemNumber,
                                      const QString& rowSelTimeRemaining, Auctions* list,
                                      const DateTime& marketplaceNow, bool snipeRecorded = false);

// txtItemNumber after a change: a pasted item address becomes the digits
// after its first "ITEM="; any other text that is not a number empties the
// box.
QString itemNumberBoxText(const QString& text);

// A message box's content.
struct MessageSpec {
  QString text;
  IMessageBox::Icon icon = IMessageBox::Icon::Information;
  QString title;
  IMessageBox::Buttons buttons = IMessageBox::Buttons::Ok;
  bool operator==(const MessageSpec&) const = default;
};

MessageSpec alreadyLoadedMessage(const QString& itemNumber);
MessageSpec unableToAddMessage();

// The delete question for the rows' auctions (number and description each).
MessageSpec deleteConfirmation(const QStringList& numbers, const QString& firstDescription);

// Why "&Bid on This Auction!" refuses (fixed price, $15,000 and above);
// none when the bid dialog may open.
std::optional<MessageSpec> bidRefusal(const Auction& auction);

// "&Cancel Pending Bid" on the record: no bid, no identity, no time.
void clearPendingBid(Auction& auction);

// "&View Bid Status": the message and its title. A pending bid gets its plan;
// a placed snipe (record given, not pending) gets its record and status. A
// pending bid with an earlier record shows that record below the plan.
// The local time is the one the computer's own clock will show then: the
// program's clock runs `clockCorrectionMs` ahead of it (IClock).
MessageSpec bidStatusMessage(const Auction& auction, float differentialHours,
                             const SnipeRecord* record = nullptr,
                             std::int64_t clockCorrectionMs = 0);

// The captions of the "&Open URL" entries; an empty list disables the menu.
QStringList urlMenuCaptions(const MyDictionary& urls);

// The browser addresses of "&Open Auction Page(s)" and the bid history, for
// the preferred site of the settings (any unknown code means "US").
QString auctionPageAddress(const QString& itemNumber);
QString bidHistoryPageAddress(const QString& itemNumber);

}  // namespace bw
