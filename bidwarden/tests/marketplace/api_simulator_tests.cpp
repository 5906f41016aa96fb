// Every API call of the library against the in-process simulator: sign-in,
// tokens, Browse, GetMyeBayBuying, bids and their outcomes, limits, clock.
#include <gtest/gtest.h>
#include <httplib.h>

#include <QUrl>
#include <QUrlQuery>

#include "marketplace/ApiClock.h"
#include "marketplace/Browse.h"
#include "marketplace/BuyOffer.h"
#include "marketplace/OAuth.h"
#include "marketplace/Trading.h"
#include "platform/linux/SystemClock.h"
#include "support/SimulatedMarketplace.h"

namespace bw::marketplace {
namespace {

// demo_bidder watches 3006 and 3007 and is blocked by grumpy_seller, and newbie is unregistered.
// 3001 carries a rival maximum of 25.50 and 3002 a reserve of 50. 3003 ended a minute before the
// start, and 3005 is fixed-price with 5 units. 3006 is priced in GBP, 3007 carries a rival maximum
// of 100, 3008 is demo_bidder's own listing and 3009 is a dutch auction of 3 units.
const char* kScenario = R"({
  "accounts": [
    { "id": "demo_bidder", "password": "demo", "blockedBy": ["grumpy_seller"], "watching": [3006, 3007] },
    { "id": "newbie", "password": "new", "registered": false },
    { "id": "rival", "password": "rival" }
  ],
  "auctions": [
    { "item": 3001, "title": "Brass Telescope", "seller": "brassworks", "startPrice": 9.99, "endsIn": 600,
      "bids": [ { "bidder": "rival", "max": 25.50, "at": -600 } ] },
    { "item": 3002, "title": "Reserve Clock", "seller": "brassworks", "startPrice": 5, "reserve": 50, "endsIn": 600 },
    { "item": 3003, "title": "Old Map", "seller": "brassworks", "startPrice": 5, "endsIn": -60 },
    { "item": 3004, "title": "Grumpy Lamp", "seller": "grumpy_seller", "startPrice": 5, "endsIn": 600 },
    { "item": 3005, "kind": "fixedPrice", "title": "Brass Lamp", "seller": "brassworks", "startPrice": 20,
      "quantity": 5, "endsIn": 86400 },
    { "item": 3006, "title": "Tea Set", "seller": "teaseller", "currency": "GBP", "startPrice": 3, "endsIn": 1200 },
    { "item": 3007, "title": "Brass Compass", "seller": "brassworks", "startPrice": 1, "endsIn": 900,
      "bids": [ { "bidder": "rival", "max": 100, "at": -60 } ] },
    { "item": 3008, "title": "My Own Vase", "seller": "demo_bidder", "startPrice": 1, "endsIn": 900 },
    { "item": 3009, "kind": "dutch", "title": "Brass Buttons", "seller": "brassworks", "startPrice": 1,
      "quantity": 3, "endsIn": 900 }
  ],
  "api": %API%
})";

// Puts the API section in place of the %API% placeholder; 5 is that placeholder's length. The
// default empty object adds no scenario entries or client settings.
std::string scenario(const std::string& api = "{}") {
  std::string s = kScenario;
  s.replace(s.find("%API%"), 5, api);
  return s;
}

// The simulator, an OAuth session on the test's secret store and the three
// API clients, all on the simulator's base address.
struct ApiWorld {
  // Members are built in declaration order: market, then endpoints from its base URL, then the
  // session, then the three clients. The clients' token callbacks capture this and touch session
  // only when called. Browse uses the application token and its renewal, while Trading and Offer
  // use the user token and its refresh.
  explicit ApiWorld(const std::string& api = "{}", const QString& clientId = "sim-client-id")
      : market(scenario(api)),
        endpoints(ApiEndpoints::withBase(QString::fromStdString(market.sim->baseUrl()))),
        session({&market.env.http, &market.env.clock, &market.env.secrets, endpoints,
                 ApiKeys{clientId, "sim-client-secret", "sim-RuName"}}),
        browse(
            market.env.http, endpoints, [this] { return session.applicationToken(); },
            [this] { return session.renewApplicationToken(); }),
        trading(
            market.env.http, endpoints, [this] { return session.userToken(); },
            [this] { return session.refreshUserToken(); }),
        offer(
            market.env.http, endpoints, [this] { return session.userToken(); },
            [this] { return session.refreshUserToken(); }) {
    // The secret store double is marked running before any test signs in through it.
    market.env.secrets.running = true;
  }

