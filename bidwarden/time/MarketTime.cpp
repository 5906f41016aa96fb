/*
 * Converts between local time and the marketplace's time, whose zone is America/Los_Angeles.
 * TimeDifferential gives the marketplace's time less local time in hours, taken from the user's
 * settings or from both zones' present offsets. differentialMinutes rounds it, and the two
 * conversion functions add or subtract it. InternationalizeDate rewrites an English month and a
 * two-digit year so that the locale's date reader takes them. Failures are logged and give 0 or an
 * empty string.
 */
#include "time/MarketTime.h"

#include <QDateTime>
#include <QTimeZone>
#include <array>
#include <cmath>

#include "core/DateReader.h"
#include "core/Error.h"
#include "core/ProcessState.h"
#include "web/PageText.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"

namespace bw {

namespace {

constexpr std::array<const char*, 12> kEnglishMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

}  // namespace

float TimeDifferential() {
  try {
    const ProgramSettingsRecord& settings = state().ProgramSettings;
    // The user's offset is used as stored; the Behind flag only chooses its sign.
    if (settings.UseUserTimeZoneOffset) {
      return settings.UserTimeZoneOffsetBehind ? settings.UserTimeZoneOffset
                                               : -settings.UserTimeZoneOffset;
    }
    const IClock* clock = processPlatform().clock;
    if (clock == nullptr) {
      throw Error(Error::GeneralFailure, QStringLiteral("modMain.TimeDifferential"),
                  QStringLiteral("No clock"));
    }
    // The true present offsets of both zones, so that the differential is
    // right on every date of the year, whichever side changes first.
    static const QTimeZone westCoast("America/Los_Angeles");
    if (!westCoast.isValid()) {
      throw Error(Error::GeneralFailure, QStringLiteral("modMain.TimeDifferential"),
                  QStringLiteral("The time zone America/Los_Angeles is unknown"));
    }
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock->utcNowMs(), QTimeZone::utc());
    // Both offsets are taken at the same instant. Example: local UTC+1 and the marketplace at
    // UTC-8 give -28,800 - 3,600 = -32,400 s, that is -9.0 hours.
    const int seconds = westCoast.offsetFromUtc(now) - clock->localZone().offsetFromUtc(now);
    return static_cast<float>(seconds) / 3600.0f;
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.TimeDifferential"));
    return 0.0f;
  }
}

std::int64_t differentialMinutes(float hours) {
  // Rounds to the nearest minute, halves away from zero: 5.5 hours gives 330.
  return std::llround(static_cast<double>(hours) * 60.0);
}

DateTime MarketplaceNow() { return MarketplaceTimeOfLocalTime(DateTime::localNow()); }

DateTime LocalTimeOfMarketplaceTime(const DateTime& marketplaceTime) {
  return marketplaceTime.addSeconds(-60 * differentialMinutes(TimeDifferential()));
}

DateTime MarketplaceTimeOfLocalTime(const DateTime& localTime) {
  return localTime.addSeconds(60 * differentialMinutes(TimeDifferential()));
}

QString InternationalizeDate(const QString& input) {
  try {
    QString text = input;
    // The first three characters, uppercased, are matched against the English abbreviations.
    const QString start = pagetext::upperSameLength(text.left(3));
    int row = -1;
    for (int m = 0; m < 12; ++m) {
      if (start == QLatin1String(kEnglishMonths[static_cast<std::size_t>(m)])) {
        row = m;
        break;
      }
    }
    if (row >= 0) {
      const LocaleInfo& locale = currentLocale();
      const QString name = pagetext::upperSameLength(locale.shortMonthNames.value(row)).left(3);
      // The locale's uppercased short month name replaces the start of the text, or all of it when
      // the text is shorter.
      text.replace(0, std::min<qsizetype>(name.size(), text.size()), name);
    } else {
      LogIt(QStringLiteral("modMain.InternationalizeDate"),
            QStringLiteral("Unable to match month in \"") + text + QStringLiteral("\". "));
    }
    const qsizetype firstDash = text.indexOf(u'-');
    const qsizetype secondDash = firstDash < 0 ? -1 : text.indexOf(u'-', firstDash + 1);
    // After two dashes the year is taken as two digits: "20" is inserted after the second dash,
    // and the result is kept only if readsAsDate accepts it.
    if (secondDash >= 0) {
      const QString candidate =
          text.left(secondDash + 1) + QStringLiteral("20") + text.mid(secondDash + 1);
      if (readsAsDate(candidate)) text = candidate;
    }
    return text;
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.InternationalizeDate"));
    return QString();
  }
}

}  // namespace bw
