/*
 * Gives the program two ways to reach the marketplace behind one interface. ClassicPages leaves
 * the reading to the auction's own page update. PublishedApis reads each auction with a Browse
 * call by legacy number and adds the user's standing from Trading and Offer calls. listingFields
 * turns that reading into item-page fields, and applyItemPage writes them to the record. One
 * PublishedApis object holds the state its calls share: a call-limit back-off and per-cycle call
 * spacing, a bidding list read once between beginCycle and endCycle, and a cache of listings that
 * later bids need. The two notice classes decide when a sign-in or bidding-access message reaches
 * the user.
 */
#include "model/Marketplace.h"

#include <QDateTime>
#include <QTimeZone>

#include "core/IStatusPanel.h"
#include "core/ProcessState.h"
#include "marketplace/ApiClock.h"
#include "model/Auction.h"
#include "platform/IClock.h"
#include "platform/IMonotonicClock.h"
#include "platform/ISettingsStore.h"
#include "platform/InterfaceWait.h"
#include "settings/LogIt.h"
#include "web/PageText.h"

namespace bw {

namespace {

const QString kSource = QStringLiteral("Auction.GetEbayAuctionData");

using marketplace::BrowseStatus;

// A bid that may have reached the marketplace without its answer being kept.
bool bidUnsettled(const Auction& auction) {
  // Blanks around the stored status are trimmed so that they cannot hide a bid in Placing or
  // OutcomeUnknown.
  const QString status = auction.MyBidStatus().trimmed();
  return status == QLatin1String(BidStatus::Placing) ||
         status == QLatin1String(BidStatus::OutcomeUnknown);
}

bool timeLeftSaysEnded(const Auction& auction) {
  // The text is uppercased at the same length, so any casing of a time-left text containing "END"
  // counts as ended.
  return pagetext::upperSameLength(auction.TimeRemaining()).contains(QLatin1String("END"));
}

// "2 days 3 hours", "4 hours 12 mins", "4 mins 12 secs", as the item page
// says it.
QString timeLeftText(std::int64_t ms) {
  // Whole seconds only. For example, 97,380,000 ms gives 97,380 s, which is 1 day with 10,980 s
  // left over, and 10,980 / 3600 = 3, so the text reads "1 days 3 hours".
  const std::int64_t total = ms / 1000;
  const std::int64_t days = total / 86400, hours = total % 86400 / 3600, mins = total % 3600 / 60,
                     secs = total % 60;
  // Only the two largest units are shown: seconds are dropped once an hour remains, and minutes
  // are dropped once a day remains.
  if (days > 0) return QStringLiteral("%1 days %2 hours").arg(days).arg(hours);
  if (hours > 0) return QStringLiteral("%1 hours %2 mins").arg(hours).arg(mins);
  return QStringLiteral("%1 mins %2 secs").arg(mins).arg(secs);
}

// The marketplace's own time (US West Coast) of a UTC instant.
DateTime marketplaceTimeOf(std::int64_t utcMs) {
  // The zone is looked up by its name, so daylight saving is applied for that instant.
  // Milliseconds are dropped when the parts are taken.
  const QDateTime t =
      QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone(QByteArrayLiteral("America/Los_Angeles")));
  const QDate d = t.date();
  const QTime c = t.time();
  return DateTime::fromParts(d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second());
}

QString amountText(const marketplace::ApiAmount& amount, QChar decimal) {
  // The copy leaves the listing's amount as it is. The API writes a '.' decimal, so "12.50"
  // becomes "12,50" for a comma locale.
  QString text = amount.value;
  return text.replace(u'.', decimal);
}

}  // namespace

std::optional<Connection> connectionNamed(const QString& text) {
  // Case and surrounding blanks are ignored, so " APIs " and "API" both name Apis.
  const QString t = text.trimmed().toLower();
  if (t == u"pages") return Connection::Pages;
  if (t == u"apis" || t == u"api") return Connection::Apis;
  return std::nullopt;
}

