#include "app/Program.h"

#include "bidding/SnipeScheduler.h"

namespace bw {

Program::Program(ProgramDependencies dependencies)
    : deps_(std::move(dependencies)), processState_(deps_.platform, deps_.dataFolder),
      profitCalculator_(deps_.platform.messageBox),
      clockSynchronizer_({.clock = deps_.platform.clock,
                          .beep = deps_.platform.beep,
                          .statusPanel = deps_.statusPanel,
                          .monotonic = deps_.platform.monotonic,
                          .nextSnipeLocalMs = [this]() -> std::optional<std::int64_t> {
                            if (!TheAuctions) return std::nullopt;
                            return nextPendingSnipeLocalMs(*TheAuctions);
                          },
                          .stopRequested = deps_.stopRequested,
                          .marketNowFromItemPage = [this] { return marketNowFromItemPage(); }}),
      auctionOperations_(deps_.profit != nullptr ? deps_.profit : &profitCalculator_) {}

namespace {
ProgramDependencies withoutWindow(const PlatformServices& platform, const QString& dataFolder,
                                  std::function<bool()> stopRequested) {
  ProgramDependencies dependencies;
  dependencies.platform = platform;
  dependencies.dataFolder = dataFolder;
  dependencies.stopRequested = std::move(stopRequested);
  return dependencies;
}
}  // namespace

Program::Program(const PlatformServices& platform, const QString& dataFolder,
                 std::function<bool()> stopRequested)
    : Program(withoutWindow(platform, dataFolder, std::move(stopRequested))) {}

Program::~Program() { TheAuctions.reset(); }

std::optional<std::int64_t> Program::marketNowFromItemPage() {
  if (!TheAuctions) return std::nullopt;
  for (Auction& auction : *TheAuctions) {
    const QString left = auction.TimeRemaining().trimmed();
    if (left.isEmpty() || left == QLatin1String(TimeRemainingText::NotAvailable) ||
        left == QLatin1String(TimeRemainingText::ItemEnded) ||
        left == QLatin1String(TimeRemainingText::AuctionEnded))
      continue;
    // Read now: the time left then matches the present clock.
    if (!auctionOperations_.UpdateAuctionData(auction)) continue;
    if (const auto now =
            ClockSynchronizer::marketNowOfPage(auction.EndTime(), auction.TimeRemaining()))
      return now;
  }
  return std::nullopt;
}

std::unique_ptr<Auctions> Program::newAuctions(bool saveOnEnd) {
  AuctionsDependencies dependencies;
  dependencies.operations = &auctionOperations_;
  dependencies.progress = deps_.refreshProgress;
  dependencies.statusPanel = deps_.statusPanel;
  dependencies.fileView = deps_.auctionsFileView;
  dependencies.saveOnEnd = saveOnEnd;
  return std::make_unique<Auctions>(dependencies);
}

}  // namespace bw
