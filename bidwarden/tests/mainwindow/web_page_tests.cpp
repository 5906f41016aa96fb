/*
 * Checks how OpenWebPage hands an address to the desktop shell, using the test doubles. With the
 * one-instance flag it uses the shell's open action. Otherwise it writes a probe file in the data
 * folder, starts the program registered for text/html with the address as one argument, and
 * removes the probe file. Each test builds a fresh TestEnvironment and reads back what the shell
 * double recorded, the log lines and any message box. Addresses that look like options are refused
 * in both modes.
 */
#include <gtest/gtest.h>
#include <QFile>
#include "mainwindow/OpenWebPage.h"
#include "support/TestDoubles.h"

namespace bw::test {
namespace {

TEST(OpenWebPageTest, OneInstanceUsesTheOpenActionOnly) {
  TestEnvironment env;
  // The space and the ampersand must reach the open action exactly as given, with no quoting or
  // escaping expected.
  OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/a b&c"), true,
              &env.messageBox);
  EXPECT_EQ(env.shell.opened, QStringList{QStringLiteral("http://h/a b&c")});
  EXPECT_EQ(env.logMessages(),
            QStringList{QStringLiteral("Opening URL in existing browser instance")});

  // Setting result to false makes the shell double report failure, so this call logs the failure
  // line that names the one-browser option.
  env.shell.result = false;
  OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/"), true, &env.messageBox);
  EXPECT_EQ(env.logMessages().back(), QStringLiteral("URL Failed (one browser option). RC = 0"));
}

TEST(OpenWebPageTest, NewInstanceStartsTheHtmlProgramWithTheAddressAsOneArgument) {
  TestEnvironment env;
  // The registered program has spaces around it, and the expected argument list shows them
  // trimmed. The address follows "--" as a separate argument, so its space and ampersand never
  // split it.
  env.shell.programs.insert(QStringLiteral("text/html"), QStringLiteral(" /usr/bin/browser "));
  OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/a b&c"), false,
              &env.messageBox);
  ASSERT_EQ(env.shell.started.size(), 1);
  EXPECT_EQ(env.shell.started[0], (QStringList{"/usr/bin/browser", "--", "http://h/a b&c"}));
  // The probe file written before the launch must be gone afterwards.
  EXPECT_FALSE(QFile::exists(env.dataFolder() + QLatin1String(kProbeFileName)));

  env.shell.result = false;
  OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/"), false, &env.messageBox);
  EXPECT_EQ(env.logMessages().back(),
            QStringLiteral("URL Failed (separate browser option). RC = 0"));
}

TEST(OpenWebPageTest, NoAssociatedBrowserIsLoggedAndTheProbeFileRemoved) {
  TestEnvironment env;
  // A fresh environment registers no text/html program, so the new-instance path logs its start
  // and then the missing browser, and starts nothing.
  OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/"), false, &env.messageBox);
  EXPECT_EQ(env.logMessages(), (QStringList{"Opening URL in new browser instance",
                                            "Could not find associated Browser"}));
  EXPECT_FALSE(QFile::exists(env.dataFolder() + QLatin1String(kProbeFileName)));
  EXPECT_TRUE(env.shell.started.isEmpty());
}

// A hand-off that reached no browser is told, with the address to copy; one
// that reached a browser is not.
TEST(OpenWebPageTest, OnlyAHandOffThatReachedNoBrowserIsTold) {
  // Each row sets the instance mode, the text/html program (empty string for none), whether the
  // shell double succeeds, and whether exactly one message box is expected.
  const struct {
    const char* what;
    bool oneInstance;
    const char* browser;  // for HTML pages; "" none
    bool shellSucceeds;
    bool told;
  } cases[] = {
      {"open action", true, "", true, false},
      {"open action failed", true, "", false, true},
      {"browser started", false, "/usr/bin/browser", true, false},
      {"browser did not start", false, "/usr/bin/browser", false, true},
      {"no browser for HTML pages", false, "", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestEnvironment env;
    // An empty browser string leaves the programs map without a text/html entry.
    if (*c.browser != 0) env.shell.programs.insert(QStringLiteral("text/html"), c.browser);
    env.shell.result = c.shellSucceeds;
    OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/item?1"), c.oneInstance,
                &env.messageBox);
    ASSERT_EQ(env.messageBox.shown.size(), c.told ? 1u : 0u);
    if (c.told) {
      // The address must stand on a line of its own, between newlines, so the user can copy it
      // from the message.
      EXPECT_TRUE(env.messageBox.shown[0].text.contains(QStringLiteral("\nhttp://h/item?1\n")));
      EXPECT_EQ(env.messageBox.shown[0].title, QStringLiteral("Bid Warden"));
    }
  }
}

TEST(OpenWebPageTest, UnwritableProbeFileIsLoggedNotThrown) {
  TestEnvironment env;
  env.shell.programs.insert(QStringLiteral("text/html"), QStringLiteral("browser"));
  // The data folder path points into a folder that does not exist, so the probe file cannot be
  // written. The error goes to the log instead of an exception, and no browser is started.
  OpenWebPage(&env.shell, env.dataFolder() + QStringLiteral("missing/"),
              QStringLiteral("http://h/"), false, &env.messageBox);
  EXPECT_TRUE(env.logMessages().back().startsWith(QStringLiteral("ERROR: 75 ")));
  EXPECT_TRUE(env.shell.started.isEmpty());
}

// An address is never taken for one of the browser's options, and a link
// planted where the probe file goes is never written through.
TEST(OpenWebPageTest, NeitherAnOptionNorAPlantedLinkIsFollowed) {
  TestEnvironment env;
  env.shell.programs.insert(QStringLiteral("text/html"), QStringLiteral("browser"));
  for (const bool oneInstance : {true, false}) {
    // One address starts with dashes and the other with a space and then a dash. Both are tried in
    // both modes, and neither may reach the open action or a started program.
    OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("--new-window=file:///etc"),
                oneInstance, &env.messageBox);
    OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral(" -P evil"), oneInstance,
                &env.messageBox);
  }
  EXPECT_TRUE(env.shell.opened.isEmpty());
  EXPECT_TRUE(env.shell.started.isEmpty());
  EXPECT_TRUE(env.logMessages().contains(
      QStringLiteral("Refused to open \"--new-window=file:///etc\": not a web address")));

  // A file with known content is linked at the probe file name. After the call it must still read
  // "mine" while the browser still starts once, so writing the probe neither changed the linked
  // file nor blocked the launch.
  const QString victim = env.dataFolder() + QStringLiteral("victim.txt");
  {
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
  }
  ASSERT_TRUE(QFile::link(victim, env.dataFolder() + QLatin1String(kProbeFileName)));
  OpenWebPage(&env.shell, env.dataFolder(), QStringLiteral("http://h/"), false, &env.messageBox);
  QFile file(victim);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "mine");
  EXPECT_EQ(env.shell.started.size(), 1);
}

}  // namespace
}  // namespace bw::test
