// Tells the user where to get the new version of Bid Warden and how to
// install it. Bid Warden starts it and ends itself; the installation is the
// system package manager's.
#include <QApplication>
#include <QMessageBox>
#include <QTextStream>
#include "common/ProfileFile.h"
#include "platform/linux/DataFolder.h"

namespace {

QString downloadPage() {
  QString base = qEnvironmentVariable("BIDWARDEN_UPDATE_SERVER").trimmed();
  if (base.isEmpty()) base = QStringLiteral("https://bidwarden.quorvin.com");
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  return base + QStringLiteral("/download");
}

QString instructions() {
  const QString folder = bw::resolveDataFolder();
  const QString version = folder.isEmpty()
                              ? QString()
                              : common::ProfileFile(folder + QStringLiteral("BidWarden.ini"))
                                    .readString(QStringLiteral("Application"),
                                                QStringLiteral("CurrentVersion"), QString(), 127)
                                    .trimmed();
  const QString name = version.isEmpty() ? QStringLiteral("The new version of Bid Warden")
                                         : QStringLiteral("Bid Warden ") + version;
  return name + QStringLiteral(" is available from\n\n    ") + downloadPage() +
         QStringLiteral(
             "\n\nTo install it:\n"
             "1. Download the package for your system (bidwarden_<version>_amd64.deb).\n"
             "2. Install it with your software centre, or in a terminal:\n"
             "       sudo apt install ./bidwarden_<version>_amd64.deb\n"
             "3. Start Bid Warden again.\n\n"
             "Your auctions, notes, settings and log stay where they are.");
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
  QMessageBox box(QMessageBox::Information, QStringLiteral("Bid Warden Update"), instructions(),
                  QMessageBox::Ok);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
  return 0;
}
