#include "CommandRegistry.h"

#include <memory>

#include "platform/Services.h"
#include "platform/Cp1252.h"
#include "web/Web.h"

namespace bwinspect {

namespace {

// Says every network failure of a command on its standard error as it
// happens, in the words of the log, so that a failed read is not blamed on
// the page.
class NetworkFailureReporter final : public bw::IHttpClient {
 public:
  NetworkFailureReporter(bw::IHttpClient& inner, QTextStream& err) : inner_(inner), err_(err) {}
  bw::HttpResponse perform(const bw::HttpRequest& request) override {
    bw::HttpResponse response = inner_.perform(request);
    const QString failure = bw::describeNetworkFailure(response);
    if (!failure.isEmpty())
      err_ << "bwinspect: network failure: " << failure << " (" << bw::fromCp1252(request.url) << ")\n";
    return response;
  }

 private:
  bw::IHttpClient& inner_;
  QTextStream& err_;
};

}  // namespace

void CommandRegistry::add(std::unique_ptr<Command> command) { commands_.push_back(std::move(command)); }

Command* CommandRegistry::find(const QString& name) const {
  for (const auto& command : commands_) {
    if (command->name() == name) return command.get();
  }
  return nullptr;
}

QString CommandRegistry::usage() const {
  QString text = QStringLiteral("usage: bwinspect [--file PATH] COMMAND [ARGUMENTS]\ncommands:\n");
  for (const auto& command : commands_) text += QStringLiteral("  ") + command->usage() + u'\n';
  return text;
}

int CommandRegistry::dispatch(const QStringList& arguments, QTextStream& out, QTextStream& err) const {
  GlobalOptions options;
  qsizetype at = 0;
  while (at < arguments.size() && arguments[at].startsWith(QStringLiteral("--"))) {
    const QString option = arguments[at];
    if (option == QStringLiteral("--file") && at + 1 < arguments.size()) {
      options.file = arguments[at + 1];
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
  std::unique_ptr<NetworkFailureReporter> reporter;
  std::unique_ptr<bw::ScopedServices> reporting;
  if (bw::IHttpClient* http = bw::services().http) {
    reporter = std::make_unique<NetworkFailureReporter>(*http, err);
    bw::Services withReporter = bw::services();
    withReporter.http = reporter.get();
    reporting = std::make_unique<bw::ScopedServices>(withReporter);
  }
  return command->run(options, arguments.mid(at + 1), out, err);
}

void registerAllCommands(CommandRegistry& registry) {
  registerReaderCommands(registry);
  registerListCommands(registry);
}

}  // namespace bwinspect
