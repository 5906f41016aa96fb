// The seller tools, the Options and the update check opened from the main
// window's commands, under the offscreen platform against the marketplace
// simulator. Each dialog is driven through its widgets while it is up, as a
// user would, and its OK is judged by what the window and the files show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/ProfitInfo.h"
#include "gui/MainWindowSellerTools.h"
#include "gui/frmAuctions.h"
#include "MainWindowDriving.h"
#include "gui/frmEbaySaleOptions.h"
#include "gui/frmMassAddEbay.h"
#include "gui/frmNotes.h"
#include "gui/frmOptions.h"
#include "mainwindow/AuctionsGridModel.h"
#include "support/SimulatedMarketplace.h"

// Lets gtest print a QString in failure messages as quoted text. It is declared at global scope,
// where QString itself is declared, so gtest's lookup finds it.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace bw::test {
namespace {

using gui::frmAuctions;

// Drives the modal dialogs a command opens: each expected dialog type gets
// its step when it is the active modal window (a timer of its own per step,
// so a step may open a nested dialog that another step answers). A dialog
// nobody expected is closed after a while, so a broken test fails instead
// of hanging.
class DialogDriver {
 public:
  // The watchdog ticks every 5 ms for as long as the driver lives.
  DialogDriver() {
    watchdog_.setInterval(5);
    QObject::connect(&watchdog_, &QTimer::timeout, [this] { watch(); });
    watchdog_.start();
  }

  // Each expectation gets its own 5 ms timer. The timer looks for an active modal window of type
  // Dialog that no other step holds, claims it and runs the step. Because every step runs from its
  // own timer, a step that opens a nested modal loop leaves the other timers free to fire and
  // answer that loop. The timers stay in timers_ until the driver is destroyed.
  template <class Dialog>
  void expect(std::function<void(Dialog&)> step) {
    auto timer = std::make_unique<QTimer>();
    QTimer* t = timer.get();
    t->setInterval(5);
    // Counted when the expectation is made and uncounted when its dialog is claimed, not when the
    // step ends. So allDone() means every expected dialog was found.
    ++pending_;
    QObject::connect(t, &QTimer::timeout, [this, t, step] {
      auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      // The claimed check keeps a second expectation of the same type from taking a dialog that an
      // earlier step is still driving.
      if (dialog == nullptr || claimed_.contains(dialog)) return;
      // Stopping the timer makes each expectation answer exactly one dialog.
      t->stop();
      claimed_.insert(dialog);
      // The next dialog may be built where this one was.
      QObject::connect(dialog, &QObject::destroyed, [this, dialog] { claimed_.remove(dialog); });
      --pending_;
      step(*dialog);
    });
    t->start();
    timers_.push_back(std::move(timer));
  }
  bool allDone() const { return pending_ == 0; }
  QStringList unexpected;

 private:
  // Counts the 5 ms ticks for which the same unclaimed modal window stays active. No modal, a
  // claimed one or a different one resets the count. After 400 ticks, which is two seconds, its
  // title goes into unexpected and it is closed.
  void watch() {
    QWidget* modal = QApplication::activeModalWidget();
    // Claimed windows are skipped, so a step that takes a long time is never closed under it.
    if (modal == nullptr || claimed_.contains(modal) || modal != lastSeen_) {
      lastSeen_ = modal;
      idleTicks_ = 0;
      return;
    }
    if (++idleTicks_ > 400) {  // two seconds with nobody to answer it
      unexpected << modal->windowTitle();
      modal->close();
      idleTicks_ = 0;
    }
  }
  QTimer watchdog_;
  std::vector<std::unique_ptr<QTimer>> timers_;
  QSet<QWidget*> claimed_;
  QWidget* lastSeen_ = nullptr;
  int pending_ = 0;
  int idleTicks_ = 0;
};

// Matches the exact button text, mnemonic ampersand included. When no button matches, it records a
// non-fatal failure and returns nullptr.
QPushButton* button(QWidget& parent, const QString& text) {
  for (QPushButton* b : parent.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}

// demo_bidder holds the only bids on 4003 and 4006 and watches 4007. 4001 and 4005 carry other
// bidders' bids, and 4002 and 4007 have no bids.
const char* const kScenario = R"({
  "accounts": [ { "id": "demo_bidder", "password": "demo", "watching": [ 4007 ] } ],
  "auctions": [
    { "item": 4001, "title": "Brass Ship's Telescope", "seller": "brassworks", "startPrice": 9.99,
      "endsIn": 3600, "bids": [ { "bidder": "harbor_hank", "max": 18.00, "at": -5000 } ] },
    { "item": 4002, "title": "Leather Journal", "seller": "paper_trail", "startPrice": 12.00,
      "endsIn": 3600 },
    { "item": 4003, "title": "Walnut Record Cabinet", "seller": "midcentury", "startPrice": 80.00,
      "endsIn": 3600, "bids": [ { "bidder": "demo_bidder", "max": 95.00, "at": -600 } ] },
    { "item": 4005, "title": "Tin Soldier", "seller": "toybox", "startPrice": 4.00,
      "endsIn": 3600, "bids": [ { "bidder": "lens_lover", "max": 30.00, "at": -900 } ] },
    { "item": 4006, "title": "Oak Writing Slope", "seller": "woodshop", "startPrice": 40.00,
      "endsIn": 3600, "bids": [ { "bidder": "demo_bidder", "max": 55.00, "at": -700 } ] },
    { "item": 4007, "title": "Pine Stool", "seller": "woodshop", "startPrice": 20.00,
      "endsIn": 3600 }
  ]
})";

