#pragma once
#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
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
  bool operator==(const RowEmphasis&) const = default;
};

// Whether the user leads: the trimmed high bidder is not empty and equals,
// ignoring case, the trimmed identity or the auction's bid user ID.
bool isUserHighBidder(const Auction& auction, const QString& ebayId);

// The emphasis steps in order (bold, background, error red, alert blue,
// refresh-failure grey).
RowEmphasis rowEmphasis(const Auction& auction, const QString& ebayId, const RowColours& colours,
                        bool alertWindowVisible);

// The auctions grid mfgAuctions as a table model: one row per auction of
// the list, in list order, keyed by its trimmed item number (the display
// filter is a proxy over it, DisplayFilterModel). A row shows what the
// last repaint wrote for its auction, as the grid did: update() brings the
// rows to the list, inserting and removing rows as auctions come and go,
// moving them when the list was sorted, and emitting dataChanged for each
// row whose cells, emphasis or notes changed.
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

  // The repaint's step of writing rows: every auction of `list` (none: no
  // rows) with its texts and emphasis; `alertWindowVisible` says, per
  // auction, whether the alert window was open when its change was dealt
  // with.
  void update(const Auctions* list, const ProgramSettingsRecord& settings,
              const RowColours& colours,
              const std::function<bool(const Auction&)>& alertWindowVisible);

  // The row of an auction; -1 when it has none.
  int rowOf(const QString& itemNumber) const;
  QString itemNumberAt(int row) const;
  // A column-0 flag toggle shows at once: bold on or off for the row.
  void setBold(const QString& itemNumber, bool bold);
  // Deleting auctions does not repaint: their rows go at once.
  void remove(const QString& itemNumber);

 private:
  struct Row {
    QString key;
    QString cells[kGridColumnCount];
    RowEmphasis emphasis;
    bool notesIcon = false;
    QString toolTip;
    bool operator==(const Row&) const;
  };
  void removeMissing(const QStringList& keys);
  void reorder(const QStringList& keys);
  void insertNew(const QStringList& keys);
  void changed(int row);
  QVector<Row> rows_;
};

// The rows the display filter shows ("&All Items", "Only &Open Items",
// "Only &Closed Items"), as the grid shows them: row r is the r-th shown
// auction. The commands address rows through it.
class DisplayFilterModel final : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit DisplayFilterModel(AuctionsGridModel& source, QObject* parent = nullptr);

  DisplayFilter filter() const { return filter_; }
  void setFilter(DisplayFilter filter);

  // Column 0 of a shown row; empty outside the rows.
  QString itemNumberAt(int row) const;
  void setRowBold(int row, bool bold);
  void removeDataRow(int row);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  AuctionsGridModel& source_;
  DisplayFilter filter_ = DisplayFilter::AllItems;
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
