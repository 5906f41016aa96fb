// The bid commands: an immediate bid and a later one set up through the bid
// dialog's rules, and the snipe scheduler without a window.
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <optional>

#include "AuctionFields.h"
#include "CommandRegistry.h"
#include "StopSignals.h"
#include "bidding/BidEntryLogic.h"
#include "bidding/BidProtocol.h"
#include "bidding/QtTickTimer.h"
#include "bidding/SnipeScheduler.h"
#include "core/Format.h"
#include "core/ProcessState.h"
#include "list/AuctionRecord.h"
#include "list/Auctions.h"
#include "model/Auction.h"
#include "core/ProcessState.h"
#include "settings/LogIt.h"
#include "settings/SettingsReader.h"
#include "app/Program.h"
#include "time/ClockSync.h"
#include "time/MarketTime.h"

namespace bwinspect {

namespace {

// Without a display every message goes to standard error; a question is
// answered No, so that nothing outside the bid changes.
class ConsoleMessageBox final : public bw::IMessageBox {
 public:
  explicit ConsoleMessageBox(QTextStream& err) : err_(err) {}
  // A Yes/No or Yes/No/Cancel question is answered No, and any other button set gets Ok. Newlines
  // in the text become spaces so each message stays on one line of standard error, and both title
  // and text pass through printable().
  Answer show(const QString& text, Buttons buttons, Icon, const QString& title) override {
    err_ << printable(title) << ": " << printable(QString(text).replace(u'\n', u' ')) << '\n';
    err_.flush();
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::No : Answer::Ok;
  }

 private:
  QTextStream& err_;
};

// The main window's part, for a list without a grid: repainting saves.
class ConsoleWindow final : public bw::IAuctionsWindow {
 public:
  explicit ConsoleWindow(bw::Auctions& list) : list_(list) {}
  // With no grid to redraw, each repaint request writes the list to its file instead.
  void PopulateGrid() override { list_.Save(); }
  void RefreshAll() override {
    // The update comes before the save, so refreshed values reach the file.
    list_.UpdateAuctions();
    list_.Save();
  }
  // These window actions have no counterpart without a grid and do nothing.
  void enableRefreshAndAdd() override {}
  void updateSelectedRow() override {}
  void saveAuctions() override { list_.Save(); }
  void openTimeSynchronizationOptions() override {}

 private:
  bw::Auctions& list_;
};

// Every view call is ignored. The command reads what it needs from the dialog's form and results
// rather than from a screen.
class HeadlessView final : public bw::IBidEntryView {
 public:
  void render(const bw::BidEntryForm&) override {}
  void focus(bw::BidEntryBox) override {}
  void setBusy(bool) override {}
  void hideDialog() override {}
  void closeDialog() override {}
};

class ConsoleAlerts final : public bw::IAlertSink {
 public:
  explicit ConsoleAlerts(QTextStream& out) : out_(out) {}
  void RaiseAlert(const QString& message) override {
    // Each alert is stamped with local time as month/day and 12-hour clock, and flushed at once so
    // a watching terminal sees it without delay.
    out_ << bw::formatDateTime(bw::DateTime::localNow(), QStringLiteral("m/d h:mm:ss AM/PM"))
         << ": " << printable(message) << '\n';
    out_.flush();
  }

