// The main window under the offscreen platform against the marketplace
// simulator over real HTTP, on clocks that move only when told.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QClipboard>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QDialog>
#include <QTextBrowser>
#include <QTest>

#include <QAccessible>
#include <QRadioButton>
#include <QTabWidget>

#include "gui/frmAuctions.h"
#include "gui/MainWindowSellerTools.h"
#include "gui/SmallWindows.h"
#include "gui/frmBidEntry.h"
#include "gui/frmEbaySaleOptions.h"
#include "gui/frmMassAddEbay.h"
#include "gui/frmNotes.h"
#include "gui/frmOptions.h"
#include "core/ProfitInfo.h"
#include "MainWindowDriving.h"
#include "list/AuctionsFileLock.h"
#include "mainwindow/NestedWait.h"
#include "core/MyDictionary.h"
#include "core/ProcessState.h"
#include "time/MarketTime.h"
#include "support/SimulatedMarketplace.h"

// GoogleTest prints the operands of a failed comparison through a PrintTo overload it can find for
// their type; this one shows a QString as quoted text made with toStdString, instead of the raw
// bytes of the object.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace bw::test {
namespace {

using gui::frmAuctions;

// The market every window test runs against. 4001 gets a second bid 60 s in, and 4003 ends after
// 30 s with the signed-in user ahead; the refresh test's advance of 65,000 ms passes both. Every
// request matching 4004 on either connection, item= for the pages and legacy_item_id= for the
// APIs, gets an empty answer, so that auction's read fails and the startup test can check the
// failed-row painting.
const char* const kScenario = R"({
  "accounts": [ { "id": "demo_bidder", "password": "demo" } ],
  "auctions": [
    { "item": 4001, "title": "Brass Ship's Telescope", "seller": "brassworks", "startPrice": 9.99,
      "endsIn": 3600, "bids": [ { "bidder": "harbor_hank", "max": 18.00, "at": -5000 },
                                { "bidder": "lens_lover", "max": 25.50, "at": 60 } ] },
    { "item": 4002, "title": "Leather Journal", "seller": "paper_trail", "startPrice": 12.00,
      "endsIn": 3600 },
    { "item": 4003, "title": "Walnut Record Cabinet", "seller": "midcentury", "startPrice": 80.00,
      "endsIn": 30, "bids": [ { "bidder": "demo_bidder", "max": 95.00, "at": -600 } ] },
    { "item": 4004, "title": "Tin Robot", "seller": "toybox", "startPrice": 5.00, "endsIn": 3600 }
  ],
  "faults": [ { "match": "item=4004", "kind": "empty" },
              { "match": "legacy_item_id=4004", "kind": "empty" } ]
})";

// Holds the fixture state without deriving from testing::Test, so that WindowTest and the
// parameterised EveryConnectionWindowTest can each add their own GoogleTest base on top of the
// same setup.
class WindowTestBase {
 protected:
  // Runs before any test body, so the window that start() builds signs in as demo_bidder and opens
  // file() as its last file, which already lists the four scenario items.
  WindowTestBase() {
    // The identity must match the scenario's account, or 4003 would not count as the user's lead
    // and no win could be congratulated.
    env.settings.setValue(QStringLiteral("Identities"), QStringLiteral("EbayID"),
                          QStringLiteral("demo_bidder"));
    env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"), file());
    // Filed without reading, so that the page that fails is on the list.
    struct Unread final : AuctionOperations {
      // Answers that the read succeeded without asking the market, so Add files each item with no
      // page read. The page that fails for 4004 therefore stays on the list instead of being
      // refused at seeding.
      bool UpdateAuctionData(Auction&) override { return true; }
      // No profit figures are worked out while seeding; the window does its own reading once it
      // starts.
      void CalcProfit(Auction&) override {}
    } unread;
    // A list of its own, separate from the program's TheAuctions, that exists only to write the
    // starting file.
    Auctions seed(AuctionsDependencies{&unread});
    seed.Load(file());
    // Each item is added with a quantity of 1, in scenario order, which is the row order the later
    // tests expect before any sort.
    for (const char* n : {"4001", "4002", "4003", "4004"}) seed.Add(QString::fromLatin1(n), 1);
  }

  // Both the LastFile setting and the tests that reread the list from disk use this path, so they
  // all see the same file.
  QString file() const { return env.dataFolder() + QStringLiteral("Auctions.dat"); }

  // Builds the window through the shared driving helper, against the program object that env sets
  // up.
  std::unique_ptr<frmAuctions> start() { return startMainWindow(env.program()); }

  // Reads what the grid's model hands the view for one cell and role, which is what the user sees
  // painted.
  QVariant shown(frmAuctions& w, int row, int column, int role = Qt::DisplayRole) const {
    return shownInGrid(w, row, column, role);
  }
  QString cell(frmAuctions& w, int row, int column) const {
    return shown(w, row, column).toString();
  }
  // Text colour is read from the description column (2) and the background from the high-bid
  // column (3); the tests below check each property on those columns only.
  QColor textColour(frmAuctions& w, int row) const {
    return shown(w, row, 2, Qt::ForegroundRole).value<QBrush>().color();
  }
  QColor back(frmAuctions& w, int row) const {
    return shown(w, row, 3, Qt::BackgroundRole).value<QBrush>().color();
  }
  // The row's font comes from the description column; flagged rows and rows whose read failed are
  // both shown bold.
  bool bold(frmAuctions& w, int row) const {
    return shown(w, row, 2, Qt::FontRole).value<QFont>().bold();
  }
  int rows(frmAuctions& w) const { return w.grid()->model()->rowCount(); }

  // Linear search of column 0 for the item number. It returns -1 when no row matches, so a missing
  // item turns up as a failed expectation on the row rather than as a crash here.
  int rowOf(frmAuctions& w, const QString& number) const {
    for (int r = 0; r < rows(w); ++r)
      if (cell(w, r, 0) == number) return r;
    return -1;
  }

  // Declared before env on purpose: members are built in declaration order, so the reference below
  // binds to a marketplace that already exists, and both exist before the constructor body runs.
  SimulatedMarketplace market{kScenario};
  TestEnvironment& env = market.env;
};

class WindowTest : public WindowTestBase, public ::testing::Test {};

// The same window on either connection: the classic pages or the published
// APIs, signed in as the user.
class EveryConnectionWindowTest : public WindowTestBase,
                                  public ::testing::TestWithParam<Connection> {
 protected:
  // GetParam is already valid in a TestWithParam constructor. Switching to the APIs here, before
  // start() runs in the test body, means the window talks over the published APIs from its first
  // read.
  EveryConnectionWindowTest() {
    if (GetParam() == Connection::Apis) market.useApis();
  }
};

// Runs each TEST_P twice, once per connection, and adds the connection's text to the test name so
// a failure says which connection it came from.
INSTANTIATE_TEST_SUITE_P(Connections, EveryConnectionWindowTest,
                         ::testing::Values(Connection::Pages, Connection::Apis),
                         [](const auto& info) { return connectionText(info.param).toStdString(); });

