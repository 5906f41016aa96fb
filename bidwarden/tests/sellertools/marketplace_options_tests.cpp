// The Options window's Marketplace tab without a display: what it shows,
// what OK stores where, and sign-in against the simulator's consent page.
#include <gtest/gtest.h>

#include "core/ProcessState.h"
#include "marketplace/OAuth.h"
#include "sellertools/Options.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

using Key = MarketplaceOptionsLogic::Key;

std::string str(const QString& s) { return s.toStdString(); }

// One account that can sign in on the consent page, and one auction.
const char* const kScenario = R"({
  "accounts": [ { "id": "demo_bidder", "password": "demo" } ],
  "auctions": [ { "item": 7001, "title": "Brass Lamp", "seller": "lamps", "startPrice": 5.00, "endsIn": 3600 } ]
})";

// Builds the Options logic with no host window, wired to the test doubles and the environment's
// program, then loads the stored settings so the tab starts from them.
OptionsLogic opened(TestEnvironment& env) {
  OptionsLogic logic({.host = nullptr,
                      .messageBox = &env.messageBox,
                      .sound = &env.sound,
                      .marketplace = &env.program(),
                      .shell = &env.shell});
  logic.load();
  return logic;
}

// Whether any stored setting holds `text`.
bool settingsHold(const MemorySettingsStore& settings, const QString& text) {
  // Stored keys read group/name; splitting at the first slash gives the two arguments value()
  // takes. For a key with no slash, indexOf gives -1, so left(-1) and mid(0) both yield the whole
  // key.
  for (const QString& key : settings.storedKeys()) {
    const qsizetype slash = key.indexOf('/');
    if (settings.value(key.left(slash), key.mid(slash + 1), QString()).contains(text)) return true;
  }
  return false;
}

// OK stores the connection, environment, client ID and RuName as settings
// and the client secret only in the secret store.
TEST(MarketplaceOptions, OkKeepsTheSecretInTheSecretStoreOnly) {
  TestEnvironment env;
  // The fake secret store is marked running so OK has a store to put the secret in.
  env.secrets.running = true;
  OptionsLogic options = opened(env);
  MarketplaceOptionsLogic& m = options.marketplace;
  EXPECT_FALSE(m.apis);
  EXPECT_FALSE(m.sandbox());
  EXPECT_TRUE(m.environmentNote().isEmpty());
  m.apis = true;
  m.setSandbox(true);
  // The spaces around the client ID are trimmed on OK, as the stored value below shows.
  m.clientId = " my-client ";
  m.ruName = "my-RuName";
  m.clientSecret = "typed-secret";
  ASSERT_TRUE(options.ok());

  EXPECT_EQ(env.settings.value("Marketplace", "Connection", ""), "apis");
  EXPECT_EQ(env.settings.value("Marketplace", "Environment", ""), "sandbox");
  EXPECT_EQ(env.settings.value("Marketplace", "ClientID", ""), "my-client");
  EXPECT_EQ(env.settings.value("Marketplace", "RuName", ""), "my-RuName");
  EXPECT_FALSE(settingsHold(env.settings, "typed-secret"));
  // The secret is keyed by environment, here Sandbox, and no setting holds it.
  EXPECT_EQ(env.secrets.secrets.value("Marketplace/Sandbox/ClientSecret"), "typed-secret");

  // Opened again: the secret is not shown, only that one is stored.
  OptionsLogic again = opened(env);
  EXPECT_TRUE(again.marketplace.clientSecret.isEmpty());
  EXPECT_TRUE(again.marketplace.secretPlaceholder().contains("Stored"));
  EXPECT_TRUE(again.marketplace.apis);
  EXPECT_TRUE(again.marketplace.sandbox());
}