// Every test starts with demo_bidder remembered as the user, Auctions.dat as the last file with
// 4001 to 4003 in it, and version 1.0.0 recorded. The destructor fails the test if the driver had
// to close a dialog nobody expected.
class SellerToolsWindowTest : public ::testing::Test {
 public:
  explicit SellerToolsWindowTest(const char* scenario = kScenario) : market(scenario) {
    env.settings.setValue(QStringLiteral("Identities"), QStringLiteral("EbayID"),
                          QStringLiteral("demo_bidder"));
    env.settings.setValue(QStringLiteral("Identities"), QStringLiteral("RememberEbay"),
                          QStringLiteral("True"));
    env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"), file());
    env.settings.setValue(QStringLiteral("ReadMe"), QStringLiteral("Version"),
                          QStringLiteral("1.0.0"));
    // The legend as an earlier Options OK stored it.
    for (const auto& [key, colour] : {std::pair{"HighBidder", "65280"},
                                      {"BelowReserve", "16776960"},
                                      {"OutBid", "255"},
                                      {"Pending", "65535"}})
      env.settings.setValue(QStringLiteral("BackColors"), QString::fromLatin1(key),
                            QString::fromLatin1(colour));
    // The seeded file is written before any window is started, so start() finds these three rows.
    Auctions seed;
    seed.Load(file());
    for (const char* n : {"4001", "4002", "4003"}) seed.Add(QString::fromLatin1(n), 1);
  }
  ~SellerToolsWindowTest() override {
    EXPECT_TRUE(driver.unexpected.isEmpty())
        << "unexpected dialogs: " << driver.unexpected.join(", ").toStdString();
  }

  QString file() const { return env.dataFolder() + QStringLiteral("Auctions.dat"); }

  // Each call builds a new main window on the same program and files.
  std::unique_ptr<frmAuctions> start() { return startMainWindow(env.program()); }

