/*
 * File commands of the main window (new, open, open by name, open recent, save as, export) and a
 * lock that keeps an auctions file from being opened while another program holds it. FileCommands
 * reaches everything through deps_, whose members may each be null and are checked before use.
 * Commands that switch files first put themselves off while the list is in use, then ask about
 * pending snipes, then take the file's lock through PendingFileLock before the list is replaced,
 * and last add the previous file to the recent list. A fault thrown inside a command is caught at
 * its end and reportFault shows and logs it.
 */
#include "mainwindow/FileCommands.h"
#include <QFileInfo>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "list/AuctionsFileLock.h"
#include "list/ListInUse.h"
#include "model/Auction.h"
#include "mainwindow/MainWindowViews.h"
#include "platform/IDesktop.h"
#include "platform/ISettingsStore.h"
#include "settings/LogIt.h"

namespace bw {

namespace {
// Rethrows the fault to sort it: an Error keeps its number and description, a standard exception
// gets GeneralFailure with its what() text, and anything else GeneralFailure with a fixed text.
// The number comes back through `number`.
QString describe(std::exception_ptr fault, long& number) {
  try {
    std::rethrow_exception(fault);
  } catch (const Error& e) {
    number = e.number();
    return e.description();
  } catch (const std::exception& e) {
    number = Error::GeneralFailure;
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    number = Error::GeneralFailure;
    return QStringLiteral("Unexpected failure");
  }
}
}  // namespace

PendingFileLock::PendingFileLock(IMessageBox* messageBox, std::function<Auctions*()> current)
    : messageBox_(messageBox), current_(std::move(current)) {}

PendingFileLock::~PendingFileLock() = default;

bool PendingFileLock::take(const QString& path) {
  // Any lock left from an earlier take is released first, so at most one pending lock exists.
  pending_.reset();
  const Auctions* list = current_ ? current_() : nullptr;
  // No new lock is made when the current list already uses this path, and nothing is pending, so
  // handTo will then do nothing.
  if (list != nullptr && list->FileName() == path) return true;  // held already
  auto lock = std::make_unique<AuctionsFileLock>(path);
  // A failed tryLock that is not because another holder has the file is a lock failure of its own,
  // reported with the lock's failure text.
  if (!lock->tryLock() && !lock->heldElsewhere()) {
    LogIt(QStringLiteral("frmAuctions.OpenAuctionsFile"),
          path + QStringLiteral(" could not be locked: ") + lock->failure());
    if (messageBox_)
      messageBox_->show(tr("The auctions file %1 could not be locked (%2). Bid Warden does not "
                           "open a file that another program could change at the same time.")
                            .arg(path, lock->failure()),
                        IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
                        tr("Auctions File Not Opened"));
    return false;
  }
  // A lock still not held here means another holder has the file; its name, or "another program"
  // when none is known, goes into the log and the message.
  if (!lock->isLocked()) {
    const QString holder = lock->holder().isEmpty() ? tr("another program") : lock->holder();
    LogIt(QStringLiteral("frmAuctions.OpenAuctionsFile"),
          path + QStringLiteral(" is open in ") + holder);
    if (messageBox_)
      messageBox_->show(tr("The auctions file %1 is open in %2. Close it there first; Bid Warden "
                           "does not open a file that another program may be changing.")
                            .arg(path, holder),
                        IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation,
                        tr("Auctions File In Use"));
    return false;
  }
  // The held lock waits here until handTo passes it to the list, or drop or the next take releases
  // it.
  pending_ = std::move(lock);
  return true;
}

void PendingFileLock::handTo(Auctions& list) {
  if (pending_) list.holdLock(std::move(pending_));
}

void PendingFileLock::drop() { pending_.reset(); }

bool FileCommands::putOff(std::function<void()> command) {
  // When the list is busy the command is queued to run once it is free, and true tells the caller
  // to stop now; without a ListInUse nothing is put off.
  if (deps_.listInUse == nullptr || !deps_.listInUse->busy()) return false;
  deps_.listInUse->whenFree(std::move(command));
  return true;
}

bool FileCommands::lock(const QString& path) {
  // Without a lock holder every path counts as locked.
  return deps_.locks == nullptr || deps_.locks->take(path);
}

// The data folder, whatever the working folder the program was started in.
QString FileCommands::dialogFolder() { return state().gstrPath; }

// Reads std::current_exception, so it only reports something when called from inside a catch
// block.
void FileCommands::reportFault(const QString& source) {
  long number = 0;
  const QString description = describe(std::current_exception(), number);
  if (deps_.messageBox)
    deps_.messageBox->show(description, IMessageBox::Buttons::Ok, IMessageBox::Icon::Critical,
                           programTitle());
  LogIt(source,
        QStringLiteral("ERROR: ") + QString::number(number) + QStringLiteral(" ") + description);
}

void FileCommands::loadFresh(const QString& path) {
  if (deps_.auctions == nullptr) return;
  // replaceWithNew gives a fresh list that then loads the path, and the grid is repainted after.
  deps_.auctions->replaceWithNew().Load(path);
  if (deps_.repaint) deps_.repaint();
}

bool FileCommands::mayLeavePendingSnipes(const QString& going) {
  Auctions* list = deps_.auctions ? deps_.auctions->current() : nullptr;
  // The question is asked only when the warning setting is on, a message box exists and the list
  // has at least one pending snipe; any of these missing lets the switch go ahead.
  if (list == nullptr || deps_.messageBox == nullptr || !state().ProgramSettings.WarnOfSnipesOnExit)
    return true;
  int pending = 0;
  for (const Auction& auction : *list)
    if (auction.MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending)) ++pending;
  if (pending == 0) return true;
  // Only the plural text has %1, which takes the count before the outer arg; in both texts the
  // file name then fills %2 and `going` fills %3.
  const QString question =
      (pending == 1 ? tr("1 pending snipe of %2 will not be placed while another auctions file "
                         "is open: Bid Warden places only the open file's snipes.\n\n%3 anyway?")
                    : tr("%1 pending snipes of %2 will not be placed while another auctions file "
                         "is open: Bid Warden places only the open file's snipes.\n\n%3 anyway?")
                          .arg(pending))
          .arg(list->FileName(), going);
  const bool yes =
      deps_.messageBox->show(question, IMessageBox::Buttons::YesNo, IMessageBox::Icon::Exclamation,
                             tr("Pending Snipes")) == IMessageBox::Answer::Yes;
  // The answer is logged either way, with the count and the file name.
  LogIt(QStringLiteral("frmAuctions.FileSwitch"),
        QString::number(pending) + QStringLiteral(" pending snipe(s) in ") + list->FileName() +
            (yes ? QStringLiteral(": the user switches files anyway")
                 : QStringLiteral(": the user stays with the file")));
  return yes;
}

