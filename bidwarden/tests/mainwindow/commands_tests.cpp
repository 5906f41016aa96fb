/*
 * Tests of the main window's command rules: which row commands are enabled for a given row, list
 * and moment; how typed or pasted text becomes the item-number box text; the texts of the add,
 * delete, bid-refusal and bid-status messages; clearing a pending bid; and URL menu captions. Row
 * states are checked against auctions added through MainWindowFixture, while the message tests
 * build bare Auction objects under a TestEnvironment. Table-driven cases pass their name to
 * SCOPED_TRACE so a failing row can be told apart.
 */
#include <gtest/gtest.h>
#include "MainWindowTestSupport.h"
#include "bidding/SnipeScheduler.h"
#include "core/MyDictionary.h"
#include "mainwindow/Commands.h"
#include "time/MarketTime.h"

namespace bw::test {
namespace {

// Dereferences fromDouble's optional without a check, so it is only given values the tests expect
// to convert.
Money dollars(double value) { return *Money::fromDouble(value); }

TEST(CommandStatesTest, RuleCases) {
  MainWindowFixture f;
  f.add(QStringLiteral("1001"), [](Auction& a) {
    a.setMyBidStatus(QStringLiteral(" PENDING "));
    a.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM"));
  });
  f.add(QStringLiteral("1002"),
        [](Auction& a) { a.setEndTime(QStringLiteral("12/1/2003 10:00:00 AM")); });
  f.add(QStringLiteral("1003"),
        [](Auction& a) { a.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM")); });
  // now falls between the two end times, so 1002 has already ended while 1001 and 1003 are still
  // running.
  const DateTime now = DateTime::fromParts(2003, 12, 9, 10, 16, 5);
  Auctions empty;

  // An empty optional: the expected state for a command the rule leaves undecided.
  const std::optional<bool> keep;
  struct Case {
    const char* name;
    const char* number;
    const char* timeRemaining;
    Auctions* list;
    CommandStates expected;
  } cases[] = {
      // cancel, view, bid, profit, open, delete, update, notes
      {"heading row", "", "", f.list.get(), {false, false, false, false, true, true, true, true}},
      {"heading row, empty list",
       "Item #",
       "",
       &empty,
       {false, false, false, false, false, false, false, false}},
      {"empty list", "1001", "", &empty, {false, false, false, false, false, false, keep, false}},
      {"pending, running",
       "1001",
       "2 days",
       f.list.get(),
       {true, true, true, true, true, true, true, true}},
      {"past its end time",
       "1002",
       "1 min",
       f.list.get(),
       {false, false, false, true, true, true, false, true}},
      {"item ended text",
       "1003",
       " Item Ended ",
       f.list.get(),
       {false, false, false, true, true, true, false, true}},
      {"auction ended text",
       "1003",
       "Auction Ended",
       f.list.get(),
       {false, false, false, true, true, true, false, true}},
  };
  // The heading row enables only the whole-list commands while the list has items. An empty list
  // disables everything except update, which stays undecided. A row past its end time, or one
  // whose time remaining says it ended (padded or not), loses cancel, view, bid and update but
  // keeps profit tracking, open, delete and notes. A padded PENDING status still counts as
  // pending.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnableDisableRowOptions(QString::fromLatin1(c.number),
                                      QString::fromLatin1(c.timeRemaining), c.list, now),
              c.expected);
  }
}

TEST(CommandStatesTest, ViewBidStatusForPendingOrARecordedSnipe) {
  MainWindowFixture f;
  for (const char* number : {"1001", "1002"})
    f.add(QString::fromLatin1(number), [&](Auction& a) {
      // number[3] is the last digit, so 1001 is pending and 1002 is outbid.
      a.setMyBidStatus(QString::fromLatin1(number[3] == '1' ? "PENDING" : "OUTBID"));
      a.setEndTime(QStringLiteral("12/31/2030 10:00:00 AM"));
    });
  const DateTime now = DateTime::fromParts(2003, 12, 9, 10, 16, 5);
  struct Case {
    const char* number;
    bool recorded;
    bool view, cancel;
  } cases[] = {
      {"1001", false, true, true},    // pending: as before
      {"1001", true, true, true},     // pending again after an earlier snipe
      {"1002", true, true, false},    // placed: its record can be read
      {"1002", false, false, false},  // no record (e.g. after a restart)
  };
  // The last argument says whether a snipe record exists: view bid status is expected on for a
  // pending bid or a recorded one, and cancel only for a pending bid.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.number) + (c.recorded ? " recorded" : ""));
    const CommandStates s = EnableDisableRowOptions(
        QString::fromLatin1(c.number), QStringLiteral("2 days"), f.list.get(), now, c.recorded);
    EXPECT_EQ(s.viewBidStatus, c.view);
    EXPECT_EQ(s.cancelPendingBid, c.cancel);
  }
}

