// The auctions-file commands: --file PATH add / refresh / show / sort / export.
#include <QFileInfo>
#include <memory>

#include "AuctionFields.h"
#include "CommandRegistry.h"
#include "core/ProcessState.h"
#include "app/Program.h"
#include "list/Auctions.h"
#include "list/AuctionsFileLock.h"

namespace bwinspect {

namespace {

// A non-empty --file is used exactly as given. Otherwise "Auctions.dat" is appended to gstrPath as
// it stands, with no separator added here.
QString auctionsFile(const GlobalOptions& options) {
  return options.file.isEmpty() ? bw::state().gstrPath + QStringLiteral("Auctions.dat")
                                : options.file;
}

// Saves only where a command says so: "show" and "export" leave the file
// as it is, and the setting of the file last used too.
std::unique_ptr<bw::Auctions> openList(bw::Program& program) {
  return program.newAuctions(/*saveOnEnd=*/false);
}

// show and export take no lock and leave the remembered last-used file as it was.
std::unique_ptr<bw::Auctions> openToLookAt(bw::Program& program) {
  auto list = openList(program);
  list->setRemembersFile(false);
  return list;
}

// A command that writes the file holds the writer's lock on it for as long
// as the list lives, and refuses a file that another program is changing or
// that it could not read whole (so that the lines it did not read stay
// where they are).
std::unique_ptr<bw::Auctions> openWholeList(bw::Program& program, const QString& name,
                                            const GlobalOptions& options, QTextStream& err,
                                            bool remembersFile = true) {
  // The lock is taken before anything is read, so the content loaded and later saved belongs to
  // this holder alone.
  const QString path = auctionsFile(options);
  auto lock = std::make_unique<bw::AuctionsFileLock>(path);
  // When tryLock fails, the messages tell a lock someone else holds, named when holder() is known,
  // from a lock that could not be made at all.
  if (!lock->tryLock()) {
    if (lock->heldElsewhere()) {
      const QString holder = lock->holder();
      err << "bwinspect " << name << ": " << path << " is being changed by "
          << (holder.isEmpty() ? QStringLiteral("another program") : holder) << " (lock file "
          << lock->lockFileName() << "); nothing changed\n";
    } else {
      err << "bwinspect " << name << ": " << path << " could not be locked (" << lock->failure()
          << ") (lock file " << lock->lockFileName() << "); nothing changed\n";
    }
    // nullptr means nothing was loaded or saved; every caller turns it into kExitFailed.
    return nullptr;
  }
  auto list = openList(program);
  list->setRemembersFile(remembersFile);
  // The list takes ownership of the lock before Load, so returning nullptr after a failed load
  // drops the list and its lock together.
  list->holdLock(std::move(lock));
  if (!list->Load(path)) {
    err << "bwinspect " << name << ": " << path << " could not be read whole";
    // UnreadLinesCopy names the copy of the lines that were not read; when it is empty the message
    // goes without it.
    if (!list->UnreadLinesCopy().isEmpty()) err << " (kept as " << list->UnreadLinesCopy() << ")";
    err << "; nothing changed\n";
    return nullptr;
  }
  return list;
}

// Every argument is tried even after one fails, and each one gets an Item/Result pair. For
// example, "add 111 222" with 111 already in the file prints Result=False for 111 and Result=True
// for 222, then exits with kExitFailed.
class AddCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("add"); }
  QString usage() const override {
    return QStringLiteral(
        "add ITEM...              read each item and append it to the auctions file");
  }
  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (arguments.isEmpty()) {
      err << "bwinspect add: give item numbers\n";
      return kExitUsage;
    }
    // Startup settings are read before the list is opened, as refresh does too; sort and show do
    // not read them.
    readStartupSettings(program());
    auto list = openWholeList(program(), name(), options, err);
    if (!list) return kExitFailed;
    bool allAdded = true;
    for (const QString& item : arguments) {
      const QString number = item.trimmed();
      bool added = false;
      if (list->Exists(number)) {
        err << "Auction " << number << " is already loaded\n";
      } else {
        added = list->Add(number, 1);
        // An Add that fails with no write error gets no message of its own, only Result=False.
        if (!added && !list->LastWriteError().isEmpty())
          err << "bwinspect add: " << list->FileName() << " could not be written ("
              << list->LastWriteError() << "); auction " << number << " was not added\n";
      }
      out << "Item=" << number << '\n' << "Result=" << (added ? "True" : "False") << '\n';
      allAdded = allAdded && added;
    }
    return allAdded ? kExitOk : kExitFailed;
  }
};

