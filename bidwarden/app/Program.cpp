/*
 * Builds one run's object graph and owns the current auction list. Every HTTP request passes
 * through a RoundTripTimer that records round trips, which bidOneWayLatencyMs later reads per
 * host. marketplace() picks the connection on each call: the classic pages object, or a
 * published-APIs object. That object is kept until the four settings it was built from change or
 * reconnect drops it. attachWindow builds the window's rules against this program, and
 * replaceWithNew swaps TheAuctions while passing the window's file lock to the new list.
 */
#include "app/Program.h"

#include "app/MainWindowRules.h"
#include "bidding/SnipeScheduler.h"
#include "marketplace/ApiEndpoints.h"
#include "web/Sites.h"

namespace bw {

namespace {

// An unset variable and one set to empty both read as an empty string.
QString processEnvironment(const char* name) {
  return qEnvironmentVariableIsSet(name) ? qEnvironmentVariable(name) : QString();
}

ProgramDependencies withHttp(ProgramDependencies dependencies, IHttpClient* http) {
  if (http != nullptr) dependencies.platform.http = http;
  return dependencies;
}

}  // namespace

// Member order matters here. roundTrips_ and timedHttp_ are declared before deps_, so the timer
// first wraps the caller's client, and withHttp then puts the timer into deps_.platform. Every
// object built after that sees the timed client. Without a client, timedHttp_ stays null and
// nothing is timed.
Program::Program(ProgramDependencies dependencies)
    : timedHttp_(dependencies.platform.http != nullptr
                     ? std::make_unique<RoundTripTimer>(*dependencies.platform.http, roundTrips_)
                     : nullptr),
      deps_(withHttp(std::move(dependencies), timedHttp_.get())),
      processState_(deps_.platform, deps_.dataFolder), profitCalculator_(deps_.platform.messageBox),
      clockSynchronizer_({.clock = deps_.platform.clock,
                          .beep = deps_.platform.beep,
                          .statusPanel = &statusPanel_,
                          .monotonic = deps_.platform.monotonic,
                          .nextSnipeLocalMs = [this]() -> std::optional<std::int64_t> {
                            // With no list there is no next snipe time.
                            if (!TheAuctions) return std::nullopt;
                            return nextPendingSnipeLocalMs(*TheAuctions);
                          },
                          .stopRequested = deps_.stopRequested,
                          .marketNowFromItemPage = [this] { return marketNowFromItemPage(); },
                          .readMarketplaceClock =
                              [this](const ClockOffsetEstimator::Limits& limits) {
                                return marketplace().readClock(limits);
                              }}),
      auctionOperations_(deps_.profit != nullptr ? deps_.profit : &profitCalculator_,
                         [this]() -> IMarketplace& { return marketplace(); }),
      classicBids_({.statusPanel = &statusPanel_, .clock = deps_.platform.clock}),
      accessNotice_(deps_.platform.settings) {}

Program::Program(const PlatformServices& platform, const QString& dataFolder,
                 std::function<bool()> stopRequested)
    : Program(ProgramDependencies{.platform = platform,
                                  .dataFolder = dataFolder,
                                  .stopRequested = std::move(stopRequested)}) {}

// detachWindow saves the list while the window's views still exist. Members such as processState_
// are destroyed only after this body.
Program::~Program() { detachWindow(); }

MainWindowRules& Program::attachWindow(const MainWindowViews& views) {
  // A second attach also drops the current list, along with the old rules.
  if (window_) detachWindow();
  window_ = std::make_unique<MainWindowRules>(*this, views);
  statusPanel_.attach(views.statusBar);
  return *window_;
}

// The list goes first, while the views it reports to are alive; then the slot forgets the bar;
// then the rules go.
void Program::detachWindow() {
  TheAuctions.reset();  // it reports to the window
  statusPanel_.attach(nullptr);
  window_.reset();
}

// Tries each auction in list order, skipping blank, unavailable and ended ones and any whose fresh
// read fails. The first auction whose end time and time left give a market time wins; otherwise
// the result is empty.
std::optional<std::int64_t> Program::marketNowFromItemPage() {
  if (!TheAuctions) return std::nullopt;
  for (Auction& auction : *TheAuctions) {
    const QString left = auction.TimeRemaining().trimmed();
    if (left.isEmpty() || left == QLatin1String(TimeRemainingText::NotAvailable) ||
        left == QLatin1String(TimeRemainingText::ItemEnded) ||
        left == QLatin1String(TimeRemainingText::AuctionEnded))
      continue;
    // Read now: the time left then matches the present clock.
    if (!auctionOperations_.UpdateAuctionData(auction)) continue;
    if (const auto now =
            ClockSynchronizer::marketNowOfPage(auction.EndTime(), auction.TimeRemaining()))
      return now;
  }
  return std::nullopt;
}

std::unique_ptr<Auctions> Program::newAuctions(bool saveOnEnd) {
  const MainWindowViews* views = window_ ? &window_->views : nullptr;
  return std::make_unique<Auctions>(
      AuctionsDependencies{.operations = &auctionOperations_,
                           .progress = views ? views->progress : nullptr,
                           .fileView = views ? views->fileView : nullptr,
                           .saveOnEnd = saveOnEnd,
                           .statusPanel = views ? views->statusBar : nullptr,
                           .inUse = &listInUse_});
}

// The old list is reset before the new one is made, so it saves and lets go of its lock first.
// Without a window, no lock is handed over.
Auctions& Program::replaceWithNew() {
  TheAuctions.reset();  // the old list saves itself
  TheAuctions = newAuctions();
  if (window_) window_->locks.handTo(*TheAuctions);
  return *TheAuctions;
}

// The run's override takes precedence; a settings name that connectionNamed does not resolve falls
// back to Pages.
Connection Program::connection() const {
  if (deps_.connection) return *deps_.connection;
  return connectionNamed(bw::state().ProgramSettings.MarketplaceConnection)
      .value_or(Connection::Pages);
}

marketplace::EnvironmentReader Program::apiEnvironment() const {
  return deps_.environment ? deps_.environment : marketplace::EnvironmentReader(processEnvironment);
}

marketplace::ApiEndpoints Program::apiEndpoints(bool sandbox) const {
  return marketplace::ApiEndpoints::forEnvironment(
      sandbox ? marketplace::ApiEnvironment::Sandbox : marketplace::ApiEnvironment::Production,
      apiEnvironment());
}

marketplace::ApiEndpoints Program::apiEndpoints() const {
  return apiEndpoints(storedApiSettings().sandbox);
}

// sandbox is true only when the trimmed setting matches "sandbox" ignoring case, so " Sandbox "
// selects it and an empty value means production. The secret is left for publishedApis to find.
ApiSettings Program::storedApiSettings() {
  const ProgramSettingsRecord& s = bw::state().ProgramSettings;
  return {
      .sandbox = s.MarketplaceEnvironment.trimmed().compare(u"sandbox", Qt::CaseInsensitive) == 0,
      .clientId = s.ApiClientId,
      .ruName = s.ApiRuName,
      .marketplaceId = s.ApiMarketplaceId,
      .clientSecret = std::nullopt};
}

std::optional<std::int64_t> Program::bidOneWayLatencyMs() const {
  const QString base = connection() == Connection::Apis ? apiEndpoints().apiBase()
                                                        : serverBase(ServerKind::ItemView);
  return roundTrips_.oneWayMs(RoundTrips::hostOf(base));
}

std::unique_ptr<PublishedApis> Program::publishedApis() {
  return publishedApis(storedApiSettings());
}

// Secret precedence: first the one passed in settings; else the secret store's, read only when the
// environment variable is empty. keysWithEnvironment then lays the environment's keys over these.
std::unique_ptr<PublishedApis> Program::publishedApis(const ApiSettings& settings) {
  const marketplace::EnvironmentReader environment = apiEnvironment();
  const marketplace::ApiEndpoints endpoints = apiEndpoints(settings.sandbox);
  marketplace::ApiKeys stored;
  stored.clientId = settings.clientId.trimmed();
  stored.ruName = settings.ruName.trimmed();
  if (settings.clientSecret) {
    stored.clientSecret = *settings.clientSecret;
  } else if (environment(marketplace::kClientSecretVariable).isEmpty() && apiSecrets() != nullptr) {
    // The secret is only read when the environment does not give it.
    stored.clientSecret =
        apiSecrets()
            ->read(marketplace::secretKey(endpoints, marketplace::kClientSecretKey))
            .value_or(QString());
  }
  const QString marketplaceId = settings.marketplaceId.trimmed();
  PublishedApisDependencies dependencies{
      .http = deps_.platform.http,
      .clock = deps_.platform.clock,
      .monotonic = deps_.platform.monotonic,
      .secrets = apiSecrets(),
      .statusPanel = &statusPanel_,
      .endpoints = endpoints,
      .keys = marketplace::keysWithEnvironment(stored, environment),
      .marketplaceId = marketplaceId.isEmpty()
                           ? QString::fromLatin1(marketplace::kDefaultMarketplaceId)
                           : marketplaceId,
      .signInNotice = &signInNotice_};
  if (deps_.spaceApiCalls) {
    // Read on each call, so changed settings apply. For example, 2 minutes and 30 seconds gives
    // (2*60+30)*1000 = 150000 ms; widening to int64 first keeps the product from overflowing int.
    dependencies.refreshIntervalMs = [] {
      const ProgramSettingsRecord& s = bw::state().ProgramSettings;
      return (std::int64_t{s.RefreshMinutes} * 60 + s.RefreshSeconds) * 1000;
    };
  }
  return std::make_unique<PublishedApis>(std::move(dependencies));
}

IMarketplace& Program::marketplace() {
  const Connection chosen = connection();
  if (chosen == Connection::Pages) {
    // Switching to pages drops any built API object, so a later switch back builds it from the
    // current settings.
    marketplace_.reset();
    return classicPages_;
  }
  const ProgramSettingsRecord& s = state().ProgramSettings;
  const QStringList builtFor{s.MarketplaceEnvironment, s.ApiClientId, s.ApiRuName,
                             s.ApiMarketplaceId};
  // Rebuilt when the environment, client id, RuName or marketplace id differ from the last build.
  // Other changes, such as a new stored secret, take effect only after reconnect().
  if (!marketplace_ || builtFor != marketplaceBuiltFor_) {
    marketplace_ = publishedApis();
    marketplaceBuiltFor_ = builtFor;
  }
  return *marketplace_;
}

}  // namespace bw
