// What the API library reads and writes without a network: addresses,
// pasted sign-in addresses, dates, amounts, answers and the call budget.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include "marketplace/ApiCall.h"
#include "marketplace/ApiClock.h"
#include "marketplace/ApiEndpoints.h"
#include "marketplace/BuyOffer.h"
#include "marketplace/CallLimits.h"
#include "marketplace/OAuth.h"
#include "marketplace/SecretStoreChoice.h"
#include "marketplace/Trading.h"
#include "platform/linux/FileSecretStore.h"
#include "support/TestDoubles.h"

namespace bw::marketplace {
namespace {

// Builds a reader from a fixed map, so each test supplies its own variables; a name absent from
// the map reads as an empty QString, the same as an unset variable.
EnvironmentReader environment(const QMap<QString, QString>& values) {
  return [values](const char* name) { return values.value(QLatin1String(name)); };
}

// The third case shows that an override base has its surrounding spaces and trailing slash dropped
// before each path is appended, and that its store name is "Custom" whatever environment is
// passed.
TEST(ApiEndpoints, DocumentedHostsOrOneBaseWithThePathsBelowIt) {
  const struct {
    ApiEnvironment environment;
    QString override;
    QString token, consent, item, bid, trading, store;
  } cases[] = {
      {ApiEnvironment::Production, "", "https://api.ebay.com/identity/v1/oauth2/token",
       "https://auth.ebay.com/oauth2/authorize", "https://api.ebay.com/buy/browse/v1/item/x",
       "https://api.ebay.com/buy/offer/v1_beta/bidding/x", "https://api.ebay.com/ws/api.dll",
       "Production"},
      {ApiEnvironment::Sandbox, "", "https://api.sandbox.ebay.com/identity/v1/oauth2/token",
       "https://auth.sandbox.ebay.com/oauth2/authorize",
       "https://api.sandbox.ebay.com/buy/browse/v1/item/x",
       "https://api.sandbox.ebay.com/buy/offer/v1_beta/bidding/x",
       "https://api.sandbox.ebay.com/ws/api.dll", "Sandbox"},
      {ApiEnvironment::Sandbox, " http://127.0.0.1:8080/ ",
       "http://127.0.0.1:8080/identity/v1/oauth2/token", "http://127.0.0.1:8080/oauth2/authorize",
       "http://127.0.0.1:8080/buy/browse/v1/item/x",
       "http://127.0.0.1:8080/buy/offer/v1_beta/bidding/x", "http://127.0.0.1:8080/ws/api.dll",
       "Custom"},
  };
  for (const auto& c : cases) {
    const ApiEndpoints e = ApiEndpoints::forEnvironment(
        c.environment, environment({{QLatin1String(kApiBaseVariable), c.override}}));
    EXPECT_EQ(e.tokenUrl(), c.token);
    EXPECT_EQ(e.consentUrl(), c.consent);
    EXPECT_EQ(e.browseUrl("/item/x"), c.item);
    EXPECT_EQ(e.offerUrl("/bidding/x"), c.bid);
    EXPECT_EQ(e.tradingUrl(), c.trading);
    EXPECT_EQ(e.storeName(), c.store);
  }
}

// With an empty reader the stored secret is kept; a variable only replaces its stored value when
// it is not blank, and fields with no variable keep their stored values.
TEST(ApiEndpoints, EnvironmentKeysTakeThePlaceOfStoredOnes) {
  const ApiKeys stored{"stored-id", "stored-secret", "stored-ru"};
  EXPECT_EQ(keysWithEnvironment(stored, {}).clientSecret, "stored-secret");
  const ApiKeys mixed = keysWithEnvironment(
      stored, environment({{kClientSecretVariable, "env-secret"}, {kRuNameVariable, "  "}}));
  EXPECT_EQ(mixed.clientId, "stored-id");
  EXPECT_EQ(mixed.clientSecret, "env-secret");
  EXPECT_EQ(mixed.ruName, "stored-ru");  // a blank variable sets nothing
}

// The scope list is joined with one space and then percent-encoded as a single value, so the space
// becomes %20 and each slash and colon is escaped too.
TEST(OAuthValues, ConsentAddressCarriesTheDocumentedParameters) {
  const QString address =
      consentAddress(ApiEndpoints::forEnvironment(ApiEnvironment::Sandbox), "My-App", "My_Ru-Name",
                     {kPublicScope, kBiddingScope}, "s1");
  EXPECT_EQ(
      address,
      "https://auth.sandbox.ebay.com/oauth2/authorize?client_id=My-App&redirect_uri=My_Ru-Name"
      "&response_type=code&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope%20https%3A%2F%"
      "2Fapi."
      "ebay.com%2Foauth%2Fapi_scope%2Fbuy.offer.auction&state=s1");
}

// Cases cover percent-decoding of the code, a bare query with no scheme and surrounding spaces, a
// declined answer that carries only error and state, a code placed after # that is ignored, and
// text with no parameters that yields three empty fields.
TEST(OAuthValues, ReadsThePastedAddress) {
  const struct {
    QString pasted;
    QString code, state, error;
  } cases[] = {
      {"https://localhost/accepted?state=s1&code=v%5E1.1%23i%5E1%23p%5E3%3D%3D&expires_in=299",
       "v^1.1#i^1#p^3==", "s1", ""},
      {"  code=abc%2Bdef&state=s2  ", "abc+def", "s2", ""},
      {"https://localhost/declined?state=s1&error=access_denied&error_description=no", "", "s1",
       "access_denied"},
      {"https://localhost/accepted?state=s1#code=lost", "", "s1", ""},
      {"not an address", "", "", ""},
  };
  for (const auto& c : cases) {
    const AcceptedAddress a = readAcceptedAddress(c.pasted);
    EXPECT_EQ(a.code, c.code) << c.pasted.toStdString();
    EXPECT_EQ(a.state, c.state) << c.pasted.toStdString();
    EXPECT_EQ(a.error, c.error) << c.pasted.toStdString();
  }
}

// The expected value is milliseconds since the epoch, so each accepted form must land on the same
// instant; the two-digit year form must resolve to the same year as the four-digit ones.
TEST(ApiClockValues, ReadsTheThreeHttpDateForms) {
  const std::int64_t expected = 784111777000;  // 1994-11-06 08:49:37 UTC
  EXPECT_EQ(readHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), expected);
  EXPECT_EQ(readHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), expected);
  EXPECT_EQ(readHttpDate("Sun Nov  6 08:49:37 1994"), expected);
  EXPECT_EQ(readHttpDate("Fri, 11 Dec 2026 13:00:00 GMT"), 1796994000000);
  // Rejected inputs include an empty string, free text, a zone other than GMT, a day the month
  // does not have and an hour past 23.
  for (const char* bad : {"", "yesterday", "Sun, 06 Nov 1994 08:49:37 CET",
                          "Sun, 31 Feb 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT"})
    EXPECT_FALSE(readHttpDate(bad).has_value()) << bad;
}

