#pragma once
#include <QString>
#include <optional>

#include "platform/ISecretStore.h"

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

// The same choice, made at the first use, so that a run that never touches
// the API's secrets never asks for the keyring.
class ChosenSecretStore final : public ISecretStore {
 public:
  ChosenSecretStore(ISecretStore& keyring, ISecretStore& fallback, QString fallbackPath)
      : keyring_(keyring), fallback_(fallback), fallbackPath_(std::move(fallbackPath)) {}
  bool available() override { return choice().store->available(); }
  std::optional<QString> read(const QString& key) override { return choice().store->read(key); }
  bool write(const QString& key, const QString& secret) override {
    return choice().store->write(key, secret);
  }
  bool remove(const QString& key) override { return choice().store->remove(key); }
  const QString& notice() { return choice().notice; }

 private:
  const SecretStoreChoice& choice() {
    if (!choice_) choice_ = chooseSecretStore(keyring_, fallback_, fallbackPath_);
    return *choice_;
  }
  ISecretStore& keyring_;
  ISecretStore& fallback_;
  QString fallbackPath_;
  std::optional<SecretStoreChoice> choice_;
};

}  // namespace bw::marketplace