  QString cell(frmAuctions& w, int row, int column, int role = Qt::DisplayRole) const {
    return shownInGrid(w, row, column, role).toString();
  }
  // Searches column 0 for the item number and returns -1 when no row has it.
  int rowOf(frmAuctions& w, const QString& number) const {
    for (int r = 0; r < w.grid()->model()->rowCount(); ++r)
      if (cell(w, r, 0) == number) return r;
    return -1;
  }
  // A click on the row's description, as the user selects it.
  void select(frmAuctions& w, const char* number) {
    QTableView* grid = w.grid();
    const QRect cell =
        grid->visualRect(grid->model()->index(rowOf(w, QString::fromLatin1(number)), 2));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  Auction* auction(const char* number) {
    return env.program().TheAuctions->Item(QString::fromLatin1(number));
  }
  // Counts how many times the grid was repopulated, using its log line.
  int repaints() const {
    return static_cast<int>(
        env.logMessages().count(QStringLiteral("Populating auctions grid entries")));
  }
  QString stored(const char* section, const char* key) {
    return env.settings.value(QString::fromLatin1(section), QString::fromLatin1(key), QString());
  }
  // Types the number into the add box and clicks the add button, the same path a user takes.
  void addItem(frmAuctions& w, const QString& number) {
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtItemNumber"));
    box->setText(number);
    w.findChild<QPushButton*>(QStringLiteral("cmdAddAuction"))->click();
  }

  // market must be declared before env, which is bound to market.env during construction.
  SimulatedMarketplace market;
  TestEnvironment& env = market.env;
  DialogDriver driver;
};

// One fresh window per case. The refresh countdown is first set to 17, so a restart to 0 is
// visible. The grid repaints are counted around the Options OK.
TEST_F(SellerToolsWindowTest, OptionsOkStoresItsTabAndRepaintsOnlyWhenTheGridsLookChanged) {
  struct Case {
    const char* what;
    std::function<void(frmOptions&)> edit;
    bool repaint;
    std::function<void(SellerToolsWindowTest&, frmAuctions&)> check;
  };
  const Case cases[] = {
      {"an alert choice", [](frmOptions& o) { o.optAlertNone->click(); }, false,
       [](SellerToolsWindowTest& t, frmAuctions&) {
         EXPECT_EQ(t.stored("Alerts", "AlertNone"), QStringLiteral("True"));
         EXPECT_TRUE(state().ProgramSettings.AlertNone);
       }},
      {"the refresh rate",
       [](frmOptions& o) {
         o.tabs->setCurrentIndex(0);
         o.txtMinutes->setText(QStringLiteral("7"));
       },
       false,
       [](SellerToolsWindowTest& t, frmAuctions&) {
         EXPECT_EQ(t.stored("RefreshRate", "Minutes"), QStringLiteral("7"));
         // The countdown was 17 before Options opened.
         EXPECT_EQ(state().gintSecondsSinceRefresh, 0);  // the countdown starts again
       }},
      {"the user ID",
       [](frmOptions& o) {
         o.tabs->setCurrentIndex(1);
         // A click toggles the box, so it is clicked only when the box is unchecked.
         if (!o.chkEbayRetain->isChecked()) o.chkEbayRetain->click();
         o.txtEbayID->setText(QStringLiteral("someone_else"));
       },
       true,
       [](SellerToolsWindowTest& t, frmAuctions& w) {
         // Someone else leads nothing: the user's row is no longer green.
         const int row = t.rowOf(w, QStringLiteral("4003"));
         // An empty QVariant in the background role means the cell has no colour of its own.
         EXPECT_EQ(
             w.gridModel().data(w.gridModel().index(row, 3), AuctionsGridModel::BackgroundRgbRole),
             QVariant());
         EXPECT_EQ(t.stored("Identities", "EbayID"), QStringLiteral("someone_else"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = start();
    state().gintSecondsSinceRefresh = 17;
    const int before = repaints();
    bool timerOffMeanwhile = false;
    // The step runs inside trigger()'s modal loop, so the locals it captures by reference are
    // still alive.
    driver.expect<frmOptions>([&](frmOptions& o) {
      // Read while Options is up, to show the refresh timer is stopped meanwhile.
      timerOffMeanwhile = !w->refreshTimerEnabled();
      EXPECT_EQ(o.windowTitle(), QStringLiteral("Options"));
      c.edit(o);
      o.cmdOK->click();
    });
    w->action(QStringLiteral("mnuToolsOptions"))->trigger();
    // Checked after trigger() returns, which happens once the dialog's modal loop has ended.
    EXPECT_TRUE(driver.allDone());
    EXPECT_TRUE(timerOffMeanwhile);
    EXPECT_TRUE(w->refreshTimerEnabled());
    // Only the user ID case changes how the grid looks, so only it repaints, and exactly once.
    EXPECT_EQ(repaints() - before, c.repaint ? 1 : 0);
    c.check(*this, *w);
  }
}

// A remembered password fills both boxes each time the Options open, so OK
// stays on; while the boxes differ, a hint beside OK says why it is off.
TEST_F(SellerToolsWindowTest, OptionsWithARememberedPasswordOpenReadyToSave) {
  // The secret store holds a saved password before the window starts, so Options can fill both
  // boxes from it.
  env.secrets.running = true;
  env.secrets.secrets.insert(QStringLiteral("Identities/EbayPW"), QStringLiteral("demo"));
  auto w = start();
  const auto opened = [](frmOptions& o, const QString& password) {
    EXPECT_EQ(o.txtEbayPW->text(), password);
    EXPECT_EQ(o.txtEbayPWVerify->text(), password);
    EXPECT_TRUE(o.cmdOK->isEnabled());
    EXPECT_TRUE(o.lblOkHint->text().isEmpty());
  };
  driver.expect<frmOptions>([&](frmOptions& o) {
    opened(o, QStringLiteral("demo"));
    o.tabs->setCurrentIndex(1);
    // end(false) puts the cursor at the end without selecting, so the typed keys append. The box
    // becomes "demo42" while the verify box stays "demo", and OK turns off until both match.
    o.txtEbayPW->end(false);
    QTest::keyClicks(o.txtEbayPW, QStringLiteral("42"));
    EXPECT_FALSE(o.cmdOK->isEnabled());
    EXPECT_FALSE(o.lblOkHint->text().isEmpty());
    o.txtEbayPWVerify->end(false);
    QTest::keyClicks(o.txtEbayPWVerify, QStringLiteral("42"));
    EXPECT_TRUE(o.cmdOK->isEnabled());
    o.cmdOK->click();
  });
  w->action(QStringLiteral("mnuToolsOptions"))->trigger();
  EXPECT_TRUE(driver.allDone());
  EXPECT_EQ(env.secrets.secrets.value(QStringLiteral("Identities/EbayPW")),
            QStringLiteral("demo42"));

  // Opened again, as the user found it: OK saves another change.
  driver.expect<frmOptions>([&](frmOptions& o) {
    opened(o, QStringLiteral("demo42"));
    o.tabs->setCurrentIndex(3);
    o.optAlertOutbid->click();
    o.cmdOK->click();
  });
  w->action(QStringLiteral("mnuToolsOptions"))->trigger();
  EXPECT_TRUE(driver.allDone());
  EXPECT_EQ(stored("Alerts", "AlertOutBid"), QStringLiteral("True"));
}

TEST_F(SellerToolsWindowTest, UrlListChangesReachTheMenuAtOnceAndStayWhenOptionsAreCancelled) {
  auto w = start();
  // Counted before Options opens, so it includes whatever entries the menu already has.
  const int builtIn = static_cast<int>(w->urlMenu()->actions().size());
  ASSERT_GE(builtIn, 1);
  driver.expect<frmOptions>([&](frmOptions& o) {
    o.tabs->setCurrentIndex(4);
    // Registered inside the Options step, before cmdAdd opens Add URL, so Add URL's own timer
    // answers it.
    driver.expect<frmAddURL>([&](frmAddURL& add) {
      EXPECT_EQ(add.windowTitle(), QStringLiteral("Add URL"));
      QTest::keyClicks(add.txtName, QStringLiteral("Shipping"));
      add.txtURL->setText(QStringLiteral("http://ship.example/rates"));
      button(add, QStringLiteral("OK"))->click();
    });
    o.cmdAdd->click();
    EXPECT_EQ(o.msfURLs->rowCount(), builtIn + 1);
    // The added entry has already reached the menu, so Cancel does not take it back.
    button(o, QStringLiteral("&Cancel"))->click();
  });
  w->action(QStringLiteral("mnuToolsOptions"))->trigger();
  ASSERT_TRUE(driver.allDone());
  const QList<QAction*> entries = w->urlMenu()->actions();
  ASSERT_EQ(entries.size(), builtIn + 1);
  // The menu entry shows the URL, three spaces, then the name in brackets.
  EXPECT_EQ(entries.last()->text(), QStringLiteral("http://ship.example/rates   (Shipping)"));
  EXPECT_EQ(stored("URLs", "Count"), QString::number(builtIn + 1));

  // Removing every entry disables the menu, also when Options are cancelled.
  driver.expect<frmOptions>([&](frmOptions& o) {
    o.tabs->setCurrentIndex(4);
    // Lets the newly shown tab's table get its geometry before its cells are clicked.
    QApplication::processEvents();
    // Each pass selects the first row, which enables Remove, until no row is left. A failed ASSERT
    // returns only from the step.
    while (o.msfURLs->rowCount() > 0) {
      const QRect first = o.msfURLs->visualRect(o.msfURLs->model()->index(0, 0));
      QTest::mouseClick(o.msfURLs->viewport(), Qt::LeftButton, {}, first.center());
      ASSERT_TRUE(o.cmdRemove->isEnabled());
      o.cmdRemove->click();
    }
    button(o, QStringLiteral("&Cancel"))->click();
  });
  w->action(QStringLiteral("mnuToolsOptions"))->trigger();
  ASSERT_TRUE(driver.allDone());
  EXPECT_FALSE(w->urlMenu()->isEnabled());
  EXPECT_EQ(stored("URLs", "Count"), QStringLiteral("0"));
}

// From this path Options opens non-modal on tab 2 with chkReSynch focused, and the refresh timer
// keeps running.
TEST_F(SellerToolsWindowTest,
       OptionsFromTheBidDialogOpenOnTheSynchronisationTabAndLeaveTheWindowRunning) {
  auto w = start();
  w->openTimeSynchronizationOptions();
  frmOptions* options = w->sellerTools().synchronizationOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->isVisible());
  EXPECT_FALSE(options->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(options->tabs->currentIndex(), 2);
  QApplication::processEvents();
  EXPECT_EQ(options->focusWidget(), options->chkReSynch);
  EXPECT_TRUE(w->refreshTimerEnabled());

  // A click toggles, so it is clicked only when the box is unchecked. setChecked sets the next box
  // whatever its state. The rehearsal click turns rehearsal off, since it starts on.
  if (!options->chkReSynch->isChecked()) options->chkReSynch->click();
  options->chkResynchBeforeSnipe->setChecked(true);
  EXPECT_TRUE(options->chkRehearseSnipes->isChecked());  // rehearsal is on by default
  options->chkRehearseSnipes->click();
  options->cmdOK->click();
  QApplication::processEvents();
  // The dialog is gone once it closes, and the window no longer holds it.
  EXPECT_EQ(w->sellerTools().synchronizationOptions(), nullptr);  // closed and gone
  EXPECT_TRUE(state().ProgramSettings.SynchTimeAtIntervals);
  EXPECT_TRUE(state().ProgramSettings.SynchBeforeSnipe);
  EXPECT_FALSE(state().ProgramSettings.RehearseSnipes);
  EXPECT_EQ(stored("RehearseSnipes", "Value"), QStringLiteral("False"));
}

// Return splits the note into two lines. The file and the auction keep the line break as "&!".
TEST_F(SellerToolsWindowTest, NotesFromTheMenuAreStoredAndShowTheirIcon) {
  auto w = start();
  select(*w, "4002");
  driver.expect<frmNotes>([&](frmNotes& notes) {
    EXPECT_FALSE(w->refreshTimerEnabled());
    EXPECT_EQ(notes.windowTitle(), QStringLiteral("Notes on eBay Auction 4002"));
    QTest::keyClicks(notes.txtNotes, QStringLiteral("Ask about postage"));
    QTest::keyClick(notes.txtNotes, Qt::Key_Return);
    QTest::keyClicks(notes.txtNotes, QStringLiteral("to Leeds"));
    button(notes, QStringLiteral("OK"))->click();
  });
  w->action(QStringLiteral("mnuActionNotes"))->trigger();
  ASSERT_TRUE(driver.allDone());
  EXPECT_TRUE(w->refreshTimerEnabled());
  EXPECT_EQ(auction("4002")->Notes(), QStringLiteral("Ask about postage&!to Leeds"));
  const int row = rowOf(*w, QStringLiteral("4002"));
  EXPECT_TRUE(
      w->gridModel().data(w->gridModel().index(row, 2), AuctionsGridModel::NotesIconRole).toBool());
  Auctions saved;
  saved.Load(file());
  EXPECT_EQ(saved.Item(QStringLiteral("4002"))->Notes(),
            QStringLiteral("Ask about postage&!to Leeds"));
  saved.Save(QString());
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("Opening Auction Notes Screen")));
}

TEST_F(SellerToolsWindowTest, AddingAnAuctionAsksAboutProfitTrackingFirst) {
  struct Case {
    bool yes;
    bool alwaysAsk;
    bool tracked;
  };
  // Yes with always-ask kept on, then No with always-ask off. Each case deletes 4005 again,
  // answering Yes to the confirmation, so the next one adds it anew.
  for (const Case c : {Case{true, true, true}, Case{false, false, false}}) {
    SCOPED_TRACE(c.yes ? "Yes" : "No");
    auto w = start();
    driver.expect<frmAskProfitTracking>([&](frmAskProfitTracking& ask) {
      EXPECT_EQ(ask.windowTitle(), QStringLiteral("For Sellers"));
      // Clicked only when the box differs from the wanted state, because a click toggles it.
      if (ask.chkAlwaysAsk->isChecked() != c.alwaysAsk) ask.chkAlwaysAsk->click();
      if (c.yes) {
        // Sale Options is expected only on Yes. The expectation is made before the Yes click that
        // opens it.
        driver.expect<frmEbaySaleOptions>([&](frmEbaySaleOptions& sale) {
          EXPECT_EQ(sale.windowTitle(), QStringLiteral("eBay Auction Sale Options"));
          sale.txtMinBid->setText(QStringLiteral("4.00"));
          sale.txtSellerCost->setText(QStringLiteral("10"));
          sale.txtUnitsSold->setText(QStringLiteral("1"));
          button(sale, QStringLiteral("&OK"))->click();
        });
      }
      button(ask, c.yes ? QStringLiteral("&Yes") : QStringLiteral("&No"))->click();
    });
    addItem(*w, QStringLiteral("4005"));
    ASSERT_TRUE(driver.allDone());
    ASSERT_NE(rowOf(*w, QStringLiteral("4005")), -1);
    EXPECT_EQ(auction("4005")->TrackingProfit(), c.tracked);
    const QString profit = cell(*w, rowOf(*w, QStringLiteral("4005")), 6);
    EXPECT_EQ(profit == QStringLiteral("N/A"), !c.tracked) << profit.toStdString();
    EXPECT_FALSE(state().ProfitInfo.TrackingProfit);  // used up by the add
    EXPECT_EQ(stored("AskToTrackProfit", "Value"),
              c.alwaysAsk ? QStringLiteral("True") : QStringLiteral("False"));
    env.messageBox.answer = IMessageBox::Answer::Yes;
    select(*w, "4005");
    w->action(QStringLiteral("mnuActionRowDelete"))->trigger();
  }
  // Not asked any more: the add goes straight through.
  auto w = start();
  addItem(*w, QStringLiteral("4005"));
  EXPECT_NE(rowOf(*w, QStringLiteral("4005")), -1);
}

TEST_F(SellerToolsWindowTest, ProfitTrackingFromTheGridEditsTheSelectedRow) {
  auto w = start();
  select(*w, "4001");
  ASSERT_EQ(cell(*w, rowOf(*w, QStringLiteral("4001")), 6), QStringLiteral("N/A"));
  driver.expect<frmEbaySaleOptions>([&](frmEbaySaleOptions& sale) {
    EXPECT_FALSE(w->refreshTimerEnabled());
    EXPECT_EQ(sale.windowTitle(),
              QStringLiteral("eBay Auction Sale Options - 4001 Brass Ship's Telescope"));
    sale.txtMinBid->setText(QStringLiteral("9.99"));
    sale.txtSellerCost->setText(QStringLiteral("2.50"));
    sale.txtUnitsSold->setText(QStringLiteral("1"));
    button(sale, QStringLiteral("&OK"))->click();
  });
  w->action(QStringLiteral("mnuActionProfitTracking"))->trigger();
  ASSERT_TRUE(driver.allDone());
  EXPECT_TRUE(w->refreshTimerEnabled());
  EXPECT_TRUE(auction("4001")->TrackingProfit());
  // 2.50 is held as 25000 ten-thousandths.
  EXPECT_EQ(auction("4001")->SellerCost(), Money::fromTenThousandths(25000));
  EXPECT_NE(cell(*w, rowOf(*w, QStringLiteral("4001")), 6), QStringLiteral("N/A"));
  EXPECT_FALSE(state().ProfitInfo.TrackingProfit);  // cleared after the edit
  Auctions saved;
  saved.Load(file());
  EXPECT_TRUE(saved.Item(QStringLiteral("4001"))->TrackingProfit());
  saved.Save(QString());
}

// demo_bidder has bids on 4003 and 4006. 4003 is already listed, so the grid goes from three rows
// to four.
TEST_F(SellerToolsWindowTest, MassAddByBidderAddsTheUsersAuctionsAsPlaced) {
  auto w = start();
  env.messageBox.answer = IMessageBox::Answer::Yes;
  driver.expect<frmMassAddEbay>([&](frmMassAddEbay& dialog) {
    EXPECT_FALSE(w->refreshTimerEnabled());
    dialog.optBidderID->click();
    dialog.txtID->setText(QStringLiteral("demo_bidder"));
    ASSERT_TRUE(dialog.cmdOK->isEnabled());
    dialog.cmdOK->click();
    // OK closes the dialog before click() returns.
    EXPECT_FALSE(dialog.isVisible());  // done: it closed itself
  });
  w->action(QStringLiteral("mnuActionMassAddEbay"))->trigger();
  ASSERT_TRUE(driver.allDone());
  EXPECT_TRUE(w->refreshTimerEnabled());
  ASSERT_NE(rowOf(*w, QStringLiteral("4006")), -1);
  EXPECT_EQ(auction("4006")->MyBidStatus(), QStringLiteral("PLACED"));
  EXPECT_EQ(w->grid()->model()->rowCount(), 4);  // 4003 was there already
  ASSERT_FALSE(env.messageBox.shown.empty());
  EXPECT_EQ(env.messageBox.shown.back().text, QStringLiteral("Finished loading auctions!"));
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("Opening Mass Add eBay form")));
}

// The wrong password leaves the dialog up and it is cancelled. The right one adds 4007, which
// demo_bidder watches.
TEST_F(SellerToolsWindowTest, MassAddByWatchListSignsInOrSaysThePasswordIsWrong) {
  struct Case {
    const char* password;
    bool added;
  };
  for (const Case c : {Case{"wrong", false}, Case{"demo", true}}) {
    SCOPED_TRACE(c.password);
    auto w = start();
    env.messageBox.shown.clear();
    env.messageBox.answer = IMessageBox::Answer::Yes;
    driver.expect<frmMassAddEbay>([&](frmMassAddEbay& dialog) {
      dialog.optWatchList->click();
      EXPECT_TRUE(dialog.txtPassword->isVisible());
      dialog.txtID->setText(QStringLiteral("demo_bidder"));
      dialog.txtPassword->setText(QString::fromLatin1(c.password));
      dialog.cmdOK->click();
      // A refused sign-in leaves the dialog open for another try.
      EXPECT_EQ(dialog.isVisible(), !c.added);
      if (dialog.isVisible()) dialog.cmdCancel->click();
    });
    w->action(QStringLiteral("mnuActionMassAddEbay"))->trigger();
    ASSERT_TRUE(driver.allDone());
    EXPECT_EQ(rowOf(*w, QStringLiteral("4007")) != -1, c.added);
    ASSERT_FALSE(env.messageBox.shown.empty());
    // front() is the first message shown in this case.
    EXPECT_EQ(env.messageBox.shown.front().title,
              c.added ? QStringLiteral("Mass Loading Auctions")
                      : QStringLiteral("Your sign-in information is not valid"));
  }
}

// Puts an "update" object just before the "auctions" key, which appears once in kScenario.
QString updateScenario(const char* current, const char* earliest) {
  return QString::fromLatin1(kScenario).replace(
      QStringLiteral("\"auctions\""),
      QStringLiteral(
          R"("update": { "currentVersion": "%1", "earliestCompatible": "%2" }, "auctions")")
          .arg(QLatin1String(current), QLatin1String(earliest)));
}

struct UpdateCase {
  const char* name;
  const char* current;
  const char* earliest;
  IMessageBox::Answer answer;
  // nullptr means no message box should appear at all.
  const char* lastMessage;  // title of the last message box
  bool updaterStarted;
  bool instructionsShown;
};

// Names each case by its name in gtest's output.
void PrintTo(const UpdateCase& c, std::ostream* os) { *os << c.name; }

class UpdateWindowTest : public ::testing::TestWithParam<UpdateCase> {};

// The startup check is off and version 1.0.0 is installed, so only the menu command checks for an
// update.
TEST_P(UpdateWindowTest, TheMenuCommandActsOnTheCheck) {
  const UpdateCase& c = GetParam();
  SimulatedMarketplace market(updateScenario(c.current, c.earliest).toStdString());
  TestEnvironment& env = market.env;
  env.settings.setValue(QStringLiteral("Updates"), QStringLiteral("CheckUpdatesOnStartup"),
                        QStringLiteral("False"));
  env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"),
                        env.dataFolder() + QStringLiteral("Auctions.dat"));
  env.settings.setValue(QStringLiteral("ReadMe"), QStringLiteral("Version"),
                        QStringLiteral("1.0.0"));
  frmAuctions w(env.program());
  ASSERT_TRUE(w.Form_Load());
  w.show();
  env.messageBox.answer = c.answer;
  env.messageBox.shown.clear();
  w.action(QStringLiteral("mnuToolsUpdate"))->trigger();

