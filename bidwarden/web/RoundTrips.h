#pragma once
#include <QString>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include "platform/IHttpClient.h"

namespace bw {

// The round trips of the latest requests to each host (clock samples,
// warm-ups, rehearsals, bids), kept from any thread: a snipe leaves one
// one-way latency before its second, estimated from them.
class RoundTrips {
 public:
  void record(const QString& host, std::int64_t roundTripMs);
  // Half the median of the host's latest round trips; empty before any.
  std::optional<std::int64_t> oneWayMs(const QString& host) const;
  // The host as it is kept: lower case, without scheme, port or path; ""
  // when the address has none.
  static QString hostOf(const QString& url);

  // Enough for a median that a few slow answers do not move, few enough
  // that it follows the network of the last minutes.
  static constexpr std::size_t kKept = 15;

 private:
  mutable std::mutex mutex_;
  std::map<QString, std::deque<std::int64_t>> trips_;
};

// Passes every request on to `inner` and keeps the round trip its answer
// measured.
class RoundTripTimer final : public IHttpClient {
 public:
  RoundTripTimer(IHttpClient& inner, RoundTrips& trips) : inner_(inner), trips_(trips) {}
  HttpResponse perform(const HttpRequest& request) override;

 private:
  IHttpClient& inner_;
  RoundTrips& trips_;
};

}  // namespace bw
