#pragma once
#include <QString>
#include <memory>
#include "platform/ISettingsStore.h"

class QSettings;

namespace bw {

// QSettings, organisation "Quorvin", application "BidWarden", native format.
class QSettingsStore final : public ISettingsStore {
 public:
  QSettingsStore();
  // A store in an explicit file (native format), for tools and tests.
  explicit QSettingsStore(const QString& fileName);
  ~QSettingsStore() override;
  bool contains(const QString& section, const QString& key) const override;
  QString value(const QString& section, const QString& key, const QString& fallback) const override;
  void setValue(const QString& section, const QString& key, const QString& value) override;
  void remove(const QString& section, const QString& key) override;
  QString fileName() const;

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace bw