// A 401 answer still yields a sample once it carries a Date header, so the status alone does not
// rule a sample out; the header name is matched in lower case here.
TEST(ApiClockValues, AnAnswerWithoutAUsableDateIsNoSample) {
  HttpResponse answer;
  answer.opened = true;
  answer.status = 401;
  EXPECT_FALSE(dateSample(10, 20, answer).has_value());
  answer.headers.emplaceBack("date", "Fri, 11 Dec 2026 13:00:00 GMT");
  const std::optional<TimeSample> s = dateSample(10, 20, answer);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->shownSecondMs, 1796994000000);
  // A transport failure voids the sample even though the Date header is still present.
  answer.failure = HttpFailure::CutOff;
  EXPECT_FALSE(dateSample(10, 20, answer).has_value());
}

// The German locale uses a comma as its decimal separator, so these cases prove the text ignores
// the locale.
TEST(ApiAmounts, AlwaysWithAPointWhateverTheLocale) {
  test::TestEnvironment env(LocaleInfo::deDE());
  const struct {
    Money amount;
    const char* currency;
    const char* text;
  } cases[] = {
      {Money::fromTenThousandths(255000), "USD", "25.50"},
      {Money::fromWhole(25), "JPY", "25"},
      {Money::fromTenThousandths(12345600), "EUR", "1234.56"},
      {Money::fromTenThousandths(1), "USD", "0.0001"},
      {Money::fromWhole(7), "GBP", "7.00"},
  };
  // Decimals follow the currency rather than the value: JPY gets none, USD, EUR and GBP get two,
  // yet a value finer than cents such as 0.0001 keeps all four places instead of being rounded.
  for (const auto& c : cases) EXPECT_EQ(apiAmountText(c.amount, c.currency), c.text) << c.text;
  EXPECT_EQ(ApiAmount({"12.34", "USD"}).money(), Money::fromTenThousandths(123400));
  EXPECT_EQ(ApiAmount({"7", "USD"}).money(), Money::fromWhole(7));
  // Parsing refuses group separators, a comma decimal, text, an empty string and more than four
  // decimal places, the finest unit Money holds.
  for (const char* bad : {"1,234.50", "12,5", "abc", "", "1.23456"})
    EXPECT_FALSE(ApiAmount({bad, "USD"}).money().has_value()) << bad;
}