 private:
  QTextStream& out_;
};

// Where the bid password comes from: the command line shows it to every
// user of the computer (ps, /proc/PID/cmdline), so standard input or the
// password the window remembers are the ways to give it.
enum class PasswordSource { Remembered, StandardInput, CommandLine };

// One parsed bid command line. The quantity stays text until the dialog checks it, and for a snipe
// exactly one of delay and at is set once parsing succeeds.
struct BidArguments {
  QString item;
  bw::Money amount;
  QString user;
  QString password;
  PasswordSource passwordFrom = PasswordSource::Remembered;
  QString quantity = QStringLiteral("1");
  std::optional<QString> delay;
  std::optional<QDateTime> at;
};

// ITEM AMOUNT --user ID [--password-stdin | --password PW] [--quantity N]
// [--delay S | --at T]
std::optional<BidArguments> parseBidArguments(const QStringList& arguments, bool later,
                                              QString& problem) {
  BidArguments parsed;
  QStringList positional;
  // Only one password option may appear, and only once. A second --password or --password-stdin,
  // or a mix of the two, is a usage error.
  bool passwordGiven = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& a = arguments[i];
    // Anything not starting with -- is positional, so options and ITEM AMOUNT may come in any
    // order.
    if (!a.startsWith(QStringLiteral("--"))) {
      positional << a;
      continue;
    }
    const bool password =
        a == QStringLiteral("--password") || a == QStringLiteral("--password-stdin");
    if (password && passwordGiven) {
      problem = QStringLiteral("give either --password-stdin or --password, once");
      return std::nullopt;
    }
    passwordGiven = passwordGiven || password;
    // --password-stdin takes no value, so it is handled before the check that a value follows.
    if (a == QStringLiteral("--password-stdin")) {
      parsed.passwordFrom = PasswordSource::StandardInput;
      continue;
    }
    if (i + 1 >= arguments.size()) {
      problem = a + QStringLiteral(" needs a value");
      return std::nullopt;
    }
    // The value is consumed by advancing i, so it is never taken as an option or a positional,
    // even when it begins with --.
    const QString value = arguments[++i];
    if (a == QStringLiteral("--user")) {
      parsed.user = value;
    } else if (a == QStringLiteral("--password")) {
      parsed.password = value;
      parsed.passwordFrom = PasswordSource::CommandLine;
    } else if (a == QStringLiteral("--quantity")) {
      parsed.quantity = value;
    } else if (later && a == QStringLiteral("--delay")) {
      parsed.delay = value;
    } else if (later && a == QStringLiteral("--at")) {
      // The text must carry seconds, in local time. A value without seconds gives an invalid
      // QDateTime and is refused.
      const QDateTime at = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      if (!at.isValid()) {
        problem = QStringLiteral("--at takes \"yyyy-mm-dd hh:mm:ss\"");
        return std::nullopt;
      }
      parsed.at = at;
    } else {
      problem = QStringLiteral("unknown option ") + a;
      return std::nullopt;
    }
  }
  // Exactly two positionals are needed. A third word or a missing AMOUNT is a usage error.
  if (positional.size() != 2) {
    problem = QStringLiteral("give ITEM and AMOUNT");
    return std::nullopt;
  }
  parsed.item = positional[0].trimmed();
  // Amounts on the command line are written with a point, whatever the locale.
  const std::optional<bw::Money> amount =
      bw::Money::tryFromText(positional[1], bw::LocaleInfo::enUS());
  if (!amount) {
    problem = QStringLiteral("AMOUNT is not a number: ") + positional[1];
    return std::nullopt;
  }
  parsed.amount = *amount;
  if (parsed.user.isEmpty()) {
    problem = QStringLiteral("give --user");
    return std::nullopt;
  }
  // An explicit empty --password is refused here. Only the Remembered source falls back to the
  // stored password, later in run().
  if (parsed.passwordFrom == PasswordSource::CommandLine && parsed.password.isEmpty()) {
    problem = QStringLiteral("--password needs a value (better: --password-stdin)");
    return std::nullopt;
  }
  // has_value() compares equal both when both are given and when neither is, so either case is
  // refused for a snipe.
  if (later && parsed.delay.has_value() == parsed.at.has_value()) {
    problem = QStringLiteral("give either --delay SECONDS or --at \"yyyy-mm-dd hh:mm:ss\"");
    return std::nullopt;
  }
  // The delay is checked with the same money parser and locale that fillIn uses to read it again,
  // so a value accepted here also parses there.
  if (parsed.delay && !bw::Money::tryFromText(*parsed.delay, bw::LocaleInfo::enUS())) {
    problem = QStringLiteral("--delay takes seconds");
    return std::nullopt;
  }
  return parsed;
}

// Runs the bid dialog on one auction of the file as a user would fill it
// in: "bid" and "snipe".
class BidDialogCommand : public Command {
 public:
  BidDialogCommand(ProgramSource program, bool later)
      : Command(std::move(program)), later_(later) {}
  QString name() const override { return later_ ? QStringLiteral("snipe") : QStringLiteral("bid"); }
  QString usage() const override {
    return later_ ? QStringLiteral(
                        "snipe ITEM AMOUNT (--delay SECONDS | --at \"yyyy-mm-dd hh:mm:ss\")\n"
                        "        --user ID [--password-stdin | --password PW] [--quantity N]\n"
                        "                           arrange a later bid as the bid dialog does")
                  : QStringLiteral(
                        "bid ITEM AMOUNT --user ID [--password-stdin | --password PW]\n"
                        "        [--quantity N]     place a bid now as the bid dialog does\n"
                        "                           (the password: from standard input, else\n"
                        "                           the one the window remembers)");
  }

  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    QString problem;
    std::optional<BidArguments> bid = parseBidArguments(arguments, later_, problem);
    if (!bid) {
      err << "bwinspect " << name() << ": " << problem << '\n';
      return kExitUsage;
    }
    // Only a command-line password draws this warning, and the bid still goes ahead.
    if (bid->passwordFrom == PasswordSource::CommandLine) {
      err << "bwinspect: warning: --password shows the password to every user of this computer "
             "(ps, /proc); use --password-stdin or the password Bid Warden remembers\n";
      err.flush();
    } else if (bid->passwordFrom == PasswordSource::StandardInput) {
      // One line is read from standard input. A trailing carriage return from a CRLF line end is
      // dropped, and an empty line is a usage error.
      bid->password = QTextStream(stdin).readLine();
      if (bid->password.endsWith(u'\r')) bid->password.chop(1);
      if (bid->password.isEmpty()) {
        err << "bwinspect " << name() << ": no password on standard input\n";
        return kExitUsage;
      }
    }
    // The auctions file keeps 50 characters: a longer password is refused
    // before anything is sent, never cut.
    const auto tooLong = [&] {
      if (bid->password.trimmed().size() <= bw::kBidPasswordMaxLength) return false;
      err << "bwinspect " << name() << ": " << bw::bidPasswordTooLongText() << '\n';
      return true;
    };
    if (tooLong()) return kExitFailed;
    // Settings are read only after the argument checks, so a usage error does not reach the
    // program's settings. The remembered password and the rehearsal option come from here.
    readStartupSettings(program());
    if (bid->passwordFrom == PasswordSource::Remembered) {
      bid->password = bw::state().ProgramSettings.EbayPW;
      if (bid->password.isEmpty()) {
        err << "bwinspect " << name()
            << ": no password: give --password-stdin, or let Bid Warden remember one "
               "(Options, Identification)\n";
        return kExitUsage;
      }
      if (tooLong()) return kExitFailed;
    }
    // A null list means the file may not be written, and the reason is already on err.
    auto list = openAuctionsForWriting(program(), name(), options, err);
    if (!list) return kExitFailed;
    // The item text was trimmed during parsing, so padding around the number still finds the
    // auction. An item that is not in the file is not added.
    bw::Auction* auction = list->Item(bid->item);
    if (auction == nullptr) {
      err << "bwinspect " << name() << ": auction " << bid->item << " is not in "
          << list->FileName() << " (add it first)\n";
      return kExitFailed;
    }

