#include "list/ListInUse.h"
#include <QCoreApplication>
#include <QTimer>
#include "settings/LogIt.h"

namespace bw {

ListInUse::Scope::~Scope() {
  if (!use_ || --use_->walks_ > 0 || use_->waiting_.empty()) return;
  // From the event loop, once the code that walked the list has returned.
  if (QCoreApplication::instance() != nullptr)
    QTimer::singleShot(0, use_, [use = use_] { use->runWaiting(); });
  else use_->runWaiting();
}

void ListInUse::whenFree(std::function<void()> action) {
  if (busy()) waiting_.push_back(std::move(action));
  else if (action) action();
}

void ListInUse::runWaiting() {
  // An action may walk the list in turn; what waits after it runs later.
  while (!busy() && !waiting_.empty()) {
    const std::function<void()> action = std::move(waiting_.front());
    waiting_.erase(waiting_.begin());
    try {
      if (action) action();
    } catch (...) {
      logCurrentException(QStringLiteral("ListInUse.whenFree"));
    }
  }
}

}  // namespace bw
