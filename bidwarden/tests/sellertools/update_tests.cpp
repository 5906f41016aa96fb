/*
 * Tests the update check against a simulated marketplace that also serves the update data: version
 * strings become comparable numbers, and a newer compatible version prompts the user. An
 * incompatible version writes and opens upgrade instructions instead. The downloaded ini file is
 * refetched when it names a new address, and addresses it names are filtered before they reach the
 * local ini file or the settings. Each test builds an UpdateServer whose UpdateCheck is wired to
 * the doubles inside the simulator's TestEnvironment, so prompts, opened files, HTTP requests and
 * log lines can all be inspected afterwards.
 */
#include <gtest/gtest.h>
#include <QFile>
#include "core/Error.h"
#include "common/ProfileFile.h"
#include "core/ProcessState.h"
#include "sellertools/UpdateCheck.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

// Converts a QString to std::string so gtest can compare it with narrow literals and print
// readable text on failure.
std::string str(const QString& s) { return s.toStdString(); }

// The first three dotted parts are weighted by 10^8, 10^4 and 1, so "2.5.12" gives 2*100000000 +
// 5*10000 + 12 = 200050012. Surrounding spaces are trimmed and a fourth part is ignored.
TEST(VersionNumber, FourDigitPartsCompareAsWritten) {
  EXPECT_EQ(versionNumber("2.5.12"), 200050012LL);
  EXPECT_GT(versionNumber("2.10.0"), versionNumber("2.9.99"));
  EXPECT_EQ(versionNumber(" 3.0.0.1234 "), 300000000LL);
  const struct {
    const char* text;
    long number;
  } bad[] = {{"", Error::SubscriptOutOfRange},
             {"2.5", Error::SubscriptOutOfRange},
             {"2.x.1", Error::TypeMismatch},
             {"2.10000.0", Error::TypeMismatch},
             {"2.-1.0", Error::TypeMismatch}};
  for (const auto& b : bad) {
    try {
      versionNumber(b.text);
      // Reached only if versionNumber returned instead of throwing.
      ADD_FAILURE() << b.text;
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), b.number) << b.text;
    }
  }
}

// Builds the simulator's JSON with no auctions and the given update versions. extraIni is pasted
// verbatim after earliestCompatible, so callers start it with a comma.
QString scenario(const char* current, const char* earliest, const QString& extraIni = QString()) {
  return QStringLiteral(
             R"({ "auctions": [], "update": { "currentVersion": "%1", "earliestCompatible": "%2" %3 } })")
      .arg(QLatin1String(current), QLatin1String(earliest), extraIni);
}

// Member order matters: market must be constructed before env binds to market.env, and env before
// check takes pointers into it.
class UpdateServer {
 public:
  explicit UpdateServer(const QString& json, const char* ownVersion = "2.5.12")
      : market(json.toStdString()), check({.http = &env.http,
                                           .messageBox = &env.messageBox,
                                           .shell = &env.shell,
                                           .ownVersion = QString::fromLatin1(ownVersion)}) {
    // Points the update server setting at the simulator, so every fetch UpdateCheck makes is
    // served and recorded there.
    env.settings.setValue("Servers", "UpdateServer", QString::fromStdString(market.sim->baseUrl()));
  }
  bool exists(const char* name) const { return QFile::exists(env.dataFolder() + name); }
  // Counts every recorded request whose URL mentions BidWarden.ini, including ones with a query
  // string, so a refetch from a moved address also counts.
  int iniFetches() const {
    int n = 0;
    for (const auto& r : env.http.requests()) n += r.url.contains("BidWarden.ini");
    return n;
  }

  SimulatedMarketplace market;
  TestEnvironment& env = market.env;
  UpdateCheck check;
};

TEST(UpdateCheck, NewerCompatibleVersionAsksAndTheAnswerDecides) {
  // Each answer gets a fresh server, so the prompt list and request log start empty in both
  // passes.
  for (const auto answer : {IMessageBox::Answer::Yes, IMessageBox::Answer::No}) {
    UpdateServer server(scenario("2.5.13", "2.0.0"));
    server.env.messageBox.answer = answer;
    EXPECT_EQ(server.check.CheckForNewVersion(),
              answer == IMessageBox::Answer::Yes ? UpdateCheck::UpdateNow : UpdateCheck::NotNow);
    ASSERT_EQ(server.env.messageBox.shown.size(), 1u);
    EXPECT_EQ(str(server.env.messageBox.shown[0].text),
              "A new version of Bid Warden (version 2.5.13) is now available.\r\n"
              "You are currently using version 2.5.12\r\n"
              "Do you wish to update Bid Warden to the newest version now?");
    EXPECT_EQ(str(server.env.messageBox.shown[0].title), "New Version Available");
    // One check fetches the ini file exactly once, whatever the answer.
    EXPECT_EQ(server.iniFetches(), 1);
  }
}

