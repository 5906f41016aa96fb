/*
 * Keeps tracked auctions in list_, which owns them and holds list order, and in byNumber_, which
 * maps each Number to the same object. append is the one place both containers grow, and it
 * refuses duplicate numbers. Add builds an auction, refreshes it through operations_, files it and
 * appends its record to the file, undoing the filing if the write fails. Remove renames the file
 * to a backup before dropping the entry. The UpdateAuctions overloads refresh everything or one
 * auction and record each outcome in LastRefreshFailed, while a ListInUse::Scope marks the list
 * during adds and refreshes.
 */
#include "list/Auctions.h"
#include "list/ListInUse.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include "core/Error.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "core/SafeFile.h"
#include "list/AuctionRecord.h"
#include "list/AuctionsFileLock.h"
#include "list/ListViews.h"
#include "platform/InterfaceWait.h"
#include "core/IStatusPanel.h"
#include "core/ProfitInfo.h"
#include "common/Cp1252.h"
#include "settings/LogIt.h"

namespace bw {

namespace {

// Do-nothing views that the constructor falls back on when the dependencies supply none.
NoRefreshProgressView gNoProgress;
NoAuctionsFileView gNoFileView;

// The listing answers of ProfitInfo that a new auction takes over.
void copyProfitInfo(Auction& a) {
  const ProfitInfoRecord& p = state().ProfitInfo;
  a.setTrackingProfit(p.TrackingProfit);
  copyListingAnswers(a, p);
}

}  // namespace

// ownOperations_ is declared before operations_, so it is already constructed when operations_ may
// bind to it.
Auctions::Auctions(AuctionsDependencies d)
    : operations_(d.operations ? *d.operations : static_cast<AuctionOperations&>(ownOperations_)),
      progress_(d.progress ? *d.progress : static_cast<RefreshProgressView&>(gNoProgress)),
      statusPanel_(d.statusPanel),
      fileView_(d.fileView ? *d.fileView : static_cast<AuctionsFileView&>(gNoFileView)),
      inUse_(d.inUse), saveOnEnd_(d.saveOnEnd) {}

void Auctions::holdLock(std::unique_ptr<AuctionsFileLock> lock) { lock_ = std::move(lock); }

// Errors from the final Save are logged and never leave the destructor.
Auctions::~Auctions() {
  try {
    if (saveOnEnd_ && !fileName_.trimmed().isEmpty()) Save();
  } catch (...) {
    logCurrentException(QStringLiteral("Auctions.Class_Terminate"));
  }
}

long Auctions::Count() const { return static_cast<long>(list_.size()); }

// Needs the exact trimmed number and returns null when none is filed.
Auction* Auctions::find(const QString& trimmedNumber) const {
  return byNumber_.value(trimmedNumber, nullptr);
}

// An empty list returns null without logging. Otherwise a miss is logged as InvalidProcedureCall
// before null is returned.
Auction* Auctions::Item(const QString& number) {
  if (list_.empty()) return nullptr;
  Auction* auction = find(number.trimmed());
  if (!auction)
    logError(QStringLiteral("Auctions.Item"),
             Error(Error::InvalidProcedureCall, QStringLiteral("Auctions.Item")));
  return auction;
}

// Unlike Item, this does not trim: " 123" is false even when Item(" 123") finds the auction.
bool Auctions::Exists(const QString& number) const { return byNumber_.contains(number); }

// The key is Number exactly as set, untrimmed. A duplicate throws before either container changes.
void Auctions::append(std::unique_ptr<Auction> auction) {
  const QString key = auction->Number();
  if (byNumber_.contains(key)) throw Error(Error::DuplicateKey);
  byNumber_.insert(key, auction.get());
  list_.push_back(std::move(auction));
}

bool Auctions::Add(const QString& number, std::int32_t site) {
  const QString source = QStringLiteral("Auctions.Add");
  const ListInUse::Scope reading(inUse_);
  bool filed = false;
  try {
    LogIt(source, QStringLiteral("Adding eBay auction #") + number);
    auto auction = std::make_unique<Auction>();
    auction->setNumber(number);
    auction->setAuctionSite(site);
    if (state().ProfitInfo.TrackingProfit) copyProfitInfo(*auction);
    if (!operations_.UpdateAuctionData(*auction)) {
      LogIt(source, QStringLiteral("Unable to add auction."));
      return false;
    }
    // Moving the unique_ptr does not move the Auction, so `added` still refers to the filed
    // object.
    Auction& added = *auction;
    append(std::move(auction));
    filed = true;
    copyProfitInfo(added);
    // Profit is calculated only for a positive seller cost while tracking; in every other case it
    // is set to zero.
    if (added.SellerCost() > Money() && state().ProfitInfo.TrackingProfit)
      operations_.CalcProfit(added);
    else added.setCurrentProfit(Money());
    // A list that names no file yet keeps the auction until its first save.
    if (!fileName_.trimmed().isEmpty()) {
      // Written in Appended form, ended with CR LF and encoded as Windows-1252, the same encoding
      // Save uses.
      const QByteArray line = common::toCp1252(buildAuctionRecord(added, RecordForm::Appended) +
                                               QStringLiteral("\r\n"));
      // A nonzero result is the failure code, turned into an Error so that the rollback below
      // runs.
      if (const int failure = appendLineChecked(fileName_, line)) throw writeError(failure, source);
    }
    // Cleared on every success, including when no file is named yet.
    lastWriteError_.clear();
    InitializeProfitInfo();
    return true;
  } catch (...) {
    logCurrentException(source);
    // An auction that is not in the file must not look added.
    if (filed) {
      // The entry just appended is always the last one, so dropping list_.back() undoes exactly
      // this Add. A failure before filing, such as a refresh that throws, leaves lastWriteError_
      // untouched.
      byNumber_.remove(list_.back()->Number());
      list_.pop_back();
      try {
        // Rethrowing the caught exception is the way to tell an Error, which carries a number and
        // description, from any other exception.
        throw;
      } catch (const Error& error) {
        lastWriteError_ = error.numberAndDescription();
      } catch (...) {
        lastWriteError_ = QStringLiteral("the file could not be written");
      }
    }
    return false;
  }
}

void Auctions::Remove(const QString& number) {
  const QString source = QStringLiteral("Auctions.Remove");
  try {
    LogIt(source, QStringLiteral("Removing auction# ") + number);
    LogIt(source, QStringLiteral("Backing up auctions file"));
    if (!fileName_.isEmpty() && QFile::exists(fileName_)) {
      // The file a link points to is the one moved, so that the save that
      // follows writes there again and the link stays. rename() replaces an
      // older backup in the same step.
      const QString file = finalLinkTarget(fileName_);
      // rename moves the file, so until the next Save the list's file name names no file. If the
      // rename fails, the auction is not removed.
      if (::rename(QFile::encodeName(file).constData(),
                   QFile::encodeName(file + QStringLiteral(".bak")).constData()) != 0)
        throw Error::fromErrno(errno, source);
    }
    // The lookup is a linear search on the trimmed number. A miss throws InvalidProcedureCall
    // after the backup has already been made.
    const QString key = number.trimmed();
    const auto it =
        std::find_if(list_.begin(), list_.end(), [&](const auto& a) { return a->Number() == key; });
    if (it == list_.end()) throw Error(Error::InvalidProcedureCall, source);
    byNumber_.remove(key);
    list_.erase(it);
  } catch (...) {
    logCurrentException(source);
  }
}

// Stores the outcome on the auction itself. allRefreshed only ever goes from true to false.
void Auctions::refreshOne(Auction& auction, bool& allRefreshed) {
  const bool refreshed = operations_.UpdateAuctionData(auction);
  auction.setLastRefreshFailed(!refreshed);
  allRefreshed = allRefreshed && refreshed;
}

bool Auctions::UpdateAuctions() {
  const QString source = QStringLiteral("Auctions.UpdateAuctions");
  const ListInUse::Scope walking(inUse_);
  try {
    LogIt(source, QStringLiteral("Updating all auctions..."));
    // Window events run between two auctions; walking the numbers rather
    // than the list keeps the loop safe if one of them changes the list.
    QStringList numbers;
    numbers.reserve(static_cast<qsizetype>(list_.size()));
    for (const auto& a : list_) numbers.append(a->Number());
    bool allRefreshed = true;
    // dots cycles 1, 2, …, 12, 1: at 12, 12 % 12 + 1 gives 1.
    int dots = 0;
    // The guard is constructed before beginFullRefresh, so endFullRefresh runs on every exit,
    // including the stop return and exceptions.
    struct Cycle {
      AuctionOperations& operations;
      ~Cycle() { operations.endFullRefresh(); }
    } cycle{operations_};
    operations_.beginFullRefresh(static_cast<int>(numbers.size()));
    for (const QString& number : numbers) {
      // Checked before each auction; a stop returns false even when every refresh so far
      // succeeded.
      if (StoppableWork::stopRequested()) {
        LogIt(source, QStringLiteral("Refresh stopped by the user"));
        return false;
      }
      Auction* auction = find(number);
      // An auction removed while window events ran is skipped.
      if (!auction) continue;
      if (state().StartupInProgress) {
        dots = dots % 12 + 1;
        progress_.setSplashCaption(QStringLiteral("Loading Auctions") + QString(dots, QChar('.')));
      }
      if (statusPanel_ != nullptr)
        statusPanel_->setText(QStringLiteral("Refreshing Auction Data for eBay Auction ") +
                              auction->Number() + QStringLiteral(" : ") + auction->Description());
      refreshOne(*auction, allRefreshed);
      progress_.processPendingMessages();
    }
    return allRefreshed;
  } catch (...) {
    logCurrentException(source);
    return false;
  }
}

// Returns true once the refresh has been tried, whatever its outcome. False means the number was
// not found or an exception occurred.
bool Auctions::UpdateAuctions(const QString& number) {
  const QString source = QStringLiteral("Auctions.UpdateAuctions");
  const ListInUse::Scope reading(inUse_);
  try {
    const QString key = number.trimmed();
    LogIt(source, QStringLiteral("Updating auction #") + key);
    Auction* auction = find(key);
    if (!auction) throw Error(Error::InvalidProcedureCall, source);
    bool ignored = true;
    refreshOne(*auction, ignored);
    return true;
  } catch (...) {
    logCurrentException(source);
    return false;
  }
}

}  // namespace bw