  // The address a redirect sends the browser to, as the address bar shows
  // it (the HTTP library decodes Location headers, browsers do not).
  static QString landedOn(const std::string& body) {
    // Takes the first href attribute of the body; 6 is the length of href=" that is skipped. &amp;
    // is turned back into & as an address bar would show it, and a body with no href gives an
    // empty string.
    const std::size_t start = body.find("href=\"");
    if (start == std::string::npos) return QString();
    const std::size_t end = body.find('"', start + 6);
    return QString::fromStdString(body.substr(start + 6, end - start - 6)).replace("&amp;", "&");
  }

  // Signs in through the consent page as a browser would, and returns
  // where the browser lands.
  QString consent(const std::string& user, const std::string& password, const QStringList& scopes,
                  const char* answer = "agree") {
    // The state is fixed at st-1, so signIn must be given the same state to accept the landing
    // address.
    const QUrl address(session.consentAddress(scopes, "st-1"));
    httplib::Client browser("127.0.0.1", market.sim->port());
    // Path and query are sent in the encoded form QUrl holds, the request a browser would make for
    // that address.
    const auto page = browser.Get(address.path(QUrl::FullyEncoded).toStdString() + "?" +
                                  address.query(QUrl::FullyEncoded).toStdString());
    // A non-200 answer is taken as a redirect, and its Location is returned unchanged. No answer
    // at all gives an empty string.
    if (!page || page->status != 200)
      return page ? QString::fromStdString(page->get_header_value("Location")) : "";
    httplib::Params form;
    // The form posts back every query item of the consent address, then the credentials and the
    // agree or disagree answer.
    for (const auto& [k, v] : QUrlQuery(address).queryItems(QUrl::FullyDecoded))
      form.emplace(k.toStdString(), v.toStdString());
    form.emplace("userid", user);
    form.emplace("pass", password);
    form.emplace("consent", answer);
    const auto sent = browser.Post("/oauth2/authorize", form);
    return sent ? landedOn(sent->body) : QString();
  }
  // Default scopes include bidding. The same scopes go to the consent page and to signIn.
  TokenResult signIn(const std::string& user = "demo_bidder", const std::string& password = "demo",
                     const QStringList& scopes = {kPublicScope, kBiddingScope}) {
    return session.signIn(consent(user, password, scopes), "st-1", scopes);
  }

  // Counts logged requests by command, and also by outcome when one is given; each match adds 1
  // through the bool.
  int calls(const std::string& command, const std::string& outcome = "") const {
    int n = 0;
    for (const auto& e : market.sim->requestLog())
      n += e.command == command && (outcome.empty() || e.outcome == outcome);
    return n;
  }

  test::SimulatedMarketplace market;
  ApiEndpoints endpoints;
  OAuthSession session;
  BrowseClient browse;
  TradingClient trading;
  OfferClient offer;
};

// The first token call mints one. After 110 minutes the cached token is still served, with one
// token request. At 116 minutes a second is minted, so the token lasts more than 115 minutes and
// renewal begins within its last five.
TEST(ApiOAuth, ApplicationTokenIsMintedOnceUntilItNearsItsEnd) {
  ApiWorld world;
  ASSERT_TRUE(world.session.applicationToken().ok());
  world.market.advance(110 * 60 * 1000);
  ASSERT_TRUE(world.session.applicationToken().ok());
  EXPECT_EQ(world.calls("token"), 1);
  world.market.advance(6 * 60 * 1000);  // within five minutes of its end
  ASSERT_TRUE(world.session.applicationToken().ok());
  EXPECT_EQ(world.calls("token"), 2);
}