    // These console versions take the dialog's display roles, so the dialog logic checks and
    // places the bid without a window.
    ConsoleMessageBox messages(err);
    ConsoleWindow window(*list);
    HeadlessView view;
    bw::BidEntryLogic dialog(bw::BidEntryDependencies{
        .view = &view,
        .messages = &messages,
        .placer = &program().bids(),
        .reader = &program().auctionOperations(),
        .window = &window,
        .settings = &bw::state().ProgramSettings,
        .accessExplanation = [this] { return program().biddingAccessExplanation(); }});
    // A failed open and a dialog left loading both end the command. Only the second prints a
    // message here.
    if (!dialog.open(*auction)) return kExitFailed;
    if (dialog.loading()) {
      err << "bwinspect " << name() << ": the bid dialog could not be opened (see the log)\n";
      return kExitFailed;
    }
    dialog.activate();
    fillIn(dialog, *bid);
    // okEnabled is the dialog's own verdict on the filled-in form. refusal() only derives a likely
    // reason from the arguments for the message.
    if (!dialog.form().okEnabled) {
      err << "bwinspect " << name()
          << ": the bid dialog does not take this bid: " << refusal(dialog, *auction, *bid) << '\n';
      return kExitFailed;
    }
    // Places the bid now or arranges it for later, according to what fillIn chose.
    dialog.ok();
    // For a snipe, the rehearsal runs right after arranging, before the report and the save.
    if (later_) rehearseArranged(*list, *auction, out);
    return later_ ? reportLater(*list, *auction, out, err)
                  : reportNow(dialog, *list, *auction, out, err);
  }

