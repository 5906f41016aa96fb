/*
 * Defines the auctions grid's nine columns and sizes them in twips. resizedColumnWidths starts
 * from the start widths and gives columns 2 to 7 their shares. It then raises each column to what
 * it must show and lets CheckScrollBar give column 8 the rest. Any overflow is taken from the
 * description column. Widths are rounded to multiples of twipsPerPixel.
 */
#include "mainwindow/GridLayout.h"
#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
}  // namespace

const std::array<GridColumn, kGridColumnCount>& gridColumns() {
  // The table is built once, on the first call, and shared by every later call.
  static const std::array<GridColumn, kGridColumnCount> columns = {{
      {QT_TRANSLATE_NOOP("AuctionsGrid", "Item #"), 1000, 0.0, "Number", kLeft},
      {"", 0, 0.0, "", kLeft},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "Brief Description of Item"), 4710, 0.44964200477327,
       "Description", kLeft},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "High Bid"), 1040, 0.0988066825775656, "CurrentPrice",
       kRight},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "Bids"), 550, 0.0529832935560859, "Bids", kRight},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "Qty"), 550, 0.0529832935560859, "Quantity", kRight},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "Profit"), 850, 0.0816229116945107, "CurrentProfit",
       kRight},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "My Proxy"), 900, 0.0859188544152745, "Proxy", kRight},
      {QT_TRANSLATE_NOOP("AuctionsGrid", "Time Remaining"), 1775, 0.0, "EndTime", kRight},
  }};
  return columns;
}

ColumnWidths startColumnWidths() {
  ColumnWidths widths{};
  for (int c = 0; c < kGridColumnCount; ++c) widths[c] = gridColumns()[c].startWidthTwips;
  return widths;
}

namespace {
// The frame is taken off both sides, and the scroll bar's width too when the rows overflow.
int insideWidth(const GridGeometry& grid) {
  return grid.widthTwips - 2 * grid.frameTwips -
         (verticalScrollBarShows(grid) ? grid.scrollBarTwips : 0);
}
// Rounds down to a whole pixel: 100 twips at 15 twips per pixel gives 90. Without a positive pixel
// size the value is kept as it is.
int wholePixels(int twips, int twipsPerPixel) {
  return twipsPerPixel > 0 ? twips / twipsPerPixel * twipsPerPixel : twips;
}
// Rounds up, so a needed width is never cut: 100 twips at 15 twips per pixel gives 105.
int upToWholePixels(int twips, int twipsPerPixel) {
  return twipsPerPixel > 0 ? (twips + twipsPerPixel - 1) / twipsPerPixel * twipsPerPixel : twips;
}
}  // namespace

bool verticalScrollBarShows(const GridGeometry& grid) {
  return grid.headingHeightTwips + grid.rowHeightTwips * grid.rowCount >
         grid.heightTwips - 2 * grid.frameTwips;
}

int CheckScrollBar(const ColumnWidths& widths, const GridGeometry& grid, int neededTwips) {
  int used = 0;
  // Only columns 0 to 7 are summed, because column 8's width is the result being worked out.
  for (int c = 0; c < 8; ++c) used += widths[c];
  return std::max(insideWidth(grid) - used, upToWholePixels(neededTwips, grid.twipsPerPixel));
}

ColumnWidths resizedColumnWidths(const GridGeometry& grid, const ColumnWidths& neededTwips) {
  const int step = grid.twipsPerPixel;
  ColumnWidths widths = startColumnWidths();
  const int shared = grid.widthTwips - kGridFixedTwips;
  // Worked case: a grid 10005 twips wide shares 9000. Column 2 gets lround(9000 × 0.449642) =
  // 4047, which is cut to 4035 at 15 twips per pixel.
  for (int c = 2; c <= 7; ++c)
    widths[c] =
        wholePixels(static_cast<int>(std::lround(shared * gridColumns()[c].resizeShare)), step);
  widths[0] = wholePixels(widths[0], step);
  for (int c = 0; c <= 7; ++c)
    if (c != 1) widths[c] = std::max(widths[c], upToWholePixels(neededTwips[c], step));
  widths[8] = CheckScrollBar(widths, grid, neededTwips[8]);
  int total = 0;
  for (int width : widths) total += width;
  // The total includes column 8. It runs over only when column 8's minimum, or columns raised to
  // their needs, exceed the inside width.
  const int over = total - insideWidth(grid);
  if (over > 0) widths[2] = std::max(widths[2] - over, upToWholePixels(neededTwips[2], step));
  return widths;
}

// 1440 twips make an inch, so 1440 twips at 96 dpi is 96 pixels.
int twipsToPixels(int twips, double dpi) {
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

int pixelsToTwips(int pixels, double dpi) {
  return dpi > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dpi)) : 0;
}

}  // namespace bw
