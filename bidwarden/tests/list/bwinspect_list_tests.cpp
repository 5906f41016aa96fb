// bwinspect's auctions-file commands, against the simulator.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>
#include "CommandRegistry.h"
#include "ListTestSupport.h"
#include "list/AuctionsFileLock.h"
#include "marketsim/Simulator.h"
#include "platform/linux/CurlHttpClient.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

// 5001 starts with two earlier bids and 5002 with none. The titles differ in case, so a
// Description sort must put "amber" before "Zinc".
const char* const kScenario = R"({
  "accounts": [ { "id": "sniper", "password": "secret" } ],
  "auctions": [
    { "item": 5001, "title": "Zinc Weather Vane", "seller": "rooftops", "startPrice": 30.00,
      "endsIn": 3600, "bids": [ { "bidder": "wind_walker", "max": 45.00, "at": -5000 },
                                { "bidder": "storm_sue", "max": 40.00, "at": -4000 } ] },
    { "item": 5002, "title": "amber Glass Bottle", "seller": "rooftops", "startPrice": 5.00,
      "endsIn": 3600 }
  ]
})";

class BwinspectListTest : public ::testing::Test {
 protected:
  // Exit codes used throughout are 0 for success, 1 for a refused or failed command and 2 for a
  // usage error.
  BwinspectListTest() { bwinspect::registerAllCommands(registry); }
  ~BwinspectListTest() override {
    http.closeConnections();  // the simulator stops without waiting for them
    if (simulator) simulator->stop();
  }
  // Only the tests that reach the marketplace start it.
  void startMarketplace() {
    // start(0) must succeed before the Marketplace setting is pointed at the simulator's URL and
    // the environment's HTTP is forwarded to the real client.
    simulator = marketsim::Simulator::fromJson(kScenario, clock);
    if (!simulator->start(0)) throw std::runtime_error("simulator did not start");
    env.settings.setValue(QStringLiteral("Servers"), QStringLiteral("Marketplace"),
                          QString::fromStdString(simulator->baseUrl()));
    env.http.forwardTo(&http);
  }

  // Every command gets --file with the fixture's file first, and its standard output and errors
  // are captured fresh into output and errors.
  int run(QStringList arguments) {
    output.clear();
    errors.clear();
    QTextStream out(&output), err(&errors);
    return registry.dispatch(QStringList{QStringLiteral("--file"), file} + arguments, out, err);
  }

  TestEnvironment env;
  // clock is declared before simulator, so it is destroyed after it.
  marketsim::ManualClock clock{1765458000000LL};
  std::unique_ptr<marketsim::Simulator> simulator;
  CurlHttpClient http;
  bwinspect::CommandRegistry registry{env.program()};
  QString file = env.dataFolder() + QStringLiteral("List.dat");
  QString output, errors;
};

TEST_F(BwinspectListTest, AddShowSortRefreshAndExport) {
  startMarketplace();
  EXPECT_EQ(run({"add", "5001", "5002"}), 0) << errors.toStdString();
  EXPECT_EQ(output, QStringLiteral("Item=5001\nResult=True\nItem=5002\nResult=True\n"));
  // Two added auctions give two 1056-byte lines.
  EXPECT_EQ(readBytes(file).size(), 2 * 1056);

  // A number already in the file is refused with exit 1.
  EXPECT_EQ(run({"add", "5001"}), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("Auction 5001 is already loaded")));

  // The appended records have no description until the next full save.
  EXPECT_EQ(run({"refresh"}), 0) << errors.toStdString();
  EXPECT_EQ(output, QStringLiteral("Item=5001\nResult=True\nItem=5002\nResult=True\n"));
  EXPECT_EQ(run({"sort", "Description", "ASC"}), 0);
  EXPECT_EQ(output, QStringLiteral("5002\n5001\n")) << "amber before Zinc";
  // The first record's number sits at offset 2, so "5002" there shows that the sorted order was
  // written to disk.
  EXPECT_EQ(readBytes(file).mid(2, 4), QByteArray("5002")) << "the sorted order was saved";

  const QByteArray before = readBytes(file);
  EXPECT_EQ(run({"show"}), 0);
  // show prints each auction as key=value lines in file order, with a blank line between auctions.
  EXPECT_TRUE(output.startsWith(QStringLiteral("AuctionSite=1\nNumber=5002\n")));
  EXPECT_TRUE(output.contains(QStringLiteral("\n\nAuctionSite=1\nNumber=5001\n")));
  EXPECT_TRUE(output.contains(QStringLiteral("Description=Zinc Weather Vane\n")));
  EXPECT_EQ(readBytes(file), before) << "show changes nothing";

  const QString exported = env.dataFolder() + QStringLiteral("out.prn");
  EXPECT_EQ(run({"export", exported}), 0);
  // A heading plus two rows gives three CR LF endings.
  EXPECT_EQ(readBytes(exported).count("\r\n"), 3);
}

