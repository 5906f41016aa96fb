/*
 * Checks the auction list's data file. Saving writes fixed-width records of 1054 bytes, each ended
 * by "\r\n", and loading reads them back into auctions. A fixture builds each list on a fresh test
 * environment with fake operations and recording views. expectedFullRecord assembles, by 1-based
 * position, the exact bytes the full auction must produce, and other tests alter it with place()
 * to feed bad, short, long or old-form lines to the reader. Further tests cover what a failed load
 * keeps aside, saves that fail without losing the file or the list, decimal commas under a German
 * locale, and agreement of the file date reader and writer with the general date routines.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#include "ListTestSupport.h"
#include "support/TestDoubles.h"
#include "core/Error.h"
#include "core/DateReader.h"
#include "core/Format.h"
#include "list/AuctionRecord.h"
#include "list/FileDateTime.h"
#include "settings/Scramble.h"

namespace bw::test {
namespace {

class AuctionsFileTest : public ::testing::Test {
 protected:
  // Defaults to Auctions.dat, the name the caption checks expect after the program name.
  QString path(const QString& name = QStringLiteral("Auctions.dat")) const {
    return env.dataFolder() + name;
  }
  // The same RecordingViews object fills both view slots, so every caption, status text and
  // unread-lines notice lands in one place.
  std::unique_ptr<Auctions> newList() {
    return std::make_unique<Auctions>(AuctionsDependencies{&operations, &views, &views});
  }
  // Adds `number` and then gives it every field of fullAuction().
  Auction& addFull(Auctions& list, const QString& number) {
    // Item() is checked because Add may not create the entry. Copying the whole fullAuction over
    // the added entry then replaces every field, including the number, which is set again to the
    // same value.
    list.Add(number, 1);
    Auction* added = list.Item(number);
    if (!added) throw std::runtime_error("not added");
    *added = *fullAuction(number);
    return *added;
  }

  TestEnvironment env;
  FakeAuctionOperations operations;
  RecordingViews views;
};

// The record of fullAuction("123456789012"), put together by position.
QByteArray expectedFullRecord() {
  // Starts as all blanks, 1054 bytes as the save test checks, so every position not placed below
  // is expected to stay blank.
  QByteArray r(kAuctionRecordLength, ' ');
  // Booleans take five columns, "True " or "False", so T pads the shorter word to the field width.
  const QByteArray T = "True ";
  place(r, 1, "1");
  place(r, 3, "123456789012");
  place(r, 18, "Brass telescope, 1890s");
  // Three one-letter Y/N flags share positions 118 to 120. On a default auction, position 120
  // reads "N".
  place(r, 118, "YYY");
  // Amounts are written in their shortest form: 125000 ten-thousandths gives "12.5", 130000 gives
  // "13", and the whole 100 at 509 gives "100".
  place(r, 121, "12.5");
  place(r, 131, "13");
  place(r, 141, "-3.5");
  place(r, 151, "7");
  place(r, 155, T);
  place(r, 200, "2 days 4 hours");
  // The end time is stored as "yyyy-mm-dd hh:mm:ss", although it was set in the "12/11/2003
  // 6:16:05 PM" form.
  place(r, 220, "2003-12-11 18:16:05");
  place(r, 240, T);
  place(r, 245, "RESERVE MET");
  place(r, 265, "PENDING");
  place(r, 285, "20.5");
  // The password field holds the Scramble result as Latin-1 bytes, not the plain text.
  place(r, 345, Scramble(QStringLiteral("s3cret!")).toLatin1());
  place(r, 395, "2003-12-11 18:15:55");
  place(r, 415, T);
  place(r, 420, "M");
  place(r, 421, T + T);
  place(r, 431, "3");
  // Ten five-column "True " fields sit at 433, 438 and so on up to 478, since (478 - 433) / 5 + 1
  // = 10.
  for (int pos = 433; pos <= 478; pos += 5) place(r, pos, T);
  place(r, 509, "100");
  place(r, 519, "0.99");
  place(r, 529, "7");
  place(r, 531, "40");
  place(r, 546, "4");
  place(r, 564, T + T);
  place(r, 574, "2");
  place(r, 577, "GBP");
  place(r, 582, "20.1234");
  place(r, 592, "5");
  place(r, 599, "Y");
  place(r, 601, "Ask about shipping&!Paid by cheque");
  place(r, 851, T);
  place(r, 856, "9");
  place(r, 863, "stargazer_42");
  place(r, 927, "antique-optics");
  place(r, 991, "my_own_id");
  return r;
}

// Three records of 1054 bytes plus "\r\n" make 3 * 1056 = 3168 bytes. The last check also requires
// the group and other read bits to be clear on the saved file.
TEST_F(AuctionsFileTest, SavedFileIsTheRecordLayoutByteForByte) {
  auto list = newList();
  list->Load(path());
  addFull(*list, QStringLiteral("123456789012"));
  addFull(*list, QStringLiteral("2"));
  addFull(*list, QStringLiteral("3"));
  ASSERT_TRUE(list->Save());

  const QByteArray bytes = readBytes(path());
  ASSERT_EQ(bytes.size(), 3 * 1056);
  // Only the first record is compared, because the other two differ in their number.
  EXPECT_EQ(bytes.left(1054), expectedFullRecord());
  EXPECT_EQ(bytes.mid(1054, 2), QByteArray("\r\n"));
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_EQ(QFileInfo(path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(AuctionsFileTest, SaveThenLoadGivesBackEveryStoredField) {
  {
    auto list = newList();
    list->Load(path());
    addFull(*list, QStringLiteral("123456789012"));
  }  // the list saves itself as it ends
  // A second list loaded from the same path shows what the first list wrote when it ended.
  auto loaded = newList();
  ASSERT_TRUE(loaded->Load(path()));
  ASSERT_EQ(loaded->Count(), 1);
  Auction expected = *fullAuction(QStringLiteral("123456789012"));
  // The end time comes back in the file's form, so the expected auction is given that form before
  // comparing.
  expected.setEndTime(QStringLiteral("2003-12-11 18:16:05"));
  Auction& got = *loaded->Item(QStringLiteral("123456789012"));
  // Re-saving the loaded auction must give the very same record, and the
  // not-stored flags start false.
  EXPECT_EQ(recordBytes(got), recordBytes(expected));
  EXPECT_EQ(got.EndTime(), QStringLiteral("2003-12-11 18:16:05"));
  EXPECT_EQ(got.MyBidPassword(), QStringLiteral("s3cret!"));
  EXPECT_EQ(got.Notes(), QStringLiteral("Ask about shipping&!Paid by cheque"));
  EXPECT_EQ(got.CurrentProfit(), Money::fromTenThousandths(-35000));
  EXPECT_EQ(got.MyBidWhenToPlace(), DateTime::fromParts(2003, 12, 11, 18, 15, 55));
  EXPECT_FALSE(got.AlertRaised());
  EXPECT_FALSE(got.PreSnipeSynchPerformed());
}

// A bid half placed when the program stopped is found again at the next
// start, in this file format and in older programs' (a status they do not
// know is no pending bid to them, so they never send it again).
TEST_F(AuctionsFileTest, BidsBeingPlacedOrOfUnknownOutcomeReadBack) {
  // Each status gets its own save and load, and the file is removed at the end so the next round
  // starts from a missing file.
  for (const char* status : {BidStatus::Placing, BidStatus::OutcomeUnknown}) {
    SCOPED_TRACE(status);
    {
      auto list = newList();
      list->Load(path());
      addFull(*list, QStringLiteral("4001"));
      list->Item(QStringLiteral("4001"))->setMyBidStatus(QLatin1String(status));
      ASSERT_TRUE(list->Save());
    }
    auto loaded = newList();
    ASSERT_TRUE(loaded->Load(path()));
    EXPECT_EQ(loaded->Item(QStringLiteral("4001"))->MyBidStatus(), QLatin1String(status));
    QFile::remove(path());
  }
}

TEST_F(AuctionsFileTest, ZeroBidTimeIsWrittenAsTheOriginAndReadsBackAsZero) {
  Auction a;
  a.setNumber(QStringLiteral("5"));
  const QByteArray record = recordBytes(a);
  // mid() counts from 0, so mid(394, 20) is the bid time field at position 395 and mid(154, 5) is
  // the five-column flag at 155.
  EXPECT_EQ(record.mid(394, 20).trimmed(), QByteArray("1899-12-30 00:00:00"));
  EXPECT_EQ(record.mid(119, 1), QByteArray("N"));
  EXPECT_EQ(record.mid(154, 5), QByteArray("False"));
  Auction back;
  readRecordBytes(record, back);
  // The origin date maps back to 0 seconds, so an unset bid time survives the round trip as unset.
  EXPECT_EQ(back.MyBidWhenToPlace().secondsSinceOrigin(), 0);
}

TEST_F(AuctionsFileTest, ShortLineOf600CharactersLoadsWithTheLenientDefaults) {
  // Cutting at 600 keeps the quantity at 592 but drops every field from the notes at 601 onward.
  // Those fields then read as empty, false or 0.
  QByteArray line = expectedFullRecord().left(600);
  Auction a;
  readRecordBytes(line, a);
  EXPECT_EQ(a.Number(), QStringLiteral("123456789012"));
  EXPECT_EQ(a.Quantity(), 5);
  EXPECT_EQ(a.Notes(), QString());
  EXPECT_FALSE(a.EBayNonAuctionItem());
  EXPECT_EQ(a.InitialQuantity(), 0);
  EXPECT_EQ(a.HighBidder(), QString());
  EXPECT_EQ(a.Seller(), QString());
  EXPECT_EQ(a.MyBidUserID(), QString());
}

TEST_F(AuctionsFileTest, LenientFieldsReadZeroFalseOrUsdWhenBlankOrNotANumber) {
  QByteArray line = expectedFullRecord();
  // Each placed text is exactly as wide as its field, so only that one field changes.
  place(line, 546, "xx ");         // UnitsSold
  place(line, 564, "     ");       // EbayVehicleAuction
  place(line, 574, "?  ");         // MyBidQuantity
  place(line, 577, "     ");       // AuctionCurrency
  place(line, 582, "n/a       ");  // PriceInUSD
  place(line, 856, "lots   ");     // InitialQuantity
  Auction a;
  readRecordBytes(line, a);
  EXPECT_EQ(a.UnitsSold(), 0);
  EXPECT_FALSE(a.EbayVehicleAuction());
  EXPECT_EQ(a.MyBidQuantity(), 0);
  EXPECT_EQ(a.AuctionCurrency(), QStringLiteral("USD"));
  EXPECT_EQ(a.PriceInUSD(), Money());
  EXPECT_EQ(a.InitialQuantity(), 0);
}

TEST_F(AuctionsFileTest, StrictFieldsRefuseWhatDoesNotConvert) {
  struct Case {
    int position;
    QByteArray text;
    long error;
  };
  // Each case spoils one field of an otherwise good record. Fields read strictly throw instead of
  // defaulting, and the case checks the error number.
  const Case cases[] = {
      {1, "x ", Error::TypeMismatch},            // AuctionSite
      {121, "12.5.3    ", Error::TypeMismatch},  // CurrentPrice
      {151, "    ", Error::TypeMismatch},        // Bids blank
      {395, "not a date          ", Error::TypeMismatch},
      {420, "m", Error::GeneralFailure},      // category in lower case
      {592, "seven  ", Error::TypeMismatch},  // Quantity
  };
  // A fresh copy of the good record for each case keeps earlier cases from spoiling later ones.
  for (const Case& c : cases) {
    QByteArray line = expectedFullRecord();
    place(line, c.position, c.text);
    Auction a;
    try {
      readRecordBytes(line, a);
      // Reached only when the read did not throw.
      ADD_FAILURE() << "position " << c.position << " accepted";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error) << "position " << c.position;
    }
  }
}

TEST_F(AuctionsFileTest, OlderFormFieldsWinOverTheirLongerSuccessors) {
  QByteArray line = expectedFullRecord();
  // When both forms are filled, the reader keeps the values at 160, 180 and 295 over those at 863,
  // 927 and 991.
  place(line, 160, "old_bidder");
  place(line, 180, "old_seller");
  place(line, 295, "old_user");
  Auction a;
  readRecordBytes(line, a);
  EXPECT_EQ(a.HighBidder(), QStringLiteral("old_bidder"));
  EXPECT_EQ(a.Seller(), QStringLiteral("old_seller"));
  EXPECT_EQ(a.MyBidUserID(), QStringLiteral("old_user"));
}

TEST_F(AuctionsFileTest, LongValuesAreCutAtTheirWidth) {
  Auction a;
  a.setNumber(QStringLiteral("1"));
  // 12345678912 ten-thousandths is 1234567.8912. Its 12 characters are cut to the ten-column
  // width, giving "1234567.89", not a rounded value.
  a.setCurrentPrice(Money::fromTenThousandths(12345678912LL));  // 1234567.8912
  a.setDescription(QString(120, QChar('d')));
  const QByteArray record = recordBytes(a);
  EXPECT_EQ(record.mid(120, 10), QByteArray("1234567.89"));
  // The 120 characters are cut to the 100-column description at indices 17 to 116.
  EXPECT_EQ(record.mid(17, 100), QByteArray(100, 'd'));
  EXPECT_EQ(record.mid(117, 1), QByteArray("N"));  // the next field is untouched
}

TEST_F(AuctionsFileTest, LineBreaksInsideAFieldNeverSplitTheRecord) {
  {
    auto list = newList();
    list->Load(path());
    // The returned reference lets the test change one field after the full copy. The end of the
    // block triggers the save.
    addFull(*list, QStringLiteral("1")).setDescription(QStringLiteral("two\r\nlines"));
    addFull(*list, QStringLiteral("2")).setNotes(QStringLiteral("a\nb"));
  }
  // Two records of 1056 bytes show that no break was written inside a field.
  EXPECT_EQ(readBytes(path()).size(), 2 * 1056);
  auto loaded = newList();
  ASSERT_TRUE(loaded->Load(path()));
  // Each break character becomes one blank: "\r\n" gives two blanks and "\n" gives one.
  EXPECT_EQ(loaded->Item(QStringLiteral("1"))->Description(), QStringLiteral("two  lines"));
  EXPECT_EQ(loaded->Item(QStringLiteral("2"))->Notes(), QStringLiteral("a b"));
}

TEST_F(AuctionsFileTest, LineLongerThanTheRecordIsCutAndLoads) {
  writeBytes(path(), expectedFullRecord() + QByteArray(200, 'z') + "\r\n");
  auto list = newList();
  EXPECT_TRUE(list->Load(path()));
  ASSERT_EQ(list->Count(), 1);
  // The user ID near the record's end reads without the trailing 'z' bytes, so the line is cut at
  // the record length.
  EXPECT_EQ(list->Item(QStringLiteral("123456789012"))->MyBidUserID(), QStringLiteral("my_own_id"));
}

TEST_F(AuctionsFileTest, PasswordWithBlankAndNonAsciiLetterSurvivesAndIsLogged) {
  const QString password = QStringLiteral("pass word\u00E9");
  {
    auto list = newList();
    list->Load(path());
    addFull(*list, QStringLiteral("77")).setMyBidPassword(password);
  }
  const QByteArray bytes = readBytes(path());
  // Offset 344 is the password field at position 345. The fifth and tenth stored bytes are the
  // blank and the accented letter.
  EXPECT_EQ(bytes.mid(344 + 4, 1), QByteArray(" "));
  EXPECT_EQ(bytes.mid(344 + 9, 1), QByteArray("\xE9"));  // Windows-1252
  // Saving logs the fifth character, the blank, as unaccounted for, and the save still goes ahead.
  EXPECT_GE(env.logMessages().count(QStringLiteral("Unaccounted for character: position 5")), 1);

  auto loaded = newList();
  ASSERT_TRUE(loaded->Load(path()));
  EXPECT_EQ(loaded->Item(QStringLiteral("77"))->MyBidPassword(), password);
}

TEST_F(AuctionsFileTest, EmptyFileAndEmptyList) {
  // A zero-byte file loads as an empty list, and saving that list writes a zero-byte file back
  // rather than removing it.
  writeBytes(path(), QByteArray());
  auto list = newList();
  EXPECT_TRUE(list->Load(path()));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_TRUE(list->Save());
  EXPECT_TRUE(QFileInfo::exists(path()));
  EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(AuctionsFileTest, MissingFileGivesAnEmptyListBoundToThePath) {
  auto list = newList();
  // A missing file is no error: Load succeeds and binds the list to that path for its next save.
  EXPECT_TRUE(list->Load(path(QStringLiteral("New.dat"))));
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->FileName(), path(QStringLiteral("New.dat")));
  EXPECT_EQ(views.captions, QStringList{QStringLiteral("Bid Warden - New.dat")});
  // The last-file setting is written only once a file is actually opened, as the next test shows.
  EXPECT_FALSE(env.settings.contains(QStringLiteral("Files"), QStringLiteral("LastFile")));
  EXPECT_EQ(env.logMessages(), (QStringList{QStringLiteral("Loading auctions...")}));
}

TEST_F(AuctionsFileTest, LoadAndSaveSetCaptionAndLastFileAndLog) {
  {
    auto list = newList();
    list->Load(path());
    addFull(*list, QStringLiteral("1"));
    list->Save();
  }
  // Clearing what the first session left lets the checks below see only the second load.
  views.captions.clear();
  env.settings.remove(QStringLiteral("Files"), QStringLiteral("LastFile"));
  auto list = newList();
  list->Load(path());
  EXPECT_EQ(views.captions, QStringList{QStringLiteral("Bid Warden - Auctions.dat")});
  EXPECT_EQ(env.settings.value(QStringLiteral("Files"), QStringLiteral("LastFile"), QString()),
            path());
  const QStringList log = env.logMessages();
  // The saving message comes from the first session's save.
  EXPECT_TRUE(log.contains(QStringLiteral("Saving auctions...")));
  EXPECT_TRUE(log.contains(QStringLiteral("Opening Auctions File ") + path()));
}

// A bad number on line 3 of 5: the first two load, the whole file is kept
// aside, and the next save does not lose lines 3 to 5.
TEST_F(AuctionsFileTest, BadLineInTheMiddleKeepsTheUnreadLinesSafe) {
  QByteArray file;
  // Each record gets its number, 1 to 5, left-justified over the 15-column number field at
  // position 3. Record 3 also gets letters in its bids field, which the strict reader refuses.
  for (int n = 1; n <= 5; ++n) {
    QByteArray record = expectedFullRecord();
    place(record, 3, QByteArray::number(n).leftJustified(15, ' '));
    if (n == 3) place(record, 151, "ab  ");
    file += record + "\r\n";
  }
  writeBytes(path(), file);

  auto list = newList();
  EXPECT_FALSE(list->Load(path()));
  EXPECT_EQ(list->Count(), 2);
  const QString copy = path() + QStringLiteral(".unread");
  EXPECT_EQ(list->UnreadLinesCopy(), copy);
  EXPECT_EQ(readBytes(copy), file);
  // The view is told the path, the 1-based line that failed and the copy's name.
  EXPECT_EQ(views.unread, QStringList{path() + QStringLiteral("|3|") + copy});
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("ERROR: 13 Type mismatch")));

  ASSERT_TRUE(list->Save());
  EXPECT_EQ(readBytes(path()).size(), 2 * 1056);
  EXPECT_EQ(readBytes(copy), file);

  // A second such load finds the same file already kept.
  writeBytes(path(), file);
  auto again = newList();
  again->Load(path());
  // With the copy already holding these bytes, the second load reuses its name and makes no
  // numbered one.
  EXPECT_EQ(again->UnreadLinesCopy(), copy);
  EXPECT_EQ(readBytes(copy), file);
  EXPECT_FALSE(QFile::exists(copy + QStringLiteral("2")));
}

TEST_F(AuctionsFileTest, UnreadLinesThatCannotBeCopiedAsideAreNeverSavedOver) {
  QByteArray bad = expectedFullRecord();
  // Letters in the site field at position 1 make the very first line fail.
  place(bad, 1, "zz");
  writeBytes(path(), bad + "\r\n");
  // A folder in the way of every copy name makes the copy fail.
  QDir().mkdir(path() + QStringLiteral(".unread"));
  // After the plain name, numbered copy names run from 2 to 99.
  for (int n = 2; n <= 99; ++n)
    QDir().mkdir(path() + QStringLiteral(".unread") + QString::number(n));

  auto list = newList();
  EXPECT_FALSE(list->Load(path()));
  EXPECT_TRUE(list->UnreadLinesCopy().isEmpty());
  // With no copy made, the copy part of the notice is empty.
  EXPECT_EQ(views.unread, QStringList{path() + QStringLiteral("|1|")});
  // The save is refused because the unread lines exist nowhere but in the file itself.
  EXPECT_FALSE(list->Save());
  list.reset();  // the list's own save at its end is refused too
  EXPECT_EQ(readBytes(path()), bad + "\r\n");
}

TEST_F(AuctionsFileTest, ItemNumberThatAppearsTwiceStopsTheLoadThere) {
  QByteArray one = expectedFullRecord();
  QByteArray two = expectedFullRecord();
  // The second record differs only in its description, so the test can tell which copy was kept.
  place(two, 18, QByteArray("Second copy").leftJustified(100, ' '));
  writeBytes(path(), one + "\r\n" + two + "\r\n");
  auto list = newList();
  EXPECT_FALSE(list->Load(path()));
  ASSERT_EQ(list->Count(), 1);
  // The first record is kept. The repeated number stops the load and is reported once as unread.
  EXPECT_EQ(list->Item(QStringLiteral("123456789012"))->Description(),
            QStringLiteral("Brass telescope, 1890s"));
  EXPECT_EQ(views.unread.size(), 1);
}

TEST_F(AuctionsFileTest, LinesEndingInLineFeedOnlyLoadToo) {
  QByteArray a = expectedFullRecord(), b = expectedFullRecord();
  place(b, 3, "2              ");
  // These lines end in "\n" alone.
  writeBytes(path(), a + "\n" + b + "\n");
  auto list = newList();
  EXPECT_TRUE(list->Load(path()));
  EXPECT_EQ(list->Count(), 2);
}

// Each test starts from a saved two-auction file plus an unsaved change in memory. A failed save
// must therefore leave the old bytes on disk and the change in the list.
class UnwritableFileTest : public AuctionsFileTest {
 protected:
  void SetUp() override {
    list = newList();
    list->Load(path());
    addFull(*list, QStringLiteral("1"));
    addFull(*list, QStringLiteral("2"));
    ASSERT_TRUE(list->Save());
    before = readBytes(path());
    list->Item(QStringLiteral("1"))->setDescription(QStringLiteral("changed"));
  }
  void expectNothingLost() {
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(list->Count(), 2);
    EXPECT_EQ(list->Item(QStringLiteral("1"))->Description(), QStringLiteral("changed"));
    EXPECT_EQ(list->FileName(), path());
    // Temporary names contain ".dat.", and hidden files are listed too so that none escapes the
    // count.
    EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden).filter(".dat.").size(),
              0)
        << "no temporary file left behind";
  }
  std::unique_ptr<Auctions> list;
  QByteArray before;
};

// The superuser writes into any folder that is merely read-only; for it the
// folder is made immutable instead.
TEST_F(UnwritableFileTest, ReadOnlyFolder) {
  const QString folder = env.dataFolder();
  // The effective user ID 0 ignores folder permission bits, so the folder is made immutable with
  // chattr instead. The test is skipped when chattr fails.
  const bool superuser = ::geteuid() == 0;
  if (superuser) {
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
      GTEST_SKIP() << "no immutable folders here";
  } else {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  }
  const bool saved = list->Save();
  // The folder is restored right after the save, so nothing later runs against the locked folder.
  if (superuser) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
  else QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_FALSE(saved);
  // The failure is logged with its error number and text.
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("ERROR: 70 Permission denied")));
  expectNothingLost();
}

// A disk that fills up half-way through the save.
TEST_F(UnwritableFileTest, WriteFailsHalfWay) {
  // A soft file-size limit of 1500 bytes lets the first 1056-byte record through but not the
  // second, which would end at byte 2112.
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  struct rlimit small = saved;
  small.rlim_cur = 1500;
  // Ignoring SIGXFSZ makes the oversized write fail with an error instead of ending the process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved_ok = list->Save();
  // The limit and the signal handler are restored before any check runs.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved_ok);
  expectNothingLost();
}

TEST_F(UnwritableFileTest, SaveToAFolderThatDoesNotExistKeepsTheList) {
  // Saving under another name into a missing folder fails with error 76, and the list must stay
  // bound to its old path.
  EXPECT_FALSE(list->Save(env.dataFolder() + QStringLiteral("missing/Other.dat")));
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("ERROR: 76 Path not found")));
  expectNothingLost();
}

TEST_F(AuctionsFileTest, GermanLocaleWritesAndReadsCommaDecimals) {
  env.setLocale(LocaleInfo::deDE());
  {
    auto list = newList();
    list->Load(path());
    addFull(*list, QStringLiteral("9"));
  }
  const QByteArray bytes = readBytes(path());
  // 12.5 is written as "12,5", padded to ten columns.
  EXPECT_EQ(bytes.mid(120, 10), QByteArray("12,5      "));
  auto loaded = newList();
  ASSERT_TRUE(loaded->Load(path()));
  EXPECT_EQ(loaded->Item(QStringLiteral("9"))->CurrentPrice(), Money::fromTenThousandths(125000));
}

// A file keeps its amounts when it moves between locales: the file never
// groups digits, so "." and "," are both the decimal point.
TEST_F(AuctionsFileTest, MoneyReadsTheSameWhicheverLocaleWroteTheFile) {
  // Each case writes one price text at position 121 and reads it under the named locale. For
  // example, "1234.5678" is 12345678 ten-thousandths and a whole "7" is 70000.
  const struct {
    const char* readUnder;
    QByteArray price;
    std::int64_t tenThousandths;
  } cases[] = {
      {"en_US", "2.25", 22500}, {"en_US", "2,25", 22500}, {"de_DE", "2.25", 22500},
      {"de_DE", "2,25", 22500}, {"de_DE", "-0.5", -5000}, {"de_DE", "1234.5678", 12345678},
      {"en_US", "7", 70000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.readUnder) + " " + c.price.toStdString());
    env.setLocale(QByteArray(c.readUnder) == "de_DE" ? LocaleInfo::deDE() : LocaleInfo::enUS());
    QByteArray record = expectedFullRecord();
    place(record, 121, c.price.leftJustified(10, ' '));
    Auction a;
    readRecordBytes(record, a);
    EXPECT_EQ(a.CurrentPrice(), Money::fromTenThousandths(c.tenThousandths));
  }
  // Grouped or doubled separators are still no number.
  for (const QByteArray& bad : {QByteArray("1,234.5"), QByteArray("2.2.5"), QByteArray("2,,5")}) {
    QByteArray record = expectedFullRecord();
    place(record, 121, bad.leftJustified(10, ' '));
    Auction a;
    // Each spoiled text throws Error rather than being read as part of a number.
    EXPECT_THROW(readRecordBytes(record, a), Error) << bad.toStdString();
  }
}

TEST_F(AuctionsFileTest, FileWrittenUnderEnglishLocaleSavesUnchangedUnderGerman) {
  {
    auto list = newList();
    list->Load(path());
    addFull(*list, QStringLiteral("9"));
  }
  env.setLocale(LocaleInfo::deDE());
  auto list = newList();
  ASSERT_TRUE(list->Load(path()));
  EXPECT_EQ(list->Item(QStringLiteral("9"))->CurrentPrice(), Money::fromTenThousandths(125000));
  ASSERT_TRUE(list->Save());
  // Saving under the German locale rewrites the amount with a comma, while the value stays 12.5.
  EXPECT_EQ(readBytes(path()).mid(120, 10), QByteArray("12,5      "));
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// The direct path for the file's date form must agree with the general
// reader and the format routine.
TEST(FileDateTimeTest, AgreesWithTheDateReaderAndTheFormatRoutine) {
  // Each locale builds its own environment, so the general reader and the formatter run under that
  // locale.
  for (const LocaleInfo& info : {LocaleInfo::enUS(), LocaleInfo::deDE()}) {
    TestEnvironment env(info);
    QStringList texts;
    // The dates as the locale shows them are added, so the fast reader is also tried on the
    // locale's own forms.
    for (const DateTime& d :
         {DateTime::fromParts(2003, 12, 11, 18, 16, 5), DateTime::fromParts(2004, 1, 2, 0, 30, 0),
          DateTime::fromParts(2004, 1, 2, 12, 0, 1)})
      texts << d.toText();
    texts << QStringLiteral("13/13/2003 1:00:00 PM") << QStringLiteral("1.2.2003 25:00:00");
    // File-form texts include impossible days, hour 24 and month 13, plus non-dates, to check that
    // both readers refuse the same texts.
    for (const char* text : {"2003-12-11 18:16:05", "1899-12-30 00:00:00", "2004-02-29 23:59:59",
                             "2003-02-30 10:00:00", "2003-12-11 24:00:00", "2003-13-01 10:00:00",
                             "12/11/2003 6:16:05 PM", "N/A", ""})
      texts << QString::fromLatin1(text);
    for (const QString& t : texts) {
      const std::string text = t.toStdString();
      const auto fast = readFileDateTime(t);
      const auto general = readDate(t);
      // Both readers must agree on whether the text is a date at all, and the values are compared
      // only when both read one.
      EXPECT_EQ(fast.has_value(), general.has_value()) << text << " in " << info.name.toStdString();
      if (fast && general) {
        EXPECT_EQ(*fast, *general) << text;
      }
    }
    // The default value, a date from 1752 and the far-future value must all write exactly as the
    // explicit pattern formats them.
    for (const DateTime& d : {DateTime(), DateTime::fromParts(2003, 12, 11, 18, 16, 5),
                              DateTime::fromParts(1752, 9, 14, 1, 2, 3), DateTime::farFuture()})
      EXPECT_EQ(fileDateTimeText(d), formatDateTime(d, QStringLiteral("yyyy-mm-dd hh:mm:ss")));
  }
}

}  // namespace
}  // namespace bw::test