TEST_P(EveryConnectionWindowTest, StartupReadsEveryAuctionPaintsTheGridAndRaisesNoAlert) {
  auto w = start();
  // Four rows, one per seeded item, the failed 4004 included.
  ASSERT_EQ(rows(*w), 4);
  EXPECT_EQ(cell(*w, 0, 0), QStringLiteral("4001"));
  EXPECT_EQ(cell(*w, 0, 2), QStringLiteral("Brass Ship's Telescope"));
  // 4001's single early bidder leaves the shown price at the scenario's start price, 9.99.
  EXPECT_EQ(cell(*w, 0, 3), QStringLiteral("$9.99"));
  // 4002 has no bids in the scenario: its column 4 shows 0 and its column 7 shows N/A.
  EXPECT_EQ(cell(*w, 1, 4), QStringLiteral("0"));
  EXPECT_EQ(cell(*w, 1, 7), QStringLiteral("N/A"));

  // The one page that failed: grey bold, and the panel says so.
  const int failed = rowOf(*w, QStringLiteral("4004"));
  EXPECT_TRUE(bold(*w, failed));
  // A failed read takes the palette's Dark colour rather than a fixed grey, so it follows the
  // theme.
  EXPECT_EQ(textColour(*w, failed), QGuiApplication::palette().color(QPalette::Dark));
  // Panel 1 of the status bar carries the warning for as long as the data may be out of date.
  EXPECT_EQ(w->statusText(1),
            QStringLiteral("There was an error getting auction data!  Auction information "
                           "displayed may not be current!"));
  // The user leads 4003: green.
  EXPECT_EQ(back(*w, rowOf(*w, QStringLiteral("4003"))), QColor(0, 255, 0));
  // 4002 has no colour of its own: the view paints the palette's.
  EXPECT_FALSE(shown(*w, rowOf(*w, QStringLiteral("4002")), 3, Qt::BackgroundRole).isValid());

  // The first read after startup raises no alert window, even though 4001 already has a bid.
  EXPECT_EQ(w->alertWindow(), nullptr);
  // Startup writes the list back, so the file exists afterwards.
  EXPECT_TRUE(QFile::exists(file()));
  // The splash's lines, once each.
  const QStringList log = env.logMessages();
  // Counting the splash lines catches a splash that is shown or closed twice.
  EXPECT_EQ(log.count(QStringLiteral("Displaying splash screen")), 1);
  EXPECT_EQ(log.count(QStringLiteral("Closing splash screen")), 1);
}

TEST_P(EveryConnectionWindowTest, ARefreshAfterChangesAlertsABidChangeAndCongratulatesTheWinner) {
  auto w = start();
  market.advance(65'000);  // lens_lover bids on 4001; 4003 ends with demo_bidder ahead
  // Runs one full refresh at once instead of waiting for the refresh timer, so the checks below
  // follow it directly.
  w->refreshCycle().refreshNow();

  ASSERT_NE(w->alertWindow(), nullptr);
  EXPECT_TRUE(w->alertWindow()->isVisible());
  // Both alerts land in the one alert window, one after the other; qPrintable shows the whole text
  // if either is missing.
  const QString text = w->alertWindow()->text();
  EXPECT_TRUE(
      text.contains(QStringLiteral("Bid change in eBay auction 4001 - Brass Ship's Telescope")))
      << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral(
      "*** CONGRATULATIONS!!! You won eBay auction 4003 - Walnut Record Cabinet for $80.00")))
      << qPrintable(text);
  // The winner's sound for the win, the bid-change sound for the other.
  ASSERT_EQ(env.sound.played.size(), 2);
  // Sound files are looked up in the environment's data folder, so the recorded paths carry that
  // folder.
  EXPECT_TRUE(env.sound.played.contains(env.dataFolder() + QStringLiteral("woohoo.wav")));
  EXPECT_TRUE(env.sound.played.contains(env.dataFolder() + QStringLiteral("alert.wav")));
  // Rows of alerted auctions are blue while the alert window is open.
  EXPECT_EQ(textColour(*w, rowOf(*w, QStringLiteral("4001"))), QColor(0, 0, 255));
}

TEST_P(EveryConnectionWindowTest, TheSchedulerPlacesAPendingBidAtItsSecondAndTheRowShowsIt) {
  auto w = start();
  // A reference into the live list the window shows, so the setters below change the very item the
  // scheduler sees.
  Auction& journal = *env.program().TheAuctions->Item(QStringLiteral("4002"));
  journal.setMyBidStatus(QStringLiteral("PENDING"));
  journal.setMyBidAmount(Money::fromWhole(20));
  journal.setMyBidUserID(QStringLiteral("demo_bidder"));
  journal.setMyBidPassword(QStringLiteral("demo"));
  journal.setMyBidQuantity(1);
  // Thirty seconds ahead on the market clock, which moves only when advanced, so the first tick
  // below is early and the advance of 30,000 ms makes the bid exactly due.
  journal.setMyBidWhenToPlace(MarketplaceNow().addSeconds(30));
  // The setters alone do not repaint the grid; repopulating it shows the pending colour.
  w->PopulateGrid();
  EXPECT_EQ(back(*w, rowOf(*w, QStringLiteral("4002"))), QColor(255, 255, 0));  // pending: yellow

  w->snipeScheduler().tick();  // not due yet
  // The early tick sent nothing: the market still has no bids on 4002.
  EXPECT_EQ(market.auctionState(QStringLiteral("4002")).value(QStringLiteral("bidCount")).toInt(),
            0);

  market.advance(30'000);
  // One tick at the due second places the bid; the second proves a placed bid is not sent again.
  w->snipeScheduler().tick();
  w->snipeScheduler().tick();  // a later tick sends nothing more
  EXPECT_EQ(
      market.auctionState(QStringLiteral("4002")).value(QStringLiteral("highBidder")).toString(),
      QStringLiteral("demo_bidder"));
  // Once, through the connection's own request.
  const std::string bidCommand = GetParam() == Connection::Apis ? "placeProxyBid" : "AcceptBid";
  int sent = 0;
  // Counts the logged bid requests for 4002 over the whole run, so a bid sent twice shows as 2.
  for (const marketsim::RequestLogEntry& e : market.sim->requestLog())
    sent += e.command == bidCommand && e.item == "4002" ? 1 : 0;
  EXPECT_EQ(sent, 1);
  // Once placed, the status is no longer PENDING; the exact result depends on the market's answer.
  EXPECT_NE(journal.MyBidStatus().trimmed(), QStringLiteral("PENDING"));
  ASSERT_NE(w->alertWindow(), nullptr);  // the result is an alert
  EXPECT_TRUE(w->alertWindow()->text().contains(QStringLiteral("4002")))
      << qPrintable(w->alertWindow()->text());
  // The user now leads: green, and the file has the outcome.
  EXPECT_EQ(back(*w, rowOf(*w, QStringLiteral("4002"))), QColor(0, 255, 0));

  // The placed snipe's record stays readable from its row.
  QAction* status = w->action(QStringLiteral("mnuActionBidStatus"));
  // The grid takes focus before the row is selected, as it would under a user's click.
  w->grid()->setFocus();
  w->grid()->selectRow(rowOf(*w, QStringLiteral("4002")));
  ASSERT_TRUE(status->isEnabled());
  // Cancel is off for a snipe that has already been placed; only its status stays readable.
  EXPECT_FALSE(w->action(QStringLiteral("mnuActionBidCancel"))->isEnabled());
  // Counts from here on, since earlier steps may already have shown messages.
  const std::size_t before = env.messageBox.shown.size();
  status->trigger();
  ASSERT_EQ(env.messageBox.shown.size(), before + 1);
  // A placed snipe's status reads as a "Snipe Record", unlike the "Pending Bid Status" title in
  // the shift-click test.
  EXPECT_EQ(env.messageBox.shown.back().title, QStringLiteral("Snipe Record: \"Leather Journal\""));
  EXPECT_TRUE(env.messageBox.shown.back().text.startsWith(
      QStringLiteral("Snipe of auction 4002 planned for ")))
      << qPrintable(env.messageBox.shown.back().text);
  w->grid()->selectRow(rowOf(*w, QStringLiteral("4001")));  // no snipe there
  EXPECT_FALSE(status->isEnabled());
}

TEST_F(WindowTest, TheCloseWarningSaysHowToHandPendingBidsToTheService) {
  auto w = start();
  // state() is the program-wide settings object, so this turns the exit warning on for the window
  // that is already running.
  state().ProgramSettings.WarnOfSnipesOnExit = true;
  env.program()
      .TheAuctions->Item(QStringLiteral("4002"))
      ->setMyBidStatus(QStringLiteral("PENDING"));
  QStringList texts;
  // close() does not return while the modal warning is up. A zero-time timer queued first
  // therefore runs inside the dialog's own event loop, where the dialog can be found and answered.
  QTimer::singleShot(0, [&] {
    // Looked up among the main window's children by object name, which is how the close warning is
    // found.
    auto* warning = w->findChild<QDialog*>(QStringLiteral("frmCloseWarning"));
    ASSERT_NE(warning, nullptr);
    for (auto* label : warning->findChildren<QLabel*>())
      if (!label->text().isEmpty()) texts << label->text();
    auto* command = warning->findChild<QLabel*>(QStringLiteral("lblServiceCommand"));
    ASSERT_NE(command, nullptr);
    // The command must be selectable so the user can copy it, and unwrapped and at full width so
    // it is copied whole.
    EXPECT_TRUE(command->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(command->wordWrap());
    EXPECT_GE(command->width(), command->sizeHint().width());  // shown whole
    // Answering No is what lets close() return.
    for (auto* button : warning->findChildren<QPushButton*>())
      if (button->text() == QStringLiteral("&No")) button->click();
  });
  // Pending bids plus WarnOfSnipesOnExit make close() ask before anything else happens.
  w->close();
  EXPECT_TRUE(w->isVisible());  // "No" keeps the window
  // The window's own text first, then the note and its command, then the question.
  ASSERT_GE(texts.size(), 4);
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("You have one or more pending bids")));
  EXPECT_EQ(texts[1], QStringLiteral("To have them placed without this window, answer Yes and "
                                     "then run this in a terminal:"));
  EXPECT_EQ(texts[2], QStringLiteral("systemctl --user enable --now bidwarden-watch.service"));
  EXPECT_EQ(texts[3], QStringLiteral("Are you sure you want to close Bid Warden now?"));
}