// Each auction's Result comes from its own LastRefreshFailed. The exit code comes from
// UpdateAuctions as a whole, unless the save fails.
class RefreshCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("refresh"); }
  QString usage() const override {
    return QStringLiteral("refresh                  refresh every auction of the file and save it");
  }
  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (!arguments.isEmpty()) {
      err << "bwinspect refresh: takes no arguments\n";
      return kExitUsage;
    }
    readStartupSettings(program());
    auto list = openWholeList(program(), name(), options, err);
    if (!list) return kExitFailed;
    const bool allRefreshed = list->UpdateAuctions();
    for (const bw::Auction& auction : *list)
      out << "Item=" << auction.Number() << '\n'
          << "Result=" << (auction.LastRefreshFailed() ? "False" : "True") << '\n';
    // The file is saved even when some refreshes failed, so the ones that worked are kept. A
    // failed save gives kExitFailed whatever the refresh result was.
    if (!list->Save()) {
      err << "bwinspect refresh: " << list->FileName() << " could not be saved ("
          << list->LastWriteError() << ")\n";
      return kExitFailed;
    }
    return allRefreshed ? kExitOk : kExitFailed;
  }
};

// Whatever a partial load produced is still printed before the failure is reported, so the output
// can hold fewer records than the file.
class ShowCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("show"); }
  QString usage() const override {
    return QStringLiteral("show                     every record of the file as Name=value lines");
  }
  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (!arguments.isEmpty()) {
      err << "bwinspect show: takes no arguments\n";
      return kExitUsage;
    }
    auto list = openToLookAt(program());
    const QString path = auctionsFile(options);
    const bool whole = list->Load(path);
    bool first = true;
    for (const bw::Auction& auction : *list) {
      // Records are separated by one blank line, with none before the first or after the last.
      if (!first) out << '\n';
      first = false;
      for (const QString& line : auctionFieldLines(auction)) out << line << '\n';
    }
    if (!whole) {
      err << "bwinspect show: " << path << " could not be read to its end\n";
      return kExitFailed;
    }
    return kExitOk;
  }
};

// The sorted order is printed as one item number per line and then saved under the writer's lock.
class SortCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("sort"); }
  QString usage() const override {
    return QStringLiteral(
        "sort FIELD ASC|DESC      sort the file by Number, Description, CurrentPrice,\n"
        "                           Bids, Quantity, CurrentProfit, Proxy or EndTime");
  }
  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    static const QStringList fields = {
        QStringLiteral("Number"), QStringLiteral("Description"), QStringLiteral("CurrentPrice"),
        QStringLiteral("Bids"),   QStringLiteral("Quantity"),    QStringLiteral("CurrentProfit"),
        QStringLiteral("Proxy"),  QStringLiteral("EndTime")};
    // Exactly two arguments are needed, and the comparisons are case-sensitive, so "number" or
    // "asc" are usage errors.
    if (arguments.size() != 2 || !fields.contains(arguments[0]) ||
        (arguments[1] != QStringLiteral("ASC") && arguments[1] != QStringLiteral("DESC"))) {
      err << "bwinspect sort: " << usage() << '\n';
      return kExitUsage;
    }
    auto list = openWholeList(program(), name(), options, err);
    if (!list) return kExitFailed;
    list->Sort(arguments[0], arguments[1]);
    // The order is printed before saving, so after a failed save standard output shows an order
    // the file does not hold.
    for (const bw::Auction& auction : *list) out << auction.Number() << '\n';
    if (!list->Save()) {
      err << "bwinspect sort: " << list->FileName() << " could not be saved ("
          << list->LastWriteError() << ")\n";
      return kExitFailed;
    }
    return kExitOk;
  }
};

// Export writes even from a partial load: the count is printed first, and only then is the
// incomplete read reported as a failure.
class ExportCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("export"); }
  QString usage() const override {
    return QStringLiteral(
        "export OUT               write the file's auctions as tab-delimited text");
  }
  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (arguments.size() != 1) {
      err << "bwinspect export: give the file to write\n";
      return kExitUsage;
    }
    const QString path = auctionsFile(options);
    // Both paths are made absolute before comparing, so a relative OUT that names the auctions
    // file is refused as well.
    if (QFileInfo(arguments[0]).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
      err << "bwinspect export: the export cannot replace the auctions file itself\n";
      return kExitUsage;
    }
    auto list = openToLookAt(program());
    const bool whole = list->Load(path);
    if (!list->ExportToExcel(arguments[0])) {
      err << "bwinspect export: there was a problem exporting the file\n";
      return kExitFailed;
    }
    // Count is the number of auctions loaded, which after a partial read can be smaller than the
    // file's.
    out << "Exported=" << list->Count() << '\n';
    if (!whole) {
      err << "bwinspect export: " << path << " could not be read to its end\n";
      return kExitFailed;
    }
    return kExitOk;
  }
};

}  // namespace

// Other commands that change the file go through here, under the same lock-and-load rules; the
// caller decides whether the file is remembered as the last one used.
std::unique_ptr<bw::Auctions> openAuctionsForWriting(bw::Program& program, const QString& name,
                                                     const GlobalOptions& options, QTextStream& err,
                                                     bool remembersFile) {
  return openWholeList(program, name, options, err, remembersFile);
}

void registerListCommands(CommandRegistry& registry) {
  registry.add(std::make_unique<AddCommand>(registry.program()));
  registry.add(std::make_unique<RefreshCommand>(registry.program()));
  registry.add(std::make_unique<ShowCommand>(registry.program()));
  registry.add(std::make_unique<SortCommand>(registry.program()));
  registry.add(std::make_unique<ExportCommand>(registry.program()));
}

}  // namespace bwinspect
