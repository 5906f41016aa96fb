/*
 * Gives wall time with an in-memory correction added, and steady_clock time in milliseconds.
 */
#include "platform/linux/SystemClock.h"
#include <QDateTime>
#include <chrono>
#include <thread>

namespace bw {

std::int64_t SystemClock::utcNowMs() const {
  return QDateTime::currentMSecsSinceEpoch() + correction_;
}

std::int64_t SystemClock::monotonicMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Builds the time point on steady_clock's own epoch, the same one monotonicMs counts from, so its
// values round-trip; a time already past returns at once.
void SystemClock::sleepUntilMonotonicMs(std::int64_t monotonicMs) {
  std::this_thread::sleep_until(
      std::chrono::steady_clock::time_point(std::chrono::milliseconds(monotonicMs)));
}

QTimeZone SystemClock::localZone() const { return QTimeZone::systemTimeZone(); }

}  // namespace bw