TEST_F(WindowTest, AFileHeldByAnotherProgramIsNotOpenedAndTheUserIsToldWho) {
  // This process takes the lock itself, so the message is expected to name this test's own process
  // id.
  AuctionsFileLock elsewhere(file());
  ASSERT_TRUE(elsewhere.tryLock());
  // The bytes before the failed open, compared at the end to prove that a refused file is left as
  // it was.
  const QByteArray before = [this] {
    QFile f(file());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();

  // Built directly instead of through start(), so that Form_Load's false result can be checked.
  frmAuctions w(env.program());
  EXPECT_FALSE(w.Form_Load());
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Auctions File In Use"));
  EXPECT_TRUE(env.messageBox.shown[0].text.contains(
      QStringLiteral("process %1").arg(QCoreApplication::applicationPid())))
      << qPrintable(env.messageBox.shown[0].text);
  // Nothing is loaded: no rows, and the program holds no list at all.
  EXPECT_EQ(rows(w), 0);
  EXPECT_EQ(env.program().TheAuctions, nullptr);
  QFile after(file());
  after.open(QIODevice::ReadOnly);
  EXPECT_EQ(after.readAll(), before);
}

TEST_F(WindowTest, DeleteRemovesTheSelectedRowOnlyWhenTheQuestionIsAnsweredYes) {
  struct Case {
    IMessageBox::Answer answer;
    int rowsAfter;
  };
  // Two runs, each with a fresh window on the same file: No keeps all 4 rows, Yes leaves 3. The No
  // run goes first, so 4002 is still in the file when the Yes run starts.
  for (const Case& c : {Case{IMessageBox::Answer::No, 4}, Case{IMessageBox::Answer::Yes, 3}}) {
    auto w = start();
    // Startup may show messages of its own; clearing them leaves only the delete question to
    // check.
    env.messageBox.shown.clear();
    env.messageBox.answer = c.answer;
    w->grid()->selectRow(rowOf(*w, QStringLiteral("4002")));
    w->action(QStringLiteral("mnuActionRowDelete"))->trigger();
    ASSERT_EQ(env.messageBox.shown.size(), 1u);
    EXPECT_EQ(env.messageBox.shown[0].text,
              QStringLiteral("Are you sure you wish to delete item 4002 - Leather Journal?"));
    EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Delete Confirmation"));
    EXPECT_EQ(rows(*w), c.rowsAfter);
    // A separate list read from disk shows whether the delete reached the file as well as the
    // grid.
    Auctions saved;
    saved.Load(file());
    // 4002 is still saved only when the answer was No.
    EXPECT_EQ(saved.Exists(QStringLiteral("4002")), c.answer == IMessageBox::Answer::No);
    saved.Save(QString());
  }
}

TEST_F(WindowTest, FileCommandsSwitchFilesAndKeepTheRecentList) {
  const QString other = env.dataFolder() + QStringLiteral("Other.dat");
  {
    auto w = start();
    // Queues the path the next file dialog returns, so Save As needs no user.
    w->answerNextFileDialog(other);
    w->action(QStringLiteral("mnuFileSaveAs"))->trigger();
    EXPECT_EQ(w->fileCommands().currentFile(), other);
    // The file that was left goes onto the recent list.
    EXPECT_EQ(w->recentFiles(), QStringList{file()});
    // The window holds the new file and no longer the old one.
    EXPECT_FALSE(AuctionsFileLock(other).tryLock());
    EXPECT_TRUE(AuctionsFileLock(file()).tryLock());

    w->action(QStringLiteral("mnuFileNew"))->trigger();
    // A new list gets a numbered name in the data folder, here Auctions1.dat, and an empty grid.
    EXPECT_EQ(w->fileCommands().currentFile(), env.dataFolder() + QStringLiteral("Auctions1.dat"));
    EXPECT_EQ(rows(*w), 0);
    // Leaving Other.dat for the new list adds it to the recent list after the first file.
    EXPECT_EQ(w->recentFiles(), (QStringList{file(), other}));

    w->answerNextFileDialog(other);
    w->action(QStringLiteral("mnuFileOpen"))->trigger();
    // Other.dat holds the four items written by Save As, so opening it brings all four rows back.
    EXPECT_EQ(rows(*w), 4);

    // Export refuses the open file's own name; elsewhere it writes.
    env.messageBox.shown.clear();
    w->answerNextFileDialog(other);
    // Other.dat is the open file at this point, so exporting under its name is refused with a File
    // Error.
    w->action(QStringLiteral("mnuFileExport"))->trigger();
    ASSERT_EQ(env.messageBox.shown.size(), 1u);
    EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("File Error"));
    const QString exported = env.dataFolder() + QStringLiteral("list.prn");
    // Any other name is written, and a File Exported message confirms it.
    w->answerNextFileDialog(exported);
    w->action(QStringLiteral("mnuFileExport"))->trigger();
    EXPECT_TRUE(QFile::exists(exported));
    EXPECT_EQ(env.messageBox.shown.back().title, QStringLiteral("File Exported"));

    // Resized before closing, so the restart can show that the size was kept.
    w->resize(1000, 600);
    w->close();
  }
  // A restart opens the last file with the same recent list and size.
  auto again = start();
  // A restart opens the file that was current at close, which was Other.dat.
  EXPECT_EQ(again->fileCommands().currentFile(), other);
  // Opening a listed file leaves it listed.
  EXPECT_EQ(again->recentFiles(),
            (QStringList{file(), other, env.dataFolder() + QStringLiteral("Auctions1.dat")}));
  EXPECT_EQ(again->size(), QSize(1000, 600));
  // Recent menu entries carry an accelerator number and the full path.
  EXPECT_EQ(again->action(QStringLiteral("mnuRecentFiles1"))->text(),
            QStringLiteral("&1 ") + env.dataFolder() + QStringLiteral("Auctions1.dat"));
}

