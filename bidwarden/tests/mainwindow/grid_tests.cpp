/*
 * Checks the main window's auction grid, from its text helpers up to its models. The text helpers
 * turn an Auction into cell, price and tool-tip strings under a locale set by TestEnvironment.
 * displayFilterShows and rowEmphasis decide which rows show and how they are drawn.
 * MainWindowFixture drives the refresh cycle's PopulateGrid and setDisplayFilter, so
 * AuctionsGridModel (every auction) and its filtering proxy (shown) can be read back through roles
 * and watched with QSignalSpy. GridSortState maps heading clicks to sort keys, and the layout
 * helpers size the columns in twips from a GridGeometry.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>
#include "MainWindowTestSupport.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/GridTexts.h"
#include "bidding/BidProtocol.h"
#include "list/AuctionRecord.h"

namespace bw::test {
namespace {

// Dereferences the result of Money::fromDouble without checking it, so every amount passed here
// must be one that converts.
Money dollars(double value) { return *Money::fromDouble(value); }

TEST(GridTexts, PriceTextsFollowTheCurrency) {
  TestEnvironment env;
  // The cases show where the two texts part. Below one dollar the winner text drops the leading
  // zero ($.50 against $0.50), and for AU $ only the winner text puts a space before the amount.
  struct Case {
    const char* currency;
    double amount;
    const char* grid;
    const char* winner;
  } cases[] = {
      {"USD", 1234.5, "$1,234.50", "$1,234.50"},
      {"USD", 0.5, "$0.50", "$.50"},
      {"AU $", 12, "AU $12.00", "AU $ 12.00"},
      {"EUR", 7.25, "EUR 7.25", "EUR 7.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.currency);
    EXPECT_EQ(gridPriceText(QString::fromLatin1(c.currency), dollars(c.amount)),
              QString::fromLatin1(c.grid));
    EXPECT_EQ(winnerPriceText(QString::fromLatin1(c.currency), dollars(c.amount)),
              QString::fromLatin1(c.winner));
  }
}

// The window's amounts take the user's locale through the locale seam; what
// leaves the window keeps its form: the amount sent with a bid always has a
// point, and the auctions file never groups digits and reads back under any
// locale.
TEST(GridTexts, WindowAmountsFollowTheLocaleWhatLeavesKeepsItsForm) {
  // Each locale gives the four window texts with its own grouping and decimal marks, and the
  // fragment the saved record must contain. That fragment is 1234.5 written with the locale's
  // decimal mark but without grouping.
  struct Case {
    LocaleInfo locale;
    const char *price, *usdPrice, *profit, *proxy, *record;
  } cases[] = {
      {LocaleInfo::enUS(), "EUR 1,234.50", "Lamp ($1,502.75)", "$12,345.60", "EUR 1,300.00",
       "1234.5"},
      {LocaleInfo::deDE(), "EUR 1.234,50", "Lamp ($1.502,75)", "$12.345,60", "EUR 1.300,00",
       "1234,5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale.name.toStdString());
    // The environment is built inside the loop so that each case starts under its own locale.
    TestEnvironment env(c.locale);
    Auction a;
    a.setNumber(QStringLiteral("3001"));
    a.setDescription(QStringLiteral("Lamp"));
    a.setAuctionCurrency(QStringLiteral("EUR"));
    a.setCurrentPrice(dollars(1234.5));
    a.setPriceInUSD(dollars(1502.75));
    a.setTrackingProfit(true);
    a.setCurrentProfit(dollars(12345.6));
    a.setMyBidAmount(dollars(1300));
    // Column 3 is the price in the auction's currency, 2 the description with the dollar price, 6
    // the profit in dollars and 7 the bid amount in the auction's currency. Column 6 shows a
    // figure only because profit tracking is on.
    EXPECT_EQ(gridCellText(a, 3), QString::fromUtf8(c.price));
    EXPECT_EQ(gridCellText(a, 2), QString::fromUtf8(c.usdPrice));
    EXPECT_EQ(gridCellText(a, 6), QString::fromUtf8(c.profit));
    EXPECT_EQ(gridCellText(a, 7), QString::fromUtf8(c.proxy));

    // The bid amount ignores the locale: 1234.5 keeps its point even under de_DE, where the grid
    // shows 1.234,50.
    EXPECT_EQ(BidProtocol::amountText(a.CurrentPrice()), QStringLiteral("1234.5"));
    const QString record = buildAuctionRecord(a);
    EXPECT_TRUE(record.contains(QString::fromUtf8(c.record))) << record.toStdString();
    // The record is read back under en_US, so a record written under de_DE (1234,5) must still
    // give the same amounts.
    env.setLocale(LocaleInfo::enUS());
    Auction read;
    readAuctionRecord(record, read);
    EXPECT_EQ(read.CurrentPrice(), a.CurrentPrice());
    EXPECT_EQ(read.CurrentProfit(), a.CurrentProfit());
  }
}

TEST(GridTexts, CellsOfOneAuction) {
  TestEnvironment env;
  Auction a;
  a.setNumber(QStringLiteral("3052871342"));
  a.setDescription(QStringLiteral("  Brass telescope "));
  a.setAuctionCurrency(QStringLiteral("GBP"));
  a.setCurrentPrice(dollars(80));
  a.setPriceInUSD(dollars(120.4));
  a.setReserveStatus(QStringLiteral("RESERVE NOT MET"));
  // A bid count of -1 has no number to show, so column 4 comes out as N/A.
  a.setBids(-1);
  a.setQuantity(3);
  a.setTimeRemaining(QStringLiteral(" 1 hour 2 mins "));

  EXPECT_EQ(gridCellText(a, 0), QStringLiteral("3052871342"));
  // With icons on (the third argument), the description gets five leading spaces and loses its own
  // outer spaces. Because the currency is GBP it carries the dollar price, and the reserve status
  // follows in lower case.
  EXPECT_EQ(gridCellText(a, 2, true),
            QStringLiteral("     Brass telescope ($120.40) (reserve not met)"));
  EXPECT_EQ(gridCellText(a, 3), QStringLiteral("GBP 80.00"));
  EXPECT_EQ(gridCellText(a, 4), QStringLiteral("N/A"));
  EXPECT_EQ(gridCellText(a, 5), QStringLiteral("3"));
  EXPECT_EQ(gridCellText(a, 6), QStringLiteral("N/A"));  // no profit tracking
  EXPECT_EQ(gridCellText(a, 7), QStringLiteral("N/A"));  // no bid amount
  // The time remaining loses its outer spaces.
  EXPECT_EQ(gridCellText(a, 8), QStringLiteral("1 hour 2 mins"));

  a.setTrackingProfit(true);
  a.setCurrentProfit(dollars(-3.5));
  a.setMyBidAmount(dollars(95));
  a.setReserveStatus(QStringLiteral("RESERVE MET"));
  a.setAuctionCurrency(QStringLiteral("USD"));
  // A loss puts its minus sign before the dollar sign.
  EXPECT_EQ(gridCellText(a, 6), QStringLiteral("-$3.50"));
  EXPECT_EQ(gridCellText(a, 7), QStringLiteral("$95.00"));
  // Now that the currency is USD, the description carries no dollar price, and without icons it
  // has no leading spaces.
  EXPECT_EQ(gridCellText(a, 2, false), QStringLiteral("Brass telescope (reserve met)"));
}

TEST(GridTexts, NotesToolTipShowsStoredLineBreaksAsTwoSpaces) {
  // The stored notes mark a line break with &!. The tool tip trims the text and shows each break
  // as two spaces.
  EXPECT_EQ(notesToolTip(QStringLiteral(" ship by post&!pay on time ")),
            QStringLiteral("ship by post  pay on time"));
}

TEST(DisplayFilter, OpenAndClosedByEndInAnyCase) {
  // Ended in any letter case means closed. Any other text, the empty one included, means open, and
  // AllItems shows every case.
  struct Case {
    const char* timeRemaining;
    bool open, closed;
  } cases[] = {
      {"Item Ended", false, true},
      {"auction ended", false, true},
      {"2 days 3 hours", true, false},
      {"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timeRemaining);
    const QString text = QString::fromLatin1(c.timeRemaining);
    EXPECT_TRUE(displayFilterShows(DisplayFilter::AllItems, text));
    EXPECT_EQ(displayFilterShows(DisplayFilter::OnlyOpenItems, text), c.open);
    EXPECT_EQ(displayFilterShows(DisplayFilter::OnlyClosedItems, text), c.closed);
  }
}

TEST(RowEmphasis, RulesApplyInOrder) {
  const RowColours colours;
  // Each case is named for the rule it pins. Cases that set two conditions show which rule wins,
  // and the named winner must be the one that shows.
  struct Case {
    const char* name;
    std::function<void(Auction&)> shape;
    bool alertWindowVisible;
    bool bold;
    std::optional<std::int32_t> background;
    RowTextColour text;
  } cases[] = {
      {"plain", [](Auction&) {}, false, false, std::nullopt, RowTextColour::Default},
      {"flagged", [](Auction& a) { a.setFlagged(true); }, false, true, std::nullopt,
       RowTextColour::Default},
      {"invalid auction",
       [](Auction& a) { a.setDescription(QLatin1String(kInvalidAuctionDescription)); }, false, true,
       std::nullopt, RowTextColour::Default},
      {"pending beats leading",
       [](Auction& a) {
         // Spaces around the status do not stop PENDING from winning over the user leading, and
         // the pending background comes without bold.
         a.setMyBidStatus(QStringLiteral(" PENDING "));
         a.setHighBidder(QStringLiteral("me"));
       },
       false, false, colours.pending, RowTextColour::Default},
      {"leading below reserve",
       [](Auction& a) {
         // The high bidder matches the user name regardless of case and outer spaces. Below the
         // reserve, the row takes its own background instead of the leading one.
         a.setHighBidder(QStringLiteral(" ME "));
         a.setReserveStatus(QStringLiteral("RESERVE NOT MET"));
       },
       false, false, colours.belowReserve, RowTextColour::Default},
      {"leading by bid identity",
       [](Auction& a) {
         // The user also counts as leading when the high bidder matches, in any case, the user ID
         // the bid was made with, even though that ID is not the user name.
         a.setHighBidder(QStringLiteral("alt_id"));
         a.setMyBidUserID(QStringLiteral("ALT_ID"));
       },
       false, false, colours.highBidder, RowTextColour::Default},
      {"outbid", [](Auction& a) { a.setMyBidStatus(QStringLiteral("OUTBID")); }, false, false,
       colours.outBid, RowTextColour::Default},
      {"bidder blocked", [](Auction& a) { a.setMyBidStatus(QStringLiteral("BIDDER BLOCKED")); },
       false, false, colours.outBid, RowTextColour::Default},
      {"placed on a private auction",
       [](Auction& a) {
         // A PLACED bid counts as leading when the high bidder is shown as Private Auction, and as
         // outbid when another name leads.
         a.setMyBidStatus(QStringLiteral("PLACED"));
         a.setHighBidder(QStringLiteral("Private Auction"));
       },
       false, false, colours.highBidder, RowTextColour::Default},
      {"placed, someone else leads",
       [](Auction& a) {
         a.setMyBidStatus(QStringLiteral("PLACED"));
         a.setHighBidder(QStringLiteral("rival"));
       },
       false, false, colours.outBid, RowTextColour::Default},
      {"error is red and bold", [](Auction& a) { a.setMyBidStatus(QStringLiteral("ERROR")); },
       false, true, std::nullopt, RowTextColour::ErrorRed},
      {"an unknown outcome is red and bold",
       [](Auction& a) { a.setMyBidStatus(QStringLiteral("OUTCOME UNKNOWN")); }, false, true,
       std::nullopt, RowTextColour::ErrorRed},
      {"error beats refresh failure",
       [](Auction& a) {
         // CONNECTION DOWN is treated as an error status, and the error's red wins over the grey
         // of a failed refresh.
         a.setMyBidStatus(QStringLiteral("CONNECTION DOWN"));
         a.setLastRefreshFailed(true);
       },
       false, true, std::nullopt, RowTextColour::ErrorRed},
      {"alert blue over error red",
       [](Auction& a) {
         // Once an alert is raised and its window is visible, the blue wins over the error red,
         // even though the refresh failed too.
         a.setMyBidStatus(QStringLiteral("ERROR"));
         a.setLastRefreshFailed(true);
         a.setAlertRaised(true);
       },
       true, true, std::nullopt, RowTextColour::AlertBlue},
      {"alert with the window closed", [](Auction& a) { a.setAlertRaised(true); }, false, false,
       std::nullopt, RowTextColour::Default},
      {"refresh failure grey over alert blue",
       [](Auction& a) {
         // An alert and a failed refresh together give grey and bold.
         a.setAlertRaised(true);
         a.setLastRefreshFailed(true);
       },
       true, true, std::nullopt, RowTextColour::RefreshFailGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Auction a;
    c.shape(a);
    // rowEmphasis is given the user name, the colours and whether the alert window is visible. Its
    // background is an optional RGB value, empty when the row has none.
    const RowEmphasis e = rowEmphasis(a, QStringLiteral("me"), colours, c.alertWindowVisible);
    EXPECT_EQ(e.bold, c.bold);
    EXPECT_EQ(e.background, c.background);
    EXPECT_EQ(e.text, c.text);
  }
}

// A row stays blue from its alert until the first repaint after the alert
// window was closed; only shown rows let go of their alert then.
TEST(GridRepaint, AlertBlueLastsUntilTheRepaintAfterTheWindowClosed) {
  MainWindowFixture f;
  Auction& earlier = f.add(QStringLiteral("1"), [](Auction& a) { a.setAlertRaised(true); });
  Auction& hidden = f.add(QStringLiteral("2"), [](Auction& a) {
    a.setAlertRaised(true);
    a.setTimeRemaining(QStringLiteral("Auction Ended"));
  });
  f.view.alertVisible = true;
  f.cycle.PopulateGrid();
  // Reads the text colour role of the description column from the unfiltered grid model, so the
  // row numbers follow the list order and not the filter.
  const auto colour = [&](int row) {
    return static_cast<RowTextColour>(
        f.grid.data(f.grid.index(row, 2), AuctionsGridModel::TextColourRole).toInt());
  };
  EXPECT_EQ(colour(0), RowTextColour::AlertBlue);
  EXPECT_TRUE(earlier.AlertRaised());

  f.view.alertVisible = false;
  // Changing the filter repaints. With the alert window already closed, shown row 1 loses both its
  // alert and its colour. The ended auction 2, filtered out by OnlyOpenItems, keeps its flag.
  f.cycle.setDisplayFilter(DisplayFilter::OnlyOpenItems);
  EXPECT_EQ(colour(0), RowTextColour::Default);
  EXPECT_FALSE(earlier.AlertRaised());
  EXPECT_TRUE(hidden.AlertRaised());  // not shown: kept

  // A change further down opens the window again: a row above it was dealt
  // with while the window was still closed.
  earlier.setAlertRaised(true);
  f.add(QStringLiteral("3"), [](Auction& a) { a.setBidsChangeFlag(true); });
  f.cycle.setDisplayFilter(DisplayFilter::AllItems);
  EXPECT_FALSE(earlier.AlertRaised());
  EXPECT_EQ(colour(0), RowTextColour::Default);
  // Row 2, the new auction whose bids change flag was set, is shown blue.
  EXPECT_EQ(colour(2), RowTextColour::AlertBlue);
}

TEST(AuctionsGridModelTest, RowsShowTheRepaintsTextsAndRolesOnColumnsTwoToEight) {
  MainWindowFixture f;
  f.add(QStringLiteral("1001"), [](Auction& a) {
    a.setNotes(QStringLiteral("fragile&!insure"));
    a.setMyBidStatus(QStringLiteral("PENDING"));
  });
  f.add(QStringLiteral("1002"),
        [](Auction& a) { a.setTimeRemaining(QStringLiteral("Item Ended")); });
  // The filter is set on the proxy before update, so only the open auction 1001 is shown.
  f.shown.setFilter(DisplayFilter::OnlyOpenItems);
  f.grid.update(f.list.get(), state().ProgramSettings, RowColours{}, {});

  EXPECT_EQ(f.grid.rowCount(), 2);  // every auction; the filter is the proxy's
  ASSERT_EQ(f.shown.rowCount(), 1);
  EXPECT_EQ(f.shown.columnCount(), 9);
  EXPECT_EQ(f.shown.itemNumberAt(0), QStringLiteral("1001"));
  const QModelIndex number = f.shown.index(0, 0);
  const QModelIndex description = f.shown.index(0, 2);
  // ShowIcons is still on here, so the description starts with five spaces.
  EXPECT_TRUE(description.data(Qt::DisplayRole).toString().startsWith("     "));
  EXPECT_TRUE(description.data(AuctionsGridModel::NotesIconRole).toBool());
  EXPECT_FALSE(number.data(AuctionsGridModel::NotesIconRole).toBool());
  // The notes tool tip sits on column 0 and shows the stored break &! as two spaces. The notes
  // icon role is set on column 2 and not on column 0.
  EXPECT_EQ(number.data(Qt::ToolTipRole).toString(), QStringLiteral("fragile  insure"));
  // The pending background is on the description cell, while the number cell holds no background
  // value at all.
  EXPECT_EQ(description.data(AuctionsGridModel::BackgroundRgbRole).toInt(), RowColours{}.pending);
  EXPECT_FALSE(number.data(AuctionsGridModel::BackgroundRgbRole).isValid());
  EXPECT_EQ(f.shown.index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_EQ(f.shown.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
            QStringLiteral("Brief Description of Item"));
  EXPECT_TRUE(f.shown.headerData(8, Qt::Horizontal, AuctionsGridModel::BoldRole).toBool());

  // Turning ShowIcons off takes effect only after another update; the leading spaces and the icon
  // role then go.
  state().ProgramSettings.ShowIcons = false;
  f.shown.setFilter(DisplayFilter::AllItems);
  f.grid.update(f.list.get(), state().ProgramSettings, RowColours{}, {});
  // AllItems brings the ended auction back into the proxy.
  EXPECT_EQ(f.shown.rowCount(), 2);
  EXPECT_FALSE(f.shown.index(0, 2).data(AuctionsGridModel::NotesIconRole).toBool());
  EXPECT_FALSE(f.shown.index(0, 2).data(Qt::DisplayRole).toString().startsWith(" "));
}

// The grid follows the list without a reset: a view keeps its selection
// on the auctions it had selected.
TEST(AuctionsGridModelTest, RowsFollowTheListAsAuctionsChangeComeGoAndAreSorted) {
  MainWindowFixture f;
  for (const char* n : {"1", "2", "3"}) f.add(QString::fromLatin1(n));
  f.cycle.PopulateGrid();
  // The spies count model signals only from here on, after the first PopulateGrid has filled the
  // rows.
  QSignalSpy resets(&f.grid, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&f.grid, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(&f.grid, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&f.grid, &QAbstractItemModel::rowsRemoved);
  const auto rows = [&] {
    QStringList keys;
    for (int r = 0; r < f.grid.rowCount(); ++r) keys << f.grid.itemNumberAt(r);
    return keys;
  };

  // One auction changed: its row, no other.
  f.list->Item(QStringLiteral("2"))->setBids(7);
  f.cycle.PopulateGrid();
  // Only row 1 is reported changed. A second PopulateGrid with nothing new emits no further
  // dataChanged.
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
  EXPECT_EQ(f.grid.index(1, 4).data().toString(), QStringLiteral("7"));
  f.cycle.PopulateGrid();
  EXPECT_EQ(changed.size(), 1);  // nothing new to show

  // Auctions come and go.
  f.add(QStringLiteral("4"));
  f.list->Remove(QStringLiteral("1"));
  f.cycle.PopulateGrid();
  // Removing 1 and adding 4 is reported as one removal at row 0 and one insertion at row 2, not as
  // a rebuild of the rows.
  EXPECT_EQ(rows(), (QStringList{"2", "3", "4"}));
  ASSERT_EQ(removed.size(), 1);
  EXPECT_EQ(removed[0][1].toInt(), 0);
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), 2);

  // A sort moves the rows with their auctions.
  const QPersistentModelIndex selected(f.grid.index(0, 0));  // "2"
  f.list->Sort(QStringLiteral("Number"), QStringLiteral("DESC"));
  f.cycle.PopulateGrid();
  EXPECT_EQ(rows(), (QStringList{"4", "3", "2"}));
  // The persistent index on auction 2 moved with it from row 0 to row 2, and no reset was emitted.
  // This is what lets a view keep its selection.
  EXPECT_EQ(selected.row(), 2);
  EXPECT_EQ(resets.size(), 0);

  // A deleted auction's row goes at once, without a repaint.
  f.grid.remove(QStringLiteral("3"));
  EXPECT_EQ(rows(), (QStringList{"4", "2"}));
}

// The filter follows the rows as they change under it: an auction that
// ends leaves the open items, one that comes joins them, a deleted one goes.
TEST(AuctionsGridModelTest, TheFilterFollowsAuctionsThatEndComeAndGo) {
  MainWindowFixture f;
  for (const char* n : {"1", "2", "3"}) f.add(QString::fromLatin1(n));
  f.cycle.setDisplayFilter(DisplayFilter::OnlyOpenItems);
  const auto shownRows = [&] {
    QStringList keys;
    for (int r = 0; r < f.shown.rowCount(); ++r) keys << f.shown.itemNumberAt(r);
    return keys;
  };
  ASSERT_EQ(shownRows(), (QStringList{"1", "2", "3"}));

  f.list->Item(QStringLiteral("2"))->setTimeRemaining(QStringLiteral("Auction Ended"));
  // After auction 2 ends, PopulateGrid alone drops it from the open rows; the filter is not set
  // again.
  f.cycle.PopulateGrid();
  EXPECT_EQ(shownRows(), (QStringList{"1", "3"}));

  f.add(QStringLiteral("4"));
  f.add(QStringLiteral("5"), [](Auction& a) { a.setTimeRemaining(QStringLiteral("Item Ended")); });
  f.cycle.PopulateGrid();
  // Of the two new auctions, only 4 joins, since 5 has already ended.
  EXPECT_EQ(shownRows(), (QStringList{"1", "3", "4"}));

  // grid.remove alone makes the proxy drop auction 3.
  f.grid.remove(QStringLiteral("3"));
  EXPECT_EQ(shownRows(), (QStringList{"1", "4"}));
  // Closed items brings back 2 and 5, the two that ended; 3 stays gone.
  f.cycle.setDisplayFilter(DisplayFilter::OnlyClosedItems);
  EXPECT_EQ(shownRows(), (QStringList{"2", "5"}));
}

TEST(GridSortStateTest, HeadingClicksFlipOnTheSameColumnOnly) {
  GridSortState sort;
  using Click = std::pair<int, std::optional<std::pair<QString, QString>>>;
  // Each click pairs a column with the sort key and direction it should yield. Column 1 yields
  // none, a new column starts ascending, and a second click on the same column flips it.
  const std::vector<Click> clicks = {
      {0, std::make_pair(QStringLiteral("Number"), QStringLiteral("DESC"))},  // first: remembered
      {0, std::make_pair(QStringLiteral("Number"), QStringLiteral("ASC"))},
      {1, std::nullopt},
      {4, std::make_pair(QStringLiteral("Bids"), QStringLiteral("ASC"))},
      {4, std::make_pair(QStringLiteral("Bids"), QStringLiteral("DESC"))},
      {8, std::make_pair(QStringLiteral("EndTime"), QStringLiteral("ASC"))},
      {7, std::make_pair(QStringLiteral("Proxy"), QStringLiteral("ASC"))},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(sort.headingClicked(c.first), c.second);
  }
}

// A grid 781 x 400 pixels at 15 twips a pixel: a 1-pixel frame, a 22-pixel
// heading, 20-pixel rows and a 15-pixel scroll bar; 18 rows fit.
GridGeometry gridOf(int rows, int widthPixels = 781) {
  // Each size is pixels times 15. With a 1-pixel frame at top and bottom and the 22-pixel heading,
  // 400 - 2 - 22 = 376 pixels are left, which hold 18 rows of 20 pixels but not 19.
  GridGeometry g;
  g.widthTwips = widthPixels * 15;
  g.heightTwips = 400 * 15;
  g.frameTwips = 15;
  g.headingHeightTwips = 22 * 15;
  g.rowHeightTwips = 20 * 15;
  g.rowCount = rows;
  g.scrollBarTwips = 15 * 15;
  return g;
}

// Adds up the column widths in twips, to compare them with the inside width.
int sum(const ColumnWidths& widths) {
  int total = 0;
  for (int w : widths) total += w;
  return total;
}

TEST(GridLayoutTest, TheScrollBarShowsOnceTheRowsOutgrowTheGrid) {
  EXPECT_FALSE(verticalScrollBarShows(gridOf(0)));
  EXPECT_FALSE(verticalScrollBarShows(gridOf(18)));
  // 19 rows of 20 pixels need 380 pixels, more than the 376 left below the heading.
  EXPECT_TRUE(verticalScrollBarShows(gridOf(19)));
}

// Whatever the rows and texts, the columns fill the grid's inside to the
// pixel (no horizontal scroll bar, nothing cut at the right) and each shows
// what it must; the description gives way.
TEST(GridLayoutTest, ColumnsFillTheInsideAndHoldWhatTheyMustShow) {
  // The inside is the 781-pixel width less one pixel of frame on each side: 779 x 15 = 11685
  // twips. With 25 rows the scroll bar takes 15 x 15 = 225 twips more, leaving 11460.
  const int inside = (781 - 2) * 15;
  const struct Case {
    const char* what;
    int rows;
    ColumnWidths needed;
    int insideTwips;
  } cases[] = {
      {"few rows, short texts", 5, {}, inside},
      {"rows beyond the height", 25, {}, inside - 15 * 15},
      {"a wide proxy amount", 25, {0, 0, 0, 0, 0, 0, 0, 1800, 0}, inside - 15 * 15},
      {"wide amounts and a wide time",
       25,
       {900, 0, 1500, 1650, 0, 0, 1200, 1800, 2100},
       inside - 15 * 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ColumnWidths widths = resizedColumnWidths(gridOf(c.rows), c.needed);
    EXPECT_EQ(sum(widths), c.insideTwips);
    // Column 1 gets no width in any of the cases.
    EXPECT_EQ(widths[1], 0);
    for (int col = 0; col < kGridColumnCount; ++col) {
      EXPECT_GE(widths[col], c.needed[col]) << col;
      EXPECT_EQ(widths[col] % 15, 0) << col;  // whole pixels
    }
  }
  // Without needs beyond them the shares hold (to the pixel below).
  const ColumnWidths plain = resizedColumnWidths(gridOf(5), {});
  // 990, 4815 and 915 twips are 66, 321 and 61 whole pixels.
  EXPECT_EQ(plain[0], 990);
  EXPECT_EQ(plain[2], 4815);  // (11715 - 1005) x 0.44964... = 4815.6
  EXPECT_EQ(plain[7], 915);
  // A wide proxy takes its width from the rest that column 8 holds; once
  // column 8 is down to what it must show, the description gives way.
  const ColumnWidths wide = resizedColumnWidths(gridOf(5), {0, 0, 0, 0, 0, 0, 0, 1800, 0});
  EXPECT_EQ(wide[7], 1800);
  // Column 7 grows by 1800 - 915 = 885 twips, column 8 gives up exactly that much, and the
  // description keeps its width.
  EXPECT_EQ(wide[8], plain[8] - (1800 - plain[7]));
  EXPECT_EQ(wide[2], plain[2]);
  const ColumnWidths wider = resizedColumnWidths(gridOf(5), {0, 0, 0, 0, 0, 0, 0, 1800, 1800});
  EXPECT_EQ(wider[8], 1800);
  // Once column 8 also needs 1800, it stops there, and the description loses what column 8 could
  // no longer give: 1800 - wide[8] twips.
  EXPECT_EQ(wider[2], plain[2] - (1800 - wide[8]));
}

TEST(GridLayoutTest, AGridTooNarrowForItsTextsKeepsThemWhole) {
  // These needs add up to 12150 twips (810 pixels). That is more than the 7245 twips (483 pixels)
  // inside a 500-pixel grid once the frame and the scroll bar are taken off.
  const ColumnWidths needed{1200, 0, 3000, 1650, 600, 600, 1200, 1800, 2100};
  const ColumnWidths widths = resizedColumnWidths(gridOf(25, 500), needed);
  for (int col = 0; col < kGridColumnCount; ++col) EXPECT_GE(widths[col], needed[col]) << col;
  EXPECT_EQ(widths[2], 3000);
  // Here CheckScrollBar gives column 8 the 2100 twips it needs.
  EXPECT_EQ(CheckScrollBar(widths, gridOf(25, 500), needed[8]), 2100);
  EXPECT_GT(sum(widths), (500 - 2 - 15) * 15);  // the grid scrolls sideways
}

TEST(GridLayoutTest, TwipsAndPixels) {
  // 1440 twips make an inch, so 96 dpi gives 15 twips a pixel. A dpi of 0 gives 0 twips.
  EXPECT_EQ(twipsToPixels(1440, 96), 96);
  EXPECT_EQ(twipsToPixels(11715, 96), 781);
  EXPECT_EQ(pixelsToTwips(781, 96), 11715);
  EXPECT_EQ(pixelsToTwips(10, 0), 0);
}

}  // namespace
}  // namespace bw::test
