#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include "bidding/BidProtocol.h"
#include "core/IStatusPanel.h"
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "list/ListInUse.h"
#include "mainwindow/FileCommands.h"
#include "marketplace/SecretStoreChoice.h"
#include "model/Marketplace.h"
#include "platform/PlatformServices.h"
#include "sellertools/MarketplaceOptions.h"
#include "sellertools/ProfitCalculator.h"
#include "time/ClockSync.h"
#include "web/RoundTrips.h"

namespace bw {

class IProfitCalculator;
class MainWindowRules;
struct MainWindowViews;

// What one run of BidWarden is built from. A window comes later
// (Program::attachWindow); tools and tests run without one.
struct ProgramDependencies {
  PlatformServices platform;
  QString dataFolder;                   // gstrPath; ends up with a trailing "/"
  IProfitCalculator* profit = nullptr;  // null: the marketplace's fee schedule
  // True once the run is asked to stop (a signal); long waits end early.
  std::function<bool()> stopRequested = {};
  // Overrides the settings' connection for this run (bwinspect
  // --connection, BidWarden --demo --connection).
  std::optional<Connection> connection = std::nullopt;
  // Where the API's client secret and tokens live: the keyring, or the
  // 0600 file beside the settings; null: platform.secrets.
  marketplace::ChosenSecretStore* apiSecrets = nullptr;
  // Reads BIDWARDEN_MARKETPLACE_API and the BIDWARDEN_API_* keys; null:
  // the process's environment.
  marketplace::EnvironmentReader environment = {};
  // The window's refresh cycle spaces its API calls; tools and tests do not.
  bool spaceApiCalls = false;
};

// Status panel 1 as the objects built before the window see it: the
// window's panel while one is attached, nothing otherwise.
class StatusPanelSlot final : public IStatusPanel {
 public:
  void attach(IStatusPanel* panel) { panel_ = panel; }
  QString text() const override { return panel_ ? panel_->text() : QString(); }
  void setText(const QString& text) override {
    if (panel_) panel_->setText(text);
  }

 private:
  IStatusPanel* panel_ = nullptr;
};

// The one place that builds BidWarden's objects. Built once by the
// program's main (and by bwinspect and the tests, on their own services),
// it makes `platform` and a fresh process state the process's for its
// lifetime and hands each object its dependencies through its
// constructor; the main window's rule objects are built here too, when the
// window attaches its views.
//
// The process-wide values live in ProcessState (core/ProcessState.h) and
// are reached through state(): SuppressChangeFlags, StartupInProgress,
// gblnCountdownActive, gintSecondsSinceRefresh, gdatLastSynch,
// gdatNextResynch, gstrPath, gstrHelpURL, gdicURLs, ProgramSettings and
// ProfitInfo. The current auction list is TheAuctions, here.
class Program final : public IAuctionsHolder, public MarketplaceHost {
 public:
  explicit Program(ProgramDependencies dependencies);
  // A run without a window (tools, tests).
  Program(const PlatformServices& platform, const QString& dataFolder,
          std::function<bool()> stopRequested = {});
  // Releases TheAuctions first (which saves itself), then restores the
  // process state that was there before.
  ~Program() override;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ProcessState& state() { return bw::state(); }
  const PlatformServices& platform() const { return deps_.platform; }
  const std::function<bool()>& stopRequested() const { return deps_.stopRequested; }
  ClockSynchronizer& clockSynchronizer() { return clockSynchronizer_; }
  AuctionOperations& auctionOperations() { return auctionOperations_; }
  // This run's connection, whatever the settings say (bwinspect --connection).
  void overrideConnection(Connection connection) { deps_.connection = connection; }
  // Where the API secrets live, when it is not the keyring ("No keyring is
  // running: ..."); empty with the keyring.
  QString apiSecretsNotice() const override {
    return deps_.apiSecrets != nullptr ? deps_.apiSecrets->notice() : QString();
  }
  // The marketplace as the settings (or the run's override) choose it;
  // rebuilt when the connection's settings changed.
  IMarketplace& marketplace();
  Connection connection() const;
  // Bids through whichever connection is in use when a bid goes out.
  IBidPlacer& bids() { return bids_; }
  // The one-time explanation that the keys may not bid, for a bid being
  // arranged now; empty when there is nothing to say.
  QString biddingAccessExplanation() { return accessNotice_.whenArranging(marketplace()); }
  // Drops the built connection (new keys or tokens): the next use builds it
  // again from the settings and the secret store.
  void reconnect() override { marketplace_.reset(); }
  // The published APIs as the settings describe them, whatever the
  // connection in use (sign-in, bwinspect signin).
  std::unique_ptr<PublishedApis> publishedApis();
  // The same built from other settings (the Options window before OK); the
  // environment's keys still win.
  std::unique_ptr<PublishedApis> publishedApis(const ApiSettings& settings) override;
  static ApiSettings storedApiSettings();
  std::optional<Connection> connectionOverride() const override { return deps_.connection; }
  marketplace::EnvironmentReader apiEnvironment() const override;
  marketplace::ApiEndpoints apiEndpoints(bool sandbox) const override;
  // A dead sign-in found by any call, for the window to tell once.
  SignInAgainNotice& signInNotice() { return signInNotice_; }
  ISecretStore* apiSecrets() const override {
    if (deps_.apiSecrets != nullptr) return deps_.apiSecrets;
    return deps_.platform.secrets;
  }
  marketplace::ApiEndpoints apiEndpoints() const;
  // Half the recent round trip to the host that bids go to in this
  // connection (the bid pages' or the APIs'); empty before any request
  // reached it.
  std::optional<std::int64_t> bidOneWayLatencyMs() const;