// Keys the environment gives are shown read-only and never written: OK
// keeps the stored client ID and stores no secret.
TEST(MarketplaceOptions, KeysFromTheEnvironmentAreShownButNeverWritten) {
  TestEnvironment env;
  env.secrets.running = true;
  // The stored ID is set both in program state and in settings, while the environment supplies an
  // ID and a secret that take over the display.
  state().ProgramSettings.ApiClientId = "stored-id";
  env.settings.setValue("Marketplace", "ClientID", "stored-id");
  env.environment.insert("BIDWARDEN_API_CLIENT_ID", "env-id");
  env.environment.insert("BIDWARDEN_API_CLIENT_SECRET", "env-secret");
  OptionsLogic options = opened(env);
  MarketplaceOptionsLogic& m = options.marketplace;
  EXPECT_EQ(m.clientId, "env-id");
  EXPECT_TRUE(m.fromEnvironment(Key::ClientId));
  EXPECT_TRUE(m.fromEnvironment(Key::ClientSecret));
  EXPECT_FALSE(m.fromEnvironment(Key::RuName));
  EXPECT_TRUE(m.environmentNote().contains("BIDWARDEN_API_CLIENT_ID, BIDWARDEN_API_CLIENT_SECRET"))
      << str(m.environmentNote());
  // The environment gives no RuName, so the note names no RuName variable.
  EXPECT_FALSE(m.environmentNote().contains("RUNAME"));
  EXPECT_TRUE(m.secretPlaceholder().contains("BIDWARDEN_API_CLIENT_SECRET"));
  m.ruName = "typed-RuName";
  ASSERT_TRUE(options.ok());
  // OK leaves the stored ID as it was in both places, writes only the typed RuName, and puts no
  // environment value in settings or in the secret store.
  EXPECT_EQ(env.settings.value("Marketplace", "ClientID", ""), "stored-id");
  EXPECT_EQ(state().ProgramSettings.ApiClientId, "stored-id");
  EXPECT_EQ(env.settings.value("Marketplace", "RuName", ""), "typed-RuName");
  EXPECT_FALSE(settingsHold(env.settings, "env-"));
  EXPECT_TRUE(env.secrets.secrets.isEmpty());
}

