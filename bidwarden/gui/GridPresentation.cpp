/*
 * A proxy that passes the auctions model through unchanged except for the display roles. For each
 * cell it reads the model's own bold, background colour, text colour and notes roles, and answers
 * Qt's font, background, foreground and decoration roles from them. Every other role goes straight
 * to the source model. Headings always use the given font in bold.
 */
#include "gui/GridPresentation.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <utility>

#include "Artwork.h"
#include "mainwindow/AuctionsGridModel.h"

namespace bw::gui {

namespace {

// The stored colour has red in the low byte, then green, then blue: 0x0000FF gives pure red and
// 0xFF0000 gives pure blue.
QColor fromWindowsRgb(int rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

}  // namespace

GridPresentation::GridPresentation(QFont font, QObject* parent)
    : QIdentityProxyModel(parent), font_(std::move(font)) {
  notesIcon_ = QIcon(artwork(QStringLiteral("notes.png")));
}

QVariant GridPresentation::data(const QModelIndex& index, int role) const {
  switch (role) {
    case Qt::FontRole: {
      QFont font = font_;
      font.setBold(QIdentityProxyModel::data(index, AuctionsGridModel::BoldRole).toBool());
      return font;
    }
    case Qt::BackgroundRole: {
      const QVariant rgb = QIdentityProxyModel::data(index, AuctionsGridModel::BackgroundRgbRole);
      // A cell with no stored colour is painted white.
      return rgb.isValid() ? QBrush(fromWindowsRgb(rgb.toInt())) : QBrush(Qt::white);
    }
    case Qt::ForegroundRole:
      switch (static_cast<RowTextColour>(
          QIdentityProxyModel::data(index, AuctionsGridModel::TextColourRole).toInt())) {
        case RowTextColour::ErrorRed: return QBrush(QColor(255, 0, 0));
        case RowTextColour::AlertBlue: return QBrush(QColor(0, 0, 255));
        case RowTextColour::RefreshFailGrey:
          // The grey comes from the application palette's Dark colour, so it follows the desktop's
          // theme.
          return QBrush(QGuiApplication::palette().color(QPalette::Dark));
        case RowTextColour::Default: break;
      }
      // Default, and any value outside the enumeration, falls through to black.
      return QBrush(Qt::black);
    case Qt::DecorationRole:
      // Only cells flagged for notes get the icon; all others get no decoration.
      if (QIdentityProxyModel::data(index, AuctionsGridModel::NotesIconRole).toBool())
        return notesIcon_;
      return {};
    default: return QIdentityProxyModel::data(index, role);
  }
}

QVariant GridPresentation::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::FontRole) {
    QFont font = font_;
    font.setBold(true);
    return font;
  }
  return QIdentityProxyModel::headerData(section, orientation, role);
}

}  // namespace bw::gui
