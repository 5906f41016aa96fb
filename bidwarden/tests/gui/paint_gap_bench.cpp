// How the window keeps painting while a refresh reads many pages: 50
// auctions on a simulator that answers each item page after 200 ms, the
// grid asked to repaint every 16 ms during the refresh. Prints the longest
// gap between two paints and how late a snipe due during the refresh went
// out after its second.
//
//   bw_paint_gap_bench [AUCTIONS] [PAGE_DELAY_MS]
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/Program.h"
#include "gui/frmAuctions.h"
#include "mainwindow/NestedWait.h"
#include "marketsim/Clock.h"
#include "marketsim/Simulator.h"
#include "platform/linux/LinuxPlatform.h"
#include "time/MarketTime.h"

namespace {

// Counts paint events on the object it filters while recording is on, and keeps the longest
// stretch between two paints in milliseconds on the shared elapsed clock. It returns false, so
// every paint still reaches the viewport.
class PaintRecorder final : public QObject {
 public:
  explicit PaintRecorder(QElapsedTimer& clock) : clock_(clock) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && recording) {
      const qint64 now = clock_.elapsed();
      // last starts at -1, so the first paint only sets the baseline. For example, paints at 100,
      // 130 and 480 ms give gaps of 30 and 350, so longestGap ends at 350.
      if (last >= 0) longestGap = std::max(longestGap, now - last);
      last = now;
      ++paints;
    }
    return false;
  }
  bool recording = false;
  qint64 last = -1;
  qint64 longestGap = 0;
  int paints = 0;

 private:
  // This is a reference to main's timer, which is declared before the recorder, so the timer
  // outlives it.
  QElapsedTimer& clock_;
};

// Builds the simulator's scenario: one account, a latency rule that holds every request matching
// "ViewItem" for delayMs, and auctions numbered from 5000 that end in 7200 s. For example,
// scenario(2, 200) lists items 5000 and 5001 with "ms": 200.
std::string scenario(int auctions, int delayMs) {
  std::string json =
      R"({"accounts": [{"id": "bench_bidder", "password": "pw"}], "latency": [{"match": "ViewItem", "ms": )" +
      std::to_string(delayMs) + R"(}], "auctions": [)";
  for (int i = 0; i < auctions; ++i) {
    // Puts a comma before every entry but the first, so the array stays valid JSON.
    if (i) json += ",";
    json += R"({"item": )" + std::to_string(5000 + i) + R"(, "title": "Bench item )" +
            std::to_string(i) + R"(", "seller": "bench", "startPrice": 10.0, "endsIn": 7200})";
  }
  return json + "]}";
}

}  // namespace

