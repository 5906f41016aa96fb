/*
 * Reads typed settings through the table of setting definitions and writes them back as text. A
 * read finds the definition (an unknown section/key throws InvalidProcedureCall), takes the stored
 * text with the definition's default as fallback, converts it with locale-aware parsers and checks
 * the definition's range. The plain readers log a bad value under the reader's source and return
 * the converted default; the OrThrow readers pass the error on with the setting and its text
 * appended. readIntoRecord and writeFromRecord copy one record field per definition, sending the
 * password through the keyring-aware functions.
 */
#include "settings/SettingsReader.h"
#include <cmath>
#include <limits>
#include <type_traits>
#include "core/Error.h"
#include "platform/ILocale.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"
#include "settings/RememberedPassword.h"
#include "settings/SettingsTable.h"

namespace bw {
namespace {

const SettingDef& definition(const QString& section, const QString& key) {
  const SettingDef* def = findSetting(section, key);
  if (!def)
    throw Error(Error::InvalidProcedureCall, QStringLiteral("SettingsReader"),
                QStringLiteral("No such setting: ") + section + '/' + key);
  return *def;
}

ISettingsStore& store() {
  ISettingsStore* s = processPlatform().settings;
  if (!s)
    throw Error(Error::GeneralFailure, QStringLiteral("SettingsReader"),
                QStringLiteral("No settings store installed"));
  return *s;
}

// Values that convert but make no sense (an offset of 100000 hours would
// move the clock by eleven years) are refused like values that do not.
void checkPlausible(const SettingDef& def, double value) {
  if (value < def.range.lowest || value > def.range.highest) throw Error(Error::Overflow);
}

// Converts a stored text and checks that it makes sense. A refusal names
// the setting and its text ("13 Type mismatch in setting URLs/Count =
// "many""), so that the user can find it.
template <typename T, typename Convert>
T convertPlausible(const SettingDef& def, const QString& text, Convert convert) {
  try {
    const T value = convert(text);
    // bool and Money skip the range check and the raise: bool is excluded explicitly, and Money is
    // not an arithmetic type.
    if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
      checkPlausible(def, static_cast<double>(value));
      // A value inside the range but below raisedTo reads as raisedTo. The range check runs first,
      // so raisedTo does not rescue a value below lowest.
      if (static_cast<double>(value) < def.range.raisedTo)
        return static_cast<T>(def.range.raisedTo);
    }
    return value;
  } catch (const Error& e) {
    // Only Error is rewrapped, keeping its number and source; other exceptions pass through
    // unchanged.
    throw Error(e.number(), e.source(),
                e.description() + QStringLiteral(" in setting ") +
                    QString::fromLatin1(def.section) + '/' + QString::fromLatin1(def.key) +
                    QStringLiteral(" = \"") + text + '"');
  }
}

double textToDouble(const QString& input) {
  const LocaleInfo& locale = currentLocale();
  QString text = input.trimmed();
  // Separators are handled before parsing with the C locale. Example with "." for thousands and
  // "," for decimals: "1.234,5" becomes "1234,5", then "1234.5", which reads as 1234.5. Removing
  // the thousands separator first matters when that separator is "." itself.
  text.remove(locale.thousandsSeparator);
  text.replace(locale.decimalSeparator, QChar('.'));
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  // Empty text, text with trailing characters, infinity and NaN all throw TypeMismatch.
  if (!ok || !std::isfinite(value)) throw Error(Error::TypeMismatch);
  return value;
}

template <typename Int>
Int textToInteger(const QString& text) {
  // Example: "2.5" reads as 2 and "3.5" as 4. For a short, "32767.6" rounds to 32768, which is
  // above the maximum, so it throws Overflow.
  const double value = std::nearbyint(textToDouble(text));  // halves to even
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
    throw Error(Error::Overflow);
  return static_cast<Int>(value);
}

}  // namespace

bool textToBool(const QString& input) {
  const QString text = input.trimmed();
  if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  // Any other text must be a number: "-1" is true, "0" is false and "yes" throws TypeMismatch.
  return textToDouble(text) != 0;
}

