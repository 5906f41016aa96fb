/*
 * Signs bwinspect in to the marketplace's APIs by a paste-back flow. It prints a consent address,
 * reads the address the browser lands on from standard input, and trades it for tokens. The scopes
 * and the random state are made once per run and passed both to consentAddress and to signIn. On
 * success it reports where the tokens went and reconnects the program.
 */
#include <QRandomGenerator>

#include "CommandRegistry.h"
#include "app/Program.h"
#include "core/ProcessState.h"

namespace bwinspect {

namespace {

namespace api = bw::marketplace;

// A state value the consent page hands back, so that an address pasted from
// another sign-in is refused.
QString newState() { return QString::number(QRandomGenerator::system()->generate64(), 36); }

class SignInCommand final : public Command {
 public:
  using Command::Command;
  QString name() const override { return QStringLiteral("signin"); }
  QString usage() const override {
    return QStringLiteral(
        "signin [--public]        sign in to the marketplace's APIs: open the address shown,\n"
        "                           paste the address the browser lands on (--public: no "
        "bidding)");
  }
  int run(const GlobalOptions&, const QStringList& arguments, QTextStream& out,
          QTextStream& err) override {
    // The only accepted argument is --public, alone; without it the bidding scope is requested as
    // well.
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0] != u"--public")) {
      err << "bwinspect signin: takes only --public\n";
      return kExitUsage;
    }
    readStartupSettings(program());
    QStringList scopes{QLatin1String(api::kPublicScope)};
    if (arguments.isEmpty()) scopes.append(QLatin1String(api::kBiddingScope));
    const std::unique_ptr<bw::PublishedApis> apis = program().publishedApis();
    const QString state = newState();
    out << "Open this address in a browser, sign in, then paste the address the browser "
           "lands on:\n"
        << apis->session().consentAddress(scopes, state) << '\n';
    // Flushed so the address is shown before the read from standard input blocks.
    out.flush();
    QTextStream in(stdin);
    const QString pasted = in.readLine().trimmed();
    if (pasted.isEmpty()) {
      err << "bwinspect signin: no address was pasted\n";
      return kExitFailed;
    }
    const api::TokenResult result = apis->session().signIn(pasted, state, scopes);
    if (!result.ok()) {
      err << "bwinspect signin: " << result.message << '\n';
      return kExitFailed;
    }
    out << "Signed in.\n";
    const QString notice = program().apiSecretsNotice();
    out << (notice.isEmpty() ? QStringLiteral("The tokens are kept in the keyring.") : notice)
        << '\n';
    // Reconnecting lets the program pick up the new tokens.
    program().reconnect();
    return kExitOk;
  }
};

}  // namespace

void registerMarketplaceCommands(CommandRegistry& registry) {
  registry.add(std::make_unique<SignInCommand>(registry.program()));
}

}  // namespace bwinspect
