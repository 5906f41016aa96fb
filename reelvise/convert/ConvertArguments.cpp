/*
 * Turns reelvise-convert's command line into a ConvertRequest and draws the one-line terminal
 * progress bar. parseConvertArguments registers the options with QCommandLineParser and settles
 * help and version first. It then reads the first positional word as the mode through modeNamed
 * and the rest as inputs, making every path absolute against currentFolder. progressLine fits a
 * bar, the percent, speed and time-left figures, and the label into a given width, using clock for
 * the time.
 */
#include "convert/ConvertArguments.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "encodery.h"

namespace reelvise {

// Printed to stdout for -h and to stderr after an argument error; the exit statuses listed are the
// ones main and convertAll return.
const char* const kConvertHelp =
    "usage: reelvise-convert MODE INPUT... [-o FOLDER] [--overwrite]\n"
    "Converts each INPUT in MODE through Reelvise's engine, one after another, to\n"
    "INPUT.<extension> beside it or in FOLDER, showing progress on the terminal.\n"
    "\n"
    "Modes: mp4 (H.264, AAC), mkv (H.265, Opus), webm (AV1, Opus), avi, divx,\n"
    "       mpeg1, mpeg2, vcd, svcd, dvd\n"
    "  -o, --output FOLDER  write the outputs into FOLDER\n"
    "  -y, --overwrite      replace outputs that exist (else such a file is skipped)\n"
    "  -h, --help           print this help and exit\n"
    "  --version            print the version and exit\n"
    "\n"
    "Exit status: 0 every file converted, 1 a file was not, 2 wrong arguments,\n"
    "3 no engine or a mode it does not offer, 130 interrupted.\n";

std::optional<int> modeNamed(const QString& name) {
  // Linear search where the first match wins; the comparison ignores case, so "MP4" and "mp4" give
  // the same mode.
  static const std::pair<const char*, int> kModes[] = {
      {"mp4", ENCODERY_MODE_MP4},     {"mkv", ENCODERY_MODE_MKV},   {"webm", ENCODERY_MODE_WEBM},
      {"avi", ENCODERY_MODE_AVI},     {"divx", ENCODERY_MODE_DIVX}, {"mpeg1", ENCODERY_MODE_MPEG1},
      {"mpeg2", ENCODERY_MODE_MPEG2}, {"vcd", ENCODERY_MODE_VCD},   {"svcd", ENCODERY_MODE_SVCD},
      {"dvd", ENCODERY_MODE_DVD},
  };
  for (const auto& [known, mode] : kModes)
    if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return mode;
  return std::nullopt;
}

ConvertRequest parseConvertArguments(const QStringList& arguments, const QString& currentFolder) {
  QCommandLineParser parser;
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("Output folder."), QStringLiteral("FOLDER"));
  const QCommandLineOption overwrite({QStringLiteral("y"), QStringLiteral("overwrite")},
                                     QStringLiteral("Replace outputs that exist."));
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print the help."));
  const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Print the version."));
  parser.addOptions({output, overwrite, help, version});
  ConvertRequest request;
  // The parse result is not checked until help and version are, so either one is honoured even
  // when parse returned false.
  const bool parsed = parser.parse(arguments);
  if (parser.isSet(help)) {
    request.action = ConvertRequest::Action::Help;
    return request;
  }
  if (parser.isSet(version)) {
    request.action = ConvertRequest::Action::Version;
    return request;
  }
  // Marks the request as an Error with the message and returns it, so each failed check ends with
  // a single return.
  auto refuse = [&](const QString& why) {
    request.action = ConvertRequest::Action::Error;
    request.error = why;
    return request;
  };
  if (!parsed) return refuse(parser.errorText());
  QStringList words = parser.positionalArguments();
  if (words.isEmpty()) return refuse(QStringLiteral("no MODE given"));
  // takeFirst removes the mode, so words holds only the inputs.
  const auto mode = modeNamed(words.takeFirst());
  if (!mode)
    return refuse(QStringLiteral("unknown MODE '%1'").arg(parser.positionalArguments()[0]));
  if (words.isEmpty()) return refuse(QStringLiteral("no INPUT given"));
  request.mode = *mode;
  const QDir here(currentFolder);
  // Relative names are joined onto currentFolder and absolute ones kept; cleanPath folds "." and
  // "..", so "../a.avi" from /home/u/clips gives /home/u/a.avi. Repeated names stay here; the
  // queue drops the duplicates that are still waiting.
  for (const QString& word : words) request.inputs << QDir::cleanPath(here.absoluteFilePath(word));
  if (parser.isSet(output)) {
    // Resolved like the inputs, and it must already be a directory; without -o the folder stays
    // empty, which puts outputs beside their inputs.
    request.folder = QDir::cleanPath(here.absoluteFilePath(parser.value(output)));
    if (!QFileInfo(request.folder).isDir())
      return refuse(QStringLiteral("'%1' is not a folder").arg(parser.value(output)));
  }
  request.overwrite = parser.isSet(overwrite);
  return request;
}

namespace {
QString clock(double seconds) {
  const long whole = std::lround(seconds);
  if (whole >= 3600)
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}
}  // namespace

QString progressLine(int percent, double speed, double secondsLeft, const QString& label,
                     int width) {
  // Clamping keeps filled between 0 and barWidth.
  percent = std::clamp(percent, 0, 100);
  const QString figures =
      QStringLiteral(" %1%  %2  %3 left  ")
          .arg(percent, 3)
          .arg(speed >= 0 ? QStringLiteral("%1x").arg(speed, 0, 'f', 1) : QStringLiteral("--x"))
          .arg(secondsLeft >= 0 ? clock(secondsLeft) : QStringLiteral("-:--"));
  // The bar takes what the figures and a short label leave, 10 to 30 wide.
  const int room = width - static_cast<int>(figures.size()) - 2;
  // Worked example: 42%, 2.3x and 12 s give figures 24 characters long; at width 79, room is
  // 79-24-2=53. A 14-character label leaves 39, which is clamped to 30. A label counts as at most
  // 24 here, so a long label cannot squeeze the bar below what the rest allows.
  const int barWidth = std::clamp(room - std::min<int>(static_cast<int>(label.size()), 24), 10, 30);
  // Integer division floors the result: 42% of a 30-wide bar fills 12.
  const int filled = barWidth * percent / 100;
  QString line = '[' + QString(filled, '#') + QString(barWidth - filled, '-') + ']' + figures;
  const int labelRoom = width - static_cast<int>(line.size());
  if (labelRoom > 3) {
    // A label that is too long keeps its tail behind "...", so it fills labelRoom exactly; with 3
    // or fewer columns left, no label is shown.
    line += label.size() <= labelRoom ? label : "..." + label.right(labelRoom - 3);
  }
  // Cuts the line when the width is too narrow for even the 10-wide bar plus the figures.
  return line.left(width);
}

}  // namespace reelvise