std::int16_t textToShort(const QString& text) { return textToInteger<std::int16_t>(text); }
std::int32_t textToLong(const QString& text) { return textToInteger<std::int32_t>(text); }

float textToSingle(const QString& text) {
  const double value = textToDouble(text);
  // Values beyond the float range throw Overflow; very small ones may lose precision or become 0
  // in the cast.
  if (std::fabs(value) > std::numeric_limits<float>::max()) throw Error(Error::Overflow);
  return static_cast<float>(value);
}

QString boolToText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

QString singleToText(float value) {
  // The text has seven significant digits in 'g' style and uses the locale's decimal separator, so
  // textToDouble reads it back. For example, 0.1f gives "0.1", or "0,1" where "," is the
  // separator.
  QString text = QString::number(static_cast<double>(value), 'g', 7);
  text.replace(QChar('.'), currentLocale().decimalSeparator);
  return text;
}

QString SettingsReader::rawText(const QString& section, const QString& key) const {
  const SettingDef& def = definition(section, key);
  // The text is returned untrimmed and unchecked, and the definition's default is handed to the
  // store as its fallback.
  return store().value(QString::fromLatin1(def.section), QString::fromLatin1(def.key),
                       defaultValue(def));
}

template <typename T, typename Convert>
T SettingsReader::readOrDefault(const QString& section, const QString& key, Convert convert) const {
  const SettingDef& def = definition(section, key);
  try {
    return convertPlausible<T>(def, rawText(section, key), convert);
  } catch (const Error& e) {
    // A bad stored value costs only its own setting.
    LogIt(source_, QStringLiteral("ERROR: ") + e.numberAndDescription());
    // The default is converted without the range check or the raise.
    return convert(defaultValue(def));
  }
}

bool SettingsReader::readBool(const QString& s, const QString& k) const {
  return readOrDefault<bool>(s, k, textToBool);
}
std::int16_t SettingsReader::readShort(const QString& s, const QString& k) const {
  return readOrDefault<std::int16_t>(s, k, textToShort);
}
std::int32_t SettingsReader::readLong(const QString& s, const QString& k) const {
  return readOrDefault<std::int32_t>(s, k, textToLong);
}
float SettingsReader::readSingle(const QString& s, const QString& k) const {
  return readOrDefault<float>(s, k, textToSingle);
}
Money SettingsReader::readMoney(const QString& s, const QString& k) const {
  return readOrDefault<Money>(s, k, [](const QString& t) { return Money::fromText(t); });
}
QString SettingsReader::readText(const QString& s, const QString& k) const { return rawText(s, k); }

bool SettingsReader::readBoolOrThrow(const QString& s, const QString& k) const {
  // The OrThrow readers neither log nor fall back.
  return convertPlausible<bool>(definition(s, k), rawText(s, k), textToBool);
}
std::int16_t SettingsReader::readShortOrThrow(const QString& s, const QString& k) const {
  return convertPlausible<std::int16_t>(definition(s, k), rawText(s, k), textToShort);
}
std::int32_t SettingsReader::readLongOrThrow(const QString& s, const QString& k) const {
  return convertPlausible<std::int32_t>(definition(s, k), rawText(s, k), textToLong);
}
float SettingsReader::readSingleOrThrow(const QString& s, const QString& k) const {
  return convertPlausible<float>(definition(s, k), rawText(s, k), textToSingle);
}
Money SettingsReader::readMoneyOrThrow(const QString& s, const QString& k) const {
  return convertPlausible<Money>(definition(s, k), rawText(s, k),
                                 [](const QString& t) { return Money::fromText(t); });
}

namespace {
QString sectionOf(Setting setting) { return QString::fromLatin1(settingDef(setting).section); }
QString keyOf(Setting setting) { return QString::fromLatin1(settingDef(setting).key); }
}  // namespace

