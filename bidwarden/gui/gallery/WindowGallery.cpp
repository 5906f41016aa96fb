// Paints every BidWarden window with demo data into PNG files, for the
// screenshots script and for looking at the windows after a change:
//
//   bw_window_gallery SCENARIO.json OUTPUT_FOLDER
//
// The main window runs against the marketplace simulator with the
// scenario's auctions, with rows in every colour and an alert raised.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <cstdio>

#include "gui/Artwork.h"
#include "gui/SmallWindows.h"
#include "gui/frmBidEntry.h"
#include "core/ProfitInfo.h"
#include "gui/MainWindowSellerTools.h"
#include "gui/frmAuctions.h"
#include "gui/frmEbaySaleOptions.h"
#include "gui/frmMassAddEbay.h"
#include "gui/frmNotes.h"
#include "gui/frmOptions.h"
#include "support/SimulatedMarketplace.h"

namespace {

// Shows the window and runs pending events so layout and painting are done before the grab. A
// failed write goes to stderr and returns false, and a written path is printed on stdout. Callers
// combine results with ok &=, so one failure does not stop the later pictures but does make the
// exit code 1.
bool save(QWidget& window, const QString& path) {
  window.show();
  QApplication::processEvents();
  if (!window.grab().save(path)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // Checked after QApplication is built, which removes Qt's own options from argc, so only the two
  // arguments of this program are counted.
  if (argc != 3) {
    std::fprintf(stderr, "usage: bw_window_gallery SCENARIO.json OUTPUT_FOLDER\n");
    return 2;
  }
  QFile scenario(QString::fromLocal8Bit(argv[1]));
  // An unreadable scenario exits with 2, the same code as wrong usage, but with no message.
  if (!scenario.open(QIODevice::ReadOnly)) return 2;
  const QString out = QString::fromLocal8Bit(argv[2]);
  // Creates the folder and any missing parents; its result is not checked, so a folder that cannot
  // be made shows up as failed saves.
  QDir().mkpath(out);
  bool ok = true;

  bw::test::SimulatedMarketplace market(scenario.readAll().toStdString());
  auto& env = market.env;
  // The same user ID is given to the pending row's bid below.
  env.settings.setValue(QStringLiteral("Identities"), QStringLiteral("EbayID"),
                        QStringLiteral("demo_bidder"));
  // The seed block loads and fills this same file, which is also recorded as the last file.
  const QString file = env.dataFolder() + QStringLiteral("Auctions.dat");
  env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"), file);
  {
    bw::Auctions seed;
    seed.Load(file);
    for (const char* n :
         {"3001", "3002", "3003", "3004", "3005", "3006", "3007", "3008", "3010", "3012", "3014"})
      seed.Add(QString::fromLatin1(n), 1);
    // Rows in every colour: a pending snipe, the user leading (with and
    // without the reserve met), outbid, and a flagged row.
    auto* pending = seed.Item(QStringLiteral("3002"));
    pending->setMyBidStatus(QStringLiteral("PENDING"));
    pending->setMyBidAmount(bw::Money::fromWhole(20));
    pending->setMyBidUserID(QStringLiteral("demo_bidder"));
    for (const char* lead : {"3003", "3004"}) {
      auto* a = seed.Item(QString::fromLatin1(lead));
      // Copying the current high bidder as the user makes the row look led by the user; with a
      // current price of 10 the bid becomes 15.
      a->setMyBidUserID(a->HighBidder());
      a->setMyBidAmount(a->CurrentPrice() + bw::Money::fromWhole(5));
      a->setMyBidStatus(QStringLiteral("PLACED"));
    }
    auto* outbid = seed.Item(QStringLiteral("3005"));
    outbid->setMyBidStatus(QStringLiteral("OUTBID"));
    outbid->setMyBidAmount(bw::Money::fromWhole(4));
    seed.Item(QStringLiteral("3007"))
        ->setNotes(QStringLiteral("Ask about shipping&!before bidding"));
    seed.Item(QStringLiteral("3008"))->setFlagged(true);
  }

  bw::gui::frmSplash splash;
  splash.setLoadingCaption(QStringLiteral("Loading Auctions....."));
  ok &= save(splash, out + QStringLiteral("/splash.png"));
  splash.hide();

  bw::gui::frmAuctions window(env.program());
  window.Form_Load();
  window.resize(1120, 560);
  window.show();
  market.advance(250'000);  // bids arrive in the demo scenario
  // A refresh after advancing the simulator puts the bids that arrived into the grid before it is
  // grabbed.
  window.refreshCycle().refreshNow();
  // Row 5 is the sixth row, counting from zero; selecting it shows the selection colour in the
  // picture.
  window.grid()->selectRow(5);
  ok &= save(window, out + QStringLiteral("/main-window.png"));
  // A missing alert window is skipped and does not count as a failure.
  if (window.alertWindow()) ok &= save(*window.alertWindow(), out + QStringLiteral("/alert.png"));

  bw::BidProtocol protocol;
  bw::frmBidEntry bid(bw::BidEntryDependencies{nullptr, &env.messageBox, &protocol,
                                               &env.program().auctionOperations(), &window,
                                               &bw::state().ProgramSettings},
                      &window);
  // If the item cannot be loaded, the picture is skipped and ok is left unchanged; the same holds
  // for the notes dialog below.
  if (bid.load(*env.program().TheAuctions->Item(QStringLiteral("3006")))) {
    ok &= save(bid, out + QStringLiteral("/bid-entry.png"));
    bid.hide();
  }

  bw::gui::frmCloseWarning warning(&window);
  ok &= save(warning, out + QStringLiteral("/close-warning.png"));
  warning.hide();
  // The empty lambda gives the About box a callback that does nothing.
  bw::gui::frmAbout about([] {}, &window);
  ok &= save(about, out + QStringLiteral("/about.png"));
  about.hide();
  bw::gui::HelpWindow help({});
  help.showPage(QStringLiteral("grid.html"));
  ok &= save(help, out + QStringLiteral("/help.png"));
  help.hide();

  // The seller tools and the Options, built as the window's commands build
  // them, on the window's list.
  bw::gui::MainWindowSellerTools& tools = window.sellerTools();
  // Members of the dependencies that are not named here are value-initialized.
  bw::frmOptions options({.host = &tools, .messageBox = &env.messageBox, .sound = &env.sound},
                         false, &window);
  const char* const tabNames[] = {"general", "identification", "synchronization", "alerts", "urls"};
  // The bound 5 must match the five entries of tabNames, or the arg call reads past the array.
  for (int tab = 0; tab < 5; ++tab) {
    options.tabs->setCurrentIndex(tab);
    ok &= save(options, out + QStringLiteral("/options-%1.png").arg(QLatin1String(tabNames[tab])));
  }
  options.hide();
  bw::frmAddURL addUrl(&tools, &env.messageBox, &window);
  addUrl.txtName->setText(QStringLiteral("Shipping rates"));
  ok &= save(addUrl, out + QStringLiteral("/add-url.png"));
  addUrl.hide();
  bw::frmMassAddEbay massAdd({.http = &env.http,
                              .messageBox = &env.messageBox,
                              .auctions = env.program().TheAuctions.get(),
                              .host = nullptr,
                              .view = nullptr,
                              .sleep = {}},
                             &window);
  ok &= save(massAdd, out + QStringLiteral("/mass-add.png"));
  // The same dialog is shot a second time after the watch-list choice is clicked.
  massAdd.optWatchList->click();
  ok &= save(massAdd, out + QStringLiteral("/mass-add-watch-list.png"));
  massAdd.hide();
  bw::frmAskProfitTracking ask(&window);
  ok &= save(ask, out + QStringLiteral("/ask-profit-tracking.png"));
  ask.hide();
  window.grid()->selectRow(2);
  // Set before the sale dialog is constructed.
  bw::state().ProfitInfo.TrackingProfit = true;  // edit mode, as from the grid
  bw::frmEbaySaleOptions sale(env.program().TheAuctions.get(), &env.program().auctionOperations(),
                              &env.messageBox, &tools, &window);
  ok &= save(sale, out + QStringLiteral("/sale-options.png"));
  sale.hide();
  bw::InitializeProfitInfo();
  bw::frmNotes notes(*env.program().TheAuctions, &tools, &window);
  if (notes.load(QStringLiteral("3007"))) {
    ok &= save(notes, out + QStringLiteral("/notes.png"));
    notes.hide();
  }
  // Exits with 0 only if every save succeeded, with 1 if any failed, and with 2 for bad arguments.
  return ok ? 0 : 1;
}