TEST(ApiOAuth, SignInStoresTheTokensInTheSecretStoreOnly) {
  ApiWorld world;
  // The landing address must carry the state and the code still percent-encoded, as the address
  // bar shows it.
  const QString landed = world.consent("demo_bidder", "demo", {kPublicScope});
  EXPECT_TRUE(landed.startsWith("https://localhost/accepted?state=st-1&code=v%5E1.1%23"))
      << landed.toStdString();
  const TokenResult signedIn = world.session.signIn(landed, "st-1", {kPublicScope});
  ASSERT_TRUE(signedIn.ok()) << signedIn.message.toStdString();
  EXPECT_TRUE(world.session.signedIn());
  const auto& secrets = world.market.env.secrets.secrets;
  EXPECT_TRUE(secrets.contains("Marketplace/Custom/UserToken"));
  EXPECT_TRUE(secrets.contains("Marketplace/Custom/RefreshToken"));
  // No stored setting may hold a token. Each stored key is split at its first slash into group and
  // name to read it back.
  for (const QString& key : world.market.env.settings.storedKeys())
    EXPECT_FALSE(world.market.env.settings.value(key.section('/', 0, 0), key.section('/', 1), "")
                     .contains("v^1.1"));
  // A code is good once.
  EXPECT_EQ(world.session.signIn(landed, "st-1", {kPublicScope}).status, TokenStatus::Refused);
}

TEST(ApiOAuth, SignInsThatGoWrongSaySoPlainly) {
  // This client may not bid, so a sign-in that asks for the bidding scope ends in NoApiAccess.
  ApiWorld world(R"({"clients": [{"bidding": false}]})");
  // Rows cover a declined consent, the bidding scope refused, a pasted address with no code, and a
  // state that belongs to another sign-in. Each is paired with the status and a word the message
  // must contain.
  const struct {
    QString pasted;
    const char* state;
    TokenStatus status;
    const char* says;
  } cases[] = {
      {world.consent("demo_bidder", "demo", {kPublicScope}, "disagree"), "st-1",
       TokenStatus::ConsentRefused, "declined"},
      {world.consent("demo_bidder", "demo", {kPublicScope, kBiddingScope}), "st-1",
       TokenStatus::NoApiAccess, "approved"},
      {"https://localhost/accepted?state=st-1", "st-1", TokenStatus::ConsentRefused,
       "whole address"},
      {world.consent("demo_bidder", "demo", {kPublicScope}), "other", TokenStatus::ConsentRefused,
       "another sign-in"},
  };
  for (const auto& c : cases) {
    const TokenResult r = world.session.signIn(c.pasted, c.state, {kPublicScope});
    EXPECT_EQ(r.status, c.status) << c.pasted.toStdString();
    EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
  }
  // None of the four attempts leaves the session signed in.
  EXPECT_FALSE(world.session.signedIn());
}

TEST(ApiOAuth, ASignInWhoseTokensCannotBeStoredIsNoSignIn) {
  ApiWorld world;
  // When the secrets cannot be written, the whole sign-in fails, even though the marketplace
  // issued tokens.
  world.market.env.secrets.refuseWrites = true;
  const TokenResult r = world.signIn();
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.message.contains("could not be stored")) << r.message.toStdString();
  EXPECT_FALSE(world.session.signedIn());
}

TEST(ApiOAuth, UserTokenIsRefreshedBeforeItExpires) {
  ApiWorld world;
  const TokenResult first = world.signIn();
  ASSERT_TRUE(first.ok());
  // At 100 minutes the first token is still reused. At 116 minutes, with 4 left, it is refreshed
  // exactly once.
  world.market.advance(100 * 60 * 1000);
  EXPECT_EQ(world.session.userToken().token, first.token);
  world.market.advance(16 * 60 * 1000);  // 4 minutes left
  const TokenResult renewed = world.session.userToken();
  ASSERT_TRUE(renewed.ok());
  EXPECT_NE(renewed.token, first.token);
  EXPECT_EQ(world.calls("token", "refreshed"), 1);
}

