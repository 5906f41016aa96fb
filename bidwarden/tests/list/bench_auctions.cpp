// Save, load and sort of lists of 100, 1,000 and 10,000 auctions.
// Reports milliseconds per operation, the peak resident memory that the
// operation added above what was resident before it (memory the allocator
// already holds is reused and not counted), and the process's peak.
#include <benchmark/benchmark.h>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include "app/Program.h"
#include "list/AuctionRecord.h"
#include "list/Auctions.h"
#include "core/TextFile.h"

namespace {

using namespace bw;

// Both operations do nothing except report success, so each list is loaded and saved without any
// marketplace work.
class NoRefresh final : public AuctionOperations {
 public:
  bool UpdateAuctionData(Auction&) override { return true; }
  void CalcProfit(Auction&) override {}
} gNoRefresh;

// Scans /proc/self/status for the line starting "key:" and parses the number after it, which the
// file gives in KiB; stol skips the spaces and stops at " kB". It returns 0 when the key is
// absent.
long statusKiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
  return 0;
}

// Peak resident memory above what was resident when it was constructed.
class PeakMemory {
 public:
  // The high-water mark is reset before the resident size is read, so VmHWM later minus base_ is
  // the growth during the measured operation.
  PeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the high-water mark
    base_ = statusKiB("VmRSS");
  }
  // For example, a base of 20480 KiB and a peak of 30720 KiB give (30720 - 20480) / 1024 = 10.0
  // MiB.
  double addedMiB() const { return (statusKiB("VmHWM") - base_) / 1024.0; }
  static double processPeakMiB() { return statusKiB("VmHWM") / 1024.0; }

 private:
  long base_;
};

// Six titles cycle, with mixed case and numbers, so a Description sort compares varied text.
const char* const kTitles[] = {"Brass telescope on tripod", "antique pocket watch",
                               "Vintage Camera LENS 50mm",  "signed first edition",
                               "Oak writing desk",          "rare stamp collection 1890"};

// Each record plus CR LF is 1056 bytes, so reserving count * 1056 characters holds the whole text
// without growing.
QString fileOf(int count) {
  QString content;
  content.reserve(static_cast<qsizetype>(count) * 1056);
  for (int i = 0; i < count; ++i) {
    Auction a;
    a.setAuctionSite(1);
    // Since 1000003 is prime and 7919 is smaller, i * 7919 mod 1000003 differs for every i below
    // 1000003. Numbers are therefore distinct and out of order, for example i = 1 gives
    // 3000007919. The 64-bit product does not overflow at 10,000 records.
    a.setNumber(QString::number(3000000000LL + (i * 7919LL) % 1000003));
    a.setDescription(QString::fromLatin1(kTitles[i % 6]) + QStringLiteral(" #") +
                     QString::number(i));
    // For example, i = 3 gives 111 * 100 = 11100 ten-thousandths, a price of 1.11, and a minimum
    // bid 0.50 above it.
    a.setCurrentPrice(Money::fromTenThousandths((i * 37 % 100000) * 100));
    a.setMinimumBid(Money::fromTenThousandths((i * 37 % 100000) * 100 + 5000));
    a.setBids(static_cast<std::int16_t>(i % 40));
    a.setTimeRemaining(QStringLiteral("2 days 4 hours"));
    // Days run 01 to 28, zero-padded, so an EndTime sort meets many equal dates.
    a.setEndTime(QStringLiteral("2003-12-%1 18:16:05").arg(1 + i % 28, 2, 10, QChar('0')));
    a.setMyBidStatus(i % 5 == 0 ? QStringLiteral("PENDING") : QString());
    a.setMyBidAmount(Money::fromWhole(i % 5 == 0 ? 25 : 0));
    a.setMyBidUserID(QStringLiteral("bidder"));
    a.setMyBidPassword(QStringLiteral("secret"));
    a.setAuctionCurrency(QStringLiteral("USD"));
    a.setQuantity(1);
    a.setHighBidder(QStringLiteral("someone_") + QString::number(i % 97));
    a.setSeller(QStringLiteral("seller_") + QString::number(i % 31));
    // Every third record carries notes containing "&!", and every fifth carries a pending bid of
    // 25.
    a.setNotes(i % 3 == 0 ? QStringLiteral("call about shipping&!paid") : QString());
    content += buildAuctionRecord(a) + QStringLiteral("\r\n");
  }
  return content;
}

