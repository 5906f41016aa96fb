#pragma once
#include "platform/ISecretStore.h"

namespace bw {

// The desktop's keyring (the freedesktop secret service) through QtKeychain,
// service "BidWarden". Needs a QCoreApplication; every call waits for its
// answer. Without a running secret service it is not available, and it
// never falls back to storing the secret in a plain file.
class KeychainSecretStore final : public ISecretStore {
 public:
  bool available() override;
  std::optional<QString> read(const QString& key) override;
  bool write(const QString& key, const QString& secret) override;
  bool remove(const QString& key) override;
};

}  // namespace bw
