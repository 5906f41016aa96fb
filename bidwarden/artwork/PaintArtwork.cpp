// Paints BidWarden's pictures and synthesises its two sounds, so that every
// picture and sound the program ships is made here and reproducible.
//
//   bidwarden_artwork OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/artwork/*.png and OUTPUT_FOLDER/alert.wav,
// OUTPUT_FOLDER/woohoo.wav.
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Shared palette; kNavy is also the ink of every toolbar glyph and kGoldDark the rim of the hot
// variants.
const QColor kNavy(0x0f, 0x2b, 0x50);
const QColor kBlue(0x2f, 0x6f, 0xb8);
const QColor kDeepBlue(0x17, 0x3d, 0x6e);
const QColor kGold(0xe8, 0xb9, 0x4f);
const QColor kGoldDark(0xa8, 0x78, 0x22);
const QColor kRed(0xd2, 0x3a, 0x2a);
const QColor kGreen(0x2e, 0x9d, 0x4f);

// The program icon: the same shield, clock and gavel as icons/bidwarden.svg.
void paintShield(QPainter& p, const QRectF& box) {
  // save and restore bracket the scaling and the gavel's rotation, so the caller's painter comes
  // back unchanged.
  p.save();
  p.translate(box.topLeft());
  // All coordinates below are on a 256 x 256 grid scaled into box; e.g. a 16 px icon scales by
  // 16/256 = 0.0625.
  p.scale(box.width() / 256.0, box.height() / 256.0);
  p.setRenderHint(QPainter::Antialiasing);
  // The outer rim; the blue shield drawn next is the same outline inset, which leaves a gold
  // border.
  QPainterPath rim;
  rim.moveTo(128, 14);
  rim.lineTo(222, 44);
  rim.cubicTo(222, 132, 190, 200, 128, 242);
  rim.cubicTo(66, 200, 34, 132, 34, 44);
  rim.closeSubpath();
  QLinearGradient gold(0, 0, 0, 256);
  gold.setColorAt(0, QColor(0xf3, 0xd2, 0x7a));
  gold.setColorAt(1, QColor(0xc4, 0x91, 0x2d));
  p.fillPath(rim, gold);
  QPainterPath shield;
  shield.moveTo(128, 28);
  shield.lineTo(208, 54);
  shield.cubicTo(207, 130, 179, 189, 128, 226);
  shield.cubicTo(77, 189, 49, 130, 48, 54);
  shield.closeSubpath();
  QLinearGradient blue(0, 28, 0, 226);
  blue.setColorAt(0, kBlue);
  blue.setColorAt(1, kDeepBlue);
  p.fillPath(shield, blue);
  // Clock face centred at (128,112) with radius 50: four short ticks at top, right, bottom and
  // left, then two hands and a hub.
  QLinearGradient face(0, 62, 0, 162);
  face.setColorAt(0, Qt::white);
  face.setColorAt(1, QColor(0xdf, 0xe7, 0xf1));
  p.setPen(QPen(kNavy, 5));
  p.setBrush(face);
  p.drawEllipse(QPointF(128, 112), 50, 50);
  p.setPen(QPen(kNavy, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(128, 68), QPointF(128, 78));
  p.drawLine(QPointF(172, 112), QPointF(162, 112));
  p.drawLine(QPointF(128, 156), QPointF(128, 146));
  p.drawLine(QPointF(84, 112), QPointF(94, 112));
  p.setPen(QPen(kNavy, 7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(128, 112), QPointF(128, 84));
  p.setPen(QPen(kRed, 5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(128, 112), QPointF(150, 124));
  p.setPen(Qt::NoPen);
  p.setBrush(kNavy);
  p.drawEllipse(QPointF(128, 112), 6, 6);
  // Translate, rotate, translate back: this turns the gavel by -35 degrees about (128,186) rather
  // than about the origin.
  p.translate(128, 186);
  p.rotate(-35);
  p.translate(-128, -186);
  p.setPen(QPen(QColor(0x6b, 0x4a, 0x12), 3));
  p.setBrush(gold);
  p.drawRoundedRect(QRectF(94, 170, 56, 24), 6, 6);
  p.setPen(QPen(QColor(0x6b, 0x4a, 0x12), 2));
  p.setBrush(QColor(0x8a, 0x5a, 0x1c));
  p.drawRoundedRect(QRectF(146, 178, 52, 8), 4, 4);
  p.restore();
}

// Starts fully transparent, so everything outside the drawn shapes stays see-through in the PNG.
QImage blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// Reports on stderr and returns false instead of stopping, so main still attempts every other
// file.
bool save(const QImage& image, const QString& path) {
  if (!image.save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

// --- toolbar glyphs, drawn on a 24 x 24 grid -------------------------------

using Glyph = std::function<void(QPainter&, const QColor& ink, const QColor& accent)>;

// A sheet with its top-right corner cut: the outline runs from (14,2.5) to (19,7.5), and the two
// lines draw the fold.
void page(QPainter& p, const QColor& ink) {
  QPainterPath sheet;
  sheet.moveTo(5, 2.5);
  sheet.lineTo(14, 2.5);
  sheet.lineTo(19, 7.5);
  sheet.lineTo(19, 21.5);
  sheet.lineTo(5, 21.5);
  sheet.closeSubpath();
  p.setPen(QPen(ink, 1.3));
  p.setBrush(Qt::white);
  p.drawPath(sheet);
  p.drawLine(QPointF(14, 2.5), QPointF(14, 7.5));
  p.drawLine(QPointF(14, 7.5), QPointF(19, 7.5));
}

void star(QPainter& p, QPointF c, double r, const QColor& fill) {
  QPainterPath path;
  // Ten points at 36 degree steps, starting straight up, alternate between r and 0.45 r, which
  // gives a five-pointed star.
  for (int i = 0; i < 10; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double rr = (i % 2) ? r * 0.45 : r;
    const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    if (i == 0) path.moveTo(pt);
    else path.lineTo(pt);
  }
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawPath(path);
}

// Head and handle are drawn in a frame turned -40 degrees about the grid centre; the base line
// comes after restore, so it stays level.
void gavel(QPainter& p, const QColor& ink, const QColor& accent) {
  p.save();
  p.translate(12, 12);
  p.rotate(-40);
  p.setPen(QPen(ink, 1.2));
  p.setBrush(accent);
  p.drawRoundedRect(QRectF(-7, -9, 9, 6), 1.5, 1.5);
  p.setBrush(QColor(0x8a, 0x5a, 0x1c));
  p.drawRoundedRect(QRectF(-3.5, -3, 2.5, 12), 1, 1);
  p.restore();
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(11, 21), QPointF(21, 21));
}

// One hand 0.65 r straight up, the other to (0.5 r, 0.2 r), down and to the right of the centre.
void clockFace(QPainter& p, QPointF c, double r, const QColor& ink) {
  p.setPen(QPen(ink, 1.5));
  p.setBrush(Qt::white);
  p.drawEllipse(c, r, r);
  p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(c, QPointF(c.x(), c.y() - r * 0.65));
  p.drawLine(c, QPointF(c.x() + r * 0.5, c.y() + r * 0.2));
}

void roundArrow(QPainter& p, QPointF c, double r, const QColor& ink) {
  p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt arcs take sixteenths of a degree, counted anticlockwise from three o'clock: the arc starts
  // at 40 degrees and sweeps 280, leaving an 80 degree gap on the right.
  p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 40 * 16, 280 * 16);
  const double a = 40 * std::numbers::pi / 180;
  // The arrowhead sits at the arc's start point; y is subtracted because screen y grows downward.
  const QPointF tip(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
  QPainterPath head;
  head.moveTo(tip + QPointF(3.5, -1));
  head.lineTo(tip + QPointF(-1.5, -4.5));
  head.lineTo(tip + QPointF(-1, 2.5));
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(head);
}

// Each key names three output files in main: key.png, key-disabled.png and key-hot.png.
std::vector<std::pair<QString, Glyph>> toolbarGlyphs() {
  return {
      {"New",
       [](QPainter& p, const QColor& ink, const QColor&) {
         page(p, ink);
         // The star sits over the page's folded corner.
         star(p, QPointF(17.5, 6), 5.5, kGold);
       }},
      {"Open",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         p.setPen(QPen(ink, 1.2));
         // The back of the folder uses a lighter accent and the front flap the full accent.
         p.setBrush(accent.lighter(130));
         p.drawRoundedRect(QRectF(2.5, 5.5, 17, 14), 1.5, 1.5);
         QPainterPath flap;
         flap.moveTo(2.5, 19.5);
         flap.lineTo(6.5, 10.5);
         flap.lineTo(22, 10.5);
         flap.lineTo(18.5, 19.5);
         flap.closeSubpath();
         p.setBrush(accent);
         p.drawPath(flap);
       }},
      {"Save",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         p.setPen(QPen(ink, 1.2));
         p.setBrush(accent);
         // A body with a white strip along the top and a white panel near the bottom.
         p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(7, 3.5, 10, 6));
         p.drawRect(QRectF(6.5, 13, 11, 7.5));
       }},
      {"OpenAuction",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         p.setPen(QPen(ink, 1.3));
         p.setBrush(Qt::white);
         // A circle with an inner ellipse as a meridian and three horizontal lines.
         p.drawEllipse(QPointF(12, 12), 9, 9);
         p.setPen(QPen(accent, 1.1));
         p.drawLine(QPointF(3, 12), QPointF(21, 12));
         p.drawEllipse(QPointF(12, 12), 4, 9);
         p.drawLine(QPointF(5, 7.5), QPointF(19, 7.5));
         p.drawLine(QPointF(5, 16.5), QPointF(19, 16.5));
       }},
      {"Delete",
       [](QPainter& p, const QColor&, const QColor&) {
         // Ignores ink and accent and is always drawn red.
         p.setPen(QPen(kRed, 3.2, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
       }},
      {"UpdateRow",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         p.setPen(QPen(ink, 1.1));
         p.setBrush(Qt::white);
         p.drawRect(QRectF(2.5, 3.5, 19, 17));
         // The middle band is tinted to mark one row, with a green round arrow over the lower
         // right.
         p.setBrush(accent.lighter(150));
         p.drawRect(QRectF(2.5, 9.5, 19, 5));
         roundArrow(p, QPointF(16, 16), 4.5, kGreen);
       }},
      {"Bid", [](QPainter& p, const QColor& ink, const QColor&) { gavel(p, ink, kGold); }},
      {"CancelBid",
       [](QPainter& p, const QColor& ink, const QColor&) {
         // The Bid gavel with a red circle and slash drawn over it.
         gavel(p, ink, kGold);
         p.setPen(QPen(kRed, 2.4, Qt::SolidLine, Qt::RoundCap));
         p.setBrush(Qt::NoBrush);
         p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
         p.drawLine(QPointF(5.5, 18.5), QPointF(18.5, 5.5));
       }},
      {"BidStatus", [](QPainter& p, const QColor& ink,
                       const QColor&) { clockFace(p, QPointF(12, 12), 9, ink); }},
      {"ProfitTracking",
       [](QPainter& p, const QColor& ink, const QColor&) {
         // Three green bars rising left to right over a base line.
         p.setPen(Qt::NoPen);
         p.setBrush(kGreen);
         p.drawRect(QRectF(4, 14, 4, 7));
         p.drawRect(QRectF(10, 10, 4, 11));
         p.drawRect(QRectF(16, 5, 4, 16));
         p.setPen(QPen(ink, 1.2));
         p.drawLine(QPointF(2.5, 21.5), QPointF(21.5, 21.5));
       }},
      {"Notes",
       [](QPainter& p, const QColor& ink, const QColor&) {
         p.setPen(QPen(ink, 1.2));
         p.setBrush(QColor(0xff, 0xe8, 0x7c));
         p.drawRect(QRectF(4.5, 3.5, 15, 17));
         p.setPen(QPen(ink.lighter(160), 1));
         // Three ruled lines at fixed heights across the note.
         for (double y : {8.0, 11.5, 15.0}) p.drawLine(QPointF(7, y), QPointF(17, y));
       }},
      {"MassAddEbay",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         // Drawn back to front from i = 2, so the white front sheet (i = 0) ends up on top; each
         // sheet is shifted 2.5 right and down.
         for (int i = 2; i >= 0; --i) {
           p.setPen(QPen(ink, 1.1));
           p.setBrush(i == 0 ? Qt::white : accent.lighter(170));
           p.drawRect(QRectF(3.5 + i * 2.5, 3.5 + i * 2.5, 12, 12).translated(0, 0));
         }
         // A green plus sign over the lower right.
         p.setPen(QPen(kGreen, 2.6, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(18, 13), QPointF(18, 22));
         p.drawLine(QPointF(13.5, 17.5), QPointF(22.5, 17.5));
       }},
      {"Stop",
       [](QPainter& p, const QColor& ink, const QColor&) {
         QPolygonF octagon;
         for (int i = 0; i < 8; ++i) {
           // Angles are offset by half a step (22.5 degrees), so the octagon has flat top, bottom
           // and sides.
           const double a = (i + 0.5) * std::numbers::pi / 4;
           octagon << QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
         }
         p.setPen(QPen(ink, 1.1));
         p.setBrush(kRed);
         p.drawPolygon(octagon);
         p.setPen(Qt::NoPen);
         p.setBrush(Qt::white);
         p.drawRect(QRectF(6.5, 10.5, 11, 3));
       }},
      {"Synch",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         // A smaller clock with the round arrow drawn around it in the accent colour.
         clockFace(p, QPointF(12, 12), 6.5, ink);
         roundArrow(p, QPointF(12, 12), 10, accent);
       }},
      {"Update",
       [](QPainter& p, const QColor& ink, const QColor&) {
         p.setPen(QPen(ink, 1.2));
         p.setBrush(kGreen);
         QPainterPath arrow;
         // A down-pointing arrow: the shaft runs from y 3 to y 12 and the head ends at the tip
         // (12,21).
         arrow.moveTo(12, 21);
         arrow.lineTo(4, 12);
         arrow.lineTo(9, 12);
         arrow.lineTo(9, 3);
         arrow.lineTo(15, 3);
         arrow.lineTo(15, 12);
         arrow.lineTo(20, 12);
         arrow.closeSubpath();
         p.drawPath(arrow);
       }},
      {"Options",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         p.setPen(QPen(ink, 1.2));
         p.setBrush(accent);
         QPainterPath cog;
         // Sixteen points at 22.5 degree steps alternate between radius 9.5 and 7, which gives
         // eight teeth; the white hole is drawn on top.
         for (int i = 0; i < 16; ++i) {
           const double a = i * std::numbers::pi / 8;
           const double r = (i % 2) ? 7.0 : 9.5;
           const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
           if (i == 0) cog.moveTo(pt);
           else cog.lineTo(pt);
         }
         cog.closeSubpath();
         p.drawPath(cog);
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(12, 12), 3, 3);
       }},
      {"Help",
       [](QPainter& p, const QColor& ink, const QColor& accent) {
         p.setPen(QPen(ink, 1.2));
         p.setBrush(accent);
         p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
         // The font is requested by family name; Qt matches it against the fonts that are
         // installed.
         QFont font(QStringLiteral("DejaVu Sans"));
         font.setBold(true);
         font.setPixelSize(14);
         p.setFont(font);
         p.setPen(Qt::white);
         p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("?"));
       }},
  };
}

