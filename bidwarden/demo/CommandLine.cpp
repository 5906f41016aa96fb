/*
 * Turns the program's arguments into a CommandLine, answers --version and --help on a stream, and
 * says why a named file cannot be opened. parseCommandLine tolerates options it does not know, so
 * Qt's own options pass through untouched. answerInformationOptions needs only a stdio stream, so
 * it can run before any application object exists.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include "ProjectVersion.h"

namespace bw {

namespace {
// Printed verbatim for --help, and only when --version was not also given.
constexpr char kHelp[] =
    "usage: BidWarden [--demo] [--connection api|pages] [--help] [--version] [Qt options]\n"
    "                 [FILE]\n"
    "Tracks online auctions, raises alerts and places bids on time.\n"
    "\n"
    "  FILE       the auctions file (.dat) to open instead of the last one; when\n"
    "             Bid Warden already runs on this data folder, its window comes to\n"
    "             the front and opens FILE there\n"
    "  --demo     run against the bundled marketplace simulator (demo account\n"
    "             demo_bidder, password demo) in a scratch data folder\n"
    "  --connection api|pages\n"
    "             read the marketplace through its published APIs or its classic\n"
    "             pages for this run (with --demo: the simulator's APIs, keys and\n"
    "             sign-in)\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Environment:\n"
    "  BIDWARDEN_HOME           the data folder (default $XDG_DATA_HOME/BidWarden)\n"
    "  BIDWARDEN_MARKETPLACE    base address replacing the marketplace's hosts\n"
    "  BIDWARDEN_UPDATE_SERVER  base address replacing the update server's host\n"
    "  BIDWARDEN_MARKETPLACE_API  base address replacing the published APIs' hosts\n"
    "  BIDWARDEN_API_CLIENT_ID, BIDWARDEN_API_CLIENT_SECRET, BIDWARDEN_API_RUNAME\n"
    "                           the application keys, in place of the stored ones\n";
}  // namespace

// ParseAsLongOptions makes "-hd" a single unknown option "hd" rather than -h and -d, so it sets
// nothing. --connection takes a value, so "--connection api A.dat B.dat" gives the file A.dat.
// After "--", even "-x.dat" is a file. With no file given, the field is an empty string.
CommandLine parseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  // "-platform" is one (Qt's) option, not eight letters.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption demo(QStringLiteral("demo"));
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringLiteral("version"));
  const QCommandLineOption connection(QStringLiteral("connection"), QString(),
                                      QStringLiteral("api|pages"));
  parser.addOptions({demo, help, version, connection});
  parser.addPositionalArgument(QStringLiteral("file"), QString());
  // Unknown options are no reason to refuse a start.
  parser.parse(arguments);
  return {.demo = parser.isSet(demo),
          .connection = parser.value(connection),
          .help = parser.isSet(help),
          .version = parser.isSet(version),
          .file = parser.positionalArguments().value(0)};
}

// argv[0] is kept because QCommandLineParser skips the first entry as the program name.
QStringList programArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

// --version is checked first, so asking for both prints only the version. Either one returns exit
// code 0.
std::optional<int> answerInformationOptions(const CommandLine& line, std::FILE* out) {
  if (line.version) {
    std::fprintf(out, "BidWarden %s\n", project::kVersion);
    return 0;
  }
  if (line.help) {
    std::fputs(kHelp, out);
    return 0;
  }
  return std::nullopt;
}

// The checks run in order: existence, then folder, then both the readability check and a real
// open. A file must pass both of the last two to give an empty reason.
QString unreadableFileReason(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return QCoreApplication::translate("CommandLine", "no such file");
  if (file.isDir()) return QCoreApplication::translate("CommandLine", "it is a folder");
  QFile reading(path);
  if (!file.isReadable() || !reading.open(QIODevice::ReadOnly))
    return QCoreApplication::translate("CommandLine", "it cannot be read");
  return QString();
}

}  // namespace bw
