#pragma once
#include <QString>
#include <Qt>
#include <array>
#include <cstdint>

namespace bw {

inline constexpr int kGridColumnCount = 9;
// Twips the resize shares leave out of the grid width (columns 0 and 1 and
// the grid's border).
inline constexpr int kGridFixedTwips = 1005;

struct GridColumn {
  const char* heading;      // "" for column 1
  int startWidthTwips;      // width at start-up
  double resizeShare;       // of (grid width - 1005) on resize; 0: unchanged
  const char* sortField;    // Auctions::Sort field; "" for column 1
  Qt::Alignment alignment;  // always vertically centred
};

// The nine columns of mfgAuctions in order.
const std::array<GridColumn, kGridColumnCount>& gridColumns();

using ColumnWidths = std::array<int, kGridColumnCount>;

ColumnWidths startColumnWidths();

// Width of column 8 (CheckScrollBar): the grid width less columns 0 to 7,
// less 355 twips when the vertical scroll bar shows (grid height below
// heading-row height x rows + 75), else less 100.
int CheckScrollBar(const ColumnWidths& widths, int gridWidthTwips, int gridHeightTwips,
                   int headingRowHeightTwips, int rowCount);

// Columns 2 to 7 get their shares of (grid width - 1005), rounded to whole
// twips; columns 0 and 1 keep theirs; column 8 comes from CheckScrollBar.
ColumnWidths resizedColumnWidths(const ColumnWidths& current, int gridWidthTwips,
                                 int gridHeightTwips, int headingRowHeightTwips, int rowCount);

// Twips and pixels at a screen's logical resolution (dots per inch).
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);

}  // namespace bw
