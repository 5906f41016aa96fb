/*
 * Simulates an auction marketplace behind one mutex. Market owns the auctions, accounts, sessions,
 * confirmation keys and request log, and its request and control methods lock mutex_ before
 * touching them. Market time is the machine clock plus the scenario's clock offset. handle,
 * placeBid, standing and addRivalBid first call advanceLocked, which replays scheduled rival bids
 * and Buy It Now purchases that are due. Every bid goes through tryBid, which recomputes the
 * Standing from all placed bids. A request is recorded by admit, answered by handle through the
 * API, ISAPI, page or update routes, and completed in the log by finish.
 */
#include "Market.h"

#include "PacificTime.h"
#include "Pages.h"
#include "Wave.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace marketsim {

namespace {

// Sentinel for "no event scheduled". It compares above every real time, so std::min in
// advanceAuction picks whichever event exists.
constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

// Wraps a page as an answer with the given status and log outcome. The UTF-8 page text is
// converted to Windows-1252 before sending.
HttpAnswer html(const std::string& page, const std::string& outcome, int status = 200) {
  HttpAnswer answer;
  answer.status = status;
  answer.body = utf8ToCp1252(page);
  answer.outcome = outcome;
  return answer;
}

// Turns text into six lowercase hex digits using a 32-bit xor-then-multiply hash over the bytes.
// Only the low 24 bits are written, lowest nibble first. The same text always yields the same
// digits, so the counters placed in front are what make keys and tokens distinct.
std::string shortHash(const std::string& text) {
  unsigned hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 6; ++i) out += hex[(hash >> (4 * i)) & 15];
  return out;
}

std::string value(const FormValues& form, const std::string& key) {
  const auto it = form.find(key);
  return it == form.end() ? std::string() : it->second;
}

// Accepts only a plain run of up to nine digits after trimming; anything else, including a sign,
// gives fallback. "12" gives 12, while "-3" and "1234567890" give fallback. Nine digits always fit
// an int, so std::stoi cannot throw here.
int wholeNumber(const std::string& text, int fallback) {
  const std::string t = trim(text);
  if (t.empty() || t.size() > 9 || t.find_first_not_of("0123456789") != std::string::npos)
    return fallback;
  return std::stoi(t);
}

// The command of an ISAPI request: MfcISAPICommand wins, else the first word of the query.
std::string commandOf(const std::string& query, const FormValues& form) {
  const std::string named = value(form, "MfcISAPICommand");
  if (!named.empty()) return named;
  // Example: query "ViewItem&item=5" gives "ViewItem", and "item=5&x=1" gives "item", the key of
  // the first pair.
  const std::string first = query.substr(0, query.find('&'));
  return first.substr(0, first.find('='));
}

// Query and body pairs are merged into one form, so the handlers read fields the same way for GET
// and POST.
FormValues formOf(const HttpRequest& request) {
  FormValues form = parseForm(request.query);
  for (auto& [key, val] : parseForm(request.body)) form.emplace(key, val);
  return form;
}

// Compares a path that is already lowercased, so callers must pass lower(request.path). isapi
// later detects the motors form by its prefix.
bool isIsapiPath(const std::string& lowerPath) {
  return lowerPath == "/ws/ebayisapi.dll" || lowerPath == "/aw-cgi/ebayisapi.dll" ||
         lowerPath == "/ebaymotors/aw-cgi/ebayisapi.dll";
}

// Hides each password before the body is logged. A "pass=" key at the start or right after '&' has
// its value, up to the next '&' or the end, replaced by "***". "user=a&pass=xy&b=1" becomes
// "user=a&pass=***&b=1". "bypass=1" is left alone because its "pass=" follows a letter.
std::string maskPasswords(const std::string& body) {
  std::string out = body;
  std::size_t pos = 0;
  while ((pos = out.find("pass=", pos)) != std::string::npos) {
    if (pos > 0 && out[pos - 1] != '&') {
      pos += 5;
      continue;
    }
    const std::size_t end = out.find('&', pos);
    out.replace(pos + 5, (end == std::string::npos ? out.size() : end) - pos - 5, "***");
    // Skips past "pass=***" so the search resumes after the replacement.
    pos += 8;
  }
  return out;
}

// seq and times are stored as JSON doubles because QJsonObject holds numbers as double.
QJsonObject entryJson(const RequestLogEntry& e) {
  return QJsonObject{{"seq", static_cast<double>(e.seq)},
                     {"arrivalMs", static_cast<double>(e.arrivalMs)},
                     {"arrival", QString::fromStdString(e.arrivalText)},
                     {"method", QString::fromStdString(e.method)},
                     {"target", QString::fromStdString(e.target)},
                     {"body", QString::fromStdString(e.body)},
                     {"command", QString::fromStdString(e.command)},
                     {"item", QString::fromStdString(e.item)},
                     {"outcome", QString::fromStdString(e.outcome)},
                     {"fault", QString::fromStdString(e.fault)}};
}

// Converts cents to currency units for JSON, so 1550 becomes 15.5.
double money(Cents cents) { return static_cast<double>(cents) / 100.0; }

}  // namespace

// Uses the step of the last row, in table order, whose from is at or below price, so rows must be
// in ascending from. A price below every row still gets the first row's step, and an empty table
// gives 1 cent. With rows {0: 25, 100: 50}, price 99 gives 25 and price 100 gives 50.
Cents incrementAt(const std::vector<Increment>& table, Cents price) {
  Cents step = table.empty() ? 1 : table.front().step;
  for (const Increment& row : table)
    if (row.from <= price) step = row.step;
  return step;
}

