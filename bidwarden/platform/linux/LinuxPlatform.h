#pragma once
#include "platform/PlatformServices.h"
#include "platform/linux/CurlHttpClient.h"
#include "platform/linux/KeychainSecretStore.h"
#include "platform/linux/LogindSleepInhibitor.h"
#include "platform/linux/QSettingsStore.h"
#include "platform/linux/SystemClock.h"
#include "platform/linux/SystemLocale.h"

namespace bw {

// Turns core dumps (and other programs' reading of this process's memory)
// off for the rest of the process: its memory holds passwords, the
// remembered one and each bid's. Programs it starts are not affected. Call
// first thing in main; false when the system refused.
bool keepSecretsOutOfCoreDumps();

// The Linux clock, HTTP client, settings store and system locale of a
// command-line run; the program adds the desktop services on top (see
// DesktopPlatform). Hand services() to the wiring point.
class LinuxPlatform {
 public:
  LinuxPlatform() = default;
  LinuxPlatform(const LinuxPlatform&) = delete;
  LinuxPlatform& operator=(const LinuxPlatform&) = delete;

  // Every member above as the wiring point takes them; no desktop services.
  PlatformServices services();

  SystemClock clock;
  CurlHttpClient http;
  QSettingsStore settings;
  SystemLocale locale;
  KeychainSecretStore secrets;
  LogindSleepInhibitor sleepInhibitor;
};

}  // namespace bw
