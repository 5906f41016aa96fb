// Opens the bid entry dialog for one auction of an auctions file, as the
// main window's "&Bid on This Auction!" will, and saves the file afterwards.
// Usage: bw_bid_dialog --file PATH ITEM
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "app/Program.h"
#include "app/StartupSettings.h"
#include "bidding/BidProtocol.h"
#include "core/ProcessState.h"
#include "gui/frmBidEntry.h"
#include "list/Auctions.h"
#include "list/AuctionsFileLock.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/linux/DataFolder.h"

namespace {

// Plays the main window's part for the bid dialog, with the file as the grid: repaints and saves
// write the file, and refreshing all updates the list.
class FileWindow final : public bw::IAuctionsWindow {
 public:
  explicit FileWindow(bw::Auctions& list) : list_(list) {}
  // The timer always reports off, so the dialog never has a refresh timer to stop or restart.
  bool refreshTimerActive() const override { return false; }
  void setRefreshTimerActive(bool) override {}
  void PopulateGrid() override { list_.Save(); }
  void RefreshAll() override { list_.UpdateAuctions(); }
  void enableRefreshAndAdd() override {}
  void updateSelectedRow() override {}
  void saveAuctions() override { list_.Save(); }
  void openTimeSynchronizationOptions() override {
    // There is no Options window in this program, so the request is only reported on stderr.
    std::fputs("bw_bid_dialog: the Options dialog comes with the main window\n", stderr);
  }

 private:
  bw::Auctions& list_;
};

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = QApplication::arguments().mid(1);
  // Exactly three arguments are required. Exit codes are 2 for usage, 1 for a lock, read or item
  // failure, and Save's result otherwise.
  if (arguments.size() != 3 || arguments[0] != QStringLiteral("--file")) {
    std::fputs("usage: bw_bid_dialog --file PATH ITEM\n", stderr);
    return 2;
  }
  bw::DesktopPlatform platform;
  bw::Program program(platform.services(), bw::resolveDataFolder());
  // Settings and the clock synchroniser are set up before any bid is entered.
  bw::GetSettings(program.clockSynchronizer());
  // Like every writer of an auctions file, it holds the file's lock.
  auto lock = std::make_unique<bw::AuctionsFileLock>(arguments[1]);
  // The lock is taken before the file is read; if another holder has it, the program stops without
  // reading.
  if (!lock->tryLock()) {
    std::fputs("bw_bid_dialog: another program is changing the auctions file\n", stderr);
    return 1;
  }
  // Saving at the end of the list's life is off; the file is saved explicitly below.
  std::unique_ptr<bw::Auctions> owned = program.newAuctions(/*saveOnEnd=*/false);
  // The list takes ownership of the lock, so the lock lasts exactly as long as the list.
  owned->holdLock(std::move(lock));
  bw::Auctions& list = *owned;
  if (!list.Load(arguments[1])) {
    std::fputs("bw_bid_dialog: the auctions file could not be read whole\n", stderr);
    return 1;
  }
  // Item yields null for a number the file does not hold.
  bw::Auction* auction = list.Item(arguments[2]);
  if (auction == nullptr) {
    std::fputs("bw_bid_dialog: the item is not in the file\n", stderr);
    return 1;
  }
  FileWindow window(list);
  bw::BidProtocol protocol;
  bw::frmBidEntry dialog(bw::BidEntryDependencies{nullptr, &platform.messageBox, &protocol,
                                                  &program.auctionOperations(), &window,
                                                  &bw::state().ProgramSettings});
  // The dialog runs only when it loads the auction. The status is still printed and the file saved
  // either way.
  if (dialog.load(*auction)) dialog.exec();
  // One line, "MyBidStatus=" followed by the auction's status, on stdout.
  QTextStream(stdout) << "MyBidStatus=" << auction->MyBidStatus() << '\n';
  return list.Save() ? 0 : 1;
}