// Derives price, next minimum bid, high bidder and winners from the full bid list on every call.
// Replaying the same bids therefore always gives the same standing, and nothing carries over
// between calls.
Standing computeStanding(const AuctionSpec& spec, const std::vector<Increment>& table,
                         const std::vector<PlacedBid>& bids) {
  Standing st;
  st.bidCount = static_cast<int>(bids.size());
  // Fixed-price and store listings sell at startPrice. bidCount becomes the number of units sold,
  // which tryBid compares with spec.quantity to detect a sell-out.
  if (spec.kind == Kind::FixedPrice || spec.kind == Kind::Store) {
    st.bidCount = 0;
    for (const PlacedBid& bid : bids) st.bidCount += bid.quantity;  // units bought
    st.price = st.minimumBid = spec.startPrice;
    return st;
  }

  // Each bidder's highest maximum, dated by the bid that set it.
  std::vector<PlacedBid> best;
  // Keeps one entry per bidder. A later bid replaces it only when its max is strictly higher, so
  // an equal re-bid keeps the earlier time and its tie priority.
  for (const PlacedBid& bid : bids) {
    auto it = std::find_if(best.begin(), best.end(),
                           [&](const PlacedBid& b) { return b.bidder == bid.bidder; });
    if (it == best.end()) best.push_back(bid);
    else if (bid.max > it->max) *it = bid;
  }
  // Highest max first; equal maxes rank by earlier atMs, so the first bidder to reach an amount
  // leads.
  std::stable_sort(best.begin(), best.end(), [](const PlacedBid& a, const PlacedBid& b) {
    return a.max != b.max ? a.max > b.max : a.atMs < b.atMs;
  });

  st.price = spec.startPrice;
  st.minimumBid = spec.startPrice;
  // With no reserve, the reserve counts as met. With a reserve, it stays unmet until the top max
  // reaches it.
  st.reserveMet = spec.reserve == 0;
  if (best.empty()) return st;
  st.highBidder = best.front().bidder;
  st.highMax = best.front().max;

  // Dutch auctions fill the quantity from the highest maxes down, and each bidder takes only what
  // remains. Example: 3 units, with maxes 500 for 2 and 400 for 2. The first bidder wins 2 and the
  // second wins 1, and since demand 4 reaches 3, the price becomes 400. While demand is below the
  // quantity, the price stays at startPrice.
  if (spec.kind == Kind::Dutch) {
    int remaining = spec.quantity, demand = 0;
    for (const PlacedBid& bid : best) {
      demand += bid.quantity;
      const int take = std::min(bid.quantity, remaining);
      if (take > 0) st.winners.push_back({bid.bidder, bid.max, take});
      remaining -= take;
    }
    if (demand >= spec.quantity) {
      st.price = st.winners.back().max;  // every winner pays the lowest winning bid
      st.minimumBid = st.price + incrementAt(table, st.price);
    }
    return st;
  }

  // Second-price rule: the leader pays one increment over the runner-up, capped at its own max,
  // and a tie pays the tied amount. Example with start 1000, a 50-cent step and maxes 2000 and
  // 1500: the price is 1550 and the minimum bid is 1600.
  if (best.size() > 1) {
    const Cents second = best[1].max;
    st.price =
        best[0].max == second ? second : std::min(best[0].max, second + incrementAt(table, second));
    st.price = std::max(st.price, spec.startPrice);
  }
  // A met reserve lifts the price to at least the reserve, so with reserve 1800 the example above
  // shows 1800 instead of 1550. A lone bidder otherwise stays at startPrice.
  if (spec.reserve > 0 && best[0].max >= spec.reserve) {
    st.reserveMet = true;
    st.price = std::max(st.price, spec.reserve);
  }
  st.minimumBid = st.price + incrementAt(table, st.price);
  return st;
}

Market::Market(Scenario scenario, const MachineClock& clock)
    : scenario_(std::move(scenario)), clock_(clock) {
  // The start is market time rounded down to a whole second. Scenario end times and rival bid
  // times are offsets from it.
  startMs_ = (clock_.nowMs() + scenario_.clockOffsetMs) / 1000 * 1000;
  for (const AuctionSpec& spec : scenario_.auctions) auctions_.push_back(makeState(spec, startMs_));
  // Rival bids and purchases already due at construction are applied right away.
  advanceLocked(nowLocked());
}

// Turns a spec into live state anchored at originMs. The end time, rival bid times and the Buy It
// Now time all shift by originMs. An auction without its own increments uses the scenario's table.
AuctionState Market::makeState(AuctionSpec spec, std::int64_t originMs) const {
  AuctionState a;
  a.spec = std::move(spec);
  a.endMs = originMs + a.spec.endsInMs;
  a.table = a.spec.increments.empty() ? scenario_.increments : a.spec.increments;
  for (RivalBid bid : a.spec.bids) {
    bid.atMs += originMs;
    a.pending.push_back(bid);
  }
  // Pending bids must stay sorted by time because advanceAuction only looks at the front.
  // stable_sort keeps bids with equal times in scenario order.
  std::stable_sort(a.pending.begin(), a.pending.end(),
                   [](const RivalBid& x, const RivalBid& y) { return x.atMs < y.atMs; });
  if (a.spec.buyItNow) a.spec.buyItNow->atMs += originMs;
  a.standing = computeStanding(a.spec, a.table, a.bids);
  return a;
}

// Callers must hold mutex_, because setClockOffsetMs can change scenario_.clockOffsetMs.
std::int64_t Market::nowLocked() const { return clock_.nowMs() + scenario_.clockOffsetMs; }

std::int64_t Market::marketNowMs() const {
  std::lock_guard lock(mutex_);
  return nowLocked();
}

