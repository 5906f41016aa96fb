#pragma once
// The bid seam: what the bid dialog and the snipe scheduler ask of a
// connection to place a bid, and the result codes every connection answers.
#include <QString>
#include <cstdint>
#include <functional>

#include "core/DateTime.h"

namespace bw {

class Auction;

// The result codes of a bid placement.
namespace BidResult {
inline constexpr int NotAttempted = 0;
inline constexpr int HighBidder = 1;
inline constexpr int Outbid = 2;
inline constexpr int ReserveNotMet = 3;
inline constexpr int BadUserOrPassword = 4;
inline constexpr int BadAmount = 5;
inline constexpr int NotRegistered = 6;
inline constexpr int AuctionEnded = 7;
inline constexpr int EndedByBuyItNow = 8;
inline constexpr int ConnectionDown = 9;
inline constexpr int Unknown = 10;
inline constexpr int BidderBlocked = 11;
// The accept-bid left and no answer came: the bid may have been taken.
inline constexpr int OutcomeUnknown = 12;
}  // namespace BidResult

// The status-bar text of a result code; empty for 0.
QString bidResultMessage(int code, const QString& itemNumber);
// "BidProblem<item>_yyyy-mm-dd_hh.mm.ss.htm" for the local time `at`.
QString bidProblemPageName(const QString& itemNumber, const DateTime& at);

class Auction;
class IStatusPanel;

// Keeps an answer a bid could not read as a problem page in the data folder:
// always a new file, never written through a link planted under its name.
void writeBidProblemPage(const Auction& auction, const QString& text);

// One bid with what either connection says around it: "Preparing to placing
// bid on item N...", the status before and after, "Done placing bid for
// auction N <result>". `check` and `place` refuse by throwing an Error (check
// before the first status); any failure is logged and gives NotAttempted.
int placeAnnounced(Auction& auction, IStatusPanel* status,
                   const std::function<void(const Auction&)>& check,
                   const std::function<int()>& place);

// What a rehearsal found: the result the bid would have, and why.
struct RehearsalFinding {
  int code = 0;
  QString found = QStringLiteral("the bid would be taken");
};

// One rehearsal with its log lines on either connection: "Rehearsing the bid
// on item N (<checks>)..." and "  Rehearsal of item N: <found> (code C)". A
// failure of `rehearse` is logged and gives ConnectionDown.
int rehearseAnnounced(const Auction& auction, const QString& checks,
                      const std::function<RehearsalFinding()>& rehearse);

// When the posts of one placement left and their answers came: local ms
// of the corrected clock, 0 for a step that did not happen.
struct BidTimings {
  std::int64_t makeBidSentMs = 0;
  std::int64_t makeBidAnsweredMs = 0;
  std::int64_t acceptBidSentMs = 0;
  std::int64_t acceptBidAnsweredMs = 0;
};

// Places the bid arranged in an auction's own fields; returns the result
// code 0 to 12.
class IBidPlacer {
 public:
  virtual ~IBidPlacer() = default;
  virtual int PlaceBid(Auction& auction) = 0;
  // PlaceBid that calls `acceptBidLeaving` just before the request that may
  // take the bid is sent (after which the bid may be taken whatever happens
  // here).
  virtual int placeBidOnce(Auction& auction,
                           const std::function<void(Auction&)>& /*acceptBidLeaving*/) {
    return PlaceBid(auction);
  }
  // The timings of the last PlaceBid.
  virtual BidTimings lastTimings() const { return {}; }
  // Gets ready for the auction's bid (opens its connection).
  virtual void openConnection(const Auction&) {}
  // Checks what can be checked without bidding: the code of a refusal it
  // shows (amount, ended, blocked, no answer), else 0.
  virtual int rehearse(Auction&) { return 0; }
};

}  // namespace bw