// Every error id the Buy Offer API documents for placeProxyBid and
// getBidding, with the outcome the bid path maps to its result codes.
TEST(BuyOfferValues, EveryDocumentedErrorHasItsOutcome) {
  using K = BidOutcomeKind;
  const std::pair<int, K> cases[] = {
      {120000, K::Problem},       {120001, K::AuctionEnded},  {120002, K::EndedByBuyItNow},
      {120003, K::BidderBlocked}, {120004, K::BidderBlocked}, {120005, K::AmountRefused},
      {120006, K::BidderBlocked}, {120007, K::AmountRefused}, {120008, K::AmountRefused},
      {120009, K::AmountRefused}, {120010, K::AmountRefused}, {120011, K::AmountRefused},
      {120012, K::AuctionEnded},  {120013, K::AmountRefused}, {120014, K::AmountRefused},
      {120015, K::Problem},       {120016, K::AmountRefused}, {120017, K::Problem},
      {120018, K::AmountRefused}, {120019, K::NotRegistered}, {120020, K::NotRegistered},
      {120021, K::NotRegistered}, {120022, K::NotRegistered}, {120023, K::BidderBlocked},
      {120024, K::Problem},       {120025, K::BidderBlocked}, {120026, K::BidderBlocked},
      {120027, K::BidderBlocked}, {120028, K::NotRegistered}, {120029, K::NotRegistered},
      {120030, K::NotRegistered}, {120031, K::NotRegistered}, {120032, K::NotRegistered},
      {120033, K::NoBidOnRecord}, {999999, K::Problem},
  };
  // The last case shows that an id outside the listed range falls back to Problem.
  for (const auto& [id, kind] : cases) EXPECT_EQ(kindOfOfferError(id), kind) << id;
}

// The body's error id can outweigh the status: a 500 with errorId 2001 counts as RateLimited,
// while a 503 with an empty body is a ServerError.
TEST(RestAnswers, StatusAndErrorIdTellTheFailure) {
  const auto answer = [](long status, const QByteArray& body) {
    HttpResponse r;
    r.opened = true;
    r.status = status;
    r.body = body;
    return classifyRestAnswer(r).failure;
  };
  EXPECT_EQ(answer(200, "{}"), CallFailure::None);
  EXPECT_EQ(answer(401, R"({"errors":[{"errorId":1001}]})"), CallFailure::TokenRejected);
  EXPECT_EQ(answer(403, R"({"errors":[{"errorId":1100}]})"), CallFailure::AccessDenied);
  EXPECT_EQ(answer(429, ""), CallFailure::RateLimited);
  EXPECT_EQ(answer(500, R"({"errors":[{"errorId":2001}]})"), CallFailure::RateLimited);
  EXPECT_EQ(answer(400, R"({"errors":[{"errorId":11003}]})"), CallFailure::Refused);
  EXPECT_EQ(answer(503, ""), CallFailure::ServerError);
  // A default HttpResponse was never opened, so it is classed as a network failure before any
  // status is looked at.
  EXPECT_EQ(classifyRestAnswer(HttpResponse{}).failure, CallFailure::Network);
}

