/*
 * Sets the program's clock from the marketplace's time. synchronize first tries
 * readMarketplaceClock. When that gives nothing, it fetches the time page up to three times, reads
 * the page's whole second and converts it from the marketplace's zone to local time. With a
 * monotonic clock, sampleRollover then times the page's second rollover through
 * ClockOffsetEstimator to find the fraction of the second. Every correction must pass refusalOf
 * before the clock is set, and every failure ends in failSynch. Sampling and requests end early
 * when a snipe is due or the program is stopping.
 */
#include "time/ClockSync.h"

#include <QDateTime>
#include <QRegularExpression>
#include <array>
#include <cstdlib>
#include <limits>
#include <thread>

#include "core/DateReader.h"
#include "core/Error.h"
#include "core/IStatusPanel.h"
#include "core/ProcessState.h"
#include "common/Cp1252.h"
#include "platform/IClock.h"
#include "platform/IDesktop.h"
#include "web/PageText.h"
#include "web/Sites.h"
#include "platform/IMonotonicClock.h"
#include "platform/InterfaceWait.h"
#include "settings/LogIt.h"
#include "time/MarketTime.h"
#include "web/Web.h"

namespace bw {

namespace {

// Tags every log line and every Error raised in this file.
const QString kSource = QStringLiteral("modMain.SynchronizeTimeToEbay");

// Whole seconds of the local clock; only used to time the page requests coarsely and to report how
// far the clock moved.
std::int64_t secondsNow() { return DateTime::localNow().secondsSinceOrigin(); }

// Each failure here is a GeneralFailure from kSource; synchronize catches it and hands its
// description to failSynch.
Error synchFailure(const char* description) {
  return Error(Error::GeneralFailure, kSource, QLatin1String(description));
}

// The time text of the page: after the first marker found, before the zone.
QString timeText(const QString& page) {
  static const QString kMarker1 = QStringLiteral("At the tone, the time will be... <b>");
  static const QString kMarker2 = QStringLiteral("The official eBay Time is now:</p><p><b>");
  // The first marker is tried before the second. When neither is found the throw ends synchronize
  // in failSynch, but inside sampleRollover it only makes that sample nullopt.
  qsizetype start = page.indexOf(kMarker1);
  if (start >= 0) {
    start += kMarker1.size();
  } else {
    start = page.indexOf(kMarker2);
    if (start < 0) throw synchFailure("Unable to find the time on eBay's time page");
    start += kMarker2.size();
  }
  // Only the 50 characters after the marker are searched for the zone, so a zone name further down
  // the page is never taken; mid stops at the page end.
  const QString area = page.mid(start, 50);
  // PDT is looked for before PST; whatever precedes the zone is the date and time.
  qsizetype zone = area.indexOf(QLatin1String("PDT"));
  if (zone < 0) zone = area.indexOf(QLatin1String("PST"));
  if (zone < 0) throw synchFailure("Unable to find the time zone on eBay's time page");
  QString text = area.left(zone);
  static const std::array<const char*, 7> kWeekdays{
      "Sunday, ", "Monday, ", "Tuesday, ", "Wednesday, ", "Thursday, ", "Friday, ", "Saturday, "};
  // Weekday names are removed so that only the date and time go to InternationalizeDate and
  // toDate.
  for (const char* weekday : kWeekdays) text.remove(QLatin1String(weekday));
  return text;
}

// The page's whole second as local time, ms; throws when it does not read.
std::int64_t shownLocalMs(const QString& page) {
  // The page shows the marketplace's zone; subtracting the differential gives local time. For
  // example, a differential of -9.0 hours is -540 minutes, so 32,400 seconds are added.
  const DateTime marketplaceTime = toDate(InternationalizeDate(timeText(page)));
  return marketplaceTime.addSeconds(-60 * differentialMinutes(TimeDifferential())).toLocalMs();
}

}  // namespace

// Hands two ways of reading the page to ClockOffsetEstimator under samplingLimits: `sample` for
// one request at a time, and `burst` for requests in flight together. Because shownSecondMs is
// already local, the estimate's offset gives local time = monotonic + offsetMs.
std::optional<ClockEstimate> ClockSynchronizer::sampleRollover(const QString& address) {
  IMonotonicClock& monotonic = *deps_.monotonic;
  const auto sample = [&]() -> std::optional<TimeSample> {
    TimeSample s;
    // The two monotonic reads straddle the request, so the round trip brackets the moment the page
    // was made.
    s.sentMs = monotonic.monotonicMs();
    const QString page = GetHTML(address);
    s.receivedMs = monotonic.monotonicMs();
    try {
      s.shownSecondMs = shownLocalMs(page);
    } catch (...) {
      // An unreadable page is a nullopt sample, which ends the estimate with nullopt.
      return std::nullopt;
    }
    return s;
  };
  // Each probe on its own thread and connection, leaving at its time; the
  // pages are read and failures logged back on this thread.
  const ProbeBurst burst = [&](const std::vector<std::int64_t>& sendAt) {
    struct Probe {
      std::int64_t sentMs = 0;
      std::int64_t receivedMs = 0;
      HttpResponse response;
    };
    std::vector<Probe> probes(sendAt.size());
    // The jthreads join when `threads` goes out of scope at the end of this lambda, so every probe
    // has finished before the loop below reads `probes`.
    InterfaceWait::run([&] {
      std::vector<std::jthread> threads;
      threads.reserve(sendAt.size());
      for (std::size_t i = 0; i < sendAt.size(); ++i) {
        // Each thread writes only its own Probe, held by reference. `probes` is sized beforehand
        // and never resized, so those references stay valid; the send time is copied.
        threads.emplace_back([&monotonic, &address, &probe = probes[i], at = sendAt[i]] {
          monotonic.sleepUntilMonotonicMs(at);
          // The clock is read after the sleep, so sentMs records when the request really left, not
          // when it was aimed.
          probe.sentMs = monotonic.monotonicMs();
          probe.response = fetchPage(address);
          probe.receivedMs = monotonic.monotonicMs();
        });
      }
    });
    // One result per send time, in the same order, as ProbeBurst requires; a network failure or an
    // unreadable page fills its slot with nullopt.
    std::vector<std::optional<TimeSample>> samples;
    for (const Probe& probe : probes) {
      const QString failure = describeNetworkFailure(probe.response);
      if (!failure.isEmpty()) {
        LogIt(kSource, QStringLiteral("Network failure: ") + failure + QStringLiteral(" (") +
                           address + QChar(')'));
        samples.emplace_back(std::nullopt);
        continue;
      }
      TimeSample s{probe.sentMs, probe.receivedMs, 0};
      try {
        // The body is decoded from code page 1252 before the markers are searched.
        s.shownSecondMs = shownLocalMs(common::fromCp1252(probe.response.body));
        samples.emplace_back(s);
      } catch (...) {
        samples.emplace_back(std::nullopt);
      }
    }
    return samples;
  };
  return ClockOffsetEstimator(monotonic, sample, burst, samplingLimits()).estimate();
}

// Builds default limits plus the stop request. When a snipe is due and both clocks exist, it also
// sets an end time converted to the monotonic clock. Example: due 5,000 ms from now by the local
// clock, monotonic now 100,000, so endBy = 100,000 + 5,000 - 400 = 104,600.
ClockOffsetEstimator::Limits ClockSynchronizer::samplingLimits() const {
  ClockOffsetEstimator::Limits limits;
  limits.stopRequested = deps_.stopRequested;
  if (deps_.nextSnipeLocalMs && deps_.clock != nullptr && deps_.monotonic != nullptr) {
    if (const std::optional<std::int64_t> due = deps_.nextSnipeLocalMs()) {
      limits.endByMonotonicMs =
          deps_.monotonic->monotonicMs() + (*due - deps_.clock->localNowMs()) - kSnipeMarginMs;
    }
  }
  return limits;
}

// The reading is UTC; the program's clock keeps local time, so the offset
// moves by the local zone's offset at that moment.
void ClockSynchronizer::synchronizeTo(const MarketplaceClockReading& reading) {
  IClock* clock = deps_.clock;
  if (clock == nullptr) throw synchFailure("The clock cannot be set");
  const std::int64_t beforeMs = clock->localNowMs();
  // Without an estimate or a monotonic clock the clock is untouched. Clearing lastEstimate_ makes
  // uncertaintyMs return 0; lastAdjustmentMs_ is then only the few ms between the two reads.
  if (!reading.utc || deps_.monotonic == nullptr) {
    // The system clock stays as it is; the log says why.
    LogIt(kSource, QStringLiteral("  ") + reading.failure);
    lastEstimate_.reset();
    lastAdjustmentMs_ = clock->localNowMs() - beforeMs;
    state().gdatLastSynch = DateTime::localNow();
    return;
  }
  ClockEstimate local = *reading.utc;
  // The present UTC time picks the zone offset in force right now, daylight saving included;
  // offsetFromUtc is in seconds, so 3,600 adds 3,600,000 ms.
  const std::int64_t utcNow = deps_.monotonic->monotonicMs() + local.offsetMs;
  local.offsetMs +=
      1000LL * clock->localZone().offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcNow, Qt::UTC));
  const std::int64_t newLocalMs = deps_.monotonic->monotonicMs() + local.offsetMs;
  // The correction is measured against the clock as read at the start of this call.
  if (const QString refusal = refusalOf(newLocalMs - beforeMs); !refusal.isEmpty()) {
    LogIt(kSource, QStringLiteral("  Clock correction refused: ") + refusal +
                       QStringLiteral("; the clock is left as it was"));
    throw synchFailure("The marketplace's time was refused");
  }
  clock->setLocalNowMs(newLocalMs);
  lastEstimate_ = local;
  lastAdjustmentMs_ = newLocalMs - beforeMs;
  LogIt(kSource, QStringLiteral("  Clock offset estimated to within \u00b1") +
                     QString::number(local.uncertaintyMs) +
                     QStringLiteral(" ms from the marketplace's API answers"));
  state().gdatLastSynch = DateTime::localNow();
  // The status text is cleared only when it shows the failure text, so any other status stays.
  if (deps_.statusPanel != nullptr &&
      deps_.statusPanel->text() == QLatin1String(kSynchFailedStatus)) {
    deps_.statusPanel->setText(QString());
  }
}

