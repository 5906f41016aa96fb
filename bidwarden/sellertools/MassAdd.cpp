/*
 * Finds auction item numbers on a seller's list, a bidder's list or the user's watch list, and
 * adds the ones not yet in the auction list. MassAddLogic holds the dialog's choices (source, ID,
 * password, keywords, limit). ok() calls fetchOnce up to twice. fetchOnce reads the list either
 * through the marketplace's APIs or by fetching HTML pages and scanning them with scanListPage or
 * scanWatchPage. The watch-list page path signs in through a WebSession, whose cookie file carries
 * the sign-in between its requests. After the user confirms, each number is added to Auctions, and
 * the numbers that could not be added are reported together.
 */
#include "sellertools/MassAdd.h"

#include "model/Marketplace.h"
#include "list/ListInUse.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include "core/Error.h"
#include "core/Format.h"
#include "core/MyDictionary.h"
#include "core/ProcessState.h"
#include "list/Auctions.h"
#include "common/Cp1252.h"
#include "platform/IDesktop.h"
#include "platform/IHttpClient.h"
#include "settings/LogIt.h"
#include "web/Sites.h"
#include "web/Web.h"

namespace bw {

namespace {

// Log source for the OK press and its list-page path.
const QString kOkSource = QStringLiteral("frmMassAddEbay.cmdOK_Click");
// Log and error source for the watch-list path; WebSession also throws with it for any page that
// fails to open.
const QString kWatchSource = QStringLiteral("frmMassAddEbay.GetWatchList");
QString noneFound() {
  return QCoreApplication::translate(
      "MassAddLogic",
      "Either no items were found or none were found that have not already been added.");
}
// Sent as the user agent on every WebSession request (see perform).
const QByteArray kBrowserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";

QString count(long long n) { return formatNumber(n, QStringLiteral("###,###,##0")); }

// True only when the trimmed text is non-empty and every character is a digit: " 123 " passes,
// while "12a" and "" fail. QChar::isDigit also accepts decimal digits of other scripts.
bool isWholeNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  for (const QChar c : t) {
    if (!c.isDigit()) return false;
  }
  return true;
}

// One browser-like session: its cookies live in a private file that goes
// with the session.
class WebSession {
 public:
  // Keeps only a reference, so the client must outlive the session.
  explicit WebSession(IHttpClient& http) : http_(http) {}

  QString get(const QString& url) {
    HttpRequest request;
    // The URL is converted to bytes with common::toCp1252, and perform converts it back for the
    // error text.
    request.url = common::toCp1252(url);
    return perform(request);
  }

  // The form is sent as-is, so its names and values must already be URL-encoded; signInForm does
  // this.
  QString post(const QString& url, const QString& form) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = common::toCp1252(url);
    request.body = common::toCp1252(form);
    request.headers.append(
        std::pair<QByteArray, QByteArray>("Content-Type", "application/x-www-form-urlencoded"));
    return perform(request);
  }

 private:
  // Every request of one session points at the same cookie file, so cookies set by the sign-in
  // post are sent with the following GETs. If the temporary directory could not be created,
  // requests go without a cookie jar and the sign-in does not carry over. A response that did not
  // open throws, with the address and the client's error text; otherwise the body is decoded with
  // common::fromCp1252.
  QString perform(HttpRequest& request) {
    request.userAgent = kBrowserAgent;
    if (dir_.isValid()) request.cookieJar = dir_.filePath(QStringLiteral("cookies.txt"));
    const HttpResponse response = http_.perform(request);
    if (!response.opened) {
      throw Error(Error::GeneralFailure, kWatchSource,
                  QStringLiteral("The page could not be opened: ") +
                      common::fromCp1252(request.url) + QStringLiteral(" (") +
                      QString::fromUtf8(response.error) + QStringLiteral(")"));
    }
    return common::fromCp1252(response.body);
  }

  IHttpClient& http_;
  // QTemporaryDir removes itself and its contents when destroyed by default, so the cookies last
  // only as long as the session.
  QTemporaryDir dir_;
};

