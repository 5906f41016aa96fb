/*
 * Parses the program's arguments with QCommandLineParser into a CommandLine holding an action, an
 * error text and absolute file paths. Help and version take precedence over a failed parse.
 * answerInformationOptions builds that parse from raw argv, prints the help text or the version,
 * and returns exit code 0 for those two actions. Every other action gives nullopt, leaving the
 * caller to go on.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QDir>

#include "ProjectVersion.h"

namespace reelvise {

namespace {
// This text is what --help prints; the option descriptions given to the parser are not used for
// it.
constexpr char kHelp[] =
    "usage: Reelvise [--help] [--version] [Qt options] [FILE...]\n"
    "Converts AVI files to MPEG-1, MPEG-2, VCD, SVCD or DVD, and any video file to\n"
    "DivX, AVI, MP4 (H.264), MKV (H.265) or WebM (AV1), through the engine library\n"
    "libEncodery.so.\n"
    "\n"
    "  FILE...        video files to convert: the conversion dialog opens with them\n"
    "                 queued, in the mode last chosen (MP4 at first)\n"
    "  -h, --help     print this help and exit\n"
    "  --version      print the version and exit\n"
    "\n"
    "Environment:\n"
    "  REELVISE_HOME  folder holding the skins, art, help, the engine and config.ini\n"
    "                 (default: the installed data folder, config.ini in\n"
    "                 $XDG_CONFIG_HOME/Reelvise)\n";
}  // namespace

CommandLine parseCommandLine(const QStringList& arguments, const QString& currentFolder) {
  QCommandLineParser parser;
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Print the version and exit."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Video files to convert."),
                               QStringLiteral("[FILE...]"));
  // parse fails on any unregistered option, Qt's own included, which is why help and version are
  // checked before the failure.
  const bool parsed = parser.parse(arguments);
  CommandLine line;
  // Asked for help or the version, the rest does not matter.
  if (parser.isSet(help)) {
    line.action = CommandLine::Action::Help;
  } else if (parser.isSet(version)) {
    line.action = CommandLine::Action::Version;
  } else if (!parsed) {
    line.action = CommandLine::Action::Error;
    line.error = parser.errorText();
  }
  const QDir folder(currentFolder);
  // Files are collected even for help or an error. cleanPath folds "." and ".." segments, so
  // "clips/../a.avi" in /tmp becomes /tmp/a.avi.
  for (const QString& file : parser.positionalArguments())
    line.files << QDir::cleanPath(folder.absoluteFilePath(file));
  return line;
}

std::optional<int> answerInformationOptions(int argc, char** argv, std::FILE* out) {
  QStringList arguments;
  // Arguments are decoded with the locale's encoding.
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  // Qt's options are still among them: only help and version count here.
  switch (parseCommandLine(arguments, QDir::currentPath()).action) {
    case CommandLine::Action::Help: std::fputs(kHelp, out); return 0;
    case CommandLine::Action::Version:
      std::fprintf(out, "Reelvise %s\n", project::kVersion);
      return 0;
    // An error or an ordinary start returns nullopt, leaving the caller to handle it.
    default: return std::nullopt;
  }
}

}  // namespace reelvise