 private:
  void fillIn(bw::BidEntryLogic& dialog, const BidArguments& bid) const {
    using bw::BidEntryBox;
    if (later_) {
      dialog.chooseBidLater();
      if (bid.at) {
        dialog.chooseExactTime();
        const QDateTime& at = *bid.at;
        // The QDateTime is split into its fields so the dialog gets a bw::DateTime with the same
        // wall-clock parts. Both the day and the time boxes are set from it.
        const bw::DateTime moment =
            bw::DateTime::fromParts(at.date().year(), at.date().month(), at.date().day(),
                                    at.time().hour(), at.time().minute(), at.time().second());
        dialog.setDay(moment);
        dialog.setTime(moment);
      } else {
        dialog.chooseDelay();
        // A script's delay is not the user's default snipe time.
        dialog.setKeepDefault(false);
        // The whole delay goes into the seconds box, with hours and minutes at 0, so a 90-second
        // delay is not split into 1 minute and 30 seconds.
        const bw::Money seconds = bw::Money::fromText(*bid.delay, bw::LocaleInfo::enUS());
        dialog.setText(BidEntryBox::Hours, QStringLiteral("0"));
        dialog.setText(BidEntryBox::Minutes, QStringLiteral("0"));
        dialog.setText(BidEntryBox::Seconds, seconds.toText());
      }
    } else {
      dialog.chooseBidNow();
    }
    dialog.setText(BidEntryBox::Amount, bid.amount.toText());
    dialog.setText(BidEntryBox::Quantity, bid.quantity);
    dialog.setText(BidEntryBox::UserId, bid.user);
    // The same password fills both password boxes, as the dialog asks for it twice.
    dialog.setText(BidEntryBox::Password1, bid.password);
    dialog.setText(BidEntryBox::Password2, bid.password);
  }

  // A snipe is rehearsed when it is arranged, unless it is due too soon.
  void rehearseArranged(bw::Auctions& list, bw::Auction& auction, QTextStream& out) {
    const bw::ProgramSettingsRecord& settings = bw::state().ProgramSettings;
    // Goes on only when rehearsal is enabled and ok() left the auction Pending. A refused or
    // failed arrangement has nothing to rehearse.
    if (!settings.RehearseSnipes || auction.MyBidStatus() != QLatin1String(bw::BidStatus::Pending))
      return;
    // The seconds until the planned placing, with both times measured from the same origin. For
    // example, a placing at origin+1000 with now at origin+940 gives 60.
    const std::int64_t in =
        auction.MyBidWhenToPlace().secondsSinceOrigin() - bw::MarketplaceNow().secondsSinceOrigin();
    if (in <= bw::SnipeScheduler::kNoRehearsalSeconds) return;
    ConsoleWindow window(list);
    ConsoleAlerts alerts(out);
    // A scheduler built just for this rehearsal, given the list, bid placer, window, alerts and
    // settings, with the other services null or empty. Only rehearse() is called on it, never
    // start().
    bw::SnipeScheduler scheduler(bw::SnipeSchedulerDependencies{[&list] { return &list; },
                                                                &program().bids(),
                                                                nullptr,
                                                                &window,
                                                                &alerts,
                                                                nullptr,
                                                                &settings,
                                                                nullptr,
                                                                nullptr,
                                                                {},
                                                                {},
                                                                {},
                                                                nullptr});
    scheduler.rehearse(auction);
  }

