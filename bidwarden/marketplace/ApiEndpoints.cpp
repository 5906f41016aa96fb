/*
 * Builds the URL of every API call, either from the documented hosts of an environment or from one
 * override base. It also lays environment variables over the stored application keys and maps
 * marketplace ids to Trading site numbers.
 */
#include "marketplace/ApiEndpoints.h"

#include <array>
#include <utility>

namespace bw::marketplace {

namespace {

QString withoutTrailingSlash(QString base) {
  while (base.endsWith(u'/')) base.chop(1);
  return base;
}

// A missing reader, an unset variable and a blank one all give an empty string; a set value comes
// back trimmed.
QString variable(const EnvironmentReader& readEnvironment, const char* name) {
  if (!readEnvironment) return QString();
  const QString value = readEnvironment(name);
  return value.trimmed().isEmpty() ? QString() : value.trimmed();
}

}  // namespace

ApiEndpoints ApiEndpoints::forEnvironment(ApiEnvironment environment,
                                          const EnvironmentReader& readEnvironment) {
  // The override takes the place of the environment's hosts, yet the environment is still
  // recorded, so environment() reports it.
  const QString override = variable(readEnvironment, kApiBaseVariable);
  ApiEndpoints endpoints = override.isEmpty() ? ApiEndpoints() : withBase(override);
  endpoints.environment_ = environment;
  if (!override.isEmpty()) return endpoints;
  const bool sandbox = environment == ApiEnvironment::Sandbox;
  endpoints.apiBase_ = sandbox ? QStringLiteral("https://api.sandbox.ebay.com")
                               : QStringLiteral("https://api.ebay.com");
  endpoints.authBase_ = sandbox ? QStringLiteral("https://auth.sandbox.ebay.com")
                                : QStringLiteral("https://auth.ebay.com");
  return endpoints;
}

ApiEndpoints ApiEndpoints::withBase(const QString& base) {
  ApiEndpoints endpoints;
  endpoints.apiBase_ = endpoints.authBase_ = withoutTrailingSlash(base.trimmed());
  // Makes storeName() answer "Custom" whatever the environment is.
  endpoints.overridden_ = true;
  return endpoints;
}

QString ApiEndpoints::storeName() const {
  if (overridden_) return QStringLiteral("Custom");
  return environment_ == ApiEnvironment::Sandbox ? QStringLiteral("Sandbox")
                                                 : QStringLiteral("Production");
}

QString ApiEndpoints::tokenUrl() const {
  return apiBase_ + QStringLiteral("/identity/v1/oauth2/token");
}
QString ApiEndpoints::consentUrl() const { return authBase_ + QStringLiteral("/oauth2/authorize"); }
QString ApiEndpoints::browseUrl(const QString& path) const {
  return apiBase_ + QStringLiteral("/buy/browse/v1") + path;
}
QString ApiEndpoints::offerUrl(const QString& path) const {
  return apiBase_ + QStringLiteral("/buy/offer/v1_beta") + path;
}
QString ApiEndpoints::tradingUrl() const { return apiBase_ + QStringLiteral("/ws/api.dll"); }

// stored is a copy, so the pointers below write only into the returned value. An unset or blank
// variable keeps the stored key.
ApiKeys keysWithEnvironment(ApiKeys stored, const EnvironmentReader& readEnvironment) {
  const std::array<std::pair<const char*, QString*>, 3> keys{{
      {kClientIdVariable, &stored.clientId},
      {kClientSecretVariable, &stored.clientSecret},
      {kRuNameVariable, &stored.ruName},
  }};
  for (const auto& [name, field] : keys) {
    const QString value = variable(readEnvironment, name);
    if (!value.isEmpty()) *field = value;
  }
  return stored;
}

int tradingSiteId(const QString& marketplaceId) {
  static const std::array<std::pair<const char*, int>, 14> kSites{{
      {"EBAY_US", 0},
      {"EBAY_CA", 2},
      {"EBAY_GB", 3},
      {"EBAY_AU", 15},
      {"EBAY_AT", 16},
      {"EBAY_BE", 23},
      {"EBAY_FR", 71},
      {"EBAY_DE", 77},
      {"EBAY_MOTORS_US", 100},
      {"EBAY_IT", 101},
      {"EBAY_NL", 146},
      {"EBAY_ES", 186},
      {"EBAY_CH", 193},
      {"EBAY_IE", 205},
  }};
  // Linear, case-sensitive match on the whole id.
  for (const auto& [id, site] : kSites)
    if (marketplaceId == QLatin1String(id)) return site;
  return -1;
}

}  // namespace bw::marketplace
