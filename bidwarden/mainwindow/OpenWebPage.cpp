/*
 * Hands a web address to a browser and reports a failed hand-off. OpenWebPage refuses addresses
 * that start with "-". Otherwise it either asks the shell to open the address in the running
 * browser, or writes a probe file in the data folder, asks the shell for the program registered
 * for "text/html", starts it with "--" and the address, and removes the probe again. Faults are
 * caught and logged under "modMain.OpenWebPage". A missing or unstarted browser is also shown
 * through tellNoBrowser.
 */
#include "mainwindow/OpenWebPage.h"
#include <QCoreApplication>
#include <QFile>
#include "core/Error.h"
#include "core/SafeFile.h"
#include "platform/IDesktop.h"
#include "settings/LogIt.h"

namespace bw {

namespace {
void tellNoBrowser(IMessageBox* messageBox, const QString& address) {
  // Without a message box the failure stays only in the log written by the caller.
  if (messageBox == nullptr) return;
  messageBox->show(QCoreApplication::translate(
                       "OpenWebPage",
                       "No web browser could be started to open this address:\n\n%1\n\nChoose a "
                       "default web browser in the desktop's settings, or copy the address into a "
                       "browser.")
                       .arg(address),
                   IMessageBox::Buttons::Ok, IMessageBox::Icon::Exclamation, programTitle());
}
}  // namespace

void OpenWebPage(IShell* shell, const QString& dataFolder, const QString& address, bool oneInstance,
                 IMessageBox* messageBox) {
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
      if (shell == nullptr || !shell->openUrl(address)) {
        LogIt(source, QStringLiteral("URL Failed (one browser option). RC = 0"));
        tellNoBrowser(messageBox, address);
      }
      return;
    }
    LogIt(source, QStringLiteral("Opening URL in new browser instance"));
    const QString probePath = dataFolder + QLatin1String(kProbeFileName);
    // Whatever has the name (a crashed run's probe, a planted link) goes
    // first: the probe is always a new file, never written through a link.
    QFile::remove(probePath);
    // A nonzero result is taken as failure; the thrown Error lands in the catch below, so no
    // browser is started and no message is shown.
    if (createFileExclusive(probePath, "\"<HTML> <\\HTML>\"\r\n") != 0)
      throw Error(Error::PathFileAccessError, QStringLiteral("modMain.OpenWebPage"),
                  QStringLiteral("Path/File access error"));
    const QString browser =
        shell != nullptr ? shell->programForType(QStringLiteral("text/html")).trimmed() : QString();
    // Short-circuiting keeps shell from being used when it is null, because a null shell leaves
    // browser empty.
    const bool started =
        !browser.isEmpty() && shell->startProgram(browser, {QStringLiteral("--"), address});
    if (browser.isEmpty()) {
      LogIt(source, QStringLiteral("Could not find associated Browser"));
    } else if (!started) {
      LogIt(source, QStringLiteral("URL Failed (separate browser option). RC = 0"));
    }
    // The probe only has to exist while the program for HTML is looked up and started, so it goes
    // again whether or not the start worked.
    QFile::remove(probePath);
    if (!started) tellNoBrowser(messageBox, address);
  } catch (const Error& e) {
    logError(QStringLiteral("modMain.OpenWebPage"), e);
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.OpenWebPage"));
  }
}

}  // namespace bw