// A left click on a heading, as the mouse gives it.
void clickHeading(frmAuctions& w, int column) {
  // Aims at the middle of the section. sectionViewportPosition allows for horizontal scrolling, so
  // the point is in the header viewport's coordinates.
  QHeaderView* header = w.grid()->horizontalHeader();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  // Clicking the header viewport goes through the view's own click handling, so the sort follows
  // the same path a real click takes.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TEST_F(WindowTest, HeadingClicksSortByTheColumnAndFlipOnlyOnTheRememberedOne) {
  auto w = start();
  const auto column0 = [&] {
    QStringList numbers;
    for (int r = 0; r < rows(*w); ++r) numbers << cell(*w, r, 0);
    return numbers.join(QLatin1Char(' '));
  };
  // "Item #" is the remembered column at start with ascending set: the
  // first click on it sorts descending, the next ascending.
  clickHeading(*w, 0);
  // The first click on the remembered ascending column reverses it, giving descending numbers.
  EXPECT_EQ(column0(), QStringLiteral("4004 4003 4002 4001"));
  clickHeading(*w, 0);
  EXPECT_EQ(column0(), QStringLiteral("4001 4002 4003 4004"));
  // Another column starts ascending; its second click flips it.
  clickHeading(*w, 3);  // High Bid: 4004 was never read and has no price
  // Ascending by high bid puts 4004, which has no price, first; the other three follow by price.
  EXPECT_EQ(column0(), QStringLiteral("4004 4001 4002 4003"));
  clickHeading(*w, 3);
  EXPECT_EQ(column0(), QStringLiteral("4003 4002 4001 4004"));
  // The list itself is in that order, and so is its file.
  Auctions saved;
  saved.Load(file());
  QStringList order;
  for (const Auction& a : saved) order << a.Number().trimmed();
  EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("4003 4002 4001 4004"));
  saved.Save(QString());
}

TEST_F(WindowTest, PagesOpenThroughTheDesktopShell) {
  // Registers a program for HTML with the fake desktop shell, so opening a page has somewhere to
  // go.
  env.shell.programs.insert(QStringLiteral("text/html"), QStringLiteral("/usr/bin/browser"));
  auto w = start();
  // With one browser instance, a single page goes through the shell's open call rather than
  // through a started program.
  state().ProgramSettings.UseOneBrowserInstance = true;
  const QString itemPage = QStringLiteral("/ws/eBayISAPI.dll?ViewItem&item=");

  // A double click on a row's description opens its page in the browser.
  const QModelIndex journal = w->grid()->model()->index(rowOf(*w, QStringLiteral("4002")), 2);
  const QPoint at = w->grid()->visualRect(journal).center();
  // A single click comes before the double click, as a real mouse gives them.
  QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  // On failure this shows the started programs and the whole log, to tell a page that went
  // elsewhere from one that was never opened.
  ASSERT_EQ(env.shell.opened.size(), 1)
      << env.shell.started.size() << " " << qPrintable(env.logMessages().join("\n"));
  EXPECT_TRUE(env.shell.opened[0].endsWith(itemPage + QStringLiteral("4002")))
      << qPrintable(env.shell.opened[0]);
  EXPECT_TRUE(
      env.logMessages().contains(QStringLiteral("Opening auction page ") + env.shell.opened[0]));

  // Several rows: each page in a browser window of its own.
  w->grid()->selectionModel()->select(
      QItemSelection(w->grid()->model()->index(0, 0), w->grid()->model()->index(1, 8)),
      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  w->action(QStringLiteral("mnuActionOpenAuction"))->trigger();
  // Even with one browser instance, several pages start one program each; each start's last
  // argument is the page address.
  ASSERT_EQ(env.shell.started.size(), 2);
  EXPECT_TRUE(env.shell.started[0].last().endsWith(itemPage + cell(*w, 0, 0)));
  EXPECT_TRUE(env.shell.started[1].last().endsWith(itemPage + cell(*w, 1, 0)));

  // The bid history of the current row, and the web help with its log line.
  w->grid()->setCurrentIndex(journal);
  w->action(QStringLiteral("mnuActionBidHistory"))->trigger();
  EXPECT_TRUE(
      env.shell.opened.back().endsWith(QStringLiteral("/aw-cgi/eBayISAPI.dll?ViewBids&item=4002")))
      << qPrintable(env.shell.opened.back());
  state().gstrHelpURL = QStringLiteral("http://help.example/bidwarden");
  w->action(QStringLiteral("mnuHelpWeb"))->trigger();
  EXPECT_EQ(env.shell.opened.back(), QStringLiteral("http://help.example/bidwarden"));
  EXPECT_TRUE(env.logMessages().contains(
      QStringLiteral("Opening Bid Warden Help page http://help.example/bidwarden")));
  // Every page so far reached the shell, so no message was shown.
  EXPECT_TRUE(env.messageBox.shown.empty());

  // With no browser to take it, the user is told and the refresh timer
  // stays off while the message is up.
  env.shell.result = false;
  bool timerOffMeanwhile = false;
  // onShow runs while the message is up, so it records the refresh timer's state at that moment.
  env.messageBox.onShow = [&] { timerOffMeanwhile = !w->refreshTimerEnabled(); };
  w->action(QStringLiteral("mnuHelpWeb"))->trigger();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(
      env.messageBox.shown[0].text.contains(QStringLiteral("http://help.example/bidwarden")));
  EXPECT_TRUE(timerOffMeanwhile);
}

TEST_F(WindowTest, HelpContentsAndIndexShowTheShippedPagesInTheHelpWindow) {
  auto w = start();
  // The help window is created only on first use.
  EXPECT_EQ(w->helpWindow(), nullptr);
  w->action(QStringLiteral("mnuHelpIndex"))->trigger();
  ASSERT_NE(w->helpWindow(), nullptr);
  EXPECT_TRUE(w->helpWindow()->isVisible());
  // Index shows the keyword page.
  EXPECT_EQ(w->helpWindow()->pageShown(), QStringLiteral("keywords.html"));
  // The toolbar's help button is the contents, in the same window.
  QAction* button = w->findChild<QAction*>(QStringLiteral("tbHelp"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), QStringLiteral("View help file"));
  button->trigger();
  EXPECT_EQ(w->helpWindow()->pageShown(), QStringLiteral("index.html"));
  // The toolbar button reused the window the Index command made; there is still only one.
  EXPECT_EQ(w->findChildren<gui::HelpWindow*>().size(), 1);
  // BidWarden's own contents, not another program's built beside it.
  auto* browser = w->helpWindow()->findChild<QTextBrowser*>();
  ASSERT_NE(browser, nullptr);
  // The title identifies the help pages that were loaded.
  EXPECT_EQ(browser->documentTitle(), QStringLiteral("Bid Warden Help"));

  // A link to another help page stays in the window; one to the web goes
  // to the browser through the desktop shell.
  emit browser->anchorClicked(QUrl(QStringLiteral("grid.html")));
  EXPECT_EQ(w->helpWindow()->pageShown(), QStringLiteral("grid.html"));
  state().ProgramSettings.UseOneBrowserInstance = true;
  emit browser->anchorClicked(QUrl(QStringLiteral("https://bidwarden.example/faq")));
  // An outside link goes to the shell exactly once and leaves the help page where it was.
  EXPECT_EQ(env.shell.opened, QStringList{QStringLiteral("https://bidwarden.example/faq")});
  EXPECT_EQ(w->helpWindow()->pageShown(), QStringLiteral("grid.html"));
}

TEST_F(WindowTest, TheItemNumberBoxDropsLettersAndKeepsThePastedAddressNumber) {
  auto w = start();
  auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtItemNumber"));
  auto* add = w->findChild<QPushButton*>(QStringLiteral("cmdAddAuction"));
  ASSERT_TRUE(box && add);
  box->setFocus();
  // Typed letters are dropped as they arrive: "40x05" leaves "4005".
  QTest::keyClicks(box, QStringLiteral("40x05"));
  EXPECT_EQ(box->text(), QStringLiteral("4005"));
  EXPECT_TRUE(add->isEnabled());
  // As the default button, Add is what Enter presses while the box holds a number.
  EXPECT_TRUE(add->isDefault());

  box->clear();
  // An empty box turns Add off.
  EXPECT_FALSE(add->isEnabled());
  // A pasted item address keeps only the item= number, so the other digits in the address (rd=1)
  // do not end up in the box.
  QApplication::clipboard()->setText(
      QStringLiteral("http://host/ws/eBayISAPI.dll?ViewItem&item=4005&rd=1"));
  QTest::keySequence(box, QKeySequence::Paste);
  EXPECT_EQ(box->text(), QStringLiteral("4005"));
  EXPECT_TRUE(add->isEnabled());

  // Enter adds what the box holds.
  box->setText(QStringLiteral("4001"));
  // 4001 is already on the list, so Enter only brings the message; the box is still cleared and
  // Add turned off.
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].text, QStringLiteral("Auction 4001 is already loaded"));
  EXPECT_TRUE(box->text().isEmpty());
  EXPECT_FALSE(add->isEnabled());
  // With the box empty, Enter falls back to Refresh.
  EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("cmdRefresh"))->isDefault());
}

