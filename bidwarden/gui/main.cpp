// BidWarden: the auction tracker's window on the Linux desktop services.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include "Artwork.h"
#include "CommandLine.h"
#include "DemoMarketplace.h"
#include "app/Program.h"
#include "app/RunningInstance.h"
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

  // The windows' texts in the user's language where a translation is
  // installed (share/bidwarden/translations/bidwarden_<language>.qm), and
  // Qt's own (standard buttons, file dialogs) from the system's.
  QTranslator translator, qtTranslator;
  if (translator.load(QLocale(), QStringLiteral("bidwarden"), QStringLiteral("_"),
                      bw::programFilesFolder() + QStringLiteral("/translations")))
    QCoreApplication::installTranslator(&translator);
  if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTranslator);

  // What is left once Qt has taken its own options.
  const bw::CommandLine commandLine = bw::parseCommandLine(QApplication::arguments());
  // A named file that cannot be read is refused before anything starts for
  // it; the path travels absolute, as a running window's folder differs.
  QString namedFile;
  if (!commandLine.file.isEmpty()) {
    const QString reason = bw::unreadableFileReason(commandLine.file);
    if (!reason.isEmpty()) {
      const QString text =
          QCoreApplication::translate("main", "The auctions file %1 cannot be opened: %2.")
              .arg(QDir::toNativeSeparators(commandLine.file), reason);
      std::fprintf(stderr, "BidWarden: %s\n", qPrintable(text));
      QMessageBox::critical(nullptr, bw::programTitle(), text);
      return 2;
    }
    namedFile = QFileInfo(commandLine.file).absoluteFilePath();
  }

  // Declared before the window and the program, so it outlives them: the
  // simulator stops once BidWarden has closed.
  std::unique_ptr<bw::DemoMarketplace> demo;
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
  // One window per data folder: a later start hands it its file and ends.
  bw::RunningInstance instance(bw::instanceSocketName(dataFolder));
  switch (instance.claim(namedFile)) {
    case bw::RunningInstance::Claim::HandedOver: return 0;
    case bw::RunningInstance::Claim::NoAnswer: {
      const QString text =
          QCoreApplication::translate("main",
                                      "Bid Warden already runs on the data folder %1 but did not "
                                      "answer.")
              .arg(dataFolder);
      std::fprintf(stderr, "BidWarden: %s\n", qPrintable(text));
      QMessageBox::warning(nullptr, bw::programTitle(), text);
      return 1;
    }
    case bw::RunningInstance::Claim::First:
      if (!instance.listenFailure().isEmpty())
        std::fprintf(stderr, "BidWarden: later starts cannot reach this one (%s)\n",
                     qPrintable(instance.listenFailure()));
      break;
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
  if (!window.Form_Load(namedFile)) return window.handedOffToUpdater() ? 0 : 1;
  if (!closing) window.showLoaded();
  instance.setReceiver([&window](const QString& file) { window.takeHandOver(file); });
  if (closing) {
    window.closeWithoutQuestions();
    return 0;
  }
  return app.exec();
}
