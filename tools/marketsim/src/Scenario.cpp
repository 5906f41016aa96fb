/*
 * Turns scenario JSON text into the Scenario, AuctionSpec, Fault and RivalBid values the simulator
 * runs on. Bad input throws std::invalid_argument with a message that begins with where the
 * problem is, such as "auction 123: item number used twice". Objects are first passed through
 * checkKeys, so a misspelled key is an error rather than silently ignored. Each field is then read
 * through text, number, flag, oneOf or choice, which return the given fallback when a key is
 * absent and fail when its JSON type is wrong. parseScenario reads the top-level sections in a
 * fixed order, delegating to auctionFrom, faultFrom and parseApiScenario, while parseFault,
 * parseAuction and parseRivalBid each parse one object.
 */
#include "Scenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <set>
#include <stdexcept>

namespace marketsim {

namespace {

// [[noreturn]] lets text() and kindFrom() end with a call to fail without the compiler demanding a
// return value after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw std::invalid_argument(where + ": " + what);
}

// Only rejects extra keys; a missing key is never an error here, since the field readers decide
// that through their fallbacks.
void checkKeys(const QJsonObject& object, const QStringList& allowed, const std::string& where) {
  for (const QString& key : object.keys())
    if (!allowed.contains(key)) fail(where, "unknown key \"" + key.toStdString() + "\"");
}

// Accepts a JSON number as well as a string and renders it with no decimals, so "item": 123 and
// "item": "123" both read as "123", and 12.6 would become "13". A null or a bool fails.
std::string text(const QJsonObject& o, const char* key, const std::string& where,
                 const std::string& fallback = {}) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return fallback;
  if (v.isString()) return v.toString().toStdString();
  if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0).toStdString();
  fail(where, std::string("\"") + key + "\" must be a text");
}

// An explicit null is not undefined, so it fails instead of taking the fallback.
double number(const QJsonObject& o, const char* key, const std::string& where, double fallback) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return fallback;
  if (!v.isDouble()) fail(where, std::string("\"") + key + "\" must be a number");
  return v.toDouble();
}

bool flag(const QJsonObject& o, const char* key, const std::string& where, bool fallback) {
  const QJsonValue v = o.value(QLatin1String(key));
  if (v.isUndefined()) return fallback;
  if (!v.isBool()) fail(where, std::string("\"") + key + "\" must be true or false");
  return v.toBool();
}

// The fallback goes through the same membership check. In faultFrom the "kind" fallback is "",
// which is not a choice, so a missing kind fails and the key is in effect required.
std::string oneOf(const QJsonObject& o, const char* key, const std::string& where,
                  const std::string& fallback, const std::set<std::string>& choices) {
  std::string value = text(o, key, where, fallback);
  if (!choices.count(value))
    fail(where, std::string("\"") + key + "\" has no form \"" + value + "\"");
  return value;
}

