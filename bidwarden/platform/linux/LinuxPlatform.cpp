#include "platform/linux/LinuxPlatform.h"

namespace bw {

PlatformServices LinuxPlatform::services() {
  PlatformServices services;
  services.clock = &clock;
  services.monotonic = &clock;
  services.http = &http;
  services.settings = &settings;
  services.locale = &locale;
  services.secrets = &secrets;
  services.sleepInhibitor = &sleepInhibitor;
  return services;
}

}  // namespace bw