std::int64_t ClockSynchronizer::uncertaintyMs() const {
  // 0 without an estimate: a whole-second setting, or none yet.
  return lastEstimate_ ? lastEstimate_->uncertaintyMs : 0;
}

QString ClockSynchronizer::estimateStatusText() const {
  if (!lastEstimate_ || deps_.monotonic == nullptr) return QString();
  // Age in whole minutes, truncated: 119,999 ms gives 1.
  const std::int64_t ageMinutes =
      (deps_.monotonic->monotonicMs() - lastEstimate_->madeAtMonotonicMs) / 60000;
  return QStringLiteral("Clock \u00b1") + QString::number(lastEstimate_->uncertaintyMs) +
         QStringLiteral(" ms, ") + QString::number(ageMinutes) + QStringLiteral(" min ago");
}

void ClockSynchronizer::failSynch(const QString& description) {
  // Each of the three dependencies may be null and is then skipped.
  if (deps_.beep != nullptr) deps_.beep->beep();
  if (deps_.statusPanel != nullptr) deps_.statusPanel->setText(QLatin1String(kSynchFailedStatus));
  LogIt(kSource, QLatin1String(kSynchFailedStatus) + u' ' + description);
}

std::optional<std::int64_t> ClockSynchronizer::msBeforeNextSnipe() const {
  if (!deps_.nextSnipeLocalMs || deps_.clock == nullptr) return std::nullopt;
  const std::optional<std::int64_t> due = deps_.nextSnipeLocalMs();
  if (!due) return std::nullopt;
  // Negative once the margin is reached. Example: due at 10,000, now 9,700, so 10,000 - 400 -
  // 9,700 = -100, which givenUp treats as due.
  return *due - kSnipeMarginMs - deps_.clock->localNowMs();
}

