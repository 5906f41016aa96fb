/*
 * Tests of the alert centre over the main-window fixture. Raising an alert is expected to stamp
 * the text, log, bring the window forward, play a sound or beep, and show the alert window. A
 * table covers the choice of sound, the shown text is capped at thirty lines, and closing by the
 * box keeps the lines while OK clears them. A separate test checks the alert window's layout
 * arithmetic.
 */
#include <gtest/gtest.h>
#include "MainWindowTestSupport.h"

namespace bw::test {
namespace {

class AlertsTest : public ::testing::Test, public MainWindowFixture {};

TEST_F(AlertsTest, RaiseAlertStampsLogsBringsForwardSoundsAndShows) {
  QString message = QStringLiteral("Bid change in eBay auction 1 - Lamp");
  // RaiseAlert rewrites its argument in place, so message holds the stamped text afterwards, and
  // the later checks compare against that.
  alerts.RaiseAlert(message);
  EXPECT_EQ(message, QStringLiteral("12/9 6:16:05 PM: Bid change in eBay auction 1 - Lamp"));
  EXPECT_EQ(alerts.alerts().lines(), QStringList{message});
  EXPECT_EQ(view.events, (QStringList{"foreground", "show alert"}));
  EXPECT_EQ(view.alertText, message);
  EXPECT_EQ(env.sound.played, QStringList{QStringLiteral("alert.wav")});
  EXPECT_TRUE(env.logMessages().contains(QStringLiteral("Displaying alert screen")));
}

TEST_F(AlertsTest, AMinimisedWindowIsRestoredBeforeTheAlertShows) {
  view.minimised = true;
  alerts.RaiseAlert(QStringLiteral("x"));
  // Restoring must come before the alert shows; this expected sequence records no separate
  // foreground step for a minimised window.
  EXPECT_EQ(view.events, (QStringList{"restore", "show alert"}));
}

TEST_F(AlertsTest, SoundChoiceAndBeepFallback) {
  struct Case {
    const char* name;
    const char* message;
    bool playSounds;
    bool played;
    const char* sound;  // "" when none is tried
    int beeps;
  } cases[] = {
      {"winner in any case", "*** congratulations!!! You won", true, true, "woohoo.wav", 0},
      {"bid change", "Bid change in eBay auction 1", true, true, "alert.wav", 0},
      {"sound not played", "Bid change in eBay auction 1", true, false, "alert.wav", 1},
      {"sounds off", "*** CONGRATULATIONS!!!", false, true, "", 1},
  };
  // Each case resets the sound and beep doubles but not the alert lines, since only sounds and
  // beeps are compared. A winning message picks the winner sound whatever its letter case. A
  // failed play falls back to one beep. With sounds off, nothing is tried and one beep sounds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state().ProgramSettings.PlaySounds = c.playSounds;
    env.sound.result = c.played;
    env.sound.played.clear();
    env.beep.count = 0;
    alerts.RaiseAlert(QString::fromLatin1(c.message));
    const QStringList expected =
        *c.sound ? QStringList{QString::fromLatin1(c.sound)} : QStringList{};
    EXPECT_EQ(env.sound.played, expected);
    EXPECT_EQ(env.beep.count, c.beeps);
  }
}

TEST_F(AlertsTest, ThirtyFiveAlertsShowTheLastThirtyOldestFirst) {
  // 35 alerts but only 30 lines kept: the oldest five drop, so the first line shown is alert 6 and
  // the last is alert 35.
  for (int i = 1; i <= 35; ++i) alerts.RaiseAlert(QStringLiteral("alert %1").arg(i));
  const QStringList lines = view.alertText.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 30);
  EXPECT_TRUE(lines.front().endsWith(QStringLiteral(": alert 6")));
  EXPECT_TRUE(lines.back().endsWith(QStringLiteral(": alert 35")));
}

TEST_F(AlertsTest, CloseBoxKeepsTheLinesAndOkEmptiesThem) {
  alerts.RaiseAlert(QStringLiteral("old"));
  alerts.closedByCloseBox();
  // The fake does not hide itself on closedByCloseBox, so the test marks it hidden, as if the
  // window had closed before the next alert.
  view.alertVisible = false;
  alerts.RaiseAlert(QStringLiteral("new"));
  ASSERT_EQ(view.alertText.split(QStringLiteral("\r\n")).size(), 2);
  EXPECT_TRUE(view.alertText.endsWith(QStringLiteral(": new")));

  // acknowledge hides the window and empties the lines, so the next alert shows alone.
  alerts.acknowledge();
  EXPECT_FALSE(view.alertVisible);
  EXPECT_TRUE(alerts.alerts().lines().isEmpty());
  alerts.RaiseAlert(QStringLiteral("after OK"));
  EXPECT_EQ(view.alertText.split(QStringLiteral("\r\n")).size(), 1);
}

TEST(AlertWindowLayoutTest, WidensOnlyForAWideLabelAndCentresOk) {
  const AlertWindowLayout design;
  // A label narrower than the design keeps the designed width of 3480 with OK at 1200. OK sits 285
  // below a label that starts at 360, and the window is 930 taller than OK's top. A 6000-wide
  // label needs 960 + 6000 + 285 and centres the 1095-wide OK button.
  const AlertWindowLayout narrow = layoutAlertWindow(design, 2325, 195);
  EXPECT_EQ(narrow.windowWidth, 3480);
  EXPECT_EQ(narrow.okLeft, 1200);
  EXPECT_EQ(narrow.okTop, 360 + 195 + 285);
  EXPECT_EQ(narrow.windowHeight, narrow.okTop + 930);

  const AlertWindowLayout wide = layoutAlertWindow(design, 6000, 390);
  EXPECT_EQ(wide.windowWidth, 960 + 6000 + 285);
  EXPECT_EQ(wide.okLeft, (wide.windowWidth - 1095) / 2);
  // A later narrower label keeps the width it had.
  EXPECT_EQ(layoutAlertWindow(wide, 1000, 195).windowWidth, wide.windowWidth);
}

}  // namespace
}  // namespace bw::test