  if (c.lastMessage == nullptr) {
    EXPECT_TRUE(env.messageBox.shown.empty());
  } else {
    ASSERT_FALSE(env.messageBox.shown.empty());
    EXPECT_EQ(env.messageBox.shown.back().title, QString::fromLatin1(c.lastMessage));
  }
  // On acceptance the updater is started once, with no arguments, and the main window closes as
  // the program ends.
  EXPECT_EQ(env.shell.started.size(), c.updaterStarted ? 1 : 0);
  if (c.updaterStarted) {
    EXPECT_TRUE(env.shell.started[0][0].endsWith(QStringLiteral("/Updater")));
    EXPECT_EQ(env.shell.started[0].size(), 1);  // no arguments
    EXPECT_FALSE(w.isVisible());                // the window closed in order
    EXPECT_TRUE(env.logMessages().contains(QStringLiteral("* BID WARDEN CLOSING *")));
  } else {
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.refreshTimerEnabled());
  }
  // The instructions count as shown only when the last opened file is UpgradeInstructions.txt.
  const bool shown = !env.shell.opened.isEmpty() &&
                     env.shell.opened.back().endsWith(QStringLiteral("UpgradeInstructions.txt"));
  EXPECT_EQ(shown, c.instructionsShown);
}

// 1.0.1 with earliest 1.0.0 offers the update, which is either accepted or declined. Same reports
// "Bid Warden". 2.1.0 needs at least 2.0.0, above the installed 1.0.0, so no box is shown and the
// instructions open instead.
INSTANTIATE_TEST_SUITE_P(
    Versions, UpdateWindowTest,
    ::testing::Values(UpdateCase{"NewerAccepted", "1.0.1", "1.0.0", IMessageBox::Answer::Yes,
                                 "New Version Available", true, false},
                      UpdateCase{"NewerDeclined", "1.0.1", "1.0.0", IMessageBox::Answer::No,
                                 "New Version Available", false, false},
                      UpdateCase{"Same", "1.0.0", "1.0.0", IMessageBox::Answer::Ok, "Bid Warden",
                                 false, false},
                      UpdateCase{"TooOldToUpdate", "2.1.0", "2.0.0", IMessageBox::Answer::Ok,
                                 nullptr, false, true}),
    [](const ::testing::TestParamInfo<UpdateCase>& info) { return std::string(info.param.name); });

