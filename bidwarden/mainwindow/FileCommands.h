#pragma once
#include <QCoreApplication>
#include <QString>
#include <functional>
#include <memory>
#include "mainwindow/FilesAndLayout.h"

namespace bw {

class Auctions;
class AuctionsFileLock;
class IMessageBox;
class ISettingsStore;
class IStatusPanel;
class ITimerSwitch;
class ListInUse;

// Where the current auction list lives (TheAuctions on the wiring point).
class IAuctionsHolder {
 public:
  virtual ~IAuctionsHolder() = default;
  virtual Auctions* current() = 0;
  // Replaces the list by a fresh one wired like the program's (the old one
  // saves itself as it ends) and returns it, not yet loaded.
  virtual Auctions& replaceWithNew() = 0;
};

// The standard file dialogs; each returns the chosen path, empty when
// cancelled.
class IFileDialogs {
 public:
  virtual ~IFileDialogs() = default;
  // Each dialog starts in `folder`. Existing file required.
  virtual QString chooseFileToOpen(const QString& filter, const QString& folder) = 0;
  // A new name is fine; no overwrite question (the caller asks if at all).
  virtual QString chooseFileToSave(const QString& filter, const QString& folder) = 0;
};

// The lock of the auctions file about to be opened: taken before the list
// is replaced, so that a file another program has open (and may be
// changing) is never opened here, and handed to the new list.
class PendingFileLock {
  Q_DECLARE_TR_FUNCTIONS(PendingFileLock)

 public:
  PendingFileLock(IMessageBox* messageBox, std::function<Auctions*()> current);
  ~PendingFileLock();
  // False (logged, and the user told who holds it) when another program
  // has the file open. The current list's own file is held already.
  bool take(const QString& path);
  // The new current list keeps the lock taken last, if any.
  void handTo(Auctions& list);
  void drop();

 private:
  IMessageBox* messageBox_;
  std::function<Auctions*()> current_;
  std::unique_ptr<AuctionsFileLock> pending_;
};

struct FileCommandsDependencies {
  IAuctionsHolder* auctions = nullptr;
  IFileDialogs* dialogs = nullptr;
  IMessageBox* messageBox = nullptr;
  ISettingsStore* settings = nullptr;
  ITimerSwitch* timers = nullptr;
  RecentFiles* recentFiles = nullptr;
  // Panel 1: what it says about the old list goes with it.
  IStatusPanel* statusPanel = nullptr;
  // PopulateGrid after the list changed (row count and repaint).
  std::function<void()> repaint = {};
  // The recent-file menu changed (PopulateRecentlyUsedFiles).
  std::function<void()> recentMenuChanged = {};
  // NextNewAuctionsFileName.
  std::function<QString()> nextNewFileName = {};
  // Null: files are opened without a lock.
  PendingFileLock* locks = nullptr;
  // A list being walked is replaced once it is free (null: at once).
  ListInUse* listInUse = nullptr;
};

// New, Open, Save As, Export and the recent entries on mstrAuctionsFile.
// Faults show their description in a message box and are logged under the
// handler's name.
class FileCommands {
  Q_DECLARE_TR_FUNCTIONS(FileCommands)

 public:
  explicit FileCommands(FileCommandsDependencies dependencies) : deps_(std::move(dependencies)) {}

  const QString& currentFile() const { return mstrAuctionsFile; }
  void setCurrentFile(const QString& path) { mstrAuctionsFile = path; }

  void newFile();
  void openFile();
  void saveAs();
  void exportList();
  void openRecent(int entry);  // 1 = newest
  // Open with the file named instead of chosen (a later start handed it
  // over); the file already open is left as it is.
  void openNamed(const QString& path);

 private:
  void loadFresh(const QString& path);
  // Open's steps once the file is known; `source` names it in the log.
  void openChosen(const QString& path, const QString& source);
  // Another file's list places none of this one's pending snipes: asked as
  // the close warning asks. True to go on.
  bool mayLeavePendingSnipes(const QString& going);
  bool lock(const QString& path);
  // True when `command` was put off until the list is free.
  bool putOff(std::function<void()> command);
  void reportFault(const QString& source);
  static QString dialogFolder();
  FileCommandsDependencies deps_;
  QString mstrAuctionsFile;
};

}  // namespace bw
