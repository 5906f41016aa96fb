// The rules of the bid entry dialog, without a display.
#include <gtest/gtest.h>
#include <QMap>
#include "BiddingDoubles.h"
#include "bidding/BidEntryLogic.h"
#include "bidding/BidProtocol.h"
#include "core/Format.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

// View double. render replaces form, so form always holds the most recent render, while focus
// requests pile up in order. The flags keep the last busy state and whether the dialog was hidden
// or closed.
class FakeBidEntryView final : public IBidEntryView {
 public:
  void render(const BidEntryForm& shown) override { form = shown; }
  void focus(BidEntryBox box) override { focused.push_back(box); }
  void setBusy(bool isBusy) override { busy = isBusy; }
  void hideDialog() override { hidden = true; }
  void closeDialog() override { closed = true; }
  BidEntryForm form;
  std::vector<BidEntryBox> focused;
  bool busy = false;
  bool hidden = false;
  bool closed = false;
};

// Placer double that returns whichever code a test scripts and records the amount on the auction
// at the moment of placing.
class ScriptedPlacer final : public IBidPlacer {
 public:
  int PlaceBid(Auction& auction) override {
    ++calls;
    placedAmount = auction.MyBidAmount();
    return code;
  }
  int code = BidResult::HighBidder;
  int calls = 0;
  Money placedAmount;
};

const DateTime kEnd = DateTime::fromParts(2003, 12, 9, 18, 0, 0);  // marketplace now is 10:16:05

// Fixture with a single-item auction ending at kEnd and a minimum of 12.50 in USD. Program
// settings are shared process state, so every field the tests rely on is set again here.
class BidEntryTest : public ::testing::Test {
 protected:
  BidEntryTest() {
    auction.setNumber(QStringLiteral("3001"));
    // The blanks around the description are trimmed in the caption text, which reads "Brass
    // Telescope".
    auction.setDescription(QStringLiteral(" Brass Telescope  "));
    auction.setEndTime(kEnd.toText());
    auction.setTimeRemaining(QStringLiteral("7h 43m"));
    auction.setQuantity(1);
    auction.setMinimumBid(Money::fromText(QStringLiteral("12.5")));
    auction.setAuctionCurrency(QStringLiteral("USD"));
    // A named high bidder rather than "private auction", so activation raises no private-auction
    // warning here.
    auction.setHighBidder(QStringLiteral("rival"));
    // These defaults give the form hours "0", minutes "0" and seconds "10".
    settings().DefaultSnipeMinutes = 0;
    settings().DefaultSnipeSeconds = 10;
    settings().SynchTimeAtIntervals = true;
  }
  static ProgramSettingsRecord& settings() { return state().ProgramSettings; }

  bool open() { return logic.open(auction); }
  // Opens and fills in a valid later bid of 20 with the default delay.
  void openFilled() {
    // A failed ASSERT inside this helper ends only the helper; the calling test carries on.
    ASSERT_TRUE(open());
    logic.setText(BidEntryBox::Amount, QStringLiteral("20.00"));
    // The blanks around the user ID are trimmed when the bid is stored, giving "sniper".
    logic.setText(BidEntryBox::UserId, QStringLiteral(" sniper "));
    logic.setText(BidEntryBox::Password1, QStringLiteral("pw"));
    logic.setText(BidEntryBox::Password2, QStringLiteral("pw"));
    ASSERT_TRUE(view.form.okEnabled);
  }
  QStringList messages() const {
    QStringList texts;
    // Title and text are joined with ": " so that a case compares one string per message.
    for (const auto& shown : env.messageBox.shown) texts << shown.title + ": " + shown.text;
    return texts;
  }

  TestEnvironment env;
  Auction auction;
  FakeBidEntryView view;
  ScriptedPlacer placer;
  ScriptedReader reader;
  RecordingWindow window;
  // The logic gets the fake view, where the widget dialog's dependencies hold null.
  BidEntryLogic logic{BidEntryDependencies{&view, &env.messageBox, &placer, &reader, &window,
                                           &state().ProgramSettings}};
};