// Reads one attribute from a single tag, case-insensitively, as a double-quoted, single-quoted or
// bare value. The first group that took part in the match wins, so value="" gives an empty string.
// Only "&amp;" is decoded: in <input value='x&amp;y'>, asking for "value" gives "x&y". A missing
// attribute gives an empty string.
QString attribute(const QString& tag, const QString& name) {
  const QRegularExpression re(
      QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
      QRegularExpression::CaseInsensitiveOption);
  const auto match = re.match(tag);
  if (!match.hasMatch()) return QString();
  for (int i = 1; i <= 3; ++i) {
    if (match.capturedStart(i) >= 0)
      return match.captured(i).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  }
  return QString();
}

// The second form of the page filled in the way the sign-in page expects:
// its hidden fields, the ID, the password and "keep me signed in".
std::pair<QString, QString> signInForm(const QString& page, const QString& id,
                                       const QString& password) {
  // Starting from -1 makes the first search begin at 0; the second pass finds the page's second
  // "<form". A page with fewer than two forms throws.
  qsizetype start = -1;
  for (int i = 0; i < 2; ++i) {
    start = page.indexOf(QStringLiteral("<form"), start + 1, Qt::CaseInsensitive);
    if (start < 0)
      throw Error(Error::GeneralFailure, kWatchSource,
                  QStringLiteral("The sign-in form is missing."));
  }
  // Without a closing tag the form runs to the end of the page.
  qsizetype end = page.indexOf(QStringLiteral("</form"), start, Qt::CaseInsensitive);
  if (end < 0) end = page.size();
  const QString form = page.mid(start, end - start);
  // The action is read from the opening tag only, up to its first '>'. With no '>', indexOf gives
  // -1, left(0) is empty, and so is the action.
  const QString action = attribute(form.left(form.indexOf('>') + 1), QStringLiteral("action"));

  QStringList fields;
  static const QRegularExpression inputTag(QStringLiteral("<input\\b[^>]*>"),
                                           QRegularExpression::CaseInsensitiveOption);
  for (auto it = inputTag.globalMatch(form); it.hasNext();) {
    const QString tag = it.next().captured(0);
    const QString name = attribute(tag, QStringLiteral("name"));
    // Inputs without a name cannot be posted and are skipped.
    if (name.isEmpty()) continue;
    QString value;
    if (name.compare(QLatin1String("userid"), Qt::CaseInsensitive) == 0) {
      value = id;
    } else if (name.compare(QLatin1String("pass"), Qt::CaseInsensitive) == 0) {
      value = password;
    } else if (name.compare(QLatin1String("keepMeSignInOption"), Qt::CaseInsensitive) == 0) {
      value = QStringLiteral("1");
    } else if (attribute(tag, QStringLiteral("type"))
                   .compare(QLatin1String("hidden"), Qt::CaseInsensitive) == 0) {
      value = attribute(tag, QStringLiteral("value"));
    } else {
      continue;
    }
    // A name that appears more than once is sent once for each occurrence.
    fields << UrlEncode(name) + QLatin1Char('=') + UrlEncode(value);
  }
  return {action, fields.join(QLatin1Char('&'))};
}

}  // namespace

// Case-sensitive ";item=" markers; each number runs to the next quote, or to the end of the page.
// Line breaks are removed and anything from '#' is cut off, so ";item=123#x\"" gives "123".
// Duplicates and known numbers are judged on the trimmed text, but the untrimmed text is returned.
// No numeric check is made here, unlike scanWatchPage.
QStringList scanListPage(const QString& page,
                         const std::function<bool(const QString&)>& alreadyKnown) {
  QStringList found;
  QSet<QString> taken;
  // Only numbers that start before the page's last "</TR>" count; a page without one gives no
  // numbers, since lastRowEnd is then -1.
  const qsizetype lastRowEnd = page.lastIndexOf(QStringLiteral("</TR>"), -1, Qt::CaseInsensitive);
  const QString marker = QStringLiteral(";item=");
  for (qsizetype at = page.indexOf(marker); at >= 0; at = page.indexOf(marker, at + 1)) {
    const qsizetype start = at + marker.size();
    qsizetype quote = page.indexOf(QLatin1Char('"'), start);
    if (quote < 0) quote = page.size();
    QString number = page.mid(start, quote - start);
    number.remove(QStringLiteral("\r\n"));
    if (const qsizetype hash = number.indexOf(QLatin1Char('#')); hash >= 0) number.truncate(hash);
    if (lastRowEnd < start) continue;
    const QString trimmed = number.trimmed();
    if (taken.contains(trimmed) || alreadyKnown(trimmed)) continue;
    found << number;
    taken.insert(trimmed);
  }
  return found;
}

