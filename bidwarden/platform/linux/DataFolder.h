#pragma once
#include <QString>
#include <QStringList>

namespace bw {

// The folder of BidWarden.ini, BidWarden.log, Auctions.dat, the sounds and
// the help: $BIDWARDEN_HOME, else $XDG_DATA_HOME/BidWarden, else
// ~/.local/share/BidWarden. Created when missing. Ends in "/".
// Returns an empty text when the folder cannot be created.
QString resolveDataFolder();
// The folder BIDWARDEN_HOME names, made absolute; empty when it is not set.
QString chosenDataFolder();

// Copies every file of `installFolder` that is missing in `dataFolder`
// (the sounds, read-me and help that ship with the program). Returns the
// names copied.
QStringList copyShippedFiles(const QString& installFolder, const QString& dataFolder);

// The folder of the files that come with the program: artwork/, help/ and
// shipped/ (the files that seed the data folder). `installedData` is the
// install tree's share/bidwarden seen from `programFileFolder`; when it
// exists the program is installed and reads from there, else (the build
// tree) everything lies beside the program file. No trailing separator.
QString programFilesFolder(const QString& programFileFolder, const QString& installedData);

// programFilesFolder() of the running program file.
QString programFilesFolder();

// A program that BidWarden starts and nobody else does (the Updater): in the
// install tree's libexec/bidwarden seen from `programFileFolder` when it is
// there, else (the build tree) beside the program file.
QString helperProgram(const QString& programFileFolder, const QString& name);

// helperProgram() of the running program file.
QString helperProgram(const QString& name);

}  // namespace bw
