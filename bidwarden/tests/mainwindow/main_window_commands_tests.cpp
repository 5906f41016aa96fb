/*
 * Tests MainWindowCommands, the main window's command handlers, against a fake command view and
 * the fakes of MainWindowFixture. FakeCommandView records every call the commands make on the view
 * into public fields. The test fixture builds the commands with pointers to those fakes, to the
 * fixture's grid, refresh cycle and timers, and with lambdas for the auction list and the kept
 * snipe records. Each test sets rows and a selection on the fake view, runs one command, then
 * reads the message boxes, shell, log and auction list it left behind.
 */
#include <gtest/gtest.h>
#include "MainWindowTestSupport.h"
#include "bidding/SnipeScheduler.h"
#include "mainwindow/MainWindowCommands.h"
#include "time/MarketTime.h"

namespace bw::test {
namespace {

class FakeCommandView final : public ICommandView {
 public:
  int currentRow() const override { return row; }
  int selectionEnd() const override { return rowSel; }
  // Setting the current row also sets the selection end, so a command that moves the row leaves a
  // one-row selection.
  void setCurrentRow(int r) override { row = rowSel = r; }
  void applyCommandStates(const CommandStates& s) override { states = s; }
  void setItemNumberText(const QString& text) override { itemNumber = text; }
  void focusItemNumber(bool selectAll) override {
    // Focus calls are logged as text in order, so a test can compare the whole sequence.
    events << (selectAll ? "focus, select" : "focus");
  }
  void setAddIsDefault(bool add) override { addIsDefault = add; }
  void setAddButtonEnabled(bool enabled) override { addEnabled = enabled; }
  void setDeleteAndUpdateEnabled(bool enabled) override { deleteEnabled = enabled; }
  void setBusyPointer(bool busy) override { busyPointer = busy; }

  int row = 0, rowSel = 0;
  CommandStates states;
  // Starts as unchanged, so a test can tell a box the command never touched from one it emptied.
  QString itemNumber = QStringLiteral("unchanged");
  QStringList events;
  // deleteEnabled starts true, so a command that disables it shows up.
  bool addIsDefault = false, addEnabled = false, deleteEnabled = true, busyPointer = false;
};

class MainWindowCommandsTest : public ::testing::Test, public MainWindowFixture {
 protected:
  // The commands are given pointers to members and fixture fakes. commandView and records are
  // declared before commands, so they exist before it is built.
  MainWindowCommandsTest()
      : commands({.view = &commandView,
                  .statusPanel = &views,
                  .messageBox = &env.messageBox,
                  .shell = &env.shell,
                  .beep = &env.beep,
                  .timers = &view,
                  .grid = &shown,
                  .refresh = &cycle,
                  .clockSynchronizer = &env.program().clockSynchronizer(),
                  .auctions = [this] { return list.get(); },
                  .dataFolder = env.dataFolder(),
                  .snipeRecord =
                      [this](const QString& number) {
                        // A number with no entry in records yields nullptr; the commands then
                        // treat it as having no record, as the view-bid-status test shows.
                        const auto found = records.find(number);
                        return found == records.end() ? nullptr : &found->second;
                      }}) {
    // Delete confirmation is on, so the delete tests see the question.
    state().ProgramSettings.ConfirmDelete = true;
  }
  void threeRows() {
    add(QStringLiteral("1"), [](Auction& a) { a.setDescription(QStringLiteral("Lamp")); });
    add(QStringLiteral("2"));
    add(QStringLiteral("3"));
    cycle.PopulateGrid();
  }
  FakeCommandView commandView;
  std::map<QString, SnipeRecord> records;  // what the scheduler kept
  MainWindowCommands commands;
};

TEST_F(MainWindowCommandsTest, PastedAddressKeepsItsNumberAndMakesAddTheDefault) {
  // The number is taken from the item parameter of a pasted address and written back into the box.
  // A valid number enables Add and makes it the default button; text with no number undoes both.
  EXPECT_EQ(commands.itemNumberChanged(
                QStringLiteral("http://host/ws/eBayISAPI.dll?ViewItem&item=1234567890&rd=1")),
            QStringLiteral("1234567890"));
  EXPECT_EQ(commandView.itemNumber, QStringLiteral("1234567890"));
  EXPECT_TRUE(commandView.addEnabled);
  EXPECT_TRUE(commandView.addIsDefault);
  commands.itemNumberChanged(QStringLiteral("abc"));
  EXPECT_FALSE(commandView.addEnabled);
  EXPECT_FALSE(commandView.addIsDefault);
}

TEST_F(MainWindowCommandsTest, AddingAnAuctionAlreadyListedSaysSoAndEmptiesTheBox) {
  add(QStringLiteral("1234"));
  // Spaces around the number are trimmed before the list is checked.
  commands.addAuction(QStringLiteral(" 1234 "));
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].text, QStringLiteral("Auction 1234 is already loaded"));
  EXPECT_EQ(commandView.itemNumber, QString());
  EXPECT_EQ(list->Count(), 1);
}

