#pragma once
#include <QStringList>
#include <cstdio>
#include <optional>

namespace bw {

// What BidWarden's command line asks: --demo, --connection, --help (-h),
// --version.
// Qt's own options (-platform, -style, ...) are QApplication's, which takes
// them out of its arguments; anything else unknown is left alone.
struct CommandLine {
  bool demo = false;  // the bundled marketplace simulator
  // --connection api|pages: this run's connection, whatever the settings say.
  QString connection = {};
  bool help = false;
  bool version = false;
};
CommandLine parseCommandLine(const QStringList& arguments);
// The program's arguments as they came, before any application exists.
QStringList programArguments(int argc, char** argv);

// --version and --help, answered on `out` before any window or display is
// needed; the exit code then, nothing for an ordinary start.
std::optional<int> answerInformationOptions(const CommandLine& line, std::FILE* out);

}  // namespace bw
