#pragma once
#include <QStringList>
#include <cstdio>
#include <optional>

namespace bw {

// What BidWarden's command line asks: --demo, --connection, --help (-h),
// --version and the auctions file to open.
// Qt's own options (-platform, -style, ...) are QApplication's, which takes
// them out of its arguments; anything else unknown is left alone.
struct CommandLine {
  bool demo = false;  // the bundled marketplace simulator
  // --connection api|pages: this run's connection, whatever the settings say.
  QString connection = {};
  bool help = false;
  bool version = false;
  // The auctions file named on the command line (the first argument that is
  // no option), as given; empty: the last file.
  QString file = {};
};
CommandLine parseCommandLine(const QStringList& arguments);
// The program's arguments as they came, before any application exists.
QStringList programArguments(int argc, char** argv);

// --version and --help, answered on `out` before any window or display is
// needed; the exit code then, nothing for an ordinary start.
std::optional<int> answerInformationOptions(const CommandLine& line, std::FILE* out);

// Why the named auctions file cannot be opened ("no such file", "it is a
// folder", "it cannot be read"); empty when it can.
QString unreadableFileReason(const QString& path);

}  // namespace bw