// Numerically, 2.10.0 gives 200100000 and 2.9.99 gives 200090099, so the server's version counts
// as newer and the prompt is shown; answering No yields NotNow.
TEST(UpdateCheck, TwoTenIsNewerThanTwoNineNinetyNine) {
  UpdateServer server(scenario("2.10.0", "2.0.0"), "2.9.99");
  server.env.messageBox.answer = IMessageBox::Answer::No;
  EXPECT_EQ(server.check.CheckForNewVersion(), UpdateCheck::NotNow);
}

// With equal versions there is no prompt, but the sound files and the ini file are still
// downloaded into the data folder. The help address becomes the update server's base plus "/help",
// in both the process state and the settings.
TEST(UpdateCheck, SameVersionAsksNothingAndFetchesMissingSounds) {
  UpdateServer server(scenario("2.5.12", "2.0.0"));
  EXPECT_EQ(server.check.CheckForNewVersion(), UpdateCheck::NoNewVersion);
  EXPECT_TRUE(server.env.messageBox.shown.empty());
  EXPECT_TRUE(server.exists("alert.wav"));
  EXPECT_TRUE(server.exists("woohoo.wav"));
  EXPECT_TRUE(server.exists("BidWarden.ini"));
  EXPECT_EQ(str(state().gstrHelpURL), server.market.sim->baseUrl() + "/help");
  EXPECT_EQ(str(server.env.settings.value("URLs", "HelpURL", "")),
            server.market.sim->baseUrl() + "/help");
}

// Our 2.5.12 is below the earliest compatible 3.0.0, so no question is asked. Instead the
// instructions file is written to the data folder and handed to the shell, the incompatibility is
// logged, and the result is NotNow.
TEST(UpdateCheck, IncompatibleVersionShowsTheUpgradeInstructions) {
  UpdateServer server(scenario("3.1.0", "3.0.0"));
  EXPECT_EQ(server.check.CheckForNewVersion(), UpdateCheck::NotNow);
  EXPECT_TRUE(server.env.messageBox.shown.empty());
  const QString instructions = server.env.dataFolder() + "UpgradeInstructions.txt";
  QFile file(instructions);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("This version of Bid Warden is too old"));
  ASSERT_EQ(server.env.shell.opened.size(), 1);
  EXPECT_TRUE(server.env.shell.opened[0].endsWith("/UpgradeInstructions.txt"));
  EXPECT_TRUE(server.env.logMessages().contains("New version incompatible with current version"));
}

// An empty current version makes versionNumber throw SubscriptOutOfRange (number 9). The check
// logs it and reports NoNewVersion rather than passing the error on.
TEST(UpdateCheck, MissingCurrentVersionIsLoggedAndFindsNothing) {
  UpdateServer server(scenario("", "2.0.0"));
  EXPECT_EQ(server.check.CheckForNewVersion(), UpdateCheck::NoNewVersion);
  EXPECT_TRUE(server.env.logMessages().contains("ERROR: 9 Subscript out of range"));
}

