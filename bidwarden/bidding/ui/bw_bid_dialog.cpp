// Opens the bid entry dialog for one auction of an auctions file, as the
// main window's "&Bid on This Auction!" will, and saves the file afterwards.
// Usage: bw_bid_dialog --file PATH ITEM
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "bidding/BidProtocol.h"
#include "bidding/ui/frmBidEntry.h"
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "platform/DataFolder.h"
#include "platform/desktop/DesktopServices.h"
#include "settings/Scramble.h"
#include "settings/SettingsReader.h"
#include "model/Sites.h"

namespace {

// Stands in for the main window, which the dialog only reaches through this interface. Populating
// the grid and saving both write the auctions file, and RefreshAll hands on to the list's
// UpdateAuctions. The refresh timer always reports off and ignores being switched.
class FileWindow final : public bw::IAuctionsWindow {
 public:
  explicit FileWindow(bw::Auctions& list) : list_(list) {}
  bool refreshTimerActive() const override { return false; }
  void setRefreshTimerActive(bool) override {}
  void PopulateGrid() override { list_.Save(); }
  void RefreshAll() override { list_.UpdateAuctions(); }
  void enableRefreshAndAdd() override {}
  void updateSelectedRow() override {}
  void saveAuctions() override { list_.Save(); }
  // There is no Options dialog in this program, so asking for the time synchronisation options
  // only prints a note to standard error.
  void openTimeSynchronizationOptions() override {
    std::fputs("bw_bid_dialog: the Options dialog comes with the main window\n", stderr);
  }

 private:
  bw::Auctions& list_;
};

// Fills the process-wide settings record from the settings stored under the "bw_bid_dialog" name;
// the password is kept scrambled and is unscrambled here. It must run before the dialog is built,
// because the dialog is handed a pointer to this same record.
void readSettings() {
  bw::ProgramSettingsRecord& s = bw::state().ProgramSettings;
  const bw::SettingsReader reader(QStringLiteral("bw_bid_dialog"));
  s.EbayID = reader.readText(QStringLiteral("Identities"), QStringLiteral("EbayID"));
  s.EbayPW = bw::UnScramble(reader.readText(QStringLiteral("Identities"), QStringLiteral("EbayPW")));
  s.RememberEbay = reader.readBool(QStringLiteral("Identities"), QStringLiteral("RememberEbay"));
  s.DefaultSnipeMinutes = reader.readShort(QStringLiteral("DefaultSnipeTime"), QStringLiteral("Minutes"));
  s.DefaultSnipeSeconds = reader.readShort(QStringLiteral("DefaultSnipeTime"), QStringLiteral("Seconds"));
  s.SynchTimeAtIntervals = reader.readBool(QStringLiteral("SynchTimeAtIntervals"), QStringLiteral("Value"));
  s.UseWindowsTimeZoneOffset = reader.readBool(QStringLiteral("UseWindowsTimeZoneOffset"), QStringLiteral("Value"));
  s.UseUserTimeZoneOffset = reader.readBool(QStringLiteral("UseUserTimeZoneOffset"), QStringLiteral("Value"));
  s.UserTimeZoneOffset = reader.readSingle(QStringLiteral("UserTimeZoneOffset"), QStringLiteral("Value"));
  s.UserTimeZoneOffsetAhead = reader.readBool(QStringLiteral("UserTimeZoneOffsetAhead"), QStringLiteral("Value"));
  s.UserTimeZoneOffsetBehind = reader.readBool(QStringLiteral("UserTimeZoneOffsetBehind"), QStringLiteral("Value"));
  s.PreferredEbaySite = reader.readText(QStringLiteral("Preference"), QStringLiteral("PreferredEbaySite"));
  bw::readItemPageAddresses(s);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = QApplication::arguments().mid(1);
  // There must be exactly three arguments after the program name: "--file", the path and the item
  // number. Anything else exits with status 2 before any file is touched.
  if (arguments.size() != 3 || arguments[0] != QStringLiteral("--file")) {
    std::fputs("usage: bw_bid_dialog --file PATH ITEM\n", stderr);
    return 2;
  }
  bw::DesktopServiceSet services;
  // The data folder is set before the settings are read and the file is loaded, so both use it.
  bw::state().gstrPath = bw::resolveDataFolder();
  readSettings();
  // The list gets no collaborators (three null pointers and false); here it only loads, looks up
  // and saves one file.
  bw::Auctions list(bw::AuctionsDependencies{nullptr, nullptr, nullptr, false});
  // A file that cannot be read whole ends the program with status 1 before any dialog opens, so a
  // partial list is never saved back over it.
  if (!list.Load(arguments[1])) {
    std::fputs("bw_bid_dialog: the auctions file could not be read whole\n", stderr);
    return 1;
  }
  bw::Auction* auction = list.Item(arguments[2]);
  if (auction == nullptr) {
    std::fputs("bw_bid_dialog: the item is not in the file\n", stderr);
    return 1;
  }
  FileWindow window(list);
  bw::BidProtocol protocol;
  bw::frmBidEntry dialog(bw::BidEntryDependencies{nullptr, &services.messageBox, &protocol,
                                                  &bw::programAuctionOperations(), &window,
                                                  &bw::state().ProgramSettings});
  // The dialog runs modally only when load accepts the auction. Either way the item's bid status
  // is printed, and the exit status is 0 only when the file saves.
  if (dialog.load(*auction)) dialog.exec();
  QTextStream(stdout) << "MyBidStatus=" << auction->MyBidStatus() << '\n';
  return list.Save() ? 0 : 1;
}
