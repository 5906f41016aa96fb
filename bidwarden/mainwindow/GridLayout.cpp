#include "mainwindow/GridLayout.h"
#include <cmath>

namespace bw {

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
}  // namespace

const std::array<GridColumn, kGridColumnCount>& gridColumns() {
  static const std::array<GridColumn, kGridColumnCount> columns = {{
      {"Item #", 1000, 0.0, "Number", kLeft},
      {"", 0, 0.0, "", kLeft},
      {"Brief Description of Item", 4710, 0.44964200477327, "Description", kLeft},
      {"High Bid", 1040, 0.0988066825775656, "CurrentPrice", kRight},
      {"Bids", 550, 0.0529832935560859, "Bids", kRight},
      {"Qty", 550, 0.0529832935560859, "Quantity", kRight},
      {"Profit", 850, 0.0816229116945107, "CurrentProfit", kRight},
      {"My Proxy", 900, 0.0859188544152745, "Proxy", kRight},
      {"Time Remaining", 1775, 0.0, "EndTime", kRight},
  }};
  return columns;
}

ColumnWidths startColumnWidths() {
  ColumnWidths widths{};
  for (int c = 0; c < kGridColumnCount; ++c) widths[c] = gridColumns()[c].startWidthTwips;
  return widths;
}

int CheckScrollBar(const ColumnWidths& widths, int gridWidthTwips, int gridHeightTwips,
                   int headingRowHeightTwips, int rowCount) {
  int used = 0;
  for (int c = 0; c < 8; ++c) used += widths[c];
  const bool scrollBarShows = gridHeightTwips < headingRowHeightTwips * rowCount + 75;
  return gridWidthTwips - used - (scrollBarShows ? 355 : 100);
}

ColumnWidths resizedColumnWidths(const ColumnWidths& current, int gridWidthTwips,
                                 int gridHeightTwips, int headingRowHeightTwips, int rowCount) {
  ColumnWidths widths = current;
  const int shared = gridWidthTwips - kGridFixedTwips;
  for (int c = 2; c <= 7; ++c)
    widths[c] = static_cast<int>(std::lround(shared * gridColumns()[c].resizeShare));
  widths[8] =
      CheckScrollBar(widths, gridWidthTwips, gridHeightTwips, headingRowHeightTwips, rowCount);
  return widths;
}

int twipsToPixels(int twips, double dpi) {
  return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

int pixelsToTwips(int pixels, double dpi) {
  return dpi > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / dpi)) : 0;
}

}  // namespace bw
