#pragma once
#include <QString>
#include <QHash>
#include <memory>
#include "platform/ISettingsStore.h"

class QSettings;

namespace bw {

// QSettings, organisation "Quorvin", application "BidWarden", native format.
// The file is readable by its owner only from its first write on, an
// existing file made so at its next write (it may hold the scrambled
// password). A value edited by hand that QSettings would read as a list (a
// comma) or as broken text (a byte that is not UTF-8, taken as
// Windows-1252) reads as the text that stands in the file and survives the
// next write unchanged. A lock file that a crashed writer left empty never
// holds up a write.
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
  void readHandEditedValues();
  void sync();
  std::unique_ptr<QSettings> settings_;
  QHash<QString, QString> handEdited_;  // "section/key" -> the text in the file
};

}  // namespace bw
