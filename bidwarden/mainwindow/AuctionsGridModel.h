#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include "mainwindow/GridLayout.h"

namespace bw {

class Auction;
class Auctions;
struct ProgramSettingsRecord;

enum class DisplayFilter { AllItems, OnlyOpenItems, OnlyClosedItems };

// Whether the filter shows an auction with this TimeRemaining.
bool displayFilterShows(DisplayFilter filter, const QString& timeRemaining);

// The four row colours of the legend, as Windows RGB values (red in the low
// byte).
struct RowColours {
  std::int32_t pending = 0x00FFFF;       // yellow
  std::int32_t outBid = 0x0000FF;        // red
  std::int32_t belowReserve = 0xFFFF00;  // cyan
  std::int32_t highBidder = 0x00FF00;    // green
};

// Windows RGB value from its parts and back.
constexpr std::int32_t windowsRgb(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}

// Text colour of a row's cells, last rule that applied.
enum class RowTextColour {
  Default,
  ErrorRed,         // RGB(255, 0, 0): bid status ERROR or CONNECTION DOWN
  AlertBlue,        // RGB(0, 0, 255): alert raised and the alert window open
  RefreshFailGrey,  // the system's application-workspace colour
};

struct RowEmphasis {
  bool bold = false;
  std::optional<std::int32_t> background;  // Windows RGB; none: white
  RowTextColour text = RowTextColour::Default;
};

// Whether the user leads: the trimmed high bidder is not empty and equals,
// ignoring case, the trimmed identity or the auction's bid user ID.
bool isUserHighBidder(const Auction& auction, const QString& ebayId);

// The emphasis steps in order (bold, background, error red, alert blue,
// refresh-failure grey). Clears AlertRaised when the alert window is closed.
RowEmphasis rowEmphasis(Auction& auction, const QString& ebayId, const RowColours& colours,
                        bool alertWindowVisible);

// The auctions grid mfgAuctions as a table model: row r is the r-th auction
// the display filter shows, in list order; the heading row is the header.
// It holds what the last repaint wrote (as the grid did): fill() is
// PopulateGrid's step of writing rows, not a live view of the list.
//
// Roles beyond the standard ones (DisplayRole, TextAlignmentRole,
// ToolTipRole): the widget layer maps them to fonts, brushes and the icon.
class AuctionsGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Role {
    BoldRole = Qt::UserRole + 1,  // bool; also on the header
    BackgroundRgbRole,            // int Windows RGB, invalid for white
    TextColourRole,               // int of RowTextColour
    NotesIconRole,                // bool, column 2: draw the notes icon at the left
    ItemNumberRole,               // QString: the row's key (trimmed Number)
  };

  explicit AuctionsGridModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Writes every row the filter shows from `list` (no list: an empty grid)
  // with the emphasis rules. `beforeRow` runs for every auction in list
  // order, shown or not, before its row is written (the repaint's change
  // step); `alertWindowVisible` is asked per row, since a change may open
  // the alert window.
  void fill(Auctions* list, DisplayFilter filter, const ProgramSettingsRecord& settings,
            const RowColours& colours, const std::function<void(Auction&)>& beforeRow,
            const std::function<bool()>& alertWindowVisible);
  void clear();

  // The column-0 text of a data row (0-based), empty outside the rows.
  QString itemNumberAt(int row) const;
  // A column-0 flag toggle shows at once: bold on or off for the row.
  void setRowBold(int row, bool bold);
  // Removes one data row (deleting rows does not repaint).
  void removeDataRow(int row);

 private:
  struct Row {
    QString cells[kGridColumnCount];
    RowEmphasis emphasis;
    bool notesIcon = false;
    QString toolTip;
  };
  QVector<Row> rows_;
};

// Sort by a left click on a heading: mintSortColumn and mblnSortAscending.
class GridSortState {
 public:
  // Field and order ("ASC"/"DESC") for a click on `column`; none for
  // column 1 (or outside the grid).
  std::optional<std::pair<QString, QString>> headingClicked(int column);
  // Start-up sets the direction ascending.
  void resetAscending() { ascending_ = true; }
  int sortColumn() const { return column_; }

 private:
  int column_ = 0;
  bool ascending_ = true;
};

}  // namespace bw