QString connectionText(Connection connection) {
  // Any value other than Apis writes "pages", and connectionNamed reads both texts back.
  return connection == Connection::Apis ? QStringLiteral("apis") : QStringLiteral("pages");
}

bool ClassicPages::readAuction(Auction& auction, IProfitCalculator* profit) {
  // An ended auction is read again only to settle a bid of unknown outcome:
  // the record still shows the standing from before the bid.
  if (bidUnsettled(auction) && timeLeftSaysEnded(auction)) return FetchItemPage(auction, profit);
  // Live auctions, and ended ones with a settled bid, take the auction's own update. An ended
  // auction is not skipped here.
  return auction.UpdateAuctionData(profit);
}

ItemList ClassicPages::watchList() {
  ItemList list;
  // ok stays false, so mass add shows this message instead of a list.
  list.message = QStringLiteral("The classic pages read the watch list in the mass-add dialog.");
  return list;
}

ItemList ClassicPages::sellerAuctions(const QString&, const QString&) {
  ItemList list;
  list.message = QStringLiteral("The classic pages read a seller's list in the mass-add dialog.");
  return list;
}

ItemPageFields listingFields(const marketplace::ListingReading& listing, std::int64_t nowUtcMs,
                             QChar decimal, const std::optional<bool>& userLeads,
                             const QString& userId) {
  ItemPageFields fields;
  const bool auction = listing.isAuction();
  fields.title = listing.title;
  const marketplace::ApiAmount& price = listing.shownPrice();
  fields.currency = price.currency;
  // The shown price, written with the locale's decimal, also gives the currency.
  fields.price = amountText(price, decimal);
  // The APIs convert only when they converted on their own; no estimate here.
  fields.usdPrice = price.currency == u"USD" ? fields.price : QStringLiteral("0");
  // "-1" means the count is unknown: either the listing is not an auction, or the API gave no bid
  // count.
  fields.bidCount =
      auction && listing.bidCount ? QString::number(*listing.bidCount) : QStringLiteral("-1");
  // When the API says nothing about the reserve, the field keeps its default.
  if (listing.reservePriceMet)
    fields.reserve = *listing.reservePriceMet ? QStringLiteral("RESERVE MET")
                                              : QStringLiteral("RESERVE NOT MET");
  fields.quantity = listing.estimatedAvailableQuantity;
  // A listing that is not an auction cannot take a bid.
  fields.cannotBid = !auction;
  fields.seller = listing.sellerUsername;
  bool ended = false;
  if (listing.itemEndDateUtcMs) {
    fields.end = marketplaceTimeOf(*listing.itemEndDateUtcMs);
    // An end time equal to now already counts as ended.
    ended = *listing.itemEndDateUtcMs <= nowUtcMs;
    fields.timeLeft = ended ? QLatin1String(TimeRemainingText::ItemEnded)
                            : timeLeftText(*listing.itemEndDateUtcMs - nowUtcMs);
  } else if (!auction) {
    fields.timeLeft = QLatin1String(TimeRemainingText::NotAvailable);
  } else {
    fields.complete = false;
  }
  if (auction) {
    // Only a known lead names the user. A known loss and an unknown standing both show
    // "(unknown)", because no API call here names another bidder.
    fields.highBidder =
        userLeads.value_or(false) ? userId : QString::fromLatin1(kUnknownHighBidder);
  }
  // The minimum bid is the price for listings that are not auctions and "0" once an auction has
  // ended. Otherwise it is the API's own minimum when present, else the current price.
  if (!auction) {
    fields.minimumBid = fields.price;
  } else if (ended) {
    fields.minimumBid = QStringLiteral("0");
  } else if (listing.minimumPriceToBid.present()) {
    fields.minimumBid = amountText(listing.minimumPriceToBid, decimal);
  } else {
    fields.minimumBid = fields.price;
  }
  // A reading without a seller is marked incomplete.
  if (fields.seller.isEmpty()) fields.complete = false;
  return fields;
}

