/*
 * Tests the settings layer: every key in the settings table has a default that its type can parse,
 * and stored texts are converted with the locale's decimal separator. Bad or implausible values
 * are logged once and replaced by the default. Also covered are saving and reloading the URL list,
 * reading single values from the downloaded ini file, the reversible character scramble used for
 * stored secrets, and how settings and environment variables override the marketplace and update
 * server addresses. Each fixture test gets a fresh TestEnvironment, whose settings store, log and
 * data folder the assertions inspect.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <set>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "settings/IniFile.h"
#include "settings/LogIt.h"
#include "settings/Scramble.h"
#include "settings/Servers.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsTable.h"
#include "settings/UrlList.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

// SetUp clears both address override variables, so a value left in the process environment cannot
// change the defaults the tests expect.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("BIDWARDEN_MARKETPLACE");
    qunsetenv("BIDWARDEN_UPDATE_SERVER");
  }
  // Writes raw bytes, so tests control the line endings, the section and key case, and line
  // lengths.
  void writeIni(const QByteArray& content) {
    QFile file(iniFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  test::TestEnvironment env;
  // The reader's name is the context that appears in its log lines, as checked in
  // ABadValueIsLoggedAndTakesItsDefault.
  SettingsReader reader{"frmAuctions.GetSettings"};
};

// Walks the whole settings table: on an empty store each raw text must equal its declared default,
// and each default must parse as its own type.
TEST_F(SettingsTest, EveryKeyReadsItsDefaultOnAnEmptyStore) {
  for (const SettingDef& def : settingsTable()) {
    const QString text = reader.rawText(def.section, def.key);
    EXPECT_EQ(text, defaultValue(def)) << def.section << "/" << def.key;
    // Every default converts to its own type.
    switch (def.type) {
      case SettingType::Boolean: EXPECT_NO_THROW(textToBool(text)) << def.key; break;
      case SettingType::Whole:
      case SettingType::Colour: EXPECT_NO_THROW(textToLong(text)) << def.key; break;
      case SettingType::Real: EXPECT_NO_THROW(textToSingle(text)) << def.key; break;
      case SettingType::Money: EXPECT_NO_THROW(Money::fromText(text)) << def.key; break;
      default: break;
    }
  }
  EXPECT_TRUE(env.settings.storedKeys().isEmpty());  // reading writes nothing
  EXPECT_TRUE(env.logLines().isEmpty());
}

TEST_F(SettingsTest, DefaultsThatDependOnTheDataFolderAndServers) {
  EXPECT_EQ(reader.readText("Preference", "PreferredEbaySite"), "DE");
  EXPECT_EQ(reader.readLong("BackColors", "BelowReserve"), 16776960);
  EXPECT_EQ(reader.readText("Alerts", "BidChangeSoundFile"), env.dataFolder() + "alert.wav");
  EXPECT_EQ(reader.readText("Files", "LastFile"), env.dataFolder() + "Auctions.dat");
  EXPECT_EQ(reader.readText("URLs", "IniFile"), QString(kBuiltInUpdateServer) + "/BidWarden.ini");
  env.settings.setValue("Servers", "UpdateServer", "http://127.0.0.1:9/");
  EXPECT_EQ(reader.readText("URLs", "HelpURL"), "http://127.0.0.1:9/help");
  EXPECT_TRUE(reader.readBool("UseWindowsTimeZoneOffset", "Value"));
  EXPECT_EQ(reader.readShort("DefaultSnipeTime", "Seconds"), 30);
  EXPECT_EQ(reader.readMoney("eBaySaleOptions", "eBayMinimumOpeningBid"), Money());
}

// Booleans are trimmed and case-insensitive and also accept -1 and 0. "yes" and the empty text
// throw.
TEST_F(SettingsTest, StoredTextsConvert) {
  struct Case {
    const char* text;
    bool ok;
    bool value;
  } bools[] = {{"True", true, true}, {"false", true, false}, {" TRUE ", true, true},
               {"-1", true, true},   {"0", true, false},     {"yes", false, false},
               {"", false, false}};
  for (const Case& c : bools) {
    if (c.ok) EXPECT_EQ(textToBool(c.text), c.value) << c.text;
    else EXPECT_THROW(textToBool(c.text), Error) << c.text;
  }
  EXPECT_EQ(textToShort("2.5"), 2);  // halves to even
  // 3.5 rounds up to 4, while 2.5 rounds down to 2.
  EXPECT_EQ(textToShort("3.5"), 4);
  EXPECT_EQ(textToLong("16776960"), 16776960);
  // 40000 does not fit a short, so conversion raises error 6, the number later logged as Overflow.
  try {
    textToShort("40000");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 6);
  }
  // After switching to the German locale, both parsing and formatting use a decimal comma.
  env.setLocale(LocaleInfo::deDE());
  EXPECT_FLOAT_EQ(textToSingle("1,5"), 1.5f);
  EXPECT_EQ(singleToText(0.25f), "0,25");
}

// An unparsable stored value is logged once, with the reader's context, and the default 5 is
// returned; the valid Seconds value is read without logging. mid(52) skips the part of each log
// line that comes before the message.
TEST_F(SettingsTest, ABadValueIsLoggedAndTakesItsDefault) {
  env.settings.setValue("RefreshRate", "Minutes", "five");
  env.settings.setValue("RefreshRate", "Seconds", "7");
  EXPECT_EQ(reader.readShort("RefreshRate", "Minutes"), 5);
  EXPECT_EQ(reader.readShort("RefreshRate", "Seconds"), 7);
  const QStringList lines = env.logLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("(frmAuctions.GetSettings)"));
  EXPECT_EQ(lines[0].mid(52), "ERROR: 13 Type mismatch in setting RefreshRate/Minutes = \"five\"");
  // The OrThrow variant raises the same error 13 instead of falling back to the default.
  try {
    reader.readShortOrThrow("RefreshRate", "Minutes");
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 13);
  }
}

// Numbers that convert but make no sense are refused the same way.
TEST_F(SettingsTest, ImplausibleValuesAreLoggedAndTakeTheirDefault) {
  const struct {
    const char* section;
    const char* key;
    const char* stored;
    double expected;  // what the reader gives
    bool refused;
  } cases[] = {
      {"UserTimeZoneOffset", "Value", "100000", 1, true},
      {"UserTimeZoneOffset", "Value", "-24.5", 1, true},
      {"UserTimeZoneOffset", "Value", "-9", -9, false},
      {"UserTimeZoneOffset", "Value", "13.5", 13.5, false},
      {"SynchTimeInterval", "Value", "1e9", 1, true},
      {"Window", "Width", "-5", 11715, true},
      {"BackColors", "Pending", "16777216", 65535, true},
      {"BackColors", "Pending", "16777215", 16777215, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key + " = " + c.stored);
    // Removing the log file before each case makes its messages countable on their own.
    QFile::remove(logFilePath());
    env.settings.setValue(c.section, c.key, c.stored);
    // Colours are read as long, everything else as single; both are widened to double for one
    // comparison.
    const double read = QString(c.section) == "BackColors" ? reader.readLong(c.section, c.key)
                                                           : reader.readSingle(c.section, c.key);
    EXPECT_DOUBLE_EQ(read, c.expected);
    const QStringList messages = env.logMessages();
    if (c.refused) {
      ASSERT_EQ(messages.size(), 1);
      EXPECT_EQ(
          messages[0],
          QString("ERROR: 6 Overflow in setting %1/%2 = \"%3\"").arg(c.section, c.key, c.stored));
    } else {
      EXPECT_TRUE(messages.isEmpty());
    }
  }
  env.settings.setValue("UserTimeZoneOffset", "Value", "100000");
  EXPECT_THROW(reader.readSingleOrThrow("UserTimeZoneOffset", "Value"), Error);
}

// Stored intervals below 0.08 are read as 0.08, also when written with a decimal comma under the
// German locale; larger values pass unchanged.
TEST_F(SettingsTest, SynchIntervalIsRaisedTo008) {
  env.settings.setValue("SynchTimeInterval", "Value", "0.05");
  EXPECT_FLOAT_EQ(reader.readSingle(Setting::SynchTimeInterval), 0.08f);
  env.settings.setValue("SynchTimeInterval", "Value", "2.5");
  EXPECT_FLOAT_EQ(reader.readSingle(Setting::SynchTimeInterval), 2.5f);
  env.setLocale(LocaleInfo::deDE());
  env.settings.setValue("SynchTimeInterval", "Value", "0,05");
  EXPECT_FLOAT_EQ(reader.readSingle(Setting::SynchTimeInterval), 0.08f);
}

// An unknown section and key pair throws instead of returning some default.
TEST_F(SettingsTest, UnknownKeysAreAProgrammingFault) {
  EXPECT_THROW(reader.readBool("Alerts", "NoSuchKey"), Error);
}

// Until a Count is stored, readUrlList gives the three built-in entries. Once SaveURLs writes
// Count "0", the list reads back empty rather than falling back to them.
TEST_F(SettingsTest, UrlListBuiltInUntilWritten) {
  const MyDictionary builtIn = readUrlList();
  EXPECT_EQ(builtIn.Keys(), (QStringList{"eBay Home", "eBay Search", "My eBay"}));
  EXPECT_EQ(builtIn.Item("eBay Search").toString(),
            "https://www.ebay.com/search/items/basicsearch.html");

  state().gdicURLs.RemoveAll();
  SaveURLs();
  EXPECT_EQ(env.settings.value("URLs", "Count", ""), "0");
  EXPECT_EQ(readUrlList().Count(), 0);
}

// SaveURLs writes Count and the numbered name and address pairs from 1 in insertion order. URL3
// and URL4 from before are left in place but are not read back, because Count limits reading to
// two.
TEST_F(SettingsTest, SaveURLsWritesEntriesInOrderAndLeavesOldOnes) {
  for (int n = 1; n <= 4; ++n) env.settings.setValue("URLs", "URL" + QString::number(n), "old");
  state().gdicURLs.Add("One", "http://one/");
  state().gdicURLs.Add("Two", "http://two/");
  SaveURLs();
  EXPECT_EQ(env.settings.value("URLs", "Count", ""), "2");
  EXPECT_EQ(env.settings.value("URLs", "URL2Name", ""), "Two");
  EXPECT_EQ(env.settings.value("URLs", "URL2", ""), "http://two/");
  EXPECT_EQ(env.settings.value("URLs", "URL3", ""), "old");
  const MyDictionary back = readUrlList();
  EXPECT_EQ(back.Keys(), (QStringList{"One", "Two"}));
  EXPECT_EQ(back.Item("One").toString(), "http://one/");
}

// When the store refuses writes, SaveURLs logs a single error 4096 line with its own context
// instead of throwing.
TEST_F(SettingsTest, SaveURLsLogsAFailure) {
  state().gdicURLs.Add("One", "x");
  env.settings.setFailWrites(true);
  SaveURLs();
  const QStringList lines = env.logLines();
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains("(modMain.SaveURLs)"));
  EXPECT_TRUE(lines[0].mid(52).startsWith("ERROR: 4096 "));
}

// Matching is case-insensitive for both sections and keys, and values are trimmed. The first
// matching key wins, a value is cut to 127 characters, and only the first matching section is
// searched, so the later [URLs] block is never read.
TEST_F(SettingsTest, ReadIniValue) {
  EXPECT_EQ(ReadIniValue("URLs", "Wave"), "");  // no file
  writeIni(
      "[Application]\r\nCurrentVersion=2.1.0\r\n[urls]\r\nwave = http://a/ \r\nWave=http://b/\r\n"
      "HelpURL=" +
      QByteArray(200, 'h') + "\r\n[URLs]\r\neBayDESite=later\r\n");
  EXPECT_EQ(ReadIniValue("URLs", "Wave"), "http://a/");
  EXPECT_EQ(ReadIniValue("Application", "CURRENTVERSION"), "2.1.0");
  EXPECT_EQ(ReadIniValue("URLs", "HelpURL"), QString(127, 'h'));
  EXPECT_EQ(ReadIniValue("URLs", "eBayDESite"), "");  // the first section only
  EXPECT_EQ(ReadIniValue("Nope", "Wave"), "");
}

// Each of the 94 printable characters from '!' to '~' maps to a distinct character in that same
// range. The mapping is a permutation, so scrambling and unscrambling invert each other in both
// orders.
TEST(Scramble, IsAPermutationOfThePrintableCharacters) {
  test::TestEnvironment env;
  std::set<char16_t> images;
  QString all;
  for (char16_t c = '!'; c <= '~'; ++c) {
    images.insert(ScrambleChar(QChar(c)).unicode());
    all += QChar(c);
  }
  EXPECT_EQ(images.size(), 94u);
  EXPECT_EQ(*images.begin(), u'!');
  EXPECT_EQ(*images.rbegin(), u'~');
  EXPECT_NE(Scramble(all), all);
  EXPECT_EQ(UnScramble(Scramble(all)), all);
  EXPECT_EQ(Scramble(UnScramble(all)), all);
  EXPECT_TRUE(env.logLines().isEmpty());
}

// The space and the accented letter pass through unchanged. Each one logs two lines from Scramble
// and two from UnScramble, giving 8 in total; the 1-based positions 3 and 6 are logged, never the
// characters themselves.
TEST(Scramble, OtherCharactersStayAndOnlyTheirPositionIsLogged) {
  test::TestEnvironment env;
  const QString password = QString::fromUtf8("se cr\u00e9t");
  const QString stored = Scramble(password);
  EXPECT_EQ(stored[2], ' ');
  EXPECT_EQ(stored[5], QChar(0xe9));
  EXPECT_EQ(UnScramble(stored), password);
  const QStringList lines = env.logLines();
  ASSERT_EQ(lines.size(), 8);
  EXPECT_TRUE(lines[0].contains("(modMain.ScrambleChar)"));
  EXPECT_EQ(lines[0].mid(52), "Unaccounted for character: position 3");
  EXPECT_EQ(lines[1].mid(52), "Character will not be scrambled");
  EXPECT_EQ(lines[2].mid(52), "Unaccounted for character: position 6");
  EXPECT_TRUE(lines[4].contains("(modMain.UnScrambleChar)"));
  for (const QString& line : lines) EXPECT_FALSE(line.contains(QChar(0xe9)));
}

// A Marketplace setting replaces the scheme and host of a marketplace address and keeps its path
// and query, and the environment variable takes precedence over the setting. The update server
// address follows the same order: built-in, then the setting, then the environment. A trailing
// slash on the base does not double the slash before "/help".
TEST_F(SettingsTest, ServerAddressesFromSettingsAndEnvironment) {
  const QString item = "https://www.ebay.com/ws/eBayISAPI.dll?ViewItem&item=1";
  EXPECT_EQ(effectiveMarketplaceAddress(item), item);
  env.settings.setValue("Servers", "Marketplace", "http://127.0.0.1:8080/");
  EXPECT_EQ(effectiveMarketplaceAddress(item),
            "http://127.0.0.1:8080/ws/eBayISAPI.dll?ViewItem&item=1");
  qputenv("BIDWARDEN_MARKETPLACE", "http://localhost:9000");
  EXPECT_EQ(effectiveMarketplaceAddress(item),
            "http://localhost:9000/ws/eBayISAPI.dll?ViewItem&item=1");
  EXPECT_EQ(effectiveMarketplaceAddress("http://cgi.ebay.de?x=1"), "http://localhost:9000?x=1");
  EXPECT_EQ(effectiveMarketplaceAddress("https://www.ebay.com"), "http://localhost:9000");

  EXPECT_EQ(updateServerAddress("/help"), QString(kBuiltInUpdateServer) + "/help");
  env.settings.setValue("Servers", "UpdateServer", "http://127.0.0.1:1");
  EXPECT_EQ(updateServerAddress("/help"), "http://127.0.0.1:1/help");
  qputenv("BIDWARDEN_UPDATE_SERVER", "http://u:2/");
  EXPECT_EQ(updateServerAddress("/help"), "http://u:2/help");
  // Unset again here because the variables belong to the process and would otherwise outlive this
  // test.
  qunsetenv("BIDWARDEN_MARKETPLACE");
  qunsetenv("BIDWARDEN_UPDATE_SERVER");
}

}  // namespace
}  // namespace bw
