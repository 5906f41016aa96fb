/*
 * Tests how a saved or fetched item page is read into an Auction record. ReadItemPage and
 * applyItemPage do the reading, DecodeTitle cleans titles, and UpdateAuctionData drives the fake
 * HTTP queue. Each test first creates a TestEnvironment, which holds the locale, log, settings and
 * fake HTTP. It then adjusts the shared state() or settings, presets stored fields on an Auction
 * and reads a page. Last, it checks the written fields, the bids change flag and the log. Several
 * tests take a saved page and alter one piece of text, to isolate a single reading rule.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <optional>

#include "ReaderTestSupport.h"
#include "core/DateReader.h"
#include "core/Money.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "model/IProfitCalculator.h"
#include "model/ItemPageReader.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

using test::TestEnvironment;

// The same address goes to every read, so each expected failure message below embeds it after
// "Problem getting auction data from".
const QString kAddress = QStringLiteral("http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=1");

// Amounts are always parsed with the US locale, even in the de_DE run, so expected values like
// "1234.5" are written once and compared as Money, not as locale text.
Money money(const char* text) { return Money::fromText(QLatin1String(text), LocaleInfo::enUS()); }

// profit defaults to nullptr; only the profit-order test passes a calculator, to see whether and
// when it is called.
bool readSaved(Auction& auction, const char* page, IProfitCalculator* profit = nullptr) {
  return ReadItemPage(auction, test::savedPage(page), kAddress, profit);
}

// What a saved page must give, field by field; nullptr: not checked.
struct PageCase {
  // The saved page's file name; test::itemNumberOf derives the record's number from it, so the
  // item check on the page passes.
  const char* page;
  bool result;
  const char* description;
  const char* price;
  const char* priceInUsd;
  const char* minimumBid;
  // -1 is expected for the fixed-price page.
  int bids;
  const char* currency;
  const char* timeRemaining;  // en_US form
  int quantity;
  const char* seller;
  const char* highBidder;
  const char* reserve;
  // Compared after readDate parses the stored end text in the run's locale, because that text's
  // format differs between locales.
  DateTime end;
  bool nonAuction;
  const char* category;
};

DateTime at(int y, int m, int d, int h, int mi, int s) {
  return DateTime::fromParts(y, m, d, h, mi, s);
}

// One row per saved page, and every row expects the read to succeed; the failure cases are in the
// tests below.
const PageCase kPages[] = {
    {"auction_running.htm", true, "Vintage brass lamp & shade", "1234.5", "1234.5", "1259.5", 12,
     "USD", "2 days 3 hours +", 1, "brassworks", "lampfan", "RESERVE MET",
     at(2003, 12, 9, 18, 16, 5), false, ""},
    {"auction_no_bids.htm", true, "Box of old postcards", "25", "25", "25", 0, "USD",
     "6 days 22 hours", 1, "cardshop", "", "", at(2003, 12, 10, 9, 0, 0), false, ""},
    {"auction_reserve_not_met.htm", true, "Vintage brass lamp & shade", "80", "80", "82.5", 3,
     "USD", "2 days 3 hours +", 1, "brassworks", "wattsup", "RESERVE NOT MET",
     at(2003, 12, 9, 18, 16, 5), false, ""},
    {"auction_gbp.htm", true, "Teapot, Victorian", "12.5", "23.1", "13", 4, "GBP",
     "2 days 3 hours +", 1, "brassworks", "lampfan", "", at(2003, 12, 9, 18, 16, 5), false, ""},
    {"auction_multi_quantity.htm", true, "Ten blank cassettes", "2", "2", "2.25", 7, "USD",
     "2 days 3 hours +", 10, "brassworks", "See winning bidders list", "",
     at(2003, 12, 9, 18, 16, 5), false, ""},
    {"fixed_price.htm", true, "Guitar strings, 3 sets", "14.95", "14.95", "14.95", -1, "USD",
     "9 days 17 hours", 10, "stringshop", "", "", at(2003, 12, 20, 12, 0, 0), true, ""},
    {"bin_purchased.htm", true, "Pocket watch", "150", "150", "0", 1, "USD", "Item Ended", 1,
     "timekeeper", "quickbuyer", "", at(2003, 12, 9, 10, 0, 0), false, ""},
    {"motors.htm", true, "1967 Ford Mustang", "8500", "8500", "8600", 21, "USD", "2 days 3 hours +",
     1, "brassworks", "carnut", "RESERVE NOT MET", at(2003, 12, 9, 18, 16, 5), false, "M"},
    {"live.htm", true, "Oil painting, harbour", "400", "400", "425", 5, "USD",
     "12/12/03 16:30:00 PST", 1, "brassworks", "artlover", "", at(2003, 12, 12, 16, 30, 0), false,
     ""},
    {"ended_won.htm", true, "Model railway set", "310", "310", "0", 17, "USD", "Item Ended", 1,
     "brassworks", "myself", "RESERVE MET", at(2003, 12, 8, 20, 0, 0), false, ""},
};

// The parameter is a locale name; the suite is instantiated for en_US and de_DE.
class SavedPages : public ::testing::TestWithParam<std::string> {};

TEST_P(SavedPages, EveryFieldHoldsWhatThePageSays) {
  const LocaleInfo locale = test::localeNamed(GetParam());
  // The environment takes the same locale that readDate uses below, so the reader writes and the
  // check parses in one format.
  TestEnvironment env(locale);
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    Auction auction;
    auction.setNumber(test::itemNumberOf(c.page));
    EXPECT_EQ(readSaved(auction, c.page), c.result);
    EXPECT_EQ(auction.Description(), QString::fromUtf8(c.description));
    EXPECT_EQ(auction.CurrentPrice(), money(c.price));
    EXPECT_EQ(auction.PriceInUSD(), money(c.priceInUsd));
    EXPECT_EQ(auction.MinimumBid(), money(c.minimumBid));
    EXPECT_EQ(auction.Bids(), c.bids);
    EXPECT_EQ(auction.AuctionCurrency(), QLatin1String(c.currency));
    QString timeRemaining = QLatin1String(c.timeRemaining);
    // Only a time-left given as a date (the live page) differs by locale; for every other row this
    // replace finds nothing and changes nothing.
    if (GetParam() == "de_DE")
      timeRemaining.replace(QStringLiteral("12/12/03"), QStringLiteral("12.12.03"));
    EXPECT_EQ(auction.TimeRemaining(), timeRemaining);
    EXPECT_EQ(auction.Quantity(), c.quantity);
    EXPECT_EQ(auction.Seller(), QLatin1String(c.seller));
    EXPECT_EQ(auction.HighBidder(), QLatin1String(c.highBidder));
    EXPECT_EQ(auction.ReserveStatus(), QLatin1String(c.reserve));
    // On failure, the raw end text is streamed so the unparsable or wrong form can be seen.
    EXPECT_EQ(readDate(auction.EndTime(), locale), std::optional<DateTime>(c.end))
        << auction.EndTime().toStdString();
    EXPECT_EQ(auction.EBayNonAuctionItem(), c.nonAuction);
    EXPECT_EQ(auction.EBayAuctionCategory(), QLatin1String(c.category));
    // A single read never marks the fixed-price final refresh as done.
    EXPECT_FALSE(auction.EBayNonAuctionFinalRefreshDone());
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, SavedPages, ::testing::Values("en_US", "de_DE"),
                         test::LocaleName());

// Pages after which the read fails and the record stays as it was.
TEST(ItemPageReader, PagesWithoutAPriceLeaveTheRecordUnchanged) {
  TestEnvironment env;
  // Each case gives the page and the message expected as the last log line; the earlier lines are
  // not checked.
  struct Case {
    const char* name;
    QString page;
    const char* lastLog;
  } cases[] = {
      {"no answer", QString(), "Unable to find price for eBay auction #3052871342"},
      {"pound sign only",
       test::savedPage("auction_pound_sign.htm").replace("3052871346", "3052871342"),
       "Unable to find price for eBay auction #3052871342"},
      {"another item's page", test::savedPage("auction_gbp.htm"),
       "Problem getting auction data from http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=1: "
       "the page is of item 3052871345, not 3052871342"},
      {"firewall", test::savedPage("firewall.htm"),
       "Problem getting auction data from http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=1: "
       "Possible Firewall Error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Auction auction;
    auction.setNumber(QStringLiteral("3052871342"));
    // A preset description and price let the test see that a failed read writes neither.
    auction.setDescription(QStringLiteral("kept"));
    auction.setCurrentPrice(money("5"));
    EXPECT_FALSE(ReadItemPage(auction, c.page, kAddress));
    EXPECT_EQ(auction.Description(), QStringLiteral("kept"));
    EXPECT_EQ(auction.CurrentPrice(), money("5"));
    EXPECT_EQ(env.logMessages().back(), QLatin1String(c.lastLog));
  }
}

TEST(ItemPageReader, AnEmptyPageLogsEachMissingField) {
  TestEnvironment env;
  Auction auction;
  // The number carries spaces, yet each message shows "77", so it is trimmed before use. The
  // expected order (close time, description, price) is the order in which the reader looks for
  // these fields.
  auction.setNumber(QStringLiteral(" 77 "));
  EXPECT_FALSE(ReadItemPage(auction, QString(), kAddress));
  EXPECT_EQ(env.logMessages(), (QStringList{
                                   "Unable to find close time for eBay auction #77",
                                   "Unable to find description for eBay auction #77",
                                   "Unable to find price for eBay auction #77",
                               }));
}

// An invalid item's page resets the record to a marked state: the special description, zero price,
// bids and quantity, and "N/A" time left. The read still returns false.
TEST(ItemPageReader, AnInvalidItemIsMarkedAndFails) {
  TestEnvironment env;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871399"));
  auction.setCurrentPrice(money("12"));
  auction.setBids(4);
  auction.setQuantity(2);
  EXPECT_FALSE(readSaved(auction, "invalid.htm"));
  EXPECT_EQ(auction.Description(), QLatin1String(kInvalidAuctionDescription));
  EXPECT_EQ(auction.CurrentPrice(), Money());
  EXPECT_EQ(auction.Bids(), 0);
  EXPECT_EQ(auction.Quantity(), 0);
  EXPECT_EQ(auction.TimeRemaining(), QStringLiteral("N/A"));
  // The end is the present local time (the test clock's).
  EXPECT_EQ(readDate(auction.EndTime()), std::optional<DateTime>(at(2003, 12, 9, 18, 16, 5)));
}

// The decoded-ampersand case passes only because &amp; is replaced after the numeric references;
// otherwise "&amp;#39;" would become an apostrophe. &#160; becomes a space that is then trimmed,
// and a reference missing from the decoder's list is left as written.
TEST(ItemPageReader, TitleReferencesAreDecodedWithAmpersandLast) {
  const struct {
    const char* title;
    const char* decoded;
  } cases[] = {
      {"Tom&#39;s &#34;big&#34; lamp", "Tom's \"big\" lamp"},
      {"Lamp &amp;#39; shade", "Lamp &#39; shade"},  // hidden behind &amp; it stays
      {"&#163;5 &#189; off &#176;C", "\u00a35 \u00bd off \u00b0C"},
      {"  &#160;Padded&#160;  ", "Padded"},
      {"&#8364; not in the list", "&#8364; not in the list"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DecodeTitle(QString::fromUtf8(c.title)), QString::fromUtf8(c.decoded));
}

// Saved page with one text replaced, for the rules a whole page shows best.
QString runningPageWith(const QString& from, const QString& to) {
  QString page = test::savedPage("auction_running.htm");
  EXPECT_TRUE(page.contains(from)) << from.toStdString();
  return page.replace(from, to);
}

// The read writes fields in order and stops at the first value that does not convert. Description,
// price and USD price are overwritten, while the minimum bid, bids and time left keep their stored
// values. The last log entry is "Type mismatch".
TEST(ItemPageReader, AFailedConversionKeepsWhatWasWrittenBeforeIt) {
  TestEnvironment env;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871342"));
  auction.setMinimumBid(money("1"));
  auction.setBids(2);
  auction.setTimeRemaining(QStringLiteral("old"));
  // No minimum bid (not even the one in the description, which the first
  // attempt may reach) and no increment: the read writes up to the minimum
  // bid, which does not convert.
  QString page = runningPageWith(QStringLiteral("Minimum bid:"), QStringLiteral("Lowest:"));
  page.replace(QStringLiteral("Bid increment:"), QStringLiteral("Step:"));
  EXPECT_FALSE(ReadItemPage(auction, page, kAddress));
  EXPECT_EQ(auction.Description(), QStringLiteral("Vintage brass lamp & shade"));
  EXPECT_EQ(auction.CurrentPrice(), money("1234.5"));
  EXPECT_EQ(auction.PriceInUSD(), money("1234.5"));
  EXPECT_EQ(auction.MinimumBid(), money("1"));
  EXPECT_EQ(auction.Bids(), 2);
  EXPECT_EQ(auction.TimeRemaining(), QStringLiteral("old"));
  const QStringList log = env.logMessages();
  EXPECT_TRUE(log.contains(QStringLiteral("Unable to find min bid for eBay auction #3052871342")));
  EXPECT_EQ(log.back(),
            QStringLiteral("Problem getting auction data from ") + kAddress + ": Type mismatch");
}

TEST(ItemPageReader, BrokenPagesNeverCrashNorHalfConvert) {
  // The de_DE locale is used on purpose; the check below guards against an amount read with the
  // wrong separators, which could come out a thousand times too large.
  TestEnvironment env(LocaleInfo::deDE());
  const QString full = test::savedPage("auction_running.htm");
  QList<QString> pages;
  // The broken pages are every prefix of the saved page, cut every 97 characters and starting with
  // the empty page.
  for (qsizetype cut = 0; cut < full.size(); cut += 97) pages.push_back(full.left(cut));
  // The fixed seed makes the 20 noise pages the same on every run; each holds 3000 characters from
  // code 1 to 255.
  QRandomGenerator random(1234);
  for (int i = 0; i < 20; ++i) {
    QString noise;
    for (int k = 0; k < 3000; ++k) noise.append(QChar(char16_t(random.bounded(1, 256))));
    pages.push_back(noise);
  }
  for (const QString& page : pages) {
    Auction auction;
    auction.setNumber(QStringLiteral("1"));
    // The return value is ignored, because only crashes and partly converted amounts matter here.
    ReadItemPage(auction, page, kAddress);
    // Whatever was written reads back as what the page said, never as a
    // thousandfold or partial amount.
    EXPECT_TRUE(auction.CurrentPrice() == Money() || auction.CurrentPrice() == money("1234.5"))
        << auction.CurrentPrice().toText().toStdString();
  }
}

// The saved running page reads price 1234.5, 12 bids and quantity 1. The flag is set when any of
// these differs from the stored value. A stored price of zero counts as a first read and raises no
// flag, and SuppressChangeFlags blocks the flag even when values differ.
TEST(ItemPageReader, ChangeFlagFollowsBidsPriceAndQuantity) {
  const struct {
    const char* name;
    const char* storedPrice;
    int storedBids;
    int storedQuantity;
    bool suppress;
    bool flagged;
  } cases[] = {
      {"nothing changed", "1234.5", 12, 1, false, false},
      {"new bid", "1234.5", 11, 1, false, true},
      {"new price", "1200", 12, 1, false, true},
      {"new quantity", "1234.5", 12, 2, false, true},
      {"first read: no stored price", "0", 0, 0, false, false},
      {"suppressed at start-up", "1200", 11, 1, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnvironment env;
    state().SuppressChangeFlags = c.suppress;
    Auction auction;
    auction.setNumber(QStringLiteral("3052871342"));
    auction.setCurrentPrice(money(c.storedPrice));
    auction.setBids(static_cast<std::int16_t>(c.storedBids));
    auction.setQuantity(c.storedQuantity);
    EXPECT_TRUE(readSaved(auction, "auction_running.htm"));
    EXPECT_EQ(auction.BidsChangeFlag(), c.flagged);
  }
}

// A win flags the record even with SuppressChangeFlags set. The winner must equal the default ID
// or the record's own bid ID (the latter is trimmed, as " myself " shows). The match is
// case-sensitive, and the stored time left must not already say the item ended.
TEST(ItemPageReader, AWinIsFlaggedEvenDuringTheStartupRefresh) {
  const struct {
    const char* name;
    const char* defaultId;
    const char* ownId;
    const char* storedTimeLeft;
    const char* page;
    bool flagged;
  } cases[] = {
      {"default ID won", "myself", "", "1 hour", "ended_won.htm", true},
      {"bid ID won", "", " myself ", "1 hour", "ended_won.htm", true},
      {"case differs", "MYSELF", "", "1 hour", "ended_won.htm", false},
      {"already seen ended", "myself", "", "Item Ended", "ended_won.htm", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnvironment env;
    state().SuppressChangeFlags = true;
    state().ProgramSettings.EbayID = QLatin1String(c.defaultId);
    Auction auction;
    auction.setNumber(QStringLiteral("3052871352"));
    auction.setMyBidUserID(QLatin1String(c.ownId));
    auction.setTimeRemaining(QLatin1String(c.storedTimeLeft));
    readSaved(auction, c.page);
    EXPECT_EQ(auction.BidsChangeFlag(), c.flagged);
  }
  // The reserve not met: no win.
  TestEnvironment env;
  state().ProgramSettings.EbayID = QStringLiteral("myself");
  Auction auction;
  auction.setNumber(QStringLiteral("3052871352"));
  ReadItemPage(auction,
               test::savedPage("ended_won.htm")
                   .replace(QStringLiteral("(reserve met)</font>"),
                            QStringLiteral("(reserve not yet met)</font>")),
               kAddress);
  EXPECT_EQ(auction.ReserveStatus(), QStringLiteral("RESERVE NOT MET"));
  EXPECT_FALSE(auction.BidsChangeFlag());
}

// When the page's high bidder is the seller, the page yields no bidder. A stored "earlier" is then
// kept, but a stored "eBay Payments" is cleared to empty.
TEST(ItemPageReader, TheStoredHighBidderStandsInWhenThePageShowsNone) {
  TestEnvironment env;
  for (const char* stored : {"earlier", "eBay Payments"}) {
    Auction auction;
    auction.setNumber(QStringLiteral("3052871342"));
    auction.setHighBidder(QLatin1String(stored));
    // The high bidder is the seller: it becomes empty on the page.
    ReadItemPage(auction,
                 runningPageWith(QStringLiteral("userid=lampfan\">lampfan<"),
                                 QStringLiteral("userid=brassworks\">brassworks<")),
                 kAddress);
    EXPECT_EQ(auction.HighBidder(),
              QLatin1String(stored) == QStringLiteral("earlier") ? "earlier" : "");
  }
}

// A stored non-auction item with initial quantity 15 and page quantity 10 gets 15 - 10 = 5 units
// sold. Once its final refresh is marked done, the same page gives 0.
TEST(ItemPageReader, StoredNonAuctionItemsCountUnitsSold) {
  TestEnvironment env;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871348"));
  auction.setEBayNonAuctionItem(true);
  auction.setInitialQuantity(15);
  EXPECT_TRUE(readSaved(auction, "fixed_price.htm"));
  EXPECT_EQ(auction.UnitsSold(), 5);
  auction.setEBayNonAuctionFinalRefreshDone(true);
  EXPECT_TRUE(readSaved(auction, "fixed_price.htm"));
  EXPECT_EQ(auction.UnitsSold(), 0);
}

// A fresh record reads live.htm as not a non-auction item (see the table), but a stored true flag
// survives the read; the time left keeps its zone suffix.
TEST(ItemPageReader, ALiveAuctionKeepsItsStoredNonAuctionFlag) {
  TestEnvironment env;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871351"));
  auction.setEBayNonAuctionItem(true);
  readSaved(auction, "live.htm");
  EXPECT_TRUE(auction.EBayNonAuctionItem());
  EXPECT_TRUE(auction.TimeRemaining().endsWith(QStringLiteral(" PST")));
}

TEST(ItemPageReader, AnEmptyTimeLeftAfterTheEndReadsItemEnded) {
  TestEnvironment env;
  // West Coast time is 10:16:05 on 9 December; the page ended at 08:00.
  const QString page =
      runningPageWith(QStringLiteral("(Ends Dec-09-03 18:16:05 PST)"),
                      QStringLiteral("(Ends Dec-09-03 08:00:00 PST)"))
          .replace(QStringLiteral("<b>2 days 3 hours +</b>"), QStringLiteral("<b></b>"));
  Auction auction;
  auction.setNumber(QStringLiteral("3052871342"));
  ReadItemPage(auction, page, kAddress);
  EXPECT_EQ(auction.TimeRemaining(), QStringLiteral("Item Ended"));

  // The same empty time-left, but with the end still ahead of the test clock: the text stays
  // empty.
  Auction running;
  running.setNumber(QStringLiteral("3052871342"));
  ReadItemPage(
      running,
      runningPageWith(QStringLiteral("<b>2 days 3 hours +</b>"), QStringLiteral("<b></b>")),
      kAddress);
  EXPECT_EQ(running.TimeRemaining(), QString());
}

// The itemNumBids script variable gives 13 and is preferred over the 12 shown in the page's table.
TEST(ItemPageReader, TheBidCountVariableWinsOverTheTable) {
  TestEnvironment env;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871342"));
  ReadItemPage(auction,
               runningPageWith(QStringLiteral("<body bgcolor=\"#FFFFFF\">"),
                               QStringLiteral("<body><script>var itemNumBids = \"13\";</script>")),
               kAddress);
  EXPECT_EQ(auction.Bids(), 13);
}

// The apply step takes what any reader found: fields filled by hand are
// written as a page's would be, with the same change flag.
TEST(ItemPageReader, FieldsFromAnotherReaderApplyAsAPagesDo) {
  TestEnvironment env;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871342"));
  auction.setCurrentPrice(money("10"));
  auction.setBids(2);
  auction.setQuantity(1);
  ItemPageFields fields;
  fields.end = at(2003, 12, 9, 18, 16, 5);
  fields.title = QStringLiteral("Brass telescope");
  fields.currency = QStringLiteral("USD");
  fields.price = fields.usdPrice = QStringLiteral("12.5");
  fields.bidCount = QStringLiteral("3");
  fields.timeLeft = QStringLiteral("2 days 3 hours");
  fields.seller = QStringLiteral("brassworks");
  fields.minimumBid = QStringLiteral("13");
  fields.complete = false;  // say, the reader missed one field

  // unitsSold is given as 0 here; only matchedId is checked below.
  const WinnersRead winners{.matchedId = QStringLiteral("lensfan"), .unitsSold = 0};
  EXPECT_FALSE(applyItemPage(auction, fields, winners, kAddress, nullptr));
  EXPECT_EQ(auction.Description(), QStringLiteral("Brass telescope"));
  EXPECT_EQ(auction.CurrentPrice(), money("12.5"));
  EXPECT_EQ(auction.MinimumBid(), money("13"));
  EXPECT_EQ(auction.Bids(), 3);
  EXPECT_EQ(auction.Quantity(), 1);  // none given: an auction's one item
  EXPECT_EQ(auction.HighBidder(), QStringLiteral("lensfan"));
  EXPECT_TRUE(auction.BidsChangeFlag());

  // A verdict other than a reading writes nothing.
  Auction untouched;
  untouched.setNumber(QStringLiteral("3052871342"));
  // With the OtherItem verdict, problem is used as the page's item number in the logged mismatch
  // message.
  fields.verdict = ItemPageFields::Verdict::OtherItem;
  fields.problem = QStringLiteral("1");
  EXPECT_FALSE(applyItemPage(untouched, fields, std::nullopt, kAddress, nullptr));
  EXPECT_TRUE(untouched.Description().isEmpty());
  EXPECT_TRUE(
      env.logMessages().contains(QStringLiteral("Problem getting auction data from ") + kAddress +
                                 QStringLiteral(": the page is of item 1, not 3052871342")));
}

// All three texts, "Weekend" included, count as an ended item. UpdateAuctionData returns true for
// each without sending any request.
TEST(UpdateAuctionData, EndedAuctionsAreNotFetched) {
  TestEnvironment env;
  for (const char* left : {"Item Ended", " Auction Ended ", "Weekend"}) {
    Auction auction;
    auction.setNumber(QStringLiteral("1"));
    auction.setTimeRemaining(QLatin1String(left));
    EXPECT_TRUE(auction.UpdateAuctionData()) << left;
  }
  EXPECT_TRUE(env.http.requests().empty());
}

TEST(UpdateAuctionData, FetchesTheUsItemPageAndLogsTheRead) {
  TestEnvironment env;
  // The Marketplace server setting replaces the host in the item page address; the padded number
  // is trimmed before the address is built.
  env.settings.setValue(QStringLiteral("Servers"), QStringLiteral("Marketplace"),
                        QStringLiteral("http://127.0.0.1:8080"));
  env.http.enqueueBody(test::savedPageBytes("auction_running.htm"));
  Auction auction;
  auction.setNumber(QStringLiteral(" 3052871342 "));
  EXPECT_TRUE(auction.UpdateAuctionData());
  const QString address =
      QStringLiteral("http://127.0.0.1:8080/ws/eBayISAPI.dll?ViewItem&item=3052871342");
  ASSERT_EQ(env.http.requests().size(), 1u);
  EXPECT_EQ(QString::fromLatin1(env.http.requests()[0].url), address);
  // A successful fetch logs exactly two lines, before and after the read.
  EXPECT_EQ(env.logMessages(), (QStringList{
                                   "Getting auction data from " + address + "...",
                                   "Successfully retrieved auction data from " + address + "...",
                               }));
  EXPECT_EQ(auction.CurrentPrice(), money("1234.5"));
}

// A multi-quantity page makes a second request, for the winners list on a fixed host. The high
// bidder is written with the winners page's capitalisation, not the settings ID's, and 9 units are
// counted as sold.
TEST(UpdateAuctionData, AMultiQuantityAuctionReadsItsWinners) {
  TestEnvironment env;
  state().ProgramSettings.EbayID = QStringLiteral("mixmaster");
  env.http.enqueueBody(test::savedPageBytes("auction_multi_quantity.htm"));
  env.http.enqueueBody(test::savedPageBytes("winners_userid.htm"));
  Auction auction;
  auction.setNumber(QStringLiteral("3052871347"));
  auction.setTrackingProfit(true);
  EXPECT_TRUE(auction.UpdateAuctionData());
  ASSERT_EQ(env.http.requests().size(), 2u);
  EXPECT_EQ(
      QString::fromLatin1(env.http.requests()[1].url),
      QStringLiteral(
          "http://cgi3.ebay.com/aw-cgi/eBayISAPI.dll?ViewBidsDutchHighBidder&item=3052871347&ed="));
  EXPECT_EQ(auction.HighBidder(), QStringLiteral("MixMaster"));
  EXPECT_EQ(auction.UnitsSold(), 9);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Records how often it is called and what price and units sold the record held at that moment;
// seenUnitsSold starts at -1 so a missing call shows.
class CountingProfit final : public IProfitCalculator {
 public:
  void CalcProfit(Auction& auction) override {
    ++calls;
    seenPrice = auction.CurrentPrice();
    seenUnitsSold = auction.UnitsSold();
  }
  int calls = 0;
  Money seenPrice;
  std::int16_t seenUnitsSold = -1;
};

// Without profit tracking, the calculator is never called. With tracking, it is called once, after
// the price is written (14.95). It still sees the preset 7 units sold, so the page's units sold is
// written only after the calculation.
TEST(ItemPageReader, ProfitIsRecomputedAfterTheReserveAndBeforeTheUnitsSold) {
  TestEnvironment env;
  CountingProfit profit;
  Auction auction;
  auction.setNumber(QStringLiteral("3052871348"));
  readSaved(auction, "fixed_price.htm", &profit);
  EXPECT_EQ(profit.calls, 0);  // not tracking
  auction.setTrackingProfit(true);
  auction.setUnitsSold(7);
  readSaved(auction, "fixed_price.htm", &profit);
  EXPECT_EQ(profit.calls, 1);
  EXPECT_EQ(profit.seenPrice, money("14.95"));
  EXPECT_EQ(profit.seenUnitsSold, 7);  // written after the profit, as the record's order says
}

}  // namespace
}  // namespace bw