void Market::advanceLocked(std::int64_t now) {
  for (AuctionState& a : auctions_) advanceAuction(a, now);
}

// Applies due events in time order until the next one lies after now. When a purchase and a bid
// share a time, the purchase goes first. A purchase is due only when a buyer is named, it has not
// happened yet and it falls before the end. It ends the auction at its own time, so pending bids
// after it are refused as after the end.
void Market::advanceAuction(AuctionState& a, std::int64_t now) {
  for (;;) {
    const std::int64_t bidAt = a.pending.empty() ? kNever : a.pending.front().atMs;
    const auto& bin = a.spec.buyItNow;
    const bool binDue = bin && !bin->buyer.empty() && !a.purchased && bin->atMs < a.endMs;
    const std::int64_t binAt = binDue ? bin->atMs : kNever;
    const std::int64_t next = std::min(bidAt, binAt);
    if (next == kNever || next > now) return;
    if (binAt <= bidAt) {
      // Setting purchased makes binDue false on the next pass, so the purchase is applied only
      // once.
      a.purchased = true;
      a.buyer = bin->buyer;
      a.endMs = binAt;
      a.standing.price = bin->price;
      a.standing.highBidder = bin->buyer;
      a.standing.minimumBid = 0;
      continue;
    }
    // The bid leaves the queue whatever the outcome. A refusal is kept as a readable line that
    // stateJson reports.
    const RivalBid bid = a.pending.front();
    a.pending.erase(a.pending.begin());
    const BidResult result = tryBid(a, bid.bidder, bid.max, bid.quantity, bid.atMs);
    if (result != BidResult::Accepted)
      a.refused.push_back(bid.bidder + " " + plainMoney(bid.max) + " at " + marketTime(bid.atMs) +
                          (result == BidResult::Ended ? ": after the end" : ": below the minimum"));
  }
}

// Checks a bid against the current state at time at, then records it and recomputes the standing.
// Bids at or after endMs, or on an Invalid item, are Ended. For fixed price the quantity must fit
// the units left; for auctions max must reach the current minimum bid.
BidResult Market::tryBid(AuctionState& a, const std::string& bidder, Cents max, int quantity,
                         std::int64_t at) {
  if (at >= a.endMs || a.spec.kind == Kind::Invalid) return BidResult::Ended;
  if (isFixedPrice(a.spec)) {
    if (quantity > a.spec.quantity - a.standing.bidCount) return BidResult::BelowMinimum;
  } else if (max < a.standing.minimumBid) {
    return BidResult::BelowMinimum;
  }
  // Ordinary auctions count every bid as one unit. The stored quantity is also kept between 1 and
  // the listing quantity.
  if (a.spec.kind != Kind::Dutch && !isFixedPrice(a.spec)) quantity = 1;
  a.bids.push_back({bidder, max, std::clamp(quantity, 1, a.spec.quantity), at});
  a.standing = computeStanding(a.spec, a.table, a.bids);
  // Selling the last unit moves the end to at + 1, just after the sale, so the sale itself still
  // falls before the end.
  if (isFixedPrice(a.spec) && a.standing.bidCount >= a.spec.quantity) a.endMs = at + 1;  // sold out
  return BidResult::Accepted;
}

// Matches the trimmed item number exactly, unlike accounts, which match without case.
AuctionState* Market::find(const std::string& item) {
  const std::string wanted = trim(item);
  for (AuctionState& a : auctions_)
    if (a.spec.item == wanted) return &a;
  return nullptr;
}

const Account* Market::account(const std::string& id) const {
  for (const Account& a : scenario_.accounts)
    if (equalsNoCase(a.id, id)) return &a;
  return nullptr;
}

// Reads the simsession value up to the next ';' or the end and looks it up in sessions_. A missing
// cookie or unknown token gives an empty user, which callers treat as signed out.
std::string Market::sessionUser(const std::string& cookie) const {
  const std::string name = "simsession=";
  std::size_t pos = cookie.find(name);
  if (pos == std::string::npos) return "";
  pos += name.size();
  const std::string token = cookie.substr(pos, cookie.find(';', pos) - pos);
  const auto it = sessions_.find(token);
  return it == sessions_.end() ? "" : it->second;
}

// An unknown item is reported as Ended, the same as a closed auction.
BidResult Market::placeBid(const std::string& item, const std::string& bidder, Cents max,
                           int quantity) {
  std::lock_guard lock(mutex_);
  const std::int64_t now = nowLocked();
  advanceLocked(now);
  AuctionState* a = find(item);
  if (!a) return BidResult::Ended;
  return tryBid(*a, bidder, max, quantity, now);
}

std::optional<Standing> Market::standing(const std::string& item) {
  std::lock_guard lock(mutex_);
  advanceLocked(nowLocked());
  const AuctionState* a = find(item);
  if (!a) return std::nullopt;
  return a->standing;
}

