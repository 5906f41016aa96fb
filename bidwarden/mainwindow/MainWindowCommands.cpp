/*
 * Carries out the main window's row and menu commands on the current auctions list. These cover
 * adding, deleting, updating and flagging auctions, bidding, and opening auction, bid history,
 * help and listed web pages. Every collaborator comes through the dependencies and may be absent,
 * so each command checks what it needs and does nothing without it. Commands log faults under
 * their form handler's name rather than letting exceptions out. Long work shows a busy pointer,
 * and dialogs run with the refresh timers held off.
 */
#include "mainwindow/MainWindowCommands.h"
#include <QCoreApplication>
#include <algorithm>
#include "core/Error.h"
#include "core/IStatusPanel.h"
#include "core/MyDictionary.h"
#include "core/ProcessState.h"
#include "core/ProfitInfo.h"
#include "list/Auctions.h"
#include "mainwindow/AuctionsGridModel.h"
#include "mainwindow/MainWindowViews.h"
#include "mainwindow/OpenWebPage.h"
#include "mainwindow/RefreshCycle.h"
#include "model/Auction.h"
#include "platform/IClock.h"
#include "platform/IDesktop.h"
#include "settings/LogIt.h"
#include "time/ClockSync.h"
#include "time/MarketTime.h"

namespace bw {

namespace {
// Shows the busy pointer for its own lifetime, so an early return or an exception still restores
// the normal pointer. Copying is disabled so the pointer is reset only once.
class BusyPointer {
 public:
  explicit BusyPointer(ICommandView* view) : view_(view) {
    if (view_) view_->setBusyPointer(true);
  }
  ~BusyPointer() {
    if (view_) view_->setBusyPointer(false);
  }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  ICommandView* view_;
};
}  // namespace

MainWindowCommands::MainWindowCommands(MainWindowCommandsDependencies dependencies)
    : deps_(std::move(dependencies)) {}

// The list is asked for anew on each call, so a replaced list is picked up. The result is null
// when no accessor was given.
Auctions* MainWindowCommands::list() const { return deps_.auctions ? deps_.auctions() : nullptr; }

const SnipeRecord* MainWindowCommands::snipeRecordOf(const QString& number) const {
  return deps_.snipeRecord ? deps_.snipeRecord(number) : nullptr;
}

Auction* MainWindowCommands::selectedAuction() const {
  Auctions* auctions = list();
  if (auctions == nullptr || deps_.grid == nullptr || deps_.view == nullptr) return nullptr;
  // The selection's end row is mapped to an item number through the grid model; a row with no
  // auction gives null.
  return auctions->Item(deps_.grid->itemNumberAt(deps_.view->selectionEnd()));
}

void MainWindowCommands::show(const MessageSpec& m) {
  if (deps_.messageBox) deps_.messageBox->show(m.text, m.buttons, m.icon, m.title);
}

void MainWindowCommands::EnableDisableRowOptions() {
  try {
    if (deps_.view == nullptr || deps_.grid == nullptr) return;
    const int row = deps_.view->selectionEnd();
    const QString number = deps_.grid->itemNumberAt(row);
    // The remaining-time text is read from column 8's display text, as the grid shows it.
    const QString remaining =
        deps_.grid->data(deps_.grid->index(row, 8), Qt::DisplayRole).toString();
    deps_.view->applyCommandStates(bw::EnableDisableRowOptions(
        number, remaining, list(), MarketplaceNow(), snipeRecordOf(number.trimmed()) != nullptr));
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.EnableDisableRowOptions"));
  }
}

QString MainWindowCommands::itemNumberChanged(const QString& text) {
  // The box is rewritten only when filtering changed the text. Add is enabled and made the default
  // button only while some text remains.
  const QString kept = itemNumberBoxText(text);
  if (deps_.view) {
    if (kept != text) deps_.view->setItemNumberText(kept);
    deps_.view->setAddButtonEnabled(!kept.isEmpty());
    deps_.view->setAddIsDefault(!kept.isEmpty());
  }
  return kept;
}

void MainWindowCommands::itemNumberLeft() {
  if (deps_.view) deps_.view->setAddIsDefault(false);
}

void MainWindowCommands::addAuction(const QString& itemNumberText) {
  const QString source = QStringLiteral("cmdAddAuction.Click");
  try {
    LogIt(source, QStringLiteral("Adding auction..."));
    const QString number = itemNumberText.trimmed();
    Auctions* auctions = list();
    if (auctions == nullptr) return;
    // An item already in the list is not added again; the box is cleared and gets the focus back.
    if (auctions->Item(number) != nullptr) {
      show(alreadyLoadedMessage(number));
      if (deps_.view) {
        deps_.view->setItemNumberText(QString());
        deps_.view->focusItemNumber(false);
      }
      return;
    }
    InitializeProfitInfo();
    // The track-profit question runs through runDialog, so the refresh timers are held off while
    // it is open.
    if (state().ProgramSettings.AskToTrackProfit && deps_.askToTrackProfit)
      runDialog(deps_.askToTrackProfit);
    auctions->Add(number, 1);
    // Add returns nothing, so success is checked by looking the number up again.
    if (auctions->Item(number) == nullptr) {
      show(unableToAddMessage());
      if (deps_.view) deps_.view->focusItemNumber(true);
      return;
    }
    {
      // A new auction's first reading is no change to alert about.
      state().SuppressChangeFlags = true;
      BusyPointer busy(deps_.view);
      if (deps_.refresh) deps_.refresh->PopulateGrid();
      // The flag is reset right after the repaint. The catch below resets it too, so an exception
      // in PopulateGrid does not leave change flags suppressed.
      state().SuppressChangeFlags = false;
    }
    if (deps_.view) {
      deps_.view->setItemNumberText(QString());
      deps_.view->setDeleteAndUpdateEnabled(true);
    }
    LogIt(source, QStringLiteral("Finished adding auction"));
  } catch (...) {
    state().SuppressChangeFlags = false;
    logCurrentException(QStringLiteral("frmAuctions.cmdAddAuction_Click"));
  }
}

void MainWindowCommands::deleteSelectedRows() {
  const QString source = QStringLiteral("mnuActionRowDelete.Click");
  try {
    Auctions* auctions = list();
    if (auctions == nullptr || deps_.view == nullptr || deps_.grid == nullptr) return;
    BusyPointer busy(deps_.view);
    // The current row and the selection end may come in either order. First is clamped to 0, so a
    // current row of -1 still starts at row 0.
    const int first = std::max(0, std::min(deps_.view->currentRow(), deps_.view->selectionEnd()));
    const int last = std::max(deps_.view->currentRow(), deps_.view->selectionEnd());
    if (last < 0 || first >= deps_.grid->rowCount()) return;
    QStringList numbers;
    for (int r = first; r <= last && r < deps_.grid->rowCount(); ++r)
      numbers << deps_.grid->itemNumberAt(r);
    if (state().ProgramSettings.ConfirmDelete) {
      // The confirmation shows the first selected auction's description. While confirmation is on
      // and there is no message box, nothing is deleted.
      const Auction* a = auctions->Item(numbers.front());
      const MessageSpec question = deleteConfirmation(numbers, a ? a->Description() : QString());
      if (deps_.messageBox == nullptr ||
          deps_.messageBox->show(question.text, question.buttons, question.icon, question.title) !=
              IMessageBox::Answer::Yes)
        return;
    }
    for (const QString& number : numbers) {
      LogIt(source, QStringLiteral("Removing auction #") + number + QStringLiteral("..."));
      // Rows below shift up after each removal, so the row at `first` is removed each time. For
      // example, deleting rows 2 to 4 removes row 2 three times, in the same order as the numbers
      // were gathered.
      deps_.grid->removeDataRow(first);
      auctions->Remove(number);
      if (deps_.grid->rowCount() == 0) {
        deps_.view->setDeleteAndUpdateEnabled(false);
        deps_.view->setCurrentRow(-1);
      }
      LogIt(source, QStringLiteral("Successfully removed auction#") + number);
    }
    // The list is saved once, after all the removals; then the selection is cleared and the row
    // commands are refreshed.
    auctions->Save();
    deps_.view->setCurrentRow(-1);
    EnableDisableRowOptions();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionRowDelete_Click"));
  }
}

void MainWindowCommands::updateSelectedRow() {
  try {
    Auctions* auctions = list();
    Auction* a = selectedAuction();
    if (auctions == nullptr || a == nullptr) return;
    BusyPointer busy(deps_.view);
    // UpdateAuctions reads this one auction again. On failure it beeps when sounds are on and puts
    // an error in the status panel; on success the panel is cleared.
    const bool read = auctions->UpdateAuctions(a->Number());
    if (read) {
      if (deps_.statusPanel) deps_.statusPanel->setText(QString());
    } else {
      if (state().ProgramSettings.PlaySounds && deps_.beep) deps_.beep->beep();
      if (deps_.statusPanel)
        deps_.statusPanel->setText(QCoreApplication::translate(
            "RefreshCycle", "There was an error getting auction data!"));
    }
    if (deps_.refresh) deps_.refresh->PopulateGrid();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionUpdate_Click"));
  }
}

void MainWindowCommands::OpenAuction(const QString& itemNumber, std::optional<bool> oneInstance) {
  try {
    Auctions* auctions = list();
    // Nothing opens while the list is empty. When `oneInstance` is given, it overrides the
    // one-browser-instance setting.
    if (auctions == nullptr || auctions->Count() == 0) return;
    const QString address = auctionPageAddress(itemNumber);
    LogIt(QStringLiteral("frmAuctions.OpenAuction"),
          QStringLiteral("Opening auction page ") + address);
    OpenWebPage(deps_.shell, deps_.dataFolder, address,
                oneInstance.value_or(state().ProgramSettings.UseOneBrowserInstance),
                deps_.messageBox);
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.OpenAuction"));
  }
}

void MainWindowCommands::openSelectedPages() {
  try {
    Auctions* auctions = list();
    if (auctions == nullptr || auctions->Count() == 0 || !deps_.view || !deps_.grid) return;
    const int first = std::max(0, std::min(deps_.view->currentRow(), deps_.view->selectionEnd()));
    const int last = std::max(deps_.view->currentRow(), deps_.view->selectionEnd());
    // A single row follows the setting; when several rows are selected, each page opens with
    // one-instance off.
    const bool single = first == last;
    for (int r = first; r <= last && r < deps_.grid->rowCount(); ++r)
      OpenAuction(deps_.grid->itemNumberAt(r),
                  single ? std::optional<bool>() : std::optional<bool>(false));
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionOpenAuction_Click"));
  }
}

void MainWindowCommands::openBidHistory() {
  try {
    if (!deps_.view || !deps_.grid) return;
    // Uses the current row, not the selection end that the other row commands use.
    OpenWebPage(deps_.shell, deps_.dataFolder,
                bidHistoryPageAddress(deps_.grid->itemNumberAt(deps_.view->currentRow())),
                state().ProgramSettings.UseOneBrowserInstance, deps_.messageBox);
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionBidHistory_Click"));
  }
}

void MainWindowCommands::bid(const std::function<void()>& showBidDialog) {
  try {
    // The refresh timers stay off until the method returns, including while the bid dialog is
    // open.
    RefreshTimerOff off(deps_.timers);
    Auction* a = selectedAuction();
    if (a == nullptr) return;
    if (const std::optional<MessageSpec> refusal = bidRefusal(*a)) {
      show(*refusal);
      return;
    }
    if (showBidDialog) showBidDialog();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionBid_Click"));
  }
}

void MainWindowCommands::cancelPendingBid() {
  const QString source = QStringLiteral("mnuActionBidCancel.Click");
  try {
    Auctions* auctions = list();
    Auction* a = selectedAuction();
    if (auctions == nullptr || a == nullptr) return;
    const QString number = a->Number();
    LogIt(source, QStringLiteral("Removing pending bid on item ") + number + QStringLiteral("..."));
    // The pending bid is cleared; then the auction is read again and the grid redrawn, so the row
    // shows the change.
    clearPendingBid(*a);
    auctions->UpdateAuctions(number);
    if (deps_.refresh) deps_.refresh->PopulateGrid();
    LogIt(source, QStringLiteral("Successfully removed pending bid on item ") + number);
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionBidCancel_Click"));
  }
}

void MainWindowCommands::showBidStatus() {
  try {
    const IClock* clock = processPlatform().clock;
    // Without a clock, the correction is taken as 0 ms.
    if (const Auction* a = selectedAuction())
      show(bidStatusMessage(*a, TimeDifferential(), snipeRecordOf(a->Number()),
                            clock ? clock->correctionMs() : 0));
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuActionBidStatus_Click"));
  }
}

void MainWindowCommands::toggleFlag(int row) {
  try {
    Auctions* auctions = list();
    if (auctions == nullptr || deps_.grid == nullptr) return;
    Auction* a = auctions->Item(deps_.grid->itemNumberAt(row));
    if (a == nullptr) return;
    a->setFlagged(!a->Flagged());
    // The flag always changes and is saved at once. Rows whose bid status is the error status keep
    // their row formatting.
    if (a->MyBidStatus().trimmed() != QLatin1String(BidStatus::Error))
      deps_.grid->setRowBold(row, a->Flagged());
    auctions->Save();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mfgAuctions_Click"));
  }
}

void MainWindowCommands::synchroniseClock() {
  const QString source = QStringLiteral("frmAuctions.mnuToolsSynch_Click");
  try {
    BusyPointer busy(deps_.view);
    LogIt(source, QStringLiteral("Synchronizing PC clock with eBay..."));
    if (deps_.clockSynchronizer) deps_.clockSynchronizer->SynchronizeTimeToEbay();
    LogIt(source, QStringLiteral(" Finished synchronizing PC clock with eBay"));
  } catch (...) {
    logCurrentException(source);
  }
}

void MainWindowCommands::openUrl(int entry) {
  try {
    const MyDictionary& urls = state().gdicURLs;
    // `entry` counts from 0 while the dictionary's keys count from 1, so entry 0 opens the URL
    // under Key(1). Out-of-range entries do nothing.
    if (entry < 0 || entry >= urls.Count()) return;
    const QString name = urls.Key(entry + 1);
    OpenWebPage(deps_.shell, deps_.dataFolder, urls.Item(name).toString(),
                state().ProgramSettings.UseOneBrowserInstance, deps_.messageBox);
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuToolsURL_Click"));
  }
}

void MainWindowCommands::openWebHelp() {
  try {
    LogIt(QStringLiteral("frmAuctions.mnuHelpWeb_Click"),
          QStringLiteral("Opening Bid Warden Help page ") + state().gstrHelpURL);
    OpenWebPage(deps_.shell, deps_.dataFolder, state().gstrHelpURL,
                state().ProgramSettings.UseOneBrowserInstance, deps_.messageBox);
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.mnuHelpWeb_Click"));
  }
}

void MainWindowCommands::runDialog(const std::function<void()>& dialog) {
  // The timers are held off for the whole dialog and come back when the guard ends, even if the
  // dialog throws.
  RefreshTimerOff off(deps_.timers);
  try {
    if (dialog) dialog();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAuctions.runDialog"));
  }
}

}  // namespace bw
