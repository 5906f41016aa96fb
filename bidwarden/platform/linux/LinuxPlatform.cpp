/*
 * Turns off process dumping and lends out the members' addresses, so the LinuxPlatform must
 * outlive the services it returns; clock fills both clock roles.
 */
#include "platform/linux/LinuxPlatform.h"
#include <sys/prctl.h>

namespace bw {

bool keepSecretsOutOfCoreDumps() { return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0; }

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