std::optional<std::int64_t> ClockSynchronizer::marketNowOfPage(const QString& endTime,
                                                               const QString& timeLeft) {
  // Matches the start of plural units too ("hours", "mins"), and any unit not matched earlier
  // counts as seconds. Example: "2 hours 5 mins" gives 7,200 + 300 = 7,500 s.
  static const QRegularExpression part(QStringLiteral("(\\d+)\\s*(day|hour|min|sec)"));
  std::int64_t leftSeconds = 0;
  bool any = false;
  for (auto it = part.globalMatch(timeLeft); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const std::int64_t n = m.captured(1).toLongLong();
    const QString unit = m.captured(2);
    leftSeconds += n * (unit == QLatin1String("day")    ? 86400
                        : unit == QLatin1String("hour") ? 3600
                        : unit == QLatin1String("min")  ? 60
                                                        : 1);
    any = true;
  }
  if (!any) return std::nullopt;
  try {
    // toDate throwing (an end time that does not read) gives nullopt.
    const DateTime end = toDate(InternationalizeDate(endTime.trimmed()));
    const std::int64_t endLocalMs =
        end.addSeconds(-60 * differentialMinutes(TimeDifferential())).toLocalMs();
    return endLocalMs - leftSeconds * 1000;
  } catch (...) {
    return std::nullopt;
  }
}

