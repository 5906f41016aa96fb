#pragma once
// A queue of a few items between two stages of a conversion.  A producer
// waits while it is full and a consumer while it is empty, so memory stays
// flat however long the input is.  Waiting wakes every tick to ask the
// caller whether to go on: a stop is noticed, and a stage that must report
// regularly can do so, while it waits.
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
  // producers: how many stages push into it; it ends when each has closed.
  explicit BoundedQueue(size_t capacity, int producers = 1,
                        std::chrono::milliseconds tick = std::chrono::milliseconds(20))
      : capacity_(capacity < 1 ? 1 : capacity), openProducers_(producers), tick_(tick) {}

  // Waits while full.  keepWaiting() is asked (without the lock held) each
  // tick spent waiting; when it answers false the item is dropped and push
  // answers false.
  template <class KeepWaiting>
  bool push(T item, KeepWaiting&& keepWaiting) {
    std::unique_lock lock(mutex_);
    while (items_.size() >= capacity_) {
      if (notFull_.wait_for(lock, tick_, [&] { return items_.size() < capacity_; })) break;
      lock.unlock();
      const bool goOn = keepWaiting();
      lock.lock();
      if (!goOn) return false;
    }
    items_.push_back(std::move(item));
    notEmpty_.notify_one();
    return true;
  }

  // The next item; nothing when every producer has closed and the queue is
  // empty, or when keepWaiting() answered false.
  template <class KeepWaiting>
  std::optional<T> pop(KeepWaiting&& keepWaiting) {
    std::unique_lock lock(mutex_);
    while (items_.empty()) {
      if (openProducers_ <= 0) return std::nullopt;
      if (notEmpty_.wait_for(lock, tick_, [&] { return !items_.empty() || openProducers_ <= 0; }))
        continue;
      lock.unlock();
      const bool goOn = keepWaiting();
      lock.lock();
      if (!goOn) return std::nullopt;
    }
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

 private:
  const size_t capacity_;
  int openProducers_;
  const std::chrono::milliseconds tick_;
  std::mutex mutex_;
  std::condition_variable notFull_, notEmpty_;
  std::deque<T> items_;
};

}  // namespace encodery
