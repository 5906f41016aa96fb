// BidWarden --demo against the real simulator program: a free loopback
// port, a scratch data folder, and nothing left running or on disk after.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "DemoMarketplace.h"

namespace {

// Whether something accepts connections at the address's loopback port.
bool answers(const QString& baseUrl) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(QUrl(baseUrl).port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  const bool connected =
      ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(socket);
  return connected;
}

// Two demos run at once, showing that each gets its own port and folder. Both are destroyed at the
// closing brace, after which the first port must refuse connections and its folder must be gone.
TEST(DemoMarketplace, RunsOnAFreePortWithAScratchFolderAndLeavesNothing) {
  const bw::DemoMarketplace::Files files{SIMULATOR, DEMO_SCENARIO, INSPECTOR};
  QString firstUrl, firstFolder;
  {
    bw::DemoMarketplace first(files), second(files);
    ASSERT_TRUE(first.start()) << first.error().toStdString();
    ASSERT_TRUE(second.start()) << second.error().toStdString();
    // Any free port, so two demos (or a demo beside run.sh's 8080) coexist.
    EXPECT_TRUE(first.baseUrl().startsWith("http://127.0.0.1:"));
    EXPECT_NE(first.baseUrl(), second.baseUrl());
    EXPECT_TRUE(answers(first.baseUrl()));
    EXPECT_NE(first.dataFolder(), second.dataFolder());

    // A different data folder is set first, so the check below shows that pointProgramAtIt
    // overrides it.
    qputenv("BIDWARDEN_HOME", "/home/someone/.local/share/BidWarden");
    first.pointProgramAtIt();
    EXPECT_EQ(qEnvironmentVariable("BIDWARDEN_HOME"), first.dataFolder());
    EXPECT_EQ(qEnvironmentVariable("BIDWARDEN_MARKETPLACE"), first.baseUrl());
    EXPECT_EQ(qEnvironmentVariable("BIDWARDEN_UPDATE_SERVER"), first.baseUrl());
    EXPECT_TRUE(qEnvironmentVariable("XDG_CONFIG_HOME").startsWith(first.dataFolder() + "/"));
    EXPECT_TRUE(first.error().isEmpty()) << first.error().toStdString();

    // The window opens on the scenario's open auctions, not on ended or
    // invalid ones.
    QFile list(first.dataFolder() + "/Auctions.dat");
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    const QByteArray records = list.readAll();
    // Going by the failure messages, 3013 is ended and 3099 is invalid, the two cases
    // openAuctionItems leaves out.
    EXPECT_TRUE(records.contains("3001"));
    EXPECT_TRUE(records.contains("3014"));
    EXPECT_FALSE(records.contains("3013")) << "an ended auction";
    EXPECT_FALSE(records.contains("3099")) << "an invalid listing";
    firstUrl = first.baseUrl();
    firstFolder = first.dataFolder();
  }
  EXPECT_FALSE(answers(firstUrl));
  EXPECT_FALSE(QDir(firstFolder).exists());
  // The variables are unset so that later tests in this process start from the environment they
  // expect.
  qunsetenv("BIDWARDEN_HOME");
  qunsetenv("BIDWARDEN_MARKETPLACE");
  qunsetenv("BIDWARDEN_UPDATE_SERVER");
  qunsetenv("XDG_CONFIG_HOME");
}

TEST(DemoMarketplace, RunsWithAnEmptyListWhenTheListCannotBeMade) {
  // A missing inspector still leaves the simulator running; only error() reports the failed list.
  bw::DemoMarketplace demo({SIMULATOR, DEMO_SCENARIO, "/nonexistent/bwinspect"});
  ASSERT_TRUE(demo.start());
  EXPECT_TRUE(answers(demo.baseUrl()));
  EXPECT_TRUE(demo.error().startsWith("The demo auctions could not be listed"))
      << demo.error().toStdString();
}

struct FailureCase {
  const char* name;
  const char* simulatorScript;  // empty: no simulator file at all
  bool scenarioExists;
  const char* reason;
};

class DemoMarketplaceFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DemoMarketplaceFailure, SaysWhyAndLeavesNothingRunning) {
  const FailureCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString simulator = dir.filePath("marketsim");
  const QString pidFile = dir.filePath("pid");
  // The script first records its own process id ($$) in pidFile, so the test can check afterwards
  // whether that process still runs. An empty script means no simulator file is written at all.
  if (*c.simulatorScript) {
    QFile script(simulator);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QByteArray("#!/bin/sh\necho $$ > ") + pidFile.toUtf8() + "\n" + c.simulatorScript);
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  }
  const QString scenario = c.scenarioExists ? QString(DEMO_SCENARIO) : dir.filePath("none.json");

  bw::DemoMarketplace demo({simulator, scenario, INSPECTOR});
  // A 500 ms limit keeps the time-out cases short.
  EXPECT_FALSE(demo.start(500));
  EXPECT_TRUE(demo.error().contains(c.reason)) << demo.error().toStdString();
  EXPECT_TRUE(demo.baseUrl().isEmpty());

  QFile pid(pidFile);
  if (pid.open(QIODevice::ReadOnly)) {
    // kill with signal 0 only tests whether the process exists, so a non-zero result means it has
    // ended. Without a pid file, the script never ran.
    EXPECT_NE(::kill(pid.readAll().trimmed().toInt(), 0), 0) << "the simulator still runs";
  }
}

// In NeverSaysWhereItListens, exec makes sleep keep the shell's pid, so the recorded id is the
// process stop must end. In NoScenario the script never runs, because the scenario check fails
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoMarketplaceFailure,
    ::testing::Values(FailureCase{"NoSimulator", "", true, "is missing"},
                      FailureCase{"NoScenario", "sleep 30\n", false, "is missing"},
                      FailureCase{"RefusesToStart", "echo 'bad scenario' >&2; exit 2\n", true,
                                  "did not start: bad scenario"},
                      FailureCase{"NeverSaysWhereItListens", "exec sleep 30\n", true,
                                  "did not answer in time"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