// Stops as soon as taken holds maximum entries, counting entries that were already there before
// the call; with maximum ≤ 0 nothing is added. A candidate is stored as its own key and value,
// untrimmed.
void scanWatchPage(const QString& page, int maximum, MyDictionary& taken,
                   const std::function<bool(const QString&)>& alreadyKnown) {
  const QString marker = QStringLiteral("&amp;item=");
  for (qsizetype at = page.indexOf(marker); at >= 0 && taken.Count() < maximum;
       at = page.indexOf(marker, at + 1)) {
    const qsizetype start = at + marker.size();
    qsizetype quote = page.indexOf(QLatin1Char('"'), start);
    if (quote < 0) quote = page.size();
    const QString candidate = page.mid(start, quote - start);
    if (isWholeNumber(candidate) && !taken.Exists(candidate) &&
        !alreadyKnown(candidate.trimmed())) {
      taken.Add(candidate, candidate);
    }
  }
}

MassAddLogic::MassAddLogic(MassAddDependencies dependencies) : deps_(std::move(dependencies)) {
  // A no-op default, so the sleeps in GetWatchList never call an empty std::function.
  if (!deps_.sleep) deps_.sleep = [](int) {};
}

QStringList MassAddLogic::limitChoices() {
  return {QStringLiteral("All"), QStringLiteral("5"),   QStringLiteral("10"), QStringLiteral("25"),
          QStringLiteral("50"),  QStringLiteral("100"), QStringLiteral("200")};
}

// Only the limit, ID and password are reset; source_ keeps its value.
void MassAddLogic::load() {
  limit_ = QStringLiteral("All");
  userId_ = state().ProgramSettings.EbayID;
  password_ = state().ProgramSettings.EbayPW;
}

// Reading the watch list through the APIs needs nothing typed. Every other case needs a non-blank
// ID, and the watch list read from the pages also needs a non-blank password.
bool MassAddLogic::okEnabled() const {
  // Through the APIs the watch list is the signed-in user's own.
  if (source_ == Source::WatchList && throughApis()) return true;
  if (userId_.trimmed().isEmpty()) return false;
  return source_ != Source::WatchList || !password_.trimmed().isEmpty();
}

// Positions are in twips. With the password hidden, the limit controls move up to the password
// controls' tops plus 40: for passwordFieldTop 1800, limitListTop is 1840 and okTop is 2320.
MassAddLogic::Layout MassAddLogic::layout(int passwordLabelTop, int passwordFieldTop) const {
  Layout l{};
  if (passwordVisible()) {
    l.dialogHeight = 3855;
    l.limitLabelTop = 2400;
    l.limitListTop = 2340;
  } else {
    l.dialogHeight = 3450;
    l.limitLabelTop = passwordLabelTop + 40;
    l.limitListTop = passwordFieldTop + 40;
  }
  l.okTop = l.limitListTop + 480;
  return l;
}

QString MassAddLogic::rowsText() const {
  // "All" is sent as rows=0; any other choice, such as "25", is sent as typed.
  return limit_ == QLatin1String("All") ? QStringLiteral("0") : limit_;
}

// "All" caps the count at 1000. Other choices go through toInt, so "25" gives 25 and non-numeric
// text gives 0.
int MassAddLogic::maximum() const { return limit_ == QLatin1String("All") ? 1000 : limit_.toInt(); }

