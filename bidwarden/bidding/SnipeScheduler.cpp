/*
 * Schedules and places the pending snipes of the current auctions list and reports their outcomes.
 * A one-shot timer is re-armed on each tick so that ticks fall at a fixed offset from the whole
 * second, the departure shift; start, onTimer and tick keep that shift consistent. Each tick walks
 * the list to place due bids, settle bids left in the placing state, and handle pending bids that
 * ended or can no longer win. It then catches up on owed re-reads, holds off sleep while snipes
 * are pending, opens connections, rehearses, and synchronises the clock. Placement lets the event
 * loop run, so list identity is re-checked after each step, and placing_ keeps a re-entered tick
 * from touching a bid that is under way.
 */
#include "bidding/SnipeScheduler.h"
#include "list/ListInUse.h"

#include <QStringList>
#include <algorithm>

#include "bidding/BidProtocol.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "platform/IClock.h"
#include "platform/ISleepInhibitor.h"
#include "settings/LogIt.h"
#include "core/ProgramSettings.h"
#include "time/MarketTime.h"
#include "web/Web.h"

namespace bw {

namespace {

// Every log line of the scheduler carries this source name.
const QString kSource = QStringLiteral("frmAuctions.tmrCheckSnipe_Timer");

// Trimmed before comparing, so padded time-remaining texts still count as ended.
bool isEndedText(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed == QLatin1String(TimeRemainingText::AuctionEnded) ||
         trimmed == QLatin1String(TimeRemainingText::ItemEnded);
}

bool isPending(const Auction& auction) {
  return auction.MyBidStatus().trimmed() == QLatin1String(BidStatus::Pending);
}

bool isPlacing(const Auction& auction) {
  return auction.MyBidStatus().trimmed() == QLatin1String(BidStatus::Placing);
}

// One result code as the log, the auction status and the user notice put it.
struct Outcome {
  QString log;
  const char* status;
  QString message;
  // Left empty by every case except ConnectionDown, whose notes text uses the past tense.
  QString notesMessage;  // empty: the message
};

// Maps a placement code to its texts and status. Any code without a case, including
// BidResult::Unknown and NotAttempted, falls to the default and ends as Error. The log line always
// names the change from PENDING to the new status.
Outcome outcomeOf(int code, const QString& number) {
  const QString from =
      QStringLiteral(" from ") + QLatin1String(BidStatus::Pending) + QStringLiteral(" to ");
  const QString pending = QStringLiteral("Pending bid for auction ") + number;
  switch (code) {
    case BidResult::HighBidder:
      return {
          QStringLiteral("Bid successfully placed as high bid!. Resetting bid status of auction ") +
              number + from + QStringLiteral("PLACED"),
          BidStatus::Placed,
          pending + QStringLiteral(" successfully placed! You are currently the high bidder."),
          {}};
    case BidResult::Outbid:
      return {
          QStringLiteral(
              "Bid successfully placed but immediately outbid by another bidder's proxy. Resetting "
              "bid status of auction ") +
              number + from + QStringLiteral("OUTBID"),
          BidStatus::Outbid,
          pending + QStringLiteral(
                        " successfully placed but you were immediately out bid by another bidder's "
                        "existing proxy bid!"),
          {}};
    case BidResult::ReserveNotMet:
      return {QStringLiteral(
                  "Bid successfully placed but reserve not met. Resetting bid status of auction ") +
                  number + from + QStringLiteral("PLACED"),
              BidStatus::Placed,
              pending + QStringLiteral(
                            " successfully placed but the auction's reserve price was not met."),
              {}};
    case BidResult::BadUserOrPassword:
      return {QStringLiteral("Bid failed due to either invalid user ID or incorrect password. "
                             "Resetting bid status "
                             "of auction ") +
                  number + from + QStringLiteral("BAD PASSWORD"),
              BidStatus::BadPassword,
              pending + QStringLiteral(" could not be placed: Incorrect password or ID"),
              {}};
    case BidResult::BadAmount:
      return {
          QStringLiteral("Bid failed because your bid amount was below minimum permitted bid. "
                         "Changing auction "
                         "status of auction ") +
              number + from + QStringLiteral("OUTBID"),
          BidStatus::Outbid,
          pending +
              QStringLiteral(
                  " not placed because your bid fell below the minimum bid amount (either below "
                  "current bid or next bid increment)."),
          {}};
    case BidResult::AuctionEnded:
      return {
          QStringLiteral(
              "Bid failed because the auction was already over when attempt was made to place bid. "
              "Resetting bid status of auction ") +
              number + from + QStringLiteral("OUTBID"),
          BidStatus::Outbid,
          pending +
              QStringLiteral(" failed because the auction ended before the bid could be placed."),
          {}};
    case BidResult::EndedByBuyItNow:
      return {
          QStringLiteral(
              "Bid failed because the auction ended early with a 'Buy It Now' purchase. Changing "
              "auction status of auction ") +
              number + from + QStringLiteral("OUTBID"),
          BidStatus::Outbid,
          pending +
              QStringLiteral(
                  " not placed because the auction ended early with  a \"Buy It Now\" purchase."),
          {}};
    case BidResult::ConnectionDown:
      return {
          QStringLiteral(
              "Bid failed because the internet connection appears to be down. Changing auction "
              "status of auction ") +
              number + from + QStringLiteral("CONNECTION DOWN"),
          BidStatus::ConnectionDown,
          pending + QStringLiteral(" not placed because Internet connection appears to be down."),
          pending + QStringLiteral(" not placed because Internet connection appeared to be down.")};
    case BidResult::OutcomeUnknown:
      return {QStringLiteral("Bid sent but no answer came: whether it was placed is unknown. "
                             "Changing auction status of auction ") +
                  number + from + QStringLiteral("OUTCOME UNKNOWN"),
              BidStatus::OutcomeUnknown,
              outcomeUnknownText(number),
              {}};
    case BidResult::BidderBlocked:
      return {
          QStringLiteral(
              "Bid failed because the seller has blocked this bidder. Changing auction status of "
              "auction ") +
              number + from + QStringLiteral("BIDDER BLOCKED"),
          BidStatus::BidderBlocked,
          pending + QStringLiteral(" not placed because seller blocked this bidder."),
          {}};
    default:
      return {QStringLiteral("Bid failed due to unknown error. Resetting bid status of auction ") +
                  number + from + QStringLiteral("ERROR"),
              BidStatus::Error,
              pending + QStringLiteral(" could not be placed due to an unknown error!"),
              {}};
  }
}

}  // namespace

namespace {

// Moves a marketplace time back by the time differential, then reads it as local ms. With a
// differential of 120 minutes, a marketplace 12:00:00 becomes local 10:00:00.
std::int64_t localMsOfMarketplaceTime(const DateTime& marketplaceTime) {
  return marketplaceTime.addSeconds(-60 * differentialMinutes(TimeDifferential())).toLocalMs();
}

// The clock MarketplaceNow reads, to the ms.
std::int64_t localNowMs() {
  // Uses the process clock when one is set, so tests and the scheduler read the same time;
  // otherwise the system's local time.
  const IClock* clock = processPlatform().clock;
  return clock != nullptr ? clock->localNowMs() : DateTime::localNow().toLocalMs();
}

// The reason shown for a refused rehearsal; any code without its own phrase reads as no answer.
QString rehearsalFinding(int code) {
  switch (code) {
    case BidResult::BadAmount:
      return QStringLiteral("the marketplace reports a problem with the bid amount");
    case BidResult::AuctionEnded: return QStringLiteral("the auction has ended");
    case BidResult::BidderBlocked:
      return QStringLiteral("the seller does not permit you to bid on their listings");
    default: return QStringLiteral("the marketplace did not answer");
  }
}

}  // namespace

// One line for the log per placed snipe. A record whose make-bid never left gives only the code.
// Otherwise the sign of the lateness picks the wording: lateness -120 reads "120 ms before its
// second". The accept-bid part is added only when it left.
QString snipeRecordText(const SnipeRecord& record) {
  const BidTimings& t = record.timings;
  QString text = QStringLiteral("Snipe of auction ") + record.number +
                 QStringLiteral(" planned for ") +
                 formatDateTime(record.plannedSecond, QStringLiteral("yyyy/mm/dd hh:mm:ss"));
  if (t.makeBidSentMs == 0)
    return text + QStringLiteral(": no make-bid left; result ") + QString::number(record.code);
  const std::int64_t late = record.latenessMs();
  text += QStringLiteral(": make-bid left ") + QString::number(late < 0 ? -late : late) +
          (late < 0 ? QStringLiteral(" ms before its second, answered ")
                    : QStringLiteral(" ms after its second, answered ")) +
          QString::number(t.makeBidAnsweredMs - t.makeBidSentMs) +
          QStringLiteral(" ms after it left");
  if (t.acceptBidSentMs != 0)
    text += QStringLiteral("; accept-bid left ") +
            QString::number(t.acceptBidSentMs - t.makeBidSentMs) +
            QStringLiteral(" ms after the make-bid, answered ") +
            QString::number(t.acceptBidAnsweredMs - t.acceptBidSentMs) +
            QStringLiteral(" ms after it left");
  return text + QStringLiteral("; result ") + QString::number(record.code);
}

// Pending status alone selects the auctions here, whatever their time remaining; the earliest
// planned second is returned as local ms, moved earlier by the most a bid may leave early.
std::optional<std::int64_t> nextPendingSnipeLocalMs(const Auctions& list) {
  std::optional<DateTime> earliest;
  for (const Auction& auction : list) {
    if (!isPending(auction)) continue;
    if (!earliest || auction.MyBidWhenToPlace() < *earliest) earliest = auction.MyBidWhenToPlace();
  }
  if (!earliest) return std::nullopt;
  return localMsOfMarketplaceTime(*earliest) - SnipeScheduler::kMostEarlyMs;
}

SnipeScheduler::SnipeScheduler(SnipeSchedulerDependencies dependencies)
    : deps_(std::move(dependencies)) {}

// Stopping releases any held sleep inhibition; the resume handler is cleared only if guardSleep
// installed one, since it captures this object.
SnipeScheduler::~SnipeScheduler() {
  stop();
  if (deps_.sleepInhibitor != nullptr && resumeHandlerSet_)
    deps_.sleepInhibitor->setResumeHandler({});
}

// Returns the wait until the next instant t with (t - shiftMs) a whole second. With utcNowMs
// 12345678 and shiftMs -200, (-12345878) % 1000 is -878, raised to 122, so the tick falls at
// 12345800. A wait shorter than kTickLagMs is pushed a full second further, so the tick never
// lands too close to be served.
std::int64_t SnipeScheduler::delayToNextTick(std::int64_t utcNowMs, std::int64_t shiftMs) {
  std::int64_t delay = (shiftMs - utcNowMs) % 1000;
  if (delay < 0) delay += 1000;
  if (delay < kTickLagMs) delay += 1000;
  return delay;
}

// Picks when a bid due at dueMs should leave, given the clock's uncertainty and the one-way
// latency. Without a positive latency it leaves at the latest point, dueMs plus lag and
// uncertainty. With one, it aims to arrive on time, dueMs minus the latency, but never earlier
// than kMostEarlyMs before due (adjusted by lag and uncertainty) and never later than the latest
// point.
std::int64_t SnipeScheduler::departureMs(std::int64_t dueMs, std::int64_t clockUncertaintyMs,
                                         std::optional<std::int64_t> oneWayMs) {
  // A negative uncertainty counts as none; a large one is capped at kMostUncertaintyMs.
  const std::int64_t uncertainty =
      std::clamp<std::int64_t>(clockUncertaintyMs, 0, kMostUncertaintyMs);
  const std::int64_t latest = dueMs + kTickLagMs + uncertainty;
  if (!oneWayMs || *oneWayMs <= 0) return latest;
  // The clock is as likely behind as ahead: its uncertainty only bounds how
  // early a bid may leave, waiting it out would make every arrival late.
  const std::int64_t earliest = dueMs - kMostEarlyMs + kTickLagMs + uncertainty;
  return std::min(latest, std::max(dueMs - *oneWayMs, earliest));
}

// The departure relative to a due second at 0: negative means bids leave before their second.
std::int64_t SnipeScheduler::departureShiftMs() const {
  return departureMs(0, deps_.clockUncertaintyMs ? deps_.clockUncertaintyMs() : 0,
                     deps_.oneWayLatencyMs ? deps_.oneWayLatencyMs() : std::nullopt);
}

// running_ is set even without a timer or clock, so tick() called directly still works; only the
// automatic ticks are then missing.
void SnipeScheduler::start() {
  running_ = true;
  if (deps_.timer == nullptr || deps_.clock == nullptr) return;
  // Kept so onTimer hands tick the same shift the wait was computed from, even if the latency or
  // uncertainty changes meanwhile.
  scheduledShiftMs_ = departureShiftMs();
  deps_.timer->startOnce(delayToNextTick(deps_.clock->utcNowMs(), scheduledShiftMs_),
                         [this] { onTimer(); });
}

void SnipeScheduler::stop() {
  running_ = false;
  if (deps_.timer != nullptr) deps_.timer->stop();
  // Nothing fires without the ticks: sleep is allowed again.
  if (deps_.sleepInhibitor != nullptr && deps_.sleepInhibitor->held()) {
    deps_.sleepInhibitor->release();
    log(QStringLiteral("Sleep allowed again: no snipe is watched"));
  }
}

// The shift is read before start() overwrites scheduledShiftMs_ with a new one.
void SnipeScheduler::onTimer() {
  const std::int64_t shift = scheduledShiftMs_;
  // The next tick is set first: this one may wait (a re-read, a warm-up),
  // and the ticks during that wait place the bids that fall due.
  if (running_) start();
  tick(shift);
}

void SnipeScheduler::log(const QString& message) { LogIt(kSource, message); }

// Compares trimmed, upper-cased names, so case and padding do not matter. Both the bid's own user
// ID and the configured ID count as the user.
bool SnipeScheduler::userIsHighBidder(const Auction& auction) const {
  // Nobody holds the high bid of an auction without one, even when no
  // identity is known.
  const QString high = auction.HighBidder().trimmed().toUpper();
  if (high.isEmpty()) return false;
  if (high == auction.MyBidUserID().trimmed().toUpper()) return true;
  return deps_.settings != nullptr && high == deps_.settings->EbayID.trimmed().toUpper();
}

// A direct tick computes a fresh shift from the current latency and uncertainty.
void SnipeScheduler::tick() { tick(departureShiftMs()); }

void SnipeScheduler::tick(std::int64_t shiftMs) {
  // Held for the whole tick, including a re-entered one.
  const ListInUse::Scope walking(deps_.listInUse);
  // A re-entered tick, fired while an outer tick's placement runs the event loop, only places bids
  // that fall due; settling, early checks, re-reads and the rest wait for the outer tick.
  if (inTick_) {
    Auctions* list = deps_.auctions ? deps_.auctions() : nullptr;
    if (list == nullptr) return;
    try {
      walk(*list, shiftMs, /*dueBidsOnly=*/true);
    } catch (...) {
      logCurrentException(kSource);
    }
    return;
  }
  inTick_ = true;
  // Set by placeBid; it tells the catch block to turn the refresh timer back on when an exception
  // skipped placeBid's own restore.
  refreshTimerSwitchedOff_ = false;
  try {
    Auctions* list = deps_.auctions ? deps_.auctions() : nullptr;
    if (list != nullptr) {
      walk(*list, shiftMs);
      // Each later step is skipped once an earlier one let the list be replaced.
      if (deps_.auctions() == list) reReadOwed(*list);
      if (deps_.auctions() == list) guardSleep(*list);
      if (deps_.auctions() == list) prepare(*list);
      if (deps_.settings != nullptr && deps_.settings->SynchBeforeSnipe &&
          deps_.auctions() == list) {
        preSnipeSynchronisation(*list);
      }
    }
  } catch (...) {
    logCurrentException(kSource);
    if (refreshTimerSwitchedOff_ && deps_.timers != nullptr)
      deps_.timers->setRefreshTimerEnabled(true);
  }
  refreshTimerSwitchedOff_ = false;
  inTick_ = false;
}

// With dueBidsOnly, only due, unended pending bids are placed; everything else is left for a full
// tick.
void SnipeScheduler::walk(Auctions& list, std::int64_t shiftMs, bool dueBidsOnly) {
  // By number: a placement lets the event loop run, and the list may change
  // meanwhile.
  QStringList numbers;
  for (const Auction& auction : list) numbers << auction.Number();
  // The latest marketplace second whose bids are due: their departure is
  // at most kTickLagMs away.
  const auto dueSecond = [shiftMs] {
    // The marketplace second whose departure, at this shift, comes within kTickLagMs of now. With
    // shift -150, a bid for second S is due once local now passes S - 150 - kTickLagMs.
    return MarketplaceTimeOfLocalTime(DateTime::fromLocalMs(localNowMs() - shiftMs + kTickLagMs));
  };
  DateTime dueUpTo = dueSecond();
  for (const QString& number : numbers) {
    if (deps_.auctions() != &list) return;
    Auction* auction = list.Item(number);
    // A number in placing_ is being placed or settled by an outer call; touching it again could
    // send the bid twice.
    if (auction == nullptr || placing_.count(number)) continue;
    // A bid left in the placing state, after a crash or a lost answer, is settled from the item
    // page rather than sent again.
    if (!dueBidsOnly && isPlacing(*auction)) {
      settle(list, *auction);
      continue;
    }
    if (!isPending(*auction)) continue;
    if (isEndedText(auction->TimeRemaining())) {
      if (!dueBidsOnly) endedWhilePending(*auction);
    } else if (dueUpTo >= auction->MyBidWhenToPlace()) {
      placeBid(list, *auction);
      // Recomputed because the placement took time and later bids may have fallen due meanwhile.
      dueUpTo = dueSecond();
    } else if (!dueBidsOnly) {
      // Only pending bids not yet due and not ended reach the early check.
      earlyCheck(*auction);
    }
  }
}

// Called by the placer just before the accept-bid leaves. Saving the placing status means a
// restart finds the bid in that state and settles it instead of resending. A failed save is logged
// and the bid still goes out.
void SnipeScheduler::markPlacing(Auctions& list, Auction& auction) {
  auction.setMyBidStatus(QLatin1String(BidStatus::Placing));
  if (deps_.auctions() != &list || list.Save()) return;
  log(QStringLiteral("The bid on auction ") + auction.Number() +
      QStringLiteral(" could not be marked as being placed in ") + list.FileName() +
      QStringLiteral(" (") + list.LastWriteError() +
      QStringLiteral("); it is placed all the same"));
}

// Saves only while the list is still the current one; a failed save is logged, not raised.
void SnipeScheduler::saveOutcome(Auctions& list, const QString& number) {
  if (deps_.auctions() != &list || list.Save()) return;
  log(QStringLiteral("The outcome of the bid on auction ") + number +
      QStringLiteral(" could not be saved in ") + list.FileName() + QStringLiteral(" (") +
      list.LastWriteError() + QChar(')'));
}

void SnipeScheduler::placeBid(Auctions& list, Auction& auction) {
  const QString number = auction.Number();
  // Guards this number against the walks of ticks that re-enter during the placement.
  placing_.insert(number);
  bool switchedOffHere = false;
  // The refresh timer is kept off while the bid is placed, and turned back on only if this call
  // was the one that turned it off.
  if (deps_.timers != nullptr && deps_.timers->refreshTimerEnabled()) {
    deps_.timers->setRefreshTimerEnabled(false);
    refreshTimerSwitchedOff_ = true;
    switchedOffHere = true;
  }
  log(QStringLiteral("Time to place a pending bid of ") +
      formatNumber(auction.MyBidAmount(), QStringLiteral("$.00")) + QStringLiteral(" on auction ") +
      number + QStringLiteral("..."));
  log(QStringLiteral("Current time at eBay (according to local PC clock) is ") +
      formatDateTime(MarketplaceNow(), QStringLiteral("yyyy/mm/dd hh:mm:ss")));
  // Without a placer the code is NotAttempted, which outcomeOf reports as an unknown error.
  const int code = deps_.placer != nullptr ? deps_.placer->placeBidOnce(
                                                 auction, [&](Auction& a) { markPlacing(list, a); })
                                           : BidResult::NotAttempted;
  placing_.erase(number);
  // The list may have been replaced while the bid was under way.
  if (deps_.auctions() != &list || list.Item(number) != &auction) {
    log(QStringLiteral("Returned from placing bid on auction ") + number);
    log(QStringLiteral("The auctions list changed while the bid was placed; result ") +
        QString::number(code) + QStringLiteral(" of auction ") + number +
        QStringLiteral(" is not recorded"));
    return;
  }
  log(QStringLiteral("Returned from placing bid on auction ") + number);
  SnipeRecord record;
  record.number = number;
  record.plannedSecond = auction.MyBidWhenToPlace();
  record.plannedLocalMs = localMsOfMarketplaceTime(record.plannedSecond);
  record.timings = deps_.placer != nullptr ? deps_.placer->lastTimings() : BidTimings{};
  record.code = code;
  // Replaces any earlier record of the same auction.
  records_[number] = record;
  const Outcome outcome = outcomeOf(code, number);
  log(outcome.log);
  // The status first, in the file too: the notice and the re-read let the
  // event loop run, and the process may end during them.
  auction.setMyBidStatus(QLatin1String(outcome.status));
  saveOutcome(list, number);
  if (deps_.placed) deps_.placed(auction, code);
  notify(auction, outcome.message, outcome.notesMessage);
  log(QStringLiteral("Done placing pending bid. Status was ") + QLatin1String(outcome.status));
  log(snipeRecordText(record));
  // An unanswered accept-bid is settled at once from the item page; every other outcome refreshes
  // the auction now, or later if another snipe is close.
  if (code == BidResult::OutcomeUnknown) settle(list, auction);
  else reReadUnlessAnotherIsClose(list, auction);
  if (switchedOffHere && deps_.timers != nullptr) {
    deps_.timers->setRefreshTimerEnabled(true);
    refreshTimerSwitchedOff_ = false;
  }
}

const SnipeRecord* SnipeScheduler::record(const QString& number) const {
  const auto found = records_.find(number);
  return found == records_.end() ? nullptr : &found->second;
}

// Refusals are told to the user; a code of 0 means the rehearsal raised no problem and nothing is
// shown. The auction's status is left as it was.
int SnipeScheduler::rehearse(Auction& auction) {
  if (deps_.placer == nullptr) return 0;
  const int code = deps_.placer->rehearse(auction);
  if (code == 0) return 0;
  const QString number = auction.Number();
  const QString message = QStringLiteral("Rehearsal of your pending bid on auction ") + number +
                          QStringLiteral(": ") + rehearsalFinding(code) +
                          QStringLiteral(". The bid is still pending.");
  log(QStringLiteral("Rehearsal of the pending bid on auction ") + number +
      QStringLiteral(" was refused (code ") + QString::number(code) + QStringLiteral("): ") +
      rehearsalFinding(code));
  notify(auction, message);
  return code;
}

void SnipeScheduler::guardSleep(Auctions& list) {
  ISleepInhibitor* inhibitor = deps_.sleepInhibitor;
  if (inhibitor == nullptr) return;
  // Installed once; the handler only sets a flag, read on the next tick.
  if (!resumeHandlerSet_) {
    resumeHandlerSet_ = true;
    inhibitor->setResumeHandler([this] { resumed_ = true; });
  }
  bool pending = false;
  // Pending bids on auctions shown as ended do not keep the machine awake.
  for (const Auction& auction : list)
    pending = pending || (isPending(auction) && !isEndedText(auction.TimeRemaining()));
  if (resumed_) {
    resumed_ = false;
    if (pending) {
      // The clock may have drifted while the machine slept.
      log(QStringLiteral("Resumed from sleep: synchronising the clock before the next snipe"));
      if (deps_.synchronizeClock) deps_.synchronizeClock();
    }
  }
  // Once inhibiting fails, noLoginManager_ stays set and no further attempt is made for the life
  // of this scheduler.
  if (pending && !inhibitor->held() && !noLoginManager_) {
    if (inhibitor->inhibit(QStringLiteral("A snipe is pending"))) {
      log(QStringLiteral("Holding off sleep while a snipe is pending"));
    } else {
      noLoginManager_ = true;
      log(QStringLiteral(
          "No login manager answers: sleep is not held off while snipes are pending"));
    }
  } else if (!pending && inhibitor->held()) {
    inhibitor->release();
    log(QStringLiteral("Sleep allowed again: no snipe is pending"));
  }
}

// Opens connections and runs rehearsals ahead of due bids. Nothing happens when no unended bid is
// pending.
void SnipeScheduler::prepare(Auctions& list) {
  const DateTime marketNow = MarketplaceNow();
  std::optional<std::int64_t> nearest;
  for (const Auction& auction : list) {
    if (!isPending(auction) || isEndedText(auction.TimeRemaining())) continue;
    const std::int64_t in =
        auction.MyBidWhenToPlace().secondsSinceOrigin() - marketNow.secondsSinceOrigin();
    if (!nearest || in < *nearest) nearest = in;
  }
  if (!nearest) return;
  QStringList numbers;
  for (const Auction& auction : list) numbers << auction.Number();
  bool rehearsedThisTick = false;
  for (const QString& number : numbers) {
    if (deps_.auctions() != &list) return;
    Auction* auction = list.Item(number);
    if (auction == nullptr || !isPending(*auction) || isEndedText(auction->TimeRemaining()))
      continue;
    const std::int64_t in =
        auction->MyBidWhenToPlace().secondsSinceOrigin() - MarketplaceNow().secondsSinceOrigin();
    // Keyed by number and planned second, so moving a bid to another time opens and rehearses
    // afresh.
    const Step step{number, auction->MyBidWhenToPlace().secondsSinceOrigin()};
    // The connection is opened once per step in the last kOpenConnectionSeconds before the bid,
    // and that auction is not rehearsed in the same tick.
    if (in > 0 && in <= kOpenConnectionSeconds && !connectionOpened_.count(step)) {
      connectionOpened_.insert(step);
      if (deps_.placer != nullptr) deps_.placer->openConnection(*auction);
      continue;
    }
    // A rehearsal takes a round trip: one a tick, and none near a due bid.
    if (rehearsedThisTick || *nearest <= kNoRehearsalSeconds || deps_.settings == nullptr ||
        !deps_.settings->RehearseSnipes)
      continue;
    // Each step is rehearsed once when first seen and once more within kRehearsalSeconds; first
    // seen already within that window, both sets are marked and it is rehearsed only once.
    const bool onSight = !rehearsedOnSight_.count(step);
    const bool before = in <= kRehearsalSeconds && !rehearsedBefore_.count(step);
    if (!onSight && !before) continue;
    rehearsedOnSight_.insert(step);
    if (in <= kRehearsalSeconds) rehearsedBefore_.insert(step);
    rehearsedThisTick = true;
    rehearse(*auction);
  }
}

// True when an unended auction other than a placed one has a pending bid within 5 seconds per open
// auction of now. With 12 open auctions, a re-read is held back from 60 seconds before the
// earliest pending bid.
bool SnipeScheduler::anotherSnipeIsClose(const Auctions& list) const {
  std::int64_t open = 0;
  DateTime earliest = DateTime::farFuture();
  bool anotherPending = false;
  for (const Auction& other : list) {
    if (!isEndedText(other.TimeRemaining())) ++open;
    if (isPending(other) && !isEndedText(other.EndTime()) && other.MyBidWhenToPlace() < earliest) {
      earliest = other.MyBidWhenToPlace();
      anotherPending = true;
    }
  }
  return anotherPending && MarketplaceNow() >= earliest.addSeconds(-5 * open);
}

void SnipeScheduler::reReadUnlessAnotherIsClose(Auctions& list, Auction& auction) {
  if (anotherSnipeIsClose(list)) {
    // Read once the next snipe allows (reReadOwed): until then the row
    // would keep the colour of before the bid.
    if (!owedReReads_.contains(auction.Number())) owedReReads_ << auction.Number();
    return;
  }
  reRead(auction);
}

void SnipeScheduler::reReadOwed(Auctions& list) {
  if (owedReReads_.isEmpty() || anotherSnipeIsClose(list)) return;
  // The owed list is emptied before reading, so an auction dropped here, by a replaced list, is
  // not read later.
  const QStringList owed = std::exchange(owedReReads_, {});
  for (const QString& number : owed) {
    if (deps_.auctions() != &list) return;
    if (Auction* auction = list.Item(number)) reRead(*auction);
  }
}

// Reads the auction's item page again and repaints the grid, showing what was read in the status
// panel meanwhile.
void SnipeScheduler::reRead(Auction& auction) {
  const QString number = auction.Number();
  if (deps_.statusPanel != nullptr) {
    deps_.statusPanel->setText(QStringLiteral("Refreshing Auction Data for eBay Auction ") +
                               number + QStringLiteral(" : ") + auction.Description());
  }
  if (deps_.reader != nullptr) {
    // The read runs under limits built with the stop request, held for the duration of the call.
    const RequestLimits untilStop({}, deps_.stopRequested);
    deps_.reader->UpdateAuctionData(auction);
  }
  if (deps_.statusPanel != nullptr) deps_.statusPanel->setText(QString());
  if (deps_.window != nullptr) {
    deps_.window->PopulateGrid();
    deps_.window->enableRefreshAndAdd();
  }
}

// Decides the outcome of a bid whose answer was lost from the item page, without sending it again.
// Only a single-quantity auction can be settled: the user as high bidder gives PLACED; bids with a
// price at or above the bid amount, or an ended auction, give OUTBID. Price 25.00 against a bid of
// 24.00 with 3 bids and another high bidder gives OUTBID. Anything else, or a failed read, stays
// OUTCOME UNKNOWN.
void SnipeScheduler::settle(Auctions& list, Auction& auction) {
  const QString number = auction.Number();
  // Keeps re-entered ticks from settling or placing this auction while its page is read.
  placing_.insert(number);
  log(QStringLiteral("The bid on auction ") + number +
      QStringLiteral(" may have reached eBay without its answer being kept (status ") +
      auction.MyBidStatus().trimmed() +
      QStringLiteral("): reading the item page instead of sending it again"));
  bool read = false;
  if (deps_.reader != nullptr) {
    const RequestLimits untilStop({}, deps_.stopRequested);
    read = deps_.reader->UpdateAuctionData(auction);
  }
  placing_.erase(number);
  // The list may have been replaced during the read; then nothing is written.
  if (deps_.auctions() != &list || list.Item(number) != &auction) return;
  const QString seen = QStringLiteral("high bidder ") +
                       (auction.HighBidder().trimmed().isEmpty() ? QStringLiteral("none")
                                                                 : auction.HighBidder().trimmed()) +
                       QStringLiteral(", price ") +
                       formatNumber(auction.CurrentPrice(), QStringLiteral("$.00")) +
                       QStringLiteral(", ends ") + auction.EndTime().trimmed();
  const bool ended = isEndedText(auction.TimeRemaining());
  const bool single = auction.Quantity() <= 1;
  const char* status = BidStatus::OutcomeUnknown;
  QString message;
  if (read && single && userIsHighBidder(auction)) {
    status = BidStatus::Placed;
    message = QStringLiteral("Your bid on auction ") + number +
              QStringLiteral(" was placed: the item page shows you as the high bidder.");
  } else if (read && single && auction.Bids() > 0 &&
             !(auction.CurrentPrice() < auction.MyBidAmount())) {
    status = BidStatus::Outbid;
    message = QStringLiteral("Your bid on auction ") + number +
              QStringLiteral(
                  " does not lead: the item page shows another high bidder at or "
                  "above your bid.");
  } else if (read && single && ended) {
    status = BidStatus::Outbid;
    message = QStringLiteral("Your bid on auction ") + number +
              QStringLiteral(" does not lead: the auction has ended with another high bidder.");
  }
  auction.setMyBidStatus(QLatin1String(status));
  if (status == BidStatus::OutcomeUnknown) {
    log(QStringLiteral("The outcome of the bid on auction ") + number +
        QStringLiteral(" is unknown: ") +
        (read ? QStringLiteral("the item page does not tell (") + seen + QChar(')')
              : QStringLiteral("the item page could not be read")) +
        QStringLiteral(". Status OUTCOME UNKNOWN: check the auction on eBay; the bid is not "
                       "sent again"));
    message = outcomeUnknownText(number);
  } else {
    log(QStringLiteral("The bid on auction ") + number +
        QStringLiteral(" is settled from the item page (") + seen + QStringLiteral("): status ") +
        QLatin1String(status));
  }
  saveOutcome(list, number);
  // The placed callback gets OutcomeUnknown whatever status the page settled.
  if (deps_.placed) deps_.placed(auction, BidResult::OutcomeUnknown);
  notify(auction, message);
  if (deps_.window != nullptr) deps_.window->PopulateGrid();
}

// Acts only when the bid can no longer win: its amount is below the minimum bid and the auction
// has bids. If the user already leads, the pending status is cleared rather than set to OUTBID.
// The whole list is then refreshed.
void SnipeScheduler::earlyCheck(Auction& auction) {
  if (!(auction.MyBidAmount() < auction.MinimumBid() && auction.Bids() > 0)) return;
  const QString number = auction.Number();
  if (!userIsHighBidder(auction)) {
    log(QStringLiteral("Auction ") + number +
        QStringLiteral(" has been outbid before the pending bid was to be places. The bid was to "
                       "be placed at ") +
        auction.MyBidWhenToPlace().toText());
    log(QStringLiteral("Resetting bid status of auction ") + number + QStringLiteral(" from ") +
        auction.MyBidStatus() + QStringLiteral(" to OUTBID"));
    auction.setMyBidStatus(QLatin1String(BidStatus::Outbid));
    notify(
        auction,
        QStringLiteral("Your pending bid on item ") + number +
            QStringLiteral(" has been outbid by another person before your bid was scheduled to be "
                           "placed by Bid Warden."));
  } else {
    log(QStringLiteral("Auction ") + number +
        QStringLiteral(" was outbid by user himself before the pending bid was to be placed. The "
                       "bid was to be "
                       "placed at ") +
        auction.MyBidWhenToPlace().toText());
    log(QStringLiteral("Deleting bid status of auction ") + number);
    auction.setMyBidStatus(QString());
  }
  if (deps_.window != nullptr) deps_.window->RefreshAll();
}

// A pending bid that never left is marked OUTBID, unless the user already held the high bid, in
// which case its status is cleared.
void SnipeScheduler::endedWhilePending(Auction& auction) {
  const QString number = auction.Number();
  const QString ended = QStringLiteral("Auction ") + number +
                        QStringLiteral(" ended before your pending bid could be placed.");
  if (!userIsHighBidder(auction)) {
    auction.setMyBidStatus(QLatin1String(BidStatus::Outbid));
    notify(auction, ended);
    log(QStringLiteral("Auction ") + number +
        QStringLiteral(" ended before snipe could be placed..."));
    log(QStringLiteral("  Setting bid status to OUTBID"));
  } else {
    auction.setMyBidStatus(QString());
    notify(auction, ended + QStringLiteral("  However, you are still had the highest bid."));
    log(QStringLiteral("Auction ") + number +
        QStringLiteral(" ended before snipe could be placed..."));
    log(QStringLiteral("  However, user was high bidder on auction. Clearing bid status."));
  }
}

// Alerts are raised unless the settings ask for none. Then the result goes to the auction's notes,
// but only when the notes are empty, so the user's own notes are never overwritten; the notes
// wording is preferred when given.
void SnipeScheduler::notify(Auction& auction, const QString& message, const QString& notesMessage) {
  if (deps_.settings == nullptr || !deps_.settings->AlertNone) {
    if (deps_.alerts != nullptr) deps_.alerts->RaiseAlert(message);
    return;
  }
  log(QStringLiteral("Snipe alert suppressed: Auction ") + auction.Number());
  if (!auction.Notes().trimmed().isEmpty()) return;
  log(QStringLiteral("Sending snipe result to auction's notes entry"));
  auction.setNotes(DateTime::localNow().toText() + QStringLiteral(": ") +
                   (notesMessage.isEmpty() ? message : notesMessage));
}

void SnipeScheduler::preSnipeSynchronisation(Auctions& list) {
  const DateTime marketNow = MarketplaceNow();
  // The last synchronisation counts as old when more than 5 minutes back; it is checked again
  // before each auction.
  const auto synchIsOld = [] {
    return state().gdatLastSynch < DateTime::localNow().addSeconds(-5 * 60);
  };
  if (!synchIsOld()) return;
  QStringList numbers;
  for (const Auction& auction : list) numbers << auction.Number();
  for (const QString& number : numbers) {
    if (!synchIsOld() || deps_.auctions() != &list) return;
    Auction* auction = list.Item(number);
    if (auction == nullptr || !isPending(*auction)) continue;
    const DateTime when = auction->MyBidWhenToPlace();
    // Whole-minute difference: a bid at 10:04:59 seen at 10:00:01 gives 604 - 600 = 4, within
    // range; one at 10:05:30 seen at 09:59:59 gives 6 and waits.
    const std::int64_t minutes =
        when.secondsSinceOrigin() / 60 - marketNow.secondsSinceOrigin() / 60;
    if (minutes <= 5 && when > marketNow && !auction->PreSnipeSynchPerformed()) {
      log(QStringLiteral("Performing 5 minute pre-snipe synch for item #") + number);
      // Set first: a failed synchronisation is not tried again for this auction.
      auction->setPreSnipeSynchPerformed(true);
      if (deps_.synchronizeClock) deps_.synchronizeClock();
    }
  }
}

}  // namespace bw
