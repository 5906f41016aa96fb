#pragma once
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace bw::gui {

// Pixels of a length in twips on a 96-dpi desktop (15 twips a pixel).
constexpr int twips(int value) { return (value + 7) / 15; }

// The pictures painted at build time beside the program (artwork/).
QString artworkPath(const QString& name);
QPixmap artwork(const QString& name);
// A toolbar button's picture: normal, disabled and hot (mouse over) images.
QIcon toolbarIcon(const QString& key);
// The program icon in every painted size.
QIcon programIcon();
// The help pages shipped beside the program.
QString helpFolder();
// "major.minor.revision" of this build.
QString programVersion();

}  // namespace bw::gui
