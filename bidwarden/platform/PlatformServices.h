#pragma once
#include "platform/IClock.h"
#include "platform/IDesktop.h"
#include "platform/IHttpClient.h"
#include "platform/IMonotonicClock.h"
#include "platform/ILocale.h"
#include "platform/ISecretStore.h"
#include "platform/ISettingsStore.h"
#include "platform/ISleepInhibitor.h"

namespace bw {

// The platform services one run of the program uses, chosen by the wiring
// point (app/Program.h): the Linux set in the program and tools, doubles in
// tests. A service left null is absent (no answer, no sound); callers that
// need one and find none treat it so rather than crash.
struct PlatformServices {
  IClock* clock = nullptr;
  IMonotonicClock* monotonic = nullptr;
  IHttpClient* http = nullptr;
  ISettingsStore* settings = nullptr;
  ILocale* locale = nullptr;
  ISoundPlayer* sound = nullptr;
  IBeep* beep = nullptr;
  IShell* shell = nullptr;
  IMessageBox* messageBox = nullptr;
  ISecretStore* secrets = nullptr;
  ISleepInhibitor* sleepInhibitor = nullptr;
};

}  // namespace bw
