/*
 * Works out where the program reads its shipped files and writes config.ini, and keeps the
 * process-wide current skin folder. programFolder and settingsFolder resolve afresh on each call
 * from the environment and the program file's location; only the skin folder is stored.
 * resolveProgramFolders ranks a set REELVISE_HOME first, then an existing installed data folder,
 * then the program file's own folder.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#ifndef REELVISE_INSTALLED_DATA
#define REELVISE_INSTALLED_DATA "../share/reelvise"
#endif

namespace {
QString withoutTrailingSeparator(QString folder) {
  while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  return folder;
}

QString programFileFolder() {
  // Works before a QCoreApplication exists (the engine is bound first).
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  // The link /proc/self/exe resolves to the running executable's path; absolutePath drops the file
  // name to leave its folder.
  return QFileInfo(exe.symLinkTarget()).absolutePath();
}

reelvise::ProgramFolders foldersOfThisRun() {
  const QString exeFolder = programFileFolder();
  QString userConfig = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (userConfig.isEmpty()) userConfig = QDir::homePath() + "/.config";
  return reelvise::resolveProgramFolders(
      qEnvironmentVariable("REELVISE_HOME"), exeFolder,
      QDir::cleanPath(exeFolder + '/' + QStringLiteral(REELVISE_INSTALLED_DATA)), userConfig);
}

QMutex skinFolderMutex;
QString& skinFolderStore() {
  // Built on first use, inside the lock both callers take, so the first programFolder lookup
  // happens once.
  static QString folder = programFolder() + "//SKIN0";
  return folder;
}
}  // namespace

namespace reelvise {

ProgramFolders resolveProgramFolders(const QString& home, const QString& programFileFolder,
                                     const QString& installedData, const QString& userConfig) {
  if (!home.isEmpty()) {
    const QString folder = withoutTrailingSeparator(home);
    return {folder, folder};
  }
  // The installed layout counts only when that folder exists as a directory; settings then go to
  // userConfig + "/Reelvise".
  if (QFileInfo(installedData).isDir()) {
    return {withoutTrailingSeparator(installedData),
            withoutTrailingSeparator(userConfig) + "/Reelvise"};
  }
  const QString folder = withoutTrailingSeparator(programFileFolder);
  return {folder, folder};
}

}  // namespace reelvise

QString programFolder() { return foldersOfThisRun().shipped; }

QString settingsFolder() {
  const reelvise::ProgramFolders folders = foldersOfThisRun();
  // A failure shows later as config.ini not being written, like any
  // unwritable program folder.
  if (folders.settings != folders.shipped) QDir().mkpath(folders.settings);
  return folders.settings;
}

QString currentSkinFolder() {
  QMutexLocker lock(&skinFolderMutex);
  return skinFolderStore();
}

void setCurrentSkinFolder(const QString& folder) {
  QMutexLocker lock(&skinFolderMutex);
  skinFolderStore() = folder;
}