// Members are built in declaration order, so deps_ is moved in before session_ reads it. The
// lambdas ask session_ for tokens at call time. Browse uses the application token. Trading and
// Offer use the user token through noticed, so that a rejected sign-in is reported.
PublishedApis::PublishedApis(PublishedApisDependencies dependencies)
    : deps_(std::move(dependencies)), session_({.http = deps_.http,
                                                .clock = deps_.clock,
                                                .secrets = deps_.secrets,
                                                .endpoints = deps_.endpoints,
                                                .keys = deps_.keys}),
      browse_(
          *deps_.http, deps_.endpoints, [this] { return session_.applicationToken(); },
          [this] { return session_.renewApplicationToken(); }, deps_.marketplaceId),
      trading_(
          *deps_.http, deps_.endpoints, [this] { return noticed(session_.userToken()); },
          [this] { return noticed(session_.refreshUserToken()); }, deps_.marketplaceId),
      offer_(
          *deps_.http, deps_.endpoints, [this] { return noticed(session_.userToken()); },
          [this] { return noticed(session_.refreshUserToken()); }, deps_.marketplaceId) {}

QString SignInAgainNotice::text() {
  return tr(
      "The marketplace no longer accepts your sign-in (it expired or was revoked), so "
      "your own standing and watch list cannot be read.\n\nSign in again: Tools > "
      "Options, Marketplace tab, \"Sign in...\".");
}

QString SignInAgainNotice::title() { return tr("Sign In Again"); }

// Every user-token answer passes here, so a dead sign-in found by any call
// reaches the user.
marketplace::TokenResult PublishedApis::noticed(marketplace::TokenResult token) {
  // report only sets a pending flag, so many failing calls in a row still give one message.
  if (token.tellUser && deps_.signInNotice != nullptr) deps_.signInNotice->report();
  return token;
}

void PublishedApis::beginCycle(int calls) {
  // Dropping the list means the first standing asked for in this cycle reads a fresh bidding list.
  bidding_.reset();
  inCycle_ = true;
  // The list's first reading at start-up is not held back.
  spacingMs_ = deps_.refreshIntervalMs && !state().StartupInProgress
                   ? marketplace::callSpacingMs(calls, deps_.refreshIntervalMs())
                   : 0;
}

// No call leaves while a call limit holds; a cycle's calls leave spaced.
std::int64_t PublishedApis::nowMs() const {
  // With neither clock present, time stays at 0, so back-off and spacing are measured against 0.
  if (deps_.monotonic != nullptr) return deps_.monotonic->monotonicMs();
  return deps_.clock != nullptr ? deps_.clock->utcNowMs() : 0;
}

// While the back-off holds, nothing is sent. The text is logged, shown and kept in shownLimit_, so
// that wentThrough can later clear exactly that status text.
bool PublishedApis::mayCall(const QString& what) {
  if (backOff_.active(nowMs())) {
    const QString text = backOff_.statusText(nowMs());
    LogIt(kSource, QStringLiteral("Not asking for ") + what + QStringLiteral(": ") + text);
    if (deps_.statusPanel != nullptr) deps_.statusPanel->setText(text);
    shownLimit_ = text;
    return false;
  }
  IMonotonicClock* monotonic = deps_.monotonic;
  if (monotonic == nullptr) return true;
  // lastCallMs_ is 0 before the first call, so that call never waits. For example, with the last
  // call at 10,000 ms and a spacing of 2,000 ms, a call at 11,500 ms sleeps until 12,000 ms.
  if (spacingMs_ > 0 && lastCallMs_ > 0) {
    const std::int64_t due = lastCallMs_ + spacingMs_;
    if (monotonic->monotonicMs() < due)
      InterfaceWait::run([monotonic, due] { monotonic->sleepUntilMonotonicMs(due); });
  }
  // The time is taken after any wait, so the next spacing counts from when this call left.
  lastCallMs_ = monotonic->monotonicMs();
  return true;
}

