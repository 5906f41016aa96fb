#include "app/Program.h"

#include "app/MainWindowRules.h"
#include "bidding/SnipeScheduler.h"

namespace bw {

Program::Program(ProgramDependencies dependencies)
    : deps_(std::move(dependencies)), processState_(deps_.platform, deps_.dataFolder),
      profitCalculator_(deps_.platform.messageBox),
      clockSynchronizer_({.clock = deps_.platform.clock,
                          .beep = deps_.platform.beep,
                          .statusPanel = &statusPanel_,
                          .monotonic = deps_.platform.monotonic,
                          .nextSnipeLocalMs = [this]() -> std::optional<std::int64_t> {
                            if (!TheAuctions) return std::nullopt;
                            return nextPendingSnipeLocalMs(*TheAuctions);
                          },
                          .stopRequested = deps_.stopRequested,
                          .marketNowFromItemPage = [this] { return marketNowFromItemPage(); }}),
      auctionOperations_(deps_.profit != nullptr ? deps_.profit : &profitCalculator_) {}

Program::Program(const PlatformServices& platform, const QString& dataFolder,
                 std::function<bool()> stopRequested)
    : Program(ProgramDependencies{.platform = platform,
                                  .dataFolder = dataFolder,
                                  .stopRequested = std::move(stopRequested)}) {}

Program::~Program() { detachWindow(); }

MainWindowRules& Program::attachWindow(const MainWindowViews& views) {
  if (window_) detachWindow();
  window_ = std::make_unique<MainWindowRules>(*this, views);
  statusPanel_.attach(views.statusBar);
  return *window_;
}

void Program::detachWindow() {
  TheAuctions.reset();  // it reports to the window
  statusPanel_.attach(nullptr);
  window_.reset();
}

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
  const MainWindowViews* views = window_ ? &window_->views : nullptr;
  return std::make_unique<Auctions>(
      AuctionsDependencies{.operations = &auctionOperations_,
                           .progress = views ? views->progress : nullptr,
                           .fileView = views ? views->fileView : nullptr,
                           .saveOnEnd = saveOnEnd,
                           .statusPanel = views ? views->statusBar : nullptr,
                           .inUse = &listInUse_});
}

Auctions& Program::replaceWithNew() {
  TheAuctions.reset();  // the old list saves itself
  TheAuctions = newAuctions();
  if (window_) window_->locks.handTo(*TheAuctions);
  return *TheAuctions;
}

}  // namespace bw
