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
    EXPECT_EQ(state().platform.clock, &set.core.clock);
    EXPECT_EQ(state().platform.http, &set.core.http);
    EXPECT_EQ(state().platform.settings, &set.core.settings);
    EXPECT_EQ(state().platform.sound, &set.sound);
    EXPECT_EQ(state().platform.messageBox, &set.messageBox);
  }
  EXPECT_EQ(state().platform.clock, nullptr);
  EXPECT_EQ(state().platform.messageBox, nullptr);
}

}  // namespace
}  // namespace bw
