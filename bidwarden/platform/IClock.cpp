/*
 * Derives local wall-clock time from the corrected UTC time, and shifts the correction so local
 * time reads a chosen value.
 */
#include "platform/IClock.h"
#include <QDateTime>

namespace bw {

std::int64_t IClock::localNowMs() const {
  const std::int64_t utc = utcNowMs();
  const QDateTime at = QDateTime::fromMSecsSinceEpoch(utc, QTimeZone::utc());
  // The zone's offset is taken at this very instant, so daylight-saving changes apply.
  return utc + static_cast<std::int64_t>(localZone().offsetFromUtc(at)) * 1000;
}

void IClock::setLocalNowMs(std::int64_t localMs) {
  // Adds the gap to the correction: reading 10:00:00 when 10:00:05 is wanted adds 5000 ms.
  setCorrectionMs(correctionMs() + (localMs - localNowMs()));
}

}  // namespace bw
