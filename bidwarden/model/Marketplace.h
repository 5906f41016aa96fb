#pragma once
// The marketplace seam: one interface over the classic pages and over the
// published APIs. The composition root (app/Program) chooses the
// implementation from the settings and hands it to the reader, the clock
// and mass add.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "marketplace/ApiEndpoints.h"
#include "marketplace/Browse.h"
#include "marketplace/BuyOffer.h"
#include "marketplace/CallLimits.h"
#include "marketplace/OAuth.h"
#include "marketplace/Trading.h"
#include "model/BidPlacer.h"
#include "model/ItemPageReader.h"
#include "time/ClockSync.h"

namespace bw {

class Auction;
class IClock;
class IHttpClient;
class IMonotonicClock;
class IProfitCalculator;
class ISecretStore;
class ISettingsStore;
class IStatusPanel;
class PublishedApis;

enum class Connection { Pages, Apis };

// "pages" or "apis" ("api" too, as bwinspect's option spells it); nullopt
// for anything else.
std::optional<Connection> connectionNamed(const QString& text);
// The settings' text of a connection.
QString connectionText(Connection connection);

// Whether the connection's keys may bid, as far as is known before a bid.
enum class BiddingAccess { Open, Missing, Unknown };

// Item numbers a list gave, or why there are none.
struct ItemList {
  bool ok = false;
  QStringList numbers;
  QString message;
};

class IMarketplace {
 public:
  virtual ~IMarketplace() = default;
  virtual Connection connection() const = 0;
  // Refreshes one auction's record: true when every field was read, false
  // when the refresh failed (the record keeps what it had, or is marked
  // invalid when the marketplace no longer knows the item).
  virtual bool readAuction(Auction& auction, IProfitCalculator* profit) = 0;
  // The marketplace's clock within the sampling limits; nullopt: the
  // classic time page is read by the clock synchroniser itself.
  virtual std::optional<MarketplaceClockReading> readClock(
      const ClockOffsetEstimator::Limits& limits) = 0;
  // The user's watch list and a seller's open auctions, for mass add in
  // this connection; the classic pages read them in the mass-add dialog.
  virtual ItemList watchList() = 0;
  virtual ItemList sellerAuctions(const QString& seller, const QString& keywords) = 0;
  // Mass add by bidder: only the classic pages show another bidder's bids.
  virtual bool offersBidderLists() const = 0;
  // A full refresh of `calls` auctions begins and ends; the published APIs
  // space its calls.
  virtual void beginCycle(int /*calls*/) {}
  virtual void endCycle() {}
  // Bids through this connection: placing, rehearsing, getting ready.
  virtual IBidPlacer& bids() = 0;
  virtual BiddingAccess biddingAccess() { return BiddingAccess::Open; }
  // The application's key (client ID) where the connection has one.
  virtual QString applicationId() const { return QString(); }
};

// The bids of whichever connection the program uses when a call comes, so
// that the dialog and the scheduler keep one placer across a change of
// connection.
class MarketplaceBids final : public IBidPlacer {
 public:
  explicit MarketplaceBids(std::function<IMarketplace&()> marketplace)
      : marketplace_(std::move(marketplace)) {}
  int PlaceBid(Auction& auction) override { return placeBidOnce(auction, {}); }
  int placeBidOnce(Auction& auction,
                   const std::function<void(Auction&)>& acceptBidLeaving) override {
    IBidPlacer& bids = marketplace_().bids();
    const int code = bids.placeBidOnce(auction, acceptBidLeaving);
    // Kept here: the connection may be rebuilt before they are asked for.
    timings_ = bids.lastTimings();
    return code;
  }
  BidTimings lastTimings() const override { return timings_; }
  void openConnection(const Auction& auction) override {
    marketplace_().bids().openConnection(auction);
  }
  int rehearse(Auction& auction) override { return marketplace_().bids().rehearse(auction); }

 private:
  std::function<IMarketplace&()> marketplace_;
  BidTimings timings_;
};

// Today's item pages and bid pages, byte for byte as before; the bid
// conversation lives above this layer and is handed in.
class ClassicPages final : public IMarketplace {
 public:
  explicit ClassicPages(IBidPlacer& bids) : bids_(bids) {}
  Connection connection() const override { return Connection::Pages; }
  bool readAuction(Auction& auction, IProfitCalculator* profit) override;
  std::optional<MarketplaceClockReading> readClock(const ClockOffsetEstimator::Limits&) override {
    return std::nullopt;
  }
  ItemList watchList() override;
  ItemList sellerAuctions(const QString& seller, const QString& keywords) override;
  bool offersBidderLists() const override { return true; }
  IBidPlacer& bids() override { return bids_; }

 private:
  IBidPlacer& bids_;
};

// What one listing reading says in the item page reader's fields, so that
// the shared apply step writes it. `nowUtcMs` gives the time left; the
// high bidder is the user's own ID when `userLeads`, else unknown.
ItemPageFields listingFields(const marketplace::ListingReading& listing, std::int64_t nowUtcMs,
                             QChar decimal, const std::optional<bool>& userLeads,
                             const QString& userId);

// What the high bidder column shows where no API names the high bidder.
inline constexpr const char* kUnknownHighBidder = "(unknown)";

// The settings a published-API connection is built from: the stored ones,
// or the Options window's before OK (sign-in with keys just typed).
struct ApiSettings {
  bool sandbox = false;
  QString clientId;
  QString ruName;
  QString marketplaceId;
  std::optional<QString> clientSecret;  // nullopt: the stored secret
};

// A dead sign-in is told to the user once a run, whichever connection
// object found it: the finder reports, the window takes the message when it
// can show one.
class SignInAgainNotice {
  Q_DECLARE_TR_FUNCTIONS(SignInAgainNotice)

