/*
 * Commands that read from the marketplace: read fetches live item pages or parses a saved page,
 * and synch corrects the clock from the marketplace's time page. Both read the startup settings
 * first, through readStartupSettings, which other command files call as well. Each item read is a
 * fresh Auction updated through the program's auctionOperations and printed by printRecord. synch
 * judges success by whether the recorded last-synch time changed.
 */
#include <QFile>
#include <QFileInfo>

#include "AuctionFields.h"
#include "CommandRegistry.h"
#include "app/Program.h"
#include "app/StartupSettings.h"
#include "core/Format.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "model/ItemPageReader.h"
#include "web/Sites.h"
#include "common/Cp1252.h"
#include "core/ProcessState.h"
#include "time/ClockSync.h"
#include "time/MarketTime.h"

namespace bwinspect {

namespace {

// Item and Result come first, followed by every stored field in the order of auctionFieldLines.
void printRecord(const QString& item, bool result, const bw::Auction& auction, QTextStream& out) {
  out << "Item=" << item << '\n' << "Result=" << (result ? "True" : "False") << '\n';
  for (const QString& line : auctionFieldLines(auction)) out << line << '\n';
}

class ReadCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("read"); }
  QString usage() const override {
    return QStringLiteral(
        "read ITEM...             refresh each item from the marketplace\n"
        "  read --page FILE [ITEM]  read a saved item page instead");
  }
  int run(const GlobalOptions&, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (arguments.isEmpty()) {
      err << "bwinspect read: give item numbers or --page FILE\n";
      return kExitUsage;
    }
    readStartupSettings(program());
    // --page is recognized only as the first argument. Settings are read before the branch, so
    // both paths use them.
    if (arguments[0] == QStringLiteral("--page")) return readSavedPage(arguments.mid(1), out, err);
    bool allRead = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
      // A blank line separates the records of consecutive items.
      if (i > 0) out << '\n';
      bw::Auction auction;
      auction.setAuctionSite(1);
      auction.setNumber(arguments[i]);
      const bool result = program().auctionOperations().UpdateAuctionData(auction);
      // Every item is read even after a failure; any failed item makes the exit kExitFailed.
      allRead = allRead && result;
      printRecord(auction.Number(), result, auction, out);
    }
    return allRead ? kExitOk : kExitFailed;
  }

 private:
  int readSavedPage(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty() || arguments.size() > 2) {
      err << "bwinspect read: --page FILE [ITEM]\n";
      return kExitUsage;
    }
    QFile file(arguments[0]);
    if (!file.open(QIODevice::ReadOnly)) {
      err << "bwinspect read: cannot read " << arguments[0] << ": " << file.errorString() << '\n';
      return kExitFailed;
    }
    bw::Auction auction;
    auction.setAuctionSite(1);
    // Without ITEM, value(1) gives an empty number, and the page reader works from the page alone.
    auction.setNumber(arguments.value(1));
    const QString address = QStringLiteral("file://") + QFileInfo(file).absoluteFilePath();
    const bool result = bw::ReadItemPage(auction, common::fromCp1252(file.readAll()), address,
                                         &program().auctionOperations());
    printRecord(auction.Number(), result, auction, out);
    return result ? kExitOk : kExitFailed;
  }
};

class SynchCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("synch"); }
  QString usage() const override {
    return QStringLiteral(
        "synch                    set the clock's correction from the marketplace's time page");
  }
  int run(const GlobalOptions&, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (!arguments.isEmpty()) {
      err << "bwinspect synch: takes no arguments\n";
      return kExitUsage;
    }
    readStartupSettings(program());
    // The synchronizer's own result is not used here: success means gdatLastSynch changed during
    // the call.
    const bw::DateTime before = bw::state().gdatLastSynch;
    program().clockSynchronizer().SynchronizeTimeToEbay();
    const bool synchronised = bw::state().gdatLastSynch != before;
    const bw::IClock* clock = program().platform().clock;
    out << "Result=" << (synchronised ? "True" : "False") << '\n'
        << "CorrectionMs=" << (clock ? clock->correctionMs() : 0) << '\n'
        << "TimeDifferential=" << bw::TimeDifferential() << '\n'
        << "MarketplaceTime="
        << bw::formatDateTime(bw::MarketplaceNow(), QStringLiteral("yyyy-mm-dd hh:mm:ss")) << '\n';
    return synchronised ? kExitOk : kExitFailed;
  }
};

}  // namespace

// Reads the settings into the program's clock synchronizer.
void readStartupSettings(bw::Program& program) { bw::GetSettings(program.clockSynchronizer()); }

void registerReaderCommands(CommandRegistry& registry) {
  registry.add(std::make_unique<ReadCommand>(registry.program()));
  registry.add(std::make_unique<SynchCommand>(registry.program()));
}

}  // namespace bwinspect
