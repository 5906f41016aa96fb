/*
 * Tests GetSettings, which fills the returned StartupSettings and state().ProgramSettings from the
 * memory settings store, the data folder and, when enabled, the clock synchroniser. The fixture
 * clears two marketplace environment variables from the process before each test. Values go in
 * through store() and writeFile(). read() runs GetSettings against the TestEnvironment doubles.
 * The tests then check the returned colours and file names, the process-state record, the URL
 * list, the log and the HTTP requests recorded.
 */
#include <gtest/gtest.h>
#include <QFile>
#include "app/StartupSettings.h"
#include "core/ProcessState.h"
#include "settings/Scramble.h"
#include "settings/SettingsReader.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

class GetSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("BIDWARDEN_MARKETPLACE");
    qunsetenv("BIDWARDEN_UPDATE_SERVER");
  }
  // Only the colours, the auctions file and the recent files come back in the result; every other
  // setting has to be checked in state().ProgramSettings.
  StartupSettings read() { return GetSettings(env.program().clockSynchronizer()); }
  void store(const char* section, const char* key, const QString& value) {
    env.settings.setValue(QLatin1String(section), QLatin1String(key), value);
  }
  void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(env.dataFolder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  bool askedForTheTimePage() const {
    // Any recorded request whose URL contains "TimeShow" counts, so this shows whether clock
    // synchronisation was attempted during read().
    for (const HttpRequest& request : env.http.requests())
      if (request.url.contains("TimeShow")) return true;
    return false;
  }
  test::TestEnvironment env;
};

TEST_F(GetSettingsTest, AnEmptyStoreGivesEveryDefault) {
  const StartupSettings got = read();
  const ProgramSettingsRecord& s = state().ProgramSettings;
  EXPECT_EQ(got.pendingColour, 65535);
  EXPECT_EQ(got.outBidColour, 255);
  EXPECT_EQ(got.belowReserveColour, 16776960);
  EXPECT_EQ(got.highBidderColour, 65280);
  EXPECT_EQ(s.RefreshMinutes, 5);
  EXPECT_EQ(s.DefaultSnipeSeconds, 30);
  EXPECT_TRUE(s.UseWindowsTimeZoneOffset);
  EXPECT_FLOAT_EQ(s.SynchTimeInterval, 1.0f);
  EXPECT_TRUE(s.AlertAllChanges);
  EXPECT_TRUE(s.WarnOfSnipesOnExit);
  EXPECT_EQ(s.BidChangeSoundFile, env.dataFolder() + "alert.wav");
  EXPECT_EQ(s.PreferredEbaySite, "DE");
  EXPECT_EQ(s.eBayUSSite, "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=");
  EXPECT_TRUE(s.ConfirmDelete);
  // An empty store still yields three built-in URL entries in this order.
  EXPECT_EQ(state().gdicURLs.Keys(), (QStringList{"eBay Home", "eBay Search", "My eBay"}));
  // No Auctions.dat yet: the first free numbered name.
  EXPECT_EQ(got.auctionsFile, env.dataFolder() + "Auctions1.dat");
  EXPECT_TRUE(got.recentFiles.isEmpty());
  EXPECT_FALSE(askedForTheTimePage());
  EXPECT_TRUE(env.logLines().isEmpty());
  EXPECT_TRUE(env.settings.storedKeys().isEmpty());  // reading writes nothing
}

// Each row of the table names the member it fills: a value stored under
// one row changes that member and no other, and the Options dialog writes
// the member back under the same key.
TEST_F(GetSettingsTest, EveryRowOfTheRecordReachesItsOwnMemberAndGoesBack) {
  // The first read from an empty store sets up the default record that each row's change is
  // measured against.
  read();
  const ProgramSettingsRecord defaults = state().ProgramSettings;
  int rows = 0;
  for (const SettingDef& def : settingsTable()) {
    // Rows holding std::monostate have no record member, so they are neither counted nor checked.
    if (std::holds_alternative<std::monostate>(def.field)) continue;
    ++rows;
    SCOPED_TRACE(def.key);
    const QString section = QLatin1String(def.section);
    const QString key = QLatin1String(def.key);
    ProgramSettingsRecord expected = defaults;
    QString stored;
    // Picks a value for the row's member and the text that should produce it: a bool is flipped,
    // an int16_t becomes 7, a float 2.5, and a string "UK".
    std::visit(
        [&](auto member) {
          using Member = decltype(member);
          if constexpr (!std::is_same_v<Member, std::monostate>) {
            auto& field = expected.*member;
            using Field = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<Field, bool>) {
              field = !field;
              stored = field ? QStringLiteral("True") : QStringLiteral("False");
            } else if constexpr (std::is_same_v<Field, std::int16_t>) {
              field = 7;
              stored = QStringLiteral("7");
            } else if constexpr (std::is_same_v<Field, float>) {
              field = 2.5f;
              stored = QStringLiteral("2.5");
            } else if (def.type == SettingType::Password) {
              field = QStringLiteral("secret");
              stored = Scramble(field);
            } else {
              field = QStringLiteral("UK");
              stored = field;
            }
          }
        },
        def.field);
    store(def.section, def.key, stored);
    read();
    // Comparing the whole record, not just one field, proves that the stored value reached no
    // other member.
    EXPECT_TRUE(state().ProgramSettings == expected);
    // Removing the key before the next row keeps every row tested against the defaults alone.
    env.settings.remove(section, key);

    // Only rows that the Options dialog writes are checked for the round trip back to the store.
    if (def.writer != SettingWriter::Options) continue;
    writeFromRecord(def, expected);
    // The store is empty at this point, so exactly one key proves that writeFromRecord wrote this
    // row and nothing else.
    EXPECT_EQ(env.settings.storedKeys(), QStringList{section + '/' + key});
    EXPECT_EQ(env.settings.value(section, key, QString()), stored);
    env.settings.remove(section, key);
  }
  // Fails if the table has no member rows, which would otherwise let the loop pass having checked
  // nothing.
  EXPECT_GT(rows, 0);
}

