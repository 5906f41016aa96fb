#pragma once
#include <QString>
#include <functional>
#include <memory>
#include "mainwindow/FilesAndLayout.h"

namespace bw {

class Auctions;
class IMessageBox;
class ISettingsStore;
class ITimerSwitch;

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

struct FileCommandsDependencies {
  IAuctionsHolder* auctions = nullptr;
  IFileDialogs* dialogs = nullptr;
  IMessageBox* messageBox = nullptr;
  ISettingsStore* settings = nullptr;
  ITimerSwitch* timers = nullptr;
  RecentFiles* recentFiles = nullptr;
  // PopulateGrid after the list changed (row count and repaint).
  std::function<void()> repaint;
  // The recent-file menu changed (PopulateRecentlyUsedFiles).
  std::function<void()> recentMenuChanged;
  // NextNewAuctionsFileName.
  std::function<QString()> nextNewFileName;
};

// New, Open, Save As, Export and the recent entries on mstrAuctionsFile.
// Faults show their description in a message box and are logged under the
// handler's name.
class FileCommands {
 public:
  explicit FileCommands(FileCommandsDependencies dependencies) : deps_(std::move(dependencies)) {}

  const QString& currentFile() const { return mstrAuctionsFile; }
  void setCurrentFile(const QString& path) { mstrAuctionsFile = path; }

  void mnuFileNew_Click();
  void mnuFileOpen_Click();
  void mnuFileSaveAs_Click();
  void mnuFileExport_Click();
  void mnuRecentFiles_Click(int entry);  // 1 = newest

 private:
  void loadFresh(const QString& path);
  // Another file's list places none of this one's pending snipes: asked as
  // the close warning asks. True to go on.
  bool mayLeavePendingSnipes(const QString& going);
  void reportFault(const QString& source);
  static QString dialogFolder();
  FileCommandsDependencies deps_;
  QString mstrAuctionsFile;
};

}  // namespace bw
