// The seller tools' dialogs driven as a user would, offscreen.
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include "ListTestSupport.h"
#include "core/ProcessState.h"
#include "gui/frmEbaySaleOptions.h"
#include "gui/frmMassAddEbay.h"
#include "gui/frmNotes.h"
#include "gui/SmallWindows.h"
#include "gui/frmOptions.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

// Turns QString into std::string so failures print readable text.
std::string str(const QString& s) { return s.toStdString(); }

class SellerDialogs : public ::testing::Test {
 protected:
  SellerDialogs() {
    list.Load(env.dataFolder() + "Auctions.dat");
    list.Add("9001", 1);
  }
  // Member order matters: offline is built before list, which keeps a pointer to it.
  TestEnvironment env;
  FakeAuctionOperations offline;
  Auctions list{AuctionsDependencies{&offline, nullptr, nullptr}};
};

// A fixed dialog has a title and a close box, no minimise or maximise box,
// and keeps its size; a password box shows a "*" for each character.
TEST_F(SellerDialogs, FixedDialogsKeepTheirSizeWithoutMinimiseOrMaximiseAndMaskWithStars) {
  // Seven dialogs, some built with null hosts, are only shown and hidden here.
  frmOptions options({.host = nullptr, .messageBox = &env.messageBox, .sound = &env.sound});
  frmAddURL addUrl(nullptr, &env.messageBox);
  frmNotes notes(list, nullptr);
  frmMassAddEbay massAdd({.http = &env.http,
                          .messageBox = &env.messageBox,
                          .auctions = &list,
                          .host = nullptr,
                          .view = nullptr,
                          .sleep = {}});
  frmEbaySaleOptions sale(&list, &offline, &env.messageBox, nullptr);
  gui::frmAbout about({});
  gui::frmAlert alert({}, {});
  for (QDialog* dialog : std::initializer_list<QDialog*>{&options, &addUrl, &notes, &massAdd, &sale,
                                                         &about, &alert}) {
    // Names the dialog's class in any failure, since the loop runs the same checks for all seven.
    SCOPED_TRACE(str(dialog->metaObject()->className()));
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    dialog->show();
    // Equal minimum and maximum sizes mean the shown dialog cannot be resized.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    dialog->hide();
  }
  for (QLineEdit* password : {options.txtEbayPW, options.txtEbayPWVerify, massAdd.txtPassword}) {
    password->setText(QStringLiteral("pw"));
    // Two typed characters show as two stars.
    EXPECT_EQ(str(password->displayText()), "**");
  }
}

TEST_F(SellerDialogs, NotesStopTypingAt250AndStampTheDateAtTheCaret) {
  frmNotes dialog(list, nullptr);
  ASSERT_TRUE(dialog.load("9001"));
  dialog.show();
  EXPECT_TRUE(dialog.Label1->text().isEmpty());
  // 260 keys are typed but only 250 characters kept, and the counter label, blank before typing,
  // reads "250/250".
  QTest::keyClicks(dialog.txtNotes, QString(260, 'x'));
  EXPECT_EQ(dialog.txtNotes->toPlainText().size(), 250);
  EXPECT_EQ(str(dialog.Label1->text()), "250/250");

  dialog.txtNotes->setPlainText("abcd");
  QTextCursor cursor = dialog.txtNotes->textCursor();
  cursor.setPosition(3);
  dialog.txtNotes->setTextCursor(cursor);
  // Ctrl+; with the caret after "abc" inserts the current date and time and a space before "d".
  // The caret ends after that space, one before the end.
  QTest::keyClick(dialog.txtNotes, Qt::Key_Semicolon, Qt::ControlModifier);
  EXPECT_EQ(str(dialog.txtNotes->toPlainText()), "abc" + str(DateTime::localNow().toText()) + " d");
  EXPECT_EQ(dialog.txtNotes->textCursor().position(), dialog.txtNotes->toPlainText().size() - 1);
}

