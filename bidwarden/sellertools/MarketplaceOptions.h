#pragma once
#include <QCoreApplication>
#include <QString>
#include <memory>
#include <optional>

#include "core/ProgramSettings.h"
#include "marketplace/ApiEndpoints.h"
#include "model/Marketplace.h"

namespace bw {

class IMessageBox;
class IShell;
class ISecretStore;

// What the Marketplace tab needs of the program.
class MarketplaceHost {
 public:
  virtual ~MarketplaceHost() = default;
  // The published APIs built from `settings`; the environment's keys win.
  virtual std::unique_ptr<PublishedApis> publishedApis(const ApiSettings& settings) = 0;
  virtual marketplace::EnvironmentReader apiEnvironment() const = 0;
  virtual marketplace::ApiEndpoints apiEndpoints(bool sandbox) const = 0;
  // The keyring or the 0600 file, and the sentence that says which (empty
  // with the keyring).
  virtual ISecretStore* apiSecrets() const = 0;
  virtual QString apiSecretsNotice() const = 0;
  // The run's --connection, which wins over the setting.
  virtual std::optional<Connection> connectionOverride() const = 0;
  // Drops the built connection: new keys or tokens.
  virtual void reconnect() = 0;
};

struct MarketplaceOptionsDependencies {
  MarketplaceHost* host = nullptr;  // null: nothing can be signed in
  IShell* shell = nullptr;          // opens the consent page
  IMessageBox* messageBox = nullptr;
};

// The rules of the Options window's Marketplace tab: connection,
// environment, the application's keys and sign-in. The client ID and RuName
// are settings rows; the client secret and the tokens go only to the secret
// store. A key set in the environment (BIDWARDEN_API_*) is shown, read-only,
// and never written anywhere.
class MarketplaceOptionsLogic {
  Q_DECLARE_TR_FUNCTIONS(MarketplaceOptionsLogic)

 public:
  enum class Key { ClientId, ClientSecret, RuName };

  explicit MarketplaceOptionsLogic(MarketplaceOptionsDependencies dependencies);

  void load();

  bool apis = false;
  QString clientId, ruName;
  // What was typed; empty keeps the stored secret.
  QString clientSecret;
  bool sandbox() const { return sandbox_; }
  void setSandbox(bool on);

  // Keys the environment sets: their boxes are read-only.
  bool fromEnvironment(Key key) const;
  // Why some boxes are read-only; empty when the environment sets no key.
  QString environmentNote() const;
  // The run's connection override and the API base override, when set.
  QString connectionNote() const;
  QString secretPlaceholder() const;

  // Sign-in: "Sign in..." opens the consent page, the user pastes the
  // address the browser landed on, "Finish" exchanges its code.
  bool signInEnabled() const;
  QString signInHint() const;  // why it is off; empty while on
  void startSignIn();
  bool waitingForAddress() const { return session_ != nullptr; }
  QString consentAddress() const { return consentAddress_; }
  QString pastedAddress;
  bool finishEnabled() const { return waitingForAddress() && !pastedAddress.trimmed().isEmpty(); }
  // True once signed in; every outcome is told in a message box.
  bool finishSignIn();
  QString signInState() const;

  // OK: the tab's values into `record` (whose rows the Options dialog then
  // stores) and a typed secret into the secret store.
  void apply(ProgramSettingsRecord& record);

 private:
  ApiSettings draft() const;
  QString effective(Key key) const;
  QString environmentValue(Key key) const;
  QString secretKeyFor(const char* what) const;
  // Whether the secret store holds the secret / a sign-in; only asked once
  // the marketplace's APIs are in use, so that the keyring is not woken
  // for nothing.
  void readStoredState();
  // The keys signed in with, or confirmed by OK: record, rows, secret.
  bool storeKeys(ProgramSettingsRecord& record, bool writeRows);
  void tell(const QString& text, bool problem) const;

  MarketplaceOptionsDependencies deps_;
  bool sandbox_ = false;
  bool storedSecret_ = false;
  bool signedIn_ = false;
  QString openingClientId_, openingRuName_;
  bool openingSandbox_ = false;
  std::unique_ptr<PublishedApis> session_;
  ApiSettings sessionSettings_;
  QString state_;
  QString consentAddress_;
};

}  // namespace bw
