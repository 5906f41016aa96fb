/*
 * Reads a date, a time or both from free text, using the given or current locale's month and
 * weekday names, time separator, AM/PM designators and date order. readDate first finds a time
 * with regular expressions cached per locale and cuts it out of the text. It then splits the rest
 * into numbers and month names, skipping weekday names and separators, and hands at most three
 * parts to readDatePart. readDatePart picks year, month and day from where a month name stands,
 * how many digits each number has and the locale's order. A time alone gives that time on the
 * origin day; unreadable text gives an empty result, or a TypeMismatch error from toDate.
 */
#include "core/DateReader.h"
#include <QRegularExpression>
#include <vector>
#include "core/Error.h"
#include "platform/ILocale.h"
#include "core/ProcessState.h"

namespace bw {
namespace {

// These English names are tried after the locale's own, so English input reads under any locale.
const QStringList kEnglishMonths = {"january",   "february", "march",    "april",
                                    "may",       "june",     "july",     "august",
                                    "september", "october",  "november", "december"};
const QStringList kEnglishWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                      "thursday", "friday", "saturday"};

// A word matches a name written in full or, from three letters on, any prefix of it; a trailing
// period is dropped from the name first. For example, "sep" matches "september" but "se" does not.
// An empty name, as value() gives for a missing locale entry, matches nothing.
bool matchesName(const QString& word, const QString& name) {
  QString n = name.toLower();
  if (n.endsWith('.')) n.chop(1);
  return !n.isEmpty() && (word == n || (word.size() >= 3 && n.startsWith(word)));
}

// 1..12, or 0 when the word names no month.
int monthOf(const QString& word, const LocaleInfo& locale) {
  for (int m = 0; m < 12; ++m) {
    if (matchesName(word, locale.monthNames.value(m)) ||
        matchesName(word, locale.shortMonthNames.value(m)) || matchesName(word, kEnglishMonths[m]))
      return m + 1;
  }
  return 0;
}

bool isWeekday(const QString& word, const LocaleInfo& locale) {
  for (int d = 0; d < 7; ++d) {
    if (matchesName(word, locale.weekdayNames.value(d)) ||
        matchesName(word, locale.shortWeekdayNames.value(d)) ||
        matchesName(word, kEnglishWeekdays[d]))
      return true;
  }
  return false;
}

// digits counts the digits as written, so "0012" still counts as a four-digit year.
struct Part {
  int value = 0;
  int digits = 0;  // 0 for a month name
  bool isName = false;
};

// More than two digits stand as written. Shorter years below 30 fall in 2000–2029 and the rest in
// 1900s, so 29 gives 2029 and 30 gives 1930.
int expandYear(const Part& p) {
  if (p.digits > 2) return p.value;
  return p.value < 30 ? 2000 + p.value : 1900 + p.value;
}

std::optional<DateTime> build(int y, int m, int d) {
  if (!DateTime::isValidDate(y, m, d)) return std::nullopt;
  return DateTime::fromParts(y, m, d);
}

// Two month names make the text unreadable. With three parts, a month name fixes the order.
// Without one, a long first number is a year followed by month and day, or by day and month when
// that fails. Otherwise the locale's order is tried first and the swapped order second, so
// "13/5/2003" is 13 May 2003 even under a month-first locale. With two parts, a missing year is
// this year, and a missing day is 1 when one number is a year.
std::optional<DateTime> readDatePart(const std::vector<Part>& parts, const LocaleInfo& locale) {
  const int thisYear = DateTime::localNow().year();
  int nameAt = -1;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].isName) {
      if (nameAt >= 0) return std::nullopt;
      nameAt = static_cast<int>(i);
    }
  }
  if (parts.size() == 3) {
    const Part &a = parts[0], &b = parts[1], &c = parts[2];
    if (nameAt == 0) return build(expandYear(c), a.value, b.value);  // Dec 9 2003
    if (nameAt == 1) {
      if (a.digits > 2) return build(a.value, b.value, c.value);  // 2003 Dec 9
      return build(expandYear(c), b.value, a.value);              // 9 Dec 2003
    }
    // A month name after two numbers fits none of the accepted orders.
    if (nameAt == 2) return std::nullopt;
    if (a.digits > 2) {  // year first
      if (auto r = build(a.value, b.value, c.value)) return r;
      return build(a.value, c.value, b.value);
    }
    const bool dayFirst = locale.dateOrder.startsWith('D');
    const int y = expandYear(c);
    const int first = a.value, second = b.value;
    if (auto r = dayFirst ? build(y, second, first) : build(y, first, second)) return r;
    return dayFirst ? build(y, first, second) : build(y, second, first);
  }
  if (parts.size() == 2) {
    const Part &a = parts[0], &b = parts[1];
    if (nameAt == 0) {
      // After a month name, a number with three or more digits, or one above 31, is a year. So
      // "Dec 2003" is 1 December 2003 and "Dec 45" is 1 December 1945.
      if (b.digits > 2 || b.value > 31) return build(expandYear(b), a.value, 1);
      return build(thisYear, a.value, b.value);
    }
    if (nameAt == 1) {
      if (a.digits > 2) return build(a.value, b.value, 1);
      return build(thisYear, b.value, a.value);
    }
    if (a.digits > 2) return build(a.value, b.value, 1);
    if (b.digits > 2) return build(b.value, a.value, 1);
    const bool dayFirst = locale.dateOrder.startsWith('D');
    if (auto r = dayFirst ? build(thisYear, b.value, a.value) : build(thisYear, a.value, b.value))
      return r;
    return dayFirst ? build(thisYear, a.value, b.value) : build(thisYear, b.value, a.value);
  }
  return std::nullopt;
}