TEST_F(SellerDialogs, SaleOptionsFilterKeysAndRefillBlankFields) {
  frmEbaySaleOptions dialog(&list, &offline, &env.messageBox, nullptr);
  dialog.show();
  dialog.activateWindow();
  // ASSERT ends the test here if the window never becomes active, before any keys are sent.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  dialog.txtMinBid->clear();
  // The letter and the second dot are dropped: "1a2.5.0" becomes "12.50".
  QTest::keyClicks(dialog.txtMinBid, "1a2.5.0");
  EXPECT_EQ(str(dialog.txtMinBid->text()), "12.50");
  dialog.txtDuration->clear();
  // Duration takes digits only, so "1.0" becomes "10"; seller cost keeps its minus sign.
  QTest::keyClicks(dialog.txtDuration, "1.0");
  EXPECT_EQ(str(dialog.txtDuration->text()), "10");
  dialog.txtSellerCost->clear();
  QTest::keyClicks(dialog.txtSellerCost, "-5");
  EXPECT_EQ(str(dialog.txtSellerCost->text()), "-5");

  dialog.txtUnitsSold->setFocus();
  dialog.txtUnitsSold->clear();
  // Moving focus away from the blanked units-sold box refills it with "1".
  dialog.txtSellerCost->setFocus();
  EXPECT_EQ(str(dialog.txtUnitsSold->text()), "1");

  // The same listing-type rules as the logic tests, reached by clicks.
  dialog.optEbayMotors->click();
  dialog.chkMotorCycle->click();
  EXPECT_TRUE(dialog.chkVehicle->isChecked());
  dialog.optStandardAuction->click();
  EXPECT_FALSE(dialog.chkVehicle->isEnabled() || dialog.chkVehicle->isChecked());
}

TEST_F(SellerDialogs, OptionsFromTheBidDialogAndThePasswordRule) {
  frmOptions dialog({.host = nullptr, .messageBox = &env.messageBox, .sound = &env.sound}, true);
  dialog.show();
  // Opened from the bid dialog, the third tab shows first.
  EXPECT_EQ(dialog.tabs->currentIndex(), 2);
  dialog.chkEbayRetain->click();
  QTest::keyClicks(dialog.txtEbayPW, "Secret");
  QTest::keyClicks(dialog.txtEbayPWVerify, "secret");
  // Passwords differing only in case keep OK disabled.
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  dialog.txtEbayPWVerify->setText("Secret");
  EXPECT_TRUE(dialog.cmdOK->isEnabled());
  dialog.txtMinutes->setText("5");
  // After setText the caret is at the end and the dot is filtered out, so "5" plus "1.5" reads
  // "515".
  QTest::keyClicks(dialog.txtMinutes, "1.5");
  EXPECT_EQ(str(dialog.txtMinutes->text()), "515");

  // Longer than a bid keeps: typed whole, refused on OK, the dialog stays.
  const QString tooLong(51, u'p');
  dialog.txtEbayPW->clear();
  dialog.txtEbayPWVerify->clear();
  QTest::keyClicks(dialog.txtEbayPW, tooLong);
  QTest::keyClicks(dialog.txtEbayPWVerify, tooLong);
  EXPECT_EQ(dialog.txtEbayPW->text(), tooLong);
  // OK refuses with "Password Too Long", and the dialog stays open.
  QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
  ASSERT_FALSE(env.messageBox.shown.empty());
  EXPECT_EQ(str(env.messageBox.shown.back().title), "Password Too Long");
  EXPECT_TRUE(dialog.isVisible());
}

// One account watching only 6002, and two auctions from the same seller: a seller search finds
// both, the watch list only one.
const char* const kScenario = R"({
  "accounts": [ { "id": "demo_bidder", "password": "demo", "watching": [6002] } ],
  "auctions": [
    { "item": 6001, "title": "Tin Robot", "seller": "atomic_age", "startPrice": 5.00, "endsIn": 3600 },
    { "item": 6002, "title": "Ray Gun", "seller": "atomic_age", "startPrice": 7.00, "endsIn": 3600 }
  ]
})";

