// Tells the user where to get the new version of Bid Warden and how to
// install it. Bid Warden starts it and ends itself; the installation is the
// system package manager's.
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include "UpdaterWindow.h"
#include "platform/linux/DataFolder.h"

namespace {

QString instructions() {
  QString server = qEnvironmentVariable("BIDWARDEN_UPDATE_SERVER").trimmed();
  if (server.isEmpty()) server = QStringLiteral("https://bidwarden.quorvin.com");
  return bw::updaterInstructions(bw::resolveDataFolder(), server);
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (QString::fromLocal8Bit(argv[i]) == QLatin1String("--print")) {
      QTextStream(stdout) << instructions() << Qt::endl;
      return 0;
    }
  }
  QApplication app(argc, argv);
  bw::makeUpdaterWindow(instructions())->exec();
  return 0;
}
