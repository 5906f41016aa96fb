// The widget dialog forwards the user's actions to its rules and shows
// their state.
#include <gtest/gtest.h>
#include <QPalette>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimeEdit>
#include "BiddingDoubles.h"
#include "bidding/BidProtocol.h"
#include "gui/frmBidEntry.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

// Placer double that counts its calls and always answers HighBidder. Through calls staying 0, a
// test shows that a later bid is stored without placing anything.
class NoPlacer final : public IBidPlacer {
 public:
  // The comma expression increments calls first and then yields the result code.
  int PlaceBid(Auction&) override { return ++calls, BidResult::HighBidder; }
  int calls = 0;
};

// Each test gets a fresh auction ending at 18:00 with a minimum of 12.50 in "C $". The program
// settings live in shared process state, so the constructor sets the snipe default and interval
// synchronisation again before every test.
class FrmBidEntryTest : public ::testing::Test {
 protected:
  FrmBidEntryTest() {
    auction.setNumber(QStringLiteral("3001"));
    auction.setDescription(QStringLiteral("Brass Telescope"));
    auction.setEndTime(DateTime::fromParts(2003, 12, 9, 18, 0, 0).toText());
    auction.setTimeRemaining(QStringLiteral("7h 43m"));
    auction.setQuantity(1);
    auction.setMinimumBid(Money::fromText(QStringLiteral("12.5")));
    auction.setAuctionCurrency(QStringLiteral("C $"));
    state().ProgramSettings.DefaultSnipeSeconds = 10;
    // With interval synchronisation on, OK on a later bid asks no synchronisation question, so no
    // message box interrupts the click in the typing test.
    state().ProgramSettings.SynchTimeAtIntervals = true;
  }

  TestEnvironment env;
  Auction auction;
  NoPlacer placer;
  ScriptedReader reader;
  RecordingWindow window;
  // Declared after placer, reader and window, so the addresses it keeps belong to objects already
  // constructed, and it is destroyed before them.
  frmBidEntry dialog{BidEntryDependencies{nullptr, &env.messageBox, &placer, &reader, &window,
                                          &state().ProgramSettings}};
};

TEST_F(FrmBidEntryTest, ControlsCarryTheirCaptionsLimitsAndMasks) {
  // load fills the widgets, and every expectation below reads what it wrote.
  ASSERT_TRUE(dialog.load(auction));
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Place eBay Bid"));
  EXPECT_EQ(dialog.lblAuction->text(), QStringLiteral("Item 3001 - Brass Telescope"));
  EXPECT_EQ(dialog.lblMinimumBid->text(), QStringLiteral("(Minimum Bid: C $12.50)"));
  EXPECT_EQ(dialog.lblCurrencyWarning->text(),
            QStringLiteral("You are bidding in Canadian Dollars"));
  // In a button's text "&&" shows one literal ampersand rather than marking a shortcut key.
  EXPECT_EQ(dialog.optUseTime->text(),
            QStringLiteral("Specify by Exact Date && Time (use US Pacific Coast time)"));
  const struct {
    QLineEdit* box;
    int maxLength;
  } limits[] = {{dialog.txtHours, 3},
                {dialog.txtQuantity, 4},
                {dialog.txtUserID, 50},
                {dialog.txtPassword1, 256},
                {dialog.txtPassword2, 256}};
  // The box's object name is streamed so that a failure tells which row of the table broke.
  for (const auto& limit : limits)
    EXPECT_EQ(limit.box->maxLength(), limit.maxLength) << limit.box->objectName().toStdString();
  // Each password box masks what is typed, so two characters show as two asterisks. The box is
  // cleared again so it starts empty for the checks below.
  for (QLineEdit* password : {dialog.txtPassword1, dialog.txtPassword2}) {
    password->setText(QStringLiteral("pw"));
    EXPECT_EQ(password->displayText(), QStringLiteral("**"));
    password->clear();
  }
  EXPECT_TRUE(dialog.cmdOK->isDefault());
  // OK starts disabled because no user ID or passwords are filled in. Quantity is disabled because
  // the auction offers a single item.
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  EXPECT_FALSE(dialog.txtQuantity->isEnabled());
  EXPECT_TRUE(dialog.optBidLater->isChecked());
  EXPECT_TRUE(dialog.optUseDelay->isChecked());
  EXPECT_FALSE(dialog.dtpDay->isEnabled());
  // The seconds box carries the DefaultSnipeSeconds of 10 set by the fixture.
  EXPECT_EQ(dialog.txtSeconds->text(), QStringLiteral("10"));
}