// Each glyph gets a fresh 24 x 24 transparent image; the hot variant paints a rounded, gold-edged
// backdrop first, so the glyph lies over it.
QImage paintGlyph(const Glyph& glyph, const QColor& ink, const QColor& accent, bool hot) {
  QImage image = blank(24, 24);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  if (hot) {
    QLinearGradient glow(0, 0, 0, 24);
    glow.setColorAt(0, QColor(0xff, 0xf4, 0xd0));
    glow.setColorAt(1, QColor(0xf5, 0xd8, 0x8a));
    p.setPen(QPen(kGoldDark, 1));
    p.setBrush(glow);
    p.drawRoundedRect(QRectF(0.5, 0.5, 23, 23), 4, 4);
  }
  glyph(p, ink, accent);
  return image;
}

// Converts to non-premultiplied ARGB so colour and alpha can be rewritten separately. Grey is 150
// plus a quarter of the pixel's grey, so black becomes 150 and white 213; alpha drops to two
// thirds, e.g. 255 to 170.
QImage greyed(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int grey = 150 + qGray(line[x]) / 4;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 3);
    }
  }
  return out;
}

// --- larger pictures --------------------------------------------------------

QImage paintIcon(int size) {
  // The shield fills the whole square; main calls this once for each icon size.
  QImage image = blank(size, size);
  QPainter p(&image);
  paintShield(p, QRectF(0, 0, size, size));
  return image;
}

