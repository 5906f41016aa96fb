/*
 * Checks that the desktop services report failure for a missing sound file or program. It also
 * checks that, while a DesktopPlatform and a Program built on it exist, the process-wide platform
 * points at that set's clock, client, settings, sound and message box. Once the set is destroyed,
 * the platform drops them.
 */
#include <gtest/gtest.h>
#include "app/Program.h"
#include "platform/desktop/DesktopServices.h"

namespace bw {
namespace {

TEST(DesktopServices, RefuseWhatCannotWork) {
  QtSoundPlayer player;
  EXPECT_FALSE(player.playWave("/nonexistent/alert.wav"));
  DesktopShell shell;
  EXPECT_FALSE(shell.startProgram("/nonexistent/Updater", {}));
}

TEST(DesktopServices, TheProgramUsesEveryOneAndRestores) {
  {
    DesktopPlatform set;
    Program program(set.services(), QString());
    EXPECT_EQ(processPlatform().clock, &set.core.clock);
    // The platform's client behind the timer of every round trip.
    EXPECT_NE(processPlatform().http, nullptr);
    EXPECT_EQ(processPlatform().http, program.platform().http);
    EXPECT_EQ(processPlatform().settings, &set.core.settings);
    EXPECT_EQ(processPlatform().sound, &set.sound);
    EXPECT_EQ(processPlatform().messageBox, &set.messageBox);
  }
  EXPECT_EQ(processPlatform().clock, nullptr);
  EXPECT_EQ(processPlatform().messageBox, nullptr);
}

}  // namespace
}  // namespace bw
