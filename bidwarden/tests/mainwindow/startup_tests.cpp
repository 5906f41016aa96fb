/*
 * Checks program start-up and shut-down through a view that records every call as an event string,
 * so each call order can be compared with a single list. StartupTest::deps supplies runStartup's
 * steps as lambdas that log themselves and react to fixture flags: the update result, whether the
 * updater starts, a load fault, and a throwing refresh. runStartup returns false when the program
 * should not keep running. runShutdown may ask about pending bids, then saves settings, removes
 * the tray icon, releases the list and closes other windows. handSnipesToServiceCommand builds a
 * shell command for a chosen data folder.
 */
#include <gtest/gtest.h>
#include "MainWindowTestSupport.h"
#include "core/Error.h"
#include "mainwindow/StartupShutdown.h"

namespace bw::test {
namespace {

// Records start-up and shut-down in one sequence of events.
class SequenceView final : public IStartupView,
                           public IShutdownView,
                           public ITimerSwitch,
                           public ITrayIcon {
 public:
  void applyGeometry(const WindowGeometry& g) override {
    events << QStringLiteral("geometry %1x%2 state %3")
                  .arg(g.widthTwips)
                  .arg(g.heightTwips)
                  .arg(g.state);
  }
  void showSplash(const QString& caption) override { events << "splash " + caption; }
  void setSplashCaption(const QString& caption) override { events << "caption " + caption; }
  void closeSplash() override { events << "close splash"; }
  void setDeleteAndUpdateEnabled(bool enabled) override {
    events << (enabled ? "delete/update on" : "delete/update off");
  }
  void populateRecentFilesMenu() override { events << "recent menu"; }
  void addTrayIcon() override { events << "tray"; }
  // The refresh timer is always reported off.
  bool refreshTimerEnabled() const override { return false; }
  void setRefreshTimerEnabled(bool enabled) override {
    events << (enabled ? "refresh timer on" : "refresh timer off");
  }
  void setSnipeTimerEnabled(bool enabled) override {
    events << (enabled ? "snipe timer on" : "snipe timer off");
  }

  CloseWarningAnswer askCloseWarning() override {
    events << "close warning";
    return answer;
  }
  WindowGeometry currentGeometry() const override { return geometry; }
  void removeTrayIcon() override { events << "remove tray"; }
  void closeOtherWindows() override { events << "close others"; }

  QStringList events;
  CloseWarningAnswer answer;
  WindowGeometry geometry{7000, 12000, 0};
};

class StartupTest : public ::testing::Test {
 protected:
  StartupDependencies deps() {
    StartupDependencies d{.view = &view,
                          .timers = &view,
                          .tray = &view,
                          .settings = &env.settings,
                          .version = QStringLiteral("1.2.3")};
    d.steps.readSettings = [this] {
      view.events << "settings";
      // The update branch follows the fixture's checkUpdates flag through the settings read.
      state().ProgramSettings.CheckUpdatesOnStartup = checkUpdates;
    };
    d.steps.checkForNewVersion = [this] {
      view.events << "update check";
      return updateResult;
    };
    d.steps.startUpdaterAndClose = [this] {
      view.events << "updater";
      return updaterStarts;
    };
    d.steps.checkReadme = [this] { view.events << "readme"; };
    d.steps.loadAuctions = [this] {
      view.events << "load";
      // Error takes its number first, and that number is logged and decides whether loading goes
      // on.
      if (loadFault) throw Error(*loadFault, QStringLiteral("test"), QStringLiteral("Load failed"));
    };
    d.steps.fullRefresh = [this] {
      view.events << (state().SuppressChangeFlags ? "refresh (suppressed)" : "refresh");
      if (refreshThrows) throw std::runtime_error("page reader broke");
    };
    d.steps.gridHasDataRows = [] { return false; };
    d.steps.sizeLastColumn = [this] { view.events << "last column"; };
    d.steps.resetSortDirection = [this] { view.events << "sort ascending"; };
    return d;
  }

