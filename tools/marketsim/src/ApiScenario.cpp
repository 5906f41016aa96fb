/*
 * Reads the scenario's "api" JSON object into an ApiScenario, starting from the struct's defaults
 * and overwriting only the keys that are present. Each object level is checked against a fixed key
 * list first, so a misspelt key throws std::invalid_argument prefixed "api: " instead of being
 * ignored. Text and seconds values are type-checked the same way, and fault calls and kinds must
 * come from fixed sets.
 */
#include "ApiScenario.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <set>
#include <stdexcept>

namespace marketsim {

namespace {

// Every parse error goes through here so that all of them share the "api: " prefix.
[[noreturn]] void fail(const std::string& what) { throw std::invalid_argument("api: " + what); }

void checkKeys(const QJsonObject& o, const QStringList& allowed, const std::string& where) {
  for (const QString& key : o.keys())
    if (!allowed.contains(key)) fail(where + "unknown key \"" + key.toStdString() + "\"");
}

std::string text(const QJsonObject& o, const char* key, const std::string& fallback) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return fallback;
  if (!v.isString()) fail(std::string("\"") + key + "\" must be a text");
  return v.toString().toStdString();
}

// Reads a positive number of seconds and returns milliseconds, truncated: 1.5 gives 1500 and
// 0.0004 gives 0. An absent key keeps fallbackMs, which is already in milliseconds.
std::int64_t seconds(const QJsonObject& o, const char* key, std::int64_t fallbackMs) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return fallbackMs;
  if (!v.isDouble() || v.toDouble() <= 0)
    fail(std::string("\"") + key + "\" must be seconds above 0");
  return static_cast<std::int64_t>(v.toDouble() * 1000.0);
}

}  // namespace

ApiScenario parseApiScenario(const QJsonValue& value) {
  ApiScenario api;
  if (value.isUndefined()) return api;
  if (!value.isObject()) fail("must be an object");
  const QJsonObject o = value.toObject();
  checkKeys(
      o,
      {"clients", "tokenLifetime", "refreshTokenLifetime", "codeLifetime", "dateHeader", "faults"},
      "");
  api.tokenLifetimeMs = seconds(o, "tokenLifetime", api.tokenLifetimeMs);
  api.refreshLifetimeMs = seconds(o, "refreshTokenLifetime", api.refreshLifetimeMs);
  api.codeLifetimeMs = seconds(o, "codeLifetime", api.codeLifetimeMs);
  if (o.contains("dateHeader")) {
    if (!o.value("dateHeader").isBool()) fail("\"dateHeader\" must be true or false");
    api.dateHeader = o.value("dateHeader").toBool();
  }
  if (o.contains("clients")) {
    // A present "clients" list replaces the default client instead of adding to it, so an empty
    // list leaves no clients.
    api.clients.clear();
    for (const QJsonValue& c : o.value("clients").toArray()) {
      const QJsonObject client = c.toObject();
      checkKeys(client, {"id", "secret", "ruName", "acceptUrl", "declineUrl", "bidding"},
                "client: ");
      // Each client starts from ApiClient's defaults, so any field it omits keeps its default.
      ApiClient a;
      a.id = text(client, "id", a.id);
      a.secret = text(client, "secret", a.secret);
      a.ruName = text(client, "ruName", a.ruName);
      a.acceptUrl = text(client, "acceptUrl", a.acceptUrl);
      a.declineUrl = text(client, "declineUrl", a.declineUrl);
      if (client.contains("bidding")) a.bidding = client.value("bidding").toBool();
      api.clients.push_back(a);
    }
  }
  static const std::set<std::string> kCalls{
      "",       "token",           "authorize",     "getItemByLegacyId",
      "search", "GetMyeBayBuying", "placeProxyBid", "getBidding"};
  static const std::set<std::string> kKinds{"expiredToken",       "badScope",    "rateLimit",
                                            "noBiddingAccess",    "serverError", "revokedKey",
                                            "revokedRefreshToken"};
  for (const QJsonValue& f : o.value("faults").toArray()) {
    const QJsonObject fault = f.toObject();
    checkKeys(fault, {"call", "kind", "count"}, "fault: ");
    // A missing call or kind reads as empty. The empty call is in kCalls and means every call, but
    // an empty kind is rejected below. count starts at -1, meaning all calls.
    ApiFault a{text(fault, "call", ""), text(fault, "kind", ""), -1};
    if (!kCalls.count(a.call)) fail("fault: no call \"" + a.call + "\"");
    if (!kKinds.count(a.kind)) fail("fault: no kind \"" + a.kind + "\"");
    if (fault.contains("count")) a.count = fault.value("count").toInt();
    api.faults.push_back(a);
  }
  return api;
}

}  // namespace marketsim
