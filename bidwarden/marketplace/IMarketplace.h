#pragma once
// The marketplace seam as proposed for the program: one interface over the
// classic pages and over the published APIs. Not wired yet; the
// composition root will choose the implementation and hand it to the
// reader, the clock, the bid path and mass add.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/Money.h"

namespace bw::marketplace {

// What one read of an auction gives, whatever the connection. Fields the
// connection cannot give stay nullopt/empty and the grid shows them as
// unknown (through the APIs: the high bidder's name).
struct AuctionReading {
  QString number;
  QString title;
  Money price;       // current bid, or the price of a fixed-price listing
  QString currency;  // ISO code as the APIs give it
  std::optional<int> bids;
  std::optional<std::int64_t> endUtcMs;
  QString seller;
  std::optional<int> quantityAvailable;
  std::optional<bool> reserveMet;
  std::optional<Money> minimumToBid;
  QString webAddress;
  bool auction = true;                // false: fixed price only
  std::optional<QString> highBidder;  // classic pages only
  // The user's own standing where the connection knows it.
  std::optional<bool> userLeads;
  std::optional<Money> userMaximum;
};

enum class ReadStatus {
  Ok,
  NotFound,
  Unavailable,
  SignInAgain,
  RateLimited,
  NetworkFailure,
  Failed
};

struct ReadResult {
  ReadStatus status = ReadStatus::Ok;
  AuctionReading reading;
  QString message;
};

// The marketplace's clock: UTC = monotonic + offset, ± uncertainty.
struct ClockReading {
  bool usable = false;
  std::int64_t offsetMs = 0;
  std::int64_t uncertaintyMs = 0;
  QString failure;
};

struct PlaceBidRequest {
  QString number;
  Money maximum;
  QString currency;
  int quantity = 1;
};

// The result of a bid in the classic result codes' terms (0 to 11), with
// the answer kept for a problem page when nothing else fits.
struct PlaceBidResult {
  int resultCode = 0;
  QString message;
  QByteArray problemPage;
  bool tellUser = false;
};

struct ItemList {
  bool ok = false;
  QStringList numbers;
  QString message;
};

class IMarketplace {
 public:
  virtual ~IMarketplace() = default;
  virtual ReadResult readAuction(const QString& number) = 0;
  virtual ClockReading readClock() = 0;
  virtual PlaceBidResult placeBid(const PlaceBidRequest& bid) = 0;
  virtual ItemList watchList() = 0;
  // The seller's open auctions; `keywords` may narrow them (the API's
  // search needs keywords or a category).
  virtual ItemList sellerAuctions(const QString& seller, const QString& keywords) = 0;
  // Mass add by bidder: the classic pages only.
  virtual bool offersBidderLists() const = 0;
};

}  // namespace bw::marketplace