  TestEnvironment env;
  SequenceView view;
  bool checkUpdates = false;
  int updateResult = 0;
  bool updaterStarts = true;
  std::optional<long> loadFault;
  bool refreshThrows = false;
};

TEST_F(StartupTest, LoadStepRunsInOrder) {
  EXPECT_TRUE(runStartup(deps()));
  // Timers go off and the splash appears before the settings are read. The first refresh runs with
  // SuppressChangeFlags set, which is cleared afterwards. The refresh timer resumes after the
  // splash closes. The snipe timer comes back just before the recent-files menu and the tray.
  EXPECT_EQ(view.events,
            (QStringList{"geometry 11715x6585 state 0", "snipe timer off", "splash Starting...",
                         "refresh timer off", "settings", "readme", "load", "refresh (suppressed)",
                         "delete/update off", "close splash", "refresh timer on", "last column",
                         "sort ascending", "snipe timer on", "recent menu", "tray"}));
  EXPECT_FALSE(state().SuppressChangeFlags);
  EXPECT_FALSE(state().StartupInProgress);
  const QStringList log = env.logMessages();
  const int banner =
      static_cast<int>(log.indexOf(QStringLiteral("# BID WARDEN STARTING (version 1.2.3) #")));
  // The start banner sits between two rows of '#' the same length as the banner, with a blank line
  // before them.
  ASSERT_GE(banner, 2);
  const QString row(log[banner].size(), QLatin1Char('#'));
  EXPECT_EQ(log[banner - 1], row);
  EXPECT_EQ(log[banner + 1], row);
  EXPECT_EQ(log[banner - 2], QString());
  EXPECT_TRUE(log.contains(QStringLiteral("Displaying splash screen")));
  EXPECT_TRUE(log.contains(QStringLiteral("Closing splash screen")));
  EXPECT_FALSE(state().gstrHelpURL.isEmpty());
}

TEST_F(StartupTest, AcceptedUpdateHandsOffBeforeTheFileIsLoaded) {
  checkUpdates = true;
  updateResult = 3;
  EXPECT_FALSE(runStartup(deps()));
  // mid(4) skips the four events logged before the settings read. Update result 3 closes the
  // splash, hands over to the updater, and returns false without loading. Result 0 goes on to
  // load.
  EXPECT_EQ(view.events.mid(4), (QStringList{"settings", "caption Checking For Updates...",
                                             "update check", "close splash", "updater"}));
  checkUpdates = true;
  updateResult = 0;
  view.events.clear();
  EXPECT_TRUE(runStartup(deps()));
  EXPECT_TRUE(view.events.contains("load"));
}

TEST_F(StartupTest, AnUpdaterThatDoesNotStartLeavesTheProgramLoading) {
  checkUpdates = true;
  updateResult = 3;
  updaterStarts = false;
  EXPECT_TRUE(runStartup(deps()));
  const QStringList after = view.events.mid(static_cast<int>(view.events.indexOf("updater")));
  // When the updater fails to start, the splash is shown again and start-up resumes from the
  // readme check.
  EXPECT_EQ(after.mid(0, 4), (QStringList{"updater", "splash Starting...", "readme", "load"}));
  EXPECT_TRUE(view.events.contains("tray"));
}

TEST_F(StartupTest, FaultEndsTheLoadUnlessNumbered50003) {
  loadFault = 76;
  // Fault 76 stops start-up right after the load and logs it. Fault 50003 is logged and start-up
  // carries on to the tray.
  EXPECT_FALSE(runStartup(deps()));
  EXPECT_EQ(view.events.back(), QStringLiteral("load"));
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("ERROR: 76 Load failed")));

  loadFault = 50003;
  view.events.clear();
  EXPECT_TRUE(runStartup(deps()));
  EXPECT_EQ(view.events.back(), QStringLiteral("tray"));
  EXPECT_TRUE(env.logMessages().contains(
      QStringLiteral("Attempting to continue with form load at next line...:")));
}

TEST_F(StartupTest, FailedFirstRefreshStillLeavesChangeFlagsOn) {
  refreshThrows = true;
  // A throwing first refresh makes start-up fail, but change flags are still switched back on.
  EXPECT_FALSE(runStartup(deps()));
  EXPECT_FALSE(state().SuppressChangeFlags);
}

class ShutdownTest : public StartupTest {
 protected:
  ShutdownDependencies shutdown() {
    return {.view = &view,
            .tray = &view,
            .settings = &env.settings,
            .releaseAuctions = [this] { view.events << "release list"; },
            .hasPendingBids = [this] { return pending; }};
  }
  bool pending = true;
};