// Three addresses: the bidder's items; all of a seller's listed items for "All"; and the seller's
// other-items page when a row count is chosen. With ID "a b", the encoded value stands in the
// userid parameter.
QString MassAddLogic::listAddress() const {
  // The ID is a form value: an ID with "&" or a blank must not change the
  // address.
  const QString id = UrlEncode(userId_.trimmed());
  const QString base = serverBase(ServerKind::Service);
  if (source_ == Source::Bidder) {
    return base + QStringLiteral("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewBidItems&userid=") +
           id + QStringLiteral("&completed=0&all=1&rows=") + rowsText();
  }
  if (limit_ == QLatin1String("All")) {
    return base + QStringLiteral("/aw-cgi/eBayISAPI.dll?MfcISAPICommand=ViewListedItems&userid=") +
           id + QStringLiteral("&include=0&since=-1&sort=3&rows=") + rowsText();
  }
  return base + QStringLiteral("/ws/eBayISAPI.dll?ViewSellersOtherItems&include=0&userid=") + id +
         QStringLiteral("&sort=3&rows=") + rowsText();
}

// False when no auction list is attached; the caller passes the number already trimmed.
bool MassAddLogic::known(const QString& trimmedNumber) const {
  return deps_.auctions != nullptr && deps_.auctions->Exists(trimmedNumber);
}

// The steps are: open the account page; if the sign-in page shows instead, post the second form
// and stop with the flag set on the refusal text; follow the link to the bidding-and-watching
// page; then scan it. lastAddress is updated before each request, so after a failure it holds the
// address being opened. Any exception is logged and gives nullopt without setting invalidSignIn_.
std::optional<QStringList> MassAddLogic::GetWatchList(QString& lastAddress, const QString& id,
                                                      const QString& password, int maximum) {
  try {
    WebSession session(*deps_.http);
    const QString base = serverBase(ServerKind::Service);
    lastAddress = base + QStringLiteral("/ws/ebayISAPI.dll?MyEbayAccount&userid=") + UrlEncode(id);
    QString page = session.get(lastAddress);
    // Each step waits one second before the next request.
    deps_.sleep(1000);
    // The sign-in page, the refusal and the link are all recognised by their text, so a change in
    // the page wording changes the outcome.
    if (page.contains(QLatin1String("Already an eBay user?"))) {
      const auto [action, form] = signInForm(page, id, password);
      lastAddress = action;
      page = session.post(action, form);
      deps_.sleep(1000);
      if (page.contains(QLatin1String("Your sign-in information is not valid"))) {
        invalidSignIn_ = true;
        return std::nullopt;
      }
    }
    // The link must start with the service base exactly as serverBase returns it; it is taken up
    // to the next quote, and "&amp;" is decoded before it is followed.
    const QString marker = base + QStringLiteral("/aw-cgi/ebayISAPI.dll?MyeBayItemsBiddingOn");
    const qsizetype at = page.indexOf(marker);
    if (at < 0) {
      throw Error(Error::GeneralFailure, kWatchSource,
                  QStringLiteral("The page of items bid on and watched is not linked."));
    }
    qsizetype quote = page.indexOf(QLatin1Char('"'), at);
    if (quote < 0) quote = page.size();
    lastAddress = page.mid(at, quote - at).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    page = session.get(lastAddress);
    deps_.sleep(1000);

    // Uses its own dictionary rather than the caller's, so only duplicates within this page and
    // numbers already in the list are left out.
    MyDictionary taken;
    scanWatchPage(page, maximum, taken, [this](const QString& n) { return known(n); });
    QStringList found;
    for (const QVariant& item : taken.Items()) found << item.toString();
    return found;
  } catch (...) {
    logCurrentException(kWatchSource);
    return std::nullopt;
  }
}

bool MassAddLogic::throughApis() const {
  return deps_.marketplace != nullptr && deps_.marketplace->connection() == Connection::Apis;
}

bool MassAddLogic::bidderOffered() const {
  // True when no marketplace is attached, so the bidder option stays offered on the classic pages.
  return deps_.marketplace == nullptr || deps_.marketplace->offersBidderLists();
}

QString MassAddLogic::bidderUnavailableReason() {
  return tr("Not offered through the marketplace's APIs: no API shows another bidder's bids.");
}

