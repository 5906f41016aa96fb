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
// Stores `password` (empty: forgets it everywhere).
void saveRememberedPassword(const QString& password);

}  // namespace bw