TEST_F(MainWindowCommandsTest, AddThatCannotReadThePageKeepsTheBox) {
  // operations.failing makes reading item 999 fail. The box keeps its text and gets focus with
  // everything selected, ready to be retyped.
  operations.failing.insert(QStringLiteral("999"));
  commands.addAuction(QStringLiteral("999"));
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Error"));
  EXPECT_EQ(commandView.events, QStringList{"focus, select"});
  EXPECT_EQ(commandView.itemNumber, QStringLiteral("unchanged"));
}

TEST_F(MainWindowCommandsTest, AddedAuctionRaisesNoAlertAndShowsInTheGrid) {
  operations.descriptions.insert(QStringLiteral("777"), QStringLiteral("Vase"));
  // A change flagged before the add is repainted with changes suppressed.
  add(QStringLiteral("1"), [](Auction& a) { a.setBidsChangeFlag(true); });
  commands.addAuction(QStringLiteral("777"));
  EXPECT_EQ(grid.rowCount(), 2);
  // One alert sound is played, yet no alert line is raised, and change suppression is off again
  // once the add has finished.
  EXPECT_EQ(env.sound.played, QStringList{QStringLiteral("alert.wav")});
  EXPECT_TRUE(alerts.alerts().lines().isEmpty());
  EXPECT_EQ(commandView.itemNumber, QString());
  EXPECT_TRUE(commandView.deleteEnabled);
  EXPECT_FALSE(state().SuppressChangeFlags);
  EXPECT_EQ(env.logMessages().back(), QStringLiteral("Finished adding auction"));
}

TEST_F(MainWindowCommandsTest, DeletingThreeRowsAsksOnceAndRemovesAll) {
  threeRows();
  // Rows 0 to 2 are selected, and the single question lists all three numbers.
  commandView.row = 0;
  commandView.rowSel = 2;
  env.messageBox.answer = IMessageBox::Answer::Yes;
  commands.deleteSelectedRows();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].text,
            QStringLiteral("Are you sure you wish to delete the following items: 1, 2, 3?"));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(grid.rowCount(), 0);
  // With the list empty, the Delete button and the delete-rows command state are both off, and so
  // is the busy pointer.
  EXPECT_FALSE(commandView.deleteEnabled);
  EXPECT_EQ(commandView.states.deleteRows, false);
  EXPECT_FALSE(commandView.busyPointer);
}

TEST_F(MainWindowCommandsTest, DeleteAnsweredNoKeepsEverything) {
  threeRows();
  // A one-row question names the item together with its description.
  commandView.row = commandView.rowSel = 0;
  env.messageBox.answer = IMessageBox::Answer::No;
  commands.deleteSelectedRows();
  EXPECT_EQ(env.messageBox.shown[0].text,
            QStringLiteral("Are you sure you wish to delete item 1 - Lamp?"));
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(grid.rowCount(), 3);
}