TEST(ApiOAuth, ADeadRefreshTokenAsksToSignInAgainOnce) {
  // Every refresh of the user token is refused as revoked.
  ApiWorld world(R"({"faults": [{"call": "token", "kind": "revokedRefreshToken"}]})");
  ASSERT_TRUE(world.signIn().ok());
  // Two hours on, the user token must be refreshed, and that refresh is refused.
  world.market.advance(2 * 3600 * 1000);
  const TokenResult first = world.session.userToken();
  EXPECT_EQ(first.status, TokenStatus::SignInAgain);
  EXPECT_TRUE(first.tellUser);
  EXPECT_TRUE(first.message.contains("sign in again"));
  // The second ask gives the same status without tellUser, sends no further token request, and
  // finds the stored secrets cleared.
  const TokenResult second = world.session.userToken();
  EXPECT_EQ(second.status, TokenStatus::SignInAgain);
  EXPECT_FALSE(second.tellUser);
  EXPECT_FALSE(world.session.signedIn());
  EXPECT_TRUE(world.market.env.secrets.secrets.isEmpty());
  EXPECT_EQ(world.calls("token"), 2);  // the code and one refresh, not one per ask
}

TEST(ApiOAuth, RevokedOrMissingKeysAreNamed) {
  // A revoked key and an unknown client ID both give KeysRefused. A Browse call then reports
  // TokenFailed because it gets no application token.
  ApiWorld revoked(R"({"faults": [{"call": "token", "kind": "revokedKey"}]})");
  const TokenResult r = revoked.session.applicationToken();
  EXPECT_EQ(r.status, TokenStatus::KeysRefused);
  EXPECT_TRUE(r.message.contains("client ID or client secret"));

  ApiWorld unknown("{}", "no-such-client");
  EXPECT_EQ(unknown.session.applicationToken().status, TokenStatus::KeysRefused);
  EXPECT_EQ(unknown.browse.getItemByLegacyId("3001").status, BrowseStatus::TokenFailed);
}