void PublishedApis::limitHit(const HttpResponse& answer) {
  const std::int64_t now = nowMs();
  // The back-off is given the refusing answer, and its status text is shown and remembered like
  // the one in mayCall.
  backOff_.limitHit(now, answer);
  shownLimit_ = backOff_.statusText(now);
  LogIt(kSource, shownLimit_);
  if (deps_.statusPanel != nullptr) deps_.statusPanel->setText(shownLimit_);
}

void PublishedApis::wentThrough() {
  backOff_.callWentThrough();
  // The status bar is cleared only while it still shows the limit text, so a message set since
  // then stays.
  if (shownLimit_.isEmpty()) return;
  if (deps_.statusPanel != nullptr && deps_.statusPanel->text() == shownLimit_)
    deps_.statusPanel->setText(QString());
  shownLimit_.clear();
}

// The auctions the user has bid on, whoever placed the bid (this program,
// the marketplace's own pages): one Trading call a cycle.
const QStringList& PublishedApis::biddingList() {
  // The result is cached even when the call fails, so a failed read is not retried until the cache
  // is reset.
  if (!bidding_) {
    const marketplace::MyBuyingResult result = trading_.getMyeBayBuying();
    if (result.status != marketplace::TradingStatus::Ok)
      LogIt(kSource, QStringLiteral("Your bidding list is not known: ") + result.message);
    bidding_ = result.bidding;
  }
  return *bidding_;
}

// Whether the user leads, from getBidding, for an auction the user has bid
// on; unknown without a user token or a bid.
std::optional<bool> PublishedApis::userLeads(const Auction& auction, const QString& itemId) {
  if (!session_.signedIn()) return std::nullopt;
  // The bidding list leaves out ended auctions; one the user led when last
  // read is asked for all the same, so that a win is seen.
  const QString status = auction.MyBidStatus().trimmed();
  const QString ownId = state().ProgramSettings.EbayID.trimmed();
  // led means the user was the high bidder when the record was last read.
  const bool led = !ownId.isEmpty() && auction.HighBidder().trimmed() == ownId;
  // A bid whose answer was lost (or whose process ended) is settled from
  // the user's own standing, whatever the bidding list says.
  if (status != QLatin1String(BidStatus::Placed) && status != QLatin1String(BidStatus::Outbid) &&
      !led && !bidUnsettled(auction) && !biddingList().contains(auction.Number().trimmed()))
    return std::nullopt;
  // Reached only for a bid recorded as placed or outbid, a lead, an unsettled bid, or an item on
  // the bidding list. Any other auction stays unknown without a getBidding call.
  const marketplace::BidOutcome standing = offer_.getBidding(itemId);
  // No bid on record is a known answer, so it counts as not leading rather than unknown.
  if (standing.kind == marketplace::BidOutcomeKind::NoBidOnRecord) {
    LogIt(kSource,
          QStringLiteral("The marketplace has no bid of yours on ") + auction.Number().trimmed());
    return false;
  }
  if (!standing.standing) {
    LogIt(kSource, QStringLiteral("Your standing on ") + auction.Number().trimmed() +
                       QStringLiteral(" is not known: ") + standing.message);
    return std::nullopt;
  }
  return standing.standing->highBidder;
}