// The fetched ini names a different IniFile address, so GetNewIniFile stores it and fetches again
// from there, giving two fetches. On the next call the stored address already matches what the
// file names, so only one more fetch follows.
TEST(UpdateCheck, AnIniFileThatMovesIsFetchedAgainFromItsNewAddress) {
  UpdateServer server(scenario(
      "2.5.12", "2.0.0",
      R"(, "ini": { "URLs": { "IniFile": "https://bidwarden.quorvin.com/BidWarden.ini?moved=1" } })"));
  server.check.GetNewIniFile();
  EXPECT_EQ(str(server.env.settings.value("URLs", "IniFile", "")),
            "https://bidwarden.quorvin.com/BidWarden.ini?moved=1");
  EXPECT_EQ(server.iniFetches(), 2);
  EXPECT_TRUE(server.env.http.requests().back().url.endsWith("/BidWarden.ini?moved=1"));

  server.check.GetNewIniFile();  // settled: one fetch
  EXPECT_EQ(server.iniFetches(), 3);
}

// The update server names addresses, but only https ones (or ones on the
// user's own local server) are taken, and never an option for a program:
// what it cannot name is left out of the local ini file and the settings.
TEST(UpdateCheck, TheUpdateServerCannotSteerTheProgram) {
  // Refused here: plain http, a value starting with an option-like "-", a file: address and an
  // https host beginning with "-"; the only accepted entry is the plain https one.
  UpdateServer server(scenario("2.5.12", "2.0.0", R"(, "ini": { "URLs": {
      "IniFile": "http://evil.example/BidWarden.ini",
      "HelpURL": "-new-window=file:///home",
      "UpgradeInstructions": "file:///etc/passwd",
      "Wave": "http://evil.example/",
      "eBayUSSite": "http://evil.example/item?",
      "eBayUKSite": "https://cgi.ebay.co.uk/ws/eBayISAPI.dll?ViewItem&item=",
      "eBayDESite": "https://-x.example/" } })"));
  // A known help address is set beforehand, so any overwrite by the refused HelpURL would show.
  server.env.settings.setValue("URLs", "HelpURL", "https://help.example/");
  state().gstrHelpURL = "https://help.example/";
  server.check.GetNewIniFile();
  EXPECT_EQ(server.iniFetches(), 1) << "the ini file did not move";
  EXPECT_EQ(str(server.env.settings.value("URLs", "IniFile", "<none>")), "<none>");
  EXPECT_EQ(str(server.env.settings.value("URLs", "HelpURL", "")), "https://help.example/");
  const common::ProfileFile ini(server.env.dataFolder() + "BidWarden.ini");
  for (const char* key :
       {"IniFile", "HelpURL", "UpgradeInstructions", "Wave", "eBayUSSite", "eBayDESite"}) {
    // Each refused key is absent from the local copy and logged by section and key, without its
    // value.
    EXPECT_EQ(str(ini.readString("URLs", key, "<none>", 127)), "<none>") << key;
    EXPECT_TRUE(server.env.logMessages().contains(
        QStringLiteral("Refused an address from the update server: URLs/") + key))
        << key;
  }
  EXPECT_EQ(str(ini.readString("URLs", "eBayUKSite", "", 127)),
            "https://cgi.ebay.co.uk/ws/eBayISAPI.dll?ViewItem&item=");
  // The user's own update server (here the simulator) may name itself.
  EXPECT_EQ(str(ini.readString("Application", "CurrentVersion", "", 127)), "2.5.12");
  EXPECT_EQ(str(state().gstrHelpURL), "https://help.example/");

  // An address it stored before these checks is not followed either.
  server.env.settings.setValue("URLs", "IniFile", "http://evil.example/BidWarden.ini");
  server.check.GetNewIniFile();
  EXPECT_FALSE(server.env.http.requests().back().url.contains("evil"));
  EXPECT_EQ(server.iniFetches(), 2);
}

// The first call creates the local ini file, whose bytes are kept for comparison. Then the update
// server is pointed at port 1 on the loopback address, so the second fetch fails; the file must
// stay byte for byte and the failure must be the last log line.
TEST(UpdateCheck, AnUnreachableServerKeepsTheLocalIniFile) {
  UpdateServer server(scenario("2.5.12", "2.0.0"));
  server.check.GetNewIniFile();
  const QByteArray before = [&] {
    QFile f(server.env.dataFolder() + "BidWarden.ini");
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  server.env.settings.setValue("Servers", "UpdateServer", "http://127.0.0.1:1");
  server.env.settings.setValue("URLs", "IniFile", "https://bidwarden.quorvin.com/BidWarden.ini");
  server.check.GetNewIniFile();
  QFile after(server.env.dataFolder() + "BidWarden.ini");
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before);
  EXPECT_TRUE(server.env.logMessages().last().startsWith("Error retrieving .ini file. "));
}

// CheckReadme opens ReadMe.txt through the shell and records the running version under
// ReadMe/Version. A second call with the same version finds it recorded and opens nothing.
TEST(UpdateCheck, ReadMeOncePerVersion) {
  UpdateServer server(scenario("2.5.12", "2.0.0"));
  server.check.CheckReadme();
  ASSERT_EQ(server.env.shell.opened.size(), 1);
  EXPECT_TRUE(server.env.shell.opened[0].endsWith("/ReadMe.txt"));
  EXPECT_EQ(str(server.env.settings.value("ReadMe", "Version", "")), "2.5.12");
  server.check.CheckReadme();
  EXPECT_EQ(server.env.shell.opened.size(), 1);
}

}  // namespace
}  // namespace bw::test
