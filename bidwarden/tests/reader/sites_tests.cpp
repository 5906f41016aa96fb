/*
 * Checks the site table and the addresses built from it. It covers the eleven sites in a fixed
 * order with lookup by exact code and a US fallback. It checks browser addresses for item and
 * bid-history pages, and item-page addresses read from BidWarden.ini (trimmed, or the built-in
 * default when blank or absent). It also checks that a Servers/Marketplace setting sends every
 * server kind to one base while keeping each path. Tests that touch settings create a
 * TestEnvironment first, so its data folder and program state are the ones read.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "ReaderTestSupport.h"
#include "core/ProcessState.h"
#include "web/Sites.h"
#include "support/TestDoubles.h"

namespace bw {
namespace {

using test::TestEnvironment;

// The QFile closes when it goes out of scope, so the text is on disk before the caller reads the
// ini file. A failed open ends only this helper, through ASSERT.
void writeIni(const TestEnvironment& env, const QByteArray& text) {
  QFile file(env.dataFolder() + QStringLiteral("BidWarden.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
}

TEST(Sites, ElevenSitesInTheOptionsOrder) {
  // The expected order; both sitePosition and the settings key name are checked against it.
  const char* codes[] = {"US", "UK", "CA", "AU", "DE", "IT", "AT", "FR", "NL", "ES", "CH"};
  ASSERT_EQ(sites().size(), 11u);
  for (int i = 0; i < 11; ++i) {
    EXPECT_STREQ(sites()[static_cast<std::size_t>(i)].code, codes[i]);
    EXPECT_EQ(sitePosition(QLatin1String(codes[i])), i);
    EXPECT_EQ(QLatin1String(sites()[static_cast<std::size_t>(i)].settingsKey),
              QStringLiteral("eBay") + QLatin1String(codes[i]) + QStringLiteral("Site"));
  }
  EXPECT_STREQ(sites()[1].name, "eBay UK & Ireland");
  EXPECT_EQ(sitePosition(QStringLiteral("XX")), -1);
  EXPECT_STREQ(siteOrUS(QStringLiteral("XX")).code, "US");
  // Lower-case "de" matches no site and falls back to US, just as an unknown code does.
  EXPECT_STREQ(siteOrUS(QStringLiteral("de")).code, "US");  // codes compare exactly
}

TEST(Sites, AnUnknownPreferredSiteOpensTheUsPages) {
  TestEnvironment env;
  state().ProgramSettings.PreferredEbaySite = QStringLiteral("XX");
  // The spaces around the item number are expected to be trimmed from the address.
  EXPECT_EQ(itemPageAddressForBrowser(QStringLiteral(" 123 ")),
            QStringLiteral("http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=123"));
  EXPECT_EQ(bidHistoryAddressForBrowser(QStringLiteral("123")),
            QStringLiteral("http://offer.ebay.com/aw-cgi/eBayISAPI.dll?ViewBids&item=123"));
}

TEST(Sites, ItemPageAddressesComeFromTheIniFileTrimmedOrTheDefault) {
  TestEnvironment env;
  // The DE value is blank and UK is padded with spaces; CH is absent. Each shows a different rule:
  // blank and absent values take the default, and a set value is trimmed.
  writeIni(env, "[URLs]\r\neBayDESite=   \r\neBayUKSite=  http://items.example/uk?item=  \r\n");
  ProgramSettingsRecord settings;
  readItemPageAddresses(settings);
  EXPECT_EQ(settings.eBayDESite,
            QStringLiteral("http://cgi.ebay.de/ws/eBayISAPI.dll?ViewItem&item="));
  EXPECT_EQ(settings.eBayUKSite, QStringLiteral("http://items.example/uk?item="));
  EXPECT_EQ(settings.eBayCHSite,
            QStringLiteral("http://cgi.ebay.ch/ws/eBayISAPI.dll?ViewItem&item="));
  // The read settings are installed so the browser address uses the ini's UK value.
  state().ProgramSettings = settings;
  state().ProgramSettings.PreferredEbaySite = QStringLiteral("UK");
  EXPECT_EQ(itemPageAddressForBrowser(QStringLiteral("9")),
            QStringLiteral("http://items.example/uk?item=9"));
}

TEST(Sites, TheMarketplaceOverrideReplacesEveryServerButKeepsPaths) {
  TestEnvironment env;
  env.settings.setValue(QStringLiteral("Servers"), QStringLiteral("Marketplace"),
                        QStringLiteral("http://127.0.0.1:8080"));
  for (ServerKind kind :
       {ServerKind::ItemView, ServerKind::BidHistory, ServerKind::Service, ServerKind::Feedback}) {
    EXPECT_EQ(serverBase(kind, QStringLiteral("FR")), QStringLiteral("http://127.0.0.1:8080"));
  }
  // The built-in base is unaffected by the override.
  EXPECT_EQ(builtInServerBase(ServerKind::ItemView, QStringLiteral("FR")),
            QStringLiteral("http://cgi.ebay.fr"));
  EXPECT_EQ(itemPageReadAddress(QStringLiteral(" 42 ")),
            QStringLiteral("http://127.0.0.1:8080/ws/eBayISAPI.dll?ViewItem&item=42"));
}

}  // namespace
}  // namespace bw
