#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include "mainwindow/FilesAndLayout.h"

namespace bw {

class ISettingsStore;
class ITimerSwitch;
class ITrayIcon;

// The start-up banner lines of the log and the closing banner.
QStringList startupBanner(const QString& version);  // "", "####", banner, "####"
QStringList closingBanner();

// The splash window's version caption.
QString versionCaption(const QString& version);  // "Version 1.2.3"

// What start-up shows and switches.
class IStartupView {
 public:
  virtual ~IStartupView() = default;
  virtual void applyGeometry(const WindowGeometry& geometry) = 0;  // size, centre, state
  virtual void showSplash(const QString& caption) = 0;             // modeless, painted
  virtual void setSplashCaption(const QString& caption) = 0;       // painted at once
  virtual void closeSplash() = 0;
  virtual void setDeleteAndUpdateEnabled(bool enabled) = 0;
  virtual void populateRecentFilesMenu() = 0;
};

// The steps of the load that belong to other parts, handed in by the wiring.
struct StartupSteps {
  // GetSettings: settings, colours, URL menu, current file, recent files.
  std::function<void()> readSettings = {};
  // CheckForNewVersion; 3: the user wants the update now. None: skipped.
  std::function<int()> checkForNewVersion = {};
  // Starts the updater and closes the window (the unload step runs); false
  // when the updater could not be started and the load goes on.
  std::function<bool()> startUpdaterAndClose = {};
  std::function<void()> checkReadme = {};
  // Creates TheAuctions and loads the current file.
  std::function<void()> loadAuctions = {};
  // The full refresh (refreshNow).
  std::function<void()> fullRefresh = {};
  std::function<bool()> gridHasDataRows = {};
  std::function<void()> sizeLastColumn = {};  // CheckScrollBar
  std::function<void()> resetSortDirection = {};
};

struct StartupDependencies {
  IStartupView* view = nullptr;
  ITimerSwitch* timers = nullptr;
  ITrayIcon* tray = nullptr;
  ISettingsStore* settings = nullptr;
  QString version = {};  // "major.minor.revision"
  StartupSteps steps = {};
};

// frmAuctions' load step in its order. False when it stopped early (an
// update hand-off, or a fault: logged, later steps not run).
bool runStartup(const StartupDependencies& dependencies);

// The close warning's note below its own text, followed by the command on
// a line of its own: how the user service takes over the pending bids once
// the window has let go of the auctions file.
inline constexpr const char* kHandSnipesToServiceCommand =
    "systemctl --user enable --now bidwarden-watch.service";
QString handSnipesToServiceText();
// The command for a data folder the user chose (BIDWARDEN_HOME; empty: the
// default one). The service sees only the default folder, so for another
// the command runs the watch itself with that folder.
QString handSnipesToServiceCommand(const QString& chosenDataFolder);

// The close warning's answer.
struct CloseWarningAnswer {
  bool yes = false;
  bool doNotShowAgain = false;
};

class IShutdownView {
 public:
  virtual ~IShutdownView() = default;
  // frmCloseWarning, modal.
  virtual CloseWarningAnswer askCloseWarning() = 0;
  virtual WindowGeometry currentGeometry() const = 0;  // twips and state
  virtual void closeOtherWindows() = 0;
};

struct ShutdownDependencies {
  IShutdownView* view = nullptr;
  ITrayIcon* tray = nullptr;
  ISettingsStore* settings = nullptr;
  // Releases TheAuctions, which saves itself.
  std::function<void()> releaseAuctions = {};
  // Whether some auction's trimmed MyBidStatus is "PENDING" (false without
  // a list).
  std::function<bool()> hasPendingBids = {};
};

enum class CloseMode {
  Interactive,  // the close box, "E&xit", the tray menu
  Signal,       // SIGTERM/SIGINT: no warning, the close goes on
};

// frmAuctions' unload step. False when the close was cancelled (the user
// answered "&No" to the warning); the window stays open.
bool runShutdown(const ShutdownDependencies& dependencies, CloseMode mode);

}  // namespace bw