TEST(CommandStatesTest, EndTimeThatIsNoDateStopsTheRuleAndLogs) {
  MainWindowFixture f;
  f.add(QStringLiteral("1001"), [](Auction& a) { a.setEndTime(QStringLiteral("soon")); });
  // An end time that does not parse leaves bid, update and delete undecided while profit tracking
  // is on, and an error line is expected in the log.
  const CommandStates s = EnableDisableRowOptions(QStringLiteral("1001"), QStringLiteral("2 days"),
                                                  f.list.get(), MarketplaceNow());
  EXPECT_EQ(s.profitTracking, true);
  EXPECT_EQ(s.bid, std::nullopt);
  EXPECT_EQ(s.updateSelected, std::nullopt);
  EXPECT_EQ(s.deleteRows, std::nullopt);
  EXPECT_TRUE(f.env.logMessages().contains(QStringLiteral("ERROR: 13 Type mismatch")));
}

TEST(ItemNumberBox, PastedAddressesAndNonNumbers) {
  struct Case {
    const char* typed;
    const char* box;
  } cases[] = {
      {"1234567890", "1234567890"},
      {"http://cgi.example.test/ws/eBayISAPI.dll?ViewItem&item=1234567890&rd=1", "1234567890"},
      {"HTTP://host/x?ITEM=42", "42"},
      {"http://host/ViewItem?id=1234567890", ""},
      {"http://host/x?item=&rd=1", ""},
      {"12ab", ""},
      {"", ""},
  };
  // A bare number passes through. An address yields the value of its item parameter, matched
  // regardless of case. An address without that parameter, an empty item value, mixed text or
  // empty input gives an empty box.
  for (const Case& c : cases)
    EXPECT_EQ(itemNumberBoxText(QString::fromLatin1(c.typed)), QString::fromLatin1(c.box))
        << c.typed;
}

TEST(CommandMessages, AddAndDeleteTexts) {
  EXPECT_EQ(alreadyLoadedMessage(QStringLiteral("1234")).text,
            QStringLiteral("Auction 1234 is already loaded"));
  EXPECT_EQ(deleteConfirmation({QStringLiteral("1")}, QStringLiteral("Lamp")).text,
            QStringLiteral("Are you sure you wish to delete item 1 - Lamp?"));
  // Several items list their numbers comma-separated and leave out the title that a single item
  // shows.
  const MessageSpec many = deleteConfirmation({"1", "2", "3"}, QStringLiteral("Lamp"));
  EXPECT_EQ(many.text,
            QStringLiteral("Are you sure you wish to delete the following items: 1, 2, 3?"));
  EXPECT_EQ(many.buttons, IMessageBox::Buttons::YesNo);
  EXPECT_EQ(many.title, QStringLiteral("Delete Confirmation"));
}

TEST(CommandMessages, BidRefusals) {
  TestEnvironment env;
  struct Case {
    const char* name;
    std::function<void(Auction&)> shape;
    const char* title;  // "" when the dialog may open
  } cases[] = {
      {"ordinary", [](Auction& a) { a.setMinimumBid(dollars(14999.99)); }, ""},
      {"fixed price", [](Auction& a) { a.setEBayNonAuctionItem(true); },
       "Fixed Price Listings Don't Accept \"Bids\""},
      {"minimum bid 15000", [](Auction& a) { a.setMinimumBid(dollars(15000)); },
       "Minimum Bid Too High"},
      {"foreign price above 15000 dollars", [](Auction& a) { a.setPriceInUSD(dollars(15000.01)); },
       "Minimum Bid Too High"},
  };
  // At the boundary, a minimum bid of 14999.99 is allowed while 15000 is refused, and a USD price
  // just above 15000 is refused with the same title; a fixed-price listing gets its own title.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Auction a;
    c.shape(a);
    const std::optional<MessageSpec> refusal = bidRefusal(a);
    EXPECT_EQ(refusal ? refusal->title : QString(), QString::fromLatin1(c.title));
  }
}