int main(int argc, char* argv[]) {
  // A platform already present in the environment is kept; otherwise the window renders offscreen.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int auctions = argc > 1 ? std::atoi(argv[1]) : 50;
  const int delayMs = argc > 2 ? std::atoi(argv[2]) : 200;

  // The temporary folder is the config home and the data folder, so the run starts with no stored
  // settings or auctions, and all of it goes when home is destroyed.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
  marketsim::SystemClock machine;
  auto sim = marketsim::Simulator::fromJson(scenario(auctions, delayMs), machine);
  // Exits with 1 when the simulator cannot start.
  if (!sim->start(0)) return 1;
  // The program finds the simulator through this variable.
  qputenv("BIDWARDEN_MARKETPLACE", QByteArray::fromStdString(sim->baseUrl()));

  bw::LinuxPlatform platform;
  bw::PlatformServices services = platform.services();
  // The program is handed the wrapper in place of the platform's client. The wrapper is built on
  // that client, which platform still owns, so platform must outlive program.
  bw::NestedWaitHttpClient waitingHttp(*services.http);
  services.http = &waitingHttp;
  const QString dataFolder = home.path() + QStringLiteral("/");
  bw::Program program(services, dataFolder);
  const QString file = dataFolder + QStringLiteral("Auctions.dat");
  // Form_Load opens this file, and the startup update check is off, so no dialog interrupts the
  // run.
  platform.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"), file);
  platform.settings.setValue(QStringLiteral("Updates"), QStringLiteral("CheckUpdatesOnStartup"),
                             QStringLiteral("False"));
  {
    // Seeds the file without reading any page: UpdateAuctionData reports success at once and
    // CalcProfit does nothing. The block ends seed's life before the window opens the same file.
    struct Unread final : bw::AuctionOperations {
      bool UpdateAuctionData(bw::Auction&) override { return true; }
      void CalcProfit(bw::Auction&) override {}
    } unread;
    bw::Auctions seed(bw::AuctionsDependencies{&unread});
    seed.Load(file);
    for (int i = 0; i < auctions; ++i) seed.Add(QString::number(5000 + i), 1);
  }

  bw::gui::frmAuctions window(program);
  if (!window.Form_Load()) return 1;
  window.show();
  QElapsedTimer clock;
  clock.start();
  PaintRecorder recorder(clock);
  // The grid draws on its viewport, so paints are watched there.
  window.grid()->viewport()->installEventFilter(&recorder);
  QTimer ask;
  // Asks for a repaint about 60 times a second. A paint can only happen when the event loop runs,
  // so the longest gap shows how long the refresh keeps the loop from running.
  QObject::connect(&ask, &QTimer::timeout, [&] { window.grid()->viewport()->update(); });
  ask.start(16);

  // A snipe due 3 seconds into the refresh, on an auction past the middle of
  // the list so that the refresh is still walking when it falls due.
  const QString snipedItem = QString::number(5000 + auctions * 7 / 10);
  bw::Auction* snipedAuction =
      program.TheAuctions ? program.TheAuctions->Item(snipedItem) : nullptr;
  if (!snipedAuction) {
    std::fprintf(stderr, "auction %s is not in the list\n", qPrintable(snipedItem));
    return 1;
  }
  bw::Auction& sniped = *snipedAuction;
  sniped.setMyBidStatus(QStringLiteral("PENDING"));
  sniped.setMyBidAmount(bw::Money::fromWhole(25));
  sniped.setMyBidUserID(QStringLiteral("bench_bidder"));
  sniped.setMyBidPassword(QStringLiteral("pw"));
  sniped.setMyBidQuantity(1);
  // Due three seconds ahead by the marketplace's clock.
  const bw::DateTime due = bw::MarketplaceNow().addSeconds(3);
  sniped.setMyBidWhenToPlace(due);
  // Rounds down to the start of the second three seconds from now. For example, now = 10450 gives
  // 10450 + 3000 - 450 = 13000.
  const qint64 dueMs = platform.clock.utcNowMs() + 3000 - platform.clock.utcNowMs() % 1000;
  qint64 placedMs = -1;
  QTimer watch;
  // Every 5 ms, records the first moment the status is no longer PENDING. The timer only fires
  // while events are processed, so placedMs is when the loop next ran after the change.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    bw::Auction* a = program.TheAuctions ? program.TheAuctions->Item(snipedItem) : nullptr;
    if (placedMs < 0 && a && a->MyBidStatus().trimmed() != QLatin1String("PENDING"))
      placedMs = platform.clock.utcNowMs();
  });
  watch.start(5);

  recorder.recording = true;
  const qint64 started = clock.elapsed();
  // Returns only when the refresh is over, so took spans the whole refresh.
  window.refreshCycle().refreshNow();
  const qint64 took = clock.elapsed() - started;
  recorder.recording = false;
  // Lets queued events run once recording is off, so they do not count as paints.
  QCoreApplication::processEvents();

  std::printf("auctions=%d page_delay_ms=%d refresh_ms=%lld paints=%d longest_paint_gap_ms=%lld\n",
              auctions, delayMs, static_cast<long long>(took), recorder.paints,
              static_cast<long long>(recorder.longestGap));
  // A negative placedMs means the watch never saw the status change while it ran.
  if (placedMs < 0)
    std::printf("snipe: not placed during the refresh (status %s)\n",
                qPrintable(sniped.MyBidStatus()));
  else
    std::printf("snipe: status %s, seen %lld ms after its second\n",
                qPrintable(sniped.MyBidStatus()), static_cast<long long>(placedMs - dueMs));
  window.closeWithoutQuestions();
  sim->stop();
  return 0;
}