TEST(ApiBrowse, ReadsWhatTheAuctionRecordNeeds) {
  ApiWorld world;
  // Spaces around the legacy id are dropped: the request's query carries 3001 alone.
  const BrowseResult r = world.browse.getItemByLegacyId(" 3001 ");
  ASSERT_EQ(r.status, BrowseStatus::Ok) << r.message.toStdString();
  const ListingReading& l = r.listing;
  EXPECT_EQ(l.itemId, "v1|3001|0");
  EXPECT_EQ(l.title, "Brass Telescope");
  EXPECT_TRUE(l.isAuction());
  EXPECT_EQ(l.shownPrice().value, "9.99");
  EXPECT_EQ(l.shownPrice().currency, "USD");
  EXPECT_EQ(l.bidCount, 1);
  // The shown price is 9.99 and the minimum to bid is 104900 ten-thousandths, that is 10.49, 0.50
  // above it.
  EXPECT_EQ(l.minimumPriceToBid.money(), Money::fromTenThousandths(104900));
  // The end is the simulator's start plus the 600 seconds of endsIn, counted in milliseconds.
  EXPECT_EQ(l.itemEndDateUtcMs, test::SimulatedMarketplace::kStartUtcMs + 600'000);
  EXPECT_EQ(l.sellerUsername, "brassworks");
  EXPECT_EQ(l.estimatedAvailableQuantity, 1);
  EXPECT_FALSE(l.reservePriceMet.has_value());  // no reserve
  EXPECT_EQ(l.itemWebUrl, QString::fromStdString(world.market.sim->baseUrl()) + "/itm/3001");
  // The last HTTP request holds the headers. header returns the first value with that name, or an
  // empty array when none matches.
  const HttpRequest& sent = world.market.env.http.requests().back();
  EXPECT_TRUE(sent.url.endsWith("/buy/browse/v1/item/get_item_by_legacy_id?legacy_item_id=3001"));
  const auto header = [&sent](const QByteArray& name) {
    for (const auto& [n, v] : sent.headers)
      if (n == name) return v;
    return QByteArray();
  };
  EXPECT_EQ(header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
  EXPECT_TRUE(header("Authorization").startsWith("Bearer v^1.1"));

  // 3002 is still at its start price of 5 against a reserve of 50, so the reserve is not met.
  // Fixed-price 3005 reports no bid count, 5 units and its price written with two decimals.
  EXPECT_EQ(world.browse.getItemByLegacyId("3002").listing.reservePriceMet, false);
  const ListingReading fixed = world.browse.getItemByLegacyId("3005").listing;
  EXPECT_EQ(fixed.buyingOptions, QStringList({"FIXED_PRICE"}));
  EXPECT_FALSE(fixed.bidCount.has_value());
  EXPECT_EQ(fixed.estimatedAvailableQuantity, 5);
  EXPECT_EQ(fixed.shownPrice().value, "20.00");
}

TEST(ApiBrowse, FailuresKeepTheirKind) {
  // Sets one rate limit, then three expired-token refusals in a row.
  ApiWorld world(R"({"faults": [{"call": "getItemByLegacyId", "kind": "rateLimit", "count": 1},
                                 {"call": "getItemByLegacyId", "kind": "expiredToken", "count": 3}]})");
  const BrowseResult limited = world.browse.getItemByLegacyId("3001");
  EXPECT_EQ(limited.status, BrowseStatus::RateLimited);
  EXPECT_EQ(limited.call.response.status, 429);
  // Refused, renewed, refused again: the second refusal stands.
  EXPECT_EQ(world.browse.getItemByLegacyId("3001").status, BrowseStatus::TokenRejected);
  // Refused once: a new application token and the same call again.
  EXPECT_EQ(world.browse.getItemByLegacyId("3001").status, BrowseStatus::Ok);
  // The first call mints token 1 and hits the rate limit. The second is refused, renews to token 2
  // and is refused again. The third is refused, renews to token 3 and succeeds: three token
  // requests in all.
  EXPECT_EQ(world.calls("token", "application-token"), 3);
  // An unknown item gives ItemNotFound, and its id appears in the message.
  const BrowseResult unknown = world.browse.getItemByLegacyId("9999");
  EXPECT_EQ(unknown.status, BrowseStatus::ItemNotFound);
  EXPECT_TRUE(unknown.message.contains("9999"));
}

TEST(ApiBrowse, SellersOpenAuctionsPageByPage) {
  ApiWorld world;
  // A second client posts to the simulator's control endpoint, adding 205 auctions and one
  // fixed-price listing for bulk_seller.
  httplib::Client control("127.0.0.1", world.market.sim->port());
  for (int i = 0; i < 205; ++i)
    control.Post(
        "/__sim/auctions",
        R"({"item": )" + std::to_string(5000 + i) +
            R"(, "title": "Bulk Lamp", "seller": "bulk_seller", "startPrice": 1, "endsIn": 3600})",
        "application/json");
  control.Post(
      "/__sim/auctions",
      R"({"item": 6000, "kind": "fixedPrice", "title": "Bulk Lamp", "seller": "bulk_seller", "startPrice": 1, "endsIn": 3600})",
      "application/json");
  // Two pages are read for the 205 auctions. The fixed-price 6000 is left out, and the list starts
  // at 5000.
  const SearchResult found = world.browse.searchSellerAuctions("bulk_seller", "lamp", "");
  ASSERT_EQ(found.status, BrowseStatus::Ok) << found.message.toStdString();
  EXPECT_EQ(found.listings.size(), 205u);
  EXPECT_EQ(found.pagesRead, 2);
  EXPECT_EQ(found.listings.front().legacyItemId, "5000");

  // 3003 has ended and 3005 is fixed-price, so neither is listed. 3001 ends at 600 seconds, before
  // 3007 and 3009 at 900.
  const SearchResult brass = world.browse.searchSellerAuctions("brassworks", "brass", "");
  QStringList items;
  for (const ListingSummary& s : brass.listings) items << s.legacyItemId;
  EXPECT_EQ(items,
            QStringList({"3001", "3007", "3009"}));  // by end; not the ended or fixed-price ones

  // A blank search term is turned down locally, and no search request is sent.
  const int before = world.calls("search");
  EXPECT_EQ(world.browse.searchSellerAuctions("brassworks", " ", "").status,
            BrowseStatus::NeedsSearchTerms);
  EXPECT_EQ(world.calls("search"), before);
}

