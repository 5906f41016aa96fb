/*
 * Presents the auctions list as a flat table for the grid. update rebuilds each row's cell texts,
 * tooltip, notes icon and colours from the list. It then brings rows_ into step with the list by
 * removing, reordering and inserting rows keyed by trimmed item number, so persistent indexes
 * follow their auctions and only changed rows are signalled. DisplayFilterModel hides open or
 * closed items by their time-remaining text. GridSortState turns heading clicks into a sort field
 * and direction.
 */
#include "mainwindow/AuctionsGridModel.h"
#include <QCoreApplication>
#include "core/ProgramSettings.h"
#include "list/Auctions.h"
#include "mainwindow/GridTexts.h"
#include "model/Auction.h"
#include <QHash>
#include <QSet>
#include <algorithm>

namespace bw {

bool displayFilterShows(DisplayFilter filter, const QString& timeRemaining) {
  // Any "END" in the time-remaining text, in any case, marks an ended item.
  const bool ended = timeRemaining.toUpper().contains(QLatin1String("END"));
  switch (filter) {
    case DisplayFilter::OnlyOpenItems: return !ended;
    case DisplayFilter::OnlyClosedItems: return ended;
    case DisplayFilter::AllItems: break;
  }
  return true;
}

bool isUserHighBidder(const Auction& a, const QString& ebayId) {
  const QString high = a.HighBidder().trimmed();
  // An empty high bidder never matches, even when the user's ids are blank too.
  if (high.isEmpty()) return false;
  return high.compare(ebayId.trimmed(), Qt::CaseInsensitive) == 0 ||
         high.compare(a.MyBidUserID().trimmed(), Qt::CaseInsensitive) == 0;
}

RowEmphasis rowEmphasis(const Auction& a, const QString& ebayId, const RowColours& colours,
                        bool alertWindowVisible) {
  RowEmphasis e;
  e.bold = a.Flagged() || a.Description() == QLatin1String(kInvalidAuctionDescription);

  const QString status = a.MyBidStatus().trimmed();
  const bool leads = isUserHighBidder(a, ebayId);
  // The first matching case wins. A pending bid outranks leading, leading below reserve outranks
  // plain leading, and a placed bid counts as leading in a private auction but as outbid
  // otherwise.
  if (status == QLatin1String(BidStatus::Pending)) e.background = colours.pending;
  else if (leads && a.ReserveStatus().trimmed() == QLatin1String("RESERVE NOT MET"))
    e.background = colours.belowReserve;
  else if (leads) e.background = colours.highBidder;
  else if (status == QLatin1String(BidStatus::Outbid) ||
           status == QLatin1String(BidStatus::BadPassword) ||
           status == QLatin1String(BidStatus::BidderBlocked))
    e.background = colours.outBid;
  else if (a.HighBidder().toUpper() == QLatin1String("PRIVATE AUCTION") &&
           status == QLatin1String(BidStatus::Placed))
    e.background = colours.highBidder;
  else if (status == QLatin1String(BidStatus::Placed)) e.background = colours.outBid;

  // An unknown outcome is the user's to check, like an error.
  const bool error = status == QLatin1String(BidStatus::Error) ||
                     status == QLatin1String(BidStatus::ConnectionDown) ||
                     status == QLatin1String(BidStatus::OutcomeUnknown);
  if (error) {
    e.text = RowTextColour::ErrorRed;
    e.bold = true;
  }
  // This is checked after the error colour, so an alert shown in the open alert window turns even
  // an error row blue. A failed refresh greys only rows without an error.
  if (a.AlertRaised() && alertWindowVisible) e.text = RowTextColour::AlertBlue;
  if (a.LastRefreshFailed() && !error) {
    e.text = RowTextColour::RefreshFailGrey;
    e.bold = true;
  }
  return e;
}

AuctionsGridModel::AuctionsGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int AuctionsGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int AuctionsGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kGridColumnCount;
}