  QString refusal(const bw::BidEntryLogic& dialog, const bw::Auction& auction,
                  const BidArguments& bid) const {
    // The reasons are tried in order, and the quantity is the fallback. A below-minimum amount
    // comes first, then an exact time the dialog rejects, then a delay.
    if (bid.amount < auction.MinimumBid()) {
      return QStringLiteral("the amount is below the minimum bid ") + dialog.form().minimumBidText;
    }
    if (later_ && bid.at && !dialog.timeValid()) {
      return QStringLiteral("the bid time is not before the auction's end (") + auction.EndTime() +
             u')';
    }
    // With a delay, reaching this point means the amount passed, so the delay is blamed.
    if (later_ && bid.delay) return QStringLiteral("the delay must be above 0 seconds");
    return QStringLiteral("the quantity must be a whole number above 0");
  }

  int reportNow(const bw::BidEntryLogic& dialog, bw::Auctions& list, const bw::Auction& auction,
                QTextStream& out, QTextStream& err) const {
    if (!dialog.lastResult()) return kExitFailed;  // a check stopped it; the message is out
    // Prints the result code and the auction's new status, then saves. A failed save turns a
    // placed bid into exit code 1.
    out << "Result=" << *dialog.lastResult() << '\n'
        << "MyBidStatus=" << auction.MyBidStatus() << '\n';
    return save(list, err) ? kExitOk : kExitFailed;
  }

  int reportLater(bw::Auctions& list, const bw::Auction& auction, QTextStream& out,
                  QTextStream& err) const {
    // Any status other than Pending means arranging did not take. Nothing is printed and the
    // command fails.
    if (auction.MyBidStatus() != QLatin1String(bw::BidStatus::Pending)) return kExitFailed;
    out << "Item=" << auction.Number() << '\n'
        << "MyBidStatus=" << auction.MyBidStatus() << '\n'
        << "MyBidWhenToPlace="
        << bw::formatDateTime(auction.MyBidWhenToPlace(), QStringLiteral("yyyy-mm-dd hh:mm:ss"))
        << '\n';
    return save(list, err) ? kExitOk : kExitFailed;
  }

  bool save(bw::Auctions& list, QTextStream& err) const {
    // On failure, the file name and the list's last write error go to err.
    if (list.Save()) return true;
    err << "bwinspect " << name() << ": " << list.FileName() << " could not be saved ("
        << list.LastWriteError() << ")\n";
    return false;
  }

  // Chooses snipe (true) or bid (false) behaviour. It is fixed at construction, one instance per
  // command name.
  bool later_;
};

// Pending bids, and bids found half placed (settled, never sent again).
bool anyToWatch(const bw::Auctions& list) {
  for (const bw::Auction& auction : list) {
    // The status is trimmed before comparing, so padded values still count.
    const QString status = auction.MyBidStatus().trimmed();
    if (status == QLatin1String(bw::BidStatus::Pending) ||
        status == QLatin1String(bw::BidStatus::Placing))
      return true;
  }
  return false;
}

void scheduleNextResynch() {
  // The interval is in hours and is rounded to whole minutes before being turned into seconds. For
  // example, 1.5 h gives 90 min, or 5400 s, and 0.01 h gives 0.6 min, which rounds to 1 min, or 60
  // s.
  const float hours = bw::state().ProgramSettings.SynchTimeInterval;
  bw::state().gdatNextResynch =
      bw::DateTime::localNow().addSeconds(60 * std::llround(hours * 60.0));
}

// The interval synchronisation of the refresh timer.
void resynchWhenDue(bw::ClockSynchronizer& clock) {
  // Does nothing unless interval synchronisation is on and the planned moment has passed. After
  // synchronising, the next moment is counted from now, so a late check does not shorten the
  // following interval.
  if (!bw::state().ProgramSettings.SynchTimeAtIntervals) return;
  if (bw::DateTime::localNow() < bw::state().gdatNextResynch) return;
  const QString source = QStringLiteral("frmAuctions.tmrRefresh_Timer");
  bw::LogIt(source, QStringLiteral("Time to re-synch PC clock with eBay's..."));
  clock.SynchronizeTimeToEbay();
  bw::LogIt(source, QStringLiteral("Done re-synching clock"));
  scheduleNextResynch();
  bw::LogIt(source, QStringLiteral("Next re-synch at ") + bw::state().gdatNextResynch.toText());
}

class WatchCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("watch"); }
  QString usage() const override {
    return QStringLiteral(
        "watch                    place the file's pending bids at their time; ends when none\n"
        "                           is left or on SIGTERM/SIGINT");
  }
  int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    if (!arguments.isEmpty()) {
      err << "bwinspect watch: takes no arguments\n";
      return kExitUsage;
    }
    // Signals end the watch in order from here on, also during the clock
    // synchronisation of the start.
    StopSignals stopSignals;
    // The list first, so that the start's synchronisation ends before a
    // due snipe; then the settings, which synchronise the clock when the
    // user synchronises at intervals, as the program's start-up does.
    // Without --file, the file the window used last: the snipes the close
    // warning hands over are in it.
    GlobalOptions watched = options;
    program();  // installs the settings store
    // Without --file, the last file is read from the settings store, which program() has installed
    // above.
    if (watched.file.isEmpty())
      watched.file = bw::SettingsReader(QStringLiteral("bwinspect.watch"))
                         .readText(bw::Setting::Files_LastFile);
    // Watching a file does not make it the one the window opens next.
    program().TheAuctions = openAuctionsForWriting(program(), name(), watched, err, false);
    if (!program().TheAuctions) return kExitFailed;
    bw::Auctions* const list = program().TheAuctions.get();
    readStartupSettings(program());
    bw::ProgramSettingsRecord& settings = bw::state().ProgramSettings;
    // With interval synchronisation on, the first re-synch is planned one interval from now.
    if (settings.SynchTimeAtIntervals) scheduleNextResynch();
    // Having nothing to watch is not an error: the message goes to err, but the exit code is 0.
    if (!anyToWatch(*list)) {
      err << "bwinspect watch: no pending bid in " << list->FileName() << '\n';
      return kExitOk;
    }

    ConsoleWindow window(*list);
    ConsoleAlerts alerts(out);
    bw::QtTickTimer timer;
    // Unlike the rehearsal scheduler, this one gets the clock, the tick timer, a synchronise call,
    // a printer for each bid result, uncertainty and latency sources, the sleep inhibitor and the
    // stop check.
    bw::SnipeScheduler scheduler(bw::SnipeSchedulerDependencies{
        [list] { return list; }, &program().bids(), &program().auctionOperations(), &window,
        &alerts, nullptr, &settings, program().platform().clock, &timer,
        [this] { program().clockSynchronizer().SynchronizeTimeToEbay(); },
        [&out, &scheduler](const bw::Auction& auction, int code) {
          // Prints each result on one line, followed by the scheduler's record for the item when
          // it keeps one, passed through printable().
          out << "Item=" << auction.Number() << " Result=" << code
              << " MyBidStatus=" << auction.MyBidStatus() << '\n';
          if (const bw::SnipeRecord* record = scheduler.record(auction.Number()))
            out << printable(bw::snipeRecordText(*record)) << '\n';
          out.flush();
        },
        [this] { return program().clockSynchronizer().uncertaintyMs(); },
        program().platform().sleepInhibitor, nullptr, nullptr, [] { return stopRequested(); },
        [this] { return program().bidOneWayLatencyMs(); }});

    QEventLoop loop;
    QTimer check;
    // Every 100 ms the loop ends when a stop is requested or no pending or half-placed bid
    // remains. Otherwise the check gives the interval re-synch its chance.
    QObject::connect(&check, &QTimer::timeout, [&] {
      if (stopRequested() || !anyToWatch(*list)) {
        loop.quit();
        return;
      }
      resynchWhenDue(program().clockSynchronizer());
    });
    check.start(100);
    scheduler.start();
    loop.exec();
    // The scheduler is stopped before the final save, so the file is written after it has
    // finished.
    scheduler.stop();
    if (!list->Save()) {
      err << "bwinspect watch: " << list->FileName() << " could not be saved ("
          << list->LastWriteError() << ")\n";
      return kExitFailed;
    }
    return kExitOk;
  }
};

}  // namespace

void registerBiddingCommands(CommandRegistry& registry) {
  // Both bid commands share one class, and the flag picks bid (false) or snipe (true).
  registry.add(std::make_unique<BidDialogCommand>(registry.program(), false));
  registry.add(std::make_unique<BidDialogCommand>(registry.program(), true));
  registry.add(std::make_unique<WatchCommand>(registry.program()));
}

}  // namespace bwinspect