TEST(ApiTrading, WatchListAndBiddingListWithTheUsersToken) {
  // Sets one rate limit, then one expired-token refusal.
  ApiWorld world(R"({"faults": [{"call": "GetMyeBayBuying", "kind": "rateLimit", "count": 1},
                                 {"call": "GetMyeBayBuying", "kind": "expiredToken", "count": 1}]})");
  // Before sign-in there is no user token, so the call fails at the token stage.
  EXPECT_EQ(world.trading.getMyeBayBuying().status, TradingStatus::TokenFailed);  // not signed in
  ASSERT_TRUE(world.signIn().ok());
  EXPECT_EQ(world.trading.getMyeBayBuying().status, TradingStatus::RateLimited);
  // A bid on 3002 puts it in the bidding list that the next read returns.
  ASSERT_EQ(world.offer.placeBid({"v1|3002|0", Money::fromWhole(6), "USD", 1}).kind,
            BidOutcomeKind::ReserveNotMet);
  // The expired-token refusal is met with one refresh and a retry of the same call.
  const MyBuyingResult lists = world.trading.getMyeBayBuying();  // refused once, renewed
  ASSERT_EQ(lists.status, TradingStatus::Ok) << lists.message.toStdString();
  EXPECT_EQ(world.calls("token", "refreshed"), 1);
  EXPECT_EQ(lists.watching, QStringList({"3006", "3007"}));
  EXPECT_EQ(lists.bidding, QStringList({"3002"}));
  const HttpRequest& sent = world.market.env.http.requests().back();
  EXPECT_TRUE(sent.body.contains("<WatchList>"));
  // Only the presence of each Trading header is checked, not its value.
  for (const char* name : {"X-EBAY-API-CALL-NAME", "X-EBAY-API-SITEID",
                           "X-EBAY-API-COMPATIBILITY-LEVEL", "X-EBAY-API-IAF-TOKEN"})
    EXPECT_TRUE(std::any_of(sent.headers.begin(), sent.headers.end(), [name](const auto& h) {
      return h.first == name;
    })) << name;
}

