#pragma once
#include <QString>

namespace bw {

// The remembered marketplace password ("Identities"/"EbayPW"). With a secret
// service running it lives in the desktop's keyring and the settings file
// holds no form of it; without one it is stored scrambled in the settings.
// A password found scrambled moves to the keyring on the next save.

// True when the next save can only scramble it.
bool passwordStoredOnlyScrambled();
// The keyring's password, else the unscrambled stored one.
QString readRememberedPassword();
// How a save of the remembered password went.
enum class PasswordSaved {
  Stored,          // in the keyring, or forgotten everywhere
  ScrambledOnly,   // no keyring runs: scrambled in the settings, as expected
  KeyringRefused,  // a keyring runs but refused it (locked, its question
                   // cancelled): it fell back to the scrambled copy
};
// Stores `password` (empty: forgets it everywhere).
PasswordSaved saveRememberedPassword(const QString& password);

}  // namespace bw
