#pragma once
#include <QObject>
#include <functional>
#include <vector>

namespace bw {

// Whether the current list is being walked by code that waits on the way
// (a refresh, a repaint's alerts, a snipe tick, an add, a bid being
// placed): timers and signals run during such a wait. What would replace
// or release the list (File › New, Open, a recent file, closing the
// program) waits until it is free, instead of pulling it from under the
// walk. (A QObject only to be the context of its queued call.)
class ListInUse : public QObject {
 public:
  class Scope {
   public:
    explicit Scope(ListInUse* use) : use_(use) {
      if (use_) ++use_->walks_;
    }
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ListInUse* use_;
  };

  bool busy() const { return walks_ > 0; }
  // Runs `action` now when the list is free, else once the last walk has
  // ended (in the order asked).
  void whenFree(std::function<void()> action);

 private:
  void runWaiting();
  int walks_ = 0;
  std::vector<std::function<void()>> waiting_;
};

}  // namespace bw
