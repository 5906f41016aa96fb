#include "app/Program.h"

namespace bw {

Program::Program(ProgramDependencies dependencies)
    : deps_(std::move(dependencies)), processState_(deps_.platform, deps_.dataFolder),
      profitCalculator_(deps_.platform.messageBox),
      clockSynchronizer_({.clock = deps_.platform.clock,
                          .beep = deps_.platform.beep,
                          .statusPanel = deps_.statusPanel,
                          .monotonic = deps_.platform.monotonic}),
      auctionOperations_(deps_.profit != nullptr ? deps_.profit : &profitCalculator_) {}

namespace {
ProgramDependencies withoutWindow(const PlatformServices& platform, const QString& dataFolder) {
  ProgramDependencies dependencies;
  dependencies.platform = platform;
  dependencies.dataFolder = dataFolder;
  return dependencies;
}
}  // namespace

Program::Program(const PlatformServices& platform, const QString& dataFolder)
    : Program(withoutWindow(platform, dataFolder)) {}

Program::~Program() { TheAuctions.reset(); }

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
