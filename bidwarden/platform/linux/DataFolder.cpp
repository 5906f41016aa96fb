/*
 * Finds the folders the program uses: the user's data folder, which the environment can override,
 * and the folders of shipped files and helper programs, which differ between an installed tree and
 * a build tree. The two macros give the install-relative locations, seen from the program file's
 * folder, and can be set at build time.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "platform/linux/DataFolder.h"

#ifndef BIDWARDEN_INSTALLED_DATA
#define BIDWARDEN_INSTALLED_DATA "../share/bidwarden"
#endif
#ifndef BIDWARDEN_INSTALLED_HELPERS
#define BIDWARDEN_INSTALLED_HELPERS "../libexec/bidwarden"
#endif

namespace bw {

QString resolveDataFolder() {
  QString folder = qEnvironmentVariable("BIDWARDEN_HOME");
  if (folder.isEmpty()) {
    QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (xdg.isEmpty()) xdg = QDir::homePath() + "/.local/share";
    folder = xdg + "/BidWarden";
  }
  // mkpath also succeeds for a folder that already exists, so only a failed creation gives the
  // empty result.
  if (!QDir().mkpath(folder)) return QString();
  folder = QDir(folder).absolutePath();
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

QString chosenDataFolder() {
  const QString folder = qEnvironmentVariable("BIDWARDEN_HOME");
  return folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QStringList copyShippedFiles(const QString& installFolder, const QString& dataFolder) {
  QStringList copied;
  const QDir source(installFolder);
  for (const QFileInfo& file : source.entryInfoList(QDir::Files)) {
    const QString target = QDir(dataFolder).filePath(file.fileName());
    // A file already in the data folder is never overwritten; a copy that fails is simply left out
    // of the returned names.
    if (QFileInfo::exists(target)) continue;
    if (QFile::copy(file.absoluteFilePath(), target)) copied << file.fileName();
  }
  return copied;
}

QString programFilesFolder(const QString& programFileFolder, const QString& installedData) {
  // cleanPath resolves ".." and drops any trailing separator, e.g. "/usr/bin/../share/bidwarden"
  // becomes "/usr/share/bidwarden".
  return QDir::cleanPath(QFileInfo(installedData).isDir() ? installedData : programFileFolder);
}

namespace {
QString programFileFolder() {
  // /proc/self/exe: works before a QCoreApplication exists.
  const QString programFile = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return QFileInfo(programFile).absolutePath();
}
}  // namespace

QString programFilesFolder() {
  const QString folder = programFileFolder();
  return programFilesFolder(folder, folder + '/' + QStringLiteral(BIDWARDEN_INSTALLED_DATA));
}

QString helperProgram(const QString& programFileFolder, const QString& name) {
  const QString installed = QDir::cleanPath(
      programFileFolder + '/' + QStringLiteral(BIDWARDEN_INSTALLED_HELPERS) + '/' + name);
  // The installed helper is used only when it is executable; otherwise the path beside the program
  // file is returned without checking that it exists.
  return QFileInfo(installed).isExecutable() ? installed : programFileFolder + '/' + name;
}

QString helperProgram(const QString& name) { return helperProgram(programFileFolder(), name); }

}  // namespace bw