QString ClockSynchronizer::refusalOf(std::int64_t correctionMs) {
  // Seconds truncate toward zero: -90,500 ms reads "-90 seconds".
  const QString size = QString::number(correctionMs / 1000) + QStringLiteral(" seconds");
  if (std::llabs(correctionMs) > kMostCorrectionMs)
    return QStringLiteral("a correction of ") + size +
           QStringLiteral(" is more than the 30 minutes a right time-zone setting allows");
  // Corrections up to one minute, or any correction when no item-page reader is given, are taken
  // unchecked.
  if (std::llabs(correctionMs) <= kCheckedCorrectionMs || !deps_.marketNowFromItemPage)
    return QString();
  const std::optional<std::int64_t> pageNow = deps_.marketNowFromItemPage();
  const std::int64_t before = deps_.clock->localNowMs();
  if (!pageNow) {
    // Nothing to check against (no open auction): the half hour bounds it.
    LogIt(kSource, QStringLiteral("  A correction of ") + size +
                       QStringLiteral(" is taken without an item page to check it against"));
    return QString();
  }
  const std::int64_t pageCorrection = *pageNow - before;
  // Example: a correction of 120,000 ms against a page correction of 200,000 differs by 80,000 and
  // is taken; against 0 it differs by 120,000 and is refused.
  if (std::llabs(pageCorrection - correctionMs) > kItemPageToleranceMs)
    return QStringLiteral("a correction of ") + size +
           QStringLiteral(" disagrees with the item pages, which put eBay's time ") +
           QString::number(pageCorrection / 1000) + QStringLiteral(" seconds from the clock");
  return QString();
}

void ClockSynchronizer::SynchronizeTimeToEbay() {
  // A synchronisation started inside another's wait (an interval one, then
  // the one before a snipe) would set the clock twice from mixed readings.
  if (running_) {
    LogIt(kSource, QStringLiteral("  A clock synchronisation is already under way; no second one "
                                  "is started"));
    return;
  }
  // running_ is true only while synchronize runs, so a call made during its waits returns at once.
  running_ = true;
  synchronize();
  running_ = false;
}

