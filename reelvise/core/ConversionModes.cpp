/*
 * Holds the table of conversion modes and the helpers the conversion dialog and the queue use.
 * findConversionMode maps a mode number to its title, file-dialog filters and default extension.
 * fileDialogFilter turns description|pattern pairs into a QFileDialog filter. proposedOutputName
 * appends an extension to the whole input name: the classic modes pick it by title prefix, and
 * modes from 200 up use defaultExtension. centredTopLeft centres one rectangle on another.
 */
#include "core/ConversionModes.h"

#include <QStringList>

std::optional<ConversionMode> findConversionMode(int mode) {
  const QString aviOpen = QStringLiteral("*.avi|*.avi|*.*|*.*");
  const QString mpgSave = QStringLiteral("*.mpg|*.mpg|*.*|*.*");
  const QString allOpen = QStringLiteral("*.*|*.*");
  const QString aviSave = QStringLiteral("*.avi|*.avi|*.*|*.*");
  switch (mode) {
    case 0: return ConversionMode{0, "AVI to MPG1", aviOpen, mpgSave, "mpg"};
    case 1: return ConversionMode{1, "AVI to VCD", aviOpen, mpgSave, "mpg"};
    case 2: return ConversionMode{2, "AVI to MPG2", aviOpen, mpgSave, "mpg"};
    case 3: return ConversionMode{3, "AVI to SVCD", aviOpen, mpgSave, "mpg"};
    case 4: return ConversionMode{4, "AVI to DVD", aviOpen, mpgSave, "mpg"};
    case 100: return ConversionMode{100, "ALL to AVI", allOpen, aviSave, "avi"};
    case 101: return ConversionMode{101, "ALL to DivX", allOpen, aviSave, "avi"};
    case 200:
      return ConversionMode{200, "ALL to MP4 (H.264)", allOpen, "*.mp4|*.mp4|*.*|*.*", "mp4"};
    case 201:
      return ConversionMode{201, "ALL to MKV (H.265)", allOpen, "*.mkv|*.mkv|*.*|*.*", "mkv"};
    case 202:
      return ConversionMode{202, "ALL to WebM (AV1)", allOpen, "*.webm|*.webm|*.*|*.*", "webm"};
    default: return std::nullopt;
  }
}

// Pairs are read two at a time and an odd last piece is dropped; an empty string gives an empty
// filter. A ';' inside a pattern becomes a space, so "*.mpg;*.mpeg" shows as "*.mpg *.mpeg".
QString fileDialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(';', ' '));
  return filters.join(QStringLiteral(";;"));
}

std::optional<QString> proposedOutputName(const QString& title, const QString& inputText,
                                          bool inputExists) {
  // Only the first three characters of the title decide: "AVI to VCD" turns "a.avi" into
  // "a.avi.mpg", and "ALL to DivX" turns "b.mov" into "b.mov.avi".
  if (!inputExists) return std::nullopt;
  const QString prefix = title.left(3);
  if (prefix.compare(QLatin1String("AVI"), Qt::CaseInsensitive) == 0) return inputText + ".mpg";
  if (prefix.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) return inputText + ".avi";
  return std::nullopt;
}

std::optional<QString> proposedOutputName(const ConversionMode& mode, const QString& inputText,
                                          bool inputExists) {
  // Modes from 200 up append their own extension: "clip.mov" under mode 200 gives "clip.mov.mp4".
  if (!isTodaysMode(mode.mode)) return proposedOutputName(mode.title, inputText, inputExists);
  if (!inputExists) return std::nullopt;
  return inputText + '.' + mode.defaultExtension;
}

// Each half is truncated separately: a 101x101 outer at 0,0 with a 50x50 inner gives 50-25 = 25 on
// both axes.
QPoint centredTopLeft(const QRect& outer, const QSize& inner) {
  return {outer.left() + outer.width() / 2 - inner.width() / 2,
          outer.top() + outer.height() / 2 - inner.height() / 2};
}
