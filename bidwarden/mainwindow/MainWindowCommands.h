#pragma once
#include <QString>
#include <functional>
#include <optional>
#include "mainwindow/Commands.h"

namespace bw {

class Auction;
class Auctions;
class DisplayFilterModel;
class ClockSynchronizer;
struct SnipeRecord;
class IBeep;
class IMessageBox;
class IShell;
class IStatusPanel;
class ITimerSwitch;
class RefreshCycle;

// What the commands ask of the window beyond IMainWindowView. Rows are the
// model's data rows from 0; -1 is the heading row.
class ICommandView {
 public:
  virtual ~ICommandView() = default;
  virtual int currentRow() const = 0;    // the grid's Row
  virtual int selectionEnd() const = 0;  // the grid's RowSel
  virtual void setCurrentRow(int row) = 0;
  virtual void applyCommandStates(const CommandStates& states) = 0;
  virtual void setItemNumberText(const QString& text) = 0;
  // Focus into txtItemNumber, selecting its text when asked.
  virtual void focusItemNumber(bool selectAll) = 0;
  // Which button is the default: "&Add eBay Auction" or "&Refresh Now".
  virtual void setAddIsDefault(bool addIsDefault) = 0;
  virtual void setAddButtonEnabled(bool enabled) = 0;
  virtual void setDeleteAndUpdateEnabled(bool enabled) = 0;
  virtual void setBusyPointer(bool busy) = 0;
};

struct MainWindowCommandsDependencies {
  ICommandView* view = nullptr;
  IStatusPanel* statusPanel = nullptr;
  IMessageBox* messageBox = nullptr;
  IShell* shell = nullptr;
  IBeep* beep = nullptr;
  ITimerSwitch* timers = nullptr;
  DisplayFilterModel* grid = nullptr;  // the rows as shown
  RefreshCycle* refresh = nullptr;
  ClockSynchronizer* clockSynchronizer = nullptr;
  std::function<Auctions*()> auctions = {};  // TheAuctions
  QString dataFolder = {};                   // for the browser's probe file
  // The profit-tracking question before an add (none: not asked).
  std::function<void()> askToTrackProfit = {};
  // The record of the auction's last placed snipe (none: null).
  std::function<const SnipeRecord*(const QString& number)> snipeRecord = {};
};

// The main window's commands on the selected rows, the item-number box and
// the tools and help entries. Each catches and logs its own faults under
// "frmAuctions." + its handler's name.
class MainWindowCommands {
 public:
  explicit MainWindowCommands(MainWindowCommandsDependencies dependencies);

  // Runs the rule for the selection and hands the states to the window.
  void EnableDisableRowOptions();

  // txtItemNumber changed: the text it keeps (a pasted address becomes its
  // number); enables "&Add eBay Auction" and the default button.
  QString itemNumberChanged(const QString& text);
  void itemNumberLeft();
  void addAuction(const QString& itemNumberText);

  void deleteSelectedRows();
  void updateSelectedRow();
  void openSelectedPages();
  void OpenAuction(const QString& itemNumber, std::optional<bool> oneInstance = std::nullopt);
  void openBidHistory();
  // Shows a refusal or runs `showBidDialog` with the refresh timer off.
  void bid(const std::function<void()>& showBidDialog);
  void cancelPendingBid();
  void showBidStatus();
  // A column-0 click on a single selected data row toggles Flagged.
  void toggleFlag(int row);

  void synchroniseClock();
  void openUrl(int entry);  // from 0
  void openWebHelp();
  // Any dialog of the window: the refresh timer is off while it is open and
  // on again afterwards, also after a fault.
  void runDialog(const std::function<void()>& dialog);

 private:
  Auctions* list() const;
  Auction* selectedAuction() const;
  const SnipeRecord* snipeRecordOf(const QString& number) const;
  void show(const MessageSpec& message);
  MainWindowCommandsDependencies deps_;
};

}  // namespace bw