// Item numbers are collected whatever the position of ItemID among an item's siblings, and the
// page count comes from the watch list's PaginationResult.
TEST(TradingValues, ReadsGetMyeBayBuyingAnswers) {
  const MyBuyingPage ok = readMyBuying(R"(<?xml version="1.0" encoding="UTF-8"?>
<GetMyeBayBuyingResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Ack>Success</Ack>
  <WatchList>
    <ItemArray>
      <Item><BuyItNowPrice currencyID="USD">4.0</BuyItNowPrice><ItemID>3006</ItemID></Item>
      <Item><ItemID>3007</ItemID><SellingStatus><CurrentPrice currencyID="USD">1.0</CurrentPrice></SellingStatus></Item>
    </ItemArray>
    <PaginationResult><TotalNumberOfPages>3</TotalNumberOfPages></PaginationResult>
  </WatchList>
  <BidList><ItemArray><Item><ItemID>3001</ItemID></Item></ItemArray></BidList>
</GetMyeBayBuyingResponse>)");
  EXPECT_FALSE(ok.failed());
  EXPECT_EQ(ok.watching, QStringList({"3006", "3007"}));
  EXPECT_EQ(ok.bidding, QStringList({"3001"}));
  EXPECT_EQ(ok.watchListPages, 3);

  const MyBuyingPage refused =
      readMyBuying(R"(<GetMyeBayBuyingResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Ack>Failure</Ack>
  <Errors><ShortMessage>Auth token is invalid.</ShortMessage><ErrorCode>931</ErrorCode><SeverityCode>Error</SeverityCode></Errors>
</GetMyeBayBuyingResponse>)");
  EXPECT_TRUE(refused.failed());
  ASSERT_EQ(refused.errors.size(), 1);
  EXPECT_EQ(refused.errors[0].code, "931");
  // Truncated XML that never closes its elements counts as failed even though its Ack says
  // Success.
  EXPECT_TRUE(readMyBuying("<GetMyeBayBuyingResponse><Ack>Success").failed());
}

// Calls per day are the list size times the cycles per day: 20 items every 10 minutes is 144
// cycles times 20, or 2880. Offer calls count only auctions with the user's bid, so 288 cycles
// times 3 gives 864. 34 items at 10 minutes fits but 35 does not, so the allowance checked against
// lies from 4896 to 5000 calls. The shortest fitting interval for 20 items is 6 minutes, 240
// cycles giving 4800, and 0 means no interval fits, as with 5001 items in one daily cycle.
TEST(CallLimits, DailyBudgetOfAListAndARefreshRate) {
  const struct {
    int listSize, minutes, withMyBid;
    int browse, offer;
    bool fits;
    int shortest;
  } cases[] = {
      {20, 10, 0, 2880, 0, true, 6},  {50, 5, 3, 14400, 864, false, 15},
      {34, 10, 0, 4896, 0, true, 10}, {35, 10, 0, 5040, 0, false, 11},
      {0, 5, 0, 0, 0, true, 1},       {5001, 1440, 0, 5001, 0, false, 0},
  };
  for (const auto& c : cases) {
    const DailyBudget b = dailyCallBudget(c.listSize, c.minutes, c.withMyBid);
    EXPECT_EQ(b.browseCalls, c.browse) << c.listSize << "/" << c.minutes;
    EXPECT_EQ(b.offerCalls, c.offer) << c.listSize << "/" << c.minutes;
    EXPECT_EQ(b.fits, c.fits) << c.listSize << "/" << c.minutes;
    EXPECT_EQ(b.shortestFittingIntervalMinutes, c.shortest) << c.listSize << "/" << c.minutes;
  }
  // The two-argument form is called here, so withMyBid has a default.
  EXPECT_EQ(dailyCallBudget(20, 10).applicationTokens, 13);
}

