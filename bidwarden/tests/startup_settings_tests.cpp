#include <gtest/gtest.h>
#include <QFile>
#include "app/StartupSettings.h"
#include "core/ProcessState.h"
#include "settings/Scramble.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

class GetSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("BIDWARDEN_MARKETPLACE");
    qunsetenv("BIDWARDEN_UPDATE_SERVER");
  }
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
  EXPECT_EQ(state().gdicURLs.Keys(), (QStringList{"eBay Home", "eBay Search", "My eBay"}));
  // No Auctions.dat yet: the first free numbered name.
  EXPECT_EQ(got.auctionsFile, env.dataFolder() + "Auctions1.dat");
  EXPECT_TRUE(got.recentFiles.isEmpty());
  EXPECT_FALSE(askedForTheTimePage());
  EXPECT_TRUE(env.logLines().isEmpty());
  EXPECT_TRUE(env.settings.storedKeys().isEmpty());  // reading writes nothing
}

TEST_F(GetSettingsTest, StoredValuesAreReadAndThePasswordUnscrambled) {
  store("RefreshRate", "Minutes", "2");
  store("Identities", "EbayID", "me_bidder");
  store("Identities", "EbayPW", Scramble("s3cret"));
  store("Preference", "PreferredEbaySite", "UK");
  store("BackColors", "OutBid", "128");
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
  ASSERT_EQ(lines.size(), 3);
  for (const QString& line : lines)
    EXPECT_TRUE(line.contains("(frmAuctions.GetSettings)")) << line.toStdString();
  // Each line names the setting, so that the user can find it.
  QStringList messages = env.logMessages();
  messages.sort();
  EXPECT_EQ(
      messages,
      (QStringList{"ERROR: 13 Type mismatch in setting RefreshRate/Minutes = \"five\"",
                   "ERROR: 13 Type mismatch in setting URLs/Count = \"many\"",
                   "ERROR: 13 Type mismatch in setting UserTimeZoneOffset/Value = \"east\""}));
}

TEST_F(GetSettingsTest, SynchronisesTheClockOnlyWhenAskedTo) {
  store("SynchTimeAtIntervals", "Value", "True");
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
  writeFile("Mine.dat", "x\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(env.dataFolder() + "Auctions1.dat");
    if (!c.auctions1.isNull()) writeFile("Auctions1.dat", c.auctions1);
    store("Files", "LastFile", env.dataFolder() + c.lastFile);
    EXPECT_EQ(read().auctionsFile, env.dataFolder() + c.expected);
  }
  store("Files", "RecentFile1", "/x/a.dat");
  store("Files", "RecentFile3", "/x/c.dat");
  store("Files", "RecentFile5", "/x/e.dat");
  EXPECT_EQ(read().recentFiles, (QStringList{"/x/a.dat", "/x/c.dat", "/x/e.dat"}));
}

}  // namespace
}  // namespace bw
