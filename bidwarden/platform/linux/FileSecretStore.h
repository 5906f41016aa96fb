#pragma once
#include <QString>

#include "platform/ISecretStore.h"

namespace bw {

// Secrets in one JSON file that only its owner may read or write (mode
// 0600, set before anything is written): the fallback for a desktop without
// a secret service. Every write replaces the file whole.
class FileSecretStore final : public ISecretStore {
 public:
  explicit FileSecretStore(QString path) : path_(std::move(path)) {}
  bool available() override { return true; }
  std::optional<QString> read(const QString& key) override;
  bool write(const QString& key, const QString& secret) override;
  bool remove(const QString& key) override;
  const QString& path() const { return path_; }

 private:
  QString path_;
};

// The file beside the settings file (".../Quorvin/BidWarden.conf" →
// ".../Quorvin/BidWarden-secrets.json").
QString apiSecretsFile(const QString& settingsFile);

}  // namespace bw