TEST_F(WindowTest, OnlyALeftClickOnTheItemNumberFlagsAndOnlyALeftDoubleClickOpensThePage) {
  auto w = start();
  const int row = rowOf(*w, QStringLiteral("4002"));
  QWidget* grid = w->grid()->viewport();
  const QPoint number = w->grid()->visualRect(w->grid()->model()->index(row, 0)).center();
  const QPoint title = w->grid()->visualRect(w->grid()->model()->index(row, 2)).center();
  // Reads a fresh list from disk, to show the flag was saved as well as set in memory.
  const auto flaggedInFile = [this] {
    Auctions saved;
    saved.Load(file());
    const bool flagged = saved.Item(QStringLiteral("4002"))->Flagged();
    saved.Save(QString());
    return flagged;
  };

  // A right click on the item number changes nothing.
  QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, number);
  EXPECT_FALSE(env.program().TheAuctions->Item(QStringLiteral("4002"))->Flagged());
  // A left click on the number flags the item: in the list, bold in the grid, and in the file.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, number);
  EXPECT_TRUE(env.program().TheAuctions->Item(QStringLiteral("4002"))->Flagged());
  EXPECT_TRUE(bold(*w, row));
  EXPECT_TRUE(flaggedInFile());

  QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, title);
  // A right double click on the description must not open the page through the shell in either
  // way.
  QTest::mouseDClick(grid, Qt::RightButton, Qt::NoModifier, title);
  EXPECT_TRUE(env.shell.opened.isEmpty() && env.shell.started.isEmpty());
}

TEST_F(WindowTest, F5RefreshesWhereverTheFocusIsAndShiftF5UpdatesTheSelectedRowOnly) {
  auto w = start();
  // Each full refresh logs this line once, so the count measures full refreshes.
  const auto refreshes = [this] {
    return env.logMessages().count(QStringLiteral("Finished Refreshing Auctions Grid"));
  };
  // Each page read logs a line starting like this, which counts reads independently of refreshes.
  const auto pageReads = [this] {
    return env.logMessages().filter(QStringLiteral("Getting auction data from")).size();
  };
  const qsizetype before = refreshes();
  // F5 is pressed once with the grid focused and once with the item box focused; both must
  // refresh.
  for (QWidget* focus : {static_cast<QWidget*>(w->grid()),
                         static_cast<QWidget*>(w->findChild<QLineEdit*>("txtItemNumber"))}) {
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F5);
  }
  EXPECT_EQ(refreshes(), before + 2);

  w->grid()->selectRow(rowOf(*w, QStringLiteral("4002")));
  w->grid()->setFocus();
  const qsizetype reads = pageReads();
  // Shift+F5 adds one page read and no full refresh, and that read is for 4002, the selected row.
  QTest::keyClick(w->grid(), Qt::Key_F5, Qt::ShiftModifier);
  EXPECT_EQ(refreshes(), before + 2);
  EXPECT_EQ(pageReads(), reads + 1);
  EXPECT_TRUE(env.logMessages()
                  .filter(QStringLiteral("Getting auction data from"))
                  .last()
                  .endsWith(QStringLiteral("item=4002...")));
}

TEST_F(WindowTest, MovingTheCurrentRowWithTheKeyboardReEvaluatesTheCommands) {
  auto w = start();
  env.program()
      .TheAuctions->Item(QStringLiteral("4002"))
      ->setMyBidStatus(QStringLiteral("PENDING"));
  // Repaints after the status change so the commands can see the pending row.
  w->PopulateGrid();
  const int pending = rowOf(*w, QStringLiteral("4002"));
  // Requires a row above the pending one to start from.
  ASSERT_GT(pending, 0);
  QAction* cancel = w->action(QStringLiteral("mnuActionBidCancel"));
  w->grid()->setFocus();
  w->grid()->selectRow(pending - 1);
  EXPECT_FALSE(cancel->isEnabled());
  // Down moves onto the pending row, and the commands are re-evaluated on that move: Cancel turns
  // on in the menu and on the toolbar.
  QTest::keyClick(w->grid(), Qt::Key_Down);
  EXPECT_TRUE(cancel->isEnabled());
  EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("tbCancelBid"))->isEnabled());
  // One more Down leaves the pending row, and Cancel turns off again.
  QTest::keyClick(w->grid(), Qt::Key_Down);
  EXPECT_FALSE(cancel->isEnabled());
}

