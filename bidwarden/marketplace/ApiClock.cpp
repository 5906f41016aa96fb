/*
 * Estimates the marketplace's clock from the Date header of its API answers. readHttpDate turns
 * the three HTTP date forms into UTC ms, and dateSample pairs that time with the monotonic
 * instants a request left and its answer came. DateHeaderClock::read gives ClockOffsetEstimator
 * two ways to get samples: one probe at a time, or a burst of probes, each on its own thread, sent
 * at chosen instants. The estimate, or the reason there is none, comes back as an ApiClockReading
 * and is logged.
 */
#include "marketplace/ApiClock.h"

#include <QDate>
#include <QList>
#include <array>
#include <atomic>
#include <thread>

#include "platform/IMonotonicClock.h"
#include "settings/LogIt.h"

namespace bw::marketplace {

namespace {

const QString kSource = QStringLiteral("Marketplace.Clock");

// Exact, case-sensitive match on the three-letter name. Anything else gives 0, which QDate in
// utcMs rejects, so the whole date fails.
int monthOf(const QByteArray& name) {
  static const std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (int i = 0; i < 12; ++i)
    if (name == kMonths[static_cast<std::size_t>(i)]) return i + 1;
  return 0;
}

// Days since 1970-01-01 times 86,400,000 plus the time of day in ms. For example, 1994-11-06
// 08:49:37 is day 9,075, so 784,080,000,000 + 31,777,000 = 784,111,777,000. A second of 60 passes
// the check and counts as the next minute's first second.
std::optional<std::int64_t> utcMs(int year, int month, int day, const QByteArray& time) {
  const QList<QByteArray> hms = time.split(':');
  if (hms.size() != 3) return std::nullopt;
  bool ok1 = false, ok2 = false, ok3 = false;
  const int h = hms[0].toInt(&ok1), m = hms[1].toInt(&ok2), s = hms[2].toInt(&ok3);
  const QDate date(year, month, day);
  if (!ok1 || !ok2 || !ok3 || !date.isValid() || h > 23 || m > 59 || s > 60) return std::nullopt;
  return (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86'400'000LL +
         ((h * 60 + m) * 60 + s) * 1000LL;
}

}  // namespace

std::optional<std::int64_t> readHttpDate(const QByteArray& text) {
  // simplified() collapses runs of whitespace, so asctime's padded day ("Nov  6") still splits
  // into five parts.
  const QList<QByteArray> parts = text.simplified().split(' ');
  bool ok = false;
  // IMF-fixdate: Sun, 06 Nov 1994 08:49:37 GMT
  if (parts.size() == 6 && parts[0].endsWith(',') && parts[5] == "GMT") {
    const int day = parts[1].toInt(&ok);
    if (!ok) return std::nullopt;
    const int year = parts[3].toInt(&ok);
    if (!ok) return std::nullopt;
    return utcMs(year, monthOf(parts[2]), day, parts[4]);
  }
  // RFC 850: Sunday, 06-Nov-94 08:49:37 GMT (two-digit years as 19xx/20xx
  // by the 50-year rule)
  if (parts.size() == 4 && parts[0].endsWith(',') && parts[3] == "GMT") {
    const QList<QByteArray> dmy = parts[1].split('-');
    if (dmy.size() != 3) return std::nullopt;
    const int day = dmy[0].toInt(&ok);
    if (!ok) return std::nullopt;
    int year = dmy[2].toInt(&ok);
    if (!ok) return std::nullopt;
    // Only a two-digit year is widened: 94 becomes 1994 and 49 becomes 2049. A four-digit year
    // stays as written.
    if (dmy[2].size() == 2) year += year < 50 ? 2000 : 1900;
    return utcMs(year, monthOf(dmy[1]), day, parts[2]);
  }
  // asctime: Sun Nov  6 08:49:37 1994
  if (parts.size() == 5) {
    const int day = parts[2].toInt(&ok);
    if (!ok) return std::nullopt;
    const int year = parts[4].toInt(&ok);
    if (!ok) return std::nullopt;
    return utcMs(year, monthOf(parts[1]), day, parts[3]);
  }
  return std::nullopt;
}

std::optional<TimeSample> dateSample(std::int64_t sentMonotonicMs, std::int64_t receivedMonotonicMs,
                                     const HttpResponse& response) {
  // Only an answer whose connection opened and that has no transport failure counts. Its Date has
  // whole-second resolution.
  if (!response.opened || response.failure != HttpFailure::None) return std::nullopt;
  const std::optional<std::int64_t> date = readHttpDate(response.header("Date"));
  if (!date) return std::nullopt;
  return TimeSample{sentMonotonicMs, receivedMonotonicMs, *date};
}

HttpRequest clockProbeRequest(const ApiEndpoints& endpoints) {
  HttpRequest request;
  request.url =
      endpoints.browseUrl(QStringLiteral("/item/get_item_by_legacy_id?legacy_item_id=0")).toUtf8();
  request.userAgent = "BidWarden";
  return request;
}

ApiClockReading DateHeaderClock::read(ClockOffsetEstimator::Limits limits) {
  // The one-probe sampler below sets sawAnswer and lastFailure, and they choose between the two
  // failure messages at the end. Burst probes leave them unchanged.
  bool sawAnswer = false;
  QString lastFailure;
  const auto sample = [&]() -> std::optional<TimeSample> {
    const std::int64_t sent = monotonic_.monotonicMs();
    const HttpResponse response = http_.perform(probe_);
    const std::int64_t received = monotonic_.monotonicMs();
    sawAnswer = sawAnswer || response.opened;
    if (!response.opened) lastFailure = QString::fromUtf8(response.error);
    return dateSample(sent, received, response);
  };
  // Each probe on its own thread (and so its own connection), leaving at
  // its time, as the time page's probes do.
  const ProbeBurst burst = [this](const std::vector<std::int64_t>& sendAt) {
    struct Probe {
      std::int64_t sent = 0;
      std::int64_t received = 0;
      HttpResponse response;
    };
    // Sized up front so each thread writes only its own element and no reallocation moves it while
    // the threads run.
    std::vector<Probe> probes(sendAt.size());
    {
      // The jthreads join when this block ends, so every probe has finished before its result is
      // read below.
      std::vector<std::jthread> threads;
      threads.reserve(sendAt.size());
      for (std::size_t i = 0; i < sendAt.size(); ++i) {
        threads.emplace_back([this, &probe = probes[i], at = sendAt[i]] {
          monotonic_.sleepUntilMonotonicMs(at);
          probe.sent = monotonic_.monotonicMs();
          probe.response = http_.perform(probe_);
          probe.received = monotonic_.monotonicMs();
        });
      }
    }
    std::vector<std::optional<TimeSample>> samples;
    for (const Probe& p : probes) samples.push_back(dateSample(p.sent, p.received, p.response));
    return samples;
  };
  ApiClockReading reading;
  const std::optional<ClockEstimate> estimate =
      ClockOffsetEstimator(monotonic_, sample, burst, std::move(limits)).estimate();
  if (estimate) {
    reading.usable = true;
    reading.estimate = *estimate;
    LogIt(kSource,
          QStringLiteral("  Marketplace clock (API Date header) estimated to within \u00b1") +
              QString::number(estimate->uncertaintyMs) + QStringLiteral(" ms"));
    return reading;
  }
  // If any single probe connected, the Date header was the problem; otherwise the last connection
  // error is quoted.
  reading.failure =
      sawAnswer ? QStringLiteral(
                      "The marketplace's API answers carry no usable Date header; the "
                      "system clock is used.")
                : QStringLiteral("The marketplace's API could not be reached for its clock (") +
                      lastFailure + QStringLiteral("); the system clock is used.");
  LogIt(kSource, reading.failure);
  return reading;
}

}  // namespace bw::marketplace
