/*
 * Turns one auction's fields into the strings shown by the auctions grid and the winner message.
 * gridCellText picks the text by column number and uses the price and description helpers. Money
 * goes through formatNumber with fixed patterns. "N/A" marks values the auction does not have.
 */
#include "mainwindow/GridTexts.h"
#include <QCoreApplication>
#include "core/Format.h"
#include "model/Auction.h"

namespace bw {

namespace {
const QString kMoneyPattern = QStringLiteral("###,###,###,##0.00");
}

// The match is exact and case-sensitive, so padded text does not count as ended.
bool isEndedText(const QString& text) {
  return text == QLatin1String(TimeRemainingText::AuctionEnded) ||
         text == QLatin1String(TimeRemainingText::ItemEnded);
}

QString gridPriceText(const QString& currency, Money amount) {
  if (currency == QLatin1String("USD"))
    return formatNumber(amount, QStringLiteral("$") + kMoneyPattern);
  // A currency ending in "$" is joined straight to the amount; other non-USD codes get a space
  // between them.
  if (currency.endsWith(QLatin1Char('$'))) return currency + formatNumber(amount, kMoneyPattern);
  return currency + formatNumber(amount, QStringLiteral(" ") + kMoneyPattern);
}

QString winnerPriceText(const QString& currency, Money amount) {
  if (currency == QLatin1String("USD"))
    return formatNumber(amount, QStringLiteral("$###,###,###.00"));
  return currency + formatNumber(amount, QStringLiteral(" ###,###,###.00"));
}

QString gridDescriptionText(const Auction& a, bool withNotesIcon) {
  QString text = withNotesIcon ? QStringLiteral("     ") : QString();
  text += a.Description().trimmed();
  // The US dollar equivalent is added only for non-USD auctions whose converted price is not zero.
  if (a.AuctionCurrency() != QLatin1String("USD") && a.PriceInUSD() != Money())
    text += QStringLiteral(" (") +
            formatNumber(a.PriceInUSD(), QStringLiteral("$###,###,###,##0.00")) +
            QStringLiteral(")");
  // The reserve status must match exactly; any other value adds nothing.
  if (a.ReserveStatus() == QLatin1String("RESERVE NOT MET"))
    text += QCoreApplication::translate("AuctionsGrid", " (reserve not met)");
  else if (a.ReserveStatus() == QLatin1String("RESERVE MET"))
    text += QCoreApplication::translate("AuctionsGrid", " (reserve met)");
  return text;
}

QString gridCellText(const Auction& a, int column, bool withNotesIcon) {
  const QString na = QCoreApplication::translate("AuctionsGrid", "N/A");
  switch (column) {
    case 0: return a.Number().trimmed();
    case 2: return gridDescriptionText(a, withNotesIcon);
    case 3: return gridPriceText(a.AuctionCurrency(), a.CurrentPrice());
    // A bid count of -1 shows as "N/A".
    case 4: return a.Bids() == -1 ? na : QString::number(a.Bids());
    case 5: return formatNumber(static_cast<long long>(a.Quantity()), QStringLiteral("########0"));
    // Profit shows only while it is tracked, and always in dollars whatever the auction's
    // currency.
    case 6:
      return a.TrackingProfit()
                 ? formatNumber(a.CurrentProfit(), QStringLiteral("$###,###,###,##0.00"))
                 : na;
    case 7:
      // When there is no proxy bid (an amount of zero or less), the cell shows "N/A".
      return a.MyBidAmount() > Money() ? gridPriceText(a.AuctionCurrency(), a.MyBidAmount()) : na;
    case 8: return a.TimeRemaining().trimmed();
    // Column 1 and column numbers outside 0 to 8 have no text.
    default: return QString();
  }
}

QString notesToolTip(const QString& notes) {
  QString text = notes.trimmed();
  text.replace(QStringLiteral("&!"), QStringLiteral("  "));
  return text;
}

}  // namespace bw