// Logs a request as it arrives and decides its fault and latency. The body is logged with
// passwords masked, but faults and latencies match against the raw target and body.
Admission Market::admit(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  Admission admission;
  admission.seq = nextSeq_++;
  RequestLogEntry entry;
  entry.seq = admission.seq;
  entry.arrivalMs = nowLocked();
  entry.arrivalText = logDateTime(pacificTime(entry.arrivalMs));
  entry.method = request.method;
  entry.target = request.path + (request.query.empty() ? "" : "?" + request.query);
  entry.body = maskPasswords(request.body);
  const FormValues form = formOf(request);
  if (isIsapiPath(lower(request.path))) entry.command = commandOf(request.query, form);
  entry.item = value(form, "item");
  // The first fault whose method (empty: any) and match string fit is used. A count of 0 is spent.
  // A positive count drops by one per hit, so a count of 2 fires twice. A negative count never
  // runs out.
  for (Fault& fault : scenario_.faults) {
    if (fault.count == 0) continue;
    if (!fault.method.empty() && !equalsNoCase(fault.method, request.method)) continue;
    if (entry.target.find(fault.match) == std::string::npos &&
        request.body.find(fault.match) == std::string::npos)
      continue;
    if (fault.count > 0) --fault.count;
    admission.fault = fault;
    entry.fault = fault.kind;
    break;
  }
  // Only the first matching latency applies. With jitter j, the delay moves by a uniform whole
  // number in [-j, j].
  for (const Latency& latency : scenario_.latency)
    if (entry.target.find(latency.match) != std::string::npos ||
        request.body.find(latency.match) != std::string::npos) {
      admission.latencyMs = latency.ms;
      if (latency.jitterMs > 0)
        admission.latencyMs +=
            std::uniform_int_distribution<int>(-latency.jitterMs, latency.jitterMs)(jitter_);
      break;
    }
  log_.push_back(std::move(entry));
  return admission;
}

// Restamps a logged request's arrival with the current market time. This method and finish both
// find the entry at seq - 1, which holds when sequence numbers start at 1 and each admit appends
// one entry. Other seqs are ignored.
void Market::arrived(std::int64_t seq) {
  std::lock_guard lock(mutex_);
  if (seq < 1 || seq > static_cast<std::int64_t>(log_.size())) return;
  RequestLogEntry& entry = log_[static_cast<std::size_t>(seq - 1)];
  entry.arrivalMs = nowLocked();
  entry.arrivalText = logDateTime(pacificTime(entry.arrivalMs));
}

// Completes the log entry with the answer's outcome. The answer's command and item replace the
// ones admit derived only when they are set, and a non-empty fault overrides the admitted one.
void Market::finish(std::int64_t seq, const HttpAnswer& answer, const std::string& fault) {
  std::lock_guard lock(mutex_);
  if (seq < 1 || seq > static_cast<std::int64_t>(log_.size())) return;
  RequestLogEntry& entry = log_[static_cast<std::size_t>(seq - 1)];
  if (!answer.command.empty()) entry.command = answer.command;
  if (!answer.item.empty()) entry.item = answer.item;
  entry.outcome = answer.outcome;
  if (!fault.empty()) entry.fault = fault;
}

std::vector<RequestLogEntry> Market::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

namespace {
// The pages' links point back at the address the client used.
std::string baseAddressOf(const HttpRequest& request) {
  // Without a Host header, links fall back to the loopback address.
  return "http://" + (request.host.empty() ? std::string("127.0.0.1") : request.host);
}
}  // namespace

// Routes in order: API paths, then ISAPI commands, then the home and search pages, then
// updateServer, then a 404 page. Auctions are advanced first, so every page sees the events due by
// now.
HttpAnswer Market::handle(const HttpRequest& request) {
  std::lock_guard lock(mutex_);
  advanceLocked(nowLocked());
  const std::string base = baseAddressOf(request);
  const std::string path = lower(request.path);
  if (isApiPath(path)) return api(request);
  const FormValues form = formOf(request);
  if (isIsapiPath(path)) {
    // Fills in the command and item for finish to log; the item defaults to the form's, trimmed.
    HttpAnswer answer = isapi(request, commandOf(request.query, form), form);
    answer.command = commandOf(request.query, form);
    if (answer.item.empty()) answer.item = trim(value(form, "item"));
    return answer;
  }
  PageContext ctx{base, nowLocked(), &scenario_};
  if (path == "/") {
    std::vector<const AuctionState*> open;
    for (const AuctionState& a : auctions_)
      if (a.spec.kind != Kind::Invalid && !isEnded(a, ctx.nowMs)) open.push_back(&a);
    return html(homePage(ctx, open), "home");
  }
  if (path == "/search/items/basicsearch.html") return html(searchPage(ctx), "search");
  // updateServer marks an unknown path with status 404, which falls through to the not-found page.
  if (HttpAnswer update = updateServer(base, path); update.status != 404) return update;
  return html(notFoundPage(request.path), "not-found", 404);
}

// Serves the update files. The INI starts from built-in Application and URLs sections whose links
// use the client's address. Scenario extraIni entries then override keys or add keys and sections,
// comparing names without case. Lines end in CRLF, a blank line follows each section, and the text
// is sent in Windows-1252.
HttpAnswer Market::updateServer(const std::string& base, const std::string& path) {
  HttpAnswer answer;
  if (path == "/bidwarden.ini") {
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> sections =
        {{"Application",
          {{"CurrentVersion", scenario_.currentVersion},
           {"EarliestCompatible", scenario_.earliestCompatible}}},
         {"URLs",
          {{"IniFile", base + "/BidWarden.ini"},
           {"HelpURL", base + "/help"},
           {"UpgradeInstructions", base + "/UpgradeInstructions.txt"},
           {"Wave", base + "/"}}}};
    // Named pairs rather than structured bindings: clang 14 does not let a
    // lambda capture a binding.
    for (const auto& extraSection : scenario_.extraIni) {
      const auto& name = extraSection.first;
      auto section = std::find_if(sections.begin(), sections.end(),
                                  [&](const auto& s) { return equalsNoCase(s.first, name); });
      // An unknown section is appended after the built-in ones.
      if (section == sections.end()) section = sections.insert(sections.end(), {name, {}});
      for (const auto& extraKey : extraSection.second) {
        const auto& key = extraKey.first;
        auto existing = std::find_if(section->second.begin(), section->second.end(),
                                     [&](const auto& k) { return equalsNoCase(k.first, key); });
        if (existing != section->second.end()) existing->second = extraKey.second;
        else section->second.emplace_back(key, extraKey.second);
      }
    }
    std::string ini;
    for (const auto& [name, keys] : sections) {
      ini += "[" + name + "]\r\n";
      for (const auto& [key, val] : keys) ini += key + "=" + val + "\r\n";
      ini += "\r\n";
    }
    answer.body = utf8ToCp1252(ini);
    answer.contentType = "text/plain; charset=windows-1252";
    answer.outcome = "ini";
  } else if (path == "/upgradeinstructions.txt") {
    answer.body = utf8ToCp1252(scenario_.upgradeInstructions);
    answer.contentType = "text/plain; charset=windows-1252";
    answer.outcome = "upgrade-instructions";
  } else if (path == "/help") {
    PageContext ctx{base, nowLocked(), &scenario_};
    return html(helpPage(ctx), "help");
  } else if (path == "/alert.wav" || path == "/woohoo.wav") {
    answer.body = path == "/alert.wav" ? alertWave() : woohooWave();
    answer.contentType = "audio/wav";
    answer.outcome = "sound";
  } else {
    answer.status = 404;
  }
  return answer;
}

