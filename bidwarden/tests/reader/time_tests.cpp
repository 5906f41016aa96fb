/*
 * Tests marketplace time and clock synchronisation on a fake clock. TimeDifferential gives the
 * hours between West Coast time and the local zone, or the user's own offset. MarketplaceNow and
 * its inverse apply that differential. InternationalizeDate puts month names in the locale's form,
 * and readDate reads the results. ClockSynchronizer is then driven through TimedHttp, a scripted
 * HTTP client that moves the fake clock by each answer's delay. A stub status panel and an
 * item-page time source let each test see what a synchronisation logs, shows, beeps and corrects.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <optional>

#include <QDateTime>
#include <QTimeZone>
#include <deque>

#include "ReaderTestSupport.h"
#include "core/DateReader.h"
#include "core/ProcessState.h"
#include "support/TestDoubles.h"
#include "core/IStatusPanel.h"
#include "time/ClockSync.h"
#include "time/MarketTime.h"

namespace bw {
namespace {

using test::TestEnvironment;

// Builds a UTC instant in milliseconds, at noon unless an hour is given.
std::int64_t utcMs(int y, int m, int d, int h = 12) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

// The sign is West Coast minus local. Berlin in January is UTC+1 against Pacific UTC-8, giving -9.
// Kolkata at UTC+5:30 gives -13.5 against UTC-8 and -12.5 against summer's UTC-7.
TEST(TimeDifferential, IsTheTrueOffsetBetweenTheWestCoastAndTheLocalZone) {
  const struct {
    const char* zone;
    std::int64_t at;
    float hours;
  } cases[] = {
      {"Europe/Berlin", utcMs(2026, 1, 15), -9},
      {"Europe/Berlin", utcMs(2026, 7, 1), -9},
      // The US changes on 8 March and 1 November 2026, Europe on 29 March
      // and 25 October: in between only one side has changed.
      {"Europe/Berlin", utcMs(2026, 3, 20), -8},
      {"Europe/Berlin", utcMs(2026, 10, 28), -8},
      {"America/New_York", utcMs(2026, 1, 15), -3},
      {"America/New_York", utcMs(2026, 3, 20), -3},
      {"America/New_York", utcMs(2026, 7, 1), -3},
      {"Asia/Kolkata", utcMs(2026, 1, 15), -13.5f},
      {"Asia/Kolkata", utcMs(2026, 7, 1), -12.5f},
      // A zone without daylight saving (UTC-7).
      {"America/Phoenix", utcMs(2026, 1, 15), -1},
      {"America/Phoenix", utcMs(2026, 7, 1), 0},
      {"America/Los_Angeles", utcMs(2026, 7, 1), 0},
      {"UTC", utcMs(2003, 12, 9), -8},
  };
  for (const auto& c : cases) {
    TestEnvironment env;
    env.clock.setZone(QTimeZone(c.zone));
    // Each case gets a fresh environment, so settings or zone from one case cannot carry into the
    // next.
    env.clock.setUtcMs(c.at);
    EXPECT_FLOAT_EQ(TimeDifferential(), c.hours)
        << c.zone << " "
        << QDateTime::fromMSecsSinceEpoch(c.at, QTimeZone::utc()).toString().toStdString();
  }
}

// With the user's own offset, "ahead" yields a negative differential and "behind" a positive one.
// Fractions such as 2.5 pass through unchanged.
TEST(TimeDifferential, TheUsersOwnOffsetIsTakenAsGiven) {
  const struct {
    float offset;
    bool behind;
    float hours;
  } cases[] = {{3, false, -3}, {3, true, 3}, {0, false, 0}, {2.5f, false, -2.5f}};
  for (const auto& c : cases) {
    TestEnvironment env;
    env.clock.setZone(QTimeZone("Europe/Berlin"));
    env.clock.setUtcMs(utcMs(2026, 3, 20));  // no daylight adjustment either
    ProgramSettingsRecord& settings = state().ProgramSettings;
    settings.UseUserTimeZoneOffset = true;
    settings.UserTimeZoneOffset = c.offset;
    settings.UserTimeZoneOffsetBehind = c.behind;
    settings.UserTimeZoneOffsetAhead = !c.behind;
    EXPECT_FLOAT_EQ(TimeDifferential(), c.hours) << c.offset << " behind " << c.behind;
  }
}

// Kolkata in January has a differential of -13.5 hours, which is -810 minutes. Converting
// marketplace time back to local time must return exactly the local time.
TEST(MarketplaceNow, AddsTheDifferentialAsWholeMinutes) {
  TestEnvironment env;
  env.clock.setZone(QTimeZone("Asia/Kolkata"));
  env.clock.setUtcMs(utcMs(2026, 1, 15));
  const DateTime local = DateTime::localNow();
  EXPECT_EQ(MarketplaceNow(), local.addSeconds(-810 * 60));
  EXPECT_EQ(LocalTimeOfMarketplaceTime(MarketplaceNow()), local);
}

// The month is upper-cased and, in de_DE, replaced by the locale's abbreviation. A two-digit year
// after dashes becomes four digits. Only the first three letters of "December" are replaced,
// giving "DECember". The spaced form "dec 09 03" keeps its short year.
TEST(InternationalizeDate, PutsTheLocalesMonthFirstAndExpandsTheYear) {
  const struct {
    const char* locale;
    const char* text;
    const char* result;
  } cases[] = {
      {"en_US", "Dec-09-03 18:16:05", "DEC-09-2003 18:16:05"},
      {"en_US", "Dec-09-2003 18:16:05", "DEC-09-2003 18:16:05"},
      {"en_US", "December 09, 2003 18:16:05", "DECember 09, 2003 18:16:05"},
      {"en_US", "dec 09 03", "DEC 09 03"},  // no dashes: only the month
      {"de_DE", "Dec-09-03 18:16:05", "DEZ-09-2003 18:16:05"},
      {"de_DE", "Mar-01-04 10:00:00", "M\u00c4R-01-2004 10:00:00"},
      {"de_DE", "Oct-31-03 23:59:59", "OKT-31-2003 23:59:59"},
  };
  for (const auto& c : cases) {
    TestEnvironment env(test::localeNamed(c.locale));
    EXPECT_EQ(InternationalizeDate(QString::fromUtf8(c.text)), QString::fromUtf8(c.result))
        << c.text;
    // A known month logs nothing.
    EXPECT_TRUE(env.logMessages().isEmpty());
  }
}

TEST(InternationalizeDate, AnUnknownMonthIsLoggedAndLeftAlone) {
  TestEnvironment env;
  EXPECT_EQ(InternationalizeDate(QStringLiteral("Foo-09-03 18:16:05")),
            QStringLiteral("Foo-09-03 18:16:05"));
  // An unknown month leaves the text unchanged and logs a single line quoting it.
  EXPECT_EQ(env.logMessages(), QStringList{"Unable to match month in \"Foo-09-03 18:16:05\". "});
}

// Whichever input form or locale is used, the localised text must read back as the same DateTime.
TEST(InternationalizeDate, ItsResultsReadAsDatesInEitherLocale) {
  const DateTime expected = DateTime::fromParts(2003, 12, 9, 18, 16, 5);
  for (const char* locale : {"en_US", "de_DE"}) {
    TestEnvironment env(test::localeNamed(locale));
    for (const char* text :
         {"Dec-09-03 18:16:05", "December 09, 2003 18:16:05", "Dec-09-2003 18:16:05"}) {
      EXPECT_EQ(readDate(InternationalizeDate(QLatin1String(text))), std::optional(expected))
          << locale << " " << text;
    }
  }
  TestEnvironment env;
  // Day 32, hour 25, a six-digit year and plain text are all rejected.
  for (const char* bad :
       {"DEC-32-2003 10:00:00", "DEC-09-2003 25:00:00", "DEC-09-202003 18:16:05", "Foo"}) {
    EXPECT_FALSE(readDate(QLatin1String(bad)).has_value()) << bad;
  }
}

// Answers from a script, each after moving the clock by its delay.
class TimedHttp final : public IHttpClient {
 public:
  explicit TimedHttp(test::FakeClock& clock) : clock_(clock) {}
  void answer(const QByteArray& body, std::int64_t delayMs = 0) {
    script_.push_back({body, delayMs});
  }
  HttpResponse perform(const HttpRequest& request) override {
    urls.push_back(QString::fromLatin1(request.url));
    // This runs before an answer is taken from the queue. A synchronisation started here therefore
    // meets the same queue front as the outer one.
    if (whileAnswering) whileAnswering();
    HttpResponse response;
    if (script_.empty()) return response;
    const auto [body, delay] = script_.front();
    script_.pop_front();
    // The delay is added to the fake clock before the answer is returned, as if the answer had
    // been slow.
    clock_.advanceMs(delay);
    response.opened = true;
    response.status = 200;
    response.body = body;
    return response;
  }
  // Drops answers that were never asked for, so the next case starts with an empty queue.
  void dropUnasked() { script_.clear(); }
  QStringList urls;
  std::function<void()> whileAnswering;  // runs inside each request

 private:
  test::FakeClock& clock_;
  std::deque<std::pair<QByteArray, std::int64_t>> script_;
};

// Stores the status text, so tests can preset it and read back what the synchronizer left.
class StatusPanel final : public IStatusPanel {
 public:
  QString text() const override { return text_; }
  void setText(const QString& text) override { text_ = text; }
  QString text_;
};

// The clock reads 18:16:05 UTC on 9 December 2003, 10:16:05 on the West Coast.
class ClockSync : public ::testing::Test {
 protected:
  // HTTP from the environment goes to this scripted client. The destructor undoes this because
  // http is destroyed before env, as members are destroyed in reverse order of declaration.
  ClockSync() : http(env.clock) { env.http.forwardTo(&http); }
  ~ClockSync() override { env.http.forwardTo(nullptr); }
  void SynchronizeTimeToEbay() { synchronizer.SynchronizeTimeToEbay(); }

  static QByteArray timePage(const char* shown) {
    return QByteArray("<p>At the tone, the time will be... <b>") + shown + "</b></p>";
  }
  QStringList log() const { return env.logMessages(); }

  TestEnvironment env;
  TimedHttp http;
  StatusPanel panel;
  std::optional<std::int64_t> pageNow;  // what the item page says, local ms
  // No monotonic clock is given, so elapsed time comes from the fake clock. The item-page time
  // comes from pageNow, which each test sets.
  ClockSynchronizer synchronizer{
      ClockSynchronizerDependencies{.clock = &env.clock,
                                    .beep = &env.beep,
                                    .statusPanel = &panel,
                                    .monotonic = nullptr,
                                    .nextSnipeLocalMs = {},
                                    .stopRequested = {},
                                    .marketNowFromItemPage = [this] { return pageNow; }}};
};

// A synchronisation started while another waits for its page (the interval
// one, then the one before a snipe) sends nothing and moves nothing.
TEST_F(ClockSync, OneSynchronisationAtATime) {
  http.answer(timePage("Tuesday, December 09, 2003 10:16:00 PST"));
  // The second answer should never be asked for. The correction of -5000 comes from the first
  // answer, 10:16:00, against the clock's 10:16:05.
  http.answer(timePage("Tuesday, December 09, 2003 10:15:00 PST"));
  int nested = 0;
  http.whileAnswering = [&] {
    // Only the first request starts a nested synchronisation, so the nested call cannot recurse
    // without end.
    if (nested++ == 0) SynchronizeTimeToEbay();
  };
  SynchronizeTimeToEbay();
  EXPECT_EQ(http.urls.size(), 1);
  EXPECT_TRUE(log().contains(
      QStringLiteral("  A clock synchronisation is already under way; no second one is started")));
  EXPECT_EQ(env.clock.correctionMs(), -5000);
}

// A large correction must agree with the item pages, and none may pass the
// half hour a right time-zone setting leaves; a refusal is logged and the
// clock stays.
TEST_F(ClockSync, CorrectionsTheItemPagesOrTheTimeZoneRuleDenyAreRefused) {
  // The clock reads 10:16:05 on the West Coast. A shown time of 10:16:35 is a 30 s correction;
  // 10:21:05 is 300000 ms; 15:16:05 is five hours, or 18000000 ms, which is refused even though
  // the page time agrees.
  const std::int64_t now = env.clock.localNowMs();
  const struct {
    const char* shown;
    std::optional<std::int64_t> pageSays;  // ms from the clock
    std::int64_t correctionMs;             // taken; 0 with a refusal
    const char* refusal;
  } cases[] = {
      {"10:16:35", std::nullopt, 30000, nullptr},  // small: not checked
      {"10:21:05", 300000, 300000, nullptr},       // the pages agree
      {"10:21:05", 0, 0, "disagrees with the item pages, which put eBay's time 0 seconds"},
      {"10:21:05", std::nullopt, 300000, nullptr},  // no open auction to ask
      {"15:16:05", 18000000, 0, "is more than the 30 minutes a right time-zone setting allows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    env.clock.setCorrectionMs(0);
    const QStringList before = log();
    pageNow = c.pageSays ? std::optional<std::int64_t>(now + *c.pageSays) : std::nullopt;
    http.answer(
        timePage((QByteArray("Tuesday, December 09, 2003 ") + c.shown + " PST").constData()));
    SynchronizeTimeToEbay();
    // The answers have no delay, so the clock's change from now is exactly the correction taken.
    EXPECT_EQ(env.clock.localNowMs() - now, c.correctionMs);
    const QStringList lines = log().mid(before.size());
    // A refusal counts only as a line added during this case that starts with the refusal prefix
    // and contains the case's reason.
    const bool refused = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
      return c.refusal != nullptr &&
             line.startsWith(QStringLiteral("  Clock correction refused: ")) &&
             line.contains(QLatin1String(c.refusal));
    });
    EXPECT_EQ(refused, c.refusal != nullptr);
  }
}

TEST_F(ClockSync, AQuickExactAnswerMovesTheClockByNothing) {
  http.answer(timePage("Tuesday, December 09, 2003 10:16:05 PST"));
  SynchronizeTimeToEbay();
  // One quick answer means one request, to the fixed time-page address.
  EXPECT_EQ(http.urls, QStringList{"http://cgi3.ebay.com/aw-cgi/eBayISAPI.dll?TimeShow"});
  EXPECT_EQ(log(), (QStringList{"  Response from eBay took less than one second. Requests: 1",
                                "  Program clock was corrected forward 0 seconds."}));
  EXPECT_EQ(env.clock.correctionMs(), 0);
  EXPECT_EQ(state().gdatLastSynch, DateTime::fromParts(2003, 12, 9, 18, 16, 5));
  EXPECT_EQ(env.beep.count, 0);
}

TEST_F(ClockSync, AFastClockIsSetBack) {
  // The time page shows 10:15:58 while the clock reads 10:16:05, so the clock goes back 7 seconds.
  http.answer(timePage("Tuesday, December 09, 2003 10:15:58 PST"));
  SynchronizeTimeToEbay();
  EXPECT_EQ(log().back(), QStringLiteral("  Program clock was corrected back 7 seconds."));
  EXPECT_EQ(env.clock.correctionMs(), -7000);
  EXPECT_EQ(MarketplaceNow(), DateTime::fromParts(2003, 12, 9, 10, 15, 58));
}

// An answer taking 3000 ms or more is asked again, up to three requests. The report truncates to
// whole seconds: 4200 ms is "4 seconds", 2999 ms is "2 seconds", and 1000 ms is "one second".
TEST_F(ClockSync, SlowAnswersAreAskedAgainUpToThreeTimes) {
  const struct {
    std::int64_t delays[3];
    int requests;
    const char* report;
  } cases[] = {
      {{3500, 3000, 4200}, 3, " Response from eBay took 4 seconds. Requests: 3"},
      {{3000, 1000, 0}, 2, "  Response from eBay took one second. Requests: 2"},
      {{2999, 0, 0}, 1, " Response from eBay took 2 seconds. Requests: 1"},
  };
  for (const auto& c : cases) {
    // 18:00 UTC is 10:00:00 on the West Coast, the same time the shown seconds start from.
    env.clock.setUtcMs(utcMs(2003, 12, 9, 18));
    env.clock.setCorrectionMs(0);
    http.urls.clear();
    // Each answer names a different second; only the last one asked is used.
    const char* shown[] = {"December 09, 2003 10:00:01 PST", "December 09, 2003 10:00:02 PST",
                           "December 09, 2003 10:00:03 PST"};
    for (int i = 0; i < 3; ++i) http.answer(timePage(shown[i]), c.delays[i]);
    SynchronizeTimeToEbay();
    EXPECT_EQ(http.urls.size(), c.requests);
    const QStringList messages = log();
    // The report is the line before the last one; the correction line comes last.
    EXPECT_EQ(messages[messages.size() - 2], QLatin1String(c.report));
    // The expected time is the second shown by the last answer asked, so only that answer sets the
    // clock.
    EXPECT_EQ(MarketplaceNow(), DateTime::fromParts(2003, 12, 9, 10, 0, c.requests));
    http.dropUnasked();
  }
}

TEST_F(ClockSync, ReadsTheFirstMarkerThenTheSecondWithEitherZone) {
  const struct {
    const char* page;
    DateTime marketplaceTime;
  } cases[] = {
      {"time_both_markers.htm", DateTime::fromParts(2003, 12, 9, 18, 16, 12)},
      {"time_marker1.htm", DateTime::fromParts(2003, 12, 9, 18, 16, 12)},
      {"time_marker2.htm", DateTime::fromParts(2003, 12, 9, 18, 16, 12)},
  };
  for (const auto& c : cases) {
    // The saved pages show 18:16:12 on the West Coast: the clock is near it.
    env.clock.setUtcMs(utcMs(2003, 12, 10, 2));
    env.clock.setCorrectionMs(0);
    http.answer(test::savedPageBytes(c.page));
    SynchronizeTimeToEbay();
    EXPECT_EQ(MarketplaceNow(), c.marketplaceTime) << c.page;
  }
  // "PDT" is looked for before "PST".
  env.clock.setUtcMs(utcMs(2003, 12, 9, 18));
  env.clock.setCorrectionMs(0);
  // The text holds both zone names, and the time is read as PDT.
  http.answer(timePage("December 09, 2003 10:00:00 PDT (not PST)"));
  SynchronizeTimeToEbay();
  EXPECT_EQ(MarketplaceNow(), DateTime::fromParts(2003, 12, 9, 10, 0, 0));
}

TEST_F(ClockSync, FailuresBeepSetTheStatusAndLeaveTheClock) {
  const struct {
    QByteArray page;
    const char* logged;
  } cases[] = {
      {QByteArray(),
       "Unable to synchronize clock with eBay! Unable to synchronize clock with eBay: eBay "
       "returned no answer"},
      {QByteArray("   "),
       "Unable to synchronize clock with eBay! Unable to synchronize clock with eBay: eBay "
       "returned no answer"},
      {QByteArray("<p>The time is 10:16:05 PST</p>"),
       "Unable to synchronize clock with eBay! Unable to find the time on eBay's time page"},
      {timePage("December 09, 2003 10:16:05 GMT</b> and more text to fill fifty"),
       "Unable to synchronize clock with eBay! Unable to find the time zone on eBay's time page"},
      {timePage("Someday at noon PST"), "Unable to synchronize clock with eBay! Type mismatch"},
  };
  int beeps = 0;
  for (const auto& c : cases) {
    // These values are preset so the test can see that a failure changes none of them.
    state().gdatLastSynch = DateTime();
    env.clock.setCorrectionMs(1234);
    panel.text_ = QStringLiteral("Ready");
    // Only the first case's QByteArray is null; "   " is not. So only that case scripts no answer,
    // and each of its three fetches finds an empty queue.
    if (c.page.isNull()) {
      // No answer at all, three times (each fetch is instant).
      SynchronizeTimeToEbay();
    } else {
      http.answer(c.page);
      SynchronizeTimeToEbay();
    }
    EXPECT_EQ(env.beep.count, ++beeps);
    // Every failure beeps once more and puts the same short text on the status panel, while the
    // log carries the reason.
    EXPECT_EQ(panel.text(), QStringLiteral("Unable to synchronize clock with eBay!"));
    EXPECT_EQ(log().back(), QLatin1String(c.logged));
    EXPECT_EQ(env.clock.correctionMs(), 1234);
    EXPECT_EQ(state().gdatLastSynch, DateTime());
  }
}

TEST_F(ClockSync, SuccessClearsOnlyTheFailureText) {
  // On success, the panel text is cleared only when it is the failure text; any other text, such
  // as "Refreshing...", is left.
  for (const char* before : {"Unable to synchronize clock with eBay!", "Refreshing..."}) {
    panel.text_ = QLatin1String(before);
    http.answer(timePage("December 09, 2003 10:16:05 PST"));
    SynchronizeTimeToEbay();
    EXPECT_EQ(panel.text(),
              QLatin1String(before) == QStringLiteral("Refreshing...") ? "Refreshing..." : "");
  }
}

TEST_F(ClockSync, TheDifferentialTurnsMarketplaceTimeIntoLocalTime) {
  // Berlin at UTC+1 makes the local time 19:16:05. The page is 10 seconds ahead, so local time
  // becomes 19:16:15.
  env.clock.setZone(QTimeZone("Europe/Berlin"));  // 19:16:05 local, differential -9
  http.answer(timePage("December 09, 2003 10:16:15 PST"));
  SynchronizeTimeToEbay();
  EXPECT_EQ(log().back(), QStringLiteral("  Program clock was corrected forward 10 seconds."));
  EXPECT_EQ(DateTime::localNow(), DateTime::fromParts(2003, 12, 9, 19, 16, 15));
}

}  // namespace
}  // namespace bw
