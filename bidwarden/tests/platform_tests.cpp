/*
 * Exercises the Linux platform layer against real temporary folders: finding and seeding the data
 * folder, the settings store's file format, permissions and lock handling, locale-driven date
 * text, the process-wide Program scope, the system clock's correction and the text file writer.
 * Each test makes its own QTemporaryDir, so nothing touches the user's real files. Tests that
 * change process state (environment variables, the file size limit, a signal handler) put the old
 * values back. The readAll and writeAll helpers work on raw bytes, so a test can check the exact
 * bytes on disk rather than what the code under test reads back.
 */
#include <gtest/gtest.h>
#include <QLockFile>
#include <chrono>
#include <future>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "core/DateTime.h"
#include "core/Format.h"
#include "common/Cp1252.h"
#include "platform/linux/DataFolder.h"
#include "core/ProcessState.h"
#include "platform/linux/QSettingsStore.h"
#include "platform/linux/SystemClock.h"
#include "support/TestDoubles.h"
#include "web/Sites.h"
#include "web/Web.h"

namespace bw {
namespace {

// A file that cannot be opened gives an empty array, so a missing file fails the comparison with
// any expected content instead of stopping the test.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // ASSERT_TRUE in a void helper returns only from the helper: the test is marked failed but the
  // caller carries on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Two lookups in turn: an explicit BIDWARDEN_HOME is used and created, and without it the XDG data
// folder gets the program's own subfolder. Both results end in a slash.
TEST(DataFolder, FromTheEnvironmentAndCreated) {
  QTemporaryDir dir;
  // qgetenv cannot tell an unset variable from an empty one, so the restore at the end unsets any
  // variable that read back empty.
  const QByteArray savedHome = qgetenv("BIDWARDEN_HOME");
  const QByteArray savedXdg = qgetenv("XDG_DATA_HOME");
  qputenv("BIDWARDEN_HOME", QFile::encodeName(dir.filePath("bw")));
  EXPECT_EQ(resolveDataFolder(), dir.filePath("bw") + "/");
  EXPECT_TRUE(QDir(dir.filePath("bw")).exists());
  // Unset so that the second lookup falls through to XDG_DATA_HOME.
  qunsetenv("BIDWARDEN_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("xdg")));
  EXPECT_EQ(resolveDataFolder(), dir.filePath("xdg") + "/BidWarden/");
  qputenv("BIDWARDEN_HOME", savedHome);
  if (savedHome.isEmpty()) qunsetenv("BIDWARDEN_HOME");
  qputenv("XDG_DATA_HOME", savedXdg);
  if (savedXdg.isEmpty()) qunsetenv("XDG_DATA_HOME");
}

// Only ReadMe.txt is reported as copied, because alert.wav already exists in the data folder. The
// user's copy keeps its own bytes.
TEST(DataFolder, ShippedFilesAreCopiedOnlyWhenMissing) {
  QTemporaryDir install, data;
  writeAll(install.filePath("alert.wav"), "shipped");
  writeAll(install.filePath("ReadMe.txt"), "shipped");
  writeAll(data.filePath("alert.wav"), "user's own");
  EXPECT_EQ(copyShippedFiles(install.path(), data.path()), QStringList{"ReadMe.txt"});
  EXPECT_EQ(readAll(data.filePath("alert.wav")), "user's own");
  EXPECT_EQ(readAll(data.filePath("ReadMe.txt")), "shipped");
}

// An installed program reads its artwork, help and shipped files from the
// install tree's share/bidwarden, never from bin/; the build tree keeps them
// beside the program.
TEST(DataFolder, ProgramFilesOfAnInstalledAndABuiltProgram) {
  // programFilesFolder returns bin until share/bidwarden exists beside it, and the shared folder
  // after that.
  QTemporaryDir tree;
  const QString bin = tree.filePath("prefix/bin");
  const QString share = bin + "/../share/bidwarden";
  ASSERT_TRUE(QDir().mkpath(bin));
  EXPECT_EQ(programFilesFolder(bin, share), bin);
  ASSERT_TRUE(QDir().mkpath(share));
  // The expected value has the "bin/.." resolved away, so the function hands back a cleaned path
  // and not the string it was given.
  EXPECT_EQ(programFilesFolder(bin, share), tree.filePath("prefix/share/bidwarden"));
}

// The Updater is kept out of the PATH once installed.
TEST(DataFolder, HelperProgramOfAnInstalledAndABuiltProgram) {
  // helperProgram falls back to the file beside the program unless libexec/bidwarden holds one
  // that the owner may execute.
  QTemporaryDir tree;
  const QString bin = tree.filePath("prefix/bin");
  ASSERT_TRUE(QDir().mkpath(bin));
  EXPECT_EQ(helperProgram(bin, "Updater"), bin + "/Updater");
  const QString libexec = tree.filePath("prefix/libexec/bidwarden");
  ASSERT_TRUE(QDir().mkpath(libexec));
  QFile updater(libexec + "/Updater");
  ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
  updater.close();
  // An existing file in libexec without the execute bit is passed over.
  EXPECT_EQ(helperProgram(bin, "Updater"), bin + "/Updater");  // not a program
  updater.setPermissions(updater.permissions() | QFile::ExeOwner);
  EXPECT_EQ(helperProgram(bin, "Updater"), libexec + "/Updater");
}

// The inner block destroys the first store before the file is reopened, so the values must already
// be on disk when that store goes away. The URL with '?', '=' and '&' comes back unchanged.
TEST(SettingsStore, QSettingsKeepsStringsPerSection) {
  QTemporaryDir dir;
  {
    QSettingsStore store(dir.filePath("BidWarden.conf"));
    EXPECT_FALSE(store.contains("Alerts", "PlaySounds"));
    EXPECT_EQ(store.value("Alerts", "PlaySounds", "dflt"), "dflt");
    store.setValue("Alerts", "PlaySounds", "False");
    store.setValue("URLs", "URL1", "http://a/b?c=d&e");
  }
  QSettingsStore reopened(dir.filePath("BidWarden.conf"));
  EXPECT_EQ(reopened.value("Alerts", "PlaySounds", ""), "False");
  EXPECT_EQ(reopened.value("URLs", "URL1", ""), "http://a/b?c=d&e");
  reopened.remove("Alerts", "PlaySounds");
  EXPECT_FALSE(reopened.contains("Alerts", "PlaySounds"));
  // A default-constructed store names its file inside an organisation folder.
  EXPECT_TRUE(QSettingsStore().fileName().endsWith("Quorvin/BidWarden.conf"));
}

// Values edited by hand read as the text in the file, and a write of
// another key keeps them as they were.
TEST(SettingsStore, HandEditedValuesSurviveTheNextWrite) {
  QTemporaryDir dir;
  const QString file = dir.filePath("BidWarden.conf");
  // Written as raw bytes. The lone byte 0xE9 is not valid UTF-8, and two values hold commas, which
  // a plain QSettings read would split into a list; the test expects each value back as its exact
  // text.
  writeAll(file, QByteArray("[Identities]\nEbayPW=k,9x,,Q\nEbayID=caf\xe9_seller\n"
                            "[Files]\nLastFile=/home/a,b/Auctions.dat\n"));
  const struct {
    const char* section;
    const char* key;
    QString value;
  } kept[] = {{"Identities", "EbayPW", "k,9x,,Q"},
              {"Identities", "EbayID", QString::fromUtf8("caf\u00e9_seller")},
              {"Files", "LastFile", "/home/a,b/Auctions.dat"}};
  {
    QSettingsStore store(file);
    // Streaming the key puts the name of the failing row into the message.
    for (const auto& k : kept) EXPECT_EQ(store.value(k.section, k.key, "?"), k.value) << k.key;
    // A write to another section rewrites the file; the hand-edited rows must read the same
    // afterwards.
    store.setValue("Alerts", "PlaySounds", "False");
  }
  QSettingsStore reopened(file);
  for (const auto& k : kept) EXPECT_EQ(reopened.value(k.section, k.key, "?"), k.value) << k.key;
  EXPECT_EQ(reopened.value("Alerts", "PlaySounds", "?"), "False");
}

TEST(SettingsStore, NewFileIsReadableByItsOwnerOnly) {
  QTemporaryDir dir;
  // The "sub" folder does not exist yet, so the store has to create it before it writes.
  const QString file = dir.filePath("sub/BidWarden.conf");
  QSettingsStore store(file);
  store.setValue("Identities", "EbayPW", "scrambled");
  // Owner bits are masked away; any group or other read or write bit left over makes the result
  // differ from the empty set.
  EXPECT_EQ(QFileInfo(file).permissions() &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFileDevice::Permissions());
  EXPECT_EQ(QSettingsStore(file).value("Identities", "EbayPW", ""), "scrambled");
}

// A file made by an older version, or by hand, with a looser mode becomes
// owner-only at its next write: it may hold the scrambled password.
TEST(SettingsStore, AnExistingLooseFileBecomesOwnerOnlyAtTheNextWrite) {
  QTemporaryDir dir;
  const QString file = dir.filePath("BidWarden.conf");
  writeAll(file, "[Alerts]\nPlaySounds=True\n");
  // Mode 0644, readable by everyone, set before the store opens the file.
  ASSERT_TRUE(QFile::setPermissions(
      file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  QSettingsStore store(file);
  store.setValue("Identities", "EbayPW", "scrambled");
  EXPECT_EQ(QFileInfo(file).permissions() &
                (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
            QFileDevice::Permissions());
  // The file's earlier content survives the rewrite that tightens its mode.
  EXPECT_EQ(QSettingsStore(file).value("Alerts", "PlaySounds", ""), "True");
}

// A writer killed before it wrote its pid leaves an empty lock file, which
// would hold up every write for half a minute; a live writer's lock stays.
TEST(SettingsStore, EmptyLockFileOfADeadWriterIsClearedAndALiveOneKept) {
  QTemporaryDir dir;
  const QString file = dir.filePath("BidWarden.conf");
  const QString lockName = file + ".lock";
  // An empty lock file beside the settings file stands in for a writer that died before it wrote
  // its pid.
  writeAll(lockName, "");
  QSettingsStore store(file);
  // Not a speed target: an abandoned lock held writes up for 30 s.
  auto write =
      std::async(std::launch::async, [&] { store.setValue("Alerts", "PlaySounds", "False"); });
  // The write runs on another thread, so a hang shows up as a 10 s timeout instead of blocking the
  // test. The timeout is well under the 30 s the abandoned lock held writes up for.
  EXPECT_EQ(write.wait_for(std::chrono::seconds(10)), std::future_status::ready)
      << "the write waited for the abandoned lock to grow old";
  // get() rethrows any exception thrown by the write.
  write.get();
  // The abandoned lock is gone, and the write released its own lock.
  EXPECT_FALSE(QFileInfo::exists(lockName));
  EXPECT_EQ(QSettingsStore(file).value("Alerts", "PlaySounds", ""), "False");

  // A lock that a running writer holds, even while still empty, stays.
  QLockFile live(lockName);
  // tryLock(0) takes the lock without waiting, so this process is now its live owner.
  ASSERT_TRUE(live.tryLock(0));
  // Emptied to match the moment before a running writer has written its pid.
  QFile(lockName).resize(0);
  QLockFile probe(lockName);
  // QLockFile must refuse to remove a lock whose holder is alive, even though the file is empty.
  EXPECT_FALSE(probe.removeStaleLockFile());
  EXPECT_TRUE(QFileInfo::exists(lockName));
}

// en_US gives month/day/year without padding and a 12-hour clock. de_DE pads day and month with
// dots and uses a 24-hour clock. The "dddd, mmmm d" pattern spells the weekday and month in the
// locale's language.
TEST(Locale, SystemLocaleDataGivesTheGeneralDateFormat) {
  const DateTime d = DateTime::fromParts(2003, 12, 9, 18, 16, 5);
  const LocaleInfo en = LocaleInfo::fromQLocale(QLocale("en_US"));
  EXPECT_EQ(d.toText(en), "12/9/2003 6:16:05 PM");
  EXPECT_EQ(en.decimalSeparator, '.');
  const LocaleInfo de = LocaleInfo::fromQLocale(QLocale("de_DE"));
  EXPECT_EQ(d.toText(de), "09.12.2003 18:16:05");
  EXPECT_EQ(de.decimalSeparator, ',');
  EXPECT_EQ(de.thousandsSeparator, '.');
  EXPECT_EQ(de.dateSeparator, '.');
  EXPECT_EQ(de.dateOrder, "DMY");
  EXPECT_EQ(formatDateTime(d, "dddd, mmmm d", de), "Dienstag, Dezember 9");
}

// A Program installs its PlatformServices as the process platform and puts back the previous one
// when destroyed, so nested scopes act as a stack. Fields left unset, such as http, read as null.
TEST(Program, ScopesNestAndRestore) {
  test::FakeClock a, b;
  {
    PlatformServices onlyA;
    onlyA.clock = &a;
    Program outer(onlyA, QString());
    EXPECT_EQ(processPlatform().clock, &a);
    {
      PlatformServices onlyB;
      onlyB.clock = &b;
      Program inner(onlyB, QString());
      EXPECT_EQ(processPlatform().clock, &b);
      EXPECT_EQ(processPlatform().http, nullptr);
    }
    EXPECT_EQ(processPlatform().clock, &a);
  }
  // With no Program alive, the clock is null and the locale falls back to en_US.
  EXPECT_EQ(processPlatform().clock, nullptr);
  EXPECT_EQ(currentLocale().name, "en_US");  // the fallback
}

// Every request goes on to the platform's client; its round trip counts
// towards the one-way latency of its own host, and the connection in use
// says which host bids go to.
TEST(Program, TimesTheRoundTripsOfThePlatformsClient) {
  test::TestEnvironment env;
  env.environment.insert(QStringLiteral("BIDWARDEN_MARKETPLACE_API"),
                         QStringLiteral("https://api.example"));
  // Queues one answer on the fake HTTP client; its roundTripMs stands for the time that request
  // took.
  const auto answerIn = [&](std::int64_t roundTripMs) {
    HttpResponse response;
    response.opened = true;
    response.body = "page";
    response.roundTripMs = roundTripMs;
    env.http.enqueue(response);
  };
  answerIn(80);
  // The first answer goes to the item-view host, the second to the API host named by the
  // environment variable.
  EXPECT_EQ(GetHTML(serverBase(ServerKind::ItemView) + QStringLiteral("/item")), "page");
  answerIn(300);
  EXPECT_EQ(fetchPage(QStringLiteral("https://api.example/buy/browse/v1/item")).body, "page");
  EXPECT_EQ(env.http.requests().size(), 2u);
  // The one-way latency is half a round trip. The default connection uses the item-view host's 80
  // ms, giving 40; after switching to the APIs connection, the 300 ms trip gives 150.
  EXPECT_EQ(env.program().bidOneWayLatencyMs(), 40);
  env.program().overrideConnection(Connection::Apis);
  EXPECT_EQ(env.program().bidOneWayLatencyMs(), 150);
}

TEST(SystemClock, CorrectionMovesLocalNow) {
  // The clock keeps a correction that it adds to system time. Setting local time one hour ahead
  // stores about 3 600 000 ms, and later reads include it; the 1 s tolerance covers time passing
  // between calls.
  SystemClock clock;
  const std::int64_t before = clock.localNowMs();
  clock.setLocalNowMs(before + 3600000);
  EXPECT_NEAR(static_cast<double>(clock.correctionMs()), 3600000.0, 1000.0);
  EXPECT_NEAR(static_cast<double>(clock.localNowMs() - before), 3600000.0, 1000.0);
}

}  // namespace
}  // namespace bw

#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include "core/Error.h"
#include "core/TextFile.h"

namespace bw {
namespace {

// Text goes to disk as Windows-1252: é becomes the single byte 0xE9, € the byte 0x80, and CRLF
// stays as written. OwnerOnly files get mode 0600.
TEST(TextFile, WritesWindows1252AndKeepsOwnerOnlyFilesPrivate) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Auctions.dat");
  writeTextFile(path, QString::fromUtf8("caf\u00e9 \u20ac\r\n"), FileAccess::OwnerOnly);
  EXPECT_EQ(readAll(path), "caf\xe9 \x80\r\n");
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // Masking with 0777 drops the file-type bits, leaving only the permission bits to compare.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  appendTextFile(path, "more\r\n", FileAccess::OwnerOnly);
  EXPECT_EQ(readTextFile(path), QString::fromUtf8("caf\u00e9 \u20ac\r\nmore\r\n"));
  writeTextFile(path, "new\r\n", FileAccess::OwnerOnly);
  EXPECT_EQ(readTextFile(path), "new\r\n");
  // After a write, an append and a rewrite, only the target file is left in the folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Auctions.dat"});  // no leftovers
}

TEST(TextFile, FailuresAreNumberedErrors) {
  QTemporaryDir dir;
  try {
    readTextFile(dir.filePath("none.dat"));
    ADD_FAILURE();
  } catch (const Error& e) {
    // A missing file is reported as error number 53 rather than an empty string.
    EXPECT_EQ(e.number(), 53);
  }
  EXPECT_THROW(writeTextFile(dir.filePath("no/folder/x.dat"), "x", FileAccess::Shared), Error);
  EXPECT_THROW(appendTextFile(dir.filePath("no/folder/x.dat"), "x", FileAccess::Shared), Error);
}

// A disk that fills up half-way: the write fails and the old file stays.
TEST(TextFile, AShortWriteFailsAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("BidWarden.log");
  writeTextFile(path, "old\r\n", FileAccess::OwnerOnly);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // A 1500-byte file size limit makes the 3000-character write fail part way, as a full disk
  // would.
  struct rlimit small = saved;
  small.rlim_cur = 1500;
  // By default SIGXFSZ ends the process. Ignoring it makes the write that passes the limit fail
  // with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  bool failed = false;
  try {
    writeTextFile(path, QString(3000, QLatin1Char('x')), FileAccess::OwnerOnly);
  } catch (const Error&) {
    failed = true;
  }
  // The limit and the handler are restored before the checks, so later tests run without the
  // limit.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_TRUE(failed);
  // The old content stays intact and no partial file is left beside it.
  EXPECT_EQ(readAll(path), "old\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"BidWarden.log"});
}

}  // namespace
}  // namespace bw