TEST_F(WindowTest, ABlockSelectedWithShiftClickActsOnTheRowTheUserExtendedTo) {
  auto w = start();
  Auction& cabinet = *env.program().TheAuctions->Item(QStringLiteral("4003"));
  cabinet.setMyBidStatus(QStringLiteral("PENDING"));
  cabinet.setMyBidUserID(QStringLiteral("demo_bidder"));
  // A pending bid still 20 s away, so the status command reports it as pending.
  cabinet.setMyBidWhenToPlace(MarketplaceNow().addSeconds(20));
  w->PopulateGrid();
  const auto at = [&](const char* number) {
    return w->grid()
        ->visualRect(w->grid()->model()->index(rowOf(*w, QLatin1String(number)), 2))
        .center();
  };
  QWidget* grid = w->grid()->viewport();
  QAction* status = w->action(QStringLiteral("mnuActionBidStatus"));

  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at("4001"));
  // Shift extends the block from 4001 to 4003; the row moved to, 4003, is the one single-row
  // commands act on.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, at("4003"));
  EXPECT_TRUE(status->isEnabled());  // RowSel is 4003's row, whose bid is pending
  status->trigger();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].title,
            QStringLiteral("Pending Bid Status: \"Walnut Record Cabinet\""));
  // No keeps the rows; only the question's text matters here.
  env.messageBox.answer = IMessageBox::Answer::No;
  w->action(QStringLiteral("mnuActionRowDelete"))->trigger();
  ASSERT_EQ(env.messageBox.shown.size(), 2u);
  // A block delete asks about every item in it, in row order.
  EXPECT_EQ(env.messageBox.shown[1].text,
            QStringLiteral("Are you sure you wish to delete the following items: 4001, 4002, "
                           "4003?"));

  // Extended upwards, the block is the same but RowSel is 4001's row.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at("4003"));
  // The same block made the other way round ends on 4001, whose bid is not pending, so Status is
  // off.
  QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, at("4001"));
  EXPECT_FALSE(status->isEnabled());
}

// Enter after the System Info click (and its message) presses OK, not
// System Info again.
TEST_F(WindowTest, TheAboutBoxStartsTheSystemInformationToolOrSaysItIsUnavailable) {
  auto w = start();
  // Opens About and, inside its own event loop, clicks System Info and then presses Enter on
  // whatever has focus. Enter must close the box with OK.
  const auto aboutThenSystemInfo = [&] {
    bool closedByOk = false;
    // trigger() below does not return while the modal About box is up, so this timer runs inside
    // the box's loop.
    QTimer::singleShot(0, [&] {
      auto* about = w->findChild<QDialog*>(QStringLiteral("frmAbout"));
      ASSERT_NE(about, nullptr);
      EXPECT_EQ(about->windowTitle(), QStringLiteral("About Bid Warden"));
      for (auto* button : about->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("&System Info..."))
          QTest::mouseClick(button, Qt::LeftButton);
      // Falls back to the dialog itself if no child has focus.
      QWidget* focus = about->focusWidget();
      QTest::keyClick(focus != nullptr ? focus : about, Qt::Key_Return);
      closedByOk = !about->isVisible() && about->result() == QDialog::Accepted;
      // Closes the box if Enter did not, so trigger() can return and the check can fail normally.
      if (about->isVisible()) about->reject();
    });
    w->action(QStringLiteral("mnuHelpAbout"))->trigger();
    EXPECT_TRUE(closedByOk);
  };
  // With no program registered for system information, the click only brings the "unavailable"
  // message.
  aboutThenSystemInfo();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].text,
            QStringLiteral("System Information Is Unavailable At This Time"));

  // Registers a system-information program with the fake shell for the second run.
  env.shell.programs.insert(QStringLiteral("application/x-system-info"),
                            QStringLiteral("/usr/bin/sysinfo"));
  aboutThenSystemInfo();
  // The count is still one: this time the program starts and no new message is shown.
  EXPECT_EQ(env.messageBox.shown.size(), 1u);
  ASSERT_EQ(env.shell.started.size(), 1);
  // The program is started with no arguments.
  EXPECT_EQ(env.shell.started[0], QStringList{QStringLiteral("/usr/bin/sysinfo")});
}

// Rows enough for the vertical scroll bar at the window's start size, and
// amounts as wide as the grid shows them (pounds in the thousands, a proxy
// on every row, bold flagged rows): every column holds its whole texts, and
// the columns end where the grid's inside ends, beside the scroll bar.
class GridFitTest : public ::testing::Test {
 protected:
  // Builds 16 auctions, 5001 to 5016, with wide amounts: even items in pounds at 23,456.78 and odd
  // ones at 8,765.43. Each ends at a slightly different time, 600,001 s onward.
  static std::string scenario() {
    std::string auctions;
    for (int i = 1; i <= 16; ++i) {
      const bool pounds = i % 2 == 0;
      auctions += std::string(i > 1 ? "," : "") + R"({ "item": )" + std::to_string(5000 + i) +
                  R"(, "title": "Lot )" + std::to_string(i) + R"( of assorted brass fittings")" +
                  (pounds ? R"(, "currency": "GBP", "startPrice": 23456.78)"
                          : R"(, "startPrice": 8765.43)") +
                  R"(, "endsIn": )" + std::to_string(600000 + i) + " }";
    }
    return R"({ "accounts": [ { "id": "demo_bidder", "password": "demo" } ], "auctions": [ )" +
           auctions + " ] }";
  }
  // scenario() returns a temporary string that lives only to the end of this initialiser, so the
  // marketplace must take its text while it is being constructed.
  GridFitTest() : market(scenario().c_str()) {
    env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"), file());
    struct Unread final : AuctionOperations {
      bool UpdateAuctionData(Auction&) override { return true; }
      void CalcProfit(Auction&) override {}
    } unread;
    // Seeds without page reads, as the window test base does, so all 16 are filed at once.
    Auctions seed(AuctionsDependencies{&unread});
    seed.Load(file());
    for (int i = 1; i <= 16; ++i) {
      const QString number = QString::number(5000 + i);
      seed.Add(number, 1);
      Auction* a = seed.Item(number);
      a->setMyBidAmount(Money::fromTenThousandths(987654321));  // 98,765.4321
      // Every third item is flagged (5003, 5006, 5009, 5012, 5015), so bold rows are in the mix.
      a->setFlagged(i % 3 == 0);
    }
    // Written to file() so that the window opens these 16 items.
    seed.Save();
  }
  QString file() const { return env.dataFolder() + QStringLiteral("Auctions.dat"); }

  SimulatedMarketplace market;
  TestEnvironment& env = market.env;
};

TEST_F(GridFitTest, EveryColumnHoldsItsTextsAndTheLastEndsBesideTheScrollBar) {
  auto w = startMainWindow(env.program());
  // Lets the window finish laying out its columns before they are measured.
  QApplication::processEvents();
  QTableView* grid = w->grid();
  const QAbstractItemModel* model = grid->model();
  ASSERT_EQ(model->rowCount(), 16);
  // Sixteen rows are more than the start size holds, so the vertical bar is up; no column may be
  // so wide that a horizontal bar appears.
  ASSERT_TRUE(grid->verticalScrollBar()->isVisible());
  EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());

  // The option carries the grid's font, so the delegate's size hints match what the grid paints.
  QStyleOptionViewItem option;
  option.initFrom(grid);
  option.font = grid->font();
  int right = 0;
  for (int c = 0; c < model->columnCount(); ++c) {
    if (grid->isColumnHidden(c)) continue;
    // Tracks the right edge of the rightmost shown column, compared with the viewport's width
    // after the loop.
    right = std::max(right, grid->columnViewportPosition(c) + grid->columnWidth(c));
    EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
    if (c == 2) continue;  // the description shows what fits
    for (int r = 0; r < model->rowCount(); ++r)
      EXPECT_GE(grid->visualRect(model->index(r, c)).width(),
                grid->itemDelegate()->sizeHint(option, model->index(r, c)).width())
          << model->index(r, c).data().toString().toStdString();
  }
  // The columns fill exactly the width inside the grid, which ends where the scroll bar begins.
  EXPECT_EQ(right, grid->viewport()->width());
  // Row 1 is 5002, an even item, so its bid shows in pounds with the thousands separator.
  EXPECT_TRUE(shownInGrid(*w, 1, 7).toString().startsWith(QStringLiteral("GBP 98,765.43")));
  // Row 2 is 5003, one of the flagged items, so it is bold.
  EXPECT_TRUE(shownInGrid(*w, 2, 2, Qt::FontRole).value<QFont>().bold());

  // Fewer rows than the grid holds: no scroll bar, and the columns take its
  // room again.
  for (int i = 1; i <= 12; ++i) env.program().TheAuctions->Remove(QString::number(5000 + i));
  w->refreshCycle().PopulateGrid();
  // The rows go one by one, not in a reset: the view lays itself out over
  // the next turns of the event loop.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->verticalScrollBar()->isVisible(); }, 2000));
  QApplication::processEvents();
  // Column 8, the last, ends at the viewport's edge again once the bar's room is given back.
  EXPECT_EQ(grid->columnViewportPosition(8) + grid->columnWidth(8), grid->viewport()->width());
}