// Uses the APIs for the seller and watch-list sources; the bidder source always reads the pages.
// On the API path a failure stores its message and gives nullopt. Otherwise the numbers are
// trimmed, numbers already known or taken are dropped, and at most maximum() are kept. The page
// paths hand the watch list to GetWatchList, and for a seller or bidder they fetch listAddress()
// and scan it. No cap is applied on the seller and bidder page path.
std::optional<QStringList> MassAddLogic::fetchOnce(MyDictionary& taken) {
  if (throughApis() && source_ != Source::Bidder) {
    const ItemList list =
        source_ == Source::WatchList
            ? deps_.marketplace->watchList()
            : deps_.marketplace->sellerAuctions(userId_.trimmed(), keywords_.trimmed());
    if (!list.ok) {
      LogIt(kWatchSource, list.message);
      apiFailure_ = list.message;
      return std::nullopt;
    }
    QStringList found;
    for (const QString& n : list.numbers) {
      if (found.size() >= maximum()) break;
      if (!known(n.trimmed()) && !taken.Exists(n.trimmed())) {
        taken.Add(n.trimmed(), n.trimmed());
        found << n.trimmed();
      }
    }
    return found;
  }
  if (source_ == Source::WatchList) {
    QString lastAddress;
    return GetWatchList(lastAddress, userId_.trimmed(), password_, maximum());
  }
  LogIt(kOkSource, QStringLiteral("Getting HTML"));
  const QString page = GetHTML(listAddress());
  QStringList found =
      scanListPage(page, [&](const QString& n) { return known(n) || taken.Exists(n); });
  for (const QString& n : found) taken.Add(n.trimmed(), n.trimmed());
  return found;
}

// Restarts the timer only when asked to, clears the busy state, and passes completed through, so
// callers can return finish(...) directly.
bool MassAddLogic::finish(bool restartTimer, bool completed) {
  if (restartTimer && deps_.host != nullptr) deps_.host->restartRefreshTimer();
  if (deps_.view != nullptr) deps_.view->setBusy(false);
  return completed;
}

