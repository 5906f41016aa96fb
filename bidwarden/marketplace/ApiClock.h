#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

#include "marketplace/ApiEndpoints.h"
#include "platform/IHttpClient.h"
#include "time/ClockEstimate.h"

namespace bw {
class IMonotonicClock;
}

namespace bw::marketplace {

// An HTTP date (RFC 9110: IMF-fixdate, and the obsolete RFC 850 and asctime
// forms a recipient must also read) as UTC ms; nullopt when it does not read.
std::optional<std::int64_t> readHttpDate(const QByteArray& text);

// One answer as a clock sample: when its request left and its answer came
// (monotonic ms) and the whole UTC second its Date header shows.
std::optional<TimeSample> dateSample(std::int64_t sentMonotonicMs, std::int64_t receivedMonotonicMs,
                                     const HttpResponse& response);

// The marketplace's clock as its API answers show it.
struct ApiClockReading {
  bool usable = false;
  // UTC = monotonic + estimate.offsetMs, to within ±estimate.uncertaintyMs.
  ClockEstimate estimate;
  QString failure;  // why there is no reading; empty when usable
  std::int64_t utcAt(std::int64_t monotonicMs) const { return monotonicMs + estimate.offsetMs; }
};

// The request the clock sends: the Browse API's item call without a token.
// Any answer of the API's hosts carries a Date, the gateway's refusal too,
// and an unauthenticated request spends none of the application's calls.
HttpRequest clockProbeRequest(const ApiEndpoints& endpoints);

// Times the rollover of the Date header's whole second with the same
// sampling as the time page (ClockOffsetEstimator): a few requests across
// one second, then bursts aimed at the next rollovers.
class DateHeaderClock {
 public:
  DateHeaderClock(IHttpClient& http, IMonotonicClock& monotonic, HttpRequest probe)
      : http_(http), monotonic_(monotonic), probe_(std::move(probe)) {}

  ApiClockReading read(ClockOffsetEstimator::Limits limits = {});

 private:
  IHttpClient& http_;
  IMonotonicClock& monotonic_;
  HttpRequest probe_;
};

}  // namespace bw::marketplace