TEST_F(MainWindowCommandsTest, OpenPagesUseOneWindowForOneRowAndOwnWindowsForMany) {
  threeRows();
  // With one browser instance, a single row goes through the shell's open. A selection made from
  // row 2 up to row 0 starts the browser program once per row, in the order 1 to 3.
  state().ProgramSettings.UseOneBrowserInstance = true;
  env.shell.programs.insert(QStringLiteral("text/html"), QStringLiteral("browser"));
  commandView.row = commandView.rowSel = 1;
  commands.openSelectedPages();
  ASSERT_EQ(env.shell.opened.size(), 1);
  EXPECT_TRUE(env.shell.opened[0].endsWith(QStringLiteral("item=2")));

  commandView.row = 2;
  commandView.rowSel = 0;
  commands.openSelectedPages();
  EXPECT_EQ(env.shell.opened.size(), 1);
  ASSERT_EQ(env.shell.started.size(), 3);
  EXPECT_TRUE(env.shell.started[0].last().endsWith(QStringLiteral("item=1")));
  EXPECT_TRUE(env.shell.started[2].last().endsWith(QStringLiteral("item=3")));
}

TEST_F(MainWindowCommandsTest, CancelPendingBidClearsRereadsAndRepaints) {
  add(QStringLiteral("1"), [](Auction& a) {
    a.setMyBidStatus(QStringLiteral("PENDING"));
    a.setMyBidAmount(Money::fromWhole(5));
  });
  cycle.PopulateGrid();
  // Clearing the refresh log first shows that the cancel rereads only item 1.
  operations.refreshed.clear();
  commandView.row = commandView.rowSel = 0;
  commands.cancelPendingBid();
  EXPECT_EQ(list->Item(QStringLiteral("1"))->MyBidStatus(), QString());
  EXPECT_EQ(operations.refreshed, QStringList{QStringLiteral("1")});
  // After the repaint, the pending background is gone.
  EXPECT_FALSE(grid.data(grid.index(0, 2), AuctionsGridModel::BackgroundRgbRole).isValid());
  EXPECT_EQ(env.logMessages().back(), QStringLiteral("Successfully removed pending bid on item 1"));
}

// After its snipe is placed the row is no longer pending; its record is still
// what the user wants to read.
TEST_F(MainWindowCommandsTest, PlacedSnipeKeepsViewBidStatusAndShowsItsRecord) {
  add(QStringLiteral("1"), [](Auction& a) {
    a.setDescription(QStringLiteral("Lamp"));
    a.setMyBidStatus(QStringLiteral("PLACED"));
    a.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM"));
  });
  add(QStringLiteral("2"), [](Auction& a) {
    a.setMyBidStatus(QStringLiteral("PLACED"));
    a.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM"));
  });
  cycle.PopulateGrid();
  SnipeRecord& record = records[QStringLiteral("1")];
  record.number = QStringLiteral("1");
  record.plannedSecond = DateTime::fromParts(2026, 12, 11, 5, 59, 52);
  record.plannedLocalMs = 10'000;
  record.timings = {10'012, 10'130, 10'131, 10'250};
  record.code = 1;

  commandView.row = commandView.rowSel = 1;  // no record kept
  commands.EnableDisableRowOptions();
  EXPECT_EQ(commandView.states.viewBidStatus, false);

  commandView.row = commandView.rowSel = 0;
  commands.EnableDisableRowOptions();
  EXPECT_EQ(commandView.states.viewBidStatus, true);
  // Cancel pending bid stays off because the status is PLACED, not PENDING.
  EXPECT_EQ(commandView.states.cancelPendingBid, false);
  commands.showBidStatus();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Snipe Record: \"Lamp\""));
  EXPECT_EQ(env.messageBox.shown[0].text,
            snipeRecordText(record) + QStringLiteral(".\n\nBid status now: PLACED."));
  // The 12 ms is the first timing less plannedLocalMs: 10'012 - 10'000.
  EXPECT_TRUE(env.messageBox.shown[0].text.contains(QStringLiteral("make-bid left 12 ms")));
}