// The time: h:mm[:ss] with an optional designator, or h and a designator.
// Compiling the expressions costs more than reading a date, so they are kept
// for the locale last asked for.
struct TimePatterns {
  QString am, pm;
  QChar separator;
  QRegularExpression time, hourOnly;
};

// The patterns are rebuilt only when the designators or separator differ from those last cached on
// this thread. The returned reference stays valid until the next call on the same thread with
// different ones.
const TimePatterns& timePatternsFor(const LocaleInfo& locale) {
  thread_local std::optional<TimePatterns> cached;
  if (cached && cached->am == locale.amDesignator && cached->pm == locale.pmDesignator &&
      cached->separator == locale.timeSeparator)
    return *cached;
  // Latin AM/PM and their one-letter forms are always accepted besides the locale's designators.
  // Those are escaped so that their characters match literally.
  QStringList designators = {"AM", "PM", "A", "P"};
  if (!locale.amDesignator.isEmpty())
    designators << QRegularExpression::escape(locale.amDesignator);
  if (!locale.pmDesignator.isEmpty())
    designators << QRegularExpression::escape(locale.pmDesignator);
  // A colon is always accepted as well as the locale's separator.
  const QString sep = QRegularExpression::escape(QString(locale.timeSeparator)) + "|:";
  const QString designator = "(" + designators.join('|') + ")";
  // In the first pattern, groups 1–3 are hour, minute and optional second, and group 4 is the
  // optional designator. The second pattern needs a designator after a lone hour. The lookbehind
  // stops a match from starting inside a longer number. The lookahead stops a designator such as
  // "A" from being taken from the start of a word like "Apr".
  cached = TimePatterns{
      locale.amDesignator, locale.pmDesignator, locale.timeSeparator,
      QRegularExpression(QStringLiteral("(?<![\\d])(\\d{1,2})\\s*(?:%1)\\s*(\\d{1,2})(?:\\s*(?:%1)"
                                        "\\s*(\\d{1,2}))?(?:\\s*%2(?![\\p{L}]))?")
                             .arg(sep, designator),
                         QRegularExpression::CaseInsensitiveOption),
      QRegularExpression(QStringLiteral("(?<![\\d])(\\d{1,2})\\s*%1(?![\\p{L}])").arg(designator),
                         QRegularExpression::CaseInsensitiveOption)};
  return *cached;
}

}  // namespace

