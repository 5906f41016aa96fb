#pragma once
#include <QStringList>

namespace bw {
class Auction;
}

namespace bwinspect {

// Every stored field of the record as "Name=value", in the order of the
// auctions file: money in the system's plain text form, whole numbers in
// decimal, flags True or False, date-times yyyy-mm-dd hh:mm:ss, texts as
// held but printable. The bid password is shown as one "*" per character.
QStringList auctionFieldLines(const bw::Auction& auction);

// Text that came from a page or a server, as bwinspect prints it: every
// control character (U+0000-001F, DEL, U+0080-009F) as \xNN, so that a
// title can neither drive the terminal nor start a line of its own.
QString printable(const QString& text);

}  // namespace bwinspect
