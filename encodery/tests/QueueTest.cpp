// The queue between two conversion stages: order, bounds, and its end
// carried both ways.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "BoundedQueue.h"

namespace {

using encodery::BoundedQueue;
using namespace std::chrono_literals;
using Push = BoundedQueue<int>::Push;

TEST(BoundedQueue, HandsOverEverythingInOrderThenEnds) {
  BoundedQueue<int> queue(2);
  std::thread producer([&] {
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(queue.push(i));
    queue.close();
  });
  std::vector<int> seen;
  while (auto item = queue.pop()) seen.push_back(*item);
  producer.join();
  ASSERT_EQ(seen.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);
}

// The muxer's queue has two producers: one finishing early must not end it.
TEST(BoundedQueue, EndsOnlyWhenEveryProducerHasClosed) {
  BoundedQueue<int> queue(4, 2);
  queue.close();
  std::thread late([&] {
    std::this_thread::sleep_for(20ms);
    queue.push(7);
    queue.close();
  });
  EXPECT_EQ(queue.pop(), 7);
  EXPECT_EQ(queue.pop(), std::nullopt);
  late.join();
}

// A failing stage or a stop request stops the queue: whoever waits on
// it, on either side, returns at once instead of at a next look.
TEST(BoundedQueue, StopWakesAWaitingConsumerAndAWaitingProducer) {
  BoundedQueue<int> empty(1), full(1);
  ASSERT_TRUE(full.push(1));
  std::optional<int> popped = 5;
  bool pushed = true;
  std::thread consumer([&] { popped = empty.pop(); });
  std::thread producer([&] { pushed = full.push(2); });
  std::this_thread::sleep_for(20ms);  // both are waiting now, or soon
  empty.stop();
  full.stop();
  consumer.join();
  producer.join();
  EXPECT_EQ(popped, std::nullopt);
  EXPECT_FALSE(pushed);
  // Stopped for good, with what was queued dropped.
  EXPECT_FALSE(full.push(3));
  EXPECT_EQ(full.pop(), std::nullopt);
}

// The worker waits for room only until its next report is due, and keeps
// the item it could not hand over.
TEST(BoundedQueue, PushUntilGivesUpAtTheDeadlineKeepingTheItem) {
  BoundedQueue<int> queue(1);
  int first = 1, second = 2;
  ASSERT_EQ(queue.pushUntil(first, std::chrono::steady_clock::now()), Push::Taken);
  EXPECT_EQ(queue.pushUntil(second, std::chrono::steady_clock::now() + 5ms), Push::TimedOut);
  EXPECT_EQ(second, 2);
  std::thread consumer([&] { EXPECT_EQ(queue.pop(), 1); });
  EXPECT_EQ(queue.pushUntil(second, std::chrono::steady_clock::now() + 60s), Push::Taken);
  consumer.join();
  queue.stop();
  EXPECT_EQ(queue.pushUntil(second, std::chrono::steady_clock::now() + 60s), Push::Stopped);
}

}  // namespace