// Ten calls over half of a 60 s interval gives 30 s divided by 10, or 3 s each. One call gets the
// minimum rather than 30 s, and results below the minimum or above the maximum are clamped.
TEST(CallLimits, SpacingSpreadsACycleOverHalfItsInterval) {
  EXPECT_EQ(callSpacingMs(1, 60'000), kMinimumSpacingMs);
  EXPECT_EQ(callSpacingMs(10, 60'000), 3'000);
  EXPECT_EQ(callSpacingMs(1000, 60'000), kMinimumSpacingMs);
  EXPECT_EQ(callSpacingMs(2, 3'600'000), kMaximumSpacingMs);
}

TEST(CallLimits, BackOffWaitsAndSaysSo) {
  BackOff backOff;
  HttpResponse limited;
  limited.status = 429;
  // Without a Retry-After header the first wait is 60 s, so at 60999 ms the back-off is still
  // active and at 61000 ms it has ended.
  backOff.limitHit(1'000, limited);
  EXPECT_TRUE(backOff.active(60'999));
  EXPECT_FALSE(backOff.active(61'000));
  EXPECT_EQ(backOff.statusText(1'000), "Marketplace call limit reached: next call in 1 min");
  // A second hit with no header doubles the previous wait to 120 s.
  backOff.limitHit(61'000, limited);  // doubled
  EXPECT_EQ(backOff.remainingMs(61'000), 120'000);
  // A Retry-After value in seconds sets the wait directly, replacing the doubled one, and the
  // status text then counts in seconds rather than minutes.
  limited.headers.emplaceBack("Retry-After", "30");
  backOff.limitHit(200'000, limited);
  EXPECT_EQ(backOff.statusText(200'000), "Marketplace call limit reached: next call in 30 s");
  // A successful call clears the back-off at once, and its status text becomes empty.
  backOff.callWentThrough();
  EXPECT_FALSE(backOff.active(200'001));
  EXPECT_TRUE(backOff.statusText(200'001).isEmpty());
}

TEST(SecretStores, FileFallbackIsTheOwnersOnlyAndSaysSo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("marketplace-secrets.json");
  FileSecretStore file(path);
  test::MemorySecretStore keyring;  // no secret service running
  // The keyring double reports no running service, so the file store is chosen and the notice must
  // name the file's path.
  const SecretStoreChoice choice = chooseSecretStore(keyring, file, path);
  EXPECT_EQ(choice.store, &file);
  EXPECT_TRUE(choice.notice.contains(path));

  ASSERT_TRUE(file.write("Marketplace/Sandbox/RefreshToken", "r1"));
  ASSERT_TRUE(file.write("Marketplace/Sandbox/ClientSecret", "s1"));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // Only the permission bits are compared: after writes the file must be readable and writable by
  // its owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600);
  // A fresh store on the same path reads the value, so writes reach the file rather than staying
  // in memory.
  EXPECT_EQ(FileSecretStore(path).read("Marketplace/Sandbox/RefreshToken"), "r1");
  EXPECT_TRUE(file.remove("Marketplace/Sandbox/RefreshToken"));
  EXPECT_FALSE(file.read("Marketplace/Sandbox/RefreshToken").has_value());
  EXPECT_EQ(file.read("Marketplace/Sandbox/ClientSecret"), "s1");
  // Exactly one file remains after the writes and the removal, so no temporary or backup copy is
  // left beside it.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"marketplace-secrets.json"}));

  // Once the keyring reports a running service it is preferred over the file.
  keyring.running = true;
  EXPECT_EQ(chooseSecretStore(keyring, file, path).store, &keyring);
}

}  // namespace
}  // namespace bw::marketplace
