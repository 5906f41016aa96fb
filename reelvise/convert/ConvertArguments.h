#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace reelvise {

// What reelvise-convert's arguments ask for.
struct ConvertRequest {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  int mode = -1;
  QStringList inputs;  // absolute, in the given order
  QString folder;      // -o: where the outputs go ("": beside each input)
  bool overwrite = false;
  QString error;
};

// MODE's engine mode: mp4, mkv, webm, avi, divx, mpeg1, mpeg2, vcd, svcd,
// dvd (case ignored).
std::optional<int> modeNamed(const QString& name);

// Reads the arguments (the program's name first); relative names are taken
// from `currentFolder`.
ConvertRequest parseConvertArguments(const QStringList& arguments, const QString& currentFolder);

extern const char* const kConvertHelp;

// The terminal's one-line bar, `width` characters at most:
//   "[######--------]  42%  2.3x  0:12 left  clip.mp4 (1/3)"
// speed: media seconds per second (< 0: unknown); secondsLeft < 0: unknown.
QString progressLine(int percent, double speed, double secondsLeft, const QString& label,
                     int width);

}  // namespace reelvise