// Rounds to the nearest millisecond; for example, 90 seconds gives 90000 and 0.0004 seconds gives
// 0.
std::int64_t msFromSeconds(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

// Produces rows whose from values rise strictly from 0 and whose steps are all positive.
std::vector<Increment> parseIncrements(const QJsonValue& value, const std::string& where) {
  if (!value.isArray()) fail(where, "\"increments\" must be a list");
  std::vector<Increment> table;
  for (const QJsonValue& row : value.toArray()) {
    // A row that is not an object becomes an empty object, and its fallbacks of -1 and 0 then fail
    // the range check.
    const QJsonObject o = row.toObject();
    checkKeys(o, {"from", "step"}, where + " increments");
    Increment inc{centsFromDouble(number(o, "from", where, -1)),
                  centsFromDouble(number(o, "step", where, 0))};
    if (inc.from < 0 || inc.step <= 0)
      fail(where, "every increment needs \"from\" >= 0 and \"step\" > 0");
    // Equal from values also fail, so no two rows share a start.
    if (!table.empty() && inc.from <= table.back().from) fail(where, "increments must rise");
    table.push_back(inc);
  }
  // Also rejects an empty list.
  if (table.empty() || table.front().from != 0) fail(where, "the increment table must start at 0");
  return table;
}

// "item" is allowed but not read here. parseRivalBid reads it separately, and inside an auction's
// bids list it is ignored.
RivalBid rivalBidFrom(const QJsonObject& o, const std::string& where) {
  checkKeys(o, {"bidder", "max", "quantity", "at", "item"}, where);
  RivalBid bid;
  bid.bidder = text(o, "bidder", where);
  if (bid.bidder.empty()) fail(where, "a bid needs a \"bidder\"");
  bid.max = centsFromDouble(number(o, "max", where, 0));
  if (bid.max <= 0) fail(where, "a bid needs a \"max\" above 0");
  // The cast truncates toward zero, so 2.9 becomes 2 and 0.5 becomes 0, which fails.
  bid.quantity = static_cast<int>(number(o, "quantity", where, 1));
  if (bid.quantity < 1) fail(where, "\"quantity\" must be at least 1");
  bid.atMs = msFromSeconds(number(o, "at", where, 0));
  return bid;
}

// Matches exact, case-sensitive names, which are the same spellings kindName returns, so a kind
// survives a round trip through both functions.
Kind kindFrom(const std::string& name, const std::string& where) {
  static const std::pair<const char*, Kind> kinds[] = {
      {"auction", Kind::Auction}, {"dutch", Kind::Dutch},    {"fixedPrice", Kind::FixedPrice},
      {"store", Kind::Store},     {"motors", Kind::Motors},  {"live", Kind::Live},
      {"private", Kind::Private}, {"invalid", Kind::Invalid}};
  for (const auto& [key, kind] : kinds)
    if (name == key) return kind;
  fail(where, "unknown kind \"" + name + "\"");
}

// outer prefixes errors until the item number is known; after that, where adds the item, giving
// for example "auction 123".
AuctionSpec auctionFrom(const QJsonObject& o, const std::string& outer) {
  checkKeys(o,
            {"item",
             "kind",
             "title",
             "seller",
             "sellerRating",
             "currency",
             "currencyDisplay",
             "usdRate",
             "startPrice",
             "reserve",
             "quantity",
             "endsIn",
             "increments",
             "bids",
             "buyItNow",
             "location",
             "description",
             "showMinimumBid",
             "descriptionAnchor",
             "endedWording",
             "endedSellerForm",
             "bidCountForm",
             "priceLabel",
             "winnersCellForm",
             "blockedAtMakeBid"},
            outer);
  AuctionSpec a;
  a.item = text(o, "item", outer);
  // Only ASCII digits pass. A numeric JSON item passes too, because text() renders it without
  // decimals.
  if (a.item.empty() || a.item.find_first_not_of("0123456789") != std::string::npos)
    fail(outer, "an auction needs a numeric \"item\"");
  const std::string where = outer + " " + a.item;
  // The item number is validated first so that every later error message can name the item.
  a.kind = kindFrom(text(o, "kind", where, "auction"), where);
  a.title = text(o, "title", where, "Item " + a.item);
  a.seller = text(o, "seller", where, "seller_" + a.item);
  a.sellerRating = static_cast<int>(number(o, "sellerRating", where, 42));
  a.currency = oneOf(o, "currency", where, "USD",
                     {"USD", "CHF", "C $", "GBP", "DM", "AU $", "NLG", "ITL", "FRF", "JPY", "EUR"});
  a.currencyDisplay = text(o, "currencyDisplay", where);
  a.usdRate = number(o, "usdRate", where, 0);
  a.startPrice = centsFromDouble(number(o, "startPrice", where, 1.0));
  if (a.startPrice <= 0) fail(where, "\"startPrice\" must be above 0");
  a.reserve = centsFromDouble(number(o, "reserve", where, 0));
  a.quantity = static_cast<int>(number(o, "quantity", where, 1));
  if (a.quantity < 1) fail(where, "\"quantity\" must be at least 1");
  if (a.kind == Kind::Dutch && a.quantity < 2)
    fail(where, "a dutch auction needs a \"quantity\" of 2 or more");
  // Every kind except invalid must state an end time; for invalid, a missing endsIn reads as 0.
  if (!o.contains("endsIn") && a.kind != Kind::Invalid)
    fail(where, "\"endsIn\" (seconds after start) is missing");
  a.endsInMs = msFromSeconds(number(o, "endsIn", where, 0));
  // The auction's table is only replaced when given; otherwise a.increments keeps its
  // default-constructed value.
  if (o.contains("increments")) a.increments = parseIncrements(o.value("increments"), where);
  if (o.contains("bids")) {
    if (!o.value("bids").isArray()) fail(where, "\"bids\" must be a list");
    for (const QJsonValue& bid : o.value("bids").toArray())
      a.bids.push_back(rivalBidFrom(bid.toObject(), where));
  }
  if (o.contains("buyItNow")) {
    // A buyItNow that is not an object reads as empty and then fails for its missing price.
    const QJsonObject b = o.value("buyItNow").toObject();
    checkKeys(b, {"price", "buyer", "at"}, where + " buyItNow");
    // The trailing 0 is atMs, which the next line fills from "at".
    BuyItNow bin{centsFromDouble(number(b, "price", where, 0)), text(b, "buyer", where), 0};
    bin.atMs = msFromSeconds(number(b, "at", where, 0));
    if (bin.price <= 0) fail(where, "\"buyItNow\" needs a \"price\"");
    a.buyItNow = bin;
  }
  // Passing a.location as the fallback keeps the AuctionSpec default when the key is absent.
  a.location = text(o, "location", where, a.location);
  a.description = text(o, "description", where);
  a.showMinimumBid = flag(o, "showMinimumBid", where, true);
  // Each of these fields picks one of a fixed set of page wordings or layouts. The argument after
  // where is the default, and any string outside the set fails.
  a.descriptionAnchor = oneOf(o, "descriptionAnchor", where, "name", {"name", "bold", "none"});
  a.endedWording = oneOf(o, "endedWording", where, "Auction has ended.",
                         {"Auction has ended.", "Item has ended.", "Auction Ended",
                          "This auction has ended.", "Bidding is closed for this item."});
  a.endedSellerForm =
      oneOf(o, "endedSellerForm", where, "feedback", {"feedback", "rating", "listed"});
  a.bidCountForm = oneOf(o, "bidCountForm", where, "table", {"table", "script"});
  a.priceLabel = oneOf(o, "priceLabel", where, "Currently", {"Currently", "Current bid"});
  a.winnersCellForm = oneOf(o, "winnersCellForm", where, "A", {"A", "B"});
  a.blockedAtMakeBid = flag(o, "blockedAtMakeBid", where, false);
  return a;
}

// Every public parse function goes through here, so a syntax error and a top-level array or scalar
// are reported the same way, a syntax error with Qt's offset into the text.
QJsonObject objectOf(const std::string& json, const std::string& what) {
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  if (error.error != QJsonParseError::NoError)
    fail(what, "not valid JSON at offset " + std::to_string(error.offset) + ": " +
                   error.errorString().toStdString());
  if (!doc.isObject()) fail(what, "must be a JSON object");
  return doc.object();
}

// Reads a 1-based option number. The cast truncates before the range check, so 1.7 counts as 1.
int choice(const QJsonObject& o, const char* key, const std::string& where, int fallback,
           int count) {
  const int value = static_cast<int>(number(o, key, where, fallback));
  if (value < 1 || value > count)
    fail(where, std::string("\"") + key + "\" must be 1 to " + std::to_string(count));
  return value;
}

// Errors are prefixed "fault" without an index, whether the fault comes from the scenario list or
// from parseFault.
Fault faultFrom(const QJsonObject& f) {
  checkKeys(f, {"match", "method", "kind", "delayMs", "count", "location", "status"}, "fault");
  Fault fault;
  fault.match = text(f, "match", "fault");
  fault.method = text(f, "method", "fault");
  fault.kind = oneOf(f, "kind", "fault", "",
                     {"empty", "drop", "half", "slow", "firewall", "hold", "redirect", "endless"});
  // kind is read before delayMs because the delayMs fallback depends on it: 5000 for slow and 0
  // for every other kind.
  fault.delayMs = static_cast<int>(number(f, "delayMs", "fault", fault.kind == "slow" ? 5000 : 0));
  fault.count = static_cast<int>(number(f, "count", "fault", -1));
  fault.location = text(f, "location", "fault");
  // status defaults to 307 and must be 300 to 399 for every kind, not only redirect.
  fault.status = static_cast<int>(number(f, "status", "fault", 307));
  if (fault.kind == "redirect" && fault.location.empty())
    fail("fault", "a redirect needs a \"location\"");
  if (fault.status < 300 || fault.status > 399) fail("fault", "\"status\" must be 300 to 399");
  if (fault.delayMs < 0) fail("fault", "\"delayMs\" must be 0 or more");
  return fault;
}

}  // namespace

