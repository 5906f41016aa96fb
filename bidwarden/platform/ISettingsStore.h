#pragma once
#include <QString>

namespace bw {

// The per-user settings store: one group per section, every value a string.
class ISettingsStore {
 public:
  virtual ~ISettingsStore() = default;
  virtual bool contains(const QString& section, const QString& key) const = 0;
  // The stored value, or `fallback` when there is none.
  virtual QString value(const QString& section, const QString& key,
                        const QString& fallback) const = 0;
  virtual void setValue(const QString& section, const QString& key, const QString& value) = 0;
  virtual void remove(const QString& section, const QString& key) = 0;
};

}  // namespace bw
