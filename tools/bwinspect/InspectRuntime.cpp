#include "InspectRuntime.h"

#include <cstdio>

#include "NetworkFailureReporter.h"
#include "app/Program.h"
#include "platform/linux/DataFolder.h"
#include "platform/linux/LinuxPlatform.h"

namespace bwinspect {

namespace {

// A terminal has no desktop bell to ring; the terminal's own will do.
class TerminalBell final : public bw::IBeep {
 public:
  void beep() override {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
};

bw::PlatformServices forTerminal(bw::LinuxPlatform& platform, TerminalBell& bell,
                                 NetworkFailureReporter& reporter) {
  bw::PlatformServices services = platform.services();
  services.beep = &bell;
  services.http = &reporter;
  return services;
}

}  // namespace

struct InspectRuntime::Parts {
  explicit Parts(QTextStream& err) : reporter(*linuxPlatform.services().http, err) {}
  bw::LinuxPlatform linuxPlatform;
  TerminalBell bell;
  NetworkFailureReporter reporter;
  bw::Program program{forTerminal(linuxPlatform, bell, reporter), bw::resolveDataFolder()};
};

InspectRuntime::InspectRuntime(QTextStream& err) : err_(err) {}

InspectRuntime::~InspectRuntime() = default;

bw::Program& InspectRuntime::program() {
  if (!parts_) parts_ = std::make_unique<Parts>(err_);
  return parts_->program;
}

}  // namespace bwinspect