// The Setting overloads turn the id into its section and key, and the string overloads then look
// the definition up again by those names.
bool SettingsReader::readBool(Setting s) const { return readBool(sectionOf(s), keyOf(s)); }
std::int16_t SettingsReader::readShort(Setting s) const {
  return readShort(sectionOf(s), keyOf(s));
}
std::int32_t SettingsReader::readLong(Setting s) const { return readLong(sectionOf(s), keyOf(s)); }
float SettingsReader::readSingle(Setting s) const { return readSingle(sectionOf(s), keyOf(s)); }
QString SettingsReader::readText(Setting s) const { return readText(sectionOf(s), keyOf(s)); }
Money SettingsReader::readMoney(Setting s) const { return readMoney(sectionOf(s), keyOf(s)); }
bool SettingsReader::readBoolOrThrow(Setting s) const {
  return readBoolOrThrow(sectionOf(s), keyOf(s));
}
std::int16_t SettingsReader::readShortOrThrow(Setting s) const {
  return readShortOrThrow(sectionOf(s), keyOf(s));
}
std::int32_t SettingsReader::readLongOrThrow(Setting s) const {
  return readLongOrThrow(sectionOf(s), keyOf(s));
}
float SettingsReader::readSingleOrThrow(Setting s) const {
  return readSingleOrThrow(sectionOf(s), keyOf(s));
}
Money SettingsReader::readMoneyOrThrow(Setting s) const {
  return readMoneyOrThrow(sectionOf(s), keyOf(s));
}

bool readIntoRecord(const SettingDef& def, ProgramSettingsRecord& record,
                    const SettingsReader& reader) {
  // The readers used here log a bad value and return its default, so one broken setting does not
  // stop the rest of the record.
  return std::visit(
      [&](auto member) {
        using Member = decltype(member);
        // A definition with no record field is skipped and reported as false.
        if constexpr (std::is_same_v<Member, std::monostate>) {
          return false;
        } else {
          auto& field = record.*member;
          using Field = std::remove_reference_t<decltype(field)>;
          // bool, short and float fields are chosen by type. Every other field type falls to the
          // plain if on def.type, which is known only at run time: the password definition reads
          // through readRememberedPassword (keyring first), and the rest read as untrimmed text.
          if constexpr (std::is_same_v<Field, bool>) field = reader.readBool(def.id);
          else if constexpr (std::is_same_v<Field, std::int16_t>) field = reader.readShort(def.id);
          else if constexpr (std::is_same_v<Field, float>) field = reader.readSingle(def.id);
          else if (def.type == SettingType::Password) field = readRememberedPassword();
          else field = reader.readText(def.id);
          return true;
        }
      },
      def.field);
}

bool writeFromRecord(const SettingDef& def, const ProgramSettingsRecord& record) {
  // The function returns true only when the password save fell back because the keyring refused
  // it.
  bool keyringRefused = false;
  std::visit(
      [&](auto member) {
        if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
          const auto& field = record.*member;
          using Field = std::remove_cvref_t<decltype(field)>;
          // A short field is written through the long overload as a decimal number, and a float
          // through singleToText.
          if constexpr (std::is_same_v<Field, bool>) writeSetting(def.id, field);
          else if constexpr (std::is_same_v<Field, std::int16_t>)
            writeSetting(def.id, static_cast<long>(field));
          else if constexpr (std::is_same_v<Field, float>)
            writeSetting(def.id, singleToText(field));
          else if (def.type == SettingType::Password)
            keyringRefused = saveRememberedPassword(field) == PasswordSaved::KeyringRefused;
          else writeSetting(def.id, field);
        }
      },
      def.field);
  return keyringRefused;
}

void writeSetting(Setting setting, const QString& value) {
  writeSetting(sectionOf(setting), keyOf(setting), value);
}
void writeSetting(Setting setting, bool value) { writeSetting(setting, boolToText(value)); }
void writeSetting(Setting setting, long value) { writeSetting(setting, QString::number(value)); }

// Any section and key are written as given, without a table check; with no settings store
// installed, store() throws GeneralFailure.
void writeSetting(const QString& section, const QString& key, const QString& value) {
  store().setValue(section, key, value);
}
void writeSetting(const QString& section, const QString& key, bool value) {
  writeSetting(section, key, boolToText(value));
}
void writeSetting(const QString& section, const QString& key, long value) {
  writeSetting(section, key, QString::number(value));
}

}  // namespace bw