// The startup check stays on and finds 1.2.0, and the user accepts. shell.result decides whether
// the updater actually starts, and Form_Load returns false only when it does.
TEST(UpdateAtStartup, AnAcceptedUpdateHandsOverBeforeTheFileIsOpened) {
  for (const bool updaterStarts : {true, false}) {
    SCOPED_TRACE(updaterStarts ? "updater starts" : "updater missing");
    SimulatedMarketplace market(updateScenario("1.2.0", "1.0.0").toStdString());
    TestEnvironment& env = market.env;
    env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"),
                          env.dataFolder() + QStringLiteral("Auctions.dat"));
    env.messageBox.answer = IMessageBox::Answer::Yes;
    env.shell.result = updaterStarts;
    frmAuctions w(env.program());
    EXPECT_EQ(w.Form_Load(), !updaterStarts);
    EXPECT_EQ(w.handedOffToUpdater(), updaterStarts);
    ASSERT_EQ(env.shell.started.size(), 1);
    EXPECT_TRUE(env.shell.started[0][0].endsWith(QStringLiteral("/Updater")));
    // Handed over: the file is never opened. Not started: the user is told
    // and the program loads as usual.
    EXPECT_EQ(env.program().TheAuctions == nullptr, updaterStarts);
    EXPECT_EQ(env.messageBox.shown.back().title, updaterStarts
                                                     ? QStringLiteral("New Version Available")
                                                     : QStringLiteral("Update Not Started"));
  }
}

}  // namespace
}  // namespace bw::test
