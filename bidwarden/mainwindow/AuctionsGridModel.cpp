#include "mainwindow/AuctionsGridModel.h"
#include "core/ProgramSettings.h"
#include "list/Auctions.h"
#include "mainwindow/GridTexts.h"
#include "model/Auction.h"

namespace bw {

bool displayFilterShows(DisplayFilter filter, const QString& timeRemaining) {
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
  if (high.isEmpty()) return false;
  return high.compare(ebayId.trimmed(), Qt::CaseInsensitive) == 0 ||
         high.compare(a.MyBidUserID().trimmed(), Qt::CaseInsensitive) == 0;
}

RowEmphasis rowEmphasis(Auction& a, const QString& ebayId, const RowColours& colours,
                        bool alertWindowVisible) {
  RowEmphasis e;
  e.bold = a.Flagged() || a.Description() == QLatin1String(kInvalidAuctionDescription);

  const QString status = a.MyBidStatus().trimmed();
  const bool leads = isUserHighBidder(a, ebayId);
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

  const bool error = status == QLatin1String(BidStatus::Error) ||
                     status == QLatin1String(BidStatus::ConnectionDown);
  if (error) {
    e.text = RowTextColour::ErrorRed;
    e.bold = true;
  }
  if (a.AlertRaised()) {
    if (alertWindowVisible) {
      e.text = RowTextColour::AlertBlue;
    } else {
      if (e.text == RowTextColour::AlertBlue) e.text = RowTextColour::Default;
      a.setAlertRaised(false);
    }
  }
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
    case NotesIconRole: return column == 2 && row.notesIcon;
    case ItemNumberRole: return row.cells[0];
    default: return {};
  }
}

QVariant AuctionsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kGridColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole: return QString::fromLatin1(gridColumns()[section].heading);
    case Qt::TextAlignmentRole: return QVariant::fromValue(gridColumns()[section].alignment);
    case BoldRole: return true;
    default: return {};
  }
}

void AuctionsGridModel::fill(Auctions* list, DisplayFilter filter,
                             const ProgramSettingsRecord& settings, const RowColours& colours,
                             const std::function<void(Auction&)>& beforeRow,
                             const std::function<bool()>& alertWindowVisible) {
  // Rows are built first and swapped in at once: the change step may raise
  // an alert that lets the window paint, and a view must never see a model
  // in the middle of a reset.
  QVector<Row> rows;
  if (list != nullptr) {
    for (Auction& a : *list) {
      if (beforeRow) beforeRow(a);
      if (!displayFilterShows(filter, a.TimeRemaining())) continue;
      Row row;
      row.notesIcon = !a.Notes().trimmed().isEmpty() && settings.ShowIcons;
      for (int c = 0; c < kGridColumnCount; ++c) row.cells[c] = gridCellText(a, c, row.notesIcon);
      row.toolTip = notesToolTip(a.Notes());
      row.emphasis =
          rowEmphasis(a, settings.EbayID, colours, alertWindowVisible && alertWindowVisible());
      rows.append(row);
    }
  }
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void AuctionsGridModel::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

QString AuctionsGridModel::itemNumberAt(int row) const {
  return row >= 0 && row < rows_.size() ? rows_[row].cells[0] : QString();
}

void AuctionsGridModel::setRowBold(int row, bool bold) {
  if (row < 0 || row >= rows_.size()) return;
  rows_[row].emphasis.bold = bold;
  emit dataChanged(index(row, 2), index(row, kGridColumnCount - 1), {BoldRole});
}

void AuctionsGridModel::removeDataRow(int row) {
  if (row < 0 || row >= rows_.size()) return;
  beginRemoveRows({}, row, row);
  rows_.removeAt(row);
  endRemoveRows();
}

std::optional<std::pair<QString, QString>> GridSortState::headingClicked(int column) {
  if (column < 0 || column >= kGridColumnCount || column == 1) return std::nullopt;
  if (column == column_) ascending_ = !ascending_;
  else ascending_ = true;
  column_ = column;
  return std::make_pair(QString::fromLatin1(gridColumns()[column].sortField),
                        QString::fromLatin1(ascending_ ? "ASC" : "DESC"));
}

}  // namespace bw
