#pragma once
#include <QString>
#include "core/Money.h"

namespace bw {

class Auction;

// "$1,234.50" for USD; "AU $1,234.50" style for a currency ending in "$"
// (the currency text and the amount joined); "EUR 1,234.50" for any other.
QString gridPriceText(const QString& currency, Money amount);

// The "Brief Description of Item" cell: the notes-icon indent, the trimmed
// description, the US dollar price of a foreign auction and the reserve.
QString gridDescriptionText(const Auction& auction, bool withNotesIcon);

// Cell text of any column for one auction (column 2 without the indent).
QString gridCellText(const Auction& auction, int column, bool withNotesIcon = false);

// The notes as the grid's tooltip: trimmed, stored line breaks ("&!") as two
// spaces.
QString notesToolTip(const QString& notes);

// The won-auction price of the winner message: "$.50" style, no leading zero.
QString winnerPriceText(const QString& currency, Money amount);

bool isEndedText(const QString& text);  // "Auction Ended" or "Item Ended", exact

}  // namespace bw
