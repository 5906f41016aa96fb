// BidWarden: the auction tracker's window on the Linux desktop services.
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include "Artwork.h"
#include "CommandLine.h"
#include "DemoMarketplace.h"
#include "app/Program.h"
#include "frmAuctions.h"
#include "mainwindow/NestedWait.h"
#include "common/TerminationSignals.h"
#include "platform/desktop/DesktopServices.h"
#include "marketplace/SecretStoreChoice.h"
#include "platform/linux/DataFolder.h"
#include "platform/linux/FileSecretStore.h"
#include "platform/linux/LinuxPlatform.h"

int main(int argc, char* argv[]) {
  bw::keepSecretsOutOfCoreDumps();
  if (const auto answered = bw::answerInformationOptions(
          bw::parseCommandLine(bw::programArguments(argc, argv)), stdout))
    return *answered;
  // Signals are caught from the first moment; they close the window in
  // order once it exists.
  if (!common::TerminationSignalNotifier::catchSignals()) return 1;

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("BidWarden"));
  QApplication::setOrganizationName(QStringLiteral("Quorvin"));
  QApplication::setWindowIcon(bw::gui::programIcon());
  QApplication::setQuitOnLastWindowClosed(false);

  // Declared before the window and the program, so it outlives them: the
  // simulator stops once BidWarden has closed.
  std::unique_ptr<bw::DemoMarketplace> demo;
  // What is left once Qt has taken its own options.
  const bw::CommandLine commandLine = bw::parseCommandLine(QApplication::arguments());
  if (commandLine.demo) {
    demo = std::make_unique<bw::DemoMarketplace>(bw::DemoMarketplace::bundledFiles());
    if (!demo->start()) {
      QMessageBox::critical(nullptr, bw::programTitle(), demo->error());
      return 1;
    }
    if (!demo->error().isEmpty()) {
      QMessageBox::warning(nullptr, bw::programTitle(), demo->error());
    }
    demo->pointProgramAtIt();
    if (bw::connectionNamed(commandLine.connection) == bw::Connection::Apis) demo->pointApisAtIt();
  }

  const QString dataFolder = bw::resolveDataFolder();
  if (dataFolder.isEmpty()) {
    std::fprintf(stderr, "BidWarden: the data folder cannot be created\n");
    return 1;
  }
  bw::copyShippedFiles(bw::programFilesFolder() + QStringLiteral("/shipped"), dataFolder);

  bw::DesktopPlatform platform;
  // Page fetches and bid posts wait in a nested event loop, so the window
  // keeps painting and its timers keep ticking during a refresh.
  bw::PlatformServices services = platform.services();
  bw::NestedWaitHttpClient waitingHttp(*services.http);
  services.http = &waitingHttp;
  // The API's secrets: the keyring, else a 0600 file beside the settings.
  bw::FileSecretStore fileSecrets(bw::apiSecretsFile(platform.core.settings.fileName()));
  bw::marketplace::ChosenSecretStore secrets(*services.secrets, fileSecrets, fileSecrets.path());
  // Set by SIGTERM or SIGINT: the re-read after a placed bid ends at once.
  bool closing = false;
  bw::Program program({.platform = services,
                       .dataFolder = dataFolder,
                       .stopRequested = [&closing] { return closing; },
                       .connection = bw::connectionNamed(commandLine.connection),
                       .apiSecrets = &secrets,
                       .spaceApiCalls = true});
  bw::gui::frmAuctions window(program);

  common::TerminationSignalNotifier terminations;
  QObject::connect(&terminations, &common::TerminationSignalNotifier::terminationRequested, &window,
                   [&] {
                     if (closing) return;
                     closing = true;
                     // A box of the load (the file in use) waits for no
                     // answer any more.
                     if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                       box->reject();
                     window.closeWithoutQuestions();
                   });

  // A file another program holds is not opened; the user was told who. An
  // accepted update has started the updater, and the program ends.
  if (!window.Form_Load()) return window.handedOffToUpdater() ? 0 : 1;
  if (!closing) window.showLoaded();
  if (closing) {
    window.closeWithoutQuestions();
    return 0;
  }
  return app.exec();
}
