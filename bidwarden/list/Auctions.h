#pragma once
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "model/Auction.h"
#include "model/IProfitCalculator.h"
#include "model/Marketplace.h"

namespace bw {

class RefreshProgressView;
class AuctionsFileView;
class AuctionsFileLock;
class ListInUse;
class IStatusPanel;

// What the list asks of one auction: a refresh and, from its profit
// calculator, the profit. The program uses the item-page reader, tests put
// a double in its place.
class AuctionOperations : public IProfitCalculator {
 public:
  virtual bool UpdateAuctionData(Auction& auction) = 0;
  // A refresh of the whole list, `auctions` long, begins and ends.
  virtual void beginFullRefresh(int /*auctions*/) {}
  virtual void endFullRefresh() {}
};

// The marketplace's reader (the item pages when none is given), with
// `profit` (may be null: profits stay as they are) for tracked auctions.
class ProgramAuctionOperations final : public AuctionOperations {
 public:
  explicit ProgramAuctionOperations(IProfitCalculator* profit = nullptr,
                                    std::function<IMarketplace&()> marketplace = {})
      : profit_(profit), marketplace_(std::move(marketplace)) {}
  bool UpdateAuctionData(Auction& auction) override;
  void CalcProfit(Auction& auction) override;
  void beginFullRefresh(int auctions) override;
  void endFullRefresh() override;

 private:
  IProfitCalculator* profit_;
  std::function<IMarketplace&()> marketplace_;
};

struct AuctionsDependencies {
  AuctionOperations* operations = nullptr;  // null: the item-page reader without profits
  RefreshProgressView* progress = nullptr;  // null: shows nothing
  AuctionsFileView* fileView = nullptr;     // null: shows nothing
  // The program's list saves itself as it ends; a tool that only looks at a
  // file turns that off.
  bool saveOnEnd = true;
  IStatusPanel* statusPanel = nullptr;  // null: shows nothing
  // Marked while a read waits (null: nobody asks).
  ListInUse* inUse = nullptr;
};

// The tracked auctions of one auctions file, in list order, keyed by the
// trimmed item number. Every operation catches and logs its own failures.
class Auctions {
 public:
  explicit Auctions(AuctionsDependencies dependencies = {});
  // Saves to FileName first when it is not blank (and saveOnEnd is set).
  ~Auctions();
  // Off: loads and saves leave the "last file" setting alone (a tool that
  // only looks at a file, or watches the one the window used last).
  void setRemembersFile(bool remembers) { remembersFile_ = remembers; }
  Auctions(const Auctions&) = delete;
  Auctions& operator=(const Auctions&) = delete;

  long Count() const;
  // The auction filed under the trimmed number, or null.
  Auction* Item(const QString& number);
  // True when an auction's Number equals `number` exactly.
  bool Exists(const QString& number) const;

  // Walks the auctions in list order.
  class const_iterator {
   public:
    using Inner = std::vector<std::unique_ptr<Auction>>::const_iterator;
    explicit const_iterator(Inner inner) : inner_(inner) {}
    Auction& operator*() const { return **inner_; }
    Auction* operator->() const { return inner_->get(); }
    const_iterator& operator++() {
      ++inner_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return inner_ == other.inner_; }

   private:
    Inner inner_;
  };
  const_iterator begin() const { return const_iterator(list_.begin()); }
  const_iterator end() const { return const_iterator(list_.end()); }

  // True when the auction was read and appended to the file; when the
  // append fails the list and the file stay as they were.
  bool Add(const QString& number, std::int32_t site);
  void Remove(const QString& number);
  // Refreshes every auction; true when every refresh succeeded. Stops
  // early (false) once the user stops the running StoppableWork.
  bool UpdateAuctions();
  // Refreshes one auction; its outcome is in LastRefreshFailed.
  bool UpdateAuctions(const QString& number);

  // True when the whole file was read (a missing file counts as read).
  bool Load(const QString& path);
  // Saves to `path`, or to FileName when `path` is empty. True when written.
  bool Save(const QString& path = QString());
  void Sort(const QString& fieldName, const QString& order);
  bool ExportToExcel(const QString& path);

  const QString& FileName() const { return fileName_; }
  // Where the last load that stopped early kept the whole file; empty when
  // the load read everything or the copy failed.
  const QString& UnreadLinesCopy() const { return unreadCopy_; }
  // "61 Disk full" and the like: why the last append or save could not
  // write the file; empty when it could.
  const QString& LastWriteError() const { return lastWriteError_; }

  // Keeps `lock` (the writer's lock on the file) until the list ends, after
  // its last save.
  void holdLock(std::unique_ptr<AuctionsFileLock> lock);

 private:
  Auction* find(const QString& trimmedNumber) const;
  void append(std::unique_ptr<Auction> auction);
  void refreshOne(Auction& auction, bool& allRefreshed);
  void keepUnreadLines(const QString& path, int lineNumber);
  void announceFile(const QString& path, const QString& source);

  // Declared first so that it is released last, after the final save.
  std::unique_ptr<AuctionsFileLock> lock_;
  ProgramAuctionOperations ownOperations_;
  AuctionOperations& operations_;
  RefreshProgressView& progress_;
  IStatusPanel* statusPanel_;
  AuctionsFileView& fileView_;
  ListInUse* inUse_;
  bool saveOnEnd_;
  bool remembersFile_ = true;
  std::vector<std::unique_ptr<Auction>> list_;
  QHash<QString, Auction*> byNumber_;
  QString fileName_;
  QString unreadCopy_;
  QString lastWriteError_;
  // A file whose unread lines could not be copied aside; never saved over.
  QString protectedFile_;
};

}  // namespace bw