 public:
  void report() {
    if (!told_) pending_ = true;
  }
  // The message, the first time one is pending this run; nullopt after.
  std::optional<QString> take() {
    if (!pending_) return std::nullopt;
    pending_ = false;
    told_ = true;
    return text();
  }
  static QString text();
  static QString title();

 private:
  bool pending_ = false;
  bool told_ = false;
};

struct PublishedApisDependencies {
  IHttpClient* http = nullptr;
  IClock* clock = nullptr;
  IMonotonicClock* monotonic = nullptr;
  ISecretStore* secrets = nullptr;      // the keyring, or the 0600 file
  IStatusPanel* statusPanel = nullptr;  // the call-limit back-off is shown here
  marketplace::ApiEndpoints endpoints;
  marketplace::ApiKeys keys;  // already merged with the environment
  QString marketplaceId = QLatin1String(marketplace::kDefaultMarketplaceId);
  // The refresh interval, for the spacing of a cycle's calls; none: calls
  // are not spaced (tools, tests).
  std::function<std::int64_t()> refreshIntervalMs = {};
  // Told when the marketplace refuses the user's refresh token for good.
  SignInAgainNotice* signInNotice = nullptr;
};

// Bids through the Buy Offer API: placeProxyBid with the user's token on
// the RESTful id of the listing read, the outcome in the classic result
// codes; a bid whose answer did not come is settled by the next read
// (getBidding), never sent again.
class ApiBids final : public IBidPlacer {
 public:
  explicit ApiBids(PublishedApis& apis) : apis_(apis) {}
  int PlaceBid(Auction& auction) override { return placeBidOnce(auction, {}); }
  int placeBidOnce(Auction& auction,
                   const std::function<void(Auction&)>& acceptBidLeaving) override;
  BidTimings lastTimings() const override { return timings_; }
  // Reads the listing (its RESTful id) and renews a user token near its
  // end, so that the bid leaves without either on its way.
  void openConnection(const Auction& auction) override;
  // Token valid and scoped for bidding, item readable and still an
  // auction, amount at least the minimum to bid, currency unchanged.
  int rehearse(Auction& auction) override;

 private:
  int placeThroughApi(Auction& auction, const std::function<void(Auction&)>& acceptBidLeaving);
  std::int64_t nowMs() const;

  PublishedApis& apis_;
  BidTimings timings_;
};

// The published APIs: an application token for Browse, the user's token
// for the watch list and the user's standing, the Date header for the clock.
class PublishedApis final : public IMarketplace {
 public:
  explicit PublishedApis(PublishedApisDependencies dependencies);
  Connection connection() const override { return Connection::Apis; }
  bool readAuction(Auction& auction, IProfitCalculator* profit) override;
  std::optional<MarketplaceClockReading> readClock(
      const ClockOffsetEstimator::Limits& limits) override;
  ItemList watchList() override;
  ItemList sellerAuctions(const QString& seller, const QString& keywords) override;
  bool offersBidderLists() const override { return false; }
  void beginCycle(int calls) override;
  void endCycle() override {
    spacingMs_ = 0;
    inCycle_ = false;
    bidding_.reset();
  }
  IBidPlacer& bids() override { return bids_; }
  // Missing in production when the sign-in leaves out the bidding scope or
  // the marketplace refused a bid for want of access; the sandbox is open.
  BiddingAccess biddingAccess() override;
  QString applicationId() const override { return deps_.keys.clientId; }

  marketplace::OAuthSession& session() { return session_; }
  marketplace::OfferClient& offers() { return offer_; }
  const marketplace::ApiEndpoints& endpoints() const { return deps_.endpoints; }
  const marketplace::BackOff& backOff() const { return backOff_; }

 private:
  friend class ApiBids;
  // The listing of a legacy number as last read, else read now.
  marketplace::BrowseResult listing(const QString& number);
  // Monotonic time where there is a monotonic clock, else the clock's.
  std::int64_t nowMs() const;
  bool mayCall(const QString& what);
  void limitHit(const HttpResponse& answer);
  void wentThrough();
  std::optional<bool> userLeads(const Auction& auction, const QString& itemId);
  marketplace::TokenResult noticed(marketplace::TokenResult token);
  const QStringList& biddingList();

  PublishedApisDependencies deps_;
  marketplace::OAuthSession session_;
  marketplace::BrowseClient browse_;
  marketplace::TradingClient trading_;
  marketplace::OfferClient offer_;
  marketplace::BackOff backOff_;
  std::int64_t spacingMs_ = 0;
  std::int64_t lastCallMs_ = 0;
  QString shownLimit_;
  // The user's bidding list (GetMyeBayBuying), read once a cycle.
  std::optional<QStringList> bidding_;
  bool inCycle_ = false;
  // The last reading of each listing: the bid needs its RESTful id.
  std::map<QString, marketplace::ListingReading> listings_;
  bool biddingRefused_ = false;
  ApiBids bids_{*this};
};

// The marketplace keeps its bidding API to applications it has approved.
// Production keys known to lack that access get one plain explanation per
// application key, when a bid is arranged (bid dialog, bwinspect bid and
// snipe), never when a snipe falls due.
class BiddingAccessNotice {
 public:
  // Null: once per run.
  explicit BiddingAccessNotice(ISettingsStore* store) : store_(store) {}
  // The text to show now for a bid arranged on `marketplace`; empty when
  // there is nothing to say, or it was said before for these keys.
  QString whenArranging(IMarketplace& marketplace);
  static QString title() { return QStringLiteral("Bidding Through the Marketplace's API"); }
  static QString text();

 private:
  ISettingsStore* store_;
  QString toldThisRun_;
};

}  // namespace bw
