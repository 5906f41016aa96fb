#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "platform/PlatformServices.h"
#include "sellertools/ProfitCalculator.h"
#include "time/ClockSync.h"

namespace bw {

class IProfitCalculator;
class IStatusPanel;
class RefreshProgressView;
class AuctionsFileView;

// What one run of BidWarden is built from: the platform services and the
// views of the window that shows it (all may be null: a tool or a test has
// no window).
struct ProgramDependencies {
  PlatformServices platform;
  QString dataFolder;  // gstrPath; ends up with a trailing "/"
  IStatusPanel* statusPanel = nullptr;
  RefreshProgressView* refreshProgress = nullptr;
  AuctionsFileView* auctionsFileView = nullptr;
  IProfitCalculator* profit = nullptr;  // null: the marketplace's fee schedule
  // True once the run is asked to stop (a signal); long waits end early.
  std::function<bool()> stopRequested;
};

// The one wiring point of BidWarden. Built once by the program's main (and
// by bwinspect and the tests, on their own services), it makes `platform`
// and a fresh process state the process's for its lifetime, builds the
// program's objects and hands each its dependencies through its
// constructor.
//
// The process-wide values live in ProcessState (core/ProcessState.h) and
// are reached through state(): SuppressChangeFlags, StartupInProgress,
// gblnCountdownActive, gintSecondsSinceRefresh, gdatLastSynch,
// gdatNextResynch, gstrPath, gstrHelpURL, gdicURLs, ProgramSettings and
// ProfitInfo. The current auction list is TheAuctions, here.
class Program {
 public:
  explicit Program(ProgramDependencies dependencies);
  // A run without a window (tools, tests).
  Program(const PlatformServices& platform, const QString& dataFolder,
          std::function<bool()> stopRequested = {});
  // Releases TheAuctions first (which saves itself), then restores the
  // process state that was there before.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ProcessState& state() { return bw::state(); }
  const PlatformServices& platform() const { return deps_.platform; }
  ClockSynchronizer& clockSynchronizer() { return clockSynchronizer_; }
  AuctionOperations& auctionOperations() { return auctionOperations_; }

  // A new auction list wired to this program's reader and views. A list
  // that only looks at a file passes saveOnEnd = false.
  std::unique_ptr<Auctions> newAuctions(bool saveOnEnd = true);

  // The program's one current list; replaced whenever a file is opened.
  std::unique_ptr<Auctions> TheAuctions;

 private:
  // For the clock's check: one open auction of the list read anew.
  std::optional<std::int64_t> marketNowFromItemPage();

  ProgramDependencies deps_;
  ScopedProcessState processState_;
  EbayProfitCalculator profitCalculator_;
  ClockSynchronizer clockSynchronizer_;
  ProgramAuctionOperations auctionOperations_;
};

}  // namespace bw