// Opening reads the item page once by its number, then renders every control from the auction and
// the settings.
TEST_F(BidEntryTest, OpeningFillsEveryControl) {
  auction.setMyBidAmount(Money::fromText(QStringLiteral("1234.5")));
  ASSERT_TRUE(open());
  EXPECT_EQ(reader.reads, QStringList{"3001"});
  const BidEntryForm& f = view.form;
  EXPECT_EQ(f.caption, QStringLiteral("Place eBay Bid"));
  EXPECT_EQ(f.auctionText, QStringLiteral("Item 3001 - Brass Telescope"));
  EXPECT_EQ(
      f.endTimeText,
      QStringLiteral("This Listing Ends on Tuesday, 12/9/03 at 6:00:00 PM US Pacific Coast Time"));
  EXPECT_EQ(f.minimumBidText, QStringLiteral("(Minimum Bid: $12.50)"));
  EXPECT_EQ(f.currencyWarning, QString());
  // The stored 1234.5 is shown with a group separator and two decimals.
  EXPECT_EQ(f.amount, QStringLiteral("1,234.50"));
  EXPECT_EQ(f.quantity, QStringLiteral("1"));
  EXPECT_FALSE(f.quantityEnabled);
  EXPECT_EQ(f.hours, QStringLiteral("0"));
  EXPECT_EQ(f.minutes, QStringLiteral("0"));
  EXPECT_EQ(f.seconds, QStringLiteral("10"));
  EXPECT_FALSE(f.bidNow);
  EXPECT_FALSE(f.useTime);
  EXPECT_FALSE(f.pickersEnabled);
  // The day and time pickers default to 30 seconds before the end. The earliest pick is the
  // marketplace's current time, and the latest is the end.
  EXPECT_EQ(f.day, kEnd.addSeconds(-30));
  EXPECT_EQ(f.time, kEnd.addSeconds(-30));
  EXPECT_EQ(f.pickerEarliest, DateTime::fromParts(2003, 12, 9, 10, 16, 5));
  EXPECT_EQ(f.pickerLatest, kEnd);
  EXPECT_FALSE(f.okEnabled);  // no identity yet
  EXPECT_FALSE(view.busy);
  EXPECT_EQ(env.logMessages().first(), QStringLiteral("Displaying Bid Entry screen"));
}

// An amount stored below the minimum is replaced by the minimum, so 10 becomes 12.50. Quantity is
// editable because 5 items are offered. The remembered identity fills the boxes, so OK is enabled
// without typing.
TEST_F(BidEntryTest, OpeningTakesTheStoredBidAndIdentity) {
  auction.setQuantity(5);
  auction.setMyBidQuantity(3);
  auction.setMyBidAmount(Money::fromWhole(10));  // below the minimum
  settings().RememberEbay = true;
  settings().EbayID = QStringLiteral("sniper");
  settings().EbayPW = QStringLiteral("secret");
  ASSERT_TRUE(open());
  EXPECT_EQ(view.form.quantity, QStringLiteral("3"));
  EXPECT_TRUE(view.form.quantityEnabled);
  EXPECT_EQ(view.form.amount, QStringLiteral("12.50"));
  EXPECT_EQ(view.form.userId, QStringLiteral("sniper"));
  EXPECT_EQ(view.form.password2, QStringLiteral("secret"));
  EXPECT_TRUE(view.form.okEnabled);
}

