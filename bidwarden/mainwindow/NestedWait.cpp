#include "mainwindow/NestedWait.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

namespace bw {

namespace {
int waitDepth = 0;  // the window's thread only
}

bool NetworkWait::active() { return waitDepth > 0; }
int NetworkWait::depth() { return waitDepth; }
NetworkWait::Scope::Scope() { ++waitDepth; }
NetworkWait::Scope::~Scope() { --waitDepth; }

HttpResponse NestedWaitHttpClient::perform(const HttpRequest& request) {
  if (QCoreApplication::instance() == nullptr || std::this_thread::get_id() != interfaceThread_)
    return inner_.perform(request);

  NetworkWait::Scope waiting;
  struct Outcome {
    HttpResponse response;
    std::exception_ptr fault;
  };
  auto outcome = std::make_shared<Outcome>();
  IHttpClient& inner = inner_;
  std::unique_ptr<QThread> worker(QThread::create([outcome, &inner, request] {
    try {
      outcome->response = inner.perform(request);
    } catch (...) {
      outcome->fault = std::current_exception();
    }
  }));
  QEventLoop loop;
  // finished is queued to this thread, so it cannot be lost before exec().
  QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  // Painting and timers go on; clicks and keys wait until the transfer is
  // over, so no command can replace the list a refresh is walking.
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker->wait();
  if (outcome->fault) std::rethrow_exception(outcome->fault);
  return outcome->response;
}

}  // namespace bw
