/*
 * Builds the update instructions and the message box that shows them. The version named in the
 * text comes from the CurrentVersion entry of the data folder's settings file. When no data folder
 * is given, or the entry is empty, a generic name is used instead.
 */
#include "UpdaterWindow.h"
#include <QMessageBox>
#include "common/ProfileFile.h"

namespace bw {

QString updaterInstructions(const QString& dataFolder, const QString& updateServer) {
  QString base = updateServer.trimmed();
  while (base.endsWith(QLatin1Char('/'))) base.chop(1);
  const QString version = dataFolder.isEmpty()
                              ? QString()
                              : common::ProfileFile(dataFolder + QStringLiteral("BidWarden.ini"))
                                    .readString(QStringLiteral("Application"),
                                                QStringLiteral("CurrentVersion"), QString(), 127)
                                    .trimmed();
  const QString name = version.isEmpty() ? QStringLiteral("The new version of Bid Warden")
                                         : QStringLiteral("Bid Warden ") + version;
  return name + QStringLiteral(" is available from\n\n    ") + base + QStringLiteral("/download") +
         QStringLiteral(
             "\n\nTo install it:\n"
             "1. Download the package for your system (bidwarden_<version>_amd64.deb).\n"
             "2. Install it with your software centre, or in a terminal:\n"
             "       sudo apt install ./bidwarden_<version>_amd64.deb\n"
             "3. Start Bid Warden again.\n\n"
             "Your auctions, notes, settings and log stay where they are.");
}

std::unique_ptr<QMessageBox> makeUpdaterWindow(const QString& text) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Information, QStringLiteral("Bid Warden Update"), text, QMessageBox::Ok);
  // The version comes from the update server: shown as it stands.
  box->setTextFormat(Qt::PlainText);
  // The text can be selected, so the user can copy the address and the install command.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return box;
}

}  // namespace bw