TEST_F(WindowTest, TheSelectionOutlivesARefresh) {
  auto w = start();
  const auto at = [&](int row) {
    return w->grid()->visualRect(w->grid()->model()->index(row, 2)).center();
  };
  // A click on row 2 and then a shift-click on row 1 select both rows, with row 1 current.
  QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, Qt::NoModifier, at(2));
  QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1));
  w->refreshCycle().refreshNow();
  QList<int> selected;
  for (const QModelIndex& index : w->grid()->selectionModel()->selectedRows())
    selected << index.row();
  // selectedRows() gives no promised order, so the rows are sorted before comparing.
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (QList<int>{1, 2}));
  // The current row also survives the refresh, so row-based commands still act where the user left
  // them.
  EXPECT_EQ(w->grid()->currentIndex().row(), 1);
  // So the next command still acts on it.
  env.messageBox.answer = IMessageBox::Answer::No;
  // No keeps the rows; the question shows that the delete still sees both selected items.
  w->action(QStringLiteral("mnuActionRowDelete"))->trigger();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].text,
            QStringLiteral("Are you sure you wish to delete the following items: ") +
                cell(*w, 1, 0) + QStringLiteral(", ") + cell(*w, 2, 0) + QStringLiteral("?"));
}

TEST_F(WindowTest, AFailedClockSynchronisationShowsInTheStatusBarUntilOneSucceeds) {
  auto w = start();
  const int beeps = env.beep.count;
  // With no client behind it, the time request gets no answer, so the synchronisation fails.
  env.http.forwardTo(nullptr);  // the time page does not answer
  w->action(QStringLiteral("mnuToolsSynch"))->trigger();
  EXPECT_EQ(w->statusText(1), QStringLiteral("Unable to synchronize clock with eBay!"));
  // The failure beeps once and leaves its text in panel 1.
  EXPECT_EQ(env.beep.count, beeps + 1);

  // Restores the route to the market, and a successful synchronisation empties panel 1 again.
  env.http.forwardTo(&market.http());
  w->action(QStringLiteral("mnuToolsSynch"))->trigger();
  EXPECT_EQ(w->statusText(1), QString());
}

// Under a dark theme the grid takes the palette's colours, except on the
// rows that have a colour of their own, which keep black text on it.
TEST_F(WindowTest, TheGridFollowsTheThemeExceptOnRowsWithTheirOwnColour) {
  auto w = start();
  Auction* pending = env.program().TheAuctions->Item(QStringLiteral("4001"));
  ASSERT_NE(pending, nullptr);
  // A pending bid with an amount gives 4001 a row colour of its own.
  pending->setMyBidStatus(QStringLiteral("PENDING"));
  pending->setMyBidAmount(Money::fromWhole(20));
  w->PopulateGrid();
  int plain = 0, coloured = 0;
  for (int r = 0; r < rows(*w); ++r) {
    // Column 3 holds the row colours, so it shows which rows are coloured and what text colour
    // they get.
    const QVariant background = shown(*w, r, 3, Qt::BackgroundRole);
    const QVariant text = shown(*w, r, 3, Qt::ForegroundRole);
    if (background.isValid()) {
      ++coloured;
      // Black is kept only where the row's own background is set, so the text stays readable on
      // it.
      EXPECT_EQ(text.value<QBrush>().color(), QColor(Qt::black)) << r;
    } else {
      ++plain;
      // The view paints the palette's Base and Text.
      EXPECT_FALSE(text.isValid() && text.value<QBrush>().color() == QColor(Qt::black)) << r;
    }
  }
  // Both kinds of row must be present, or the loop would have proved nothing.
  EXPECT_GT(plain, 0);
  EXPECT_GT(coloured, 0);
  // No fixed white in the grid's style sheet, which would override the theme's Base colour.
  EXPECT_FALSE(w->grid()->styleSheet().contains(QStringLiteral("white")));
}

// The clock estimate's panel gives way to panel 1: a refresh error keeps
// the time of the last good refresh readable, and the panel comes back once
// panel 1 is short again.
TEST(StatusBar, ARefreshErrorKeepsItsLastRefreshTimeBesideTheClockPanel) {
  QMainWindow window;
  // The adapter builds its panels inside the plain main window; they are found by object name
  // below.
  gui::StatusBarAdapter bar(window);
  // The window is 760 px wide, narrow enough for the long error below to crowd out the clock
  // panel.
  window.resize(760, 400);
  window.show();
  auto* clock = window.findChild<QLabel*>(QStringLiteral("clockPanel"));
  auto* panel1 = window.findChild<QLabel*>(QStringLiteral("panel1"));
  bar.setCountdownText(QStringLiteral("Refresh Countdown: 4:59"));
  bar.setClockEstimateText(QStringLiteral("Clock \u00b1120 ms, 12 min ago"));
  QApplication::processEvents();
  // With the short countdown, there is room for the clock panel.
  EXPECT_TRUE(clock->isVisible());

  const QString error = QStringLiteral(
      "There was an error getting auction data!  Last successfull refresh was at 10:05:09 PM");
  bar.setText(error);
  // A new clock text while the error is still up must not bring the panel back over it.
  bar.setClockEstimateText(QStringLiteral("Clock \u00b1120 ms, 13 min ago"));
  QApplication::processEvents();
  EXPECT_FALSE(clock->isVisible());
  // Panel 1 is at least as wide as the whole error text, so the last refresh time is visible.
  EXPECT_GE(panel1->width(), panel1->fontMetrics().horizontalAdvance(error));

  // An empty panel 1 gives the room back, and the clock panel reappears.
  bar.setText(QString());
  QApplication::processEvents();
  EXPECT_TRUE(clock->isVisible());
}

// A signal that arrives while a refresh waits for a page closes the window
// once the refresh is over, not under it.
TEST_F(WindowTest, ATerminationSignalDuringARefreshClosesWhenTheRefreshIsOver) {
  auto w = start();
  // Makes each request take 60 ms, so a refresh is still waiting on a page when the 30 ms timer
  // fires.
  struct Slow final : IHttpClient {
    explicit Slow(IHttpClient& to) : inner(to) {}
    HttpResponse perform(const HttpRequest& request) override {
      QThread::msleep(60);
      return inner.perform(request);
    }
    IHttpClient& inner;
  } slow(market.http());
  // The refresh waits for pages through this wrapper around the slow client.
  NestedWaitHttpClient waiting(slow);
  env.http.forwardTo(&waiting);
  // The close comes 30 ms in, inside the first 60 ms request.
  QTimer::singleShot(30, [&] { w->closeWithoutQuestions(); });
  w->refreshCycle().refreshNow();
  // The close has not happened under the refresh.
  EXPECT_TRUE(w->isVisible());  // not yet
  // Gives the postponed close up to about a second, 100 waits of 10 ms, to happen.
  for (int i = 0; i < 100 && w->isVisible(); ++i) QTest::qWait(10);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(env.program().TheAuctions, nullptr);
  const QStringList log = env.logMessages();
  // The last finished refresh is logged before the closing line, so the refresh completed first.
  const qsizetype finished = log.lastIndexOf(QStringLiteral("Finished Refreshing Auctions Grid"));
  const qsizetype closing = log.indexOf(QStringLiteral("* BID WARDEN CLOSING *"));
  ASSERT_GE(closing, 0);
  EXPECT_LT(finished, closing);
  Auctions saved;
  saved.Load(file());
  // All four items were saved; the close did not cut the list short.
  EXPECT_EQ(saved.Count(), 4);
  saved.Save(QString());
}

