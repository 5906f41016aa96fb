/*
 * Loads a skin: the face picture, the button pictures listed in skin.ini's Controls section, and
 * the window shape built from the face. Each button picture is a strip of four equal frames, cut
 * into an ImageList with key-coloured pixels made transparent. Without a readable face, load
 * returns false and leaves the previous look untouched.
 */
#include "core/SkinLook.h"

#include <QFileInfo>

#include "common/ProfileFile.h"

namespace reelvise {

namespace {

constexpr int kPartChars = 79;
constexpr int kSectionBufferChars = 10000;
constexpr int kMaxControlLines = 1000;
constexpr int kFramesPerStrip = 4;

QImage readPicture(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    return {};
  }
  return QImage(path);
}

}  // namespace

// Reads an optional sign and the digits after leading blanks within the first 79 characters; e.g.
// "  -42px" gives -42, "abc" gives 0, "99999999" gives 1000000.
int leadingDecimal(QStringView text) {
  text = text.left(kPartChars);
  qsizetype i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
    ++i;
  }
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    // Positions far off any screen are no use; clamping keeps the value sane.
    if (value > 1'000'000) {
      value = 1'000'000;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<SkinControlLine> parseControlLine(const QString& line) {
  // A line "3=120,45" yields number 3, x 120, y 45; a line without "=" or without a comma after it
  // is skipped by the caller.
  const qsizetype eq = line.indexOf(u'=');
  if (eq < 0) {
    return std::nullopt;
  }
  const qsizetype comma = line.indexOf(u',', eq + 1);
  if (comma < 0) {
    return std::nullopt;
  }
  const QStringView view(line);
  return SkinControlLine{leadingDecimal(view.left(eq)),
                         leadingDecimal(view.mid(eq + 1, comma - eq - 1)),
                         leadingDecimal(view.mid(comma + 1))};
}

QString controlPicturePath(const QString& skinFolder, int number) {
  // Button 11's picture is read from ctrl12.bmp; every other number uses its own file name.
  const int fileNumber = number == 11 ? 12 : number;
  return skinFolder + "//ctrl" + QString::number(fileNumber) + ".bmp";
}

void ImageList::addStrip(const QImage& strip) {
  // Integer division drops leftover columns: a 130-wide strip gives four 32-wide frames, and
  // strips under four pixels wide are ignored.
  const int width = strip.width() / kFramesPerStrip;
  if (width <= 0 || strip.height() <= 0) {
    return;
  }
  QImage keyed = strip.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < keyed.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
    for (int x = 0; x < keyed.width(); ++x) {
      // The pixel's alpha is forced to opaque before comparing, so the stored alpha does not
      // affect the match; matching pixels become fully transparent.
      if ((row[x] | 0xFF000000) == kSkinKeyColour) {
        row[x] = 0;
      }
    }
  }
  for (int i = 0; i < kFramesPerStrip; ++i) {
    images_.append(keyed.copy(i * width, 0, width, keyed.height()));
  }
}

SkinLook::SkinLook(ShapeBuilder shapeBuilder) : shapeBuilder_(shapeBuilder) {}

bool SkinLook::load(const QString& skinFolder) {
  const QImage face = readPicture(skinFolder + "//face.bmp");
  if (face.isNull()) {
    return false;
  }
  face_ = face;

  QStringList lines =
      common::ProfileFile(skinFolder + "//skin.ini").readSection("Controls", kSectionBufferChars);
  if (lines.size() > kMaxControlLines) {
    lines.resize(kMaxControlLines);
  }

  // Images are cleared first, so buttons missing from the new skin have no frames, though their
  // size, position and transparent flag stay from the previous skin.
  for (SkinButton& button : buttons_) {
    button.images.clear();
  }

  for (const QString& line : lines) {
    const std::optional<SkinControlLine> control = parseControlLine(line);
    if (!control || control->number < 1 || control->number > kSkinButtonCount) {
      continue;
    }
    const QImage picture = readPicture(controlPicturePath(skinFolder, control->number));
    if (picture.isNull()) {
      continue;
    }
    // A number listed twice overwrites size and position but appends frames, e.g. two lines for
    // button 3 leave eight images.
    SkinButton& button = buttons_.at(control->number - 1);
    button.size = QSize(picture.width() / 4, picture.height());
    button.images.addStrip(picture);
    button.position = QPoint(control->x, control->y);
    button.transparent = true;
  }

  shape_ = shapeBuilder_(face_);
  return true;
}

}  // namespace reelvise
