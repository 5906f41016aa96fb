#pragma once
#include <QString>
#include <optional>

namespace bw {

// The desktop's secret store (keyring). Every call answers at once; a store
// without a running secret service is not available.
class ISecretStore {
 public:
  virtual ~ISecretStore() = default;
  virtual bool available() = 0;
  // nullopt when there is no such secret or the store cannot be read.
  virtual std::optional<QString> read(const QString& key) = 0;
  virtual bool write(const QString& key, const QString& secret) = 0;
  virtual bool remove(const QString& key) = 0;
};

}  // namespace bw
