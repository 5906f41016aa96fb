/*
 * Tests drive bwinspect through a CommandRegistry built on a test environment, with queued HTTP
 * answers standing in for the network. They check the exit codes, the Name=value lines on standard
 * output and the messages on standard error. They also check what reaches the program's log and
 * which requests were made. The AuctionFields tests call auctionFieldLines directly to check
 * password masking and the escaping of control characters.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include "AuctionFields.h"
#include "CommandRegistry.h"
#include "NetworkFailureReporter.h"
#include "app/Program.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "common/Cp1252.h"
#include "platform/IHttpClient.h"
#include "support/TestDoubles.h"

namespace bwinspect {
namespace {

struct Outcome {
  int code = 0;
  QString out;
  QString err;
};

// Each call builds a fresh registry on the same environment, so two runs share the queued HTTP
// answers, the clock and the process state. Both streams are flushed before the strings are read,
// since QTextStream buffers its writes.
Outcome run(bw::test::TestEnvironment& env, const QStringList& arguments) {
  CommandRegistry registry(env.program());
  registerAllCommands(registry);
  Outcome result;
  QTextStream out(&result.out);
  QTextStream err(&result.err);
  result.code = registry.dispatch(arguments, out, err);
  out.flush();
  err.flush();
  return result;
}

// BW_READER_TEST_DATA comes from the build; the trailing slash lets page names be appended
// directly.
const QString kPages = QStringLiteral(BW_READER_TEST_DATA "/");

// A missing page gives an empty byte array instead of failing the test here, so the command under
// test meets the missing body itself.
QByteArray pageBytes(const char* name) {
  QFile file(kPages + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The empty argument list, an unknown command, an unknown global option and read with no items
// must each give kExitUsage and a message, while --help succeeds and lists the commands' usage
// texts.
TEST(Bwinspect, UsageErrorsNameTheCommands) {
  bw::test::TestEnvironment env;
  for (const QStringList& arguments : {QStringList{}, QStringList{"frobnicate"},
                                       QStringList{"--bogus", "read"}, QStringList{"read"}}) {
    const Outcome r = run(env, arguments);
    EXPECT_EQ(r.code, kExitUsage) << arguments.join(' ').toStdString();
    EXPECT_FALSE(r.err.isEmpty());
  }
  const Outcome help = run(env, {"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_TRUE(help.out.contains(QStringLiteral("read ITEM...")));
  EXPECT_TRUE(help.out.contains(QStringLiteral("synch")));
}

TEST(Bwinspect, ReadPrintsEveryStoredFieldInFileOrder) {
  bw::test::TestEnvironment env;
  // The queued answers are used in request order: the first item gets the saved page, the second
  // gets a connection that never opened.
  env.http.enqueueBody(pageBytes("auction_running.htm"));
  env.http.enqueueNotOpened();
  const Outcome r = run(env, {"read", "3052871342", "999"});
  EXPECT_EQ(r.code, kExitFailed);  // the second item gave no page
  // Records are separated by one blank line, so splitting on "\n\n" yields exactly one block per
  // item.
  const QStringList blocks = r.out.split(QStringLiteral("\n\n"));
  ASSERT_EQ(blocks.size(), 2);
  const QStringList first = blocks[0].split(u'\n');
  EXPECT_EQ(first.mid(0, 4),
            (QStringList{"Item=3052871342", "Result=True", "AuctionSite=1", "Number=3052871342"}));
  EXPECT_TRUE(first.contains(QStringLiteral("CurrentPrice=1234.5")));
  EXPECT_TRUE(first.contains(QStringLiteral("BidsChangeFlag=False")));
  // A time that was never set prints as the zero date of the field format, 1899-12-30 00:00:00.
  EXPECT_TRUE(first.contains(QStringLiteral("MyBidWhenToPlace=1899-12-30 00:00:00")));
  EXPECT_EQ(first.last(), QStringLiteral("MyBidUserID="));
  EXPECT_TRUE(blocks[1].startsWith(QStringLiteral("Item=999\nResult=False\n")));
  // The same path as the program, with its log.
  EXPECT_TRUE(env.logMessages().contains(
      QStringLiteral("Successfully retrieved auction data from "
                     "http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=3052871342...")));
}

// A read that fails on the network says how on standard error, instead of
// leaving the user to blame the page.
TEST(Bwinspect, ReadNamesTheNetworkFailureOnStandardError) {
  // A status of 0 stands for "never opened", so opened is derived from it; every other field is
  // set from the arguments.
  const auto failed = [](bw::HttpFailure failure, long status, QByteArray body) {
    bw::HttpResponse response;
    response.opened = status != 0;
    response.status = status;
    response.failure = failure;
    response.body = std::move(body);
    return response;
  };
  const struct {
    const char* name;
    bw::HttpResponse response;
    QString said;
  } cases[] = {
      {"refused", failed(bw::HttpFailure::Refused, 0, {}), "connection refused"},
      {"timed out", failed(bw::HttpFailure::TimedOut, 0, {}), "timed out"},
      {"server error", failed(bw::HttpFailure::None, 500, "<html>Server Error</html>"),
       "HTTP status 500"},
      {"cut off", failed(bw::HttpFailure::CutOff, 200, "<html>Item #3052871342 (Ends"),
       "cut off after 28 bytes"},
      {"empty", failed(bw::HttpFailure::None, 200, {}), "empty answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bw::test::TestEnvironment env;
    env.http.enqueue(c.response);
    // Wired as bwinspect wires it: the reporter around the HTTP client.
    Outcome r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    // The reporter wraps the queued test client and is handed to Program through PlatformServices,
    // so every request of the read passes through it before the page reader sees the answer.
    NetworkFailureReporter reporter(env.http, err);
    bw::PlatformServices platform = env.services();
    platform.http = &reporter;
    bw::Program program(platform, env.dataFolder());
    CommandRegistry registry(program);
    registerAllCommands(registry);
    r.code = registry.dispatch({"read", "3052871342"}, out, err);
    err.flush();
    EXPECT_EQ(r.code, kExitFailed);
    EXPECT_TRUE(r.err.contains(
        QStringLiteral("bwinspect: network failure: ") + c.said +
        QStringLiteral(" (http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=3052871342)")))
        << r.err.toStdString();
    // The same wording must reach the program's log too, with "Network failure:" in place of the
    // bwinspect prefix.
    EXPECT_TRUE(env.logMessages().contains(
        QStringLiteral("Network failure: ") + c.said +
        QStringLiteral(" (http://cgi.ebay.com/ws/eBayISAPI.dll?ViewItem&item=3052871342)")));
  }
}

TEST(Bwinspect, ReadsASavedPageUnderTheSystemLocale) {
  // With the de-DE locale, numbers print with a decimal comma, so 12.5 shows as 12,5.
  bw::test::TestEnvironment env(bw::LocaleInfo::deDE());
  const Outcome r = run(env, {"read", "--page", kPages + "auction_gbp.htm", "3052871345"});
  EXPECT_EQ(r.code, kExitOk) << r.err.toStdString();
  EXPECT_TRUE(r.out.contains(QStringLiteral("\nCurrentPrice=12,5\n")));
  EXPECT_TRUE(r.out.contains(QStringLiteral("\nPriceInUSD=23,1\n")));
  EXPECT_TRUE(r.out.contains(QStringLiteral("\nAuctionCurrency=GBP\n")));
  // Reading a saved page must make no HTTP request at all.
  EXPECT_TRUE(env.http.requests().empty());

  const Outcome missing = run(env, {"read", "--page", kPages + "no_such_page.htm"});
  EXPECT_EQ(missing.code, kExitFailed);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("no_such_page.htm")));
}

TEST(Bwinspect, SynchReportsTheCorrectionAndMarketplaceTime) {
  // The environment's clock reads 18:16:05 UTC; the page says 10:16:12 PST, 7 seconds later, hence
  // CorrectionMs=7000 and TimeDifferential=-8.
  bw::test::TestEnvironment env;  // 18:16:05 UTC, 10:16:05 on the West Coast
  env.http.enqueueBody("At the tone, the time will be... <b>Dec-09-03 10:16:12 PST</b>");
  const Outcome r = run(env, {"synch"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out, QStringLiteral("Result=True\nCorrectionMs=7000\nTimeDifferential=-8\n"
                                  "MarketplaceTime=2003-12-09 10:16:12\n"));
  // No answer is queued for the second synch, so gdatLastSynch stays as it was and the command
  // reports False.
  const Outcome failed = run(env, {"synch"});
  EXPECT_EQ(failed.code, kExitFailed);
  EXPECT_TRUE(failed.out.startsWith(QStringLiteral("Result=False\n")));
}

TEST(AuctionFields, ThePasswordNeverShows) {
  bw::Auction auction;
  auction.setMyBidPassword(QStringLiteral("s3cret"));
  const QStringList lines = auctionFieldLines(auction);
  EXPECT_TRUE(lines.contains(QStringLiteral("MyBidPassword=******")));
  EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("s3cret")));
  // 52 is the full number of field lines, so a field added or dropped in auctionFieldLines fails
  // this test.
  EXPECT_EQ(lines.size(), 52);
}

// Texts from pages reach a terminal: no control character passes as it is,
// so a title can neither send escape sequences nor forge another field.
TEST(AuctionFields, ControlCharactersOfTextsAreShownAsCodes) {
  const struct {
    QString held;
    QString shown;
  } cases[] = {
      {QStringLiteral("Plain lamp, 19th c. \u00e9\u20ac"),
       QStringLiteral("Plain lamp, 19th c. \u00e9\u20ac")},
      {QStringLiteral("\x1b[2J\x1b]0;title\x07"), QStringLiteral("\\x1B[2J\\x1B]0;title\\x07")},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc\x7f"),
       QStringLiteral("a\\x00b\\x09c\\x7F")},
      {QStringLiteral("lamp\r\nMyBidStatus=PLACED"),
       QStringLiteral("lamp\\x0D\\x0AMyBidStatus=PLACED")},
      {QStringLiteral("\u009b31m\u0085"), QStringLiteral("\\x9B31m\\x85")},
  };
  for (const auto& c : cases) {
    bw::Auction auction;
    auction.setDescription(c.held);
    auction.setSeller(c.held);
    const QStringList lines = auctionFieldLines(auction);
    EXPECT_TRUE(lines.contains(QStringLiteral("Description=") + c.shown)) << c.shown.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Seller=") + c.shown)) << c.shown.toStdString();
  }
}

}  // namespace
}  // namespace bwinspect