// A settled, ended auction costs no call and counts as read.
bool PublishedApis::readAuction(Auction& auction, IProfitCalculator* profit) {
  // An ended auction is read again only to settle a bid of unknown outcome.
  if (timeLeftSaysEnded(auction) && !bidUnsettled(auction)) return true;
  const QString number = auction.Number().trimmed();
  const QString address = deps_.endpoints.browseUrl(
      QStringLiteral("/item/get_item_by_legacy_id?legacy_item_id=") + number);
  LogIt(kSource, QStringLiteral("Getting auction data from ") + address + QStringLiteral("..."));
  const QString problem =
      QStringLiteral("Problem getting auction data from ") + address + QStringLiteral(": ");
  // A back-off or a refused call returns false and leaves the record as it was.
  if (!mayCall(QStringLiteral("item ") + number)) return false;
  const marketplace::BrowseResult read = browse_.getItemByLegacyId(number);
  ItemPageFields fields;
  switch (read.status) {
    case BrowseStatus::Ok: {
      wentThrough();
      const QChar decimal = currentLocale().decimalSeparator;
      // The wall clock is used because the listing's end time is in UTC. The monotonic time used
      // for spacing would not match it.
      const std::int64_t now = deps_.clock != nullptr ? deps_.clock->utcNowMs() : 0;
      QString ownId = state().ProgramSettings.EbayID.trimmed();
      // Without a configured marketplace ID, the user ID the bid was placed under names the user.
      if (ownId.isEmpty()) ownId = auction.MyBidUserID().trimmed();
      // The listing is kept so that a later bid can use its RESTful id without reading it again.
      listings_[number] = read.listing;
      fields =
          listingFields(read.listing, now, decimal, userLeads(auction, read.listing.itemId), ownId);
      // Outside a cycle, a single refresh drops the bidding list so that it is not reused later.
      if (!inCycle_) bidding_.reset();
      break;
    }
    // The call went through even though the item is gone: the record is marked invalid instead of
    // kept.
    case BrowseStatus::ItemNotFound:
      wentThrough();
      LogIt(kSource, problem + read.message);
      fields.verdict = ItemPageFields::Verdict::InvalidItem;
      break;
    case BrowseStatus::RateLimited:
      limitHit(read.call.response);
      LogIt(kSource, problem + read.message);
      return false;
    case BrowseStatus::TokenFailed:
    case BrowseStatus::TokenRejected:
    case BrowseStatus::AccessDenied:
      // The user must act (keys, sign-in): the status bar says what.
      LogIt(kSource, problem + read.message);
      if (deps_.statusPanel != nullptr) deps_.statusPanel->setText(read.message);
      return false;
    default: LogIt(kSource, problem + read.message); return false;
  }
  try {
    // Any exception from applying the fields is logged under the page reader's name, and the read
    // counts as failed.
    return applyItemPage(auction, fields, std::nullopt, address, profit);
  } catch (...) {
    logCurrentException(QStringLiteral("Auction.UpdateAuctionData"));
    return false;
  }
}

std::optional<MarketplaceClockReading> PublishedApis::readClock(
    const ClockOffsetEstimator::Limits& limits) {
  // Without a monotonic clock, the result is a reading with a failure, not nullopt, so the
  // synchroniser does not fall back to the classic time page.
  MarketplaceClockReading reading;
  if (deps_.monotonic == nullptr) {
    reading.failure = QStringLiteral("no monotonic clock; the system clock is used");
    return reading;
  }
  marketplace::DateHeaderClock clock(*deps_.http, *deps_.monotonic,
                                     marketplace::clockProbeRequest(deps_.endpoints));
  marketplace::ApiClockReading read;
  // The reading blocks on HTTP calls, so it runs through InterfaceWait.
  InterfaceWait::run([&] { read = clock.read(limits); });
  if (read.usable) reading.utc = read.estimate;
  else reading.failure = read.failure;
  return reading;
}

marketplace::BrowseResult PublishedApis::listing(const QString& number) {
  const QString key = number.trimmed();
  // A cached hit returns a result carrying only the listing, with all other fields left at their
  // defaults.
  if (const auto known = listings_.find(key); known != listings_.end()) {
    marketplace::BrowseResult result;
    result.listing = known->second;
    return result;
  }
  marketplace::BrowseResult read = browse_.getItemByLegacyId(key);
  if (read.status == BrowseStatus::Ok) listings_[key] = read.listing;
  return read;
}

