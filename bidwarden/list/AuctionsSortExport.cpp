// Sorting the list and exporting it as tab-delimited text.
#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include "core/Error.h"
#include "core/Format.h"
#include "list/Auctions.h"
#include "list/FileDateTime.h"
#include "core/TextFile.h"
#include "common/Cp1252.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"

namespace bw {

namespace {

// A text that is not a number passes a format unchanged.
QString numberKey(const QString& number) {
  // Item numbers become zero-padded fifteen-digit texts, so that as text "9" ("000000000000009")
  // sorts before "10"; anything toULongLong rejects stays as it is.
  bool numeric = false;
  const qulonglong value = number.toULongLong(&numeric);
  if (!numeric) return number;
  return formatNumber(static_cast<long long>(value), QStringLiteral("000000000000000"));
}

using KeyText = QString (*)(Auction&);

// Maps a field name to a function that turns an auction into a text whose collated order is the
// field's order. Numbers are padded to a fixed width, the description is cut or padded to 50
// characters, and end times are rewritten by asFileDateTime. An unknown name gives nullptr.
KeyText sortKeyFor(const QString& field) {
  static const QHash<QString, KeyText> keys = {
      {QStringLiteral("Number"), [](Auction& a) { return numberKey(a.Number()); }},
      {QStringLiteral("Description"),
       [](Auction& a) { return a.Description().trimmed().leftJustified(50, QChar(' '), true); }},
      {QStringLiteral("CurrentPrice"),
       [](Auction& a) { return formatNumber(a.CurrentPrice(), QStringLiteral("0000000000.00")); }},
      {QStringLiteral("Bids"),
       [](Auction& a) {
         return formatNumber(static_cast<long long>(a.Bids()), QStringLiteral("0000"));
       }},
      {QStringLiteral("Quantity"),
       [](Auction& a) {
         return formatNumber(static_cast<long long>(a.Quantity()), QStringLiteral("0000"));
       }},
      // Losses first, smallest loss first, then gains: a leading "0" or "1".
      {QStringLiteral("CurrentProfit"),
       [](Auction& a) {
         const Money profit = a.CurrentProfit();
         return profit < Money() ? formatNumber(-profit, QStringLiteral("00000000000.00"))
                                 : formatNumber(profit, QStringLiteral("10000000000.00"));
       }},
      {QStringLiteral("Proxy"),
       [](Auction& a) { return formatNumber(a.MyBidAmount(), QStringLiteral("0000000000.00")); }},
      {QStringLiteral("EndTime"), [](Auction& a) { return asFileDateTime(a.EndTime()); }},
  };
  return keys.value(field, nullptr);
}

}  // namespace

// Reorders list_ in place by the key of `fieldName`; any `order` other than "ASC" sorts
// descending. Faults are logged, not thrown.
void Auctions::Sort(const QString& fieldName, const QString& order) {
  const QString source = QStringLiteral("Auctions.Sort");
  try {
    LogIt(source, QStringLiteral("Sorting Auctions by ") + order);
    const KeyText keyText = sortKeyFor(fieldName);
    if (!keyText) {
      LogIt(source, QStringLiteral("No sort field named ") + fieldName +
                        QStringLiteral("; the list keeps its order"));
      return;
    }
    // Keys compare through the current locale's collation without regard to case, so "apple" and
    // "Apple" tie and fall back to the item number.
    QCollator collator{QLocale(currentLocale().name)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(list_.size());
    for (const auto& auction : list_) {
      // The item number breaks ties, space-padded on the left to 15 characters, with only its last
      // 15 kept when it is longer. For example, "123" adds twelve spaces before "123".
      const QString key =
          keyText(*auction) + (QString(15, QChar(' ')) + auction->Number()).right(15);
      keys.push_back(collator.sortKey(key));
    }
    std::vector<std::size_t> positions(list_.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    // Sorting indexes leaves list_ untouched until the order is known, and the prepared collator
    // keys are compared rather than the texts.
    std::stable_sort(positions.begin(), positions.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    // Descending reverses the whole ascending order, ties included, so equal keys come out in
    // descending item number.
    if (order != QStringLiteral("ASC")) std::reverse(positions.begin(), positions.end());
    std::vector<std::unique_ptr<Auction>> sorted;
    sorted.reserve(list_.size());
    // Each unique_ptr moves once into its new place, and list_ then takes the new vector, so no
    // auction is copied or freed.
    for (const std::size_t p : positions) sorted.push_back(std::move(list_[p]));
    list_ = std::move(sorted);
  } catch (...) {
    logCurrentException(source);
  }
}

namespace {

// For example, "RESERVE NOT MET" loses "RESERVE" and becomes " not met", keeping the space that
// followed it; a blank status shows "no reserve".
QString reserveColumn(const QString& reserveStatus) {
  const QString status = reserveStatus.trimmed();
  if (status.isEmpty()) return QStringLiteral("no reserve");
  return QString(status).remove(QStringLiteral("RESERVE")).toLower();
}

// Dollar prices are formatted with a "$" in front; any other currency text starts the format,
// followed by a space.
QString highBidColumn(const Auction& a) {
  const QString& currency = a.AuctionCurrency();
  if (currency == QStringLiteral("USD") || currency == QStringLiteral("$"))
    return formatNumber(a.CurrentPrice(), QStringLiteral("$###,###,###.00"));
  return formatNumber(a.CurrentPrice(), currency + QStringLiteral(" ###,###,###.00"));
}

// Builds one tab-separated row in the header's column order. The Notes column is added only for
// non-blank notes, so other rows have eleven columns rather than twelve.
QString exportLine(const Auction& a) {
  QStringList columns;
  columns << a.Number() << a.Description() << reserveColumn(a.ReserveStatus()) << highBidColumn(a)
          << (a.Bids() < 0 ? QStringLiteral("N/A") : QString::number(a.Bids()))
          << QString::number(a.Quantity()) << a.HighBidder().trimmed() << a.Seller().trimmed()
          << (a.TrackingProfit()
                  ? formatNumber(a.CurrentProfit(), QStringLiteral("###,###,###,###.00"))
                  : QStringLiteral("N/A"))
          << (a.MyBidAmount() > Money()
                  ? formatNumber(a.MyBidAmount(), QStringLiteral("###,###,###.00"))
                  : QStringLiteral("N/A"))
          << a.EndTime();
  const QString notes = a.Notes().trimmed();
  if (!notes.isEmpty())
    columns << QString(notes).replace(QStringLiteral("&!"), QStringLiteral("  "));
  return columns.join(QChar('\t'));
}

}  // namespace

// Writes a header and one CR LF-terminated row per auction, in the list's current order. Returns
// true once the file is written, and false with the fault logged when anything along the way
// throws.
bool Auctions::ExportToExcel(const QString& path) {
  const QString source = QStringLiteral("Auctions.ExportToExcel");
  try {
    LogIt(source, QStringLiteral("Exporting auctions to ") + path);
    QString text = QStringLiteral(
        "Item Number\tDescription\tReserve Status\tHigh Bid\tBids\tQty\tHigh Bidder\tSeller\t"
        "Profit\tMy Proxy\tEnd Time\tNotes\r\n");
    long long written = 0;
    for (const auto& auction : list_) {
      text += exportLine(*auction);
      text += QStringLiteral("\r\n");
      ++written;
    }
    // An export is an ordinary file for other programs to read.
    writeTextFile(path, text, FileAccess::Shared, SymbolicLink::Follow);
    LogIt(source, QStringLiteral("Finished exporting file. ") +
                      formatNumber(written, QStringLiteral("###,###,##0")) +
                      QStringLiteral(" records written"));
    return true;
  } catch (...) {
    logCurrentException(source);
    return false;
  }
}

}  // namespace bw
