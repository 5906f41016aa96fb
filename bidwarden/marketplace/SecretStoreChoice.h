#pragma once
#include <QString>

namespace bw {
class ISecretStore;
}

namespace bw::marketplace {

// Where the client secret and the tokens go: the keyring when a secret
// service runs, else the caller's fallback (a file of mode 0600 beside the
// settings, FileSecretStore), with the sentence that says so.
struct SecretStoreChoice {
  ISecretStore* store = nullptr;
  bool keyring = false;
  QString notice;  // empty with the keyring
};
SecretStoreChoice chooseSecretStore(ISecretStore& keyring, ISecretStore& fallback,
                                    const QString& fallbackPath);

}  // namespace bw::marketplace
