#include "platform/linux/SystemClock.h"
#include <QDateTime>

namespace bw {

std::int64_t SystemClock::utcNowMs() const {
  return QDateTime::currentMSecsSinceEpoch() + correction_;
}

QTimeZone SystemClock::localZone() const { return QTimeZone::systemTimeZone(); }

}  // namespace bw
