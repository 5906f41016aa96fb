#pragma once
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace reelvise {

// What Reelvise's arguments ask for.
struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  QStringList files;  // FILE...: absolute, in the given order
  QString error;      // of Action::Error
};

// Reads the arguments (the program's name first).  Qt's own options
// (-platform, -display, ...) are to be taken out first, as QApplication
// does; relative file names are taken from `currentFolder`.
CommandLine parseCommandLine(const QStringList& arguments, const QString& currentFolder);

// Answers --version and --help on `out` before any window or display is
// needed; returns the exit code then, nothing for an ordinary start.
std::optional<int> answerInformationOptions(int argc, char** argv, std::FILE* out);

}  // namespace reelvise
