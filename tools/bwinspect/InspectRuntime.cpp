#include "InspectRuntime.h"

#include <cstdio>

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

bw::PlatformServices withBell(bw::LinuxPlatform& platform, TerminalBell& bell) {
  bw::PlatformServices services = platform.services();
  services.beep = &bell;
  return services;
}

}  // namespace

struct InspectRuntime::Parts {
  bw::LinuxPlatform linuxPlatform;
  TerminalBell bell;
  bw::Program program{withBell(linuxPlatform, bell), bw::resolveDataFolder()};
};

InspectRuntime::InspectRuntime() : parts_(std::make_unique<Parts>()) {}

InspectRuntime::~InspectRuntime() = default;

bw::Program& InspectRuntime::program() { return parts_->program; }

}  // namespace bwinspect
