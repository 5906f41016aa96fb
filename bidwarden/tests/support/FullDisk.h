#pragma once
#include <csignal>
#include <sys/resource.h>

namespace bw::test {

// A disk that is full once a file reaches `bytes`: writes past it are cut
// short and then refused, as on a full disk, for the lifetime of the object.
class FullDiskAt {
 public:
  explicit FullDiskAt(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit small = saved_;
    small.rlim_cur = bytes;
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDiskAt() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FullDiskAt(const FullDiskAt&) = delete;
  FullDiskAt& operator=(const FullDiskAt&) = delete;

 private:
  struct rlimit saved_ {};
  void (*oldHandler_)(int) = SIG_DFL;
};

}  // namespace bw::test