struct Fixture {
  // folder is declared first, so its path exists before program and path use it; the file is
  // written once per benchmark size.
  explicit Fixture(int count)
      : program(PlatformServices{}, folder.path() + '/'),
        path(folder.path() + QStringLiteral("/Auctions.dat")) {
    writeTextFile(path, fileOf(count), FileAccess::OwnerOnly);
  }
  std::unique_ptr<Auctions> load() const {
    auto list = std::make_unique<Auctions>(AuctionsDependencies{&gNoRefresh, nullptr, nullptr});
    list->Load(path);
    return list;
  }
  QTemporaryDir folder;
  Program program;
  QString path;
};

void BM_Load(benchmark::State& st) {
  Fixture fixture(static_cast<int>(st.range(0)));
  double peak = 0;
  for (auto _ : st) {
    PeakMemory memory;
    // Each iteration times a fresh list's construction and load, while its destruction runs with
    // timing paused.
    auto list = fixture.load();
    benchmark::DoNotOptimize(list->Count());
    peak = std::max(peak, memory.addedMiB());
    st.PauseTiming();
    list.reset();
    st.ResumeTiming();
  }
  st.counters["added_peak_MiB"] = peak;
  st.counters["process_peak_MiB"] = PeakMemory::processPeakMiB();
  st.SetComplexityN(st.range(0));
}

void BM_Save(benchmark::State& st) {
  Fixture fixture(static_cast<int>(st.range(0)));
  auto list = fixture.load();
  double peak = 0;
  for (auto _ : st) {
    PeakMemory memory;
    // One loaded list is saved again on each iteration; the peak kept is the largest over all
    // iterations.
    benchmark::DoNotOptimize(list->Save());
    peak = std::max(peak, memory.addedMiB());
  }
  st.counters["added_peak_MiB"] = peak;
  st.counters["process_peak_MiB"] = PeakMemory::processPeakMiB();
  st.SetComplexityN(st.range(0));
}

// After a refresh EndTime holds the reader's general date text, which the
// save reads back as a date before it writes the file form.
void BM_SaveAfterRefresh(benchmark::State& st) {
  Fixture fixture(static_cast<int>(st.range(0)));
  auto list = fixture.load();
  // Every EndTime gets the same date text, so each save must read that text back as a date.
  for (Auction& a : *list) a.setEndTime(DateTime::fromParts(2003, 12, 11, 18, 16, 5).toText());
  for (auto _ : st) benchmark::DoNotOptimize(list->Save());
  st.SetComplexityN(st.range(0));
}

void sortBy(benchmark::State& st, const QString& field) {
  Fixture fixture(static_cast<int>(st.range(0)));
  auto list = fixture.load();
  double peak = 0;
  // Direction alternates every iteration, so each sort has to reorder a list that the previous one
  // left in the opposite order.
  bool ascending = true;
  for (auto _ : st) {
    PeakMemory memory;
    list->Sort(field, ascending ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    peak = std::max(peak, memory.addedMiB());
    ascending = !ascending;
  }
  st.counters["added_peak_MiB"] = peak;
  st.counters["process_peak_MiB"] = PeakMemory::processPeakMiB();
  st.SetComplexityN(st.range(0));
}

void BM_SortDescription(benchmark::State& st) { sortBy(st, QStringLiteral("Description")); }
void BM_SortEndTime(benchmark::State& st) { sortBy(st, QStringLiteral("EndTime")); }

// Each benchmark runs at 100, 1,000 and 10,000 auctions in milliseconds; Complexity fits the times
// against the N passed to SetComplexityN.
#define SIZES ->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Load) SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_Save) SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_SaveAfterRefresh) SIZES->Complexity(benchmark::oN);
BENCHMARK(BM_SortDescription) SIZES->Complexity(benchmark::oNLogN);
BENCHMARK(BM_SortEndTime) SIZES->Complexity(benchmark::oNLogN);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