// Dispatches on the lowercased command, so any letter case works. Item pages answer "invalid" for
// unknown or Invalid items, and unknown commands get a 404 page.
HttpAnswer Market::isapi(const HttpRequest& request, const std::string& command,
                         const FormValues& form) {
  const std::string base = baseAddressOf(request);
  PageContext ctx{base, nowLocked(), &scenario_};
  const std::string c = lower(command);
  // Requests under the motors prefix keep their confirmation form on that prefix.
  const bool motorsPath = lower(request.path).rfind("/ebaymotors/", 0) == 0;
  const std::string item = trim(value(form, "item"));
  AuctionState* a = find(item);
  const bool valid = a && a->spec.kind != Kind::Invalid;

  if (c == "viewitem") {
    if (!valid) return html(invalidItemPage(ctx, item), "invalid");
    return html(itemPage(ctx, *a), isEnded(*a, ctx.nowMs) ? "ended" : "running");
  }
  if (c == "viewbidsdutchhighbidder") {
    if (!valid) return html(invalidItemPage(ctx, item), "invalid");
    return html(winnersPage(ctx, *a), "winners");
  }
  if (c == "viewbids") {
    if (!valid) return html(invalidItemPage(ctx, item), "invalid");
    return html(bidHistoryPage(ctx, *a), "bid-history");
  }
  // The time page can show a shifted clock and be delayed, both set by setTimePage, without moving
  // market time.
  if (c == "timeshow") {
    const PageContext shifted{ctx.base, ctx.nowMs + scenario_.timeShiftMs, ctx.scenario};
    HttpAnswer answer = html(timePage(shifted), "time");
    answer.delayMs = scenario_.timeDelayMs;
    return answer;
  }
  if (c == "makebid") return makeBid(request, form, motorsPath);
  if (c == "acceptbid") return acceptBid(request, form, motorsPath);

  // Seller lists match the item's seller, and the bid-on list matches any bidder on the item. Only
  // running items appear, soonest end first, cut to rows when rows is a positive number.
  if (c == "viewsellersotheritems" || c == "viewlisteditems" || c == "viewbiditems") {
    const std::string id = trim(value(form, "userid"));
    const int rows = wholeNumber(value(form, "rows"), 0);
    const bool bySeller = c != "viewbiditems";
    std::vector<const AuctionState*> list;
    for (const AuctionState& x : auctions_) {
      if (x.spec.kind == Kind::Invalid || isEnded(x, ctx.nowMs)) continue;
      const bool hit =
          bySeller ? equalsNoCase(x.spec.seller, id)
                   : std::any_of(x.bids.begin(), x.bids.end(),
                                 [&](const PlacedBid& b) { return equalsNoCase(b.bidder, id); });
      if (hit) list.push_back(&x);
    }
    std::stable_sort(list.begin(), list.end(), [](const AuctionState* x, const AuctionState* y) {
      return x->endMs < y->endMs;
    });
    if (rows > 0 && static_cast<int>(list.size()) > rows)
      list.resize(static_cast<std::size_t>(rows));
    const std::string title =
        (bySeller ? "Items for sale by " : "Items bid on by ") + htmlEscape(id);
    return html(itemListPage(ctx, title, list), bySeller ? "seller-items" : "bidder-items");
  }
  if (c == "myebaylogin") return html(signInPage(ctx, "", false), "sign-in");
  if (c == "myebayaccount") {
    const std::string user = sessionUser(request.cookie);
    if (user.empty()) return html(signInPage(ctx, trim(value(form, "userid")), false), "sign-in");
    return html(accountPage(ctx, user), "account");
  }
  if (c == "signin" || c == "signinwelcome") return signIn(base, form);
  if (c == "myebayitemsbiddingon") {
    const std::string user = sessionUser(request.cookie);
    if (user.empty()) return html(signInPage(ctx, trim(value(form, "userid")), false), "sign-in");
    std::vector<const AuctionState*> bidOn, watching;
    for (const AuctionState& x : auctions_) {
      if (x.spec.kind == Kind::Invalid || isEnded(x, ctx.nowMs)) continue;
      if (std::any_of(x.bids.begin(), x.bids.end(),
                      [&](const PlacedBid& b) { return b.bidder == user; }))
        bidOn.push_back(&x);
    }
    // Watched items come from the account, skipping unknown and Invalid numbers. Ended items are
    // not filtered out here.
    if (const Account* acct = account(user))
      for (const std::string& number : acct->watching)
        if (const AuctionState* x = find(number); x && x->spec.kind != Kind::Invalid)
          watching.push_back(x);
    return html(biddingOnPage(ctx, user, bidOn, watching), "bidding-on");
  }
  // The member pages only echo the id, which is HTML-escaped because it comes from the request.
  const std::string member = htmlEscape(
      trim(value(form, "userid")) + trim(value(form, "requested")) + trim(value(form, "useridto")));
  if (c == "viewfeedback" || c == "question" || c == "leavefeedbackshow" || c == "returnuseremail")
    return html(
        answerPage(ctx, "Member " + member, "This member page is not part of the simulation."),
        "member");
  return html(answerPage(ctx, "Unknown request",
                         "The command " + htmlEscape(command) + " is not known here."),
              "unknown", 404);
}

