// How long the window's event loop goes without a turn while a full refresh
// reads every item page from a slow marketplace: through the nested wait,
// and for comparison with the transfer blocking the loop.
//
//   bw_refresh_wait_bench [AUCTIONS=50] [LATENCY_MS=200]
// BW_BENCH_GAPS=1 also prints every gap above 30 ms.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <string>
#include "ListTestSupport.h"
#include "mainwindow/NestedWait.h"
#include "platform/linux/CurlHttpClient.h"
#include "support/SimulatedMarketplace.h"

namespace {

std::string scenario(int auctions, int latencyMs) {
  std::string json = R"({ "latency": [ { "match": "ViewItem", "ms": )" + std::to_string(latencyMs) +
                     R"( } ], "auctions": [)";
  for (int i = 0; i < auctions; ++i) {
    if (i) json += ",";
    json += R"({ "item": )" + std::to_string(5000 + i) + R"(, "title": "Lot )" + std::to_string(i) +
            R"(", "seller": "s", "startPrice": 5.00, "endsIn": 7200 })";
  }
  return json + "] }";
}

struct Figures {
  qint64 totalMs = 0;
  qint64 longestGapMs = 0;
  int turns = 0;
};

Figures measure(bw::test::SimulatedMarketplace& market, bw::IHttpClient& client,
                const QString& path) {
  market.env.http.forwardTo(&client);
  bw::test::RecordingViews views;
  bw::Auctions list(bw::AuctionsDependencies{nullptr, &views, &views, false, &views});
  list.Load(path);

  Figures f;
  QElapsedTimer clock;
  qint64 last = 0;
  QTimer paint;  // stands in for the window's repaints
  QObject::connect(&paint, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (std::getenv("BW_BENCH_GAPS") && now - last > 30)
      std::fprintf(stderr, "gap %lld at %lld\n", (long long)(now - last), (long long)now);
    f.longestGapMs = std::max(f.longestGapMs, now - last);
    last = now;
    ++f.turns;
  });
  paint.start(10);
  clock.start();
  list.UpdateAuctions();
  f.totalMs = clock.elapsed();
  f.longestGapMs = std::max(f.longestGapMs, f.totalMs - last);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int auctions = argc > 1 ? std::atoi(argv[1]) : 50;
  const int latencyMs = argc > 2 ? std::atoi(argv[2]) : 200;
  int qtArgc = 1;
  QCoreApplication app(qtArgc, argv);

  bw::test::SimulatedMarketplace market(scenario(auctions, latencyMs));
  const QString path = market.env.dataFolder() + QStringLiteral("Auctions.dat");
  {
    bw::test::FakeAuctionOperations offline;
    bw::Auctions seed(bw::AuctionsDependencies{&offline, nullptr, nullptr});
    seed.Load(path);
    for (int i = 0; i < auctions; ++i) seed.Add(QString::number(5000 + i), 1);
  }

  bw::CurlHttpClient curl;
  bw::NestedWaitHttpClient nested(curl);
  const Figures waiting = measure(market, nested, path);
  const Figures blocking = measure(market, curl, path);
  market.env.http.forwardTo(nullptr);

  std::printf("auctions=%d latency_ms=%d\n", auctions, latencyMs);
  std::printf("nested wait: refresh %lld ms, %d loop turns, longest gap %lld ms\n",
              static_cast<long long>(waiting.totalMs), waiting.turns,
              static_cast<long long>(waiting.longestGapMs));
  std::printf("blocking:    refresh %lld ms, %d loop turns, longest gap %lld ms\n",
              static_cast<long long>(blocking.totalMs), blocking.turns,
              static_cast<long long>(blocking.longestGapMs));
  // Gaps depend on the machine's load; only a loop that never turned fails.
  return waiting.turns > 0 ? 0 : 1;
}
