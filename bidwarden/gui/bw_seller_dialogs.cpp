// Opens one of the seller tools' dialogs on an auctions file, as the main
// window's commands will, and saves the file afterwards.
// Usage: bw_seller_dialogs --file PATH (notes ITEM | massadd | ask | sale [ITEM] | options |
// synch-options)
#include <QApplication>
#include <cstdio>

#include "app/Program.h"
#include "app/StartupSettings.h"
#include "core/ProcessState.h"
#include "core/ProfitInfo.h"
#include "gui/frmEbaySaleOptions.h"
#include "gui/frmMassAddEbay.h"
#include "gui/frmNotes.h"
#include "gui/frmOptions.h"
#include "settings/SettingsReader.h"
#include "settings/UrlList.h"
#include "list/Auctions.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/linux/DataFolder.h"

namespace {

// The main window's part, for a run without it: the file is the grid.
class FileWindow final : public bw::MassAddHost,
                         public bw::NotesHost,
                         public bw::SaleOptionsHost,
                         public bw::OptionsHost {
 public:
  // The selected item is fixed for the whole run, from the command line, and is empty when none
  // was given.
  FileWindow(bw::Auctions& list, QString selected) : list_(list), selected_(std::move(selected)) {}
  // No refresh timer runs here, so false tells callers there is nothing to restart.
  bool stopRefreshTimer() override { return false; }
  void restartRefreshTimer() override {}
  // The file stands for the grid, so a repaint saves it.
  void repopulateGrid() override { list_.Save(); }
  void enableRowCommands() override {}
  void setNotesIcon(bool) override {}
  QString selectedItemNumber() const override { return selected_; }
  // The colours are read from the settings on every call. setLegendColours discards changes, so
  // the window's legend is never altered here.
  std::array<long, 4> legendColours() const override {
    const bw::SettingsReader read(QStringLiteral("bw_seller_dialogs"));
    return {read.readLong(bw::Setting::BackColors_HighBidder),
            read.readLong(bw::Setting::BackColors_BelowReserve),
            read.readLong(bw::Setting::BackColors_OutBid),
            read.readLong(bw::Setting::BackColors_Pending)};
  }
  void setLegendColours(const std::array<long, 4>&) override {}
  void loadUrlMenuItems() override {}
  void openWebPage(const QString& address, bool) override {
    // A web page opens only when the platform provides a shell; otherwise nothing happens.
    if (bw::IShell* shell = bw::processPlatform().shell) shell->openUrl(address);
  }

 private:
  bw::Auctions& list_;
  QString selected_;
};

int usage() {
  std::fputs(
      "usage: bw_seller_dialogs --file PATH (notes ITEM | massadd | ask | sale [ITEM] | options | "
      "synch-options)\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList arguments = QApplication::arguments().mid(1);
  // The item is optional for most commands; arguments.value(3) yields an empty string when it is
  // absent.
  if (arguments.size() < 3 || arguments[0] != QStringLiteral("--file")) return usage();
  const QString command = arguments[2];
  const QString item = arguments.value(3);

  bw::DesktopPlatform platform;
  bw::Program program(platform.services(), bw::resolveDataFolder());
  bw::GetSettings(program.clockSynchronizer());
  // The list does not save when it is destroyed; the single Save is at the end.
  std::unique_ptr<bw::Auctions> list = program.newAuctions(/*saveOnEnd=*/false);
  if (!list->Load(arguments[1])) {
    std::fputs("bw_seller_dialogs: the auctions file could not be read whole\n", stderr);
    return 1;
  }
  FileWindow window(*list, item);
  const bw::PlatformServices services = platform.services();

  // "notes" with no item matches none of the branches and ends in usage, exit 2.
  if (command == QStringLiteral("notes") && !item.isEmpty()) {
    bw::frmNotes dialog(*list, &window);
    if (!dialog.load(item)) {
      std::fputs("bw_seller_dialogs: the item is not in the file\n", stderr);
      return 1;
    }
    dialog.exec();
  } else if (command == QStringLiteral("massadd")) {
    bw::frmMassAddEbay dialog({.http = services.http,
                               .messageBox = services.messageBox,
                               .auctions = list.get(),
                               .host = &window,
                               .view = nullptr,
                               .sleep = {}});
    dialog.exec();
  } else if (command == QStringLiteral("ask")) {
    // Profit info is cleared before the question, as the main window does before adding an
    // auction.
    bw::InitializeProfitInfo();
    bw::frmAskProfitTracking ask;
    if (ask.exec() == QDialog::Accepted) {
      bw::frmEbaySaleOptions sale(list.get(), &program.auctionOperations(), services.messageBox,
                                  &window);
      sale.exec();
    }
  } else if (command == QStringLiteral("sale")) {
    // With an item: the grid's "Update Profit Tracking on Selected Row".
    if (!item.isEmpty()) bw::state().ProfitInfo.TrackingProfit = true;
    bw::frmEbaySaleOptions sale(list.get(), &program.auctionOperations(), services.messageBox,
                                &window);
    sale.exec();
    // Profit info is cleared after the dialog so nothing from this sale lingers in process state.
    bw::InitializeProfitInfo();
  } else if (command == QStringLiteral("options") || command == QStringLiteral("synch-options")) {
    bw::frmOptions options(
        {.host = &window, .messageBox = services.messageBox, .sound = services.sound},
        command == QStringLiteral("synch-options"));
    options.exec();
  } else {
    return usage();
  }
  // Every dialog branch ends here. Exit 0 follows whatever Save returns.
  list->Save();
  return 0;
}
