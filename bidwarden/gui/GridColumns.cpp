/*
 * Measures what each visible column of a table view needs and the grid's own geometry in pixels,
 * converts both to twips, and lets resizedColumnWidths share out the width. The twips it returns
 * are set back on the columns as pixel widths. Hidden columns are neither measured nor resized, so
 * they stay zero in needed.
 */
#include "gui/GridColumns.h"
#include <algorithm>
#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include "mainwindow/GridLayout.h"

namespace bw::gui {

namespace {
// The window's twips are a 96-dpi desktop's, as twips() of Artwork.h.
constexpr int kTwipsPerPixel = 15;

// Starts from the heading's size hint. For every column except 2, it widens this to the widest
// cell as the delegate would draw it with that cell's font role, so bold rows count as bold.
int needTwips(const QTableView& grid, int column) {
  const QAbstractItemModel* model = grid.model();
  int pixels = grid.horizontalHeader()->sectionSizeHint(column);
  // The description shows what fits of its text.
  if (column != 2) {
    QStyleOptionViewItem option;
    option.initFrom(&grid);
    option.font = grid.font();
    const QAbstractItemDelegate* delegate = grid.itemDelegate();
    for (int row = 0; row < model->rowCount(); ++row)
      pixels = std::max(pixels, delegate->sizeHint(option, model->index(row, column)).width());
  }
  // The grid line takes a pixel of the cell.
  return (pixels + (grid.showGrid() ? 1 : 0)) * kTwipsPerPixel;
}
}  // namespace

void fitGridColumns(QTableView& grid) {
  const QAbstractItemModel* model = grid.model();
  // Without a model there is nothing to measure, and the widths are left as they are.
  if (model == nullptr) return;
  ColumnWidths needed{};
  for (int c = 0; c < kGridColumnCount; ++c)
    if (!grid.isColumnHidden(c)) needed[c] = needTwips(grid, c);
  const QHeaderView* heading = grid.horizontalHeader();
  GridGeometry geometry;
  geometry.widthTwips = grid.width() * kTwipsPerPixel;
  geometry.heightTwips = grid.height() * kTwipsPerPixel;
  geometry.frameTwips = grid.frameWidth() * kTwipsPerPixel;
  // The larger of the heading's current height and its hint is used, so a heading with a height of
  // 0 still counts its hinted height.
  geometry.headingHeightTwips =
      std::max(heading->height(), heading->sizeHint().height()) * kTwipsPerPixel;
  geometry.rowHeightTwips = grid.verticalHeader()->defaultSectionSize() * kTwipsPerPixel;
  geometry.rowCount = model->rowCount();
  geometry.scrollBarTwips = grid.verticalScrollBar()->sizeHint().width() * kTwipsPerPixel;
  geometry.twipsPerPixel = kTwipsPerPixel;
  const ColumnWidths widths = resizedColumnWidths(geometry, needed);
  for (int c = 0; c < kGridColumnCount; ++c)
    if (!grid.isColumnHidden(c)) grid.setColumnWidth(c, widths[c] / kTwipsPerPixel);
}

}  // namespace bw::gui
