/*
 * Runs the main window's seller-tool dialogs, which arrive as callbacks, through runDialog.
 * runDialog holds a RefreshTimerOff guard for the call and logs any exception under a per-command
 * source name. The update commands build a fresh UpdateCheck from the stored dependencies each
 * time, and only a successful updater start closes the window.
 */
#include "mainwindow/SellerToolsCommands.h"
#include <QCoreApplication>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/ProfitInfo.h"
#include "mainwindow/MainWindowViews.h"
#include "platform/IDesktop.h"
#include "settings/LogIt.h"

namespace bw {

namespace {
const QString kUpdateSource = QStringLiteral("frmAuctions.mnuToolsUpdate_Click");
}

SellerToolsCommands::SellerToolsCommands(SellerToolsCommandsDependencies dependencies)
    : deps_(std::move(dependencies)) {}

// Exceptions of any type are logged and swallowed, so a dialog fault never reaches the caller; an
// empty callback does nothing.
void SellerToolsCommands::runDialog(const QString& source, const std::function<void()>& dialog) {
  RefreshTimerOff off(deps_.timers);
  try {
    if (dialog) dialog();
  } catch (...) {
    logCurrentException(source);
  }
}

void SellerToolsCommands::askBeforeAdd(const std::function<bool()>& askProfitTracking,
                                       const std::function<void()>& showSaleOptions) {
  // Runs before the setting is checked, so ProfitInfo is reset for every add, even when no
  // question is asked.
  InitializeProfitInfo();
  if (!state().ProgramSettings.AskToTrackProfit || !askProfitTracking) return;
  // Capturing by reference is sound because runDialog calls the lambda before it returns; the sale
  // options open only on a true answer.
  runDialog(QStringLiteral("frmAuctions.cmdAddAuction_Click"), [&] {
    if (askProfitTracking() && showSaleOptions) showSaleOptions();
  });
}

void SellerToolsCommands::updateProfitTracking(const std::function<void()>& showSaleOptions) {
  const QString source = QStringLiteral("frmAuctions.mnuActionProfitTracking_Click");
  // The flag puts the dialog in edit mode for the selected row.
  state().ProfitInfo.TrackingProfit = true;
  // runDialog swallows faults, so the reset below runs however the dialog ended.
  runDialog(source, showSaleOptions);
  InitializeProfitInfo();
}

void SellerToolsCommands::editNotes(const QString& selectedNumber,
                                    const std::function<void()>& showNotes) {
  const QString source = QStringLiteral("frmAuctions.mnuActionNotes_Click");
  // A blank or whitespace-only number means no row is chosen: the user is told and no dialog
  // opens.
  if (selectedNumber.trimmed().isEmpty()) {
    RefreshTimerOff off(deps_.timers);
    if (deps_.messageBox)
      deps_.messageBox->show(kNotesNeedARow, IMessageBox::Buttons::Ok,
                             IMessageBox::Icon::Information, programTitle());
    return;
  }
  LogIt(source, QStringLiteral("Opening Auction Notes Screen"));
  runDialog(source, showNotes);
}

void SellerToolsCommands::massAdd(const std::function<void()>& showMassAdd) {
  const QString source = QStringLiteral("frmAuctions.mnuActionMassAddEbay_Click");
  LogIt(source, QStringLiteral("Opening Mass Add eBay form"));
  runDialog(source, showMassAdd);
}

void SellerToolsCommands::openOptions(const std::function<void()>& showOptions) {
  runDialog(QStringLiteral("frmAuctions.mnuToolsOptions_Click"), showOptions);
}

bool SellerToolsCommands::checkForUpdates() {
  int result = 0;
  {
    // The guard lives only in this block, so it is gone before the hand-off below starts the
    // updater and closes the window.
    RefreshTimerOff off(deps_.timers);
    if (deps_.view) deps_.view->setBusyPointer(true);
    try {
      // On a fault, result stays 0 and the busy pointer is still turned off below.
      result = UpdateCheck(deps_.update).CheckForNewVersion();
    } catch (...) {
      logCurrentException(kUpdateSource);
    }
    if (deps_.view) deps_.view->setBusyPointer(false);
    if (result == UpdateCheck::NoNewVersion && deps_.messageBox)
      deps_.messageBox->show(
          QCoreApplication::translate("SellerToolsCommands", "No updates were found"),
          IMessageBox::Buttons::Ok, IMessageBox::Icon::Information, programTitle());
  }
  // Because of short-circuiting, the updater is tried only on UpdateNow.
  return result == UpdateCheck::UpdateNow && startUpdaterAndClose();
}

int SellerToolsCommands::checkForNewVersion() {
  try {
    return UpdateCheck(deps_.update).CheckForNewVersion();
  } catch (...) {
    // At start-up a fault counts as NoNewVersion, so the load goes on.
    logCurrentException(QStringLiteral("frmAuctions.Form_Load"));
    return UpdateCheck::NoNewVersion;
  }
}

bool SellerToolsCommands::startUpdaterAndClose() {
  // Without a shell, startUpdater is never called and started is false.
  const bool started =
      deps_.shell != nullptr && startUpdater(*deps_.shell, deps_.updaterPath, kUpdateSource);
  if (!started) {
    // Closing now would leave the user with neither the program nor the
    // new version.
    if (deps_.shell == nullptr)
      LogIt(kUpdateSource, QStringLiteral("Unable to start the updater ") + deps_.updaterPath);
    if (deps_.messageBox)
      deps_.messageBox->show(
          QCoreApplication::translate("SellerToolsCommands",
                                      "The updater %1 could not be started. Bid Warden keeps "
                                      "running; you can get the new version from the Bid Warden "
                                      "web site.")
              .arg(deps_.updaterPath),
          IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
          QCoreApplication::translate("SellerToolsCommands", "Update Not Started"));
    return false;
  }
  if (deps_.view) deps_.view->closeMainWindow();
  return true;
}

void SellerToolsCommands::CheckReadme() { UpdateCheck(deps_.update).CheckReadme(); }

}  // namespace bw
