#include "mainwindow/NestedWait.h"

namespace bw {

HttpResponse NestedWaitHttpClient::perform(const HttpRequest& request) {
  HttpResponse response;
  InterfaceWait::run([&] { response = inner_.perform(request); });
  return response;
}

}  // namespace bw
