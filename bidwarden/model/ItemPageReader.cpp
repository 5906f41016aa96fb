/*
 * Reads an auction's item page into an ItemPageFields record, then writes that record into the
 * Auction. FetchItemPage and ReadItemPage lead into readGuarded, which flattens the page with
 * CleanHTML. parseItemPage searches it for fixed marker texts and sets a verdict, readWinners
 * fetches the winners' page when the high bidder is that link, and applyItemPage sets the change
 * and win flags before writing each field. Parsing only reads and logs, so every write to the
 * auction happens in applyItemPage. readGuarded logs an Error or std::exception and turns it into
 * false.
 */
#include "model/ItemPageReader.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "core/DateReader.h"
#include "core/Error.h"
#include "core/Format.h"
#include "core/Money.h"
#include "core/ProcessState.h"
#include "model/Auction.h"
#include "model/IProfitCalculator.h"
#include "model/PageParsers.h"
#include "web/PageText.h"
#include "web/Sites.h"
#include "settings/LogIt.h"
#include "time/MarketTime.h"
#include "web/Web.h"

namespace bw {

using pagetext::cutTo;
using pagetext::isPlainNumber;
using pagetext::midSafe;
using pagetext::trimBlanks;

namespace {

const QString kSource = QStringLiteral("Auction.GetEbayAuctionData");

// Matches the two ended texts exactly; GetEbayAuctionData uses a looser upper-cased search for
// END.
bool isEndedText(const QString& timeLeft) {
  return timeLeft == QLatin1String(TimeRemainingText::AuctionEnded) ||
         timeLeft == QLatin1String(TimeRemainingText::ItemEnded);
}

// Passes the int16 limits as toWholeNumber's bounds before narrowing.
std::int16_t toShort(const QString& text, QChar decimal) {
  return static_cast<std::int16_t>(
      pagetext::toWholeNumber(text, decimal, std::numeric_limits<std::int16_t>::min(),
                              std::numeric_limits<std::int16_t>::max()));
}

std::int32_t toLong(const QString& text, QChar decimal) {
  return static_cast<std::int32_t>(
      pagetext::toWholeNumber(text, decimal, std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
}

// The part of the page above the seller's own description, which may say
// anything at all. Only the head is upper-cased: the page may be long.
PageText headOf(const QString& page) {
  // The markers are tried in this order, and the first one found ends the head, even if a later
  // marker would cut it shorter; with none found, the whole page is the head.
  qsizetype end = page.indexOf(QLatin1String("<A NAME=\"DESC\">"), 0, Qt::CaseInsensitive);
  if (end < 0) end = page.indexOf(QLatin1String("<b>Vehicle Description</b>"));
  if (end < 0) end = page.indexOf(QLatin1String("<B>DESCRIPTION</B>"), 0, Qt::CaseInsensitive);
  if (end < 0) end = page.indexOf(QLatin1String("Seller assumes all responsibility"));
  return PageText(end < 0 ? page : page.left(end));
}

void writeInvalidItem(Auction& auction) {
  // Zeroes the prices and counts so no old amounts survive for an item the marketplace no longer
  // knows, and stamps the end time with the current local time.
  auction.setDescription(QLatin1String(kInvalidAuctionDescription));
  auction.setCurrentPrice(Money());
  auction.setPriceInUSD(Money());
  auction.setMinimumBid(Money());
  auction.setCurrentProfit(Money());
  auction.setBids(0);
  auction.setQuantity(0);
  auction.setTimeRemaining(QLatin1String(TimeRemainingText::NotAvailable));
  auction.setEndTime(DateTime::localNow().toText());
}

// The item number the page itself shows ("Item # 3052871342"), empty when
// it shows none.
QString pageItemNumber(const QString& head) {
  const qsizetype at = head.indexOf(QLatin1String("Item #"));
  if (at < 0) return QString();
  // 6 is the length of "Item #". Blanks after it are skipped and only ASCII digits are taken, so
  // "Item #  42<" gives "42" and "Item #x" gives an empty number.
  qsizetype i = at + 6;
  while (i < head.size() && head[i] == QChar(' ')) ++i;
  const qsizetype start = i;
  while (i < head.size() && head[i].isDigit() && head[i].unicode() < 128) ++i;
  return head.mid(start, i - start);
}

// The reading proper: every field that `cleanPage` shows. Reads nothing but
// the page and the context, writes nothing but the log of what it misses.
void parseFields(const QString& cleanPage, const ItemPageContext& context, ItemPageFields& out) {
  using Verdict = ItemPageFields::Verdict;
  const QString& number = context.number;
  auto logMissing = [&](const char* text) {
    LogIt(kSource, QLatin1String(text) + number.trimmed());
  };
  const QChar decimal = context.decimal;

  PageText page;
  // The full page goes only to FindMinimumBid; every other search uses the head.
  page.text = cleanPage;  // searched as it is, never upper-cased
  const PageText head = headOf(page.text);
  const QString& text = head.text;

  // Fixed-price and store listings show a quantity "available" instead of bids.
  qsizetype quantityAt = text.indexOf(QLatin1String("Quantity </font>"));
  if (quantityAt < 0) quantityAt = text.indexOf(QLatin1String("Quantity</font>"));
  bool noBidCount = false;
  // Stepping one past the quantity marker starts the 200-character AVAILABLE window inside it.
  // With no marker, the window is the head's first 200 characters, and the listing counts as
  // having no bid count only when "# of bids" is absent too.
  if (quantityAt >= 0) {
    ++quantityAt;
  } else {
    quantityAt = 0;
    noBidCount = !text.contains(QLatin1String("# of bids"));
  }
  const bool availableNearQuantity =
      midSafe(head.upper, quantityAt, 200).contains(QLatin1String("AVAILABLE"));

  // Another item's page (a redirect, a mixed-up answer) must not overwrite
  // this auction.
  const QString shown = pageItemNumber(text);
  // Only a mismatch between two non-empty numbers counts: a page that shows no number, or an
  // auction with a blank number, is read as this item.
  if (!shown.isEmpty() && !number.trimmed().isEmpty() && shown != number.trimmed()) {
    out.verdict = Verdict::OtherItem;
    out.problem = shown;
    return;
  }
  if (text.contains(QLatin1String("Invalid Item")) &&
      text.contains(QLatin1String("is invalid or no longer in our database"))) {
    out.verdict = Verdict::InvalidItem;
    return;
  }
  if (text.contains(QLatin1String("Firewall Error: Forbidden"))) {
    out.verdict = Verdict::Refused;
    out.problem = QStringLiteral("Possible Firewall Error");
    return;
  }

  out.live = text.contains(QLatin1String("eBay Live Auctions"));
  const QString motorsPath = QLatin1String(kMotorsBidPath);
  // The motors path is checked against both the configured and the built-in item-view server, so a
  // changed server setting still recognizes vehicle listings.
  out.motors = text.contains(QLatin1String("eBay Motors item")) ||
               text.contains(serverBase(ServerKind::ItemView) + motorsPath) ||
               text.contains(builtInServerBase(ServerKind::ItemView) + motorsPath);

  const qsizetype endsAt = text.indexOf(QLatin1String("(Ends "));
  if (endsAt >= 0) {
    // Takes the text after "(Ends " up to ") - ". Fewer than four characters cannot hold the zone
    // word, so the read is abandoned with an Error, which parseItemPage turns into a Fault.
    QString ends = cutTo(text, endsAt + 6, u") - ");
    if (ends.size() < 4) throw Error(Error::InvalidProcedureCall);
    ends.chop(4);  // the zone word with its blank
    out.end = toDate(InternationalizeDate(trimBlanks(ends)));
  } else {
    logMissing("Unable to find close time for eBay auction #");
    out.complete = false;
  }

  const qsizetype titleAt = text.indexOf(QLatin1String(" - "));
  if (titleAt >= 0) {
    out.title = trimBlanks(cutTo(text, titleAt + 3, u"<"));
  } else {
    logMissing("Unable to find description for eBay auction #");
    out.complete = false;
  }

  out.currency = ParseEbayCurrency(head);
  // For a foreign currency, the USD price comes from its own text on the page; for USD it is
  // copied from the price once that is read.
  if (out.currency != QLatin1String("USD")) out.usdPrice = GetEbayPriceInUSD(head, decimal);

  // A listing that cannot take bids gets "-1" instead of a missing count, so it is not logged as
  // incomplete.
  if (availableNearQuantity || context.nonAuctionItem || noBidCount) {
    out.bidCount = QStringLiteral("-1");
  } else if (const qsizetype at = text.indexOf(QLatin1String("itemNumBids = ")); at >= 0) {
    // The marker is 14 characters long; +15 also skips the character after it, and the count runs
    // to the next double quote before RemoveNonNumeric cleans it.
    out.bidCount = RemoveNonNumeric(cutTo(text, at + 15, u"\""), decimal);
  } else if (const qsizetype at = text.indexOf(QLatin1String("# of bids")); at >= 0) {
    const qsizetype open = text.indexOf(QLatin1String("<b>"), at);
    // A bid-count label with no bold value after it aborts the whole read as a Fault rather than a
    // missing field.
    if (open < 0) throw Error(Error::InvalidProcedureCall);
    out.bidCount = RemoveNonNumeric(trimBlanks(cutTo(text, open + 3, u"</b>")), decimal);
  } else {
    logMissing("Unable to find bids count for auction #");
    out.complete = false;
  }

  out.price = GetEbayPrice(head, out.currency, decimal, out.bidCount, number);
  // Without a price, nothing after this point is read: reserve, time left, quantity, seller and
  // minimum bid stay empty, and applyItemPage writes only the motors category.
  if (out.price.isEmpty()) {
    out.verdict = Verdict::NoPrice;
    return;
  }
  if (out.currency == QLatin1String("USD")) out.usdPrice = RemoveNonNumeric(out.price, decimal);

  if (text.contains(QLatin1String("(reserve not yet met)"))) {
    out.reserve = QStringLiteral("RESERVE NOT MET");
  } else if (text.contains(QLatin1String("(reserve met)"))) {
    out.reserve = QStringLiteral("RESERVE MET");
  }

  bool cannotBid = availableNearQuantity || noBidCount;

  if (text.contains(QLatin1String("Item has been purchased with"))) {
    out.timeLeft = QLatin1String(TimeRemainingText::ItemEnded);
  } else if (const qsizetype at = text.indexOf(QLatin1String("Time left")); at >= 0) {
    // The bold tag is looked for in the upper-cased head, so any case matches, and its position is
    // then used in the original text.
    const qsizetype bold = head.upper.indexOf(QLatin1String("<B>"), at);
    if (bold >= 0) {
      const qsizetype start = bold + 3;
      const QString near = midSafe(text, start, 100);
      // The first three phrases are looked for just after the bold tag and the last two anywhere
      // in the head; any of them marks the item ended instead of copying the time text.
      if (near.contains(QLatin1String("Auction Ended")) ||
          near.contains(QLatin1String("Item has ended")) ||
          near.contains(QLatin1String("Auction has ended")) ||
          text.contains(QLatin1String("This auction has ended")) ||
          text.contains(QLatin1String("Bidding is closed for this item"))) {
        out.timeLeft = QLatin1String(TimeRemainingText::ItemEnded);
      } else {
        out.timeLeft = trimBlanks(cutTo(text, start, u"<"));
      }
    } else {
      logMissing("Unable to find time left for eBay auction #");
      out.complete = false;
    }
  } else if (cannotBid) {
    out.timeLeft = QLatin1String(TimeRemainingText::NotAvailable);
  } else {
    logMissing("Unable to find time left for eBay auction #");
    out.complete = false;
  }

  qsizetype quantityBold = -1;
  // Looks for the first "Quantity" anywhere in the head, not the </font> form used above; when the
  // head has none, quantity stays unset and applyItemPage supplies a default.
  if (const qsizetype at = text.indexOf(QLatin1String("Quantity")); at >= 0) {
    quantityBold = text.indexOf(QLatin1String("<b>"), at);
    if (quantityBold >= 0) {
      out.quantity =
          toLong(RemoveNonNumeric(cutTo(text, quantityBold + 3, u"</b>"), decimal), decimal);
    } else {
      out.quantity = 0;
      logMissing("Unable to find Quantity for eBay auction #");
      out.complete = false;
    }
  }

  if (context.nonAuctionItem) {
    cannotBid = true;
  } else if (quantityBold >= 0 &&
             midSafe(text, quantityBold + 3, 25).contains(QLatin1String("available"))) {
    cannotBid = true;
  }

  out.seller = ParseEbaySeller(head, out.timeLeft, number);

  qsizetype highBidderAt = -1;
  // No high bidder is looked for on a listing that cannot take bids.
  if (!cannotBid) {
    const HighBidderFound found = FindHighBidder(head, out.seller, number);
    out.highBidder = found.name;
    highBidderAt = found.position;
    out.winnersList = IsWinnersListLink(out.highBidder);
  }

  // An ended or non-bid listing has no minimum bid to find, so it gets "0", which passes the
  // number check below.
  if (cannotBid || isEndedText(out.timeLeft) || text.contains(QLatin1String("Auction has ended")) ||
      text.contains(QLatin1String("Item has ended"))) {
    out.minimumBid = QStringLiteral("0");
  } else {
    out.minimumBid =
        FindMinimumBid(page, head, out.currency, out.price, highBidderAt, decimal, number);
  }
  if (isPlainNumber(out.minimumBid, decimal)) {
    // A numeric minimum bid keeps the record complete only if the seller was found too.
    out.complete = out.complete && !out.seller.isEmpty();
  } else {
    logMissing("Unable to find min bid for eBay auction #");
    out.complete = false;
  }

  out.title = DecodeTitle(out.title);
  // The decimal separator is applied only here, after every number check has run on the page's own
  // text; a non-bid listing's minimum bid copies the already converted price.
  out.price.replace(u'.', decimal);
  out.usdPrice.replace(u'.', decimal);
  if (cannotBid) out.minimumBid = out.price;
  out.minimumBid.replace(u'.', decimal);
  out.cannotBid = cannotBid;
}

// A multi-quantity auction names its winners on a page of their own.
WinnersRead readWinners(const Auction& auction, const ItemPageFields& fields, QChar decimal) {
  const QString number = auction.Number();
  const QString winners =
      GetHTML(serverBase(ServerKind::Service) + QLatin1String(kDutchHighBidderPath) +
              number.trimmed() + QStringLiteral("&ed="));
  // Both the default account and the auction's own bidding ID are passed for matching; the flag is
  // true only when profit is tracked and the item is not a fixed-price or store listing.
  return ReadWinnersPage(
      winners, fields.seller, {state().ProgramSettings.EbayID, auction.MyBidUserID()},
      auction.TrackingProfit() && !auction.EBayNonAuctionItem(), decimal, number);
}

bool readPage(Auction& auction, const QString& cleanPage, const QString& address,
              IProfitCalculator* profit) {
  const QChar decimal = currentLocale().decimalSeparator;
  ItemPageFields fields = parseItemPage(cleanPage, {.number = auction.Number(),
                                                    .nonAuctionItem = auction.EBayNonAuctionItem(),
                                                    .decimal = decimal});
  std::optional<WinnersRead> winners;
  // The winners' page is fetched only for a page that read fully and whose high bidder is that
  // page's link; anything that fetch throws leaves readPage.
  if (fields.verdict == ItemPageFields::Verdict::Read && fields.winnersList)
    winners = readWinners(auction, fields, decimal);
  return applyItemPage(auction, fields, winners, address, profit);
}

bool readGuarded(Auction& auction, const QString& rawPage, const QString& address,
                 IProfitCalculator* profit) {
  try {
    // Catches only Error and std::exception: each is logged with the address and gives false,
    // while any other exception reaches the caller.
    return readPage(auction, CleanHTML(rawPage), address, profit);
  } catch (const Error& error) {
    LogIt(kSource, QStringLiteral("Problem getting auction data from ") + address +
                       QStringLiteral(": ") + error.description());
  } catch (const std::exception& error) {
    LogIt(kSource, QStringLiteral("Problem getting auction data from ") + address +
                       QStringLiteral(": ") + QString::fromLocal8Bit(error.what()));
  }
  return false;
}

}  // namespace

QString pageCurrencyCode(const QString& code) {
  // The item pages write these two dollars their own way; every other
  // currency the pages show by its ISO code.
  if (code == u"CAD") return QStringLiteral("C $");
  if (code == u"AUD") return QStringLiteral("AU $");
  return code;
}

QString DecodeTitle(QString title) {
  static const std::array<std::pair<const char16_t*, const char16_t*>, 22> kReferences{{
      {u"&#39;", u"'"},       {u"&#34;", u"\""},      {u"&#38;", u"&"},
      {u"&#60;", u"<"},       {u"&#62;", u">"},       {u"&#160;", u" "},
      {u"&#161;", u"\u00A1"}, {u"&#162;", u"\u00A2"}, {u"&#163;", u"\u00A3"},
      {u"&#165;", u"\u00A5"}, {u"&#166;", u"\u00A6"}, {u"&#167;", u"\u00A7"},
      {u"&#169;", u"\u00A9"}, {u"&#174;", u"\u00AE"}, {u"&#176;", u"\u00B0"},
      {u"&#188;", u"\u00BC"}, {u"&#189;", u"\u00BD"}, {u"&#190;", u"\u00BE"},
      {u"&#191;", u"\u00BF"}, {u"&#248;", u"\u00F8"}, {u"&#37;", u"%"},
      {u"&amp;", u"&"},
  }};
  // Each reference is replaced over the whole title in the array's order, with blanks trimmed
  // after each step. It is one pass, so "&amp;#39;" becomes "&#39;" at the last step and stays
  // that way, and a leading "&#160;" becomes a blank that the next trim removes.
  for (const auto& [reference, character] : kReferences) {
    title.replace(QString::fromUtf16(reference), QString::fromUtf16(character));
    title = trimBlanks(title);
  }
  return title;
}

ItemPageFields parseItemPage(const QString& cleanPage, const ItemPageContext& context) {
  ItemPageFields fields;
  // An Error or std::exception becomes a Fault verdict with its text; fields set before the throw
  // stay in the returned record.
  try {
    parseFields(cleanPage, context, fields);
  } catch (const Error& error) {
    fields.verdict = ItemPageFields::Verdict::Fault;
    fields.problem = error.description();
  } catch (const std::exception& error) {
    fields.verdict = ItemPageFields::Verdict::Fault;
    fields.problem = QString::fromLocal8Bit(error.what());
  }
  return fields;
}

bool applyItemPage(Auction& auction, const ItemPageFields& fields,
                   const std::optional<WinnersRead>& winners, const QString& address,
                   IProfitCalculator* profit) {
  using Verdict = ItemPageFields::Verdict;
  const QString problem = QStringLiteral("Problem getting auction data from ") + address;
  switch (fields.verdict) {
    case Verdict::OtherItem:
      LogIt(kSource, problem + QStringLiteral(": the page is of item ") + fields.problem +
                         QStringLiteral(", not ") + auction.Number().trimmed());
      return false;
    case Verdict::InvalidItem: writeInvalidItem(auction); return false;
    case Verdict::Refused:
      LogIt(kSource, problem + QStringLiteral(": ") + fields.problem);
      return false;
    case Verdict::NoPrice:
    case Verdict::Fault:
    case Verdict::Read: break;
  }
  // The motors category is written even for a page that then fails, because it was found before
  // the fault or the missing price.
  if (fields.motors) auction.setEBayAuctionCategory(QStringLiteral("M"));
  if (fields.verdict == Verdict::Fault) {
    LogIt(kSource, problem + QStringLiteral(": ") + fields.problem);
    return false;
  }
  if (fields.verdict == Verdict::NoPrice) return false;

  const LocaleInfo& locale = currentLocale();
  const QChar decimal = locale.decimalSeparator;
  const std::int32_t quantity =
      fields.quantity.value_or(auction.EBayNonAuctionItem() ? auction.Quantity() : 1);
  QString highBidder = fields.highBidder;
  std::int16_t unitsSold = 0;
  if (winners) {
    if (!winners->matchedId.isEmpty()) highBidder = winners->matchedId;
    unitsSold = winners->unitsSold;
  } else if (auction.EBayNonAuctionItem() && !auction.EBayNonAuctionFinalRefreshDone()) {
    const long long sold = static_cast<long long>(auction.InitialQuantity()) - quantity;
    if (sold < std::numeric_limits<std::int16_t>::min() ||
        sold > std::numeric_limits<std::int16_t>::max()) {
      throw Error(Error::Overflow);
    }
    unitsSold = static_cast<std::int16_t>(sold);
  }
  // When no high bidder was read but the page named a seller, the stored high bidder is kept
  // unless it is "eBay Payments".
  if (highBidder.isEmpty() && !fields.seller.isEmpty()) {
    const QString stored = trimBlanks(auction.HighBidder());
    if (stored != QLatin1String("eBay Payments")) highBidder = stored;
  }

  // Set only for a record that already has a price, and a page with a title, when the bid count,
  // price or quantity differs; text that is not a plain number counts as 0 bids or a zero price.
  if (!state().SuppressChangeFlags) {
    const QString bids = trimBlanks(fields.bidCount);
    const QString newPriceText = trimBlanks(fields.price);
    const std::int16_t newBids = isPlainNumber(bids, decimal) ? toShort(bids, decimal) : 0;
    const Money newPrice =
        isPlainNumber(newPriceText, decimal) ? Money::fromText(newPriceText, locale) : Money();
    if (auction.CurrentPrice() != Money() && !fields.title.isEmpty() &&
        (newBids != auction.Bids() || newPrice != auction.CurrentPrice() ||
         quantity != auction.Quantity())) {
      auction.setBidsChangeFlag(true);
    }
  }

  // A win is flagged even while change flags are suppressed.
  {
    const QString ownId = trimBlanks(auction.MyBidUserID());
    const QString defaultId = trimBlanks(state().ProgramSettings.EbayID);
    // Flags a win once: the page says ended while the record does not yet say ItemEnded, the high
    // bidder is the auction's own or the default ID, and the reserve is not unmet.
    if (isEndedText(fields.timeLeft) &&
        trimBlanks(auction.TimeRemaining()) != QLatin1String(TimeRemainingText::ItemEnded) &&
        !highBidder.isEmpty() && (highBidder == ownId || highBidder == defaultId) &&
        fields.reserve != QLatin1String("RESERVE NOT MET")) {
      auction.setBidsChangeFlag(true);
    }
  }

  // Each field is converted as it is written: a failure half-way keeps what
  // was written before it and leaves the rest as it was.
  auction.setDescription(fields.title);
  auction.setQuantity(quantity);
  auction.setCurrentPrice(Money::fromText(trimBlanks(fields.price), locale));
  auction.setPriceInUSD(Money::fromText(trimBlanks(fields.usdPrice).remove(u')'), locale));
  auction.setMinimumBid(Money::fromText(trimBlanks(fields.minimumBid), locale));
  auction.setBids(toShort(trimBlanks(fields.bidCount), decimal));
  // For a live auction, the time-left field holds the page's end time, formatted with the locale
  // and suffixed with the zone.
  if (fields.live) {
    auction.setTimeRemaining(
        formatDateTime(fields.end, QStringLiteral("mm/d/yy hh:mm:ss"), locale) +
        QStringLiteral(" PST"));
  } else {
    auction.setTimeRemaining(trimBlanks(fields.timeLeft));
  }
  // An empty time left after the end time has passed is read as ended; MarketplaceNow is compared
  // with the page's marketplace-time end.
  if (trimBlanks(auction.TimeRemaining()).isEmpty() && MarketplaceNow() > fields.end) {
    auction.setTimeRemaining(QLatin1String(TimeRemainingText::ItemEnded));
  }
  auction.setEndTime(fields.end.toText(locale));
  auction.setHighBidder(trimBlanks(highBidder));
  QString seller = fields.seller;
  // The seller text may carry "%24" for a dollar sign, which is decoded here.
  auction.setSeller(seller.replace(QLatin1String("%24"), QLatin1String("$")));
  auction.setReserveStatus(fields.reserve);
  // Profit is recalculated after price, bids, minimum bid, reserve and high bidder are written,
  // but before units sold and currency.
  if (auction.TrackingProfit() && profit != nullptr) profit->CalcProfit(auction);
  auction.setUnitsSold(unitsSold);
  auction.setAuctionCurrency(pageCurrencyCode(trimBlanks(fields.currency)));
  // A live auction keeps its stored non-auction flag; the final-refresh flag is cleared on every
  // write that gets this far.
  if (!fields.live) auction.setEBayNonAuctionItem(fields.cannotBid);
  auction.setEBayNonAuctionFinalRefreshDone(false);

  LogIt(kSource, QStringLiteral("Successfully retrieved auction data from ") + address +
                     QStringLiteral("..."));
  // True only when every field was found; the record is written either way.
  return fields.complete;
}

bool ReadItemPage(Auction& auction, const QString& page, const QString& address,
                  IProfitCalculator* profit) {
  return readGuarded(auction, page, address, profit);
}

bool GetEbayAuctionData(Auction& auction, IProfitCalculator* profit) {
  // Any time-left text containing END in upper case, not only the two exact ended texts, skips the
  // fetch and counts as read.
  if (pagetext::upperSameLength(auction.TimeRemaining()).contains(QLatin1String("END"))) {
    return true;
  }
  return FetchItemPage(auction, profit);
}

bool FetchItemPage(Auction& auction, IProfitCalculator* profit) {
  const QString address = itemPageReadAddress(auction.Number());
  LogIt(kSource, QStringLiteral("Getting auction data from ") + address + QStringLiteral("..."));
  QString page;
  try {
    // Only an Error from the fetch is caught here; failures in parsing and writing are handled by
    // readGuarded.
    page = GetHTML(address);
  } catch (const Error& error) {
    LogIt(kSource, QStringLiteral("Problem getting auction data from ") + address +
                       QStringLiteral(": ") + error.description());
    return false;
  }
  return readGuarded(auction, page, address, profit);
}

bool Auction::UpdateAuctionData(IProfitCalculator* profit) {
  try {
    // Exact ended texts return true without a fetch; everything else goes through
    // GetEbayAuctionData, and an exception of any type reaching the catch-all gives false.
    const QString left = trimBlanks(TimeRemaining());
    if (left == QLatin1String(TimeRemainingText::AuctionEnded) ||
        left == QLatin1String(TimeRemainingText::ItemEnded)) {
      return true;
    }
    return GetEbayAuctionData(*this, profit);
  } catch (...) {
    logCurrentException(QStringLiteral("Auction.UpdateAuctionData"));
    return false;
  }
}

}  // namespace bw
