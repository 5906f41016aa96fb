/*
 * Keeps the remembered password in the keyring when an available secret store is installed, and
 * scrambled in the settings otherwise. Reads prefer the keyring and fall back to the scrambled
 * setting; a save the keyring accepts deletes the scrambled copy.
 */
#include "settings/RememberedPassword.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"
#include "settings/Scramble.h"
#include "settings/SettingsReader.h"

namespace bw {

namespace {

const QString kKey = QStringLiteral("Identities/EbayPW");
const QString kSource = QStringLiteral("modMain.RememberedPassword");

ISecretStore* keyring() {
  ISecretStore* secrets = processPlatform().secrets;
  // An installed store that reports itself unavailable counts as no keyring.
  return secrets != nullptr && secrets->available() ? secrets : nullptr;
}

void removeScrambledCopy() {
  if (ISettingsStore* store = processPlatform().settings) {
    store->remove(QStringLiteral("Identities"), QStringLiteral("EbayPW"));
  }
}

}  // namespace

bool passwordStoredOnlyScrambled() { return keyring() == nullptr; }

QString readRememberedPassword() {
  if (ISecretStore* secrets = keyring()) {
    if (const auto secret = secrets->read(kKey)) return *secret;
  }
  return UnScramble(SettingsReader(kSource).readText(Setting::Identities_EbayPW));
}

PasswordSaved saveRememberedPassword(const QString& password) {
  PasswordSaved saved = PasswordSaved::ScrambledOnly;
  if (ISecretStore* secrets = keyring()) {
    // Forgetting succeeds when the entry is removed or can no longer be read.
    const bool stored = password.isEmpty() ? secrets->remove(kKey) || !secrets->read(kKey)
                                           : secrets->write(kKey, password);
    if (stored) {
      removeScrambledCopy();
      return PasswordSaved::Stored;
    }
    LogIt(kSource, QStringLiteral("The keyring refused the password; it is stored scrambled."));
    saved = PasswordSaved::KeyringRefused;
  }
  writeSetting(Setting::Identities_EbayPW, Scramble(password));
  // An empty password reports Stored even on this path. Otherwise the result says whether the
  // keyring was missing or refused the password.
  return password.isEmpty() ? PasswordSaved::Stored : saved;
}

}  // namespace bw
