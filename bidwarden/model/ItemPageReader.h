#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include "core/DateTime.h"
#include "model/PageParsers.h"

namespace bw {

class Auction;
class IProfitCalculator;

// What an item page says of one auction, before any of it is written: the
// texts as the page shows them (amounts with the system's decimal
// separator). A reader of another kind of page can fill the same fields.
struct ItemPageFields {
  enum class Verdict {
    Read,
    OtherItem,    // the page is of another item (`problem`: the one it shows)
    InvalidItem,  // the marketplace no longer knows the item
    Refused,      // the page is an error page (`problem` says which)
    NoPrice,      // no price could be read (the reader logged why)
    Fault,        // the page could not be read (`problem`: why)
  };
  Verdict verdict = Verdict::Read;
  QString problem;
  bool complete = true;  // every field was found
  bool motors = false;   // a vehicle listing
  bool live = false;     // a live auction: the time left is its end time
  DateTime end;          // marketplace time; the default when not found
  QString title;         // character references replaced
  QString currency;
  QString price;
  QString usdPrice;
  QString bidCount;  // "-1" where the listing shows no bids
  QString reserve;   // "RESERVE NOT MET", "RESERVE MET" or empty
  QString timeLeft;
  std::optional<std::int32_t> quantity;  // none: the page shows no quantity
  bool cannotBid = false;                // a fixed-price or store listing
  QString seller;
  QString highBidder;
  bool winnersList = false;  // the high bidder is the link to the winners' page
  QString minimumBid;
};

// What the reading of a page knows beforehand.
struct ItemPageContext {
  QString number;               // the auction's item number
  bool nonAuctionItem = false;  // known to be a fixed-price or store listing
  QChar decimal = QLatin1Char('.');
};

// Reads every field of a flattened item page; writes nothing but the log
// of what the page lacks.
ItemPageFields parseItemPage(const QString& cleanPage, const ItemPageContext& context);

// Writes what a page said into the auction: the winners' page's answer for
// a multi-quantity auction, the quantity and high bidder it already had
// where the page shows none, the change and win flags, then each field in
// turn. True when the page had every field; false when the refresh failed.
bool applyItemPage(Auction& auction, const ItemPageFields& fields,
                   const std::optional<WinnersRead>& winners, const QString& address,
                   IProfitCalculator* profit);

// Fetches the auction's item page from the marketplace and writes what it
// says into the record. True when the read found every field; false when
// the refresh failed (the record may then hold what was found). An auction
// whose time left says it has ended is not fetched and gives true.
bool GetEbayAuctionData(Auction& auction);

// The same fetch and read whatever the time left says: a bid whose outcome
// is not known yet is settled from the page of an auction that has ended.
bool FetchItemPage(Auction& auction, IProfitCalculator* profit = nullptr);

// The same read on a page that is already at hand (not yet flattened), as
// fetched from `address` (which only appears in the log).
bool ReadItemPage(Auction& auction, const QString& page, const QString& address,
                  IProfitCalculator* profit = nullptr);

// A currency as the item pages write it ("C $", "AU $", "GBP", ...) from
// either that form or an ISO code ("CAD", "AUD") as the APIs give it.
QString pageCurrencyCode(const QString& code);

// Replaces the character references of a title, in the marketplace's order.
QString DecodeTitle(QString title);

}  // namespace bw