TEST_F(WindowTest, ATerminationSignalWhileTheBidDialogIsUpClosesInOrder) {
  auto w = start();
  w->grid()->selectRow(rowOf(*w, QStringLiteral("4002")));
  bool dialogWasUp = false;
  // As in the program: the bid dialog waits inside the application's loop.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      // Records that a modal dialog really was up when the close came.
      dialogWasUp = QApplication::activeModalWidget() != nullptr;
      w->closeWithoutQuestions();
    });
    w->action(QStringLiteral("mnuActionBid"))->trigger();
  });
  // The test's own application loop runs the two timers; the checks below come after it returns.
  QApplication::exec();
  EXPECT_TRUE(dialogWasUp);
  EXPECT_EQ(env.program().TheAuctions, nullptr);
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("* BID WARDEN CLOSING *")));
  Auctions saved;
  saved.Load(file());
  // The close while the dialog was up still saved all four items.
  EXPECT_EQ(saved.Count(), 4);
  saved.Save(QString());
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// The objects a screen reader announces by name: controls and the grid. A
// view's cells are named by their data, so the walk stops at the view.
bool needsName(QAccessible::Role role) {
  // Controls and views are named for themselves; anything not listed here, such as plain labels
  // and frames, is skipped unless it is a status panel.
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
    case QAccessible::ProgressBar:
    case QAccessible::StatusBar: return true;
    default: return false;
  }
}

// Walks the accessibility tree depth-first and collects the path of every visible control that has
// an empty name. Each path step is the child's object name, its class and index when it has no
// name, or its index alone when it has no object.
void collectUnnamed(QAccessibleInterface* node, const QString& path, QStringList& unnamed) {
  // What the screen reader does not present needs no name.
  if (node == nullptr || !node->isValid() || node->state().invisible) return;
  const QAccessible::Role role = node->role();
  // Status bar panels are labels the user reads: each says what it shows.
  const bool panel = role == QAccessible::StaticText && node->parent() != nullptr &&
                     node->parent()->role() == QAccessible::StatusBar;
  // A name of spaces only counts as no name.
  if ((needsName(role) || panel) && node->text(QAccessible::Name).trimmed().isEmpty())
    unnamed << path;
  // A view's cells and a combo box's list are named by their data.
  if (role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree ||
      role == QAccessible::ComboBox)
    return;
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    // A child can come back without an interface or an object, so both are checked before use.
    const QObject* object = child != nullptr ? child->object() : nullptr;
    const QString step =
        object == nullptr ? QString::number(i)
        : object->objectName().isEmpty()
            ? QStringLiteral("%1#%2").arg(QLatin1String(object->metaObject()->className())).arg(i)
            : object->objectName();
    collectUnnamed(child, path + QLatin1Char('/') + step, unnamed);
  }
}

// Shows the window first so visibility states are current, then starts the paths at the window's
// title.
QStringList unnamedIn(QWidget& window) {
  window.show();
  QApplication::processEvents();
  QStringList unnamed;
  collectUnnamed(QAccessible::queryAccessibleInterface(&window), window.windowTitle(), unnamed);
  return unnamed;
}

// Every window the user meets, built as the gallery builds it: each control
// has a name a screen reader can say.
TEST_F(WindowTest, EveryControlOfEveryWindowHasAnAccessibleName) {
  auto w = start();
  QStringList unnamed = unnamedIn(*w);

  // The two empty callbacks are not called here; the alert window is filled with a text so all its
  // controls are present.
  gui::frmAlert alert([] {}, [] {}, w.get());
  alert.showAlerts(QStringLiteral("Bid Changed On Item 4001"), 4800, 2000, 1800, 1200);
  unnamed << unnamedIn(alert);
  gui::frmCloseWarning warning(w.get());
  unnamed << unnamedIn(warning);
  gui::frmAbout about([] {}, w.get());
  unnamed << unnamedIn(about);
  // Shown on a page so the browser's text is loaded before the walk.
  gui::HelpWindow help({});
  help.showPage(QStringLiteral("grid.html"));
  unnamed << unnamedIn(help);
  // Each hidden window is done, so its controls do not turn up under later walks.
  help.hide();
  frmAskProfitTracking ask(w.get());
  unnamed << unnamedIn(ask);
  ask.hide();

  BidProtocol protocol;
  frmBidEntry bid(
      BidEntryDependencies{nullptr, &env.messageBox, &protocol, &env.program().auctionOperations(),
                           w.get(), &state().ProgramSettings},
      w.get());
  // The bid dialog is filled from 4002 before the walk, so its fields are present.
  ASSERT_TRUE(bid.load(*env.program().TheAuctions->Item(QStringLiteral("4002"))));
  unnamed << unnamedIn(bid);
  bid.hide();

  gui::MainWindowSellerTools& tools = w->sellerTools();
  frmOptions options({.host = &tools, .messageBox = &env.messageBox, .sound = &env.sound}, false,
                     w.get());
  // Hidden tabs are skipped by the walk, so each tab is made current in turn and walked.
  for (int tab = 0; tab < options.tabs->count(); ++tab) {
    options.tabs->setCurrentIndex(tab);
    unnamed << unnamedIn(options);
  }
  options.hide();
  frmAddURL addUrl(&tools, &env.messageBox, w.get());
  unnamed << unnamedIn(addUrl);
  frmMassAddEbay massAdd({.http = &env.http,
                          .messageBox = &env.messageBox,
                          .auctions = env.program().TheAuctions.get(),
                          .host = nullptr,
                          .view = nullptr,
                          .sleep = {}},
                         w.get());
  unnamed << unnamedIn(massAdd);
  // The watch-list choice shows a different set of controls, so the window is walked again.
  massAdd.optWatchList->click();
  unnamed << unnamedIn(massAdd);
  // A row is selected before the sale options window is built from the list.
  w->grid()->selectRow(0);
  frmEbaySaleOptions sale(env.program().TheAuctions.get(), &env.program().auctionOperations(),
                          &env.messageBox, &tools, w.get());
  unnamed << unnamedIn(sale);
  // Profit information is set up before the notes window is built.
  InitializeProfitInfo();
  frmNotes notes(*env.program().TheAuctions, &tools, w.get());
  // The notes window is filled from 4001 before the walk.
  ASSERT_TRUE(notes.load(QStringLiteral("4001")));
  unnamed << unnamedIn(notes);

  // The options window is walked once per tab, so a control present on every walk would appear
  // several times.
  unnamed.removeDuplicates();
  // Expects no unnamed controls; a failure lists each path, one per line.
  EXPECT_EQ(unnamed, QStringList()) << unnamed.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace bw::test
