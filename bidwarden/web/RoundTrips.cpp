/*
 * Keeps the latest round-trip times per host under one mutex and estimates a one-way latency from
 * them; RoundTripTimer wraps another client and records each answer's measured time.
 */
#include "web/RoundTrips.h"
#include <QUrl>
#include <algorithm>
#include <vector>

namespace bw {

void RoundTrips::record(const QString& host, std::int64_t roundTripMs) {
  if (host.isEmpty() || roundTripMs < 0) return;
  const std::lock_guard lock(mutex_);
  // Hosts are keyed in lower case, so "CGI.EBAY.COM" and "cgi.ebay.com" share one history; only
  // the latest kKept samples survive.
  std::deque<std::int64_t>& trips = trips_[host.toLower()];
  trips.push_back(roundTripMs);
  while (trips.size() > kKept) trips.pop_front();
}

std::optional<std::int64_t> RoundTrips::oneWayMs(const QString& host) const {
  std::vector<std::int64_t> trips;
  {
    const std::lock_guard lock(mutex_);
    const auto found = trips_.find(host.toLower());
    if (found == trips_.end() || found->second.empty()) return std::nullopt;
    // The samples are copied under the lock and sorted outside it. With 40, 60, 80 and 200 the
    // median is (60+80)/2 = 70 and the estimate 35.
    trips.assign(found->second.begin(), found->second.end());
  }
  std::sort(trips.begin(), trips.end());
  const std::size_t middle = trips.size() / 2;
  const std::int64_t median =
      trips.size() % 2 == 1 ? trips[middle] : (trips[middle - 1] + trips[middle]) / 2;
  return median / 2;
}

QString RoundTrips::hostOf(const QString& url) { return QUrl(url.trimmed()).host().toLower(); }

HttpResponse RoundTripTimer::perform(const HttpRequest& request) {
  HttpResponse response = inner_.perform(request);
  if (response.roundTripMs >= 0)
    trips_.record(RoundTrips::hostOf(QString::fromLatin1(request.url)), response.roundTripMs);
  return response;
}

}  // namespace bw
