/*
 * Holds the Marketplace tab's state between load() and apply(): the typed keys, the environment,
 * and a two-step sign-in whose pending session_ marks the wait for a pasted address. Keys from the
 * environment always win over typed ones and are never copied into the record or the secret store.
 * The stored-secret and signed-in flags are read back when the tab loads or the environment
 * changes. storeKeys() is the one place that writes keys, used both by a finished sign-in and by
 * OK.
 */
#include "sellertools/MarketplaceOptions.h"

#include <QRandomGenerator>

#include "core/Error.h"
#include "core/ProcessState.h"
#include "marketplace/OAuth.h"
#include "platform/IDesktop.h"
#include "platform/ISecretStore.h"
#include "settings/LogIt.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsTable.h"

namespace bw {

namespace {

namespace api = marketplace;

const QString kSource = QStringLiteral("frmOptions.Marketplace");

// Maps each key to the environment variable that can set it; the empty name is reached only for a
// value outside the enum.
const char* variableOf(MarketplaceOptionsLogic::Key key) {
  switch (key) {
    case MarketplaceOptionsLogic::Key::ClientId: return api::kClientIdVariable;
    case MarketplaceOptionsLogic::Key::ClientSecret: return api::kClientSecretVariable;
    case MarketplaceOptionsLogic::Key::RuName: return api::kRuNameVariable;
  }
  return "";
}

// The consent page and the code exchange ask for the same two scopes.
QStringList signInScopes() {
  return {QLatin1String(api::kPublicScope), QLatin1String(api::kBiddingScope)};
}

// Only "sandbox", trimmed and in any case, picks the sandbox: " Sandbox " does, and an empty or
// unknown value means production.
bool isSandbox(const QString& environment) {
  return environment.trimmed().compare(u"sandbox", Qt::CaseInsensitive) == 0;
}

}  // namespace

MarketplaceOptionsLogic::MarketplaceOptionsLogic(MarketplaceOptionsDependencies dependencies)
    : deps_(dependencies) {}

// Opening values are kept so apply() can tell what changed. The secret box starts empty, and
// readStoredState() runs last because it depends on apis and clientId.
void MarketplaceOptionsLogic::load() {
  const ProgramSettingsRecord& s = state().ProgramSettings;
  apis = connectionNamed(s.MarketplaceConnection) == Connection::Apis;
  sandbox_ = openingSandbox_ = isSandbox(s.MarketplaceEnvironment);
  openingClientId_ = s.ApiClientId.trimmed();
  openingRuName_ = s.ApiRuName.trimmed();
  clientId = fromEnvironment(Key::ClientId) ? environmentValue(Key::ClientId) : openingClientId_;
  ruName = fromEnvironment(Key::RuName) ? environmentValue(Key::RuName) : openingRuName_;
  clientSecret.clear();
  session_.reset();
  consentAddress_.clear();
  pastedAddress.clear();
  readStoredState();
}

QString MarketplaceOptionsLogic::environmentValue(Key key) const {
  if (deps_.host == nullptr) return QString();
  const api::EnvironmentReader environment = deps_.host->apiEnvironment();
  // The value read is trimmed, so a variable holding only spaces counts as unset.
  return environment ? environment(variableOf(key)).trimmed() : QString();
}

bool MarketplaceOptionsLogic::fromEnvironment(Key key) const {
  return !environmentValue(key).isEmpty();
}

// The typed client ID and RuName are trimmed; the typed secret is used exactly as typed.
QString MarketplaceOptionsLogic::effective(Key key) const {
  if (fromEnvironment(key)) return environmentValue(key);
  switch (key) {
    case Key::ClientId: return clientId.trimmed();
    case Key::RuName: return ruName.trimmed();
    case Key::ClientSecret: return clientSecret;
  }
  return QString();
}

void MarketplaceOptionsLogic::setSandbox(bool on) {
  // Choosing the same environment again keeps a sign-in that is in progress.
  if (on == sandbox_) return;
  sandbox_ = on;
  // Each environment has its own secret and tokens.
  session_.reset();
  consentAddress_.clear();
  readStoredState();
}

QString MarketplaceOptionsLogic::secretKeyFor(const char* what) const {
  // The store key depends on the environment's endpoints, so sandbox and production secrets are
  // kept apart; host must not be null here.
  return api::secretKey(deps_.host->apiEndpoints(sandbox_), what);
}

void MarketplaceOptionsLogic::readStoredState() {
  // Both flags are cleared first, so every early return leaves them false.
  storedSecret_ = signedIn_ = false;
  if (deps_.host == nullptr || deps_.host->apiSecrets() == nullptr) return;
  // In use means the APIs are chosen, or a client ID is typed or set by the environment.
  const bool inUse = apis || !clientId.trimmed().isEmpty() || fromEnvironment(Key::ClientId);
  if (!inUse) return;
  storedSecret_ = deps_.host->apiSecrets()->read(secretKeyFor(api::kClientSecretKey)).has_value();
  // Asks a throwaway connection built from the draft keys whether its session holds a sign-in.
  signedIn_ = deps_.host->publishedApis(draft())->session().signedIn();
}

QString MarketplaceOptionsLogic::environmentNote() const {
  QStringList variables;
  for (Key key : {Key::ClientId, Key::ClientSecret, Key::RuName})
    if (fromEnvironment(key)) variables << QString::fromLatin1(variableOf(key));
  if (variables.isEmpty()) return QString();
  return tr("Set for this run by %1: those boxes are read-only, and nothing from them is stored.")
      .arg(variables.join(QStringLiteral(", ")));
}

QString MarketplaceOptionsLogic::connectionNote() const {
  QStringList lines;
  if (deps_.host != nullptr) {
    if (const std::optional<Connection> forced = deps_.host->connectionOverride()) {
      lines << (*forced == Connection::Apis
                    ? tr("This run uses the published APIs (--connection); the choice here "
                         "applies to later runs.")
                    : tr("This run uses the classic pages (--connection); the choice here "
                         "applies to later runs."));
    }
    const api::EnvironmentReader environment = deps_.host->apiEnvironment();
    const QString base = environment ? environment(api::kApiBaseVariable) : QString();
    if (!base.isEmpty())
      lines
          << tr("Every API call goes to %1 (%2).").arg(base, QLatin1String(api::kApiBaseVariable));
  }
  // One line per override; empty when neither is set.
  return lines.join(QLatin1Char('\n'));
}

QString MarketplaceOptionsLogic::secretPlaceholder() const {
  // A secret from the environment wins over a stored one.
  if (fromEnvironment(Key::ClientSecret))
    return tr("Set by %1").arg(QLatin1String(api::kClientSecretVariable));
  return storedSecret_ ? tr("Stored; type a new one to replace it") : tr("Not stored yet");
}

bool MarketplaceOptionsLogic::signInEnabled() const { return signInHint().isEmpty(); }

QString MarketplaceOptionsLogic::signInHint() const {
  if (deps_.host == nullptr) return tr("Signing in is not available here.");
  // A stored secret is enough even when the box is empty; the ID and RuName must be set, either
  // typed or from the environment.
  const bool secret = !effective(Key::ClientSecret).isEmpty() || storedSecret_;
  if (effective(Key::ClientId).isEmpty() || !secret || effective(Key::RuName).isEmpty())
    return tr("Enter the client ID, the client secret and the RuName to sign in.");
  return QString();
}

QString MarketplaceOptionsLogic::signInState() const {
  if (waitingForAddress())
    return tr(
        "Sign in and agree in the browser, then paste below the address it landed on "
        "and press Finish.");
  return signedIn_ ? tr("Signed in.") : tr("Not signed in.");
}

ApiSettings MarketplaceOptionsLogic::draft() const {
  ApiSettings settings{.sandbox = sandbox_,
                       .clientId = clientId.trimmed(),
                       .ruName = ruName.trimmed(),
                       .marketplaceId = state().ProgramSettings.ApiMarketplaceId,
                       .clientSecret = std::nullopt};
  // Left unset when nothing is typed.
  if (!clientSecret.isEmpty()) settings.clientSecret = clientSecret;
  return settings;
}

void MarketplaceOptionsLogic::tell(const QString& text, bool problem) const {
  if (deps_.messageBox == nullptr) return;
  deps_.messageBox->show(text, IMessageBox::Buttons::Ok,
                         problem ? IMessageBox::Icon::Exclamation : IMessageBox::Icon::Information,
                         tr("Marketplace Sign-In"));
}

void MarketplaceOptionsLogic::startSignIn() {
  if (!signInEnabled()) {
    tell(signInHint(), true);
    return;
  }
  // The settings are kept beside session_, the pending connection whose presence means
  // waitingForAddress().
  sessionSettings_ = draft();
  session_ = deps_.host->publishedApis(sessionSettings_);
  // The consent page hands the state back: an address pasted from another
  // sign-in is refused.
  state_ = QString::number(QRandomGenerator::system()->generate64(), 36);
  consentAddress_ = session_->session().consentAddress(signInScopes(), state_);
  pastedAddress.clear();
  LogIt(kSource, QStringLiteral("Opening the marketplace's consent page"));
  // Without a shell, or when opening fails, the session stays open, so the address can still be
  // copied and the sign-in finished.
  if (deps_.shell == nullptr || !deps_.shell->openUrl(consentAddress_)) {
    tell(tr("The browser could not be opened. Open this address in a browser yourself (it is "
            "also in the Marketplace tab to copy):\n\n%1")
             .arg(consentAddress_),
         true);
  }
}

bool MarketplaceOptionsLogic::finishSignIn() {
  if (!waitingForAddress()) return false;
  const QString pasted = pastedAddress.trimmed();
  if (pasted.isEmpty()) {
    tell(tr("Paste the address the browser landed on after you agreed."), true);
    return false;
  }
  const api::TokenResult result = session_->session().signIn(pasted, state_, signInScopes());
  if (!result.ok()) {
    // The user may paste again, or start over with "Sign in...".
    tell(tr("Not signed in: %1").arg(result.message), true);
    return false;
  }
  // Dropping session_ ends the wait; the address boxes are cleared.
  session_.reset();
  consentAddress_.clear();
  pastedAddress.clear();
  signedIn_ = true;
  // The tokens belong to these keys: they are kept even if the window is
  // then cancelled.
  const bool keysStored = storeKeys(state().ProgramSettings, true);
  deps_.host->reconnect();
  const QString notice = deps_.host->apiSecretsNotice();
  QString text = tr("Signed in to the marketplace.") + QLatin1Char(' ') +
                 (notice.isEmpty() ? tr("The tokens are kept in the keyring.") : notice);
  if (!keysStored) text += QStringLiteral("\n\n") + tr("The client secret could not be stored.");
  tell(text, !keysStored);
  return true;
}

bool MarketplaceOptionsLogic::storeKeys(ProgramSettingsRecord& record, bool writeRows) {
  // The environment is always recorded; the ID and RuName only when typed, so an environment value
  // never reaches the record.
  record.MarketplaceEnvironment =
      sandbox_ ? QStringLiteral("sandbox") : QStringLiteral("production");
  if (!fromEnvironment(Key::ClientId)) record.ApiClientId = clientId.trimmed();
  if (!fromEnvironment(Key::RuName)) record.ApiRuName = ruName.trimmed();
  if (writeRows) {
    try {
      writeSetting(Setting::Marketplace_Environment, record.MarketplaceEnvironment);
      writeSetting(Setting::Marketplace_ClientID, record.ApiClientId);
      writeSetting(Setting::Marketplace_RuName, record.ApiRuName);
    } catch (...) {
      logCurrentException(kSource);
    }
  }
  // When nothing is typed, or the secret comes from the environment, nothing is stored and the
  // call succeeds.
  if (clientSecret.isEmpty() || fromEnvironment(Key::ClientSecret)) return true;
  ISecretStore* secrets = deps_.host != nullptr ? deps_.host->apiSecrets() : nullptr;
  if (secrets == nullptr || !secrets->write(secretKeyFor(api::kClientSecretKey), clientSecret)) {
    LogIt(kSource, QStringLiteral("The client secret could not be stored"));
    return false;
  }
  storedSecret_ = true;
  // The box is emptied once stored, so the same secret is written only once.
  clientSecret.clear();
  return true;
}

void MarketplaceOptionsLogic::apply(ProgramSettingsRecord& record) {
  record.MarketplaceConnection = connectionText(apis ? Connection::Apis : Connection::Pages);
  // Worked out before storeKeys(), which empties clientSecret, so that a typed secret still counts
  // as a change.
  const bool changed = !clientSecret.isEmpty() || sandbox_ != openingSandbox_ ||
                       clientId.trimmed() != openingClientId_ || ruName.trimmed() != openingRuName_;
  // Rows are left to the Options dialog here; only a failed secret write is told.
  if (!storeKeys(record, false)) {
    tell(tr("The client secret could not be stored (the keyring refused it, or the secrets "
            "file could not be written). Enter it again before signing in."),
         true);
  }
  // With nothing changed, the built connection is kept.
  if (changed && deps_.host != nullptr) deps_.host->reconnect();
}

}  // namespace bw