// The mass-add window over the simulated marketplace, on its pages or, given
// a user ("" for nobody signed in), on its APIs; questions are answered Yes.
struct MassAddWindow {
  // Without a user the window works on the pages. With one, "" meaning nobody signed in, the
  // market switches to its APIs as that user and the program's connection is forced to them.
  explicit MassAddWindow(std::optional<QString> apiUser = std::nullopt) {
    if (apiUser) {
      market.useApis(*apiUser);
      env.program().overrideConnection(Connection::Apis);
    }
    // Every question the window asks is answered Yes.
    env.messageBox.answer = IMessageBox::Answer::Yes;
    auctions = env.program().newAuctions(false);
    // The marketplace is passed only in API mode; the pages mode gets null.
    dialog = std::make_unique<frmMassAddEbay>(
        MassAddDependencies{.http = &env.http,
                            .messageBox = &env.messageBox,
                            .auctions = auctions.get(),
                            .host = nullptr,
                            .view = nullptr,
                            .sleep = {},
                            .listInUse = nullptr,
                            .marketplace = apiUser ? &env.program().marketplace() : nullptr});
    dialog->show();
  }
  // market is declared first because env is a reference into it and the constructor body uses
  // both.
  SimulatedMarketplace market{kScenario};
  TestEnvironment& env = market.env;
  std::unique_ptr<Auctions> auctions;
  // Declared after auctions, so the dialog is destroyed first while the raw list pointer it was
  // given is still valid.
  std::unique_ptr<frmMassAddEbay> dialog;
};

TEST(MassAddDialog, BySellerAgainstTheMarketplace) {
  MassAddWindow window;
  const auto& auctions = window.auctions;
  frmMassAddEbay& dialog = *window.dialog;
  // OK stays off until an ID is typed. The password box shows only for the watch list, and the
  // keywords box never shows on the pages.
  EXPECT_FALSE(dialog.cmdOK->isEnabled());
  dialog.optWatchList->click();
  EXPECT_TRUE(dialog.txtPassword->isVisible());
  dialog.optSellerID->click();
  EXPECT_FALSE(dialog.txtPassword->isVisible());
  // The classic pages list a seller's auctions without keywords.
  EXPECT_FALSE(dialog.txtKeywords->isVisible());
  QTest::keyClicks(dialog.txtID, "atomic_age");
  ASSERT_TRUE(dialog.cmdOK->isEnabled());
  dialog.cmdOK->click();
  // Both auctions from the seller are added and the dialog accepts; the progress label is left
  // empty.
  EXPECT_EQ(auctions->Count(), 2);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(dialog.lblProgress->text().isEmpty());
}

// Through the published APIs the watch list is the signed-in user's own,
// and mass add by bidder is not offered.
TEST(MassAddDialog, ThroughTheApisTheWatchListNeedsNoPasswordAndBidderListsAreOff) {
  MassAddWindow window{"demo_bidder"};
  const auto& auctions = window.auctions;
  frmMassAddEbay& dialog = *window.dialog;
  // Listing another bidder's bids is disabled in API mode, and its tooltip says why.
  EXPECT_FALSE(dialog.optBidderID->isEnabled());
  EXPECT_TRUE(dialog.optBidderID->toolTip().contains("another bidder's bids"));
  dialog.optWatchList->click();
  EXPECT_FALSE(dialog.txtPassword->isVisible());
  ASSERT_TRUE(dialog.cmdOK->isEnabled());
  dialog.cmdOK->click();
  // Only 6002, the one the signed-in account watches, is added; no password is asked for.
  ASSERT_EQ(auctions->Count(), 1);
  EXPECT_TRUE(auctions->Exists("6002"));
}