  // Whether TheAuctions is being walked; replacing it waits for that.
  ListInUse& listInUse() { return listInUse_; }

  // Builds the main window's rule objects on the window's views (which
  // must live until detachWindow); the clock synchroniser and new lists
  // report to the window from now on.
  MainWindowRules& attachWindow(const MainWindowViews& views);
  // Lets go of TheAuctions (which reports to the window) and the rules.
  void detachWindow();
  MainWindowRules* window() { return window_.get(); }

  // A new auction list wired to this program's reader and, while a window
  // is attached, its views. A list that only looks at a file passes
  // saveOnEnd = false.
  std::unique_ptr<Auctions> newAuctions(bool saveOnEnd = true);

  // IAuctionsHolder: TheAuctions, replaced by a new list that holds the
  // lock taken for the file about to be opened.
  Auctions* current() override { return TheAuctions.get(); }
  Auctions& replaceWithNew() override;

  // The program's one current list; replaced whenever a file is opened.
  std::unique_ptr<Auctions> TheAuctions;

 private:
  // For the clock's check: one open auction of the list read anew.
  std::optional<std::int64_t> marketNowFromItemPage();

  // Every request of the run is timed: its platform's HTTP client is
  // `timedHttp_`, passing requests on to the one it was given.
  RoundTrips roundTrips_;
  std::unique_ptr<RoundTripTimer> timedHttp_;
  ProgramDependencies deps_;
  ScopedProcessState processState_;
  StatusPanelSlot statusPanel_;
  EbayProfitCalculator profitCalculator_;
  ClockSynchronizer clockSynchronizer_;
  ProgramAuctionOperations auctionOperations_;
  BidProtocol classicBids_;
  ClassicPages classicPages_{classicBids_};
  MarketplaceBids bids_{[this]() -> IMarketplace& { return marketplace(); }};
  BiddingAccessNotice accessNotice_;
  SignInAgainNotice signInNotice_;
  std::unique_ptr<IMarketplace> marketplace_;
  QStringList marketplaceBuiltFor_;
  ListInUse listInUse_;
  std::unique_ptr<MainWindowRules> window_;
};

}  // namespace bw