// A 15 x 15 note with its lower-right corner cut off, and three lines, the last one shorter.
QImage paintNotesIcon() {
  QImage image = blank(15, 15);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x8a, 0x6d, 0x10), 1));
  p.setBrush(QColor(0xff, 0xe0, 0x5c));
  QPainterPath note;
  note.moveTo(1.5, 1.5);
  note.lineTo(13.5, 1.5);
  note.lineTo(13.5, 9.5);
  note.lineTo(9.5, 13.5);
  note.lineTo(1.5, 13.5);
  note.closeSubpath();
  p.drawPath(note);
  p.setPen(QPen(QColor(0x8a, 0x6d, 0x10), 0.9));
  p.drawLine(QPointF(4, 5), QPointF(11, 5));
  p.drawLine(QPointF(4, 8), QPointF(11, 8));
  p.drawLine(QPointF(4, 11), QPointF(8, 11));
  return image;
}

// A round badge with a mark, for the alert (bell) and close warning (!).
QImage paintBadge(const QColor& top, const QColor& bottom,
                  const std::function<void(QPainter&)>& mark) {
  // A 64 px disc with an edge darkened from the bottom colour and a translucent white oval near
  // the top; the caller's mark is painted last, on top.
  QImage image = blank(64, 64);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 0, 0, 64);
  fill.setColorAt(0, top);
  fill.setColorAt(1, bottom);
  p.setPen(QPen(bottom.darker(140), 2));
  p.setBrush(fill);
  p.drawEllipse(QRectF(3, 3, 58, 58));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 50));
  p.drawEllipse(QRectF(10, 6, 44, 24));
  mark(p);
  return image;
}