void FileCommands::newFile() {
  if (putOff([this] { newFile(); })) return;
  try {
    if (!mayLeavePendingSnipes(tr("Start a new auctions file"))) return;
    // The old name joins the recent files before the next new name replaces it; with no name
    // supplier the new name is empty.
    if (deps_.recentFiles) deps_.recentFiles->AddRecentlyUsedFile(mstrAuctionsFile);
    if (deps_.recentMenuChanged) deps_.recentMenuChanged();
    mstrAuctionsFile = deps_.nextNewFileName ? deps_.nextNewFileName() : QString();
    lock(mstrAuctionsFile);
    LogIt(QStringLiteral("frmAuctions.mnuFileNew"),
          QStringLiteral("Creating new auctions file ") + mstrAuctionsFile);
    if (deps_.auctions) deps_.auctions->replaceWithNew().Load(mstrAuctionsFile);
    if (deps_.statusPanel) deps_.statusPanel->setText(QString());
    // The new name is stored as Files/LastFile in the settings store.
    if (deps_.settings)
      deps_.settings->setValue(QStringLiteral("Files"), QStringLiteral("LastFile"),
                               mstrAuctionsFile);
    if (deps_.repaint) deps_.repaint();
  } catch (...) {
    reportFault(QStringLiteral("frmAuctions.mnuFileNew_Click"));
  }
}

void FileCommands::openFile() {
  if (putOff([this] { openFile(); })) return;
  try {
    QString chosen;
    {
      // RefreshTimerOff is scoped to the dialog alone, so the block closes before the chosen file
      // is opened.
      RefreshTimerOff off(deps_.timers);
      if (deps_.dialogs)
        chosen = deps_.dialogs->chooseFileToOpen(QLatin1String(kAuctionFileFilter), dialogFolder());
    }
    // A cancelled dialog returns an empty name, and nothing changes.
    if (!chosen.isEmpty()) openChosen(chosen, QStringLiteral("frmAuctions.mnuFileOpen"));
  } catch (...) {
    reportFault(QStringLiteral("frmAuctions.mnuFileOpen_Click"));
  }
}

void FileCommands::openNamed(const QString& path) {
  if (putOff([this, path] { openNamed(path); })) return;
  try {
    // The open file named again: the window only comes to the front.
    if (QFileInfo(path) == QFileInfo(mstrAuctionsFile)) return;
    openChosen(path, QStringLiteral("frmAuctions.OpenNamedFile"));
  } catch (...) {
    reportFault(QStringLiteral("frmAuctions.OpenNamedFile"));
  }
}

void FileCommands::openChosen(const QString& path, const QString& source) {
  // The snipe question and the lock come before mstrAuctionsFile changes, so a refusal or a failed
  // lock leaves the open file as it was.
  if (!mayLeavePendingSnipes(tr("Open %1").arg(path)) || !lock(path)) return;
  const QString previous = mstrAuctionsFile;
  mstrAuctionsFile = path;
  LogIt(source, QStringLiteral("Opening auctions file ") + mstrAuctionsFile);
  loadFresh(mstrAuctionsFile);
  // The previous file enters the recent list only after the new one has loaded.
  if (deps_.recentFiles) deps_.recentFiles->AddRecentlyUsedFile(previous);
  if (deps_.recentMenuChanged) deps_.recentMenuChanged();
}