// Sign-in is enabled only with a client ID, a non-blank RuName and a secret that is typed, stored
// for Production or given by the environment; the hint is empty exactly when sign-in is enabled.
TEST(MarketplaceOptions, SignInNeedsTheClientIdTheSecretAndTheRuName) {
  const struct {
    const char* name;
    const char* clientId;
    const char* secret;
    const char* ruName;
    bool storedSecret;
    bool environmentSecret;
    bool enabled;
  } cases[] = {
      {"nothing", "", "", "", false, false, false},
      {"all typed", "id", "secret", "ru", false, false, true},
      {"secret stored", "id", "", "ru", true, false, true},
      {"secret from the environment", "id", "", "ru", false, true, true},
      {"no RuName", "id", "secret", " ", false, false, false},
      {"no secret anywhere", "id", "", "ru", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEnvironment env;
    env.secrets.running = true;
    if (c.storedSecret) env.secrets.secrets.insert("Marketplace/Production/ClientSecret", "kept");
    if (c.environmentSecret) env.environment.insert("BIDWARDEN_API_CLIENT_SECRET", "env");
    // The client ID comes from program state, which load reads; the RuName and secret are set
    // after load, as if typed.
    state().ProgramSettings.ApiClientId = c.clientId;
    OptionsLogic options = opened(env);
    MarketplaceOptionsLogic& m = options.marketplace;
    m.ruName = c.ruName;
    m.clientSecret = c.secret;
    EXPECT_EQ(m.signInEnabled(), c.enabled);
    EXPECT_EQ(m.signInHint().isEmpty(), c.enabled);
  }
}

// A simulator with the given API faults and a Marketplace tab with all three keys typed. The
// faults array is spliced into a JSON prefix and substr(1) drops the scenario's opening brace, so
// "{ \"api\": { \"faults\": [] }, " followed by the rest of the scenario forms one object.
struct SignIn {
  explicit SignIn(const std::string& faults = "[]")
      : market(R"({ "api": { "faults": )" + faults + "}, " + std::string(kScenario).substr(1)) {
    // Only the simulator's address comes from the environment: the keys
    // are typed in the tab.
    market.env.environment.insert("BIDWARDEN_MARKETPLACE_API",
                                  QString::fromStdString(market.sim->baseUrl()));
    market.env.secrets.running = true;
    m.clientId = "sim-client-id";
    m.clientSecret = "sim-client-secret";
    m.ruName = "sim-RuName";
  }
  // The consent address is the last one the fake shell was asked to open, or empty when none was.
  QString consent() const {
    return market.env.shell.opened.isEmpty() ? QString() : market.env.shell.opened.last();
  }
  bool signedIn() { return market.env.program().publishedApis()->session().signedIn(); }
  SimulatedMarketplace market;
  // Members are built in declaration order, so market and its environment exist before opened uses
  // them, and m can bind to options only because it comes after.
  OptionsLogic options = opened(market.env);
  MarketplaceOptionsLogic& m = options.marketplace;
};

// A sign-in keeps the keys it signed in with (the tokens belong to them),
// even when the window is then cancelled.
TEST(MarketplaceOptions, SignInStoresTheTokensAndTheKeysItUsed) {
  SignIn s;
  ASSERT_TRUE(s.m.signInEnabled()) << str(s.m.signInHint());
  s.m.startSignIn();
  ASSERT_TRUE(s.m.waitingForAddress());
  EXPECT_EQ(s.m.consentAddress(), s.consent());
  EXPECT_TRUE(s.consent().contains("/oauth2/authorize?")) << str(s.consent());
  // The simulator signs the account in on the consent page and returns the address the browser
  // would land on, which stands for what the user pastes back.
  s.m.pastedAddress = s.market.consentLanding(s.consent(), "demo_bidder", "demo");
  ASSERT_TRUE(s.m.finishSignIn());
  TestEnvironment& env = s.market.env;
  ASSERT_EQ(env.messageBox.shown.size(), 1u);
  EXPECT_EQ(env.messageBox.shown[0].icon, IMessageBox::Icon::Information);
  EXPECT_TRUE(env.messageBox.shown[0].text.contains("Signed in"))
      << str(env.messageBox.shown[0].text);
  EXPECT_FALSE(s.m.waitingForAddress());
  EXPECT_EQ(s.m.signInState(), "Signed in.");
  // The keys used for the sign-in are stored; with the API address taken from the environment, the
  // secret lands under Custom rather than Production or Sandbox.
  EXPECT_EQ(env.settings.value("Marketplace", "ClientID", ""), "sim-client-id");
  EXPECT_EQ(env.secrets.secrets.value("Marketplace/Custom/ClientSecret"), "sim-client-secret");
  EXPECT_FALSE(settingsHold(env.settings, "sim-client-secret"));
  EXPECT_TRUE(s.signedIn());
}

// Every way a sign-in can fail is told, and leaves nobody signed in.
TEST(MarketplaceOptions, EachSignInFailureIsToldInPlainWords) {
  const struct {
    const char* name;
    std::string faults;
    std::function<QString(SignIn&)> pasted;
    const char* says;
  } cases[] = {
      {"declined on the consent page", "[]",
       [](SignIn& s) {
         return s.market.consentLanding(s.consent(), "demo_bidder", "demo", "disagree");
       },
       "declined"},
      {"an address without a code", "[]",
       [](SignIn&) { return QStringLiteral("https://localhost/accepted?state=x"); },
       "holds no sign-in code"},
      {"an address of another sign-in", "[]",
       [](SignIn& s) {
         QString landed = s.market.consentLanding(s.consent(), "demo_bidder", "demo");
         // Changing the state parameter makes the address belong to another sign-in attempt.
         return landed.replace("state=", "state=other");
       },
       "another sign-in"},
      {"revoked keys", R"([ { "call": "token", "kind": "revokedKey" } ])",
       [](SignIn& s) { return s.market.consentLanding(s.consent(), "demo_bidder", "demo"); },
       "application keys"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn s(c.faults);
    s.m.startSignIn();
    s.m.pastedAddress = c.pasted(s);
    EXPECT_FALSE(s.m.finishSignIn());
    const auto& shown = s.market.env.messageBox.shown;
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, IMessageBox::Icon::Exclamation);
    EXPECT_TRUE(shown[0].text.startsWith("Not signed in: ")) << str(shown[0].text);
    EXPECT_TRUE(shown[0].text.contains(c.says)) << str(shown[0].text);
    // Another address may still be pasted.
    EXPECT_TRUE(s.m.waitingForAddress());
    EXPECT_FALSE(s.signedIn());
  }
}

// No browser: the consent address is told, to be opened by hand.
TEST(MarketplaceOptions, WithoutABrowserTheConsentAddressIsTold) {
  SignIn s;
  // The fake shell reports that opening the address failed, so the address has to be shown in a
  // message instead.
  s.market.env.shell.result = false;
  s.m.startSignIn();
  ASSERT_EQ(s.market.env.messageBox.shown.size(), 1u);
  EXPECT_TRUE(s.market.env.messageBox.shown[0].text.contains(s.m.consentAddress()));
  EXPECT_TRUE(s.m.waitingForAddress());
}

}  // namespace
}  // namespace bw::test