TEST_F(BwinspectListTest, WrongArgumentsAreUsageErrors) {
  // The cases are an unknown field, an unknown direction, add without numbers, and export aimed at
  // the --file path itself. Each gives exit 2, and none creates the file.
  EXPECT_EQ(run({"sort", "Seller", "ASC"}), 2);
  EXPECT_EQ(run({"sort", "Bids", "UP"}), 2);
  EXPECT_EQ(run({"add"}), 2);
  EXPECT_EQ(run({"export", file}), 2);
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(BwinspectListTest, CommandsThatWriteRefuseAFileTheyCannotReadWhole) {
  // A 1054-byte line with "xx" placed at offset 1, plus CR LF, is one unreadable record. Writing
  // commands and show return 1 and leave the bytes as they were.
  QByteArray bad(1054, ' ');
  place(bad, 1, "xx");
  writeBytes(file, bad + "\r\n");
  EXPECT_EQ(run({"sort", "Bids", "ASC"}), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("nothing changed")));
  EXPECT_EQ(run({"add", "5001"}), 1);
  EXPECT_EQ(readBytes(file), bad + "\r\n");
  EXPECT_EQ(run({"show"}), 1);
}

// Another program (the window, a refresh) has the file open for writing:
// every writing command is refused and says who holds it; reading works.
TEST_F(BwinspectListTest, WritingCommandsAreRefusedWhileAnotherWriterHoldsTheFile) {
  QByteArray record = recordBytes(*fullAuction(QStringLiteral("5001")));
  writeBytes(file, record + "\r\n");
  // The lock is held by this same process, so the holder named in the error is this process's id.
  AuctionsFileLock other(file);
  ASSERT_TRUE(other.tryLock());
  const QString holder =
      QStringLiteral("process ") + QString::number(QCoreApplication::applicationPid());
  for (const QStringList& command :
       {QStringList{"add", "5002"}, QStringList{"refresh"}, QStringList{"sort", "Bids", "ASC"}}) {
    SCOPED_TRACE(command.join(' ').toStdString());
    EXPECT_EQ(run(command), 1);
    EXPECT_TRUE(errors.contains(holder)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("nothing changed")));
    EXPECT_EQ(readBytes(file), record + "\r\n");
  }
  // Reading commands ignore the writer's lock.
  EXPECT_EQ(run({"show"}), 0) << errors.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("Number=5001")));
  EXPECT_EQ(run({"export", env.dataFolder() + QStringLiteral("out.prn")}), 0);
}

TEST_F(BwinspectListTest, WritingCommandReleasesItsLockWhenItEnds) {
  writeBytes(file, recordBytes(*fullAuction(QStringLiteral("5001"))) + "\r\n");
  EXPECT_EQ(run({"sort", "Bids", "ASC"}), 0) << errors.toStdString();
  // The ".lock" file is gone after the command, and a new lock can be taken at once.
  EXPECT_FALSE(QFile::exists(file + QStringLiteral(".lock")));
  AuctionsFileLock next(file);
  EXPECT_TRUE(next.tryLock());
}

// A full disk is reported as one, whether the record or even the lock's
// own line finds no room: never as another program's doing.
TEST_F(BwinspectListTest, AddOnAFullDiskSaysSoAndAddsNothing) {
  startMarketplace();
  ASSERT_EQ(run({"add", "5001"}), 0) << errors.toStdString();
  const QByteArray before = readBytes(file);
  // Each command runs inside the scope of FullDiskAt, so the limit is lifted before the checks.
  // The item is still reported as Result=False, and the file keeps its earlier bytes.
  for (const rlim_t room : {rlim_t{1500}, rlim_t{1}}) {
    SCOPED_TRACE(room);
    int exitCode = 0;
    {
      FullDiskAt fullDisk(room);
      exitCode = run({"add", "5002"});
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(output, QStringLiteral("Item=5002\nResult=False\n"));
    EXPECT_TRUE(errors.contains(QStringLiteral("61 Disk full"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("being changed by"))) << errors.toStdString();
    EXPECT_EQ(readBytes(file), before);
  }
}

// A lock that cannot be made in a folder that takes no new files says so.
TEST_F(BwinspectListTest, AWriterThatCannotLockTheFileSaysWhy) {
  writeBytes(file, recordBytes(*fullAuction(QStringLiteral("5001"))) + "\r\n");
  const QString folder = env.dataFolder();
  // The superuser can write to a folder without write permission, so for root the folder is made
  // immutable instead, and the test is skipped when chattr fails.
  const bool superuser = ::geteuid() == 0;
  if (superuser) {
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
      GTEST_SKIP() << "no immutable folders here";
  } else {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
  }
  const int exitCode = run({"sort", "Bids", "ASC"});
  // The folder is restored before any check, so it can be cleaned up whatever the outcome.
  if (superuser) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
  else QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(exitCode, 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("could not be locked (70 Permission denied)")))
      << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("nothing changed")));
}