TEST(CommandMessages, BidStatusDurations) {
  TestEnvironment env;
  struct Case {
    int secondsBeforeEnd;
    const char* ending;
  } cases[] = {
      {330, "exactly 5 minutes and 30 seconds before the auction ends) using eBay user ID bob."},
      {65, "exactly 1 minute and 5 seconds before the auction ends) using eBay user ID bob."},
      {93600, "exactly 1 Day, 2 hours, 0 seconds before the auction ends using eBay user ID bob."},
      {7, "exactly 7 seconds before the auction ends using eBay user ID bob."},
  };
  // Only the text's ending is checked. 330 s reads as 5 minutes and 30 seconds, and 93600 s reads
  // as 1 day and 2 hours (86400 + 7200). The 330 and 65 cases end after a closing parenthesis; the
  // 7 and 93600 cases do not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsBeforeEnd);
    Auction a;
    a.setDescription(QStringLiteral("Lamp"));
    a.setAuctionCurrency(QStringLiteral("USD"));
    a.setMyBidAmount(dollars(12.5));
    a.setMyBidUserID(QStringLiteral("bob"));
    a.setQuantity(1);
    const DateTime end = DateTime::fromParts(2003, 12, 12, 18, 30, 0);
    a.setEndTime(end.toText());
    a.setMyBidWhenToPlace(end.addSeconds(-c.secondsBeforeEnd));
    // Passing -3 makes the local time shown three hours later than the marketplace time, as the
    // next test spells out.
    const MessageSpec m = bidStatusMessage(a, -3);
    EXPECT_TRUE(m.text.endsWith(QString::fromLatin1(c.ending))) << m.text.toStdString();
    EXPECT_EQ(m.title, QStringLiteral("Pending Bid Status: \"Lamp\""));
  }
}

TEST(CommandMessages, BidStatusStartAndQuantity) {
  TestEnvironment env;
  Auction a;
  a.setAuctionCurrency(QStringLiteral("USD"));
  a.setMyBidAmount(dollars(1234.5));
  a.setMyBidUserID(QStringLiteral("bob"));
  a.setQuantity(5);
  a.setMyBidQuantity(2);
  const DateTime when = DateTime::fromParts(2003, 12, 12, 18, 29, 50);
  a.setMyBidWhenToPlace(when);
  a.setEndTime(when.addSeconds(10).toText());
  const QString text = bidStatusMessage(a, -3).text;
  // The amount 1234.5 is expected as $1,234.50, and a bid quantity of 2 on a quantity-5 auction
  // adds the quantity clause at the end.
  EXPECT_TRUE(text.startsWith(
      QStringLiteral(
          "A maximum bid of $1,234.50 will be placed on this auction on Friday, December 12 "
          "at 6:29:50 PM US West Coast Time (") +
      when.addSeconds(3 * 3600).toText() + QStringLiteral(" local time) exactly 10 seconds")))
      << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral(" for a quantity of 2 using eBay user ID bob.")));
}

// The program's clock runs ahead of the computer's by its correction; the
// local time shown is the one the computer's own clock will read.
TEST(CommandMessages, BidStatusLocalTimeIsOnTheComputersOwnClock) {
  TestEnvironment env;
  Auction a;
  a.setAuctionCurrency(QStringLiteral("USD"));
  a.setMyBidUserID(QStringLiteral("bob"));
  a.setQuantity(1);
  const DateTime when = DateTime::fromParts(2003, 12, 12, 18, 29, 50);
  a.setMyBidWhenToPlace(when);
  a.setEndTime(when.addSeconds(10).toText());
  const struct {
    std::int64_t correctionMs;
    int shiftSeconds;
  } cases[] = {{0, 0}, {7000, -7}, {7499, -7}, {7500, -8}, {-7000, 7}, {-400, 0}};
  // The correction appears rounded to the nearest second and taken off the local time: 7499 ms
  // shifts it by -7 s, 7500 ms by -8 s, and -400 ms rounds to no shift.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.correctionMs);
    const QString local = when.addSeconds(3 * 3600 + c.shiftSeconds).toText();
    EXPECT_TRUE(bidStatusMessage(a, -3, nullptr, c.correctionMs)
                    .text.contains(QStringLiteral(" US West Coast Time (") + local +
                                   QStringLiteral(" local time)")));
  }
}