BiddingAccess PublishedApis::biddingAccess() {
  // Any environment other than production may always bid.
  if (deps_.endpoints.environment() != marketplace::ApiEnvironment::Production)
    return BiddingAccess::Open;
  // A recorded refusal outweighs whatever the scopes say.
  if (biddingRefused_) return BiddingAccess::Missing;
  const QStringList scopes = session_.userScopes();
  // With no scopes known, access cannot be judged before a bid.
  if (scopes.isEmpty()) return BiddingAccess::Unknown;
  return scopes.contains(QLatin1String(marketplace::kBiddingScope)) ? BiddingAccess::Open
                                                                    : BiddingAccess::Missing;
}

ItemList PublishedApis::watchList() {
  ItemList list;
  if (!mayCall(QStringLiteral("the watch list"))) {
    list.message = backOff_.statusText(nowMs());
    return list;
  }
  const marketplace::MyBuyingResult result = trading_.getMyeBayBuying();
  // A rate limit starts the back-off and then returns its message, like any other failure.
  if (result.status == marketplace::TradingStatus::RateLimited) limitHit(result.call.response);
  if (result.status != marketplace::TradingStatus::Ok) {
    list.message = result.message;
    return list;
  }
  wentThrough();
  list.ok = true;
  list.numbers = result.watching;
  return list;
}

ItemList PublishedApis::sellerAuctions(const QString& seller, const QString& keywords) {
  ItemList list;
  if (!mayCall(QStringLiteral("the listings of ") + seller)) {
    list.message = backOff_.statusText(nowMs());
    return list;
  }
  const marketplace::SearchResult result =
      browse_.searchSellerAuctions(seller, keywords, QString());
  if (result.status == BrowseStatus::RateLimited) limitHit(result.call.response);
  if (result.status != BrowseStatus::Ok) {
    list.message = result.message;
    return list;
  }
  wentThrough();
  list.ok = true;
  // Only the legacy item numbers are kept for mass add.
  for (const marketplace::ListingSummary& listing : result.listings)
    list.numbers.append(listing.legacyItemId);
  return list;
}

QString BiddingAccessNotice::text() {
  return QStringLiteral(
      "The marketplace opens its bidding API only to applications it has approved, and your "
      "application keys do not have that access: a bid or snipe arranged now will be refused when "
      "it is placed. Ask the marketplace's developer program for access to the Buy Offer API, or "
      "bid through the classic pages (Marketplace connection \"pages\"). The sandbox lets every "
      "application bid, for trying it out.");
}

QString BiddingAccessNotice::whenArranging(IMarketplace& marketplace) {
  // Only the API connection with access known to be missing has anything to say.
  if (marketplace.connection() != Connection::Apis ||
      marketplace.biddingAccess() != BiddingAccess::Missing)
    return QString();
  // The keys are remembered with the notice, so new keys bring the explanation again.
  const QString keys = marketplace.applicationId();
  const QString section = QStringLiteral("Marketplace");
  const QString key = QStringLiteral("BiddingAccessExplained");
  if (store_ != nullptr) {
    if (store_->contains(section, key) && store_->value(section, key, QString()) == keys)
      return QString();
    // The keys are stored before the text is returned, so a second arrangement with the same keys
    // stays silent.
    store_->setValue(section, key, keys);
  } else {
    if (!toldThisRun_.isNull() && toldThisRun_ == keys) return QString();
    // Null keys are stored as an empty string so that toldThisRun_ is no longer null. Qt compares
    // null and empty strings as equal, so the next call with null keys is silent.
    toldThisRun_ = keys.isNull() ? QStringLiteral("") : keys;
  }
  LogIt(QStringLiteral("Marketplace.Access"),
        QStringLiteral("Told the user that the application keys may not bid"));
  return text();
}

}  // namespace bw
