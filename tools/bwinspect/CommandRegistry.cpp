/*
 * Keeps the bwinspect commands in the order they are registered and dispatches a command line to
 * one of them. dispatch reads the leading global options, looks the command up by name, applies
 * any connection override to the program and runs the command on the remaining arguments. The
 * usage text joins each command's own usage line in that order.
 */
#include "CommandRegistry.h"

#include "app/Program.h"

namespace bwinspect {

void CommandRegistry::add(std::unique_ptr<Command> command) {
  commands_.push_back(std::move(command));
}

// A linear search in registration order. If two commands share a name, the first one added wins.
Command* CommandRegistry::find(const QString& name) const {
  for (const auto& command : commands_) {
    if (command->name() == name) return command.get();
  }
  return nullptr;
}

QString CommandRegistry::usage() const {
  QString text = QStringLiteral(
      "usage: bwinspect [--file PATH] [--connection api|pages] COMMAND [ARGUMENTS]\ncommands:\n");
  for (const auto& command : commands_) text += QStringLiteral("  ") + command->usage() + u'\n';
  return text;
}

int CommandRegistry::dispatch(const QStringList& arguments, QTextStream& out,
                              QTextStream& err) const {
  GlobalOptions options;
  qsizetype at = 0;
  // Global options are read only before the command name. A --file or --connection with no
  // following value is reported as an unknown option.
  while (at < arguments.size() && arguments[at].startsWith(QStringLiteral("--"))) {
    const QString option = arguments[at];
    if (option == QStringLiteral("--file") && at + 1 < arguments.size()) {
      options.file = arguments[at + 1];
      at += 2;
    } else if (option == QStringLiteral("--connection") && at + 1 < arguments.size()) {
      options.connection = arguments[at + 1];
      // The connection name is checked at once, but program_() is called only after a command is
      // found, so a bad option or --help never builds the program.
      if (!bw::connectionNamed(options.connection)) {
        err << "bwinspect: --connection takes api or pages, not " << options.connection << '\n';
        return kExitUsage;
      }
      at += 2;
    } else if (option == QStringLiteral("--help")) {
      out << usage();
      return kExitOk;
    } else {
      err << "bwinspect: unknown option " << option << '\n' << usage();
      return kExitUsage;
    }
  }
  if (at >= arguments.size()) {
    err << usage();
    return kExitUsage;
  }
  Command* command = find(arguments[at]);
  if (command == nullptr) {
    err << "bwinspect: unknown command " << arguments[at] << '\n' << usage();
    return kExitUsage;
  }
  if (!options.connection.isEmpty())
    program_().overrideConnection(*bw::connectionNamed(options.connection));
  // The command gets only the arguments after its name. For example, "--file f bid 12 3" hands it
  // "12" and "3".
  return command->run(options, arguments.mid(at + 1), out, err);
}

void registerAllCommands(CommandRegistry& registry) {
  registerReaderCommands(registry);
  registerListCommands(registry);
  registerBiddingCommands(registry);
  registerMarketplaceCommands(registry);
}

}  // namespace bwinspect
