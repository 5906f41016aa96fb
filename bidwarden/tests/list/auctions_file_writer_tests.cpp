// What the auctions file must survive: a full disk during an append, a file
// edited elsewhere, a second writer, links, crashed saves and loose modes.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include "ListTestSupport.h"
#include "list/AuctionsFileLock.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

class AuctionsFileWriterTest : public ::testing::Test {
 protected:
  QString path(const QString& name = QStringLiteral("Auctions.dat")) const {
    return env.dataFolder() + name;
  }
  std::unique_ptr<Auctions> newList() {
    return std::make_unique<Auctions>(AuctionsDependencies{&operations, &views, &views, false});
  }
  std::unique_ptr<Auctions> loaded(const QString& file) {
    auto list = newList();
    list->Load(file);
    return list;
  }
  // A file of one full record for each number.
  void writeFileOf(const QStringList& numbers, const QString& file) {
    auto list = newList();
    list->Load(file);
    for (const QString& n : numbers) {
      ASSERT_TRUE(list->Add(n, 1));
      *list->Item(n) = *fullAuction(n);
    }
    ASSERT_TRUE(list->Save(file));
  }
  QStringList filesInFolder() const {
    return QDir(env.dataFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
  }

  TestEnvironment env;
  FakeAuctionOperations operations;
  RecordingViews views;
};

TEST_F(AuctionsFileWriterTest, AppendOnAFullDiskLeavesFileAndListAsTheyWere) {
  writeFileOf({QStringLiteral("1")}, path());
  const QByteArray before = readBytes(path());
  auto list = loaded(path());
  bool added = true;
  {
    FullDiskAt fullDisk(1500);  // room for about half a record more
    added = list->Add(QStringLiteral("2"), 1);
  }
  EXPECT_FALSE(added);
  EXPECT_FALSE(list->Exists(QStringLiteral("2")));
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->LastWriteError(), QStringLiteral("61 Disk full"));
  EXPECT_EQ(readBytes(path()), before) << "the half record is cut off again";
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("ERROR: 61 Disk full")));

  // With room again the same auction goes in, and the file loads whole.
  EXPECT_TRUE(list->Add(QStringLiteral("2"), 1));
  auto reloaded = newList();
  EXPECT_TRUE(reloaded->Load(path()));
  EXPECT_EQ(reloaded->Count(), 2);
}

