#include "mainwindow/OpenWebPage.h"
#include <QFile>
#include "core/Error.h"
#include "core/SafeFile.h"
#include "platform/IDesktop.h"
#include "settings/LogIt.h"

namespace bw {

void OpenWebPage(IShell* shell, const QString& dataFolder, const QString& address,
                 bool oneInstance) {
  const QString source = QStringLiteral("frmAuctions.OpenWebPage");
  try {
    // Addresses may come from the update server: one that reads as an
    // option would steer the browser instead of being opened by it.
    if (address.trimmed().startsWith(u'-')) {
      LogIt(source, QStringLiteral("Refused to open \"") + address +
                        QStringLiteral("\": not a web address"));
      return;
    }
    if (oneInstance) {
      LogIt(source, QStringLiteral("Opening URL in existing browser instance"));
      if (shell == nullptr || !shell->openUrl(address))
        LogIt(source, QStringLiteral("URL Failed (one browser option). RC = 0"));
      return;
    }
    LogIt(source, QStringLiteral("Opening URL in new browser instance"));
    const QString probePath = dataFolder + QLatin1String(kProbeFileName);
    // Whatever has the name (a crashed run's probe, a planted link) goes
    // first: the probe is always a new file, never written through a link.
    QFile::remove(probePath);
    if (createFileExclusive(probePath, "\"<HTML> <\\HTML>\"\r\n") != 0)
      throw Error(Error::PathFileAccessError, QStringLiteral("modMain.OpenWebPage"),
                  QStringLiteral("Path/File access error"));
    const QString browser =
        shell != nullptr ? shell->programForType(QStringLiteral("text/html")).trimmed() : QString();
    if (browser.isEmpty()) {
      LogIt(source, QStringLiteral("Could not find associated Browser"));
    } else if (!shell->startProgram(browser, {QStringLiteral("--"), address})) {
      LogIt(source, QStringLiteral("URL Failed (separate browser option). RC = 0"));
    }
    QFile::remove(probePath);
  } catch (const Error& e) {
    logError(QStringLiteral("modMain.OpenWebPage"), e);
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.OpenWebPage"));
  }
}

}  // namespace bw
