#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include "bidding/BiddingViews.h"
#include "core/DateTime.h"
#include "core/Money.h"
#include "platform/IHttpClient.h"

namespace bw {

class IClock;

// What the user is told of a bid whose accept-bid left without an answer
// (BidResult::OutcomeUnknown) when the item page does not settle it.
QString outcomeUnknownText(const QString& itemNumber);

// What one answer of the bid conversation says, read from its phrases alone
// (no network, log or file): the protocol acts on it, the fuzzer feeds it.
struct BidAnswerReading {
  int code = BidResult::Unknown;  // make-bid: 0 for the confirmation with its key
  QString key;                    // make-bid: the confirmation's one-time key
  const char* status = nullptr;   // accept-bid: the auction's MyBidStatus; null: unchanged
  QString resultText;             // accept-bid: the result as the log names it
  QStringList logLines;           // what the reading found, in order
  bool problemPage = false;       // the answer is kept for the user to look at
};

// The make-bid's answer, cleaned (CleanHTML), of the bid on `itemNumber`.
BidAnswerReading readMakeBidAnswer(const QString& answer, const QString& itemNumber);
// The accept-bid's answer as it came.
BidAnswerReading readAcceptBidAnswer(const QString& answer, const QString& itemNumber);

struct BidProtocolDependencies {
  IStatusPanel* statusPanel = nullptr;  // null: the status texts go nowhere
  const IClock* clock = nullptr;        // null: no timings are taken
};

// The marketplace's two-post bid conversation: make-bid, then accept-bid
// with the one-time key of the confirmation page.
class BidProtocol final : public IBidPlacer {
 public:
  explicit BidProtocol(BidProtocolDependencies dependencies = {}) : deps_(dependencies) {}

  // Places the bid of the auction's MyBid fields; 0 when amount, user ID or
  // password is missing, else the code of PlaceEbayBid. Never throws.
  int PlaceBid(Auction& auction) override;
  int placeBidOnce(Auction& auction,
                   const std::function<void(Auction&)>& acceptBidLeaving) override;
  BidTimings lastTimings() const override { return timings_; }
  void openConnection(const Auction& auction) override;
  int rehearse(Auction& auction) override;

  // The message PlaceBid shows for a code; empty for 0.
  static QString resultMessage(int code, const QString& itemNumber);
  // "BidProblem<item>_yyyy-mm-dd_hh.mm.ss.htm" for the local time `at`.
  static QString problemPageName(const QString& itemNumber, const DateTime& at);
  // The amount as the marketplace takes it: plain, with a point.
  static QString amountText(const Money& amount);

 private:
  int PlaceEbayBid(Auction& auction, const std::function<void(Auction&)>& acceptBidLeaving);
  std::int64_t nowMs() const;
  // The make-bid post of the auction's MyBid fields.
  HttpResponse postMakeBid(const Auction& auction);

  BidProtocolDependencies deps_;
  BidTimings timings_;
};

}  // namespace bw
