#pragma once
#include <QString>
#include <QStringView>

namespace bw {

class Auction;

// One auction as one fixed-width line of the auctions file: 1054
// characters (one Windows-1252 byte each in the file), every field
// left-aligned in its width, padded with blanks and cut at its width.
inline constexpr int kAuctionRecordLength = 1054;

// The most characters of a bid password the record keeps: a longer one
// would be cut and the wrong password posted, so it is refused where it is
// typed (the bid dialog, Options, bwinspect), with this title and text.
inline constexpr int kBidPasswordMaxLength = 50;
inline QString bidPasswordTooLongTitle() { return QStringLiteral("Password Too Long"); }
inline QString bidPasswordTooLongText() {
  return QStringLiteral(
      "The password is longer than 50 characters. Bid Warden keeps at most 50 characters of a "
      "password with a bid, and a shortened password would be refused.");
}

enum class RecordForm {
  Full,      // what Save writes
  Appended,  // what Add appends: Description and Notes blank, EndTime as held
};

// The record of `auction`, without the line end.
QString buildAuctionRecord(const Auction& auction, RecordForm form = RecordForm::Full);

// Reads one line (without its line end; cut or padded to the record length)
// into `auction`, field by field. Throws Error when a field that must be a
// number or a date-time does not convert, or the category is refused; the
// fields read before the failing one are then already written.
void readAuctionRecord(QStringView line, Auction& auction);

}  // namespace bw
