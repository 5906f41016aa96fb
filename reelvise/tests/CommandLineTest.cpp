// The arguments of Reelvise and of reelvise-convert, and the terminal's bar.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/CommandLine.h"
#include "convert/ConvertArguments.h"
#include "encodery.h"

namespace {

using reelvise::CommandLine;
using reelvise::ConvertRequest;

// One parser input, with the action and the absolute file list expected back.
struct ReelviseCase {
  QStringList arguments;  // after the program's name
  CommandLine::Action action;
  QStringList files;
};

TEST(ReelviseArguments, AskForHelpVersionOrFilesToQueue) {
  using A = CommandLine::Action;
  // Files resolve against the base folder "/home/u", so "../c.webm" becomes "/home/c.webm" and
  // absolute paths stay as they are. After "--", a name beginning with '-' is a file. An unknown
  // option gives Error yet still collects the files.
  const ReelviseCase cases[] = {
      {{}, A::Run, {}},
      {{"--help"}, A::Help, {}},
      {{"-h"}, A::Help, {}},
      {{"--version"}, A::Version, {}},
      {{"a.avi", "/v/b.mp4"}, A::Run, {"/home/u/a.avi", "/v/b.mp4"}},
      {{"--", "-odd.mkv"}, A::Run, {"/home/u/-odd.mkv"}},
      {{"../c.webm"}, A::Run, {"/home/c.webm"}},
      {{"--frobnicate", "a.avi"}, A::Error, {"/home/u/a.avi"}},
      // Help wins over what is wrong or still Qt's (before QApplication has
      // taken its options out).
      {{"-platform", "offscreen", "--help"}, A::Help, {"/home/u/offscreen"}},
  };
  for (const ReelviseCase& c : cases) {
    const CommandLine line =
        reelvise::parseCommandLine(QStringList{"Reelvise"} + c.arguments, "/home/u");
    const QString shown = c.arguments.join(' ');
    EXPECT_EQ(line.action, c.action) << shown.toStdString();
    EXPECT_EQ(line.files, c.files) << shown.toStdString();
    // The error text is set exactly when the action is Error.
    EXPECT_EQ(line.error.isEmpty(), c.action != A::Error) << shown.toStdString();
  }
}

// All three answers write to the same temporary file, so the help text comes first and the version
// line last.
TEST(ReelviseArguments, HelpAndVersionAnswerWithoutAWindow) {
  char program[] = "Reelvise";
  char help[] = "--help";
  char version[] = "--version";
  char file[] = "clip.mp4";
  std::FILE* out = std::tmpfile();
  char* withHelp[] = {program, file, help};
  // 0 is the exit status for an answered option, even when a file name comes before --help.
  EXPECT_EQ(reelvise::answerInformationOptions(3, withHelp, out), 0);
  char* withVersion[] = {program, version};
  EXPECT_EQ(reelvise::answerInformationOptions(2, withVersion, out), 0);
  char* withFile[] = {program, file};
  // Without help or version the result is nullopt, and the output still ends with the version
  // line, so nothing is printed.
  EXPECT_EQ(reelvise::answerInformationOptions(2, withFile, out), std::nullopt);
  // Rewinds to the start so that what was written can be read back.
  std::rewind(out);
  char text[4096] = {};
  const size_t read = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  const QString printed = QString::fromUtf8(text, static_cast<qsizetype>(read));
  EXPECT_TRUE(printed.startsWith("usage: Reelvise [--help] [--version] [Qt options] [FILE...]"));
  // The output must end with the version, given as three dot-separated numbers on its own line.
  EXPECT_TRUE(printed.contains(QRegularExpression("\nReelvise \\d+\\.\\d+\\.\\d+\n$")));
}

struct ConvertCase {
  QStringList arguments;
  ConvertRequest::Action action;
  int mode;
  QStringList inputs;
  QString error;
};

TEST(ConvertArguments, ReadModeInputsAndFolder) {
  // The temporary folder gives -o a folder that exists, which the parser checks.
  QTemporaryDir dir;
  using A = ConvertRequest::Action;
  const QString out = dir.path();
  // Mode names match regardless of case ("WebM"), and -o may come before the mode. Error texts are
  // compared word for word, and a help request after a mode still wins.
  const ConvertCase cases[] = {
      {{"mp4", "a.mov"}, A::Run, ENCODERY_MODE_MP4, {"/w/a.mov"}, {}},
      {{"WebM", "a.mov", "/v/b.avi"}, A::Run, ENCODERY_MODE_WEBM, {"/w/a.mov", "/v/b.avi"}, {}},
      {{"mkv", "a.mov", "-o", out}, A::Run, ENCODERY_MODE_MKV, {"/w/a.mov"}, {}},
      {{"-o", out, "dvd", "a.avi"}, A::Run, ENCODERY_MODE_DVD, {"/w/a.avi"}, {}},
      {{"mpeg1", "a.avi"}, A::Run, ENCODERY_MODE_MPEG1, {"/w/a.avi"}, {}},
      {{"divx", "a.avi", "--overwrite"}, A::Run, ENCODERY_MODE_DIVX, {"/w/a.avi"}, {}},
      {{}, A::Error, -1, {}, "no MODE given"},
      {{"mp3", "a.mov"}, A::Error, -1, {}, "unknown MODE 'mp3'"},
      {{"mp4"}, A::Error, -1, {}, "no INPUT given"},
      {{"mp4", "a.mov", "-o", "/nonexistent/folder"},
       A::Error,
       -1,
       {},
       "'/nonexistent/folder' is not a folder"},
      {{"mp4", "a.mov", "-o"}, A::Error, -1, {}, "Missing value after '-o'."},
      {{"mp4", "a.mov", "--fast"}, A::Error, -1, {}, "Unknown option 'fast'."},
      {{"mp4", "--help"}, A::Help, -1, {}, {}},
      {{"--version"}, A::Version, -1, {}, {}},
  };
  for (const ConvertCase& c : cases) {
    const ConvertRequest request =
        reelvise::parseConvertArguments(QStringList{"reelvise-convert"} + c.arguments, "/w");
    const std::string shown = c.arguments.join(' ').toStdString();
    EXPECT_EQ(request.action, c.action) << shown;
    EXPECT_EQ(request.error, c.error) << shown;
    // Only a Run request carries a mode, inputs, folder and overwrite flag worth checking.
    if (c.action != A::Run) continue;
    EXPECT_EQ(request.mode, c.mode) << shown;
    EXPECT_EQ(request.inputs, c.inputs) << shown;
    // A folder is expected only when -o was given.
    EXPECT_EQ(request.folder, c.arguments.contains("-o") ? out : QString()) << shown;
    EXPECT_EQ(request.overwrite, c.arguments.contains("--overwrite")) << shown;
  }
}

TEST(TerminalBar, ShowsPercentSpeedAndTimeLeftWithinTheWidth) {
  struct Row {
    int percent;
    double speed, left;
    int width;
    QString line;
  };
  // At width 79 the bar has 30 cells: 42% gives 12 cells (12.6 cut down) and 50% gives 15. An
  // unknown speed and time left (-1) show as "--x" and "-:--", 3725 seconds shows as 1:02:05, and
  // speed keeps one decimal. At width 44 the bar has 10 cells, and the label keeps only its end
  // after "...", so the line is exactly 44 characters.
  const Row rows[] = {
      {42, 2.34, 12, 79, "[############------------------]  42%  2.3x  0:12 left  clip.mp4 (1/3)"},
      {0, -1, -1, 79, "[------------------------------]   0%  --x  -:-- left  clip.mp4 (1/3)"},
      {100, 1, 0, 79, "[##############################] 100%  1.0x  0:00 left  clip.mp4 (1/3)"},
      {50, 0.5, 3725, 79,
       "[###############---------------]  50%  0.5x  1:02:05 left  clip.mp4 (1/3)"},
      // A narrow terminal: a shorter bar, and the label's end.
      {42, 2.34, 12, 44, "[####------]  42%  2.3x  0:12 left  ...(1/3)"},
  };
  for (const Row& row : rows) {
    const QString line =
        reelvise::progressLine(row.percent, row.speed, row.left, "clip.mp4 (1/3)", row.width);
    EXPECT_EQ(line.toStdString(), row.line.toStdString()) << row.percent << " " << row.width;
    // The line never exceeds the width it is given.
    EXPECT_LE(line.size(), row.width);
  }
}

}  // namespace
