#include "mainwindow/NestedWait.h"

namespace bw {

HttpResponse NestedWaitHttpClient::perform(const HttpRequest& request) {
  HttpResponse response;
  if (StoppableWork::waitBelongsToWork() && !request.abandon) {
    // A refresh's page read ends at once when the user stops the refresh;
    // a bid posted by a snipe inside its wait never does.
    HttpRequest stoppable = request;
    stoppable.abandon = [] { return StoppableWork::stopRequested(); };
    InterfaceWait::run([&] { response = inner_.perform(stoppable); });
    return response;
  }
  InterfaceWait::run([&] { response = inner_.perform(request); });
  return response;
}

}  // namespace bw
