// The marketplace's published APIs over the same auctions and accounts as
// its pages: the OAuth token endpoint and consent page, Browse
// (getItemByLegacyId, search), Trading GetMyeBayBuying and Buy Offer
// (placeProxyBid, getBidding), bids going through the same engine.
#include "ApiRoutes.h"

#include "Market.h"
#include "Pages.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <ctime>
#include <set>
#include <sstream>

namespace marketsim {

namespace {

// Scope given to application tokens and needed by the Browse calls. The client credentials grant
// accepts no other scope.
const std::string kPublicScope = "https://api.ebay.com/oauth/api_scope";
// Scope the consent page grants only to clients with bidding enabled. The Buy Offer calls require
// it as well as a user token.
const std::string kBiddingScope = "https://api.ebay.com/oauth/api_scope/buy.offer.auction";

std::string jsonText(const QJsonObject& o) {
  return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

// Every JSON answer is built here. Command, outcome and item label the answer next to its status
// and body. Item is empty for calls that are not tied to a listing.
HttpAnswer jsonAnswer(int status, const QJsonObject& body, const std::string& command,
                      const std::string& outcome, const std::string& item = "") {
  HttpAnswer a;
  a.status = status;
  a.body = jsonText(body);
  a.contentType = "application/json";
  a.command = command;
  a.outcome = outcome;
  a.item = item;
  return a;
}

// Wraps one error in an "errors" array, the shape every REST failure here shares. longMessage is
// added only when it is non-empty.
HttpAnswer restError(int status, int errorId, const char* domain, const char* category,
                     const std::string& message, const std::string& command,
                     const std::string& outcome, const std::string& item = "",
                     const std::string& longMessage = "") {
  QJsonObject error{{"errorId", errorId},
                    {"domain", domain},
                    {"category", category},
                    {"message", QString::fromStdString(message)}};
  if (!longMessage.empty()) error.insert("longMessage", QString::fromStdString(longMessage));
  return jsonAnswer(status, QJsonObject{{"errors", QJsonArray{error}}}, command, outcome, item);
}

// Answer for an unknown or expired bearer token, or for an application token where a user token is
// required.
HttpAnswer invalidToken(const std::string& command, const std::string& item = "") {
  return restError(
      401, 1001, "OAuth", "REQUEST", "Invalid access token", command, "invalid-token", item,
      "Invalid access token. Check the value of the Authorization HTTP request header.");
}

HttpAnswer accessDenied(const std::string& command, const std::string& item = "") {
  return restError(403, 1100, "ACCESS", "REQUEST", "Access denied", command, "access-denied", item,
                   "Insufficient permissions to fulfill the request.");
}

// Only REST paths get this JSON 429. The trading endpoint reports its rate limit as an XML failure
// instead.
HttpAnswer rateLimited(const std::string& command, const std::string& item = "") {
  return restError(429, 2001, "ACCESS", "REQUEST",
                   "Too many requests. The request limit has been reached for the resource.",
                   command, "rate-limited", item);
}

// Token endpoint errors use the flat error and error_description shape rather than an errors
// array. They are always labelled with the command "token".
HttpAnswer oauthError(int status, const std::string& error, const std::string& description,
                      const std::string& outcome) {
  return jsonAnswer(status,
                    QJsonObject{{"error", QString::fromStdString(error)},
                                {"error_description", QString::fromStdString(description)}},
                    "token", outcome);
}

std::string money(Cents cents) { return plainMoney(cents); }

// The currency goes through isoCurrency, so "C $" is sent as "CAD".
QJsonObject amount(Cents cents, const std::string& currency) {
  return QJsonObject{{"value", QString::fromStdString(money(cents))},
                     {"currency", QString::fromStdString(isoCurrency(currency))}};
}

// Splits on whitespace into a set, so repeated words collapse and blank text gives an empty set.
// Used for scope lists and search terms.
std::set<std::string> words(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.insert(w);
  return out;
}

// An absent parameter and an empty one both come back as "".
std::string query(const std::string& q, const std::string& key) {
  const FormValues values = parseForm(q);
  const auto it = values.find(key);
  return it == values.end() ? "" : it->second;
}

// No check is made here; malformed input just decodes to text that matches no client.
std::string base64Decode(const std::string& text) {
  return QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString();
}

// Percent-encodes everything except letters, digits and the four unreserved marks, with uppercase
// hex. For example, "a b/c" becomes "a%20b%2Fc".
std::string urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Joins with "?" when the URL has no query yet and "&" otherwise. For example, "/accept" becomes
// "/accept?code=…" and "/accept?x=1" becomes "/accept?x=1&code=…".
std::string withQuery(const std::string& url, const std::string& params) {
  return url + (url.find('?') == std::string::npos ? "?" : "&") + params;
}

// "v1|3001|0" (percent-encoded in a path) to "3001".
std::string legacyIdOf(const std::string& restId) {
  // Decoding first lets callers pass the raw path segment, where the bars arrive as %7C.
  const std::string id = percentDecode(restId);
  const std::size_t first = id.find('|');
  const std::size_t second = id.find('|', first + 1);
  // Text that does not start with "v1|", or lacks a second bar, gives "". Later lookups treat ""
  // as an unknown item.
  if (id.rfind("v1|", 0) != 0 || second == std::string::npos) return "";
  return id.substr(first + 1, second - first - 1);
}

// Returns the trimmed text of the first <element> at or after from, or "" when either tag is
// missing. Only bare tags match, so an opening tag with attributes is not found. For example,
// "<PageNumber> 2 </PageNumber>" gives "2".
std::string extract(const std::string& xml, const std::string& element, std::size_t from = 0) {
  const std::size_t start = xml.find("<" + element + ">", from);
  if (start == std::string::npos) return "";
  const std::size_t begin = start + element.size() + 2;
  const std::size_t end = xml.find("</" + element + ">", begin);
  return end == std::string::npos ? "" : trim(xml.substr(begin, end - begin));
}

std::string xmlEscape(const std::string& text) { return htmlEscape(text); }

}  // namespace

std::string httpDate(std::int64_t utcMs) {
  // Integer division truncates toward zero, so negative times are shifted by 999 first to round
  // down. For example, -1 ms becomes second -1, not second 0.
  const std::time_t seconds = static_cast<std::time_t>((utcMs >= 0 ? utcMs : utcMs - 999) / 1000);
  std::tm t{};
  gmtime_r(&seconds, &t);
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[96];
  // Day and month names come from the tables above, so the text does not depend on the process
  // locale.
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[t.tm_wday],
                t.tm_mday, months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

std::string isoUtc(std::int64_t utcMs) {
  const std::time_t seconds = static_cast<std::time_t>((utcMs >= 0 ? utcMs : utcMs - 999) / 1000);
  std::tm t{};
  gmtime_r(&seconds, &t);
  char text[96];
  // The last field keeps the milliseconds in 0..999 for negative times too. For example, -1 ms
  // gives 999, which matches the floored second.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                static_cast<int>(((utcMs % 1000) + 1000) % 1000));
  return text;
}

// Maps only the display currencies that differ from ISO codes. Any other value, such as "USD",
// passes through unchanged.
std::string isoCurrency(const std::string& currency) {
  if (currency == "C $") return "CAD";
  if (currency == "AU $") return "AUD";
  if (currency == "DM") return "DEM";
  return currency;
}

// Holds all OAuth state. Grants live in three maps keyed by the token or code string, and one
// counter keeps every minted string and proxy bid id distinct.
struct Market::ApiState {
  struct Grant {
    std::string client;
    std::string user;  // empty: an application token
    std::set<std::string> scopes;
    // Absolute expiry on the market clock. A grant is rejected once now reaches this value.
    std::int64_t expiresMs = 0;
    bool used = false;  // codes: once only; refresh tokens: revoked
  };
  std::map<std::string, Grant> accessTokens;
  std::map<std::string, Grant> codes;
  std::map<std::string, Grant> refreshTokens;
  // Shared by mint and by placeProxyBid's bid ids, so it only ever increases while this state
  // exists.
  std::int64_t next = 1;
  // With next at 1, mint("app") returns "v^1.1#i^1#app#1#t^sim==" and leaves next at 2.
  std::string mint(const std::string& kind) {
    return "v^1.1#i^1#" + kind + "#" + std::to_string(next++) + "#t^sim==";
  }
};

Market::ApiState& Market::apiState() {
  // Created on first use. Grants then last as long as the market keeps apiState_.
  if (!apiState_) apiState_ = std::make_shared<ApiState>();
  return *apiState_;
}

bool Market::sendsDateHeader() const {
  std::lock_guard lock(mutex_);
  return scenario_.api.dateHeader;
}

// Names compare case-insensitively. The first matching header wins, and a missing one gives "".
std::string HttpRequest::header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (equalsNoCase(n, name)) return v;
  return "";
}

// Compares the path as given, while api() lowercases it before choosing a call.
bool Market::isApiPath(const std::string& p) {
  return p == "/identity/v1/oauth2/token" || p == "/oauth2/authorize" || p == "/ws/api.dll" ||
         p.rfind("/buy/browse/v1/", 0) == 0 || p.rfind("/buy/offer/v1_beta/", 0) == 0;
}

// Names the call, applies any injected fault, and serves the token endpoint and consent page
// directly. It checks a bearer token before the Browse and Buy Offer calls and passes trading
// calls to trading().
HttpAnswer Market::api(const HttpRequest& request) {
  ApiState& state = apiState();
  // One timestamp serves the whole request, so every expiry check and every issued expiry uses the
  // same instant.
  const std::int64_t now = nowLocked();
  const std::string path = lower(request.path);
  // Base for absolute links in answers. Without a Host header, links point at the loopback
  // address.
  const std::string base =
      "http://" + (request.host.empty() ? std::string("127.0.0.1") : request.host);

  std::string call;
  if (path == "/identity/v1/oauth2/token") call = "token";
  else if (path == "/oauth2/authorize") call = "authorize";
  else if (path == "/buy/browse/v1/item/get_item_by_legacy_id") call = "getItemByLegacyId";
  else if (path == "/buy/browse/v1/item_summary/search") call = "search";
  else if (path == "/ws/api.dll") call = request.header("X-EBAY-API-CALL-NAME");
  else if (path.rfind("/buy/offer/v1_beta/bidding/", 0) == 0)
    call = path.size() > 16 && path.substr(path.size() - 16) == "/place_proxy_bid" ? "placeProxyBid"
                                                                                   : "getBidding";
  // Ends here for an unknown path, or for a trading request whose call name header is missing or
  // empty.
  if (call.empty())
    return restError(404, 2002, "API_SIM", "REQUEST", "Resource not found", "api", "not-found");

  // An injected fault, as the scenario asks for it.
  std::string fault;
  // Faults are tried in scenario order, and the first one that applies is taken. The list is
  // changed in place, so remaining counts carry across requests.
  for (ApiFault& f : scenario_.api.faults) {
    // A count of 0 means the fault is used up. An empty call matches every call.
    if (f.count == 0 || (!f.call.empty() && f.call != call)) continue;
    // A negative count is never decreased, so such a fault fires on every matching request.
    if (f.count > 0) --f.count;
    // Kinds other than rateLimit and serverError take effect at the step they concern. If that
    // step is never reached, the fault is still consumed without effect.
    fault = f.kind;
    break;
  }
  // Trading requests are left to trading(), which reports a rate limit in XML.
  if (fault == "rateLimit" && path != "/ws/api.dll") return rateLimited(call);
  if (fault == "serverError")
    return restError(500, 11000, "API_BROWSE", "APPLICATION",
                     "There was a problem with an eBay internal system or process.", call,
                     "server-error");

  // ----- The token endpoint: all three grants.
  if (call == "token") {
    // Clients authenticate with HTTP Basic: base64 of the id, a colon and the secret.
    const std::string auth = request.header("Authorization");
    const std::string credentials =
        auth.rfind("Basic ", 0) == 0 ? base64Decode(trim(auth.substr(6))) : "";
    // Splitting at the first colon lets a secret contain colons.
    const std::size_t colon = credentials.find(':');
    const ApiClient* client = nullptr;
    for (const ApiClient& c : scenario_.api.clients)
      if (colon != std::string::npos && c.id == credentials.substr(0, colon) &&
          c.secret == credentials.substr(colon + 1))
        client = &c;
    // The revokedKey fault rejects even correct credentials.
    if (!client || fault == "revokedKey")
      return oauthError(401, "invalid_client", "client authentication failed", "invalid_client");
    const FormValues form = parseForm(request.body);
    const auto field = [&form](const char* k) {
      const auto it = form.find(k);
      return it == form.end() ? std::string() : it->second;
    };
    const std::string grant = field("grant_type");
    const std::set<std::string> asked = words(field("scope"));
    // Stores an access token for this client. An empty user marks an application token. Expiry is
    // now plus the scenario's token lifetime.
    const auto issue = [&](const std::string& user, const std::set<std::string>& scopes) {
      const std::string token = state.mint(user.empty() ? "app" : "user");
      state.accessTokens[token] = {client->id, user, scopes, now + scenario_.api.tokenLifetimeMs,
                                   false};
      return token;
    };
    const auto invalidGrant = [] {
      return oauthError(
          400, "invalid_grant",
          "the provided authorization grant code is invalid or was issued to another client",
          "invalid_grant");
    };
    if (grant == "client_credentials") {
      // Any requested scope other than the public one fails. An empty scope list is accepted, and
      // the token still gets the public scope.
      for (const std::string& s : asked)
        if (s != kPublicScope)
          return oauthError(
              400, "invalid_scope",
              "The requested scope is invalid, unknown, malformed, or exceeds the scope "
              "granted to the client",
              "invalid_scope");
      const std::string token = issue("", {kPublicScope});
      // Lifetimes are reported in whole seconds, so 7200000 ms becomes 7200.
      return jsonAnswer(
          200,
          QJsonObject{{"access_token", QString::fromStdString(token)},
                      {"expires_in", static_cast<double>(scenario_.api.tokenLifetimeMs / 1000)},
                      {"token_type", "Application Access Token"}},
          call, "application-token");
    }
    if (grant == "authorization_code") {
      const auto code = state.codes.find(field("code"));
      // A code is accepted only once, only from the client it was issued to, only before it
      // expires, and only with that client's RuName as redirect_uri. Every failure gives the same
      // invalid_grant answer.
      if (code == state.codes.end() || code->second.used || code->second.client != client->id ||
          now >= code->second.expiresMs || field("redirect_uri") != client->ruName)
        return invalidGrant();
      // Marked used before tokens are issued, so exchanging the same code again fails.
      code->second.used = true;
      // Both the access token and the new refresh token carry the scopes approved on the consent
      // page.
      const std::string token = issue(code->second.user, code->second.scopes);
      const std::string refresh = state.mint("refresh");
      state.refreshTokens[refresh] = {client->id, code->second.user, code->second.scopes,
                                      now + scenario_.api.refreshLifetimeMs, false};
      return jsonAnswer(
          200,
          QJsonObject{{"access_token", QString::fromStdString(token)},
                      {"expires_in", static_cast<double>(scenario_.api.tokenLifetimeMs / 1000)},
                      {"refresh_token", QString::fromStdString(refresh)},
                      {"refresh_token_expires_in",
                       static_cast<double>(scenario_.api.refreshLifetimeMs / 1000)},
                      {"token_type", "User Access Token"}},
          call, "user-token");
    }
    if (grant == "refresh_token") {
      const auto refresh = state.refreshTokens.find(field("refresh_token"));
      // The refresh token must belong to the authenticated client and be unexpired. The
      // revokedRefreshToken fault rejects it anyway.
      if (refresh == state.refreshTokens.end() || refresh->second.used ||
          refresh->second.client != client->id || now >= refresh->second.expiresMs ||
          fault == "revokedRefreshToken")
        return invalidGrant();
      // Requested scopes must be a subset of the granted ones. The new access token still carries
      // the refresh token's full scope set.
      for (const std::string& s : asked)
        if (!refresh->second.scopes.count(s))
          return oauthError(
              400, "invalid_scope",
              "The requested scope is invalid, unknown, malformed, or exceeds the scope "
              "granted to the client",
              "invalid_scope");
      const std::string token = issue(refresh->second.user, refresh->second.scopes);
      return jsonAnswer(
          200,
          QJsonObject{{"access_token", QString::fromStdString(token)},
                      {"expires_in", static_cast<double>(scenario_.api.tokenLifetimeMs / 1000)},
                      {"token_type", "User Access Token"}},
          call, "refreshed");
    }
    return oauthError(400, "unsupported_grant_type",
                      "grant type in request is not supported by the authorization server",
                      "unsupported_grant_type");
  }

  // ----- The consent page: sign in, agree, and off to the RuName's accept URL.
  if (call == "authorize") {
    // Parameters come in the query on the first GET and as hidden fields on the POST.
    FormValues form = parseForm(request.query);
    // A body value overrides a query value with the same name.
    for (auto& [k, v] : parseForm(request.body)) form[k] = v;
    const auto field = [&form](const char* k) {
      const auto it = form.find(k);
      return it == form.end() ? std::string() : it->second;
    };
    const ApiClient* client = nullptr;
    // The client must match on both id and RuName. If several match, the last one wins.
    for (const ApiClient& c : scenario_.api.clients)
      if (c.id == field("client_id") && c.ruName == field("redirect_uri")) client = &c;
    PageContext ctx{base, now, &scenario_};
    if (!client)
      return HttpAnswer{
          400,
          utf8ToCp1252(answerPage(ctx, "Invalid request",
                                  "The client_id or redirect_uri (RuName) is not known.")),
          "text/html; charset=windows-1252",
          {},
          call,
          "",
          "unknown-client"};
    // Ends with "&" so it can sit in front of the rest of the redirect query. It is empty when no
    // state was sent.
    const std::string stateParam =
        field("state").empty() ? "" : "state=" + urlEncode(field("state")) + "&";
    // Errors go to the decline URL, or to the accept URL when the client has none.
    const std::string decline = client->declineUrl.empty() ? client->acceptUrl : client->declineUrl;
    const auto redirect = [&](const std::string& to, const std::string& outcome) {
      // The body names the address as sent, for clients that do not follow.
      HttpAnswer a{
          302,         "<html><body><a href=\"" + htmlEscape(to) + "\">Continue</a></body></html>",
          "text/html", {{"Location", to}},
          call,        "",
          outcome};
      return a;
    };
    const std::set<std::string> scopes = words(field("scope"));
    // Each scope must be the public one, or the bidding one for a client with bidding enabled. A
    // failure is sent to the decline address before any sign-in. An empty scope list passes.
    for (const std::string& s : scopes)
      if (s != kPublicScope && (s != kBiddingScope || !client->bidding))
        return redirect(withQuery(decline, stateParam + "error=invalid_scope&error_description=" +
                                               urlEncode("The requested scope is invalid")),
                        "invalid_scope");
    // Checked after scopes, so a request that is wrong in both reports invalid_scope.
    if (field("response_type") != "code")
      return redirect(withQuery(decline, stateParam + "error=unsupported_response_type"),
                      "bad-response-type");
    const std::string consent = field("consent");
    if (request.method == "POST" && consent == "disagree")
      return redirect(withQuery(decline, stateParam + "error=access_denied&error_description=" +
                                             urlEncode("The user declined")),
                      "access_denied");
    // Only a POST looks up an account, so a GET always falls through to the form.
    const Account* acct = request.method == "POST" ? account(trim(field("userid"))) : nullptr;
    // A code needs "agree" plus a matching user ID and password. Any other POST shows the form
    // again with the error line, keeping the typed user ID but not the password.
    if (request.method == "POST" && consent == "agree" && acct && acct->password == field("pass")) {
      const std::string code = state.mint("code");
      // The code records the signed-in account and the requested scopes. It expires after the
      // scenario's code lifetime.
      state.codes[code] = {client->id, acct->id, scopes, now + scenario_.api.codeLifetimeMs, false};
      return redirect(
          withQuery(client->acceptUrl, stateParam + "code=" + urlEncode(code) + "&expires_in=" +
                                           std::to_string(scenario_.api.codeLifetimeMs / 1000)),
          "code");
    }
    std::string hidden;
    // Carries the original request parameters into the POST, so the handler sees them again after
    // sign-in.
    for (const char* k : {"client_id", "redirect_uri", "response_type", "scope", "state"})
      hidden += "<input type=\"hidden\" name=\"" + std::string(k) + "\" value=\"" +
                htmlEscape(field(k)) + "\">\n";
    const std::string message =
        (request.method == "POST" ? "<p><b>Your user ID or password is incorrect.</b></p>\n"
                                  : std::string()) +
        "<form method=\"post\" action=\"" + base + "/oauth2/authorize\">\n" + hidden +
        "User ID <input name=\"userid\" value=\"" + htmlEscape(field("userid")) +
        "\"><br>\n"
        "Password <input type=\"password\" name=\"pass\"><br>\n"
        "<button name=\"consent\" value=\"agree\">I agree</button>\n"
        "<button name=\"consent\" value=\"disagree\">No thanks</button>\n</form>";
    return HttpAnswer{200,
                      utf8ToCp1252(answerPage(ctx, "Grant application access", message)),
                      "text/html; charset=windows-1252",
                      {},
                      call,
                      "",
                      "consent-form"};
  }

  // ----- Everything else needs a token.
  const auto bearer = [&](const std::string& headerValue) -> const ApiState::Grant* {
    // Accepts the token with or without a "Bearer " prefix. Returns null when the token is unknown
    // or expired, or while the expiredToken fault is active.
    const std::string token =
        headerValue.rfind("Bearer ", 0) == 0 ? trim(headerValue.substr(7)) : trim(headerValue);
    const auto it = state.accessTokens.find(token);
    if (it == state.accessTokens.end() || now >= it->second.expiresMs || fault == "expiredToken")
      return nullptr;
    return &it->second;
  };

  if (call == "getItemByLegacyId" || call == "search") {
    // Both Browse calls accept application and user tokens alike, as long as the token carries the
    // public scope.
    const ApiState::Grant* grant = bearer(request.header("Authorization"));
    // Read before the token check so even auth failures are labelled with the item. Search
    // requests leave it empty.
    const std::string item = trim(query(request.query, "legacy_item_id"));
    if (!grant) return invalidToken(call, item);
    if (fault == "badScope" || !grant->scopes.count(kPublicScope)) return accessDenied(call, item);
    if (call == "getItemByLegacyId") {
      const AuctionState* a = find(item);
      // Listings of the invalid kind answer as if they were absent. Ended listings are still
      // served, with a different outcome label.
      if (!a || a->spec.kind == Kind::Invalid)
        return restError(400, 11003, "API_BROWSE", "REQUEST",
                         "The specified legacy item ID was not found.", call, "not-found", item);
      return jsonAnswer(200, itemJson(*a, base), call, isEnded(*a, now) ? "ended" : "item", item);
    }
    return search(request, base);
  }

  if (call == "placeProxyBid" || call == "getBidding") {
    const ApiState::Grant* grant = bearer(request.header("Authorization"));
    // Slices the original path rather than the lowercased one, so the item id keeps its case. The
    // prefix has the same length in both.
    const std::size_t prefix = std::string("/buy/offer/v1_beta/bidding/").size();
    std::string restId = request.path.substr(prefix);
    // Drops the 16 characters of "/place_proxy_bid". For example, "v1%7C3001%7C0/place_proxy_bid"
    // leaves "v1%7C3001%7C0", which legacyIdOf turns into "3001".
    if (call == "placeProxyBid") restId = restId.substr(0, restId.size() - 16);
    const std::string item = legacyIdOf(restId);
    // An application token has an empty user, so these calls need a token from the consent flow.
    if (!grant || grant->user.empty()) return invalidToken(call, item);
    const ApiClient* client = nullptr;
    // The client is looked up on every call, so turning bidding off in the scenario also stops
    // tokens that were already issued.
    for (const ApiClient& c : scenario_.api.clients)
      if (c.id == grant->client) client = &c;
    if (fault == "noBiddingAccess" || fault == "badScope" || !client || !client->bidding ||
        !grant->scopes.count(kBiddingScope))
      return accessDenied(call, item);
    if (request.header("X-EBAY-C-MARKETPLACE-ID").empty())
      return restError(400, 120015, "API_OFFER", "REQUEST",
                       "The X-EBAY-C-MARKETPLACE-ID header is missing. This is a required header.",
                       call, "no-marketplace", item);
    AuctionState* a = find(item);
    // Fixed-price listings answer 404, like unknown items.
    if (!a || a->spec.kind == Kind::Invalid || isFixedPrice(a->spec))
      return restError(
          404, 120001, "API_OFFER", "REQUEST",
          "The item ID " + restId + " was not found. Check that this is an active auction item ID.",
          call, "not-found", item);
    // Both handlers get the user from the grant, never from the request.
    return call == "placeProxyBid" ? placeProxyBid(request, *a, grant->user)
                                   : bidding(*a, grant->user);
  }

  if (path == "/ws/api.dll") return trading(request, call, fault);
  return restError(404, 2002, "API_SIM", "REQUEST", "Resource not found", call, "not-found");
}

// Builds the Browse item record from the listing spec and its current standing. search also uses
// it to test buying options and to build summaries.
QJsonObject Market::itemJson(const AuctionState& a, const std::string& base) const {
  const AuctionSpec& s = a.spec;
  const Standing& st = a.standing;
  const bool fixed = isFixedPrice(s);
  QJsonArray options;
  if (fixed) {
    options.append("FIXED_PRICE");
  } else {
    options.append("AUCTION");
    // Buy It Now is offered on an auction only until the first bid or a purchase.
    if (s.buyItNow && !a.purchased && st.bidCount == 0) options.append("FIXED_PRICE");
  }
  // The price is the start price for a fixed-price listing and the current price for an auction.
  QJsonObject o{{"itemId", QString::fromStdString("v1|" + s.item + "|0")},
                {"legacyItemId", QString::fromStdString(s.item)},
                {"title", QString::fromStdString(s.title)},
                {"buyingOptions", options},
                {"price", amount(fixed ? s.startPrice : st.price, s.currency)},
                {"itemEndDate", QString::fromStdString(isoUtc(a.endMs))},
                {"seller", QJsonObject{{"username", QString::fromStdString(s.seller)},
                                       {"feedbackScore", s.sellerRating}}},
                {"itemWebUrl", QString::fromStdString(base + "/itm/" + s.item)}};
  // For fixed-price listings, bidCount is taken from quantity and floored at 0. For example,
  // quantity 3 with bidCount 5 gives 0 and OUT_OF_STOCK. Auctions report the full quantity.
  const int available = fixed ? std::max(0, s.quantity - st.bidCount) : s.quantity;
  o.insert("estimatedAvailabilities",
           QJsonArray{QJsonObject{
               {"estimatedAvailableQuantity", available},
               {"estimatedAvailabilityStatus", available > 0 ? "IN_STOCK" : "OUT_OF_STOCK"}}});
  if (!fixed) {
    o.insert("currentBidPrice", amount(st.price, s.currency));
    o.insert("bidCount", st.bidCount);
    std::set<std::string> bidders;
    // Counts distinct bidder names, so a bidder who raised their maximum is counted once.
    for (const PlacedBid& b : a.bids) bidders.insert(b.bidder);
    o.insert("uniqueBidderCount", static_cast<int>(bidders.size()));
    // Added only when positive. The reserve flag is added only when the listing has a reserve.
    if (st.minimumBid > 0) o.insert("minimumPriceToBid", amount(st.minimumBid, s.currency));
    if (s.reserve > 0) o.insert("reservePriceMet", st.reserveMet);
  }
  return o;
}

// Checks the paging values, parses the filter, and matches live listings. It sorts them by end
// time and returns one page of summaries, with a next link while more remain.
HttpAnswer Market::search(const HttpRequest& request, const std::string& base) {
  const std::string call = "search";
  const std::string q = lower(trim(query(request.query, "q")));
  const std::string categories = trim(query(request.query, "category_ids"));
  // Either q or category_ids must be present. The matching below uses only the words of q.
  if (q.empty() && categories.empty())
    return restError(
        400, 12001, "API_BROWSE", "REQUEST",
        "The call must have a valid 'q', 'category_ids', 'epid' or 'gtin' query parameter.", call,
        "no-terms");
  const std::string limitText = query(request.query, "limit");
  const std::string offsetText = query(request.query, "offset");
  // A missing limit defaults to 50. A non-numeric one reads as 0 through atoi and is rejected.
  const int limit = limitText.empty() ? 50 : std::atoi(limitText.c_str());
  const int offset = offsetText.empty() ? 0 : std::atoi(offsetText.c_str());
  if (limit < 1 || limit > 200)
    return restError(400, 12006, "API_BROWSE", "REQUEST",
                     "The 'limit' value should be between 1 and 200 (inclusive).", call,
                     "bad-limit");
  // With limit 20, offset 40 passes and offset 30 fails.
  if (offset < 0 || offset % limit != 0)
    return restError(400, 12515, "API_BROWSE", "REQUEST",
                     "The 'offset' value must be either zero or a multiple of the 'limit' value.",
                     call, "bad-offset");
  // filter=sellers:{a|b},buyingOptions:{AUCTION}
  std::set<std::string> sellers, buyingOptions;
  const std::string filter = query(request.query, "filter");
  // Parses name:{a|b} clauses separated by commas, lowercasing the values. For example,
  // "sellers:{Ann|bob}" gives ann and bob. Parsing stops at the first clause that lacks a colon or
  // a brace.
  for (std::size_t pos = 0; pos < filter.size();) {
    const std::size_t colon = filter.find(':', pos);
    const std::size_t open = filter.find('{', pos);
    const std::size_t close = filter.find('}', pos);
    if (colon == std::string::npos || open == std::string::npos || close == std::string::npos)
      break;
    const std::string name = trim(filter.substr(pos, colon - pos));
    // Unknown names point at buyingOptions, but the check below drops their values.
    std::set<std::string>& target = name == "sellers" ? sellers : buyingOptions;
    const std::string values = filter.substr(open + 1, close - open - 1);
    // Runs one step past the last bar so the final value is taken. Empty braces add a single empty
    // value.
    for (std::size_t v = 0; v <= values.size();) {
      const std::size_t bar = std::min(values.find('|', v), values.size());
      if (name == "sellers" || name == "buyingOptions")
        target.insert(lower(trim(values.substr(v, bar - v))));
      v = bar + 1;
    }
    // Continues after the comma that follows the closing brace, or stops when there is none.
    pos = filter.find(',', close);
    pos = pos == std::string::npos ? filter.size() : pos + 1;
  }
  // Only Buy It Now listings unless the filter asks for others.
  if (buyingOptions.empty()) buyingOptions.insert("fixed_price");
  const std::int64_t now = nowLocked();
  std::vector<const AuctionState*> hits;
  for (const AuctionState& a : auctions_) {
    if (a.spec.kind == Kind::Invalid || isEnded(a, now)) continue;
    if (!sellers.empty() && !sellers.count(lower(a.spec.seller))) continue;
    // Matches on the options the listing offers right now. Under the default fixed_price filter,
    // an auction whose Buy It Now is still open also matches.
    const QJsonArray options = itemJson(a, base).value("buyingOptions").toArray();
    bool offered = false;
    for (const QJsonValue& o : options)
      offered = offered || buyingOptions.count(lower(o.toString().toStdString()));
    if (!offered) continue;
    const std::string title = lower(a.spec.title);
    bool all = true;
    // Every word of q must appear in the lowercased title as a substring. An empty q matches every
    // title.
    for (const std::string& w : words(q)) all = all && title.find(w) != std::string::npos;
    if (all) hits.push_back(&a);
  }
  // Soonest ending first. The stable sort keeps listings with equal end times in auctions_ order.
  std::stable_sort(hits.begin(), hits.end(), [](const AuctionState* x, const AuctionState* y) {
    return x->endMs < y->endMs;
  });
  QJsonArray summaries;
  // An offset past the end gives an empty page, while total still counts every hit.
  for (int i = offset; i < static_cast<int>(hits.size()) && i < offset + limit; ++i) {
    const QJsonObject item = itemJson(*hits[static_cast<std::size_t>(i)], base);
    QJsonObject summary;
    for (const char* k : {"itemId", "legacyItemId", "title", "buyingOptions", "price",
                          "currentBidPrice", "bidCount", "itemEndDate", "seller", "itemWebUrl"})
      if (item.contains(k)) summary.insert(k, item.value(k));
    summaries.append(summary);
  }
  const std::string self = base + request.path + "?" + request.query;
  QJsonObject page{{"href", QString::fromStdString(self)},
                   {"total", static_cast<int>(hits.size())},
                   {"limit", limit},
                   {"offset", offset},
                   {"itemSummaries", summaries}};
  // With 120 hits and limit 50, offset 50 links to offset 100, and offset 100 gets no link.
  if (offset + limit < static_cast<int>(hits.size())) {
    std::string next;
    std::istringstream parts(request.query);
    // Rebuilds the query without any offset parameter, then adds the new offset.
    for (std::string part; std::getline(parts, part, '&');)
      if (!part.empty() && part.rfind("offset=", 0) != 0) next += part + "&";
    page.insert("next", QString::fromStdString(base + request.path + "?" + next +
                                               "offset=" + std::to_string(offset + limit)));
  }
  return jsonAnswer(200, page, call, "results");
}

// Checks the request against the listing and the account in a fixed order, so the first failing
// check decides the error. It then passes the bid to the engine with quantity 1.
HttpAnswer Market::placeProxyBid(const HttpRequest& request, AuctionState& a,
                                 const std::string& user) {
  const std::string call = "placeProxyBid";
  const std::string item = a.spec.item;
  const std::int64_t now = nowLocked();
  // A body that is not a JSON object parses to an empty object and fails as a missing amount.
  const QJsonObject body =
      QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
  const QJsonObject maxAmount = body.value("maxAmount").toObject();
  if (maxAmount.isEmpty())
    return restError(400, 120016, "API_OFFER", "REQUEST", "The maximum bid amount is missing.",
                     call, "no-amount", item);
  const std::string value = maxAmount.value("value").toString().toStdString();
  // A value containing a comma is rejected before parsing, so "1,000.00" counts as invalid.
  const std::optional<Cents> max =
      value.find(',') == std::string::npos ? parseMoney(value) : std::nullopt;
  if (!max || *max <= 0)
    return restError(400, 120013, "API_OFFER", "REQUEST", "The bid amount is missing or invalid.",
                     call, "bad-amount", item);
  // For a listing in "C $", the bid must say "CAD".
  if (maxAmount.value("currency").toString().toStdString() != isoCurrency(a.spec.currency))
    return restError(409, 120009, "API_OFFER", "BUSINESS",
                     "The bid currency needs to match the item price currency.", call, "currency",
                     item);
  if (isEnded(a, now))
    return a.purchased ? restError(409, 120002, "API_OFFER", "BUSINESS",
                                   "The auction was ended because the item was purchased with Buy "
                                   "It Now (fixed_price).",
                                   call, "ended-bin", item)
                       : restError(409, 120012, "API_OFFER", "BUSINESS", "The auction has ended.",
                                   call, "ended", item);
  const Account* acct = account(user);
  if (equalsNoCase(user, a.spec.seller))
    return restError(409, 120003, "API_OFFER", "BUSINESS", "A seller cannot place a bid.", call,
                     "own-item", item);
  // These account checks apply only when the user names a known account.
  if (a.spec.blockedAtMakeBid ||
      (acct && std::any_of(acct->blockedBy.begin(), acct->blockedBy.end(),
                           [&](const std::string& x) { return equalsNoCase(x, a.spec.seller); })))
    return restError(409, 120006, "API_OFFER", "BUSINESS",
                     "You are not eligible to bid on this item due to seller restrictions.", call,
                     "blocked", item);
  if (acct && !acct->registered)
    return restError(409, 120020, "API_OFFER", "BUSINESS",
                     "A user agreement acceptance is required for this auction.", call,
                     "not-registered", item);
  // A new maximum must exceed each earlier maximum of this user. An earlier 25.00 rejects both
  // 25.00 and 20.00.
  for (const PlacedBid& b : a.bids)
    if (b.bidder == user && b.max >= *max)
      return restError(409, 120010, "API_OFFER", "BUSINESS", "You cannot lower your proxy bid.",
                       call, "lower", item);
  // The engine checks the minimum again and can still answer BelowMinimum or Ended. Any other
  // result counts as placed.
  if (*max < a.standing.minimumBid)
    return restError(409, 120008, "API_OFFER", "BUSINESS", "The bid amount is too low.", call,
                     "too-low", item);
  const BidResult result = tryBid(a, user, *max, 1, now);
  if (result == BidResult::Ended)
    return restError(409, 120012, "API_OFFER", "BUSINESS", "The auction has ended.", call, "ended",
                     item);
  if (result == BidResult::BelowMinimum)
    return restError(409, 120008, "API_OFFER", "BUSINESS", "The bid amount is too low.", call,
                     "too-low", item);
  const std::string proxyBidId = "sim-proxy-" + std::to_string(apiState().next++);
  return jsonAnswer(200, QJsonObject{{"proxyBidId", QString::fromStdString(proxyBidId)}}, call,
                    "placed", item);
}

// Reports the user's proxy bid on one auction: the user's highest maximum, whether they lead, the
// current price and the minimum bid.
HttpAnswer Market::bidding(const AuctionState& a, const std::string& user) {
  const std::string call = "getBidding";
  const PlacedBid* mine = nullptr;
  // Keeps the highest maximum. When maxima are equal, the earliest bid is kept.
  for (const PlacedBid& b : a.bids)
    if (b.bidder == user && (!mine || b.max > mine->max)) mine = &b;
  if (!mine)
    return restError(
        404, 120033, "API_OFFER", "REQUEST",
        "There is no bidding activity for this auction (item ID v1|" + a.spec.item + "|0).", call,
        "no-bids", a.spec.item);
  const Standing& st = a.standing;
  // In a Dutch auction several bidders can lead, so being in the winners list counts. Otherwise
  // only the single high bidder leads.
  const bool leading = a.spec.kind == Kind::Dutch
                           ? std::any_of(st.winners.begin(), st.winners.end(),
                                         [&](const Winner& w) { return w.bidder == user; })
                           : st.highBidder == user;
  QJsonObject o{
      {"itemId", QString::fromStdString("v1|" + a.spec.item + "|0")},
      {"auctionStatus", isEnded(a, nowLocked()) ? "ENDED" : "ACTIVE"},
      {"auctionEndDate", QString::fromStdString(isoUtc(a.endMs))},
      {"bidCount", st.bidCount},
      {"currentPrice", amount(st.price, a.spec.currency)},
      {"currentProxyBid", QJsonObject{{"maxAmount", amount(mine->max, a.spec.currency)},
                                      {"proxyBidId", QString::fromStdString("sim-proxy-" + user)}}},
      {"highBidder", leading},
      {"suggestedBidAmounts", QJsonArray{amount(st.minimumBid, a.spec.currency)}}};
  if (a.spec.reserve > 0) o.insert("reservePriceMet", st.reserveMet);
  return jsonAnswer(200, o, call, leading ? "leading" : "outbid", a.spec.item);
}

// Serves the XML trading endpoint. It answers only GetMyeBayBuying, with the watch list paged and
// the bid list whole.
HttpAnswer Market::trading(const HttpRequest& request, const std::string& call,
                           const std::string& fault) {
  // Every trading error uses one envelope named after the call, repeating the message as both
  // short and long message.
  const auto failure = [&](const std::string& code, const std::string& shortMessage,
                           const std::string& outcome) {
    HttpAnswer a;
    a.contentType = "text/xml";
    a.command = call.empty() ? "trading" : call;
    a.outcome = outcome;
    a.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + call +
             "Response xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
             "  <Timestamp>" +
             isoUtc(nowLocked()) +
             "</Timestamp>\n  <Ack>Failure</Ack>\n"
             "  <Errors>\n    <ShortMessage>" +
             xmlEscape(shortMessage) + "</ShortMessage>\n    <LongMessage>" +
             xmlEscape(shortMessage) + "</LongMessage>\n    <ErrorCode>" + code +
             "</ErrorCode>\n    <SeverityCode>Error</SeverityCode>\n"
             "    <ErrorClassification>RequestError</ErrorClassification>\n  </Errors>\n"
             "  <Version>1451</Version>\n</" +
             call + "Response>\n";
    return a;
  };
  // Unsupported calls are rejected before rate limits or tokens are checked.
  if (call != "GetMyeBayBuying") return failure("2", "Unsupported API call.", "unsupported");
  if (fault == "rateLimit")
    return failure("518", "Call usage limit has been reached.", "rate-limited");
  ApiState& state = apiState();
  // The token comes from its own header with no Bearer prefix. It must be a user token, and its
  // scopes are not checked.
  const auto it = state.accessTokens.find(trim(request.header("X-EBAY-API-IAF-TOKEN")));
  const std::int64_t now = nowLocked();
  const bool expired = fault == "expiredToken";
  if (it == state.accessTokens.end() || it->second.user.empty() || now >= it->second.expiresMs ||
      expired)
    return failure("931", "Auth token is invalid.", "invalid-token");
  const std::string user = it->second.user;
  const Account* acct = account(user);
  // A missing or non-numeric EntriesPerPage reads as 0 and is clamped to 1.
  const int perPage =
      std::clamp(std::atoi(extract(request.body, "EntriesPerPage").c_str()), 1, 200);
  const int pageNumber = std::max(1, std::atoi(extract(request.body, "PageNumber").c_str()));
  std::vector<const AuctionState*> watching, bidOn;
  // Keeps the account's watch order and includes ended listings. Numbers that find nothing, or
  // find the invalid kind, are skipped.
  if (acct)
    for (const std::string& number : acct->watching)
      if (const AuctionState* x = find(number); x && x->spec.kind != Kind::Invalid)
        watching.push_back(x);
  // Live auctions on which the user has any bid, in auctions_ order.
  for (const AuctionState& x : auctions_)
    if (x.spec.kind != Kind::Invalid && !isEnded(x, now) &&
        std::any_of(x.bids.begin(), x.bids.end(),
                    [&](const PlacedBid& b) { return b.bidder == user; }))
      bidOn.push_back(&x);
  // Writes at most count items starting at position from. A page past the end gives an empty
  // ItemArray.
  const auto items = [&](const std::vector<const AuctionState*>& list, int from, int count) {
    std::string xml = "    <ItemArray>\n";
    for (int i = from; i < static_cast<int>(list.size()) && i < from + count; ++i)
      xml += "      <Item>\n        <ItemID>" + list[static_cast<std::size_t>(i)]->spec.item +
             "</ItemID>\n        <Title>" +
             xmlEscape(list[static_cast<std::size_t>(i)]->spec.title) + "</Title>\n      </Item>\n";
    return xml + "    </ItemArray>\n";
  };
  // Rounds up and never reports fewer than one page. For example, 5 watched items at 2 per page
  // give 3 pages, and no items give 1.
  const int pages = std::max(1, (static_cast<int>(watching.size()) + perPage - 1) / perPage);
  HttpAnswer a;
  a.contentType = "text/xml";
  a.command = call;
  a.outcome = "lists";
  // Pagination figures describe only the watch list. The bid list is always returned whole.
  a.body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GetMyeBayBuyingResponse "
      "xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
      "  <Timestamp>" +
      isoUtc(now) +
      "</Timestamp>\n  <Ack>Success</Ack>\n  <Version>1451</Version>\n"
      "  <WatchList>\n" +
      items(watching, (pageNumber - 1) * perPage, perPage) +
      "    <PaginationResult>\n      <TotalNumberOfPages>" + std::to_string(pages) +
      "</TotalNumberOfPages>\n      <TotalNumberOfEntries>" + std::to_string(watching.size()) +
      "</TotalNumberOfEntries>\n    </PaginationResult>\n  </WatchList>\n"
      "  <BidList>\n" +
      items(bidOn, 0, static_cast<int>(bidOn.size())) +
      "  </BidList>\n"
      "</GetMyeBayBuyingResponse>\n";
  return a;
}

}  // namespace marketsim