std::optional<DateTime> readDate(const QString& input, const LocaleInfo& locale) {
  QString text = input.trimmed();
  if (text.isEmpty()) return std::nullopt;

  const TimePatterns& patterns = timePatternsFor(locale);
  const QRegularExpression& timeRe = patterns.time;
  const QRegularExpression& hourOnlyRe = patterns.hourOnly;
  int hour = 0, minute = 0, second = 0;
  bool hasTime = false;
  // Without a designator the hour must be 0–23; with one it must be at most 12. 12 AM becomes 0
  // and 1–11 PM gain 12, so "7:05 PM" gives 19:05.
  auto applyDesignator = [&](const QString& d) -> bool {
    if (d.isEmpty()) return hour <= 23;
    const bool pm = d.compare("PM", Qt::CaseInsensitive) == 0 ||
                    d.compare("P", Qt::CaseInsensitive) == 0 ||
                    (!locale.pmDesignator.isEmpty() &&
                     d.compare(locale.pmDesignator, Qt::CaseInsensitive) == 0);
    if (hour > 12) return false;
    if (pm && hour < 12) hour += 12;
    if (!pm && hour == 12) hour = 0;
    return true;
  };
  // The matched time is removed so that its numbers are not read as date parts.
  QRegularExpressionMatch m = timeRe.match(text);
  if (m.hasMatch()) {
    hour = m.captured(1).toInt();
    minute = m.captured(2).toInt();
    second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (minute > 59 || second > 59 || !applyDesignator(m.captured(4))) return std::nullopt;
    text.remove(m.capturedStart(), m.capturedLength());
    hasTime = true;
  } else if ((m = hourOnlyRe.match(text)).hasMatch()) {
    hour = m.captured(1).toInt();
    if (!applyDesignator(m.captured(2))) return std::nullopt;
    text.remove(m.capturedStart(), m.capturedLength());
    hasTime = true;
  }

  // The date: numbers and month names between separators.
  std::vector<Part> parts;
  // Each token is a run of digits, a run of letters, a run of separators, or any other single
  // character. A lone character fails the read unless it is a separator or space.
  static const QRegularExpression itemRe(QStringLiteral("\\d+|\\p{L}+|[/\\-.,\\s]+|."));
  for (auto it = itemRe.globalMatch(text); it.hasNext();) {
    const QString item = it.next().captured(0);
    if (item.front().isDigit()) {
      // A number longer than four digits makes the text unreadable.
      if (item.size() > 4) return std::nullopt;
      parts.push_back({item.toInt(), static_cast<int>(item.size()), false});
    } else if (item.front().isLetter()) {
      const QString word = item.toLower();
      // Weekday names are accepted and dropped; any other word fails the read.
      if (const int month = monthOf(word, locale)) parts.push_back({month, 0, true});
      else if (!isWeekday(word, locale)) return std::nullopt;
    } else if (!QStringLiteral("/-., \t").contains(item.front()) && !item.front().isSpace()) {
      return std::nullopt;
    }
  }
  if (parts.size() > 3) return std::nullopt;
  if (parts.empty()) {
    if (!hasTime) return std::nullopt;
    // A time without a date is that many seconds after the origin.
    return DateTime::fromSecondsSinceOrigin(hour * 3600 + minute * 60 + second);
  }
  const std::optional<DateTime> date = readDatePart(parts, locale);
  if (!date) return std::nullopt;
  // The time is added as seconds from midnight of the date read.
  return date->addSeconds(hour * 3600 + minute * 60 + second);
}

std::optional<DateTime> readDate(const QString& text) { return readDate(text, currentLocale()); }

DateTime toDate(const QString& text) {
  const std::optional<DateTime> value = readDate(text);
  if (!value) throw Error(Error::TypeMismatch);
  return *value;
}

}  // namespace bw
