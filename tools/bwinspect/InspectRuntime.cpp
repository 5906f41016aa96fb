#include "InspectRuntime.h"

#include <QtGlobal>
#include <cstdio>

#include "NetworkFailureReporter.h"
#include "StopSignals.h"
#include "app/Program.h"
#include "mainwindow/NestedWait.h"
#include "marketplace/SecretStoreChoice.h"
#include "platform/linux/DataFolder.h"
#include "platform/linux/FileSecretStore.h"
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

// Benchmarks compare against the plain ways in one run:
// BWINSPECT_WHOLE_SECOND_SYNCH=1 sets the clock to the time page's whole
// second only, BWINSPECT_FRESH_CONNECTIONS=1 opens a connection per request.
bw::PlatformServices forTerminal(bw::LinuxPlatform& platform, TerminalBell& bell,
                                 NetworkFailureReporter& reporter) {
  bw::PlatformServices services = platform.services();
  services.beep = &bell;
  services.http = &reporter;
  if (qEnvironmentVariableIntValue("BWINSPECT_WHOLE_SECOND_SYNCH") == 1)
    services.monotonic = nullptr;
  if (qEnvironmentVariableIntValue("BWINSPECT_FRESH_CONNECTIONS") == 1)
    platform.http.setKeepConnections(false);
  return services;
}

}  // namespace

struct InspectRuntime::Parts {
  explicit Parts(QTextStream& err)
      : waiting(*linuxPlatform.services().http), reporter(waiting, err) {}
  bw::LinuxPlatform linuxPlatform;
  TerminalBell bell;
  // Transfers wait in an event loop, as the window's do: the snipe timer of
  // `watch` ticks on while a page, a warm-up or the time page is awaited.
  bw::NestedWaitHttpClient waiting;
  NetworkFailureReporter reporter;
  // The API's secrets: the keyring, else a 0600 file beside the settings.
  bw::FileSecretStore fileSecrets{bw::apiSecretsFile(linuxPlatform.settings.fileName())};
  bw::marketplace::ChosenSecretStore secrets{linuxPlatform.secrets, fileSecrets,
                                             fileSecrets.path()};
  bw::Program program{{.platform = forTerminal(linuxPlatform, bell, reporter),
                       .dataFolder = bw::resolveDataFolder(),
                       .stopRequested = [] { return stopRequested(); },
                       .apiSecrets = &secrets}};
};

InspectRuntime::InspectRuntime(QTextStream& err) : err_(err) {}

InspectRuntime::~InspectRuntime() = default;

bw::Program& InspectRuntime::program() {
  if (!parts_) parts_ = std::make_unique<Parts>(err_);
  return parts_->program;
}

}  // namespace bwinspect