TEST_F(GetSettingsTest, StoredValuesAreReadAndThePasswordUnscrambled) {
  store("RefreshRate", "Minutes", "2");
  store("Identities", "EbayID", "me_bidder");
  store("Identities", "EbayPW", Scramble("s3cret"));
  store("Preference", "PreferredEbaySite", "UK");
  store("BackColors", "OutBid", "128");
  // The ini file in the data folder uses CR LF line endings and pads the value with spaces; the
  // check below expects those spaces trimmed.
  writeFile("BidWarden.ini", "[URLs]\r\neBayUKSite= http://uk.example/item= \r\n");
  const StartupSettings got = read();
  const ProgramSettingsRecord& s = state().ProgramSettings;
  EXPECT_EQ(s.RefreshMinutes, 2);
  EXPECT_EQ(s.EbayID, "me_bidder");
  EXPECT_EQ(s.EbayPW, "s3cret");
  EXPECT_EQ(s.PreferredEbaySite, "UK");
  EXPECT_EQ(s.eBayUKSite, "http://uk.example/item=");
  EXPECT_EQ(got.outBidColour, 128);
}

// One value that does not convert costs only itself: it is logged, takes
// its default, and every later value is still read.
TEST_F(GetSettingsTest, AValueThatDoesNotConvertTakesItsDefaultAndReadingGoesOn) {
  // Three values cannot convert to their types; RecentFile2 alone also checks that a gap before it
  // is skipped.
  store("RefreshRate", "Minutes", "five");
  store("UserTimeZoneOffset", "Value", "east");
  store("Identities", "EbayID", "me_bidder");
  store("URLs", "Count", "many");
  store("Files", "RecentFile2", "/x/b.dat");
  const StartupSettings got = read();
  const ProgramSettingsRecord& s = state().ProgramSettings;
  EXPECT_EQ(s.RefreshMinutes, 5);
  EXPECT_FLOAT_EQ(s.UserTimeZoneOffset, 1.0f);
  EXPECT_EQ(s.EbayID, "me_bidder");
  EXPECT_EQ(state().gdicURLs.Count(), 3);  // the count's default: the built-in list
  EXPECT_EQ(got.recentFiles, QStringList{"/x/b.dat"});
  const QStringList lines = env.logLines();
  // ASSERT, not EXPECT, so that the loop below runs over exactly the three error lines.
  ASSERT_EQ(lines.size(), 3);
  for (const QString& line : lines)
    EXPECT_TRUE(line.contains("(frmAuctions.GetSettings)")) << line.toStdString();
  // Each line names the setting, so that the user can find it.
  QStringList messages = env.logMessages();
  // Sorting makes the comparison independent of the order in which GetSettings reads the settings.
  messages.sort();
  EXPECT_EQ(
      messages,
      (QStringList{"ERROR: 13 Type mismatch in setting RefreshRate/Minutes = \"five\"",
                   "ERROR: 13 Type mismatch in setting URLs/Count = \"many\"",
                   "ERROR: 13 Type mismatch in setting UserTimeZoneOffset/Value = \"east\""}));
}

TEST_F(GetSettingsTest, SynchronisesTheClockOnlyWhenAskedTo) {
  store("SynchTimeAtIntervals", "Value", "True");
  // The queued page is the answer to the time request; a failed time read would leave
  // gdatLastSynch at its zero value.
  env.http.enqueueBody("At the tone, the time will be... <b>Dec-09-03 10:16:12 PST</b>");
  read();
  EXPECT_TRUE(askedForTheTimePage());
  EXPECT_EQ(env.logMessages().value(0), "Synchronizing PC clock to eBay...");
  EXPECT_NE(state().gdatLastSynch, DateTime());
}

TEST_F(GetSettingsTest, TheAuctionsFileAndRecentFiles) {
  const struct {
    const char* name;
    const char* lastFile;  // in the data folder; nullptr: not stored
    QByteArray auctions1;  // content of Auctions1.dat; null: none
    const char* expected;
  } cases[] = {
      {"stored file exists", "Mine.dat", {}, "Mine.dat"},
      {"stored file deleted, Auctions1 empty", "Gone.dat", QByteArray(""), "Auctions1.dat"},
      {"stored file deleted, Auctions1 in use", "Gone.dat", QByteArray("x\r\n"), "Auctions2.dat"},
  };
  // Mine.dat is written once and stays for every case; only Auctions1.dat is reset between cases.
  writeFile("Mine.dat", "x\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no Auctions1.dat; a null QByteArray leaves it absent, an empty one
    // creates an empty file.
    QFile::remove(env.dataFolder() + "Auctions1.dat");
    if (!c.auctions1.isNull()) writeFile("Auctions1.dat", c.auctions1);
    store("Files", "LastFile", env.dataFolder() + c.lastFile);
    EXPECT_EQ(read().auctionsFile, env.dataFolder() + c.expected);
  }
  // Recent files stored under 1, 3 and 5 come back as a gap-free list in key order.
  store("Files", "RecentFile1", "/x/a.dat");
  store("Files", "RecentFile3", "/x/c.dat");
  store("Files", "RecentFile5", "/x/e.dat");
  EXPECT_EQ(read().recentFiles, (QStringList{"/x/a.dat", "/x/c.dat", "/x/e.dat"}));
}

}  // namespace
}  // namespace bw