TEST(ApiOffer, EachOutcomeOfABid) {
  ApiWorld world;
  ASSERT_TRUE(world.signIn().ok());
  using K = BidOutcomeKind;
  // Rows run in order against one session. The 30 on 3001 makes demo_bidder's own maximum the one
  // that the 29 would lower. The 3009 row with quantity 2 sends no request, which leaves 12 of 13.
  const struct {
    const char* item;
    Money max;
    const char* currency;
    int quantity;
    K kind;
  } cases[] = {
      {"v1|3001|0", Money::fromWhole(10), "USD", 1, K::AmountRefused},  // below 10.49
      {"v1|3001|0", Money::fromWhole(30), "USD", 1, K::HighBidder},
      {"v1|3001|0", Money::fromWhole(29), "USD", 1, K::AmountRefused},  // lowering the own maximum
      {"v1|3007|0", Money::fromWhole(50), "USD", 1, K::Outbid},
      {"v1|3002|0", Money::fromWhole(20), "USD", 1, K::ReserveNotMet},
      {"v1|3003|0", Money::fromWhole(20), "USD", 1, K::AuctionEnded},
      {"v1|3005|0", Money::fromWhole(20), "USD", 1, K::AuctionEnded},   // no auction
      {"v1|9999|0", Money::fromWhole(20), "USD", 1, K::AuctionEnded},   // no such item
      {"v1|3004|0", Money::fromWhole(20), "USD", 1, K::BidderBlocked},  // the seller blocks us
      {"v1|3008|0", Money::fromWhole(20), "USD", 1, K::BidderBlocked},  // our own listing
      {"v1|3006|0", Money::fromWhole(20), "USD", 1, K::AmountRefused},  // the item is in GBP
      {"v1|3006|0", Money::fromWhole(20), "GBP", 1, K::HighBidder},
      {"v1|3009|0", Money::fromWhole(20), "USD", 2, K::QuantityNotOffered},
  };
  for (const auto& c : cases) {
    const BidOutcome o = world.offer.placeBid({c.item, c.max, c.currency, c.quantity});
    EXPECT_EQ(o.kind, c.kind) << c.item << " " << c.max.toDouble() << ": "
                              << o.message.toStdString();
  }
  const QJsonObject telescope = world.market.auctionState("3001");
  EXPECT_EQ(telescope.value("highBidder").toString(), "demo_bidder");
  EXPECT_EQ(telescope.value("price").toDouble(), 26.5);  // 25.50 + one dollar
  EXPECT_EQ(world.calls("placeProxyBid"), 12);           // the quantity of two never left
}

TEST(ApiOffer, TheAmountTravelsWithAPointInAGermanLocale) {
  ApiWorld world;
  // A German locale does not change the decimal point in the JSON body; 305000 ten-thousandths go
  // out as 30.50.
  world.market.env.setLocale(LocaleInfo::deDE());
  ASSERT_TRUE(world.signIn().ok());
  world.offer.placeBid({"v1|3001|0", Money::fromTenThousandths(305000), "USD", 1});
  bool seen = false;
  for (const HttpRequest& r : world.market.env.http.requests())
    if (r.url.endsWith("place_proxy_bid")) {
      EXPECT_EQ(r.body, R"({"maxAmount":{"currency":"USD","value":"30.50"}})");
      seen = true;
    }
  EXPECT_TRUE(seen);
}

TEST(ApiOffer, AccountsAndKeysThatMayNotBid) {
  // An unregistered account can still sign in, but its bid is answered NotRegistered.
  ApiWorld newbie;
  ASSERT_TRUE(newbie.signIn("newbie", "new").ok());
  EXPECT_EQ(newbie.offer.placeBid({"v1|3001|0", Money::fromWhole(30), "USD", 1}).kind,
            BidOutcomeKind::NotRegistered);

  // A client without bidding access signs in with the public scope. The refusal names approval,
  // and the auction keeps only the rival's single bid.
  ApiWorld noAccess(R"({"clients": [{"bidding": false}]})");
  ASSERT_TRUE(noAccess.signIn("demo_bidder", "demo", {kPublicScope}).ok());
  const BidOutcome o = noAccess.offer.placeBid({"v1|3001|0", Money::fromWhole(30), "USD", 1});
  EXPECT_EQ(o.kind, BidOutcomeKind::NoApiAccess);
  EXPECT_TRUE(o.message.contains("approved"));
  EXPECT_EQ(noAccess.market.auctionState("3001").value("bidCount").toInt(), 1);
}

TEST(ApiOffer, AnExpiredTokenAtBidTimeIsRenewedAndTheBidSentOnce) {
  // The first bid is refused as expired. One refresh and a second request follow, so two requests
  // are logged and one is placed, and the bid count goes from the rival's 1 to 2.
  ApiWorld world(R"({"faults": [{"call": "placeProxyBid", "kind": "expiredToken", "count": 1}]})");
  ASSERT_TRUE(world.signIn().ok());
  const BidOutcome o = world.offer.placeBid({"v1|3001|0", Money::fromWhole(30), "USD", 1});
  EXPECT_EQ(o.kind, BidOutcomeKind::HighBidder) << o.message.toStdString();
  EXPECT_FALSE(o.proxyBidId.isEmpty());
  EXPECT_EQ(world.calls("placeProxyBid"), 2);
  EXPECT_EQ(world.calls("placeProxyBid", "placed"), 1);
  EXPECT_EQ(world.calls("token", "refreshed"), 1);
  EXPECT_EQ(world.market.auctionState("3001").value("bidCount").toInt(), 2);
}