bool MassAddLogic::ok() {
  using Icon = IMessageBox::Icon;
  using Buttons = IMessageBox::Buttons;
  IMessageBox& box = *deps_.messageBox;
  // The scope object lives until ok() returns, whichever path it leaves by.
  const ListInUse::Scope adding(deps_.listInUse);
  bool timerWasRunning = false;
  try {
    const QString id = userId_.trimmed();
    // This check returns before the busy state or the timer are touched, so no cleanup is needed.
    if (keywordsEnabled() && keywords_.trimmed().isEmpty()) {
      box.show(tr("Enter one or more keywords: through the marketplace's APIs a seller's "
                  "auctions can only be searched for by keywords (words of their titles)."),
               Buttons::Ok, Icon::Exclamation, tr("Keywords Needed"));
      return false;
    }
    if (deps_.view != nullptr) deps_.view->setBusy(true);
    MyDictionary taken;
    // The timer's earlier state is remembered so that only a timer that was running is restarted.
    if (deps_.host != nullptr) timerWasRunning = deps_.host->stopRefreshTimer();
    if (source_ == Source::Seller) LogIt(kOkSource, QStringLiteral("Selecting by Seller ID"));
    if (source_ == Source::Bidder) LogIt(kOkSource, QStringLiteral("Selecting by Bidder ID"));

    // Both flags are cleared so the result of a previous press does not steer this one.
    invalidSignIn_ = false;
    apiFailure_.clear();
    std::optional<QStringList> found;
    // Up to two attempts. Any list, even an empty one, ends the loop. After a nullopt, an API
    // message or a refused sign-in ends the press at once; a second nullopt shows the "none found"
    // text with a hint to try again.
    for (int attempt = 1; attempt <= 2 && !found; ++attempt) {
      found = fetchOnce(taken);
      if (found) break;
      // The marketplace said why; asking again would not change it.
      if (!apiFailure_.isEmpty()) {
        box.show(tr("The marketplace gave no list: %1").arg(apiFailure_), Buttons::Ok,
                 Icon::Exclamation, tr("Mass Load"));
        return finish(timerWasRunning, false);
      }
      if (invalidSignIn_) {
        box.show(tr("Incorrect user ID and/or password"), Buttons::Ok, Icon::Critical,
                 tr("Your sign-in information is not valid"));
        return finish(timerWasRunning, false);
      }
      if (attempt == 2) {
        box.show(noneFound() + tr("\r\nIf you are certain there are items that should have "
                                  "been found then please try again."),
                 Buttons::Ok, Icon::Information, tr("Mass Load"));
        return finish(timerWasRunning, false);
      }
    }
    const QStringList numbers = *found;
    // The list was read but held nothing new.
    if (numbers.isEmpty()) {
      box.show(noneFound(), Buttons::Ok, Icon::Information, tr("Mass Load"));
      return finish(timerWasRunning, false);
    }

    const QString question =
        numbers.size() == 1
            ? tr("One auction found (eBay Item %1). Do you wish to add this auction?")
                  .arg(numbers.first())
            : tr("%1 eBay items found. Do you wish to add these auctions?")
                  .arg(count(numbers.size()));
    if (box.show(question, Buttons::YesNo, Icon::Question, tr("Mass Loading Auctions")) !=
        IMessageBox::Answer::Yes) {
      LogIt(kOkSource, QStringLiteral("User declined to add."));
      return finish(timerWasRunning, false);
    }

    LogIt(kOkSource, QStringLiteral("Adding ") + QString::number(numbers.size()) +
                         QStringLiteral(" auctions..."));
    // A bidder list counts as the user's own bids when its ID matches the ID saved in the
    // settings, ignoring case; the added auctions then get "PLACED" when they have no bid status
    // yet.
    const bool ownBids =
        source_ == Source::Bidder &&
        id.compare(state().ProgramSettings.EbayID.trimmed(), Qt::CaseInsensitive) == 0;
    QStringList failed;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
      const QString& number = numbers[i];
      if (deps_.view != nullptr) {
        // Counts down: with three numbers it shows 3, then 2, then 1.
        deps_.view->setProgress(tr("Auctions left to add: %1").arg(count(numbers.size() - i)));
      }
      deps_.auctions->Add(number, 1);
      // Whether the number is in the list after Add decides success; the lookup uses the trimmed
      // number.
      if (deps_.auctions->Exists(number.trimmed())) {
        Auction* added = deps_.auctions->Item(number.trimmed());
        if (ownBids && added->MyBidStatus().isEmpty())
          added->setMyBidStatus(QStringLiteral("PLACED"));
      } else {
        failed << number;
      }
      // Lets the dialog repaint between adds.
      if (deps_.view != nullptr) deps_.view->processEvents();
    }
    LogIt(kOkSource, QStringLiteral("Done adding auctions"));
    if (!failed.isEmpty()) {
      box.show(tr("Unable to add %1 item(s). Possible reasons are invalid auction numbers or a "
                  "problem with your internet connection.:\r\n\r\n%2")
                   .arg(count(failed.size()), failed.join(QStringLiteral(", "))),
               Buttons::Ok, Icon::Exclamation, tr("Error"));
    }

    // The success path does its own cleanup instead of calling finish, because it also clears the
    // progress text, repopulates the grid and enables the row commands.
    if (deps_.host != nullptr) deps_.host->repopulateGrid();
    if (deps_.view != nullptr) {
      deps_.view->setBusy(false);
      deps_.view->setProgress(QString());
    }
    if (timerWasRunning && deps_.host != nullptr) deps_.host->restartRefreshTimer();
    box.show(tr("Finished loading auctions!"), Buttons::Ok, Icon::Information,
             tr("Mass Load Successful"));
    if (deps_.host != nullptr) deps_.host->enableRowCommands();
    return true;
  } catch (...) {
    // Any exception from the steps above ends up here: the display is reset and the failure is
    // logged.
    if (deps_.view != nullptr) {
      deps_.view->setBusy(false);
      deps_.view->setProgress(QString());
    }
    logCurrentException(kOkSource);
    // The refresh timer runs on after a failure too: a stopped list is worse
    // than one more refresh.
    if (timerWasRunning && deps_.host != nullptr) deps_.host->restartRefreshTimer();
    return false;
  }
}

}  // namespace bw
