// The queue between two conversion stages: order, bounds, end and giving up.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "BoundedQueue.h"

namespace {

using encodery::BoundedQueue;
using namespace std::chrono_literals;

auto forever = [] { return true; };

TEST(BoundedQueue, HandsOverEverythingInOrderThenEnds) {
  BoundedQueue<int> queue(2, 1, 1ms);
  std::thread producer([&] {
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(queue.push(i, forever));
    queue.close();
  });
  std::vector<int> seen;
  while (auto item = queue.pop(forever)) seen.push_back(*item);
  producer.join();
  ASSERT_EQ(seen.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(seen[i], i);
}

TEST(BoundedQueue, AFullQueueHoldsTheProducerUntilItGivesUp) {
  BoundedQueue<int> queue(2, 1, 1ms);
  ASSERT_TRUE(queue.push(1, forever));
  ASSERT_TRUE(queue.push(2, forever));
  int asked = 0;
  EXPECT_FALSE(queue.push(3, [&] { return ++asked < 3; }));
  EXPECT_EQ(asked, 3);
  queue.close();
  EXPECT_EQ(queue.pop(forever), 1);
  EXPECT_EQ(queue.pop(forever), 2);
  EXPECT_EQ(queue.pop(forever), std::nullopt);
}

TEST(BoundedQueue, AnEmptyQueueHoldsTheConsumerUntilItGivesUp) {
  BoundedQueue<int> queue(2, 1, 1ms);
  int asked = 0;
  EXPECT_EQ(queue.pop([&] { return ++asked < 2; }), std::nullopt);
  EXPECT_EQ(asked, 2);
}

// The muxer's queue has two producers: one finishing early must not end it.
TEST(BoundedQueue, EndsOnlyWhenEveryProducerHasClosed) {
  BoundedQueue<int> queue(4, 2, 1ms);
  queue.close();
  std::thread late([&] {
    std::this_thread::sleep_for(20ms);
    queue.push(7, forever);
    queue.close();
  });
  EXPECT_EQ(queue.pop(forever), 7);
  EXPECT_EQ(queue.pop(forever), std::nullopt);
  late.join();
}

// The worker reports progress while it waits; a report may take its time
// and must not hold the consumer off.
TEST(BoundedQueue, AsksWhetherToGoOnWithoutHoldingTheQueue) {
  BoundedQueue<int> queue(1, 1, 1ms);
  ASSERT_TRUE(queue.push(1, forever));
  std::thread consumer;
  bool started = false;
  EXPECT_TRUE(queue.push(2, [&] {
    if (!started) {
      started = true;
      consumer = std::thread([&] { EXPECT_EQ(queue.pop(forever), 1); });
      consumer.join();
    }
    return true;
  }));
  EXPECT_EQ(queue.pop(forever), 2);
}

}  // namespace