// Through the APIs a seller's auctions are searched for by keywords: the box
// is there for the seller option only, and OK without keywords says why.
TEST(MassAddDialog, ThroughTheApisASellersAuctionsNeedKeywords) {
  MassAddWindow window{"demo_bidder"};
  TestEnvironment& env = window.env;
  const auto& auctions = window.auctions;
  frmMassAddEbay& dialog = *window.dialog;
  // The keywords box shows at first and hides for the watch list.
  EXPECT_TRUE(dialog.txtKeywords->isVisible());
  dialog.optWatchList->click();
  EXPECT_FALSE(dialog.txtKeywords->isVisible());
  dialog.optSellerID->click();
  QTest::keyClicks(dialog.txtID, "atomic_age");
  // OK with a seller but no keywords shows a message that mentions keywords, adds nothing, and the
  // dialog is not accepted.
  dialog.cmdOK->click();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(env.messageBox.shown[0].text.contains("keywords"))
      << str(env.messageBox.shown[0].text);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(auctions->Count(), 0);

  // With "robot" only 6001, the one whose title matches, is added.
  QTest::keyClicks(dialog.txtKeywords, "robot");
  dialog.cmdOK->click();
  ASSERT_EQ(auctions->Count(), 1);
  EXPECT_TRUE(auctions->Exists("6001"));
}

// A list the marketplace refuses is told in its words, not retried and
// reported as an empty list.
TEST(MassAddDialog, ThroughTheApisARefusedListSaysWhy) {
  MassAddWindow window{""};  // not signed in: no watch list
  TestEnvironment& env = window.env;
  const auto& auctions = window.auctions;
  frmMassAddEbay& dialog = *window.dialog;
  dialog.optWatchList->click();
  // The refused watch list gives one message quoting the marketplace's reason, and nothing is
  // added.
  dialog.cmdOK->click();
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(
      env.messageBox.shown[0].text.startsWith("The marketplace gave no list: Not signed in"))
      << str(env.messageBox.shown[0].text);
  EXPECT_EQ(auctions->Count(), 0);
}

// The Marketplace tab signs in as a user would: "Sign in..." opens the
// consent page, the landed address is pasted and Enter finishes the
// sign-in without closing the window.
TEST(OptionsMarketplaceTab, SignsInByPastingTheLandedAddress) {
  SimulatedMarketplace market{kScenario};
  TestEnvironment& env = market.env;
  market.useApis("");
  frmOptions options({.host = nullptr,
                      .messageBox = &env.messageBox,
                      .sound = &env.sound,
                      .marketplace = &env.program(),
                      .shell = &env.shell});
  options.show();
  // The marketplace tab is the last one.
  options.tabs->setCurrentIndex(options.tabs->count() - 1);
  // The environment gives the keys: their boxes are read-only.
  EXPECT_TRUE(options.txtClientId->isReadOnly());
  // The client ID comes from the environment, and its box is read-only; the landed-address box
  // stays off until sign-in starts.
  EXPECT_EQ(options.txtClientId->text(), "sim-client-id");
  EXPECT_FALSE(options.txtLandedAddress->isEnabled());
  ASSERT_TRUE(options.cmdSignIn->isEnabled());
  // Sign-in opens exactly one page, the address the consent box shows, and enables the
  // landed-address box. Finish stays off while that box is empty.
  options.cmdSignIn->click();
  ASSERT_EQ(env.shell.opened.size(), 1u);
  EXPECT_EQ(options.txtConsentAddress->text(), env.shell.opened[0]);
  ASSERT_TRUE(options.txtLandedAddress->isEnabled());
  EXPECT_FALSE(options.cmdFinishSignIn->isEnabled());

  QTest::keyClicks(options.txtLandedAddress,
                   market.consentLanding(env.shell.opened[0], "demo_bidder", "demo"));
  EXPECT_TRUE(options.cmdFinishSignIn->isEnabled());
  // Enter in the box finishes sign-in: one message, the window stays open, the label reads "Signed
  // in." and the session is signed in.
  QTest::keyClick(options.txtLandedAddress, Qt::Key_Return);
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(env.messageBox.shown[0].text.startsWith("Signed in to the marketplace."))
      << str(env.messageBox.shown[0].text);
  EXPECT_TRUE(options.isVisible());
  EXPECT_EQ(options.lblSignInState->text(), "Signed in.");
  EXPECT_TRUE(env.program().publishedApis()->session().signedIn());
}

}  // namespace
}  // namespace bw::test