void FileCommands::saveAs() {
  try {
    QString chosen;
    {
      RefreshTimerOff off(deps_.timers);
      if (deps_.dialogs)
        chosen = deps_.dialogs->chooseFileToSave(QLatin1String(kAuctionFileFilter), dialogFolder());
    }
    // The trimmed name is the one locked, saved and made current.
    const QString path = chosen.trimmed();
    // The list moves to the new name, which must not be open elsewhere.
    if (chosen.isEmpty() || !lock(path)) return;
    const QString previous = mstrAuctionsFile;
    LogIt(QStringLiteral("frmAuctions.mnuFileSaveAs_Click"),
          QStringLiteral("Saving auctions file as ") + path);
    Auctions* list = deps_.auctions ? deps_.auctions->current() : nullptr;
    // A save that did not write keeps the old file current: switching to a
    // name with no file behind it would lose the list at the next start.
    if (list != nullptr && !list->Save(path)) {
      // The new name's pending lock is released, so a failed save holds no lock on it; the thrown
      // Error is shown and logged by the catch below.
      if (deps_.locks) deps_.locks->drop();
      throw Error(Error::PathFileAccessError, QStringLiteral("frmAuctions.mnuFileSaveAs_Click"),
                  QStringLiteral("The auctions file could not be saved as ") + path);
    }
    // Saved under the new name, the list holds that file's lock and lets
    // go of the old one's.
    if (list != nullptr && deps_.locks) deps_.locks->handTo(*list);
    // The open file's name changes only after a successful save.
    mstrAuctionsFile = path;
    if (deps_.repaint) deps_.repaint();
    if (deps_.recentFiles) deps_.recentFiles->AddRecentlyUsedFile(previous);
    if (deps_.recentMenuChanged) deps_.recentMenuChanged();
  } catch (...) {
    reportFault(QStringLiteral("frmAuctions.mnuFileSaveAs_Click"));
  }
}

void FileCommands::exportList() {
  try {
    QString chosen;
    {
      RefreshTimerOff off(deps_.timers);
      if (deps_.dialogs)
        chosen = deps_.dialogs->chooseFileToSave(QLatin1String(kExportFileFilter), dialogFolder());
    }
    const QString path = chosen.trimmed();
    if (path.isEmpty()) return;
    auto show = [&](const QString& text, IMessageBox::Buttons buttons, IMessageBox::Icon icon,
                    const QString& title) {
      // With no message box every question answers Cancel, so an existing file is then never
      // replaced.
      return deps_.messageBox ? deps_.messageBox->show(text, buttons, icon, title)
                              : IMessageBox::Answer::Cancel;
    };
    // The trimmed export name is compared as text with the open file's name.
    if (path == mstrAuctionsFile) {
      show(tr("You can not save an export file to the save file name as the current "
              "open auctions file"),
           IMessageBox::Buttons::Ok, IMessageBox::Icon::Critical, tr("File Error"));
      return;
    }
    if (QFileInfo::exists(path) &&
        show(tr("The file %1 already exists. Do you wish to replace it?").arg(path),
             IMessageBox::Buttons::YesNo, IMessageBox::Icon::Exclamation,
             tr("Overwrite File?")) != IMessageBox::Answer::Yes)
      return;
    Auctions* list = deps_.auctions ? deps_.auctions->current() : nullptr;
    // A missing list gives the same failure message as an export that did not write.
    if (list != nullptr && list->ExportToExcel(path))
      show(tr("Your file has been exported to a tab-delimited file that can now be "
              "imported into Excel"),
           IMessageBox::Buttons::Ok, IMessageBox::Icon::Information, tr("File Exported"));
    else
      show(tr("There was a problem exporting your file."), IMessageBox::Buttons::Ok,
           IMessageBox::Icon::Critical, tr("Export Error"));
  } catch (...) {
    reportFault(QStringLiteral("frmAuctions.mnuFileExport_Click"));
  }
}

void FileCommands::openRecent(int entry) {
  if (putOff([this, entry] { openRecent(entry); })) return;
  try {
    const QString path = deps_.recentFiles ? deps_.recentFiles->entryPath(entry) : QString();
    // An entry that gives no path does nothing; otherwise the same snipe question and lock as Open
    // come before the switch.
    if (path.isEmpty() || !mayLeavePendingSnipes(tr("Open %1").arg(path)) || !lock(path)) return;
    const QString previous = mstrAuctionsFile;
    mstrAuctionsFile = path;
    LogIt(QStringLiteral("frmAuctions.mnuRecentFiles_Click"),
          QStringLiteral("Opening auctions file ") + mstrAuctionsFile);
    loadFresh(mstrAuctionsFile);
    if (deps_.recentFiles) {
      // The file replaced joins the recent list while the one now open leaves it.
      deps_.recentFiles->AddRecentlyUsedFile(previous);
      deps_.recentFiles->RemoveRecentlyUsedFile(path);
    }
    if (deps_.recentMenuChanged) deps_.recentMenuChanged();
  } catch (...) {
    reportFault(QStringLiteral("frmAuctions.mnuRecentFiles_Click"));
  }
}

}  // namespace bw