// First step of bidding: checks the item, its end, the listing type, any seller block and the
// amount, then issues a one-time key and shows the confirm page. The amount and quantity are
// stored with the key, so acceptBid places what was confirmed here, not what the second form
// carries.
HttpAnswer Market::makeBid(const HttpRequest& request, const FormValues& form, bool motorsPath) {
  const std::string base = baseAddressOf(request);
  PageContext ctx{base, nowLocked(), &scenario_};
  const std::string item = trim(value(form, "item"));
  AuctionState* a = find(item);
  if (!a || a->spec.kind == Kind::Invalid)
    return html(answerPage(ctx, "Invalid Item",
                           "The item number " + htmlEscape(item) +
                               " is not known. Check the number and try again."),
                "invalid");
  const AuctionSpec& s = a->spec;
  if (isEnded(*a, ctx.nowMs)) {
    std::string message = std::string(isFixedPrice(s) ? "This item ended" : "This auction ended") +
                          " on " + marketTime(a->endMs) + "; bids are no longer taken.";
    if (a->purchased) message += " It was bought with Buy It Now.";
    return html(answerPage(ctx, "Bidding is over", message), "ended");
  }
  if (isFixedPrice(s))
    return html(answerPage(ctx, "Fixed price listing",
                           "This listing is sold at its Buy It Now price only; it takes no bids."),
                "fixed-price");
  const std::string sessionId = sessionUser(request.cookie);
  const Account* signedIn = sessionId.empty() ? nullptr : account(sessionId);
  // A block comes from the item spec or, when a session is signed in, from the account's blockedBy
  // list naming the seller.
  const bool blocked =
      s.blockedAtMakeBid ||
      (signedIn && std::any_of(signedIn->blockedBy.begin(), signedIn->blockedBy.end(),
                               [&](const std::string& x) { return equalsNoCase(x, s.seller); }));
  if (blocked)
    return html(
        answerPage(ctx, "Bid not allowed",
                   "The seller of this item has decided that you are not permitted to bid on their "
                   "listings."),
        "blocked");
  const std::optional<Cents> max = parseMoney(value(form, "maxbid"));
  if (!max || *max < a->standing.minimumBid)
    return html(answerPage(ctx, "Problem with bid amount",
                           "Your maximum bid must be at least " +
                               moneyText(s, a->standing.minimumBid) + ". Enter a higher amount."),
                "bad-amount");
  // Only Dutch auctions read a quantity; an unreadable one counts as 1.
  int quantity = s.kind == Kind::Dutch ? wholeNumber(value(form, "quant"), 1) : 1;
  if (quantity < 1 || quantity > s.quantity)
    return html(answerPage(ctx, "Problem with bid quantity",
                           "You can bid on 1 to " + std::to_string(s.quantity) + " of this item."),
                "bad-quantity");
  // The key is item-counter-hash. The running counter makes every key distinct even for the same
  // item and amount.
  const std::string key =
      item + "-" + std::to_string(nextKey_++) + "-" + shortHash(item + plainMoney(*max));
  keys_[key] = {item, *max, quantity, false};
  const std::string bidPath =
      motorsPath ? "/ebaymotors/aw-cgi/eBayISAPI.dll" : "/aw-cgi/eBayISAPI.dll";
  return html(confirmBidPage(ctx, *a, bidPath, key, *max, quantity), "confirm");
}

