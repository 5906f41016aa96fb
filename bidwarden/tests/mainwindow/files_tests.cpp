/*
 * Tests of file handling around the main window: the recent-files list and its settings slots,
 * window layout arithmetic and stored geometry, and the file commands New, Open, open recent, open
 * named, Save As and Export. FileCommandsTest is both the holder of the current list and the file
 * dialogs, so replaceWithNew swaps in a fresh Auctions, dialog answers come from chosen, and
 * filters and folders record each dialog call. A ListInUse scope stands for a refresh walking the
 * list; a command given inside it is expected to take effect when the scope ends.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <functional>
#include <vector>
#include "model/Auction.h"
#include "MainWindowTestSupport.h"
#include "list/ListInUse.h"
#include "app/StartupSettings.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/FilesAndLayout.h"

namespace bw::test {
namespace {

TEST(RecentFilesTest, StoredOldestFirstShownNewestFirst) {
  MemorySettingsStore store;
  store.setValue("Files", "RecentFile1", "a");
  store.setValue("Files", "RecentFile2", "b");
  RecentFiles recent(&store);
  recent.load();
  EXPECT_EQ(recent.paths(), (QStringList{"a", "b"}));
  // Slots are stored oldest first, RecentFile1 being the oldest, while the menu numbers them
  // newest first. So entryPath(1) is the newest, and an index past the list gives an empty path.
  EXPECT_EQ(recent.menuCaptions(), (QStringList{"&1 b", "&2 a"}));
  EXPECT_EQ(recent.entryPath(1), QStringLiteral("b"));
  EXPECT_EQ(recent.entryPath(3), QString());
}

TEST(RecentFilesTest, AddMovesToTheEndDropsTheSixthAndStoresAllFiveSlots) {
  MemorySettingsStore store;
  RecentFiles recent(&store);
  for (const char* path : {"f1", "f2", "f3", "f4", "f5"})
    recent.AddRecentlyUsedFile(QString::fromLatin1(path));
  // The padded path matches f2 after trimming, so it moves to the newest place instead of adding a
  // sixth entry.
  recent.AddRecentlyUsedFile(QStringLiteral(" f2 "));  // already listed: moves to newest
  EXPECT_EQ(recent.paths(), (QStringList{"f1", "f3", "f4", "f5", "f2"}));
  // A sixth distinct file drops the oldest, f1.
  recent.AddRecentlyUsedFile(QStringLiteral("f6"));
  EXPECT_EQ(recent.paths(), (QStringList{"f3", "f4", "f5", "f2", "f6"}));
  EXPECT_EQ(store.value("Files", "RecentFile1", "?"), QStringLiteral("f3"));
  EXPECT_EQ(store.value("Files", "RecentFile5", "?"), QStringLiteral("f6"));

  // Removing shifts the rest down, leaving slot 5 written empty; a reload from the store gives the
  // same menu.
  recent.RemoveRecentlyUsedFile(QStringLiteral("f4"));
  EXPECT_EQ(store.value("Files", "RecentFile5", "?"), QString());
  RecentFiles restarted(&store);
  restarted.load();
  EXPECT_EQ(restarted.menuCaptions(), recent.menuCaptions());
}

TEST(ResizeControlsTest, LayoutArithmeticAndMinimumSize) {
  // At the default 11715 by 6585 window with a 5900 inner height, the grid is 250 narrower than
  // the window and 5900 − 1170 high. The buttons and filter frame sit 65 and 80 below the grid,
  // which starts at 450. A true last argument widens status panel 1 by 375.
  const WindowLayout l = ResizeControls(11715, 6585, 5900, false);
  EXPECT_FALSE(l.snappedBack);
  EXPECT_EQ(l.gridWidth, 11465);
  EXPECT_EQ(l.toolbarWidth, 11700);
  EXPECT_EQ(l.separatorRight, 11575);
  EXPECT_EQ(l.gridHeight, 4730);
  EXPECT_EQ(l.buttonsTop, 450 + 4730 + 65);
  EXPECT_EQ(l.filterFrameTop, 450 + 4730 + 80);
  EXPECT_EQ(l.refreshLeft, 10290);
  EXPECT_EQ(l.statusPanel1Width, 9090);
  EXPECT_EQ(ResizeControls(11715, 6585, 5900, true).statusPanel1Width, 9465);

  // A window this small snaps back to 9605 by 2430; the grid height then counts the 430 the window
  // gained, giving 1300 + 430 − 1170.
  const WindowLayout small = ResizeControls(8000, 2000, 1300, false);
  EXPECT_TRUE(small.snappedBack);
  EXPECT_EQ(small.windowWidth, 9605);
  EXPECT_EQ(small.windowHeight, 2430);
  EXPECT_EQ(small.gridHeight, 1300 + 430 - 1170);
}

TEST(WindowGeometryTest, DefaultsStoreAndMinimisedKeepsTheSize) {
  TestEnvironment env;  // the log of the unreadable value goes to its folder
  MemorySettingsStore store;
  // With nothing stored, the defaults are 11715 wide, 6585 high and state 0.
  const WindowGeometry first = readWindowGeometry(&store);
  EXPECT_EQ(first.widthTwips, 11715);
  EXPECT_EQ(first.heightTwips, 6585);
  EXPECT_EQ(first.state, 0);

  // The initialiser order is height, width, state. A later state of 1 keeps the stored size but
  // stores the state.
  storeWindowGeometry(&store, {7000, 12000, 2});
  storeWindowGeometry(&store, {100, 100, 1});  // minimised: size kept, state stored
  const WindowGeometry again = readWindowGeometry(&store);
  EXPECT_EQ(again.heightTwips, 7000);
  EXPECT_EQ(again.widthTwips, 12000);
  EXPECT_EQ(again.state, 1);

  // A width that is not a number falls back to the default.
  store.setValue("Window", "Width", "wide");
  EXPECT_EQ(readWindowGeometry(&store).widthTwips, 11715);
}

// A minimal status panel whose text tests read directly through current.
class Panel final : public IStatusPanel {
 public:
  QString text() const override { return current; }
  void setText(const QString& text) override { current = text; }
  QString current;
};

// The window's side of the file commands, over a real list in the data
// folder.
class FileCommandsTest : public ::testing::Test, public IAuctionsHolder, public IFileDialogs {
 protected:
  // recent uses env, which is declared before it, and commands is declared after list and recent,
  // so all its pointers are set. The constructor loads a list from Auctions.dat and makes that
  // file current.
  FileCommandsTest()
      : recent(&env.settings),
        commands({.auctions = this,
                  .dialogs = this,
                  .messageBox = &env.messageBox,
                  .settings = &env.settings,
                  .timers = &view,
                  .recentFiles = &recent,
                  .statusPanel = &panel1,
                  .repaint = [this] { ++repaints; },
                  .recentMenuChanged = [this] { ++menuChanges; },
                  .nextNewFileName = [] { return NextNewAuctionsFileName(); },
                  .listInUse = &inUse}) {
    replaceWithNew().Load(path("Auctions.dat"));
    commands.setCurrentFile(path("Auctions.dat"));
  }
  Auctions* current() override { return list.get(); }
  // Each call destroys the previous list, so tests read list again after any command that may
  // replace it.
  Auctions& replaceWithNew() override {
    list = std::make_unique<Auctions>(
        AuctionsDependencies{&operations, nullptr, nullptr, true, nullptr});
    return *list;
  }
  // Both dialogs return chosen, and an empty chosen is how the tests cancel a dialog.
  QString chooseFileToOpen(const QString& filter, const QString& folder) override {
    filters << filter;
    folders << folder;
    return chosen;
  }
  QString chooseFileToSave(const QString& filter, const QString& folder) override {
    filters << filter;
    folders << folder;
    return chosen;
  }
  QString path(const char* name) const { return env.dataFolder() + QLatin1String(name); }
  // An ASSERT failure inside a void helper returns only from the helper, so a failed open does not
  // stop the calling test by itself.
  void writeNonEmpty(const char* name) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
  }

  TestEnvironment env;
  FakeAuctionOperations operations;
  FakeMainWindowView view;
  Panel panel1;
  ListInUse inUse;
  RecentFiles recent;
  std::unique_ptr<Auctions> list;
  FileCommands commands;
  QString chosen;
  QStringList filters, folders;
  int repaints = 0, menuChanges = 0;
};

// Auctions1 and Auctions2 exist and are not empty, so New takes Auctions3. The previous file joins
// the recent list, LastFile names the new file, and the old error text is cleared.
TEST_F(FileCommandsTest, NewTakesTheNextFreeNameAndListsTheOldFile) {
  writeNonEmpty("Auctions1.dat");
  writeNonEmpty("Auctions2.dat");
  // The old list's refresh error does not stay over the new empty list.
  panel1.setText(QStringLiteral("There was an error getting auction data!  "));
  commands.newFile();
  EXPECT_EQ(panel1.current, QString());
  EXPECT_EQ(commands.currentFile(), path("Auctions3.dat"));
  EXPECT_EQ(recent.paths(), QStringList{path("Auctions.dat")});
  EXPECT_EQ(env.settings.value("Files", "LastFile", ""), path("Auctions3.dat"));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("Creating new auctions file ") +
                                         path("Auctions3.dat")));
}

// A list that a refresh is walking is not replaced under it: the new file
// comes once the walk is over.
TEST_F(FileCommandsTest, NewWhileTheListIsWalkedComesOnceTheWalkIsOver) {
  {
    // While the scope lives, New is held back; once the scope ends it runs and takes Auctions1,
    // which this test never wrote.
    const ListInUse::Scope walking(&inUse);
    commands.newFile();
    EXPECT_EQ(commands.currentFile(), path("Auctions.dat"));
  }
  EXPECT_EQ(commands.currentFile(), path("Auctions1.dat"));
}

TEST_F(FileCommandsTest, OpenSwitchesFilesWithTheTimerOffMeanwhile) {
  list->Add(QStringLiteral("1001"), 1);
  list->Save();
  chosen = path("Other.dat");
  commands.openFile();
  EXPECT_EQ(filters, QStringList{QLatin1String(kAuctionFileFilter)});
  // Open turns the refresh timer off and back on around the switch. 1001 was saved to
  // Auctions.dat, so reopening that file through the recent entry brings one item back.
  EXPECT_EQ(view.timerEvents, (QStringList{"refresh off", "refresh on"}));
  EXPECT_EQ(commands.currentFile(), path("Other.dat"));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(recent.paths(), QStringList{path("Auctions.dat")});

  // Back through the recent entry: that entry leaves the list, Other.dat joins.
  commands.openRecent(1);
  EXPECT_EQ(commands.currentFile(), path("Auctions.dat"));
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(recent.paths(), QStringList{path("Other.dat")});
}

// A file a later start handed over opens as File › Open opens it; the file
// already open stays as it is, and a walked list is replaced once free.
TEST_F(FileCommandsTest, AHandedOverFileOpensLikeOpenAndTheOpenOneStays) {
  list->Add(QStringLiteral("1001"), 1);
  // Naming the file that is already open changes nothing: no repaint, and the unsaved 1001
  // remains.
  commands.openNamed(path("Auctions.dat"));
  EXPECT_EQ(repaints, 0);
  EXPECT_EQ(list->Count(), 1);

  {
    const ListInUse::Scope walking(&inUse);
    commands.openNamed(path("Other.dat"));
    EXPECT_EQ(commands.currentFile(), path("Auctions.dat"));
  }
  EXPECT_EQ(commands.currentFile(), path("Other.dat"));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(recent.paths(), QStringList{path("Auctions.dat")});
  // openNamed shows no dialog, so no filter is recorded.
  EXPECT_TRUE(filters.isEmpty());  // no dialog
  EXPECT_TRUE(
      env.logMessages().contains(QStringLiteral("Opening auctions file ") + path("Other.dat")));
}

// New, Open and a recent file with snipes pending ask first, as the close
// warning does; No keeps the file (and its snipes) open.
TEST_F(FileCommandsTest, SwitchingFilesWithPendingSnipesAsksFirst) {
  struct Case {
    const char* name;
    std::function<void(FileCommands&)> command;
    IMessageBox::Answer answer;
    bool switched;
  };
  const std::vector<Case> cases = {
      {"new, no", [](FileCommands& f) { f.newFile(); }, IMessageBox::Answer::No, false},
      {"open, no", [](FileCommands& f) { f.openFile(); }, IMessageBox::Answer::No, false},
      {"recent, no", [](FileCommands& f) { f.openRecent(1); }, IMessageBox::Answer::No, false},
      {"open, yes", [](FileCommands& f) { f.openFile(); }, IMessageBox::Answer::Yes, true},
      {"handed over, no", [this](FileCommands& f) { f.openNamed(path("Named.dat")); },
       IMessageBox::Answer::No, false},
      {"handed over, yes", [this](FileCommands& f) { f.openNamed(path("Named.dat")); },
       IMessageBox::Answer::Yes, true},
  };
  // The warning is asked with WarnOfSnipesOnExit on. Two of the three auctions are pending, so the
  // text counts 2; No keeps the file with its three auctions, and Yes switches.
  state().ProgramSettings.WarnOfSnipesOnExit = true;
  recent.AddRecentlyUsedFile(path("Recent.dat"));
  chosen = path("Other.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh list on Auctions.dat, so an earlier case's switch does not
    // carry over.
    replaceWithNew().Load(path("Auctions.dat"));
    commands.setCurrentFile(path("Auctions.dat"));
    for (const char* number : {"1001", "1002", "1003"}) {
      list->Add(QLatin1String(number), 1);
      if (QLatin1String(number) != QLatin1String("1003"))
        list->Item(QLatin1String(number))->setMyBidStatus(QLatin1String(BidStatus::Pending));
    }
    env.messageBox.shown.clear();
    env.messageBox.answer = c.answer;
    c.command(commands);
    ASSERT_EQ(env.messageBox.shown.size(), 1u);
    EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Pending Snipes"));
    EXPECT_TRUE(env.messageBox.shown[0].text.startsWith(QStringLiteral("2 pending snipes of ") +
                                                        path("Auctions.dat") +
                                                        QStringLiteral(" will not be placed")));
    EXPECT_EQ(commands.currentFile() != path("Auctions.dat"), c.switched);
    EXPECT_EQ(list->Count() == 3, !c.switched);
  }
  // Nothing pending: nothing asked.
  replaceWithNew().Load(path("Empty.dat"));
  env.messageBox.shown.clear();
  commands.newFile();
  EXPECT_TRUE(env.messageBox.shown.empty());
}

// Every file dialog opens in the data folder, not where the program was
// started from; a cancelled one changes nothing.
TEST_F(FileCommandsTest, DialogsOpenInTheDataFolderAndCancelledOnesChangeNothing) {
  // An empty chosen cancels each of the three dialogs, yet each still records the data folder it
  // opened in.
  chosen.clear();
  commands.openFile();
  commands.saveAs();
  commands.exportList();
  EXPECT_EQ(folders, QStringList(3, env.dataFolder()));
  EXPECT_EQ(commands.currentFile(), path("Auctions.dat"));
  EXPECT_TRUE(env.messageBox.shown.empty());
  EXPECT_EQ(repaints, 0);
}

TEST_F(FileCommandsTest, SaveAsThatCannotWriteKeepsTheOldFileAndSaysSo) {
  list->Add(QStringLiteral("1001"), 1);
  // A path inside a missing folder cannot be written, so the current file stays and one message
  // explains why.
  chosen = env.dataFolder() + QStringLiteral("no/such/folder/x.dat");
  commands.saveAs();
  EXPECT_EQ(commands.currentFile(), path("Auctions.dat"));
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(env.messageBox.shown[0].text.startsWith(
      QStringLiteral("The auctions file could not be saved as ")));

  // The padded path is trimmed, written, made current, and the old file moves to the recent list.
  chosen = QStringLiteral(" ") + path("Copy.dat") + QStringLiteral(" ");
  commands.saveAs();
  EXPECT_EQ(commands.currentFile(), path("Copy.dat"));
  EXPECT_TRUE(QFile::exists(path("Copy.dat")));
  EXPECT_EQ(recent.paths(), QStringList{path("Auctions.dat")});
}

TEST_F(FileCommandsTest, ExportRefusalsAndOutcome) {
  list->Add(QStringLiteral("1001"), 1);
  // Exporting onto the open auctions file is refused with a File Error message.
  chosen = path("Auctions.dat");
  commands.exportList();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("File Error"));
  EXPECT_EQ(filters.back(), QLatin1String(kExportFileFilter));

  writeNonEmpty("out.prn");
  chosen = path("out.prn");
  // An existing non-empty target is asked about first, and No leaves its content untouched.
  env.messageBox.answer = IMessageBox::Answer::No;
  commands.exportList();
  ASSERT_EQ(env.messageBox.shown.size(), 2u);
  EXPECT_EQ(env.messageBox.shown[1].text,
            QStringLiteral("The file ") + path("out.prn") +
                QStringLiteral(" already exists. Do you wish to replace it?"));
  QFile unchanged(path("out.prn"));
  ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
  EXPECT_EQ(unchanged.readAll(), QByteArray("x"));

  env.messageBox.answer = IMessageBox::Answer::Yes;
  commands.exportList();
  // Yes adds two messages, the replace question again and then File Exported, bringing the total
  // to four.
  ASSERT_EQ(env.messageBox.shown.size(), 4u);
  EXPECT_EQ(env.messageBox.shown[3].title, QStringLiteral("File Exported"));
}

}  // namespace
}  // namespace bw::test
