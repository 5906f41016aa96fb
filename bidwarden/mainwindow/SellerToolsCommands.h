#pragma once
#include <QString>
#include <functional>
#include "sellertools/UpdateCheck.h"

namespace bw {

class IMessageBox;
class IShell;
class ITimerSwitch;

// What the seller tools' commands ask of the main window.
class ISellerToolsView {
 public:
  virtual ~ISellerToolsView() = default;
  virtual void setBusyPointer(bool busy) = 0;
  // Closes the main window, which runs its unload step and ends the program.
  virtual void closeMainWindow() = 0;
};

struct SellerToolsCommandsDependencies {
  ISellerToolsView* view = nullptr;
  ITimerSwitch* timers = nullptr;
  IMessageBox* messageBox = nullptr;
  IShell* shell = nullptr;
  UpdateCheckDependencies update;
  QString updaterPath;  // the updater beside the program file
};

// The main window's commands that open the seller tools, the Options and
// the update check, and the update hand-off at start-up. Each dialog runs
// with the refresh timer off, and on again afterwards (also after a fault).
class SellerToolsCommands {
 public:
  explicit SellerToolsCommands(SellerToolsCommandsDependencies dependencies);

  // Before an auction is added: clears ProfitInfo and, when AskToTrackProfit
  // is on, asks; a Yes (askProfitTracking returns true) opens the sale
  // options, whose OK fills ProfitInfo for the new auction.
  void askBeforeAdd(const std::function<bool()>& askProfitTracking,
                    const std::function<void()>& showSaleOptions);
  // "Update &Profit Tracking on Selected Row...": the sale options in edit
  // mode for the selected row, then ProfitInfo cleared.
  void updateProfitTracking(const std::function<void()>& showSaleOptions);
  void editNotes(const std::function<void()>& showNotes);
  void massAdd(const std::function<void()>& showMassAdd);
  void openOptions(const std::function<void()>& showOptions);

  // "Check For Program &Updates". True when the program hands over to the
  // updater (the window is closing).
  bool checkForUpdates();

  // The start-up steps: the check (a fault counts as 0), the hand-off and
  // the read-me.
  int checkForNewVersion();
  // Starts the updater and closes the window. When the updater cannot be
  // started the user is told and the program goes on; false then.
  bool startUpdaterAndClose();
  void CheckReadme();

 private:
  void runDialog(const QString& source, const std::function<void()>& dialog);
  SellerToolsCommandsDependencies deps_;
};

}  // namespace bw
