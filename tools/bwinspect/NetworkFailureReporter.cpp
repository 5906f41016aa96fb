/*
 * Passes every request to the wrapped client unchanged and writes any failure that
 * describeNetworkFailure finds to err, escaped for the terminal.
 */
#include "NetworkFailureReporter.h"

#include "AuctionFields.h"
#include "common/Cp1252.h"
#include "web/Web.h"

namespace bwinspect {

bw::HttpResponse NetworkFailureReporter::perform(const bw::HttpRequest& request) {
  bw::HttpResponse response = inner_.perform(request);
  const QString failure =
      bw::describeNetworkFailure(response, request.method != bw::HttpRequest::Method::Head);
  if (!failure.isEmpty()) {
    err_ << "bwinspect: network failure: " << printable(failure) << " ("
         << printable(common::fromCp1252(request.url)) << ")\n";
    err_.flush();
  }
  return response;
}

}  // namespace bwinspect