// Rows rise strictly from 0 with positive steps, so the table meets the same rules parseIncrements
// enforces.
std::vector<Increment> standardIncrements() {
  return {{0, 5},       {100, 25},     {500, 50},      {2500, 100},    {10000, 250},
          {25000, 500}, {50000, 1000}, {100000, 2500}, {250000, 5000}, {500000, 10000}};
}

// Every enumerator has a case; the return after the switch is reached only for a value outside the
// enumeration.
std::string kindName(Kind kind) {
  switch (kind) {
    case Kind::Auction: return "auction";
    case Kind::Dutch: return "dutch";
    case Kind::FixedPrice: return "fixedPrice";
    case Kind::Store: return "store";
    case Kind::Motors: return "motors";
    case Kind::Live: return "live";
    case Kind::Private: return "private";
    case Kind::Invalid: return "invalid";
  }
  return "auction";
}

// Sections are optional. A missing or non-object section reads as an empty object, whose fields
// take their defaults, and a missing list reads as no entries. The exception is api, whose raw
// value is handed to parseApiScenario.
Scenario parseScenario(const std::string& json) {
  const std::string where = "scenario";
  const QJsonObject o = objectOf(json, where);
  // "comment" is accepted and never read.
  checkKeys(o,
            {"clockOffset", "timePage", "bidPages", "increments", "auctions", "accounts", "latency",
             "faults", "update", "comment", "api"},
            where);
  Scenario s;
  s.clockOffsetMs = msFromSeconds(number(o, "clockOffset", where, 0));
  const QJsonObject timePage = o.value("timePage").toObject();
  checkKeys(timePage, {"marker", "dateForm", "shift", "delayMs"}, "timePage");
  s.timeMarker = choice(timePage, "marker", "timePage", 1, 2);
  s.timeDateForm = oneOf(timePage, "dateForm", "timePage", "short", {"short", "long"});
  s.timeShiftMs = msFromSeconds(number(timePage, "shift", "timePage", 0));
  s.timeDelayMs = static_cast<int>(number(timePage, "delayMs", "timePage", 0));
  if (s.timeDelayMs < 0) fail("timePage", "\"delayMs\" must be 0 or more");
  const QJsonObject bidPages = o.value("bidPages").toObject();
  checkKeys(bidPages, {"keyForm", "confirmWording", "highBidderWording", "reserveWording"},
            "bidPages");
  s.keyForm = choice(bidPages, "keyForm", "bidPages", 1, 2);
  s.confirmWording = choice(bidPages, "confirmWording", "bidPages", 1, 2);
  s.highBidderWording = choice(bidPages, "highBidderWording", "bidPages", 1, 2);
  s.reserveWording = choice(bidPages, "reserveWording", "bidPages", 1, 2);
  // A top-level increments list replaces the whole standard table rather than merging with it.
  s.increments = o.contains("increments") ? parseIncrements(o.value("increments"), where)
                                          : standardIncrements();

  // Item numbers are compared after text() has converted them, so 123 and "123" count as the same
  // item.
  std::set<std::string> items;
  for (const QJsonValue& value : o.value("auctions").toArray()) {
    AuctionSpec a = auctionFrom(value.toObject(), "auction");
    if (!items.insert(a.item).second) fail("auction " + a.item, "item number used twice");
    s.auctions.push_back(std::move(a));
  }
  for (const QJsonValue& value : o.value("accounts").toArray()) {
    const QJsonObject a = value.toObject();
    checkKeys(a, {"id", "password", "registered", "blockedBy", "watching"}, "account");
    Account account;
    account.id = text(a, "id", "account");
    if (account.id.empty()) fail("account", "an account needs an \"id\"");
    account.password = text(a, "password", "account " + account.id);
    // registered defaults to true when the key is absent.
    account.registered = flag(a, "registered", "account " + account.id, true);
    // Entries are read with toString, so unlike watching, a numeric entry here does not become its
    // digits.
    for (const QJsonValue& seller : a.value("blockedBy").toArray())
      account.blockedBy.push_back(seller.toString().toStdString());
    // watching accepts numbers as well as strings, formatting numbers without decimals as text()
    // does.
    for (const QJsonValue& item : a.value("watching").toArray())
      account.watching.push_back(item.isDouble()
                                     ? QString::number(item.toDouble(), 'f', 0).toStdString()
                                     : item.toString().toStdString());
    s.accounts.push_back(std::move(account));
  }
  for (const QJsonValue& value : o.value("latency").toArray()) {
    const QJsonObject l = value.toObject();
    checkKeys(l, {"match", "ms", "jitter"}, "latency");
    const int ms = static_cast<int>(number(l, "ms", "latency", 0));
    const int jitter = static_cast<int>(number(l, "jitter", "latency", 0));
    // jitter may not exceed ms, so ms 200 with jitter 250 is rejected. This check throws directly,
    // so its message names no match.
    if (ms < 0 || jitter < 0 || jitter > ms)
      throw std::invalid_argument("latency: ms and jitter must be 0 or more, jitter at most ms");
    s.latency.push_back({text(l, "match", "latency"), ms, jitter});
  }
  for (const QJsonValue& value : o.value("faults").toArray())
    s.faults.push_back(faultFrom(value.toObject()));
  s.api = parseApiScenario(o.value("api"));
  const QJsonObject update = o.value("update").toObject();
  checkKeys(update, {"currentVersion", "earliestCompatible", "upgradeInstructions", "ini"},
            "update");
  // The fallbacks are the Scenario's own defaults, so a missing key leaves them unchanged.
  s.currentVersion = text(update, "currentVersion", "update", s.currentVersion);
  s.earliestCompatible = text(update, "earliestCompatible", "update", s.earliestCompatible);
  s.upgradeInstructions = text(update, "upgradeInstructions", "update",
                               "This version of Bid Warden is too old to be updated directly.\r\n"
                               "Remove it, then install the newest version.\r\n");
  // Each ini section becomes a list of key and value pairs in QJsonObject's sorted key order, not
  // file order. Values are read with toString, so a non-string value becomes empty.
  const QJsonObject ini = update.value("ini").toObject();
  for (auto section = ini.begin(); section != ini.end(); ++section) {
    std::vector<std::pair<std::string, std::string>> keys;
    const QJsonObject entries = section.value().toObject();
    for (auto key = entries.begin(); key != entries.end(); ++key)
      keys.emplace_back(key.key().toStdString(), key.value().toString().toStdString());
    s.extraIni.emplace_back(section.key().toStdString(), std::move(keys));
  }
  return s;
}

// These single-object entry points share the helpers above, so they enforce the same rules as the
// matching part of parseScenario.
Fault parseFault(const std::string& json) { return faultFrom(objectOf(json, "fault")); }

AuctionSpec parseAuction(const std::string& json) {
  return auctionFrom(objectOf(json, "auction"), "auction");
}

// item is an out-parameter, set before rivalBidFrom runs, so it is already filled if that call
// throws.
RivalBid parseRivalBid(const std::string& json, std::string& item) {
  const QJsonObject o = objectOf(json, "bid");
  item = text(o, "item", "bid");
  if (item.empty()) fail("bid", "a bid needs an \"item\"");
  return rivalBidFrom(o, "bid");
}

}  // namespace marketsim
