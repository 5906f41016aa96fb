// Reelvise start-up: bind the engine before any window exists, show the
// splash, create every window, then run the skinned main window, with the
// files of the command line queued in the conversion dialog.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <exception>
#include <memory>

#include "app/CommandLine.h"
#include "core/MainCommands.h"
#include "common/TerminationSignals.h"
#include "ui/DesktopShell.h"
#include "ui/ProgramWindows.h"
#include "ui/Splash.h"
#include "ui/StartupBinding.h"

namespace {

constexpr int kSplashMilliseconds = 2000;

// Waits while the windows keep painting; a termination signal ends the
// wait with the application's other loops.
void pause(int milliseconds) {
  if (common::TerminationRequested()) return;
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

int run(QApplication& app, const QStringList& files) {
  if (!BindEngineOrExplain()) {
    return 0;
  }
  // A splash-screen window has no task-bar button of its own.
  auto splash = std::make_unique<TfrmSplash>();
  splash->show();
  splash->repaint();
  QApplication::processEvents();

  app.setApplicationName(reelvise::kProductTitle);
  DesktopShell shell;
  ProgramWindows windows(shell);

  pause(kSplashMilliseconds);
  splash.reset();

  if (common::TerminationRequested()) {
    return 0;
  }
  TForm1& mainWindow = windows.mainWindow();
  mainWindow.show();
  if (!files.isEmpty())
    QTimer::singleShot(0, &mainWindow, [&mainWindow, files] { mainWindow.openFiles(files); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = reelvise::answerInformationOptions(argc, argv, stdout)) {
    return *answered;
  }
  QApplication app(argc, argv);
  // Qt has taken its own options out now.
  const reelvise::CommandLine line =
      reelvise::parseCommandLine(QCoreApplication::arguments(), QDir::currentPath());
  if (line.action == reelvise::CommandLine::Action::Error) {
    std::fprintf(stderr, "Reelvise: %s\nTry 'Reelvise --help'.\n", qPrintable(line.error));
    return 2;
  }
  common::QuitOnTerminationSignals();
  try {
    return run(app, line.files);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, reelvise::kProductTitle, QString::fromLocal8Bit(error.what()));
  }
  return 1;
}