TEST(ApiOffer, StandingIsReadBackFromGetBidding) {
  ApiWorld world;
  ASSERT_TRUE(world.signIn().ok());
  // Before any bid, the standing read reports no bid on record.
  EXPECT_EQ(world.offer.getBidding("v1|3001|0").kind, BidOutcomeKind::NoBidOnRecord);
  ASSERT_EQ(world.offer.placeBid({"v1|3001|0", Money::fromWhole(30), "USD", 1}).kind,
            BidOutcomeKind::HighBidder);
  // 601 seconds passes 3001's 600-second end.
  world.market.advance(601'000);  // the auction ends
  const BidOutcome settled = world.offer.getBidding("v1|3001|0");
  ASSERT_TRUE(settled.standing.has_value());
  EXPECT_TRUE(settled.standing->ended());
  EXPECT_TRUE(settled.standing->highBidder);  // won
  EXPECT_EQ(settled.standing->myMaxAmount.value, "30.00");
  // demo_bidder won at 26.50, with its own maximum of 30.00 on record.
  EXPECT_EQ(settled.standing->currentPrice.value, "26.50");
}

TEST(ApiClock, DateHeaderRolloverGivesTheMarketplaceClock) {
  // Real time on both sides: the simulator's clock runs 7.25 s ahead.
  marketsim::SystemClock machine;
  // The simulator's market clock is set 7.25 s ahead of the machine clock, and both run in real
  // time over real HTTP.
  auto sim = marketsim::Simulator::fromJson(R"({"clockOffset": 7.25})", machine);
  ASSERT_TRUE(sim->start(0));
  CurlHttpClient http;
  SystemClock monotonic;
  test::TestEnvironment env;
  DateHeaderClock clock(
      http, monotonic,
      clockProbeRequest(ApiEndpoints::withBase(QString::fromStdString(sim->baseUrl()))));
  const ApiClockReading reading = clock.read();
  // The reading must be usable and uncertain by at most 60 ms.
  ASSERT_TRUE(reading.usable) << reading.failure.toStdString();
  EXPECT_LE(reading.estimate.uncertaintyMs, 60);
  // utcAt turns a monotonic reading into marketplace UTC. The error against the simulator's own
  // market time must stay within the uncertainty plus 15 ms.
  const std::int64_t error = reading.utcAt(monotonic.monotonicMs()) - sim->marketNowMs();
  EXPECT_LE(std::abs(error), reading.estimate.uncertaintyMs + 15);
  // Connections are closed before the simulator stops.
  http.closeConnections();
  sim->stop();
}

TEST(ApiClock, NoUsableDateHeaderIsSaid) {
  // With dateHeader false the simulator answers without a usable Date header.
  ApiWorld world(R"({"dateHeader": false})");
  SystemClock monotonic;
  ClockOffsetEstimator::Limits quick;
  // The 300 ms limit keeps the fruitless probing short.
  quick.maxDurationMs = 300;
  CurlHttpClient http;
  const ApiClockReading reading =
      DateHeaderClock(http, monotonic, clockProbeRequest(world.endpoints)).read(quick);
  EXPECT_FALSE(reading.usable);
  EXPECT_TRUE(reading.failure.contains("no usable Date header"));
  // The failure is both returned in the reading and written to the log.
  EXPECT_TRUE(world.market.env.logMessages().join('\n').contains("no usable Date header"));
  http.closeConnections();
}

}  // namespace
}  // namespace bw::marketplace