// The last line of a file edited elsewhere may lack its line end.
TEST_F(AuctionsFileWriterTest, AppendStartsOnANewLineWhateverTheFileEndsIn) {
  const struct {
    const char* name;
    QByteArray ending;
    QByteArray separator;  // what must stand between the two records
  } cases[] = {
      {"no line end", "", "\r\n"},
      {"CR LF", "\r\n", "\r\n"},
      {"LF only", "\n", "\n"},
      {"CR only", "\r", "\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray first = recordBytes(*fullAuction(QStringLiteral("1")));
    writeBytes(path(), first + c.ending);
    auto list = loaded(path());
    ASSERT_TRUE(list->Add(QStringLiteral("2"), 1));
    const QByteArray bytes = readBytes(path());
    EXPECT_EQ(bytes.left(first.size() + c.separator.size()), first + c.separator);
    EXPECT_EQ(bytes.size(), first.size() + c.separator.size() + kAuctionRecordLength + 2);
    auto reloaded = newList();
    EXPECT_TRUE(reloaded->Load(path()));
    EXPECT_TRUE(reloaded->Exists(QStringLiteral("2")));
    EXPECT_EQ(reloaded->Item(QStringLiteral("1"))->Number(), QStringLiteral("1"));
  }
}

TEST_F(AuctionsFileWriterTest, SaveThroughALinkUpdatesTheFileItPointsTo) {
  QDir(env.dataFolder()).mkdir(QStringLiteral("real"));
  const QString real = path(QStringLiteral("real/Auctions.dat"));
  writeFileOf({QStringLiteral("1"), QStringLiteral("2")}, real);
  ASSERT_EQ(::symlink("real/Auctions.dat", QFile::encodeName(path()).constData()), 0);

  auto list = loaded(path());
  list->Item(QStringLiteral("1"))->setDescription(QStringLiteral("changed"));
  ASSERT_TRUE(list->Save());
  EXPECT_TRUE(QFileInfo(path()).isSymLink()) << "the link stays a link";
  EXPECT_EQ(loaded(real)->Item(QStringLiteral("1"))->Description(), QStringLiteral("changed"));

  // Removing backs up the file behind the link; the save after it writes
  // there again.
  list->Remove(QStringLiteral("2"));
  ASSERT_TRUE(list->Save());
  EXPECT_TRUE(QFileInfo(path()).isSymLink());
  EXPECT_EQ(loaded(real)->Count(), 1);
  EXPECT_EQ(loaded(real + QStringLiteral(".bak"))->Count(), 2);
}

TEST_F(AuctionsFileWriterTest, SaveRemovesTheTemporaryFilesOfCrashedSavesOnly) {
  writeFileOf({QStringLiteral("1")}, path());
  const QString crashed = path(QStringLiteral("Auctions.dat.saving-Ab12Cd"));
  const QString underWay = path(QStringLiteral("Auctions.dat.saving-Xy34Zw"));
  const QString usersOwn = path(QStringLiteral("Auctions.dat.backup"));
  const QString otherFiles = path(QStringLiteral("Other.dat.saving-Ab12Cd"));
  for (const QString& f : {crashed, underWay, usersOwn, otherFiles}) writeBytes(f, "partial");
  // Another save still writing its file holds it locked.
  const int held = ::open(QFile::encodeName(underWay).constData(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(loaded(path())->Save());
  ::close(held);
  EXPECT_FALSE(QFile::exists(crashed));
  EXPECT_TRUE(QFile::exists(underWay));
  EXPECT_TRUE(QFile::exists(usersOwn));
  EXPECT_TRUE(QFile::exists(otherFiles));
}

TEST_F(AuctionsFileWriterTest, SaveMakesTheFileReadableByItsOwnerOnly) {
  writeFileOf({QStringLiteral("1")}, path());
  QFile::setPermissions(path(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  ASSERT_TRUE(loaded(path())->Save());
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(AuctionsFileWriterTest, RepeatedLoadsOfADamagedFileKeepOneCopyOfIt) {
  QByteArray bad(kAuctionRecordLength, ' ');
  place(bad, 1, "xx");
  const QByteArray damaged = recordBytes(*fullAuction(QStringLiteral("1"))) + "\r\n" + bad + "\r\n";
  writeBytes(path(), damaged);
  for (int load = 0; load < 3; ++load) {
    auto list = newList();
    EXPECT_FALSE(list->Load(path()));
    EXPECT_EQ(list->UnreadLinesCopy(), path(QStringLiteral("Auctions.dat.unread")));
  }
  EXPECT_EQ(filesInFolder().filter(QStringLiteral(".unread")),
            QStringList{QStringLiteral("Auctions.dat.unread")});

  // A file damaged differently is another copy.
  writeBytes(path(), damaged + bad + "\r\n");
  EXPECT_FALSE(newList()->Load(path()));
  EXPECT_EQ(readBytes(path(QStringLiteral("Auctions.dat.unread2"))), damaged + bad + "\r\n");
  EXPECT_EQ(readBytes(path(QStringLiteral("Auctions.dat.unread"))), damaged);
}

// ---- the writer's lock ---------------------------------------------------

TEST_F(AuctionsFileWriterTest, SecondWriterIsRefusedAndNamesTheHolder) {
  AuctionsFileLock first(path());
  ASSERT_TRUE(first.tryLock());
  AuctionsFileLock second(path());
  EXPECT_FALSE(second.tryLock());
  EXPECT_TRUE(second.holder().startsWith(QStringLiteral("process ") + QString::number(::getpid())))
      << second.holder().toStdString();
}

TEST_F(AuctionsFileWriterTest, LockOfAProcessThatNoLongerRunsIsTakenOver) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  AuctionsFileLock probe(path());
  writeBytes(probe.lockFileName(), QByteArray::number(child) + "\nbwinspect\n" +
                                       QSysInfo::machineHostName().toUtf8() + "\n");
  AuctionsFileLock lock(path());
  EXPECT_TRUE(lock.tryLock());
}

// Saves follow symbolic links, so the lock does too: the link, the file
// behind it, the file reached through a linked folder or by a relative name
// are one file, also before the file exists.
TEST_F(AuctionsFileWriterTest, EveryNameOfTheFileSharesOneLock) {
  ASSERT_TRUE(QDir(env.dataFolder()).mkpath(QStringLiteral("sync")));
  ASSERT_EQ(::symlink("sync/Real.dat", QFile::encodeName(path()).constData()), 0);
  ASSERT_EQ(::symlink("sync", QFile::encodeName(path(QStringLiteral("synced"))).constData()), 0);
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(env.dataFolder()));
  for (const bool fileExists : {false, true}) {
    SCOPED_TRACE(fileExists ? "file exists" : "file not yet written");
    if (fileExists) writeBytes(path(QStringLiteral("sync/Real.dat")), "");
    for (const QString& first : {path(), path(QStringLiteral("sync/Real.dat"))}) {
      AuctionsFileLock held(first);
      ASSERT_TRUE(held.tryLock()) << first.toStdString();
      for (const QString& other :
           {path(), path(QStringLiteral("sync/Real.dat")), path(QStringLiteral("synced/Real.dat")),
            QStringLiteral("sync/Real.dat"), QStringLiteral("Auctions.dat")}) {
        AuctionsFileLock second(other);
        EXPECT_FALSE(second.tryLock()) << first.toStdString() << " and " << other.toStdString();
      }
    }
  }
  QDir::setCurrent(saved);
}

// A writer killed between creating the lock file and writing its name into
// it leaves an empty file; nobody holds it.
TEST_F(AuctionsFileWriterTest, EmptyLockFileIsTakenOver) {
  writeBytes(path() + QStringLiteral(".lock"), QByteArray());
  AuctionsFileLock lock(path());
  EXPECT_TRUE(lock.tryLock());
}

}  // namespace
}  // namespace bw::test
