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

// The grid as the window measures it, in twips.
struct GridGeometry {
  int widthTwips = 0;  // outside, frame included
  int heightTwips = 0;
  int frameTwips = 0;          // on each side
  int headingHeightTwips = 0;  // the heading row
  int rowHeightTwips = 0;      // each data row
  int rowCount = 0;            // data rows
  int scrollBarTwips = 0;      // the vertical scroll bar's width
  int twipsPerPixel = 15;      // widths come out in whole pixels
};

// True when the rows do not fit the grid's height: the vertical scroll bar
// shows and takes its width from the columns.
bool verticalScrollBarShows(const GridGeometry& grid);

// Width of column 8: what columns 0 to 7 leave of the grid's inside width
// (less the vertical scroll bar when it shows), and at least `neededTwips`.
int CheckScrollBar(const ColumnWidths& widths, const GridGeometry& grid, int neededTwips);

// Columns 2 to 7 get their shares of (grid width - 1005) in whole pixels;
// columns 0 and 1 keep their start widths; every column is at least as wide
// as it must be to show its heading and cells (`neededTwips`, by column);
// column 8 takes the rest (CheckScrollBar), and when the rest is less than
// it must show, the description gives up the difference. The columns fill
// the inside width exactly unless even that does not hold what they must
// show.
ColumnWidths resizedColumnWidths(const GridGeometry& grid, const ColumnWidths& neededTwips);

// Twips and pixels at a screen's logical resolution (dots per inch).
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);

}  // namespace bw