QVariant AuctionsGridModel::data(const QModelIndex& index, int role) const {
  // Out-of-range indexes give an empty QVariant instead of reading past rows_.
  if (!index.isValid() || index.row() >= rows_.size() || index.column() >= kGridColumnCount)
    return {};
  const Row& row = rows_[index.row()];
  const int column = index.column();
  // Emphasis acts on columns 2 to 8 only.
  const bool emphasised = column >= 2;
  switch (role) {
    case Qt::DisplayRole: return row.cells[column];
    case Qt::TextAlignmentRole: return QVariant::fromValue(gridColumns()[column].alignment);
    case Qt::ToolTipRole: return row.toolTip;
    case BoldRole: return emphasised && row.emphasis.bold;
    case BackgroundRgbRole:
      if (emphasised && row.emphasis.background) return *row.emphasis.background;
      return {};
    case TextColourRole:
      return static_cast<int>(emphasised ? row.emphasis.text : RowTextColour::Default);
    // The notes icon shows only in column 2, and only when update set notesIcon.
    case NotesIconRole: return column == 2 && row.notesIcon;
    case ItemNumberRole: return row.key;
    default: return {};
  }
}

QVariant AuctionsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QCoreApplication::translate("AuctionsGrid", gridColumns()[section].heading);
    case Qt::TextAlignmentRole: return QVariant::fromValue(gridColumns()[section].alignment);
    case BoldRole: return true;
    default: return {};
  }
}

// Full equality, cells and emphasis included, lets update skip rows that have not changed.
bool AuctionsGridModel::Row::operator==(const Row& other) const {
  return key == other.key &&
         std::equal(std::begin(cells), std::end(cells), std::begin(other.cells)) &&
         emphasis == other.emphasis && notesIcon == other.notesIcon && toolTip == other.toolTip;
}

void AuctionsGridModel::update(const Auctions* list, const ProgramSettingsRecord& settings,
                               const RowColours& colours,
                               const std::function<bool(const Auction&)>& alertWindowVisible) {
  QStringList keys;
  QVector<Row> fresh;
  if (list != nullptr) {
    for (const Auction& a : *list) {
      Row row;
      row.key = a.Number().trimmed();
      row.notesIcon = !a.Notes().trimmed().isEmpty() && settings.ShowIcons;
      for (int c = 0; c < kGridColumnCount; ++c) row.cells[c] = gridCellText(a, c, row.notesIcon);
      row.toolTip = notesToolTip(a.Notes());
      row.emphasis =
          rowEmphasis(a, settings.EbayID, colours, alertWindowVisible && alertWindowVisible(a));
      keys << row.key;
      fresh << row;
    }
  }
  // The order of these steps matters. Once rows are removed and reordered, the survivors follow
  // the list, and insertNew fills the gaps. With distinct item numbers, rows_ then holds exactly
  // the list's keys in order, so fresh[i] lines up with rows_[i]. New rows hold only their key
  // until this loop copies in the fresh rows.
  removeMissing(keys);
  reorder(keys);
  insertNew(keys);
  for (int i = 0; i < rows_.size(); ++i) {
    if (rows_[i] == fresh[i]) continue;
    rows_[i] = fresh[i];
    changed(i);
  }
}

void AuctionsGridModel::removeMissing(const QStringList& keys) {
  const QSet<QString> kept(keys.begin(), keys.end());
  // Walks from the end so that earlier indexes stay valid, and removes each run of missing rows
  // with one notification. For example, with rows A B C D and keys A D, B and C are dropped
  // together.
  for (int last = static_cast<int>(rows_.size()) - 1; last >= 0;) {
    if (kept.contains(rows_[last].key)) {
      --last;
      continue;
    }
    int first = last;
    while (first > 0 && !kept.contains(rows_[first - 1].key)) --first;
    beginRemoveRows({}, first, last);
    rows_.remove(first, last - first + 1);
    endRemoveRows();
    last = first - 1;
  }
}

void AuctionsGridModel::reorder(const QStringList& keys) {
  QHash<QString, int> at;
  // ordered keeps only rows that already exist, in the list's order; new keys are left to
  // insertNew.
  for (int r = 0; r < rows_.size(); ++r) at.insert(rows_[r].key, r);
  QVector<Row> ordered;
  for (const QString& key : keys)
    if (const auto found = at.constFind(key); found != at.constEnd()) ordered << rows_[*found];
  bool same = true;
  for (int r = 0; r < rows_.size() && same; ++r) same = rows_[r].key == ordered[r].key;
  if (same) return;
  // A sort: the rows move with their auctions, and so does the selection.
  emit layoutAboutToBeChanged();
  QHash<QString, int> to;
  for (int r = 0; r < ordered.size(); ++r) to.insert(ordered[r].key, r);
  const QModelIndexList from = persistentIndexList();
  QModelIndexList moved;
  // Persistent indexes, the views' selection among them, move to their auction's new row by key.
  for (const QModelIndex& old : from) moved << index(to.value(rows_[old.row()].key), old.column());
  rows_ = ordered;
  changePersistentIndexList(from, moved);
  emit layoutChanged();
}