// Under a dark theme the time boxes take the theme's box colour (the
// theme's light text stays readable); switched off, the dialog's.
TEST_F(FrmBidEntryTest, TheTimeBoxesFollowTheTheme) {
  // The application palette is global, so it is saved here and put back at the end of the test.
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
  dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
  QApplication::setPalette(dark);
  // A new dialog is built because the fixture's dialog was created under the previous palette.
  frmBidEntry themed{BidEntryDependencies{nullptr, &env.messageBox, &placer, &reader, &window,
                                          &state().ProgramSettings}};
  ASSERT_TRUE(themed.load(auction));
  for (QLineEdit* box : {themed.txtHours, themed.txtMinutes, themed.txtSeconds}) {
    ASSERT_TRUE(box->isEnabled());
    // Enabled boxes take the theme's Base colour; disabled ones take its Window colour.
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::Base), dark.color(QPalette::Base));
    EXPECT_EQ(box->palette().color(QPalette::Disabled, QPalette::Base),
              dark.color(QPalette::Window));
  }
  QApplication::setPalette(before);
}

TEST_F(FrmBidEntryTest, TypingFiltersKeysAndEnablesOkAndOkArrangesTheSnipe) {
  ASSERT_TRUE(dialog.load(auction));
  dialog.show();
  QTest::keyClicks(dialog.txtUserID, QStringLiteral("sniper"));
  QTest::keyClicks(dialog.txtPassword1, QStringLiteral("pw"));
  // One password alone does not enable OK; the second must match the first.
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  QTest::keyClicks(dialog.txtPassword2, QStringLiteral("pw"));
  EXPECT_TRUE(dialog.cmdOK->isEnabled());
  dialog.txtAmount->clear();
  // The amount filter drops the letter and the second point: "2x0.5.0" keeps 2, 0, '.', 5 and 0,
  // and reads "20.50".
  QTest::keyClicks(dialog.txtAmount, QStringLiteral("2x0.5.0"));
  EXPECT_EQ(dialog.txtAmount->text(), QStringLiteral("20.50"));

  // The click lands five pixels in at half height, on the button itself, so it toggles the option
  // like a user's click.
  QTest::mouseClick(dialog.optUseTime, Qt::LeftButton, {},
                    QPoint(5, dialog.optUseTime->height() / 2));
  EXPECT_TRUE(dialog.dtpTime->isEnabled());
  EXPECT_FALSE(dialog.txtSeconds->isEnabled());
  dialog.dtpTime->setTime(QTime(18, 0, 0));  // at the end: no bid
  // 18:00 is the auction's end, and an exact time must be strictly before it.
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  dialog.dtpTime->setTime(QTime(17, 59, 0));
  EXPECT_TRUE(dialog.cmdOK->isEnabled());

  // A later bid is only stored: status PENDING at 17:59 on the end day and amount 20.5. The placer
  // is untouched, and the dialog is hidden and accepted.
  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
  EXPECT_EQ(auction.MyBidStatus(), QStringLiteral("PENDING"));
  EXPECT_EQ(auction.MyBidWhenToPlace(), DateTime::fromParts(2003, 12, 9, 17, 59, 0));
  EXPECT_EQ(auction.MyBidAmount(), Money::fromText(QStringLiteral("20.5")));
  EXPECT_EQ(placer.calls, 0);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// A password longer than a bid keeps is typed whole and refused on OK,
// never cut by the box.
TEST_F(FrmBidEntryTest, APasswordTooLongIsTypedWholeAndRefusedOnOk) {
  // The 51 characters fit the box's limit of 256, so both copies match and OK is enabled. The
  // refusal comes from OK, which keeps the dialog open and stores no password.
  ASSERT_TRUE(dialog.load(auction));
  dialog.show();
  const QString tooLong(51, u'p');
  QTest::keyClicks(dialog.txtUserID, QStringLiteral("sniper"));
  QTest::keyClicks(dialog.txtPassword1, tooLong);
  QTest::keyClicks(dialog.txtPassword2, tooLong);
  dialog.txtAmount->clear();
  QTest::keyClicks(dialog.txtAmount, QStringLiteral("20.50"));
  EXPECT_EQ(dialog.txtPassword1->text(), tooLong);
  ASSERT_TRUE(dialog.cmdOK->isEnabled());
  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
  ASSERT_FALSE(env.messageBox.shown.empty());
  EXPECT_EQ(env.messageBox.shown.back().title, QStringLiteral("Password Too Long"));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(auction.MyBidPassword(), QString());
}

TEST_F(FrmBidEntryTest, EscapeCancelsAndStoresNothing) {
  ASSERT_TRUE(dialog.load(auction));
  dialog.show();
  QTest::keyClicks(dialog.txtUserID, QStringLiteral("sniper"));
  // Escape on the dialog cancels it: it hides, the typed user ID is not stored, and the closing is
  // logged last.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(auction.MyBidUserID(), QString());
  EXPECT_EQ(env.logMessages().last(), QStringLiteral("Closing Bid Entry screen"));
}

}  // namespace
}  // namespace bw::test