QImage paintAlertPicture() {
  // A bell outline with the round clapper below it.
  return paintBadge(QColor(0xf7, 0xc9, 0x4a), QColor(0xd9, 0x8a, 0x12), [](QPainter& p) {
    QPainterPath bell;
    bell.moveTo(32, 14);
    bell.cubicTo(22, 14, 21, 24, 21, 32);
    bell.cubicTo(21, 38, 17, 42, 16, 44);
    bell.lineTo(48, 44);
    bell.cubicTo(47, 42, 43, 38, 43, 32);
    bell.cubicTo(43, 24, 42, 14, 32, 14);
    p.setPen(QPen(QColor(0x6b, 0x42, 0x05), 2));
    p.setBrush(Qt::white);
    p.drawPath(bell);
    p.drawEllipse(QPointF(32, 48), 4, 4);
  });
}

QImage paintCloseWarningPicture() {
  // An exclamation mark: a rounded bar above a dot.
  return paintBadge(QColor(0xf0, 0x6b, 0x4f), QColor(0xb0, 0x25, 0x18), [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(28, 13, 8, 26), 4, 4);
    p.drawEllipse(QPointF(32, 48), 4.5, 4.5);
  });
}

QImage paintSplashLogo() {
  // A 470 x 150 logo: the shield on the left, and to its right the title, the TM mark, a gold rule
  // and a two-line tagline.
  QImage image = blank(470, 150);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  paintShield(p, QRectF(6, 7, 136, 136));
  QFont title(QStringLiteral("DejaVu Serif"));
  title.setPixelSize(44);
  title.setBold(true);
  title.setItalic(true);
  p.setFont(title);
  p.setPen(kNavy);
  QRectF name;
  // name receives the rectangle the title actually occupied, so the mark can be placed after its
  // last letter.
  p.drawText(QRectF(150, 22, 320, 60), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Bid Warden"), &name);
  QFont mark(QStringLiteral("DejaVu Sans"));
  mark.setPixelSize(11);
  mark.setBold(true);
  p.setFont(mark);
  // The x position is capped at 450, so a wide title font cannot push the mark off the image.
  p.drawText(QPointF(std::min(name.right() + 2, 470.0 - 20), name.top() + 16),
             QStringLiteral("TM"));
  QFont tag(QStringLiteral("DejaVu Sans"));
  tag.setPixelSize(15);
  p.setFont(tag);
  p.setPen(QColor(0x4a, 0x5a, 0x70));
  p.drawText(QRectF(153, 80, 270, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Auction tracking and"));
  p.drawText(QRectF(153, 100, 270, 22), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("bid sniping"));
  // The gold rule at y 76 is drawn last and lies between the title and the tagline.
  p.setPen(QPen(kGold, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(153, 76), QPointF(440, 76));
  return image;
}

// --- sounds ---------------------------------------------------------------

struct Note {
  double frequency;  // Hz
  double start;      // s
  double length;     // s
};

// 16-bit mono PCM at 22050 Hz: each note a sine with two soft overtones
// and a bell-like decay, so the sounds are clear without being harsh.
QByteArray synthesise(const std::vector<Note>& notes, double seconds) {
  constexpr int rate = 22050;
  // The length truncates: 0.7 s gives 15435 samples and 1.35 s gives 29767.
  const int samples = static_cast<int>(seconds * rate);
  std::vector<double> mix(samples, 0.0);
  for (const Note& n : notes) {
    const int first = static_cast<int>(n.start * rate);
    const int count = static_cast<int>(n.length * rate);
    // A note that runs past the end is cut off; the buffer never grows.
    for (int i = 0; i < count && first + i < samples; ++i) {
      const double t = static_cast<double>(i) / rate;
      // The attack rises linearly to 1 over the first 8 ms (about 176 samples); the decay falls to
      // e^-4, under 2 per cent, by the end of the note.
      const double attack = std::min(1.0, t / 0.008);
      const double decay = std::exp(-t * 4.0 / n.length);
      const double w = 2 * std::numbers::pi * n.frequency * t;
      // Overlapping notes add together, so the mix can exceed 1 before it is normalised.
      mix[first + i] +=
          attack * decay * (std::sin(w) + 0.35 * std::sin(2 * w) + 0.12 * std::sin(3 * w));
    }
  }
  // The peak starts at a tiny positive value, so silent input does not divide by zero.
  double peak = 1e-9;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  QByteArray pcm(samples * 2, '\0');
  for (int i = 0; i < samples; ++i) {
    // Normalised so the loudest sample lands at 0.7 of full scale, about 22937.
    const auto value = static_cast<qint16>(std::lround(mix[i] / peak * 0.7 * 32767));
    qToLittleEndian<qint16>(value, pcm.data() + 2 * i);
  }
  QByteArray wav;
  auto put32 = [&wav](quint32 v) {
    char b[4];
    qToLittleEndian<quint32>(v, b);
    wav.append(b, 4);
  };
  auto put16 = [&wav](quint16 v) {
    char b[2];
    qToLittleEndian<quint16>(v, b);
    wav.append(b, 2);
  };
  // The 44-byte header: RIFF size is 36 plus the data size, then a 16-byte fmt chunk with format 1
  // (PCM), one channel, the rate, a byte rate of rate * 2, block align 2 and 16 bits. For the
  // alert this is 30870 data bytes and a RIFF size of 30906.
  wav.append("RIFF");
  put32(36 + pcm.size());
  wav.append("WAVEfmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(rate);
  put32(rate * 2);
  put16(2);
  put16(16);
  wav.append("data");
  put32(pcm.size());
  wav.append(pcm);
  return wav;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  // A short write fails just as an open failure does.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // The application object is created before any painting, because QFont and text drawing need
  // one; it is created even when the arguments are wrong.
  QGuiApplication app(argc, argv);
  // Exit code 2 means bad usage; 1 means the folder could not be made or at least one file failed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: bidwarden_artwork OUTPUT_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString art = out + QStringLiteral("/artwork");
  // mkpath creates artwork and artwork/toolbar in one call, along with OUTPUT_FOLDER itself, where
  // the sounds are written.
  if (!QDir().mkpath(art + QStringLiteral("/toolbar"))) return 1;

  // Results are combined with &=, so every file is still attempted after a failure and the exit
  // code still reports it.
  bool ok = true;
  const QColor ink = kNavy;
  // One accent serves every glyph; glyphs that ignore it use fixed palette colours.
  const QColor accent(0x5b, 0x8f, 0xd0);
  for (const auto& [key, glyph] : toolbarGlyphs()) {
    const QImage normal = paintGlyph(glyph, ink, accent, false);
    ok &= save(normal, art + "/toolbar/" + key + ".png");
    // The disabled image is derived from the normal one rather than painted again.
    ok &= save(greyed(normal), art + "/toolbar/" + key + "-disabled.png");
    ok &= save(paintGlyph(glyph, ink, accent, true), art + "/toolbar/" + key + "-hot.png");
  }
  for (int size : {16, 32, 48, 64, 128, 256})
    ok &= save(paintIcon(size), art + QStringLiteral("/bidwarden-%1.png").arg(size));
  ok &= save(paintNotesIcon(), art + QStringLiteral("/notes.png"));
  ok &= save(paintAlertPicture(), art + QStringLiteral("/alert.png"));
  ok &= save(paintCloseWarningPicture(), art + QStringLiteral("/closewarning.png"));
  ok &= save(paintSplashLogo(), art + QStringLiteral("/splash.png"));

  // Bid change: two quick rising chimes. Winner: a bright rising arpeggio.
  ok &= writeFile(out + QStringLiteral("/alert.wav"),
                  synthesise({{880.0, 0.0, 0.35}, {1174.66, 0.14, 0.5}}, 0.7));
  // The last two notes start together at 0.36 s and ring for 0.9 s, ending at 1.26 s, inside the
  // 1.35 s length.
  ok &= writeFile(out + QStringLiteral("/woohoo.wav"), synthesise({{523.25, 0.0, 0.3},
                                                                   {659.25, 0.12, 0.3},
                                                                   {783.99, 0.24, 0.3},
                                                                   {1046.5, 0.36, 0.9},
                                                                   {783.99, 0.36, 0.9}},
                                                                  1.35));
  return ok ? 0 : 1;
}