// A title is the seller's text: its control characters (a terminal's
// escape sequences, a NUL) are shown as \xNN, never sent to the terminal.
TEST_F(BwinspectListTest, ShowPrintsControlCharactersOfTitlesEscaped) {
  auto auction = fullAuction(QStringLiteral("5001"));
  // The title mixes escape sequences, BEL, NUL and DEL; each should print as \x followed by two
  // uppercase hex digits.
  auction->setDescription(QStringLiteral("Lamp\x1b[2J\x1b]0;owned\x07") + QChar(0) +
                          QStringLiteral("red\x7f"));
  writeBytes(file, recordBytes(*auction) + "\r\n");
  EXPECT_EQ(run({"show"}), 0) << errors.toStdString();
  EXPECT_TRUE(
      output.contains(QStringLiteral("Description=Lamp\\x1B[2J\\x1B]0;owned\\x07\\x00red\\x7F\n")))
      << output.toStdString();
  // Every output character must be a newline or printable, and not DEL.
  for (const QChar c : output) {
    EXPECT_TRUE(c == u'\n' || (c >= u' ' && c != QChar(0x7f)))
        << "raw control " << int(c.unicode());
  }
}

// The auctions file holds the bid passwords: whatever writes it leaves it
// readable by its owner only, an append to a file that was not included.
TEST_F(BwinspectListTest, WritingCommandsLeaveTheFileOwnerOnly) {
  startMarketplace();
  for (const QStringList& command : {QStringList{"add", "5001"}, QStringList{"add", "5002"},
                                     QStringList{"sort", "Bids", "ASC"}}) {
    SCOPED_TRACE(command.join(' ').toStdString());
    if (QFile::exists(file)) {
      // Mode 0644 is set before each later command, so 0600 afterwards shows that the command
      // itself reset it. This covers both an append (add) and a rewrite (sort).
      ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    }
    EXPECT_EQ(run(command), 0) << errors.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
  }
}

// Without a password on the command line, a bid takes the one the window
// remembers (the keyring's); a password the file cannot keep is refused
// before anything is posted.
TEST_F(BwinspectListTest, BidPasswordFromTheKeyringAndNeverLongerThanTheFileKeeps) {
  startMarketplace();
  ASSERT_EQ(run({"add", "5002"}), 0) << errors.toStdString();
  // The keyring holds the stored password and RememberEbay is True, so a bid without --password
  // succeeds without a warning.
  env.secrets.running = true;
  env.secrets.secrets.insert(QStringLiteral("Identities/EbayPW"), QStringLiteral("secret"));
  env.settings.setValue(QStringLiteral("Identities"), QStringLiteral("RememberEbay"),
                        QStringLiteral("True"));
  EXPECT_EQ(run({"bid", "5002", "6", "--user", "sniper"}), 0) << errors.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("Result=1\n"))) << output.toStdString();
  EXPECT_FALSE(errors.contains(QStringLiteral("warning"))) << errors.toStdString();

  const std::size_t posts = simulator->requestLog().size();
  // A 51-character password is refused before posting: the request log does not grow, and the
  // command-line password also draws its warning.
  EXPECT_EQ(run({"bid", "5002", "7", "--user", "sniper", "--password", QString(51, u'x')}), 1);
  EXPECT_TRUE(errors.contains(QStringLiteral("longer than 50 characters"))) << errors.toStdString();
  EXPECT_TRUE(errors.contains(QStringLiteral("warning: --password shows the password")));
  EXPECT_EQ(simulator->requestLog().size(), posts) << "nothing was sent";
}

}  // namespace
}  // namespace bw::test
