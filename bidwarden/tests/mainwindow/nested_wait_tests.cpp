#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <stdexcept>
#include "mainwindow/NestedWait.h"

namespace bw::test {
namespace {

// A transfer that takes its time on whatever thread runs it.
class SlowClient final : public IHttpClient {
 public:
  HttpResponse perform(const HttpRequest& request) override {
    thread = QThread::currentThread();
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
  QThread* thread = nullptr;
};

class NestedWaitTest : public ::testing::Test {
 protected:
  int argc = 1;
  char name[8] = "test";
  char* argv[1] = {name};
  QCoreApplication app{argc, argv};
  SlowClient slow;
  NestedWaitHttpClient client{slow};
};

TEST_F(NestedWaitTest, TimersTickWhileTheTransferRunsElsewhere) {
  int ticks = 0;
  int ticksInsideWait = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++ticks;
    if (NetworkWait::active()) ++ticksInsideWait;
  });
  timer.start(20);
  HttpRequest request;
  request.url = "http://127.0.0.1/item";
  const HttpResponse response = client.perform(request);
  EXPECT_EQ(response.body, QByteArray("http://127.0.0.1/item"));
  EXPECT_NE(slow.thread, QThread::currentThread());
  EXPECT_GE(ticksInsideWait, 5);  // 300 ms at 20 ms
  EXPECT_EQ(ticks, ticksInsideWait);
  EXPECT_FALSE(NetworkWait::active());
}

TEST_F(NestedWaitTest, AWaitInsideAWaitFinishesBothInOrder) {
  QList<QByteArray> finished;
  QTimer::singleShot(50, [&] {
    HttpRequest inner;
    inner.url = "inner";
    slow.delayMs = 50;
    finished << client.perform(inner).body;
    EXPECT_EQ(NetworkWait::depth(), 1);
  });
  HttpRequest outer;
  outer.url = "outer";
  finished << client.perform(outer).body;
  EXPECT_EQ(finished, (QList<QByteArray>{"inner", "outer"}));
}

TEST_F(NestedWaitTest, TransferFaultReachesTheCaller) {
  slow.fail = true;
  slow.delayMs = 10;
  EXPECT_THROW(client.perform(HttpRequest{}), std::runtime_error);
  EXPECT_FALSE(NetworkWait::active());
}

TEST(NestedWaitWithoutApplication, CallsTheClientDirectly) {
  SlowClient slow;
  slow.delayMs = 0;
  NestedWaitHttpClient client(slow);
  EXPECT_TRUE(client.perform(HttpRequest{}).opened);
  EXPECT_EQ(slow.thread, QThread::currentThread());
}

TEST(ReentrancyGuardTest, SecondEntryIsRefusedUntilTheFirstEnds) {
  ReentrancyGuard guard;
  {
    ReentrancyGuard::Scope first(guard);
    EXPECT_TRUE(first.entered());
    ReentrancyGuard::Scope second(guard);
    EXPECT_FALSE(second.entered());
  }
  EXPECT_FALSE(guard.busy());
  ReentrancyGuard::Scope again(guard);
  EXPECT_TRUE(again.entered());
}

}  // namespace
}  // namespace bw::test