TEST(CommandMessages, BidStatusWithASnipeRecord) {
  TestEnvironment env;
  SnipeRecord record;
  record.number = QStringLiteral("7");
  record.plannedSecond = DateTime::fromParts(2026, 12, 11, 5, 59, 52);
  record.plannedLocalMs = 1000;
  // Against plannedLocalMs 1000, a first timing of 1030 reads as "left 30 ms after its second",
  // and a second of 1150 as "answered 120 ms after it left".
  record.timings = {1030, 1150, 0, 0};
  record.code = 3;
  Auction a;
  a.setDescription(QStringLiteral("Lamp"));
  a.setAuctionCurrency(QStringLiteral("USD"));
  a.setMyBidUserID(QStringLiteral("bob"));
  a.setQuantity(1);
  const DateTime when = DateTime::fromParts(2026, 12, 12, 18, 29, 50);
  a.setMyBidWhenToPlace(when);
  a.setEndTime(when.addSeconds(10).toText());

  // Placed (here out-bid): the record and the status, under its own title.
  a.setMyBidStatus(QStringLiteral("OUTBID"));
  const MessageSpec placed = bidStatusMessage(a, -3, &record);
  EXPECT_EQ(placed.title, QStringLiteral("Snipe Record: \"Lamp\""));
  EXPECT_EQ(placed.text, QStringLiteral("Snipe of auction 7 planned for 2026/12/11 05:59:52: "
                                        "make-bid left 30 ms after its second, answered 120 ms "
                                        "after it left; result 3.\n\nBid status now: OUTBID."));

  // Pending again: the plan stays as it was, the earlier record below it.
  a.setMyBidStatus(QStringLiteral("PENDING"));
  const MessageSpec pending = bidStatusMessage(a, -3, &record);
  EXPECT_EQ(pending.title, QStringLiteral("Pending Bid Status: \"Lamp\""));
  // The pending text is the plain status message followed by the record's text, so the record adds
  // to the plan without changing it.
  EXPECT_EQ(pending.text, bidStatusMessage(a, -3).text + QStringLiteral("\n\nLast snipe: ") +
                              snipeRecordText(record) + QStringLiteral("."));
}

TEST(CommandRules, CancelPendingBidClearsTheBid) {
  Auction a;
  a.setMyBidStatus(QStringLiteral("PENDING"));
  a.setMyBidAmount(dollars(5));
  a.setMyBidPassword(QStringLiteral("pw"));
  a.setMyBidUserID(QStringLiteral("bob"));
  a.setMyBidQuantity(3);
  a.setMyBidWhenToPlace(DateTime::fromParts(2003, 1, 1));
  // After clearing, the when-to-place time is farFuture rather than empty, and every other bid
  // field returns to its default.
  clearPendingBid(a);
  EXPECT_EQ(a.MyBidStatus(), QString());
  EXPECT_EQ(a.MyBidAmount(), Money());
  EXPECT_EQ(a.MyBidPassword(), QString());
  EXPECT_EQ(a.MyBidUserID(), QString());
  EXPECT_EQ(a.MyBidQuantity(), 0);
  EXPECT_EQ(a.MyBidWhenToPlace(), DateTime::farFuture());
}

TEST(CommandRules, UrlMenuCutsAddressesOfAHundredCharacters) {
  MyDictionary urls;
  const QString of99 = QStringLiteral("http://h/") + QString(90, QLatin1Char('a'));
  const QString of100 = of99 + QStringLiteral("b");
  urls.Add(QStringLiteral("short"), of99);
  urls.Add(QStringLiteral("long"), of100 + QStringLiteral("cdef"));
  urls.Add(QStringLiteral("exact"), of100);
  // of99 has 9 + 90 = 99 characters and of100 has 100. Addresses of 100 or more characters are
  // expected cut to 100 plus "...", shorter ones shown whole, each followed by three spaces and
  // its key in parentheses, in the order added.
  EXPECT_EQ(urlMenuCaptions(urls), (QStringList{of99 + QStringLiteral("   (short)"),
                                                of100 + QStringLiteral("...   (long)"),
                                                of100 + QStringLiteral("...   (exact)")}));
  EXPECT_TRUE(urlMenuCaptions(MyDictionary{}).isEmpty());
}

}  // namespace
}  // namespace bw::test