// Each case brings its own environment, view and reader so that messages do not carry over. The
// reader applies the change while open reads the page, so the refusal rests on what the page says
// at opening. Each case closes the dialog with one critical message.
TEST_F(BidEntryTest, OpeningRefusesEndedItemsAndBidsOfFifteenThousand) {
  struct Case {
    const char* name;
    std::function<void(Auction&)> change;
    const char* message;
  } cases[] = {{"item ended", [](Auction& a) { a.setTimeRemaining(QStringLiteral("Item Ended")); },
                "Item Ended: Sorry, this item has closed and is nolonger taking bids."},
               {"auction ended in the end time",
                [](Auction& a) { a.setEndTime(QStringLiteral("Auction Ended")); },
                "Item Ended: Sorry, this item has closed and is nolonger taking bids."},
               {"minimum bid", [](Auction& a) { a.setMinimumBid(Money::fromWhole(15000)); },
                "Minimum Bid Too High: The minimum bid for this item is at or above $15,000. Bid "
                "Warden can not place bids "
                "this high due to extra validation information that eBay requires for bids of "
                "$15,000 or higher."},
               {"price in dollars", [](Auction& a) { a.setPriceInUSD(Money::fromWhole(20000)); },
                "Minimum Bid Too High: The minimum bid for this item is at or above $15,000. Bid "
                "Warden can not place bids "
                "this high due to extra validation information that eBay requires for bids of "
                "$15,000 or higher."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnvironment own;
    // A copy, so the fixture's auction stays as set up for the next case.
    Auction a = auction;
    FakeBidEntryView v;
    ScriptedReader changing;
    changing.onRead = c.change;  // what the page says now
    BidEntryLogic dialog(BidEntryDependencies{&v, &own.messageBox, &placer, &changing, &window,
                                              &state().ProgramSettings});
    EXPECT_FALSE(dialog.open(a));
    EXPECT_TRUE(v.closed);
    ASSERT_EQ(own.messageBox.shown.size(), 1u);
    EXPECT_EQ(own.messageBox.shown[0].title + ": " + own.messageBox.shown[0].text,
              QString::fromLatin1(c.message));
    EXPECT_EQ(own.messageBox.shown[0].icon, IMessageBox::Icon::Critical);
  }
}

// An end time that cannot be read still lets open return true, but the logic stays loading and
// logs the error. Afterwards even a full identity leaves OK disabled, so only Cancel remains.
TEST_F(BidEntryTest, AnOpeningFaultLeavesOnlyCancel) {
  auction.setEndTime(QStringLiteral("sometime soon"));
  EXPECT_TRUE(open());
  EXPECT_TRUE(logic.loading());
  EXPECT_EQ(env.logMessages().last(), QStringLiteral("ERROR: 13 Type mismatch"));
  logic.setText(BidEntryBox::UserId, QStringLiteral("sniper"));
  logic.setText(BidEntryBox::Password1, QStringLiteral("pw"));
  logic.setText(BidEntryBox::Password2, QStringLiteral("pw"));
  EXPECT_FALSE(view.form.okEnabled);
  EXPECT_FALSE(view.busy);
}

// USD is written as "$" and gives no warning. Other codes are followed by the amount directly when
// they end in a dollar sign, and after a space otherwise. The warning names the known currencies
// and falls back to the code itself.
TEST_F(BidEntryTest, CurrencyTexts) {
  const struct {
    const char* code;
    const char* minimum;
    const char* notice;
  } cases[] = {{"USD", "(Minimum Bid: $12.50)", ""},
               {"C $", "(Minimum Bid: C $12.50)", "You are bidding in Canadian Dollars"},
               {"AU $", "(Minimum Bid: AU $12.50)", "You are bidding in Australian Dollars"},
               {"GBP", "(Minimum Bid: GBP 12.50)", "You are bidding in British Pounds"},
               {"NLG", "(Minimum Bid: NLG 12.50)", "You are bidding in Dutch Guilders"},
               {"ERO", "(Minimum Bid: ERO 12.50)", "You are bidding in European Euros"},
               {"XYZ", "(Minimum Bid: XYZ 12.50)", "You are bidding in XYZ"}};
  for (const auto& c : cases) {
    const QString code = QString::fromLatin1(c.code);
    EXPECT_EQ(BidEntryLogic::minimumBidText(code, Money::fromText(QStringLiteral("12.5"))),
              QString::fromLatin1(c.minimum));
    EXPECT_EQ(BidEntryLogic::currencyWarning(code), QString::fromLatin1(c.notice));
  }
}

// activate raises the pending-bid warning before the private-auction one. A status with blanks
// around it still counts as PENDING.
TEST_F(BidEntryTest, ActivationWarnsOfAPendingBidAndOfAPrivateAuction) {
  auction.setMyBidStatus(QStringLiteral(" PENDING "));
  auction.setHighBidder(QStringLiteral("private auction"));
  ASSERT_TRUE(open());
  logic.activate();
  ASSERT_EQ(env.messageBox.shown.size(), 2u);
  EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Pending Bid Already Set Up"));
  EXPECT_EQ(env.messageBox.shown[1].title, QStringLiteral("Private Auction"));
  EXPECT_TRUE(env.messageBox.shown[1].text.startsWith(
      QStringLiteral("This is a \"private auction\" listing.  ")));
}

// One change applied after openFilled, and whether OK should then be enabled.
struct OkRuleCase {
  const char* name;
  std::function<void(BidEntryLogic&)> change;
  bool enabled;
};

// Gives gtest the case name to print for a failing parameter.
void PrintTo(const OkRuleCase& c, std::ostream* os) { *os << c.name; }

class OkRuleTest : public BidEntryTest, public ::testing::WithParamInterface<OkRuleCase> {};

// openFilled asserts that OK is enabled, so each case shows what its one change does to that
// state.
TEST_P(OkRuleTest, EnablesOkExactlyWhenTheBidCanBeMade) {
  openFilled();
  GetParam().change(logic);
  EXPECT_EQ(view.form.okEnabled, GetParam().enabled);
}

// Midnight of the end day; one day later lies after the end.
const DateTime kDay = DateTime::fromParts(2003, 12, 9);
INSTANTIATE_TEST_SUITE_P(
    Cases, OkRuleTest,
    ::testing::Values(
        OkRuleCase{"AmountAtMinimum",
                   [](BidEntryLogic& l) { l.setText(BidEntryBox::Amount, "12.50"); }, true},
        OkRuleCase{"AmountACentBelow",
                   [](BidEntryLogic& l) { l.setText(BidEntryBox::Amount, "12.49"); }, false},
        OkRuleCase{"AmountWithGrouping",
                   [](BidEntryLogic& l) { l.setText(BidEntryBox::Amount, "1,234.50"); }, true},
        OkRuleCase{"AmountNotANumber",
                   [](BidEntryLogic& l) { l.setText(BidEntryBox::Amount, "12a"); }, false},
        OkRuleCase{"PasswordsDiffer",
                   [](BidEntryLogic& l) { l.setText(BidEntryBox::Password2, "PW"); }, false},
        OkRuleCase{"PasswordOfBlanks",
                   [](BidEntryLogic& l) {
                     // Passwords made only of blanks count as no password, even when both boxes
                     // match.
                     l.setText(BidEntryBox::Password1, "  ");
                     l.setText(BidEntryBox::Password2, "  ");
                   },
                   false},
        OkRuleCase{"NoUserId", [](BidEntryLogic& l) { l.setText(BidEntryBox::UserId, " "); },
                   false},
        OkRuleCase{"QuantityZero", [](BidEntryLogic& l) { l.setText(BidEntryBox::Quantity, "0"); },
                   false},
        OkRuleCase{"NoDelay", [](BidEntryLogic& l) { l.setText(BidEntryBox::Seconds, "0"); },
                   false},
        OkRuleCase{"OneSecondDelay",
                   [](BidEntryLogic& l) {
                     // A zero delay disables OK, and a later valid value of one second enables it
                     // again, so the refusal does not stick.
                     l.setText(BidEntryBox::Seconds, "0");
                     l.setText(BidEntryBox::Seconds, "1");
                   },
                   true},
        OkRuleCase{"NoDelayButBidNow",
                   [](BidEntryLogic& l) {
                     l.setText(BidEntryBox::Seconds, "0");
                     // Bidding now ignores the delay, so the zero left in it no longer matters.
                     l.chooseBidNow();
                   },
                   true},
        OkRuleCase{"ExactTimeASecondBeforeTheEnd",
                   [](BidEntryLogic& l) {
                     l.chooseExactTime();
                     // The time picker's value carries a fixed base date. Only its time of day is
                     // joined with the day picker's day, which defaults to the end day, so
                     // 17:59:59 is one second before the 18:00 end.
                     l.setTime(DateTime::fromParts(1899, 12, 30, 17, 59, 59));
                   },
                   true},
        OkRuleCase{"ExactTimeAtTheEnd",
                   [](BidEntryLogic& l) {
                     l.chooseExactTime();
                     // Exactly the end time is refused, because the bid must come before it.
                     l.setTime(DateTime::fromParts(1899, 12, 30, 18, 0, 0));
                   },
                   false},
        OkRuleCase{"DayPickedAfterTheEnd",
                   [](BidEntryLogic& l) {
                     l.chooseExactTime();
                     // Moving the day one past the end day puts even an early time after the end.
                     l.setDay(kDay.addDays(1));
                   },
                   false},
        OkRuleCase{"LateExactTimeIgnoredWithDelay",
                   [](BidEntryLogic& l) {
                     l.chooseExactTime();
                     l.setTime(DateTime::fromParts(1899, 12, 30, 19, 0, 0));
                     // Switching back to the delay leaves the late exact time unchecked, so it no
                     // longer blocks OK.
                     l.chooseDelay();
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// Exact time enables the pickers and disables the delay boxes and keep-default. Bid now disables
// all timing options. Going back to bid later restores the exact-time choice made before.
TEST_F(BidEntryTest, OptionRulesSwitchTheTimingControls) {
  openFilled();
  logic.chooseExactTime();
  EXPECT_TRUE(view.form.pickersEnabled);
  EXPECT_FALSE(view.form.delayEnabled);
  EXPECT_FALSE(view.form.keepDefaultEnabled);
  logic.chooseBidNow();
  EXPECT_FALSE(view.form.timingOptionsEnabled);
  EXPECT_FALSE(view.form.pickersEnabled);
  EXPECT_FALSE(view.form.delayEnabled);
  logic.chooseBidLater();  // back to the exact time that was chosen
  EXPECT_TRUE(view.form.timingOptionsEnabled);
  EXPECT_TRUE(view.form.pickersEnabled);
  logic.chooseDelay();
  EXPECT_FALSE(view.form.pickersEnabled);
  EXPECT_TRUE(view.form.delayEnabled);
  EXPECT_TRUE(view.form.keepDefaultEnabled);
}

// Text that is not a number clears a delay box, and leaving the box empty writes "0". filterKey
// returns 0 to drop a key or the key itself to let it through. A point is refused in the quantity
// but allowed in the amount, and a letter is refused in the amount.
TEST_F(BidEntryTest, DelayBoxesClearWhatIsNoNumberAndFillZeroWhenLeftEmpty) {
  openFilled();
  logic.setText(BidEntryBox::Minutes, QStringLiteral("x"));
  EXPECT_EQ(view.form.minutes, QString());
  logic.boxFocusLost(BidEntryBox::Minutes);
  EXPECT_EQ(view.form.minutes, QStringLiteral("0"));
  EXPECT_EQ(logic.filterKey(BidEntryBox::Quantity, '.', "1", false, {}), 0);
  EXPECT_EQ(logic.filterKey(BidEntryBox::Amount, '.', "1", false, {}), '.');
  EXPECT_EQ(logic.filterKey(BidEntryBox::Amount, 'a', "1", false, {}), 0);
}

// Leaving the time picker checks the exact time at once and shows the refusal, apart from the OK
// rule.
TEST_F(BidEntryTest, ExactTimeAtTheEndIsRefusedWhenTheTimePickerIsLeft) {
  openFilled();
  logic.chooseExactTime();
  logic.setTime(DateTime::fromParts(1899, 12, 30, 18, 0, 0));
  logic.timeFocusLost();
  EXPECT_FALSE(logic.timeValid());
  EXPECT_EQ(messages(), QStringList{"Invalid Bid Time Entered: Bid time must be before auction "
                                    "ends (US Pacific Coast Time)"});
}

// The total rounds half to even: 2.5 s gives 2 and 3.5 s gives 4. Fractions of larger units count
// too, so 0.5 h gives 1800. 1 h 2 m 3 s gives 3600 + 120 + 3 = 3723.
TEST_F(BidEntryTest, DelaySecondsRoundHalvesToEven) {
  const struct {
    const char* h;
    const char* m;
    const char* s;
    std::int64_t seconds;
  } cases[] = {{"0", "1", "30", 90},
               {"0.5", "0", "0", 1800},
               {"0", "0", "2.5", 2},
               {"0", "0", "3.5", 4},
               {"1", "2", "3", 3723}};
  for (const auto& c : cases) {
    EXPECT_EQ(BidEntryLogic::delaySeconds(c.h, c.m, c.s), std::optional<std::int64_t>(c.seconds))
        << c.h << c.m << c.s;
  }
}

// The delay of 1 min 30 s taken from the 18:00 end gives 17:58:30. With keep-default off no
// setting is stored, and a later bid never calls the placer.
TEST_F(BidEntryTest, LaterBidIsPendingAtTheEndMinusTheDelay) {
  openFilled();
  logic.setText(BidEntryBox::Minutes, QStringLiteral("1"));
  logic.setText(BidEntryBox::Seconds, QStringLiteral("30"));
  logic.setKeepDefault(false);
  logic.ok();
  EXPECT_EQ(auction.MyBidStatus(), QStringLiteral("PENDING"));
  EXPECT_EQ(auction.MyBidWhenToPlace(), DateTime::fromParts(2003, 12, 9, 17, 58, 30));
  EXPECT_EQ(auction.MyBidAmount(), Money::fromWhole(20));
  EXPECT_EQ(auction.MyBidUserID(), QStringLiteral("sniper"));
  EXPECT_EQ(auction.MyBidPassword(), QStringLiteral("pw"));
  EXPECT_EQ(auction.MyBidQuantity(), 1);
  EXPECT_EQ(placer.calls, 0);
  // The auctions are saved, the selected row is updated, and the auctions are saved again, in that
  // order.
  EXPECT_EQ(window.calls, (QStringList{"saveAuctions", "updateSelectedRow", "saveAuctions"}));
  EXPECT_TRUE(view.closed);
  EXPECT_TRUE(env.messageBox.shown.empty());  // interval synchronisation is on
  const QStringList log = env.logMessages();
  // The log gives the time both on the marketplace's clock and in the test environment's local
  // time.
  EXPECT_TRUE(log.contains(QStringLiteral(
      " This will be a PENDING bid to be placed at 12/9/2003 5:58:30 PM eBay time on item 3001")));
  EXPECT_TRUE(
      log.contains(QStringLiteral(" (12/10/2003 1:58:30 AM local time) in the amount of 20.00")));
  EXPECT_EQ(log.last(), QStringLiteral("Closing Bid Entry screen"));
  EXPECT_EQ(env.settings.storedKeys(), QStringList());
}

// With interval synchronisation off, OK asks a Yes/No question. Answering Yes hides the dialog,
// and the main window's last call is "Options tab 2".
TEST_F(BidEntryTest, LaterBidAsksAboutSynchronisationWhenIntervalsAreOff) {
  settings().SynchTimeAtIntervals = false;
  env.messageBox.answer = IMessageBox::Answer::Yes;
  openFilled();
  logic.chooseExactTime();
  // Only the time of day is used, so the bid falls at 17:00:05 on the end day.
  logic.setTime(DateTime::fromParts(1899, 12, 30, 17, 0, 5));
  logic.ok();
  EXPECT_EQ(auction.MyBidWhenToPlace(), DateTime::fromParts(2003, 12, 9, 17, 0, 5));
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Time Synchronization"));
  EXPECT_EQ(env.messageBox.shown[0].buttons, IMessageBox::Buttons::YesNo);
  EXPECT_TRUE(view.hidden);
  EXPECT_EQ(window.calls.last(), QStringLiteral("Options tab 2"));
}

// Keep-default is left as opened, so OK stores the delay as the new default. 7.5 s rounds half to
// even to 8, the minutes write 0, and the hours are left out.
TEST_F(BidEntryTest, KeptDefaultSnipeTimeIsStoredWhenChanged) {
  openFilled();
  logic.setText(BidEntryBox::Hours, QStringLiteral("2"));  // not part of the default
  logic.setText(BidEntryBox::Seconds, QStringLiteral("7.5"));
  logic.ok();
  EXPECT_EQ(env.settings.value("DefaultSnipeTime", "Seconds", {}), QStringLiteral("8"));
  EXPECT_EQ(env.settings.value("DefaultSnipeTime", "Minutes", {}), QStringLiteral("0"));
  EXPECT_EQ(settings().DefaultSnipeSeconds, 8);
}

// OK makes checks that the OK rule does not: a quantity above the one offered, a bid of 15000 or
// more (14999.99 passes), and a password over 50 characters (exactly 50 passes). A refused case
// shows one message, stores nothing, keeps the dialog open and focuses one box.
TEST_F(BidEntryTest, OkChecksQuantityTheBidLimitAndThePasswordLength) {
  const QString longest(50, u'p');
  const struct {
    const char* quantity;
    const char* amount;
    QString password;
    const char* message;  // empty: accepted
  } cases[] = {
      {"2", "20", "p", "Invalid Quantity: Quantity specified exceeds quantity available"},
      {"1", "15000", "p",
       "Bid is too high: Bid Warden can not place bids this high due to extra validation "
       "information that eBay requires for bids of $15,000 or higher."},
      {"1", "14999.99", "p", ""},
      // The auctions file keeps 50 characters: a longer one would be cut.
      {"1", "20", longest + u'p',
       "Password Too Long: The password is longer than 50 characters. Bid Warden keeps at most "
       "50 characters of a password with a bid, and a shortened password would be refused."},
      {"1", "20", longest, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // Several cases share an amount, so the password length is traced too.
    SCOPED_TRACE(c.password.size());
    // Each case works on a copy with its own view and message box, so results do not carry over.
    Auction a = auction;
    FakeBidEntryView v;
    RecordingMessageBox box;
    BidEntryLogic dialog(
        BidEntryDependencies{&v, &box, &placer, &reader, &window, &state().ProgramSettings});
    ASSERT_TRUE(dialog.open(a));
    dialog.setText(BidEntryBox::Quantity, c.quantity);
    dialog.setText(BidEntryBox::Amount, c.amount);
    dialog.setText(BidEntryBox::UserId, "u");
    dialog.setText(BidEntryBox::Password1, c.password);
    dialog.setText(BidEntryBox::Password2, c.password);
    dialog.ok();
    // An empty message marks a case that must be accepted.
    if (*c.message) {
      ASSERT_EQ(box.shown.size(), 1u);
      EXPECT_EQ(box.shown[0].title + ": " + box.shown[0].text, QString::fromLatin1(c.message));
      EXPECT_EQ(a.MyBidAmount(), Money());  // nothing stored
      EXPECT_FALSE(v.closed);
      EXPECT_EQ(v.focused.size(), 1u);
    } else {
      EXPECT_EQ(a.MyBidStatus(), QStringLiteral("PENDING"));
    }
  }
}

struct ImmediateCase {
  int code;
  const char* title;  // of the message
  const char* message;
  const char* status;  // afterwards ("-" unchanged)
  bool closes;
  bool saves;
};

class ImmediateBidTest : public BidEntryTest,
                         public ::testing::WithParamInterface<ImmediateCase> {};

// Bid now calls the placer once at OK, and the reader then sets a minimum of 30, as the page read
// after the attempt. Results that keep the dialog open offer "&Re-Bid" with timing disabled, show
// 30.00 and focus the amount. The exception is a bad user or password, which shows 12.50 and
// focuses the user ID.
TEST_P(ImmediateBidTest, ResultDecidesMessageStatusAndWhetherTheDialogStays) {
  const ImmediateCase& c = GetParam();
  // "-" marks an untouched status, so a case can tell whether the result wrote one.
  auction.setMyBidStatus(QStringLiteral("-"));
  placer.code = c.code;
  openFilled();
  logic.chooseBidNow();
  reader.onRead = [](Auction& a) {
    a.setMinimumBid(Money::fromWhole(30));
  };  // the page after the attempt
  logic.ok();
  EXPECT_EQ(placer.calls, 1);
  EXPECT_EQ(logic.lastResult(), std::optional<int>(c.code));
  if (*c.message) {
    ASSERT_EQ(env.messageBox.shown.size(), 1u);
    EXPECT_EQ(env.messageBox.shown[0].title, QString::fromLatin1(c.title));
    EXPECT_EQ(env.messageBox.shown[0].text, QString::fromLatin1(c.message));
  } else {
    EXPECT_TRUE(env.messageBox.shown.empty());
  }
  EXPECT_EQ(auction.MyBidStatus(), QString::fromLatin1(c.status));
  EXPECT_EQ(view.closed, c.closes);
  EXPECT_EQ(window.calls.contains(QStringLiteral("saveAuctions")), c.saves);
  EXPECT_FALSE(view.busy);
  if (!c.closes) {
    EXPECT_EQ(view.form.okCaption, QStringLiteral("&Re-Bid"));
    EXPECT_TRUE(view.form.controlsEnabled);
    EXPECT_FALSE(view.form.timingOptionsEnabled);
    if (c.code == BidResult::BadUserOrPassword) {
      EXPECT_EQ(view.form.amount, QStringLiteral("12.50"));
      EXPECT_EQ(view.focused.back(), BidEntryBox::UserId);
    } else {
      EXPECT_EQ(view.form.amount, QStringLiteral("30.00"));
      EXPECT_EQ(view.form.minimumBidText, QStringLiteral("(Minimum Bid: $30.00)"));
      EXPECT_EQ(view.focused.back(), BidEntryBox::Amount);
    }
  }
}

// A high bidder (1) sets PLACED and closes. Ended auctions (7, 8) write OUTBID, and a blocked
// bidder (11) writes BIDDER BLOCKED. Codes 6, 9 and 10 close and save. Code 0 shows nothing and
// closes.
INSTANTIATE_TEST_SUITE_P(
    EveryResult, ImmediateBidTest,
    ::testing::Values(
        ImmediateCase{1, "Bid Warden", "Bid successfully placed - You are the high bidder!",
                      "PLACED", true, false},
        ImmediateCase{2, "Bid Warden", "Bid successfully placed but you were immediately outbid.",
                      "-", false, false},
        ImmediateCase{3, "Bid Warden", "Bid successfully place but the reserve was not met.", "-",
                      false, false},
        ImmediateCase{4, "Bid Warden",
                      "Bid placement failed due to unknown user or incorrect password", "-", false,
                      false},
        ImmediateCase{5, "Bid Warden",
                      "Bid placement failed due to invalid bid amount.  This is usually due to a "
                      "bid below next bid "
                      "increment.",
                      "-", false, false},
        ImmediateCase{6, "Bid Warden",
                      "Bid placement failed due to passed userid is not registered.", "-", true,
                      true},
        ImmediateCase{7, "Bid Warden",
                      "Bid placement failed because the auction has already ended.", "OUTBID", true,
                      false},
        ImmediateCase{8, "Bid Warden",
                      "Bid placement failed because the auction has ended early with a \"Buy It "
                      "Now\" purchase.",
                      "OUTBID", true, false},
        ImmediateCase{
            9, "Connection Problem",
            "Unable to place bid. Your computer does not appear to be connected to the Internet.",
            "-", true, true},
        ImmediateCase{10, "Bid Warden", "Bid placement failed due to an unknown error", "-", true,
                      true},
        ImmediateCase{11, "Bid Warden",
                      "Bid placement failed because the seller has blocked this bidder from "
                      "bidding on their auctions.",
                      "BIDDER BLOCKED", true, false},
        ImmediateCase{0, "", "", "-", true, false}),
    [](const auto& info) { return "Result" + std::to_string(info.param.code); });

// While the row is updated after a bid, AlertNone is forced on so the update raises no alert, and
// its earlier value comes back afterwards.
TEST_F(BidEntryTest, RowUpdateAfterAHighBidRaisesNoAlertAndSettingsComeBack) {
  // AlertNone is shared state, so starting from false shows both the change during the update and
  // the restore.
  settings().AlertNone = false;
  bool alertNoneDuringUpdate = false;
  window.duringRowUpdate = [&] { alertNoneDuringUpdate = settings().AlertNone; };
  openFilled();
  logic.chooseBidNow();
  logic.ok();
  EXPECT_TRUE(alertNoneDuringUpdate);
  EXPECT_FALSE(settings().AlertNone);
}

// Cancel after a full form closes the dialog and leaves the amount and status empty.
TEST_F(BidEntryTest, CancelStoresNothing) {
  openFilled();
  logic.cancel();
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(auction.MyBidAmount(), Money());
  EXPECT_EQ(auction.MyBidStatus(), QString());
}

}  // namespace
}  // namespace bw::test
