#pragma once
// A queue of a few items between two stages of a conversion.  A producer
// waits while it is full and a consumer while it is empty, so memory stays
// flat however long the input is.  The queue carries the end both ways:
// downstream, each producer closes it when it is done and the consumer gets
// what is left, then the end; upstream and downstream at once, stop() ends
// it for everybody, so a stage that fails or a stop request wakes every
// stage waiting on it at once, and no stage has to wake up to ask.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace encodery {

template <class T>
class BoundedQueue {
 public:
  enum class Push { Taken, Stopped, TimedOut };

  // producers: how many stages push into it; it ends when each has closed.
  explicit BoundedQueue(size_t capacity, int producers = 1)
      : capacity_(capacity < 1 ? 1 : capacity), openProducers_(producers) {}

  // Waits while full.  False when the queue was stopped (the item is
  // dropped).
  bool push(T item) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [&] { return stopped_ || items_.size() < capacity_; });
    return putLocked(item);
  }

  // As push, but gives up at the deadline: TimedOut leaves the item with the
  // caller, who may do some work of its own and try again.
  Push pushUntil(T& item, std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    if (!notFull_.wait_until(lock, deadline, [&] { return stopped_ || items_.size() < capacity_; }))
      return Push::TimedOut;
    return putLocked(item) ? Push::Taken : Push::Stopped;
  }

  // The next item; nothing when every producer has closed and the queue is
  // empty, or when it was stopped.
  std::optional<T> pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [&] { return stopped_ || !items_.empty() || openProducers_ <= 0; });
    if (stopped_ || items_.empty()) return std::nullopt;
    std::optional<T> item(std::move(items_.front()));
    items_.pop_front();
    notFull_.notify_one();
    return item;
  }

  // One producer is done; consumers still get what is queued.
  void close() {
    std::lock_guard lock(mutex_);
    --openProducers_;
    notEmpty_.notify_all();
  }

  // Ends the queue for both sides at once: waiting and later pushes answer
  // Stopped, pops answer nothing, queued items are dropped.
  void stop() {
    std::deque<T> dropped;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      dropped.swap(items_);
      notFull_.notify_all();
      notEmpty_.notify_all();
    }
  }

 private:
  bool putLocked(T& item) {
    if (stopped_) return false;
    items_.push_back(std::move(item));
    notEmpty_.notify_one();
    return true;
  }

  const size_t capacity_;
  int openProducers_;
  bool stopped_ = false;
  std::mutex mutex_;
  std::condition_variable notFull_, notEmpty_;
  std::deque<T> items_;
};

}  // namespace encodery
