#pragma once
#include <QString>

namespace reelvise {

// Where Reelvise reads its shipped files (skins, art, help, the engine when
// it lies beside them) and where it writes config.ini.
struct ProgramFolders {
  QString shipped;
  QString settings;
};

// `home` is $REELVISE_HOME, `programFileFolder` the folder of the program
// file, `installedData` the install tree's data folder seen from there and
// `userConfig` $XDG_CONFIG_HOME (or ~/.config). A set home holds both. A
// program whose install tree has the data folder is installed: it reads from
// there and keeps config.ini per user, since the install tree is read-only.
// Otherwise (the build tree, an unpacked folder) everything lies beside the
// program file. No trailing separators.
ProgramFolders resolveProgramFolders(const QString& home, const QString& programFileFolder,
                                     const QString& installedData, const QString& userConfig);

}  // namespace reelvise

// The shipped-files folder of this run (see resolveProgramFolders).
QString programFolder();

// The folder of config.ini for this run; created when it is the per-user one.
QString settingsFolder();

// The process-wide current skin folder; initially programFolder() + "//SKIN0".
QString currentSkinFolder();
void setCurrentSkinFolder(const QString& folder);
