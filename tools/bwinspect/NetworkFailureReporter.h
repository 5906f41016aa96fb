#pragma once
#include <QTextStream>
#include "platform/IHttpClient.h"

namespace bwinspect {

// Says every network failure on `err` as it happens, in the words of the
// log ("bwinspect: network failure: connection refused (URL)"), so that a
// failed read is not blamed on the page. bwinspect puts it around its HTTP
// client.
class NetworkFailureReporter final : public bw::IHttpClient {
 public:
  NetworkFailureReporter(bw::IHttpClient& inner, QTextStream& err) : inner_(inner), err_(err) {}
  bw::HttpResponse perform(const bw::HttpRequest& request) override;

 private:
  bw::IHttpClient& inner_;
  QTextStream& err_;
};

}  // namespace bwinspect