TEST_F(ShutdownTest, PendingBidsAskAndNoKeepsTheProgramRunning) {
  state().ProgramSettings.WarnOfSnipesOnExit = true;
  // With pending bids and the warning enabled, the default answer keeps the program open, and
  // nothing happens after the question.
  EXPECT_FALSE(runShutdown(shutdown(), CloseMode::Interactive));
  EXPECT_EQ(view.events, QStringList{"close warning"});
}

TEST_F(ShutdownTest, YesWithDoNotShowAgainClosesAndNeverAsksAgain) {
  state().ProgramSettings.WarnOfSnipesOnExit = true;
  view.answer = {true, true};
  // Per the test's name, this answer means yes plus do-not-show-again. Closing then stores the
  // warning setting as False and the window size. The log ends with a frame of 26 '*' characters
  // around the closing line.
  EXPECT_TRUE(runShutdown(shutdown(), CloseMode::Interactive));
  EXPECT_EQ(view.events,
            (QStringList{"close warning", "remove tray", "release list", "close others"}));
  EXPECT_FALSE(state().ProgramSettings.WarnOfSnipesOnExit);
  EXPECT_EQ(env.settings.value("Alerts", "WarnOfSnipesOnExit", ""), QStringLiteral("False"));
  EXPECT_EQ(env.settings.value("Window", "Width", ""), QStringLiteral("12000"));
  EXPECT_EQ(env.settings.value("Window", "Height", ""), QStringLiteral("7000"));
  EXPECT_EQ(env.logMessages().mid(env.logMessages().size() - 3),
            (QStringList{QString(26, '*'), "* BID WARDEN CLOSING *", QString(26, '*')}));

  view.events.clear();
  // Because the warning is now off, a second close does not ask.
  EXPECT_TRUE(runShutdown(shutdown(), CloseMode::Interactive));
  EXPECT_FALSE(view.events.contains("close warning"));
}

TEST_F(ShutdownTest, NoWarningWithoutPendingBidsOrOnASignal) {
  state().ProgramSettings.WarnOfSnipesOnExit = true;
  pending = false;
  EXPECT_TRUE(runShutdown(shutdown(), CloseMode::Interactive));
  pending = true;
  // A signal close skips the question even when bids are pending.
  EXPECT_TRUE(runShutdown(shutdown(), CloseMode::Signal));
  EXPECT_FALSE(view.events.contains("close warning"));
  EXPECT_EQ(view.events.count("release list"), 2);
}

TEST_F(ShutdownTest, MinimisedWindowKeepsItsStoredSize) {
  pending = false;
  // A geometry with state 1 leaves the stored Width untouched, while State is still written.
  view.geometry = {100, 200, 1};
  runShutdown(shutdown(), CloseMode::Interactive);
  EXPECT_EQ(env.settings.value("Window", "Width", "unset"), QStringLiteral("unset"));
  EXPECT_EQ(env.settings.value("Window", "State", ""), QStringLiteral("1"));
}

// The service watches the default data folder only: for a folder the user
// chose, the close warning's command must watch that folder's file.
TEST(CloseWarningCommand, WatchesTheFolderTheWindowUses) {
  const struct {
    QString chosenFolder;
    QString command;
  } cases[] = {
      {QString(), QStringLiteral("systemctl --user enable --now bidwarden-watch.service")},
      {QStringLiteral("/home/ann/My Bids"),
       QStringLiteral("BIDWARDEN_HOME='/home/ann/My Bids' bwinspect watch")},
      {QStringLiteral("/home/ann/Ann's"),
       QStringLiteral("BIDWARDEN_HOME='/home/ann/Ann'\\''s' bwinspect watch")},
  };
  // With no chosen folder, the command enables the user service. A chosen folder is passed in
  // BIDWARDEN_HOME inside single quotes, and an embedded quote is written as '\'' to close the
  // quoting, escape the quote and reopen it.
  for (const auto& c : cases)
    EXPECT_EQ(handSnipesToServiceCommand(c.chosenFolder), c.command)
        << c.chosenFolder.toStdString();
}

}  // namespace
}  // namespace bw::test
