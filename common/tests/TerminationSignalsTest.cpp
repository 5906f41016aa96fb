/*
 * Runs each test with its own QCoreApplication. It checks that raised signals come back as Qt
 * signals in order, that only one notifier is active at a time, and that QuitOnTerminationSignals
 * makes exec return 0.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include "common/TerminationSignals.h"

namespace {

class TerminationSignalsTest : public ::testing::Test {
 protected:
  // argc and argv are declared before app so that they are built first and outlive it, as
  // QCoreApplication needs.
  int argc = 1;
  char name[8] = "test";
  char* argv[1] = {name};
  QCoreApplication app{argc, argv};
};

TEST_F(TerminationSignalsTest, SigtermAndSigintArriveAsSignalsOnTheLoopThread) {
  QList<int> received;
  {
    // Caught before the notifier exists: the signal waits for it.
    ASSERT_TRUE(common::TerminationSignalNotifier::catchSignals());
    ::raise(SIGTERM);
    common::TerminationSignalNotifier notifier;
    ASSERT_TRUE(notifier.active());
    QObject::connect(&notifier, &common::TerminationSignalNotifier::terminationRequested,
                     [&](int number) { received << number; });
    ::raise(SIGINT);
    // Events are processed until both reports arrive or five seconds pass.
    QElapsedTimer waited;
    waited.start();
    while (received.size() < 2 && waited.elapsed() < 5000) QCoreApplication::processEvents();
    // One at a time.
    EXPECT_FALSE(common::TerminationSignalNotifier().active());
  }
  EXPECT_EQ(received, (QList<int>{SIGTERM, SIGINT}));
  // Handlers are given back: a second notifier can be made.
  common::TerminationSignalNotifier again;
  EXPECT_TRUE(again.active());
}

TEST_F(TerminationSignalsTest, QuittingOnASignalEndsTheEventLoop) {
  common::QuitOnTerminationSignals();
  EXPECT_FALSE(common::TerminationRequested());
  QTimer::singleShot(10, [] { ::raise(SIGTERM); });
  // The fallback exits with 1, so a lost signal fails the test instead of hanging it.
  QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(common::TerminationRequested());
}

}  // namespace