void AuctionsGridModel::insertNew(const QStringList& keys) {
  for (int i = 0; i < keys.size(); ++i) {
    if (i < rows_.size() && rows_[i].key == keys[i]) continue;
    // keys[i] has no row: the kept rows follow the list's order, so every
    // key up to the next kept row is new.
    int end = i;
    while (end < keys.size() && (i >= rows_.size() || rows_[i].key != keys[end])) ++end;
    // For example, with rows A C and keys A B C: at i = 1, row C differs from B, end stops at 2
    // where keys[2] is C, and B is inserted at 1. Past the last row, every remaining key is
    // appended.
    beginInsertRows({}, i, end - 1);
    for (int k = i; k < end; ++k) {
      Row row;
      row.key = keys[k];
      rows_.insert(k, row);
    }
    endInsertRows();
    // Resumes at the last inserted row, which the loop's ++i then steps past.
    i = end - 1;
  }
}

void AuctionsGridModel::changed(int row) {
  emit dataChanged(index(row, 0), index(row, kGridColumnCount - 1));
}

int AuctionsGridModel::rowOf(const QString& itemNumber) const {
  // A linear search on the trimmed number; gives -1 when no row has it.
  const QString key = itemNumber.trimmed();
  for (int r = 0; r < rows_.size(); ++r)
    if (rows_[r].key == key) return r;
  return -1;
}

QString AuctionsGridModel::itemNumberAt(int row) const {
  return row >= 0 && row < rows_.size() ? rows_[row].key : QString();
}

void AuctionsGridModel::setBold(const QString& itemNumber, bool bold) {
  const int row = rowOf(itemNumber);
  if (row < 0) return;
  rows_[row].emphasis.bold = bold;
  // Only the bold role of the emphasised columns is signalled; the next update sets bold again
  // from the auction.
  emit dataChanged(index(row, 2), index(row, kGridColumnCount - 1), {BoldRole});
}

void AuctionsGridModel::remove(const QString& itemNumber) {
  const int row = rowOf(itemNumber);
  if (row < 0) return;
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  endRemoveRows();
}

DisplayFilterModel::DisplayFilterModel(AuctionsGridModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source) {
  setSourceModel(&source);
}

void DisplayFilterModel::setFilter(DisplayFilter filter) {
  filter_ = filter;
  invalidateFilter();
}

bool DisplayFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  // Tests the display text of source column 8 as the time remaining.
  return displayFilterShows(filter_,
                            source_.data(source_.index(sourceRow, 8), Qt::DisplayRole).toString());
}

QString DisplayFilterModel::itemNumberAt(int row) const {
  // `row` is a row of this filtered view, and the item number maps it back to the source row.
  if (row < 0 || row >= rowCount()) return QString();
  return data(index(row, 0), AuctionsGridModel::ItemNumberRole).toString();
}

void DisplayFilterModel::setRowBold(int row, bool bold) {
  source_.setBold(itemNumberAt(row), bold);
}

void DisplayFilterModel::removeDataRow(int row) { source_.remove(itemNumberAt(row)); }

std::optional<std::pair<QString, QString>> GridSortState::headingClicked(int column) {
  // Column 1 has no sort. Clicking the current column again flips the direction, and any other
  // column starts ascending, so two clicks on column 3 give ASC then DESC.
  if (column < 0 || column >= kGridColumnCount || column == 1) return std::nullopt;
  if (column == column_) ascending_ = !ascending_;
  else ascending_ = true;
  column_ = column;
  return std::make_pair(QString::fromLatin1(gridColumns()[column].sortField),
                        QString::fromLatin1(ascending_ ? "ASC" : "DESC"));
}

}  // namespace bw