TEST_F(MainWindowCommandsTest, BidStatusShowsTheLocalTimeWithTheClockCorrection) {
  const DateTime when = DateTime::fromParts(2030, 12, 31, 9, 59, 50);
  add(QStringLiteral("1"), [&](Auction& a) {
    a.setMyBidStatus(QStringLiteral("PENDING"));
    a.setMyBidWhenToPlace(when);
    a.setEndTime(when.addSeconds(10).toText());
  });
  cycle.PopulateGrid();
  env.clock.setCorrectionMs(7000);  // the computer's clock is 7 s slow
  commandView.row = commandView.rowSel = 0;
  commands.showBidStatus();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  // The expected text is built by bidStatusMessage with the same 7000 ms correction, so the
  // command must pass the clock's correction through.
  EXPECT_EQ(
      env.messageBox.shown[0].text,
      bidStatusMessage(*list->Item(QStringLiteral("1")), TimeDifferential(), nullptr, 7000).text);
}

TEST_F(MainWindowCommandsTest, BidRefusalShowsNoDialogAndTheTimerComesBack) {
  // A non-auction item is refused: one message box, no bid dialog, and the refresh timer is turned
  // off and back on around it.
  add(QStringLiteral("1"), [](Auction& a) { a.setEBayNonAuctionItem(true); });
  cycle.PopulateGrid();
  commandView.row = commandView.rowSel = 0;
  bool dialogShown = false;
  commands.bid([&] { dialogShown = true; });
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(view.timerEvents, (QStringList{"refresh off", "refresh on"}));
}

TEST_F(MainWindowCommandsTest, DialogFaultStillTurnsTheRefreshTimerBackOn) {
  // An exception thrown from the dialog is caught and logged as an error, and the refresh timer
  // still comes back on.
  commands.runDialog([] { throw std::runtime_error("dialog broke"); });
  EXPECT_EQ(view.timerEvents, (QStringList{"refresh off", "refresh on"}));
  EXPECT_TRUE(env.logMessages().back().startsWith(QStringLiteral("ERROR: 4096")));
}

TEST_F(MainWindowCommandsTest, FlagToggleSavesAndBoldsUnlessTheBidIsInError) {
  add(QStringLiteral("1"));
  add(QStringLiteral("2"), [](Auction& a) { a.setMyBidStatus(QStringLiteral("ERROR")); });
  cycle.PopulateGrid();
  commands.toggleFlag(0);
  commands.toggleFlag(1);
  EXPECT_TRUE(list->Item(QStringLiteral("1"))->Flagged());
  EXPECT_TRUE(grid.data(grid.index(0, 2), AuctionsGridModel::BoldRole).toBool());
  // An error row keeps its own (red, bold) emphasis until the next repaint.
  EXPECT_TRUE(grid.data(grid.index(1, 2), AuctionsGridModel::BoldRole).toBool());
  Auctions reread;
  // Rereading the saved file shows that the flag was written to disk, not only set in memory.
  reread.Load(list->FileName());
  EXPECT_TRUE(reread.Item(QStringLiteral("1"))->Flagged());
}

TEST_F(MainWindowCommandsTest, UrlEntryOpensTheNthStoredAddress) {
  state().gdicURLs.Add(QStringLiteral("home"), QStringLiteral("http://a/"));
  state().gdicURLs.Add(QStringLiteral("shop"), QStringLiteral("http://b/"));
  state().ProgramSettings.UseOneBrowserInstance = true;
  // openUrl counts from zero: 1 opens the second stored entry, and 2, beyond the two entries,
  // opens nothing.
  commands.openUrl(1);
  commands.openUrl(2);  // no such entry
  EXPECT_EQ(env.shell.opened, QStringList{QStringLiteral("http://b/")});
}

}  // namespace
}  // namespace bw::test