// Second step of bidding: validates the key and credentials, then places the bid stored with the
// key at the current time. Failed sign-in checks leave the key usable. Once the account passes the
// registration check, the key is spent, even when the bid is then refused as closed, blocked or on
// the seller's own item.
HttpAnswer Market::acceptBid(const HttpRequest& request, const FormValues& form, bool motorsPath) {
  const std::string base = baseAddressOf(request);
  PageContext ctx{base, nowLocked(), &scenario_};
  const std::string item = trim(value(form, "item"));
  AuctionState* a = find(item);
  if (!a || a->spec.kind == Kind::Invalid)
    return html(
        answerPage(ctx, "Invalid Item", "The item number " + htmlEscape(item) + " is not known."),
        "invalid");
  const auto key = keys_.find(value(form, "key"));
  // A key works only once, and only for the item it was issued for.
  if (key == keys_.end() || key->second.used || key->second.item != item)
    return html(
        answerPage(ctx, "Bid not confirmed",
                   "This confirmation is not valid any more. Go back to the item and bid again."),
        "bad-key");
  const std::string userId = trim(value(form, "userid"));
  if (userId.empty())
    return html(
        answerPage(ctx, "Sign-in problem", "Your User ID is not valid. Check it and try again."),
        "bad-id");
  const Account* acct = account(userId);
  if (!acct)
    return html(answerPage(ctx, "Sign-in problem",
                           "<b>" + htmlEscape(userId) + "</b> is not a registered " +
                               (motorsPath ? "eBayMotors" : "eBay") + " user."),
                "unknown-user");
  if (acct->password != value(form, "pass"))
    return html(answerPage(ctx, "Sign-in problem",
                           "The <a href=\"" + base +
                               "/help\">User ID</a> or Password invalid. Check both and try "
                               "again."),
                "bad-password");
  if (!acct->registered)
    return html(
        answerPage(
            ctx, "Registration",
            "Your registration is not yet confirmed. Follow the link in the mail we sent you."),
        "not-registered");
  key->second.used = true;
  const AuctionSpec& s = a->spec;
  if (isEnded(*a, ctx.nowMs))
    return html(answerPage(ctx, "Bidding closed", "Sorry, bidding is closed\r\nfor this item."),
                "closed");
  if (std::any_of(acct->blockedBy.begin(), acct->blockedBy.end(),
                  [&](const std::string& x) { return equalsNoCase(x, s.seller); }))
    return html(
        answerPage(ctx, "Bid not allowed",
                   "The seller has decided that you are not permitted to bid on their listings."),
        "blocked");
  if (equalsNoCase(acct->id, s.seller))
    return html(answerPage(ctx, "Own item", "Sellers cannot bid on their own items."), "own-item");

  const BidResult result = tryBid(*a, acct->id, key->second.max, key->second.quantity, ctx.nowMs);
  if (result == BidResult::Ended)
    return html(answerPage(ctx, "Bidding closed", "Sorry, bidding is closed\r\nfor this item."),
                "closed");
  if (result == BidResult::BelowMinimum)
    return html(answerPage(ctx, "Problem with bid amount",
                           "Your maximum bid must be at least " +
                               moneyText(s, a->standing.minimumBid) + "."),
                "bad-amount");
  const Standing& st = a->standing;
  // In a Dutch auction, leading means holding any winning units.
  const bool leading = s.kind == Kind::Dutch
                           ? std::any_of(st.winners.begin(), st.winners.end(),
                                         [&](const Winner& w) { return w.bidder == acct->id; })
                           : st.highBidder == acct->id;
  const std::string current = " The current bid is " + moneyText(s, st.price) + ".";
  // A leading bid under the reserve gets one of two wordings, chosen by reserveWording.
  if (leading && !st.reserveMet)
    return html(
        answerPage(
            ctx, "Bid placed",
            scenario_.reserveWording == 1
                ? "You are the current high bidder. But the reserve price has not yet been met." +
                      current
                : "Your bid is below the reserve price. Please go back and bid a higher price." +
                      current),
        "reserve-not-met");
  if (!leading)
    return html(
        answerPage(
            ctx, "Bid placed",
            "You have been outbid by another bidder. Another bidder's maximum is higher than "
            "yours." +
                current),
        "outbid");
  return html(
      answerPage(ctx, "Bid placed",
                 (scenario_.highBidderWording == 1 ? std::string("You are the current high bidder.")
                                                   : std::string("Your bid is confirmed!")) +
                     current),
      "high-bidder");
}

// Checks the user and password, then opens a session. The token is "s", the shared counter and a
// hash of the id; it is stored in sessions_ and set as a cookie for the whole site. A failed check
// shows the sign-in page again with the id filled in.
HttpAnswer Market::signIn(const std::string& base, const FormValues& form) {
  PageContext ctx{base, nowLocked(), &scenario_};
  const std::string userId = trim(value(form, "userid"));
  const Account* acct = account(userId);
  if (!acct || acct->password != value(form, "pass"))
    return html(signInPage(ctx, userId, true), "sign-in-invalid");
  const std::string token = "s" + std::to_string(nextKey_++) + shortHash(acct->id);
  sessions_[token] = acct->id;
  HttpAnswer answer = html(accountPage(ctx, acct->id), "signed-in");
  answer.headers.emplace_back("Set-Cookie", "simsession=" + token + "; Path=/");
  return answer;
}

// Returns a snapshot of market time, every auction and the whole log as indented JSON. Money is in
// currency units, and "ended" is never true for Invalid items.
std::string Market::stateJson() const {
  std::lock_guard lock(mutex_);
  const std::int64_t now = nowLocked();
  QJsonArray auctions;
  for (const AuctionState& a : auctions_) {
    const AuctionSpec& s = a.spec;
    QJsonArray bids, refused, winners;
    for (const PlacedBid& b : a.bids)
      bids.append(QJsonObject{{"bidder", QString::fromStdString(b.bidder)},
                              {"max", money(b.max)},
                              {"quantity", b.quantity},
                              {"atMs", static_cast<double>(b.atMs)},
                              {"at", QString::fromStdString(logDateTime(pacificTime(b.atMs)))}});
    for (const std::string& r : a.refused) refused.append(QString::fromStdString(r));
    for (const Winner& w : a.standing.winners)
      winners.append(
          QJsonObject{{"bidder", QString::fromStdString(w.bidder)}, {"quantity", w.quantity}});
    auctions.append(QJsonObject{{"item", QString::fromStdString(s.item)},
                                {"kind", QString::fromStdString(kindName(s.kind))},
                                {"title", QString::fromStdString(s.title)},
                                {"seller", QString::fromStdString(s.seller)},
                                {"currency", QString::fromStdString(s.currency)},
                                {"quantity", s.quantity},
                                {"price", money(a.standing.price)},
                                {"minimumBid", money(a.standing.minimumBid)},
                                {"bidCount", a.standing.bidCount},
                                {"highBidder", QString::fromStdString(a.standing.highBidder)},
                                {"reserve", money(s.reserve)},
                                {"reserveMet", a.standing.reserveMet},
                                {"endMs", static_cast<double>(a.endMs)},
                                {"ends", QString::fromStdString(marketTime(a.endMs))},
                                {"ended", s.kind != Kind::Invalid && now >= a.endMs},
                                {"purchasedBy", QString::fromStdString(a.buyer)},
                                {"bids", bids},
                                {"pendingBids", static_cast<int>(a.pending.size())},
                                {"refusedBids", refused},
                                {"winners", winners}});
  }
  QJsonArray log;
  for (const RequestLogEntry& e : log_) log.append(entryJson(e));
  const QJsonObject state{{"nowMs", static_cast<double>(now)},
                          {"now", QString::fromStdString(logDateTime(pacificTime(now)))},
                          {"startMs", static_cast<double>(startMs_)},
                          {"clockOffsetMs", static_cast<double>(scenario_.clockOffsetMs)},
                          {"auctions", auctions},
                          {"log", log}};
  return QJsonDocument(state).toJson(QJsonDocument::Indented).toStdString();
}

