/*
 * Tests LogIt on several points: the line layout with a 52-character head, the clock-based time
 * text, Windows-1252 bytes and owner-only mode. They also cover trimming once the file passes
 * 2,000,000 bytes, message boxes on failure, a planted link and a full disk. The fixture fixes the
 * local clock, and writeLog builds logs of exact sizes from numbered 100-byte lines.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include "settings/LogIt.h"
#include "support/FullDisk.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

class LogItTest : public ::testing::Test {
 protected:
  // A fixed clock makes every head start "12-9-03 6:16:05 PM".
  void SetUp() override { env.clock.setLocal(2003, 12, 9, 18, 16, 5); }

  // A log of `lines` lines of 98 characters plus CR LF (100 bytes each),
  // then filler so that the file has exactly `size` bytes.
  void writeLog(qint64 size) {
    // For example, a size of 2000001 gives 20,000 lines, which is 2,000,000 bytes, plus one 'y'.
    // Each line is an 8-digit zero-padded number, a space, and 'x' up to 98 characters.
    QByteArray content;
    int n = 0;
    while (content.size() + 100 <= size) {
      QByteArray line = QByteArray::number(n++).rightJustified(8, '0') + ' ';
      content += line.leftJustified(98, 'x') + "\r\n";
    }
    content += QByteArray(size - content.size(), 'y');
    QFile file(logFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  test::TestEnvironment env;
};

TEST_F(LogItTest, LineHasAFixedHeadOf52Characters) {
  LogIt("modMain.GetNewIniFile", "Retrieving new .ini file...");
  QFile file(logFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The head is "12-9-03 6:16:05 PM | (" (22 characters), the 21-character source and ")", giving
  // 44. Eight spaces pad it to 52.
  EXPECT_EQ(file.readAll(),
            "12-9-03 6:16:05 PM | (modMain.GetNewIniFile)        Retrieving new .ini file...\r\n");
}

TEST_F(LogItTest, LongSourceLosesItsEndAndTheMessageStillStartsAt53) {
  const QString source(60, 'S');
  // With a 60-character source the head is cut at 52, so the ')' never fits, and the message keeps
  // its own leading spaces from position 52.
  LogIt(source, "  message");
  const QString line = env.logLines().value(0);
  EXPECT_EQ(line.left(52), ("12-9-03 6:16:05 PM | (" + source).left(52));
  EXPECT_FALSE(line.left(52).contains(')'));
  EXPECT_EQ(line.mid(52), "  message");
}

TEST_F(LogItTest, MorningTimesAndWindows1252Text) {
  env.clock.setLocal(2004, 1, 2, 9, 5, 7);
  LogIt("x", "Preis \u20ac 5");
  QFile file(logFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Hours are unpadded while minutes and seconds are two digits; the euro sign is stored as
  // Windows-1252 byte 0x80.
  EXPECT_TRUE(bytes.startsWith("1-2-04 9:05:07 AM | (x)")) << bytes.constData();
  EXPECT_TRUE(bytes.endsWith("Preis \x80 5\r\n"));
}

TEST_F(LogItTest, LogIsReadableByItsOwnerOnly) {
  LogIt("x", "y");
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(logFilePath()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogItTest, ExactlyTwoMillionBytesIsNotTrimmed) {
  writeLog(2000000);
  LogIt("x", "new");
  // Exactly the limit is not trimmed, so the new line (52 head + "new" + CR LF) is simply
  // appended.
  EXPECT_EQ(QFileInfo(logFilePath()).size(), 2000000 + 52 + 3 + 2);
}

TEST_F(LogItTest, OneByteMoreIsTrimmedToWholeLinesBeforeTheNewLine) {
  writeLog(2000001);
  const QStringList before = env.logLines();
  LogIt("x", "new");
  const QStringList after = env.logLines();
  // The trim leaves no backup behind.
  EXPECT_FALSE(QFileInfo::exists(logBackupPath()));
  // Dropped lines' characters (98 each) first reach 250001: 2552 lines.
  ASSERT_GT(after.size(), 1);
  EXPECT_EQ(after.front(), before.at(2552));
  EXPECT_EQ(after.mid(0, after.size() - 1), before.mid(2552));
  EXPECT_EQ(after.back().mid(52), "new");
  // The old lines that were kept stay whole and in order, and the new line comes last.
  EXPECT_LT(QFileInfo(logFilePath()).size(), 1750200);
}

TEST_F(LogItTest, LeftoverBackupIsReplacedByTheNextTrim) {
  QFile stale(logBackupPath());
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("stale");
  stale.close();
  writeLog(2000001);
  LogIt("x", "new");
  // A leftover backup does not block the trim, and its text never reaches the log.
  EXPECT_FALSE(QFileInfo::exists(logBackupPath()));
  EXPECT_FALSE(env.logLines().join("").contains("stale"));
}

TEST_F(LogItTest, OnlyTheFirstTwoFailuresShowAMessageBox) {
  // Every write fails because a folder stands at the log's path. Only the first two of the three
  // failures raise a box.
  ASSERT_TRUE(QDir().mkpath(logFilePath()));  // a folder where the log should be
  LogIt("a", "1");
  LogIt("b", "2");
  LogIt("c", "3");
  ASSERT_EQ(env.messageBox.shown.size(), 2u);
  EXPECT_EQ(env.messageBox.shown[0].text, "modMain.LogItPath/File access error");
  EXPECT_EQ(env.messageBox.shown[0].icon, IMessageBox::Icon::Critical);
  EXPECT_EQ(env.messageBox.shown[0].title, "Bid Warden");
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// A link planted where the log goes is never written through, by a line
// or by a trim; the user is told that the log cannot be written.
TEST_F(LogItTest, APlantedLinkIsNeverWrittenThrough) {
  const QString victim = env.dataFolder() + "victim.txt";
  // Both a plain append (10 bytes) and a trim (2000001 bytes) are tried; each must leave the
  // target's bytes unchanged and the link in place, with one box shown.
  for (const qint64 size : {qint64(10), qint64(2000001)}) {
    SCOPED_TRACE(size);
    const QByteArray mine(size, 'm');
    {
      QFile file(victim);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(mine);
    }
    QFile::remove(logFilePath());
    ASSERT_TRUE(QFile::link(victim, logFilePath()));
    env.messageBox.shown.clear();
    LogIt("x", "line");
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == mine) << "the linked file was changed";
    EXPECT_TRUE(QFileInfo(logFilePath()).isSymLink());
    EXPECT_EQ(env.messageBox.shown.size(), 1u);
  }
}

// A trim that cannot write its new log keeps the old one whole.
TEST_F(LogItTest, TrimOnAFullDiskKeepsTheOldLog) {
  writeLog(2000001);
  QFile file(logFilePath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();
  {
    // The limit ends with its scope. The old log must keep its exact bytes, and the folder must
    // hold only that one file.
    test::FullDiskAt fullDisk(100000);
    LogIt("x", "new");
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before);
  EXPECT_FALSE(QFileInfo::exists(logBackupPath()));
  EXPECT_EQ(QDir(env.dataFolder()).entryList(QDir::Files).size(), 1) << "no half-written file";
}

}  // namespace
}  // namespace bw
