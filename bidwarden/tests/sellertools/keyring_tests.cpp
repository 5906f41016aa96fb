// The remembered password in a real keyring. Run under run-with-keyring.sh
// (a private D-Bus session with gnome-keyring); the "NoSecretService" case
// runs without a session bus.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include "app/Program.h"
#include "platform/linux/KeychainSecretStore.h"
#include "settings/RememberedPassword.h"
#include "settings/Scramble.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

std::string str(const QString& s) { return s.toStdString(); }

// Every service is a test double except the secret store, which is the real keyring.
class Keyring : public ::testing::Test {
 protected:
  PlatformServices withKeyring() {
    PlatformServices services = env.services();
    services.secrets = &keyring;
    return services;
  }
  TestEnvironment env;
  KeychainSecretStore keyring;
};

// An old scrambled settings value is still read; the first save moves the password into the
// keyring under Identities/EbayPW and drops the setting, and saving an empty password removes
// both.
TEST_F(Keyring, ScrambledPasswordMovesIntoTheKeyringOnTheNextSave) {
  ASSERT_TRUE(keyring.available());
  Program program(withKeyring(), env.dataFolder());
  env.settings.setValue("Identities", "EbayPW", Scramble("old pass"));
  EXPECT_EQ(str(readRememberedPassword()), "old pass");

  saveRememberedPassword("new pass");
  EXPECT_FALSE(env.settings.contains("Identities", "EbayPW"));
  EXPECT_EQ(str(keyring.read("Identities/EbayPW").value_or("<none>")), "new pass");
  EXPECT_EQ(str(readRememberedPassword()), "new pass");

  saveRememberedPassword(QString());
  EXPECT_FALSE(keyring.read("Identities/EbayPW").has_value());
  EXPECT_FALSE(env.settings.contains("Identities", "EbayPW"));
  EXPECT_EQ(str(readRememberedPassword()), "");
}

// Run without a session bus, so available() is false and the password stays in settings as the
// scrambled value.
TEST_F(Keyring, NoSecretServiceFallsBackToTheScrambledValue) {
  ASSERT_FALSE(keyring.available());
  Program program(withKeyring(), env.dataFolder());
  EXPECT_TRUE(passwordStoredOnlyScrambled());
  saveRememberedPassword("pass word");
  EXPECT_EQ(env.settings.value("Identities", "EbayPW", ""), Scramble("pass word"));
  EXPECT_EQ(str(readRememberedPassword()), "pass word");
}

}  // namespace
}  // namespace bw::test

int main(int argc, char** argv) {
  // The application object exists before any test runs, so every test has one.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