// Returns only entries after sinceSeq, so a poller that passes the last seq it saw gets just the
// new ones.
std::string Market::logJson(std::int64_t sinceSeq) const {
  std::lock_guard lock(mutex_);
  QJsonArray log;
  for (const RequestLogEntry& e : log_)
    if (e.seq > sinceSeq) log.append(entryJson(e));
  return QJsonDocument(log).toJson(QJsonDocument::Indented).toStdString();
}

// Parses before taking the lock, so bad JSON throws without holding it. The new auction is
// anchored at market time rounded down to a whole second, and only this auction is advanced,
// applying any rival bids already due.
std::string Market::addAuction(const std::string& json) {
  AuctionSpec spec = parseAuction(json);
  std::lock_guard lock(mutex_);
  if (find(spec.item))
    throw std::invalid_argument("auction " + spec.item + ": item number used twice");
  const std::int64_t now = nowLocked();
  auctions_.push_back(makeState(std::move(spec), now / 1000 * 1000));
  advanceAuction(auctions_.back(), now);
  return auctions_.back().spec.item;
}

// The bid time is an offset from now. Inserting at the upper bound keeps the queue sorted and
// places the bid after any with the same time. The reply is the last refusal if advancing added
// one, otherwise "scheduled" for a future time or "accepted".
std::string Market::addRivalBid(const std::string& json) {
  std::string item;
  RivalBid bid = parseRivalBid(json, item);
  std::lock_guard lock(mutex_);
  const std::int64_t now = nowLocked();
  advanceLocked(now);
  AuctionState* a = find(item);
  if (!a) throw std::invalid_argument("bid: no auction " + item);
  bid.atMs += now;
  a->pending.insert(
      std::upper_bound(a->pending.begin(), a->pending.end(), bid,
                       [](const RivalBid& x, const RivalBid& y) { return x.atMs < y.atMs; }),
      bid);
  const std::size_t refusedBefore = a->refused.size();
  advanceAuction(*a, now);
  if (a->refused.size() > refusedBefore) return "refused: " + a->refused.back();
  return bid.atMs > now ? "scheduled" : "accepted";
}

// Market time jumps at once; the next advance applies whatever events are then due.
void Market::setClockOffsetMs(std::int64_t offsetMs) {
  std::lock_guard lock(mutex_);
  scenario_.clockOffsetMs = offsetMs;
}

// Validates before locking, so a rejected request changes nothing. Unparsable JSON gives an empty
// object, which also changes nothing. shift is in seconds, rounded to milliseconds (1.5 gives
// 1500), and delayMs must not be negative.
void Market::setTimePage(const std::string& json) {
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
  for (const QString& key : o.keys())
    if (key != "shift" && key != "delayMs")
      throw std::invalid_argument("timepage: unknown key \"" + key.toStdString() + "\"");
  const QJsonValue shift = o.value("shift"), delay = o.value("delayMs");
  if ((!shift.isUndefined() && !shift.isDouble()) || (!delay.isUndefined() && !delay.isDouble()) ||
      delay.toDouble() < 0)
    throw std::invalid_argument("timepage: \"shift\" (seconds) and \"delayMs\" are numbers");
  std::lock_guard lock(mutex_);
  if (shift.isDouble()) scenario_.timeShiftMs = std::llround(shift.toDouble() * 1000.0);
  if (delay.isDouble()) scenario_.timeDelayMs = static_cast<int>(delay.toDouble());
}

// Parses outside the lock. New faults go after existing ones, so admit's first-match rule prefers
// older faults.
void Market::addFault(const std::string& json) {
  Fault fault = parseFault(json);
  std::lock_guard lock(mutex_);
  scenario_.faults.push_back(std::move(fault));
}

// Blocks the caller until a releaseHeld issued after this call, until stopServing, or for maxMs
// when it is positive. Comparing the release counter instead of a flag means a release frees only
// holds already waiting. The wait drops mutex_ meanwhile, so other requests proceed.
void Market::holdAnswer(int maxMs) {
  std::unique_lock lock(mutex_);
  const std::uint64_t heldAt = releases_;
  ++held_;
  const auto done = [&] { return stopping_ || releases_ != heldAt; };
  if (maxMs > 0) released_.wait_for(lock, std::chrono::milliseconds(maxMs), done);
  else released_.wait(lock, done);
  --held_;
}

// Returns how many answers were held at the moment of release.
int Market::releaseHeld() {
  std::lock_guard lock(mutex_);
  ++releases_;
  released_.notify_all();
  return held_;
}

// Wakes every held answer for good, because done also checks stopping_.
void Market::stopServing() {
  std::lock_guard lock(mutex_);
  stopping_ = true;
  released_.notify_all();
}

bool Market::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

}  // namespace marketsim
