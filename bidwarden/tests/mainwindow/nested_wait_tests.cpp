/*
 * Checks that NestedWaitHttpClient runs a blocking transfer on another thread while the caller's
 * thread keeps handling Qt events inside an InterfaceWait. It also checks how a wait ends:
 * finished early or from another thread, timed out, cancelled, or outliving an application exit.
 * The fixture builds a QCoreApplication for each test and wraps a SlowClient that sleeps, may
 * throw, and records the thread it ran on. Without an application, the job runs on the caller's
 * thread. A ReentrancyGuard Scope must refuse a second entry while the first is held.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>
#include <thread>
#include "mainwindow/NestedWait.h"

namespace bw::test {
namespace {

// A transfer that takes its time on whatever thread runs it.
class SlowClient final : public IHttpClient {
 public:
  // Records the running thread before sleeping, so tests can compare it with the caller's. It
  // echoes the URL as the body, so a caller can tell which request came back.
  HttpResponse perform(const HttpRequest& request) override {
    thread = std::this_thread::get_id();
    QThread::msleep(static_cast<unsigned long>(delayMs));
    if (fail) throw std::runtime_error("transfer broke");
    HttpResponse response;
    response.opened = true;
    response.status = 200;
    response.body = request.url;
    return response;
  }
  int delayMs = 300;
  bool fail = false;
  std::thread::id thread;
};

class InterfaceWaitTest : public ::testing::Test {
 protected:
  int argc = 1;
  char name[8] = "test";
  char* argv[1] = {name};
  // argc and argv are members declared before app, so they are built first and outlive it.
  // QCoreApplication keeps references to both.
  QCoreApplication app{argc, argv};
  SlowClient slow;
  NestedWaitHttpClient client{slow};
};

TEST_F(InterfaceWaitTest, TimersTickWhileTheTransferRunsElsewhere) {
  int ticks = 0;
  int ticksInsideWait = 0;
  QTimer timer;
  // Ticks are counted separately while InterfaceWait::active() is true. That shows the timer fires
  // from the wait's own event loop and not after perform returns.
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (InterfaceWait::active()) ++ticksInsideWait;
  });
  timer.start(20);
  HttpRequest request;
  request.url = "http://127.0.0.1/item";
  const HttpResponse response = client.perform(request);
  EXPECT_EQ(response.body, QByteArray("http://127.0.0.1/item"));
  EXPECT_NE(slow.thread, std::this_thread::get_id());
  EXPECT_GE(ticksInsideWait, 5);  // 300 ms at 20 ms
  // Equal counts mean no tick landed outside the wait, so every timer event was processed by the
  // wait.
  EXPECT_EQ(ticks, ticksInsideWait);
  EXPECT_FALSE(InterfaceWait::active());
}

TEST_F(InterfaceWaitTest, AWaitInsideAWaitFinishesBothInOrder) {
  QList<QByteArray> finished;
  // The inner request starts from a timer that fires 50 ms into the outer 300 ms wait, so the two
  // waits nest. Depth is still 1 after the inner one returns because the outer wait is still
  // running.
  QTimer::singleShot(50, [&] {
    HttpRequest inner;
    inner.url = "inner";
    slow.delayMs = 50;
    finished << client.perform(inner).body;
    EXPECT_EQ(InterfaceWait::depth(), 1);
  });
  HttpRequest outer;
  outer.url = "outer";
  finished << client.perform(outer).body;
  // The outer perform cannot return before the nested one has ended, so "inner" always comes
  // first.
  EXPECT_EQ(finished, (QList<QByteArray>{"inner", "outer"}));
}

TEST_F(InterfaceWaitTest, TransferFaultReachesTheCaller) {
  slow.fail = true;
  slow.delayMs = 10;
  // The exception thrown by the transfer reaches the caller of perform, and the wait is closed on
  // the way out.
  EXPECT_THROW(client.perform(HttpRequest{}), std::runtime_error);
  EXPECT_FALSE(InterfaceWait::active());
}

TEST_F(InterfaceWaitTest, HowAWaitEnds) {
  // Finished before it began: no wait at all.
  InterfaceWait early;
  early.finish();
  EXPECT_EQ(early.exec(), InterfaceWait::End::Done);

  // Finished from another thread.
  InterfaceWait elsewhere;
  std::thread finisher([&] {
    QThread::msleep(30);
    elsewhere.finish();
  });
  EXPECT_EQ(elsewhere.exec(), InterfaceWait::End::Done);
  finisher.join();

  // Nothing ever finishes this wait, so after 30 ms exec reports TimedOut.
  InterfaceWait slowThing({.timeoutMs = 30});
  EXPECT_EQ(slowThing.exec(), InterfaceWait::End::TimedOut);

  // A cancel ends the wait; the job goes on by itself.
  auto jobDone = std::make_shared<std::atomic<bool>>(false);
  bool cancel = false;
  QTimer::singleShot(40, [&] { cancel = true; });
  // The job sleeps 300 ms, and the cancel predicate turns true after 40 ms. run returns Cancelled
  // while the job is still sleeping. jobDone is held by a shared_ptr, so the job's own copy keeps
  // the flag alive after this scope ends.
  const InterfaceWait::End end = InterfaceWait::run(
      [jobDone] {
        QThread::msleep(300);
        *jobDone = true;
      },
      {.cancelRequested = [&] { return cancel; }});
  EXPECT_EQ(end, InterfaceWait::End::Cancelled);
  EXPECT_FALSE(*jobDone);
  EXPECT_FALSE(InterfaceWait::active());
}

TEST_F(InterfaceWaitTest, TheApplicationQuittingDoesNotEndAWaitEarly) {
  InterfaceWait wait;
  // exit(0) at 10 ms would stop an ordinary event loop. This wait must keep running until finish
  // at 60 ms, which is after the 50 ms timer has set finishedFirst.
  QTimer::singleShot(10, [] { QCoreApplication::exit(0); });
  QTimer::singleShot(60, [&] { wait.finish(); });
  bool finishedFirst = false;
  QTimer::singleShot(50, [&] { finishedFirst = true; });
  EXPECT_EQ(wait.exec(), InterfaceWait::End::Done);
  EXPECT_TRUE(finishedFirst);
}

TEST(InterfaceWaitWithoutApplication, RunsTheJobHere) {
  SlowClient slow;
  slow.delayMs = 0;
  NestedWaitHttpClient client(slow);
  EXPECT_TRUE(client.perform(HttpRequest{}).opened);
  // With no QCoreApplication, the client runs the transfer on the calling thread, and an
  // unfinished wait still returns Done.
  EXPECT_EQ(slow.thread, std::this_thread::get_id());
  InterfaceWait wait;
  EXPECT_EQ(wait.exec(), InterfaceWait::End::Done);
}

TEST(ReentrancyGuardTest, SecondEntryIsRefusedUntilTheFirstEnds) {
  ReentrancyGuard guard;
  {
    ReentrancyGuard::Scope first(guard);
    EXPECT_TRUE(first.entered());
    // second is built while first still holds the guard. Leaving the block releases the guard, so
    // again can enter.
    ReentrancyGuard::Scope second(guard);
    EXPECT_FALSE(second.entered());
  }
  EXPECT_FALSE(guard.busy());
  ReentrancyGuard::Scope again(guard);
  EXPECT_TRUE(again.entered());
}

}  // namespace
}  // namespace bw::test
