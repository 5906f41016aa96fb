#pragma once

class QTableView;

namespace bw::gui {

// Sizes the grid's columns by the rules of GridLayout: each to what it must
// show (its heading, and for all but the description its widest cell as
// drawn, bold rows in bold), the whole inside the grid, beside the vertical
// scroll bar when the rows need it.
void fitGridColumns(QTableView& grid);

}  // namespace bw::gui
