#pragma once
#include <QString>
#include <cstdint>
#include "core/Money.h"
#include "settings/SettingsTable.h"

namespace bw {

// Reads one key of the store with the default of the settings table and
// converts it. Keys go by their Setting name; the forms with section and key
// texts are for keys found at run time, where a key that is not in the table
// is a programming fault (Error 5). The *OrThrow forms raise Error 13 "Type
// mismatch" for a stored text that does not convert (Error 6 "Overflow" for
// a number far outside any sense), whose description names the setting;
// the plain forms log "ERROR: 13 Type mismatch in setting Section/Key =
// "text"" under the reader's source and give the default, so that one bad
// value does not stop the reading of the rest.
class SettingsReader {
 public:
  explicit SettingsReader(QString source) : source_(std::move(source)) {}

  QString rawText(const QString& section, const QString& key) const;  // stored or default

  bool readBool(Setting setting) const;
  std::int16_t readShort(Setting setting) const;
  std::int32_t readLong(Setting setting) const;
  float readSingle(Setting setting) const;
  QString readText(Setting setting) const;
  Money readMoney(Setting setting) const;
  bool readBoolOrThrow(Setting setting) const;
  std::int16_t readShortOrThrow(Setting setting) const;
  std::int32_t readLongOrThrow(Setting setting) const;
  float readSingleOrThrow(Setting setting) const;
  Money readMoneyOrThrow(Setting setting) const;

  bool readBool(const QString& section, const QString& key) const;
  std::int16_t readShort(const QString& section, const QString& key) const;
  std::int32_t readLong(const QString& section, const QString& key) const;
  float readSingle(const QString& section, const QString& key) const;
  QString readText(const QString& section, const QString& key) const;
  Money readMoney(const QString& section, const QString& key) const;

  bool readBoolOrThrow(const QString& section, const QString& key) const;
  std::int16_t readShortOrThrow(const QString& section, const QString& key) const;
  std::int32_t readLongOrThrow(const QString& section, const QString& key) const;
  float readSingleOrThrow(const QString& section, const QString& key) const;
  Money readMoneyOrThrow(const QString& section, const QString& key) const;

 private:
  template <typename T, typename Convert>
  T readOrDefault(const QString& section, const QString& key, Convert convert) const;
  QString source_;
};

// Conversions of stored texts; each throws Error 13 for a text that does
// not convert. Booleans accept "True"/"False" in any case and numbers
// (0 false, anything else true); reals use the system's decimal separator.
bool textToBool(const QString& text);
std::int16_t textToShort(const QString& text);
std::int32_t textToLong(const QString& text);
float textToSingle(const QString& text);
// The stored forms.
QString boolToText(bool value);
QString singleToText(float value);

// The member of `record` that a row names, read with its default and
// converter (the password from the keyring or unscrambled); false for a
// row that names none.
bool readIntoRecord(const SettingDef& def, ProgramSettingsRecord& record,
                    const SettingsReader& reader);
// The member's text form under the row's section and key; true when the
// row is the password and a running keyring refused it (kept scrambled).
bool writeFromRecord(const SettingDef& def, const ProgramSettingsRecord& record);

// Writes one key as its text form.
void writeSetting(Setting setting, const QString& value);
void writeSetting(Setting setting, bool value);
void writeSetting(Setting setting, long value);
void writeSetting(const QString& section, const QString& key, const QString& value);
void writeSetting(const QString& section, const QString& key, bool value);
void writeSetting(const QString& section, const QString& key, long value);

}  // namespace bw
