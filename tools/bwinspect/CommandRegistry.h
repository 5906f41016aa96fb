#pragma once
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>
#include <vector>

namespace bw {
class Auctions;
class Program;
}  // namespace bw

namespace bwinspect {

// Options that stand before the command name.
struct GlobalOptions {
  QString file;        // --file PATH: the auctions file the list commands work on
  QString connection;  // --connection api|pages: this command's connection
};

// The program's wiring point, built when a command first needs it, so that
// usage and --help leave the data folder alone.
using ProgramSource = std::function<bw::Program&()>;

// One command of bwinspect ("read", "synch", ...), working through the
// program's wiring point. A command prints its results on `out`, its
// complaints on `err`, and returns the exit code.
class Command {
 public:
  explicit Command(ProgramSource program) : program_(std::move(program)) {}
  virtual ~Command() = default;
  virtual QString name() const = 0;
  // The line of the usage text: "read ITEM... | read --page FILE".
  virtual QString usage() const = 0;
  virtual int run(const GlobalOptions& options, const QStringList& arguments, QTextStream& out,
                  QTextStream& err) = 0;

 protected:
  bw::Program& program() const { return program_(); }

 private:
  ProgramSource program_;
};

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

class CommandRegistry {
 public:
  // Commands are built on `program`, which outlives the registry.
  explicit CommandRegistry(bw::Program& program)
      : program_([&program]() -> bw::Program& { return program; }) {}
  explicit CommandRegistry(ProgramSource program) : program_(std::move(program)) {}
  const ProgramSource& program() const { return program_; }
  void add(std::unique_ptr<Command> command);
  const std::vector<std::unique_ptr<Command>>& commands() const { return commands_; }
  Command* find(const QString& name) const;
  QString usage() const;
  // Parses the global options, finds the command and runs it.
  int dispatch(const QStringList& arguments, QTextStream& out, QTextStream& err) const;

 private:
  ProgramSource program_;
  std::vector<std::unique_ptr<Command>> commands_;
};

// "read" and "synch".
void registerReaderCommands(CommandRegistry& registry);
// The auctions-file commands: "add", "refresh", "show", "sort", "export".
void registerListCommands(CommandRegistry& registry);

// The bid commands: "bid", "snipe", "watch".
void registerBiddingCommands(CommandRegistry& registry);
// The published APIs' sign-in: "signin".
void registerMarketplaceCommands(CommandRegistry& registry);

// The auctions file of the options opened for a command that writes it, as
// the list commands open it; null (with the reason on `err`) when it may not
// be written.
std::unique_ptr<bw::Auctions> openAuctionsForWriting(bw::Program& program, const QString& name,
                                                     const GlobalOptions& options, QTextStream& err,
                                                     bool remembersFile = true);

// Reads the settings the way the program reads them at start-up
// (GetSettings), so that the reader and the clock see the user's choices.
void readStartupSettings(bw::Program& program);

// Every command bwinspect knows; each group registers itself here.
void registerAllCommands(CommandRegistry& registry);

}  // namespace bwinspect