void ClockSynchronizer::synchronize() {
  try {
    if (deps_.readMarketplaceClock) {
      // Any reading returned, even one without an estimate, ends the synchronisation in
      // synchronizeTo without reading the time page; only nullopt falls through.
      if (const auto reading = deps_.readMarketplaceClock(samplingLimits())) {
        synchronizeTo(*reading);
        return;
      }
    }
    const QString address = serverBase(ServerKind::Service) + QLatin1String(kTimePagePath);
    // Every request ends by the next due snipe's margin, or when the
    // program is asked to stop.
    const RequestLimits bounded(
        [this]() -> std::int64_t {
          return msBeforeNextSnipe().value_or(std::numeric_limits<std::int64_t>::max());
        },
        deps_.stopRequested);
    // Called between steps; it throws when the program is stopping or msBeforeNextSnipe has
    // reached 0 or below.
    const auto givenUp = [this] {
      if (deps_.stopRequested && deps_.stopRequested())
        throw synchFailure("Clock synchronisation given up: the program is stopping");
      if (const std::optional<std::int64_t> left = msBeforeNextSnipe(); left && *left <= 0)
        throw synchFailure("Clock synchronisation given up: a snipe is due");
    };
    std::int64_t t0 = secondsNow();
    // Starting t1 ten seconds ahead makes the loop condition true for the first request.
    std::int64_t t1 = t0 + 10;
    int requests = 0;
    QString page;
    // Up to three requests; the first answer within 3 seconds is used.
    while (requests <= 2 && t1 - t0 >= 3) {
      givenUp();
      t0 = secondsNow();
      page = GetHTML(address);
      t1 = secondsNow();
      ++requests;
    }
    givenUp();
    // Whole seconds only, so 0 covers any answer that did not cross a second boundary.
    const std::int64_t took = t1 - t0;
    const QString count = QString::number(requests);
    if (took == 0) {
      LogIt(kSource,
            QStringLiteral("  Response from eBay took less than one second. Requests: ") + count);
    } else if (took == 1) {
      LogIt(kSource, QStringLiteral("  Response from eBay took one second. Requests: ") + count);
    } else {
      LogIt(kSource, QStringLiteral(" Response from eBay took ") + QString::number(took) +
                         QStringLiteral(" seconds. Requests: ") + count);
    }
    if (pagetext::trimBlanks(page).isEmpty()) {
      throw synchFailure("Unable to synchronize clock with eBay: eBay returned no answer");
    }
    const QString text = timeText(page);
    // The page's whole second as local time; it is used as is when no rollover estimate comes.
    std::int64_t newLocalMs = toDate(InternationalizeDate(text))
                                  .addSeconds(-60 * differentialMinutes(TimeDifferential()))
                                  .toLocalMs();
    IClock* clock = deps_.clock;
    if (clock == nullptr) throw synchFailure("The clock cannot be set");
    // The page shows whole seconds; timing its rollover finds the fraction.
    const std::optional<ClockEstimate> estimate =
        deps_.monotonic != nullptr ? sampleRollover(address) : std::nullopt;

    givenUp();
    if (estimate) newLocalMs = deps_.monotonic->monotonicMs() + estimate->offsetMs;
    // Marks when newLocalMs was right, so the time that refusalOf spends can be added back
    // afterwards.
    const std::int64_t monotonicAtReading =
        deps_.monotonic != nullptr ? deps_.monotonic->monotonicMs() : 0;
    if (const QString refusal = refusalOf(newLocalMs - clock->localNowMs()); !refusal.isEmpty()) {
      LogIt(kSource, QStringLiteral("  Clock correction refused: ") + refusal +
                         QStringLiteral("; the clock is left as it was"));
      throw synchFailure("The time page's time was refused");
    }
    // The check may have read a page: what passed since is kept.
    if (deps_.monotonic != nullptr)
      newLocalMs += deps_.monotonic->monotonicMs() - monotonicAtReading;
    // Whole seconds: a correction under a second logs 0 or ±1.
    const std::int64_t before = secondsNow();
    const std::int64_t beforeMs = clock->localNowMs();
    clock->setLocalNowMs(newLocalMs);

    const std::int64_t moved = secondsNow() - before;
    if (moved < 0) {
      LogIt(kSource, QStringLiteral("  Program clock was corrected back ") +
                         QString::number(-moved) + QStringLiteral(" seconds."));
    } else {
      LogIt(kSource, QStringLiteral("  Program clock was corrected forward ") +
                         QString::number(moved) + QStringLiteral(" seconds."));
    }
    if (estimate) {
      lastEstimate_ = estimate;
      lastAdjustmentMs_ = newLocalMs - beforeMs;
      LogIt(kSource, QStringLiteral("  Clock offset estimated to within \u00b1") +
                         QString::number(estimate->uncertaintyMs) + QStringLiteral(" ms"));
    } else if (deps_.monotonic != nullptr) {
      lastEstimate_.reset();
      LogIt(kSource, QStringLiteral("  Clock set to the whole second: the time page could not be "
                                    "timed to the millisecond"));
    }
    state().gdatLastSynch = DateTime::localNow();
    if (deps_.statusPanel != nullptr &&
        deps_.statusPanel->text() == QLatin1String(kSynchFailedStatus)) {
      deps_.statusPanel->setText(QString());
    }
  } catch (const Error& error) {
    failSynch(error.description());
  } catch (const std::exception& error) {
    failSynch(QString::fromLocal8Bit(error.what()));
  }
}

}  // namespace bw
