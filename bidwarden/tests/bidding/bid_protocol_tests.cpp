// The bid conversation against the marketplace simulator over real HTTP.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "BiddingDoubles.h"
#include "bidding/BidProtocol.h"
#include "bidding/SnipeScheduler.h"
#include "core/ProcessState.h"
#include "core/ProgramSettings.h"
#include "model/Auction.h"
#include "platform/linux/CurlHttpClient.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

// Scenario for the simulated marketplace with four accounts and thirteen auctions. Items 109 to
// 112 are plain auctions that meet a fault at the MakeBid or AcceptBid post. The fault is picked
// by a substring of the request body, and its kind is an empty or firewall answer.
const char* const kScenario = R"({
 "accounts": [{"id": "sniper", "password": "secret"}, {"id": "newbie", "password": "pw", "registered": false},
              {"id": "banned", "password": "pw", "blockedBy": ["grumpy"]}, {"id": "a b&c", "password": "p%+"}],
 "auctions": [
  {"item": 101, "seller": "shop", "startPrice": 10, "endsIn": 600},
  {"item": 102, "seller": "shop", "startPrice": 10, "endsIn": 600, "bids": [{"bidder": "rival", "max": 50, "at": -60}]},
  {"item": 103, "seller": "shop", "startPrice": 10, "reserve": 100, "endsIn": 600},
  {"item": 104, "seller": "grumpy", "startPrice": 10, "endsIn": 600},
  {"item": 105, "seller": "shop", "startPrice": 10, "endsIn": -10},
  {"item": 106, "seller": "shop", "startPrice": 10, "endsIn": 600, "blockedAtMakeBid": true},
  {"item": 107, "kind": "motors", "seller": "cars", "startPrice": 100, "endsIn": 600},
  {"item": 108, "kind": "dutch", "quantity": 3, "seller": "shop", "startPrice": 5, "endsIn": 600},
  {"item": 109, "seller": "shop", "startPrice": 10, "endsIn": 600},
  {"item": 110, "seller": "shop", "startPrice": 10, "endsIn": 600},
  {"item": 111, "seller": "shop", "startPrice": 10, "endsIn": 600},
  {"item": 112, "seller": "shop", "startPrice": 10, "endsIn": 600},
  {"item": 113, "kind": "invalid"}
 ],
 "faults": [{"match": "MakeBid&item=109", "kind": "empty"}, {"match": "AcceptBid&item=110", "kind": "empty"},
            {"match": "MakeBid&item=111", "kind": "firewall"}, {"match": "AcceptBid&item=112", "kind": "firewall"}]
})";

// One bid's setup and what must follow: the code, the status the protocol writes, the result text
// logged after the second post, the message after its prefix, and the number of problem pages
// kept.
struct OutcomeCase {
  const char* name;
  const char* item;
  const char* category;
  int quantity;  // of the auction
  const char* amount;
  const char* user;
  const char* password;
  int code;
  const char* status;      // written by the protocol; "" when it writes none
  const char* resultText;  // "" when the second post was not classified
  const char* message;     // after the prefix and the item number
  int problemPages;
};

void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class BidOutcomeTest : public ::testing::TestWithParam<OutcomeCase> {};

// Names only of the files matching BidProblem*.htm, so a test can count the pages a bid left.
QStringList problemPages(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("BidProblem*.htm")}, QDir::Files);
}

// Each case gets a fresh marketplace, since several cases bid on item 101 and an earlier bid would
// change its price and high bidder.
TEST_P(BidOutcomeTest, CodeStatusMessageAndLogTrail) {
  const OutcomeCase& c = GetParam();
  SimulatedMarketplace market(kScenario);
  RecordingStatusPanel panel;
  BidProtocol protocol(BidProtocolDependencies{&panel});
  Auction auction;
  auction.setNumber(QString::fromLatin1(c.item));
  auction.setDescription(QStringLiteral("Thing"));
  auction.setQuantity(c.quantity);
  auction.setEBayAuctionCategory(QString::fromLatin1(c.category));
  auction.setMyBidAmount(Money::fromText(QString::fromLatin1(c.amount)));
  auction.setMyBidQuantity(1);
  auction.setMyBidUserID(QString::fromLatin1(c.user));
  auction.setMyBidPassword(QString::fromLatin1(c.password));

  EXPECT_EQ(protocol.PlaceBid(auction), c.code);
  EXPECT_EQ(auction.MyBidStatus(), QString::fromLatin1(c.status));
  // Codes 1 to 3 mean the bid was taken, and the message prefix follows from that. OutcomeUnknown
  // gets its own "sent" prefix.
  const bool placed = c.code >= 1 && c.code <= 3;
  const QString message =
      (placed ? QStringLiteral("Bid successfully placed on eBay Auction ")
       : c.code == BidResult::OutcomeUnknown ? QStringLiteral("Bid sent on eBay Auction ")
                                             : QStringLiteral("Bid not placed on eBay Auction ")) +
      QString::fromLatin1(c.item) + QString::fromLatin1(c.message);
  ASSERT_GE(panel.shown.size(), 2);
  // The panel's first line names the item and its description. Its current line is the final
  // message.
  EXPECT_EQ(panel.shown[0], QStringLiteral("Placing Bid on eBay Auction ") + c.item + " : Thing");
  EXPECT_EQ(panel.current, message);

  const QStringList log = market.env.logMessages();
  EXPECT_TRUE(
      log.contains(QStringLiteral("Done placing bid for auction ") + c.item + ' ' + message))
      << log.join('\n').toStdString();
  const QString finished =
      QStringLiteral("Finished Placing Bid. Result: ") + QString::fromLatin1(c.resultText);
  // The "Finished" line is logged only when the second post's answer was classified, which a
  // non-empty resultText marks.
  EXPECT_EQ(log.contains(finished), *c.resultText != 0) << log.join('\n').toStdString();
  // Only the unknown-error cases keep a page of the answer.
  EXPECT_EQ(problemPages(market.env.dataFolder()).size(), c.problemPages);
}

// Refusals met at the first post (below the minimum, ended, blocked, no answer, unclassified)
// write no status and log no Finished line. A wrong password or an unregistered user is classified
// at the second post.
INSTANTIATE_TEST_SUITE_P(
    EveryOutcome, BidOutcomeTest,
    ::testing::Values(
        OutcomeCase{"HighBidder", "101", "", 1, "25", "sniper", "secret", 1, "PLACED",
                    "BID WAS PLACED AND IS CURRENTLY HIGH BID", " : You are the high bidder!", 0},
        OutcomeCase{"Outbid", "102", "", 1, "20", "sniper", "secret", 2, "OUTBID",
                    "BID WAS PLACED BUT WAS IMMEDIATELY OUTBID",
                    " : But you were immediately out-bid by another bidder's existing proxy bid!",
                    0},
        OutcomeCase{"ReserveNotMet", "103", "", 1, "20", "sniper", "secret", 3, "PLACED",
                    "RESERVE NOT MET", " : But the auction's reserve was not met.", 0},
        OutcomeCase{"WrongPassword", "101", "", 1, "25", "sniper", "wrong", 4,
                    "WRONG PASSWORD OR ID", "INVALID PASSWORD OR USER ID",
                    " : Unknown user ID or incorrect password entered.", 0},
        OutcomeCase{"UnknownUser", "101", "", 1, "25", "nobody", "x", 4, "WRONG PASSWORD OR ID",
                    "INVALID PASSWORD OR USER ID",
                    " : Unknown user ID or incorrect password entered.", 0},
        OutcomeCase{"UnknownMotorsUser", "107", "M", 1, "150", "nobody", "x", 4,
                    "WRONG PASSWORD OR ID", "INVALID PASSWORD OR USER ID",
                    " : Unknown user ID or incorrect password entered.", 0},
        OutcomeCase{"BelowMinimum", "101", "", 1, "5", "sniper", "secret", 5, "", "",
                    " : Invalid bid amount.", 0},
        OutcomeCase{"NotRegistered", "101", "", 1, "25", "newbie", "pw", 6, "USER NOT REGISTERED",
                    "USER NOT REGISTERED", " : User ID is not a registered eBay user.", 0},
        OutcomeCase{"EndedAtMakeBid", "105", "", 1, "25", "sniper", "secret", 7, "", "",
                    " : Auction Ended before bid could be placed", 0},
        OutcomeCase{"NoFirstAnswer", "109", "", 1, "25", "sniper", "secret", 9, "", "",
                    " : Unable to connect", 0},
        // The accept-bid left: no answer is no proof that the bid was not taken.
        OutcomeCase{"NoSecondAnswer", "110", "", 1, "25", "sniper", "secret", 12, "OUTCOME UNKNOWN",
                    "OUTCOME UNKNOWN", " : No answer came, so whether it was placed is unknown.",
                    0},
        OutcomeCase{"InvalidItem", "113", "", 1, "25", "sniper", "secret", 10, "", "",
                    " : Unknown Error", 1},
        OutcomeCase{"UnclassifiedFirst", "111", "", 1, "25", "sniper", "secret", 10, "", "",
                    " : Unknown Error", 1},
        OutcomeCase{"UnclassifiedSecond", "112", "", 1, "25", "sniper", "secret", 10, "",
                    "UNKNOWN ERROR", " : Unknown Error", 1},
        OutcomeCase{"BlockedAtMakeBid", "106", "", 1, "25", "sniper", "secret", 11, "", "",
                    " : The seller has blocked you from bidding on this auction.", 0},
        OutcomeCase{"BlockedAtAcceptBid", "104", "", 1, "25", "banned", "pw", 11, "BIDDER BLOCKED",
                    "UNABLE TO PLACE BID BECAUSE SELLER HAS BLOCKED THIS BIDDER FROM BIDDING ON "
                    "THEIR AUCTIONS.",
                    " : The seller has blocked you from bidding on this auction.", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Lets the marketplace's clock run on between the two posts.
class ClockAdvancingHttp final : public IHttpClient {
 public:
  // HTTP client that passes each request to a real CurlHttpClient. After the first answer only, it
  // runs the simulator's clock forward, so the second post meets a later time.
  ClockAdvancingHttp(SimulatedMarketplace& market, std::int64_t afterFirstMs)
      : market_(market), advance_(afterFirstMs) {}
  HttpResponse perform(const HttpRequest& request) override {
    // The request completes before the clock moves, so the first post still finds the auction
    // open.
    HttpResponse response = real_.perform(request);
    if (++count_ == 1) market_.advance(advance_);
    return response;
  }

 private:
  SimulatedMarketplace& market_;
  std::int64_t advance_;
  CurlHttpClient real_;
  int count_ = 0;
};

// A bid for one item by the "sniper" account, with the password the scenario gives that account.
Auction sniperBid(const char* item, const char* amount = "25") {
  Auction auction;
  auction.setNumber(QString::fromLatin1(item));
  auction.setQuantity(1);
  auction.setMyBidAmount(Money::fromText(QString::fromLatin1(amount)));
  auction.setMyBidQuantity(1);
  auction.setMyBidUserID(QStringLiteral("sniper"));
  auction.setMyBidPassword(QStringLiteral("secret"));
  return auction;
}

// Item 101 ends 600 s after start. Moving the clock 601 s after the first post closes it before
// the second, which the protocol reports as AuctionEnded.
TEST(BidProtocolTest, AuctionThatClosesBetweenThePostsIsOverAtTheSecond) {
  SimulatedMarketplace market(kScenario);
  ClockAdvancingHttp http(market, 601 * 1000);
  // Routes the environment's HTTP through the advancing client.
  market.env.http.forwardTo(&http);
  Auction auction = sniperBid("101");
  EXPECT_EQ(BidProtocol().PlaceBid(auction), BidResult::AuctionEnded);
  EXPECT_EQ(auction.MyBidStatus(), QStringLiteral("AUCTION ENDED"));
  EXPECT_TRUE(market.env.logMessages().contains(QStringLiteral(
      "Finished Placing Bid. Result: UNABLE TO PLACE BID BECAUSE AUCTION ALREADY OVER")));
}

// A bid whose answer was lost is settled from the item page even when the
// auction has ended since: the record still shows the standing from before
// the bid. A settled bid on an ended auction is not read again.
TEST(BidProtocolTest, ABidOfUnknownOutcomeIsReadFromThePageOfAnEndedAuction) {
  // The placed bid leaves "sniper" as high bidder, while the record is made to say "rival" with
  // the item ended. The statuses of a bid in flight or of unknown outcome make readAuction read
  // the ended page again. A Placed record is not read again and keeps "rival".
  const struct {
    const char* status;
    const char* highBidderAfter;
  } cases[] = {{BidStatus::Placing, "sniper"},
               {BidStatus::OutcomeUnknown, "sniper"},
               {BidStatus::Placed, "rival"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    SimulatedMarketplace market(kScenario);
    Auction placed = sniperBid("101");
    BidProtocol protocol;
    ASSERT_EQ(protocol.PlaceBid(placed), BidResult::HighBidder);
    // 601 s passes the auction's 600 s end.
    market.advance(601 * 1000);
    Auction record = sniperBid("101");
    record.setHighBidder(QStringLiteral("rival"));
    record.setTimeRemaining(QLatin1String(TimeRemainingText::ItemEnded));
    record.setMyBidStatus(QLatin1String(c.status));
    EXPECT_TRUE(ClassicPages(protocol).readAuction(record, nullptr));
    EXPECT_EQ(record.HighBidder().trimmed(), QLatin1String(c.highBidderAfter));
  }
}

TEST(BidProtocolTest, PostsCarryAPointTheQuantityRulesAndTheEncodedIdentity) {
  // Under the de-DE locale the amount is typed "1234,5", but the posts carry "1234.5".
  SimulatedMarketplace market(kScenario, LocaleInfo::deDE());
  Auction single = sniperBid("101", "1234,5");
  // A user ID and password holding a blank, '&', '%' and '+' check the form encoding: "a b&c" goes
  // out as "a+b%26c".
  single.setMyBidUserID(QStringLiteral("a b&c"));
  single.setMyBidPassword(QStringLiteral("p%+"));
  EXPECT_EQ(BidProtocol().PlaceBid(single), BidResult::HighBidder);

  // For an auction of 3 items, the make-bid post carries the quantity. The single-item make-bid
  // carries none.
  Auction several = sniperBid("108", "6");
  several.setQuantity(3);
  several.setMyBidQuantity(2);
  EXPECT_EQ(BidProtocol().PlaceBid(several), BidResult::HighBidder);

  // Category "M" sends both posts to the motors path.
  Auction motors = sniperBid("107", "150");
  motors.setEBayAuctionCategory(QStringLiteral("M"));
  EXPECT_EQ(BidProtocol().PlaceBid(motors), BidResult::HighBidder);

  const auto log = market.sim->requestLog();
  // Two posts for each of the three bids.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0].target, "/aw-cgi/eBayISAPI.dll");
  EXPECT_EQ(log[0].body, "MfcISAPICommand=MakeBid&item=101&maxbid=1234.5");
  EXPECT_NE(log[1].body.find("&maxbid=1234.5&quant=1&userid=a+b%26c&pass="), std::string::npos)
      << log[1].body;
  EXPECT_EQ(log[2].body, "MfcISAPICommand=MakeBid&item=108&maxbid=6&quant=2");
  EXPECT_NE(log[3].body.find("&quant=2&userid=sniper"), std::string::npos);
  EXPECT_EQ(log[4].target, "/ebaymotors/aw-cgi/eBayISAPI.dll");
  EXPECT_EQ(log[5].target, "/ebaymotors/aw-cgi/eBayISAPI.dll");
  EXPECT_EQ(log[5].outcome, "high-bidder");
}

// The simulator's second wordings and quoted key form are still classified. Item 101 gives a high
// bidder, and 103 gives reserve not met, which also sets ReserveStatus.
TEST(BidProtocolTest, SecondWordingsAndTheQuotedKeyForm) {
  SimulatedMarketplace market(R"({
   "bidPages": {"keyForm": 2, "confirmWording": 2, "highBidderWording": 2, "reserveWording": 2},
   "accounts": [{"id": "sniper", "password": "secret"}],
   "auctions": [{"item": 101, "seller": "shop", "startPrice": 10, "endsIn": 600},
                {"item": 103, "seller": "shop", "startPrice": 10, "reserve": 100, "endsIn": 600}]})");
  Auction high = sniperBid("101");
  EXPECT_EQ(BidProtocol().PlaceBid(high), BidResult::HighBidder);
  Auction reserve = sniperBid("103");
  EXPECT_EQ(BidProtocol().PlaceBid(reserve), BidResult::ReserveNotMet);
  EXPECT_EQ(reserve.ReserveStatus(), QStringLiteral("RESERVE NOT MET"));
}

struct MissingCase {
  const char* name;
  const char* amount;
  const char* user;
  const char* password;
  const char* logLine;
};

class MissingFieldTest : public ::testing::TestWithParam<MissingCase> {};

// A missing amount, user ID or password stops the bid before any request. An amount of 0 and a
// user ID of blanks both count as missing.
TEST_P(MissingFieldTest, NothingIsSentAndTheRefusalIsLogged) {
  const MissingCase& c = GetParam();
  TestEnvironment env;
  Auction auction = sniperBid("101", c.amount);
  auction.setMyBidUserID(QString::fromLatin1(c.user));
  auction.setMyBidPassword(QString::fromLatin1(c.password));
  EXPECT_EQ(BidProtocol().PlaceBid(auction), BidResult::NotAttempted);
  EXPECT_TRUE(env.http.requests().empty());
  // value(1) is the log's second line, or an empty string if fewer lines were logged.
  EXPECT_EQ(env.logMessages().value(1), QString::fromLatin1(c.logLine));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, MissingFieldTest,
    ::testing::Values(
        MissingCase{"Amount", "0", "sniper", "secret",
                    "ERROR: -2147220502 Bid amount not supplied"},
        MissingCase{"UserId", "25", "  ", "secret", "ERROR: -2147220501 User ID not supplied"},
        MissingCase{"Password", "25", "sniper", "", "ERROR: -2147220500 Password not supplied"}),
    [](const auto& info) { return std::string(info.param.name); });

// Confirmation pages whose key cannot be cut out.
TEST(BidProtocolTest, KeyErrorsWriteTheConfirmationPageAndGiveTen) {
  // Pages that ask for confirmation but give no usable key: one lacks a key input, and the other
  // leaves its value unclosed.
  const struct {
    const char* page;
    const char* logLine;
  } cases[] = {{"Review and confirm your bid: <input name=other value=\"x\">", "  Key error #1"},
               {"Review and confirm your bid: <input name=key value=\"abc", "  Key error #2"}};
  for (const auto& c : cases) {
    TestEnvironment env;
    env.http.enqueueBody(c.page);
    Auction auction = sniperBid("101");
    // Without a key the second post is never sent, so the bid ends after one request.
    EXPECT_EQ(BidProtocol().PlaceBid(auction), BidResult::Unknown) << c.logLine;
    EXPECT_EQ(env.http.requests().size(), 1u);
    EXPECT_TRUE(env.logMessages().contains(QString::fromLatin1(c.logLine)));
    const QStringList pages = problemPages(env.dataFolder());
    ASSERT_EQ(pages.size(), 1);
    QFile file(env.dataFolder() + pages[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The page is written as received, followed by CRLF.
    EXPECT_EQ(file.readAll(), QByteArray(c.page) + "\r\n");
    // The page file must not be readable by group or others.
    EXPECT_EQ(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
  }
}

// The answer holds both wordings and counts as outbid, so outbid is tested first. The key goes out
// exactly as found in the page, "k+1/2", without encoding.
TEST(BidProtocolTest, OutbidIsTestedBeforeConfirmedAndKeyIsSentAsFound) {
  TestEnvironment env;
  env.http.enqueueBody(
      "Confirm that your bid is correct and then place your bid "
      "<input name=\"key\" value=\"k+1/2\">");
  env.http.enqueueBody("You have been outbid by another bidder. Your bid is confirmed!");
  Auction auction = sniperBid("101");
  EXPECT_EQ(BidProtocol().PlaceBid(auction), BidResult::Outbid);
  ASSERT_EQ(env.http.requests().size(), 2u);
  EXPECT_TRUE(env.http.requests()[1].body.contains(
      "&key=k+1/2&maxbid=25&quant=1&userid=sniper&pass=secret&signin=n"));
}

// A redirect is never followed with the form, user ID and password: the
// marketplace's answer is then unknown, and the redirect is kept as a
// problem page. An answer without end is cut at 4 MB, its problem page too.
TEST(BidProtocolTest, RedirectedAndEndlessAnswersAreUnknownAndGoNowhere) {
  // A second simulator on its own address stands as the redirect target. Its request log must stay
  // empty, showing that no form reached it.
  marketsim::ManualClock clock(SimulatedMarketplace::kStartUtcMs);
  auto elsewhere = marketsim::Simulator::fromJson(
      R"({"accounts": [{"id": "sniper", "password": "secret"}],
          "auctions": [{"item": 101, "seller": "shop", "startPrice": 10, "endsIn": 600}]})",
      clock);
  ASSERT_TRUE(elsewhere->start(0));
  const std::string away = elsewhere->baseUrl() + "/aw-cgi/eBayISAPI.dll";
  // Item 101 is redirected at the first post and 102 with status 303 at the second. Item 103's
  // first answer never ends.
  SimulatedMarketplace market(R"({"accounts": [{"id": "sniper", "password": "secret"}],
      "auctions": [{"item": 101, "seller": "shop", "startPrice": 10, "endsIn": 600},
                   {"item": 102, "seller": "shop", "startPrice": 10, "endsIn": 600},
                   {"item": 103, "seller": "shop", "startPrice": 10, "endsIn": 600}],
      "faults": [{"match": "MakeBid&item=101", "kind": "redirect", "location": ")" +
                              away + R"("},
                 {"match": "AcceptBid&item=102", "kind": "redirect", "status": 303,
                  "location": ")" +
                              away + R"("},
                 {"match": "MakeBid&item=103", "kind": "endless"}]})");
  const struct {
    const char* item;
    const char* status;
    qsizetype largestPage;
  } cases[] = {{"101", "", 4096}, {"102", "", 4096}, {"103", "", (4 << 20) + 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Pages from the previous case are removed, so exactly one page belongs to this bid.
    for (const QString& page : problemPages(market.env.dataFolder()))
      QFile::remove(market.env.dataFolder() + page);
    Auction auction = sniperBid(c.item);
    EXPECT_EQ(BidProtocol().PlaceBid(auction), BidResult::Unknown);
    EXPECT_EQ(auction.MyBidStatus(), QString::fromLatin1(c.status));
    const QStringList pages = problemPages(market.env.dataFolder());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_LE(QFileInfo(market.env.dataFolder() + pages[0]).size(), c.largestPage);
  }
  EXPECT_TRUE(elsewhere->requestLog().empty()) << "a form went to the other address";
  const QStringList log = market.env.logMessages();
  // The log names the redirect's status and target and the address that answered with it.
  EXPECT_TRUE(log.contains(QStringLiteral("Network failure: HTTP status 303, redirect to ") +
                           QString::fromStdString(away) + QStringLiteral(" not followed (") +
                           QString::fromStdString(market.sim->baseUrl()) +
                           QStringLiteral("/aw-cgi/eBayISAPI.dll)")))
      << log.join('\n').toStdString();
  elsewhere->stop();
}

// A link planted under the name of the next problem page is never written
// through; the bid's result stands and the log says why no page was kept.
TEST(BidProtocolTest, AProblemPageNeverWritesThroughAPlantedLink) {
  // A file holding "mine" and a symbolic link to it, placed at the exact name that item 112's
  // problem page takes at the current local second.
  SimulatedMarketplace market(kScenario);
  const QString victim = market.env.dataFolder() + QStringLiteral("victim.txt");
  {
    QFile file(victim);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mine");
  }
  ASSERT_TRUE(QFile::link(
      victim, market.env.dataFolder() +
                  BidProtocol::problemPageName(QStringLiteral("112"), DateTime::localNow())));
  Auction auction = sniperBid("112");
  // Item 112's second post meets a fault, so the protocol tries to keep a page and finds the link
  // there.
  EXPECT_EQ(BidProtocol().PlaceBid(auction), BidResult::Unknown);
  QFile file(victim);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The linked file still holds only "mine".
  EXPECT_EQ(file.readAll(), "mine");
  const QStringList log = market.env.logMessages();
  // The log says why no page was kept, and the bid's result line still follows.
  EXPECT_TRUE(log.contains(QStringLiteral("ERROR: 58 File already exists")))
      << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("Finished Placing Bid. Result: UNKNOWN ERROR")));
}

// The name is BidProblem, the item, the local date, and the time with points between zero-padded
// fields, so 7, 5 and 9 give 07.05.09.
TEST(BidProtocolTest, ProblemPageNameHasTheLocalTimeToTheSecond) {
  EXPECT_EQ(
      BidProtocol::problemPageName(QStringLiteral("42"), DateTime::fromParts(2026, 12, 1, 7, 5, 9)),
      QStringLiteral("BidProblem42_2026-12-01_07.05.09.htm"));
}

}  // namespace
}  // namespace bw::test

namespace bw::test {
namespace {

// A rehearsal posts the make-bid step alone; each refusal raises its alert
// (or goes to the notes under AlertNone) and leaves the bid pending.
TEST(SnipeRehearsalTest, EachRefusalIsRaisedAndTheBidStaysPending) {
  // code is what the rehearsal returns, with 0 when the bid would be taken. finding is the text
  // the alert or the notes must hold.
  const struct {
    const char* item;
    const char* amount;
    const char* user;
    int code;
    const char* finding;  // in the alert; "" when the bid would be taken
  } cases[] = {
      {"101", "25", "sniper", 0, ""},
      {"101", "5", "sniper", BidResult::BadAmount, "a problem with the bid amount"},
      {"105", "25", "sniper", BidResult::AuctionEnded, "the auction has ended"},
      {"106", "25", "banned", BidResult::BidderBlocked, "does not permit you to bid"},
      {"109", "25", "sniper", BidResult::ConnectionDown, "did not answer"},
  };
  // Every case runs once with alerts raised and once under AlertNone, where the finding goes to
  // the auction's notes instead.
  for (const bool alertNone : {false, true}) {
    for (const auto& c : cases) {
      SimulatedMarketplace market(kScenario);
      // AlertNone is shared state, so it is set for each run and put back to false at the end of
      // the loop body.
      state().ProgramSettings.AlertNone = alertNone;
      // An empty auction list, handed to the scheduler through its getter.
      Auctions list{AuctionsDependencies{nullptr, nullptr, nullptr, false}};
      Auction auction = sniperBid(c.item, c.amount);
      auction.setMyBidUserID(QString::fromLatin1(c.user));
      auction.setMyBidStatus(QStringLiteral("PENDING"));
      BidProtocol protocol;
      RecordingAlerts alerts;
      // Only the list getter, the protocol, the alerts and the program settings are supplied; the
      // others are left null or empty.
      SnipeScheduler scheduler{SnipeSchedulerDependencies{[&list] { return &list; },
                                                          &protocol,
                                                          nullptr,
                                                          nullptr,
                                                          &alerts,
                                                          nullptr,
                                                          &state().ProgramSettings,
                                                          nullptr,
                                                          nullptr,
                                                          {},
                                                          {},
                                                          {},
                                                          nullptr}};

      EXPECT_EQ(scheduler.rehearse(auction), c.code) << c.item << ' ' << c.amount;
      // Each rehearsal logs exactly one outcome line for its item, ending with the returned code
      // in brackets.
      const QStringList outcome =
          market.env.logMessages().filter(QStringLiteral("Rehearsal of item %1: ").arg(c.item));
      ASSERT_EQ(outcome.size(), 1) << c.item;
      EXPECT_TRUE(outcome[0].endsWith(QStringLiteral(" (code %1)").arg(c.code)))
          << outcome[0].toStdString();
      // A rehearsal leaves the pending status as it was, whatever it finds.
      EXPECT_EQ(auction.MyBidStatus(), QStringLiteral("PENDING")) << c.item;
      const QString finding = QString::fromLatin1(c.finding);
      if (c.code == 0) {
        EXPECT_TRUE(alerts.raised.isEmpty()) << c.item;
        EXPECT_TRUE(auction.Notes().isEmpty()) << c.item;
      } else if (!alertNone) {
        ASSERT_EQ(alerts.raised.size(), 1) << c.item;
        EXPECT_TRUE(alerts.raised[0].startsWith(
            QStringLiteral("Rehearsal of your pending bid on auction ") + c.item))
            << alerts.raised[0].toStdString();
        EXPECT_TRUE(alerts.raised[0].contains(finding)) << alerts.raised[0].toStdString();
      } else {
        EXPECT_TRUE(alerts.raised.isEmpty()) << c.item;
        EXPECT_TRUE(auction.Notes().contains(finding)) << auction.Notes().toStdString();
      }
      // Only the make-bid step is posted, and only once.
      for (const auto& entry : market.sim->requestLog())
        EXPECT_EQ(entry.command, "MakeBid") << c.item << ": the accept step is never posted";
      EXPECT_EQ(market.sim->requestLog().size(), 1u) << c.item;
      // Restores the shared setting before the next case or test.
      state().ProgramSettings.AlertNone = false;
    }
  }
}

TEST(BidProtocolTest, PostsKeepTheConnectionAndOneCanBeOpenedAhead) {
  SimulatedMarketplace market(kScenario);
  Auction auction = sniperBid("101");
  BidProtocol protocol;
  // Opening ahead sends a HEAD request to the base URL's root before either post.
  protocol.openConnection(auction);
  EXPECT_EQ(protocol.PlaceBid(auction), BidResult::HighBidder);

  const std::vector<HttpRequest>& sent = market.env.http.requests();
  // The HEAD request and the two posts.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].method, HttpRequest::Method::Head);
  EXPECT_EQ(sent[0].url, QByteArray::fromStdString(market.sim->baseUrl()) + '/');
  // Every request must ask for the connection to stay open.
  const std::pair<QByteArray, QByteArray> keepAlive("Connection", "Keep-Alive");
  for (const HttpRequest& request : sent) {
    // HTTP/1.0 closes the connection unless asked to keep it.
    EXPECT_TRUE(request.http10);
    EXPECT_TRUE(request.headers.contains(keepAlive)) << request.url.toStdString();
  }
  const auto log = market.sim->requestLog();
  ASSERT_EQ(log.size(), 3u);
  // The simulator received the HEAD request first.
  EXPECT_EQ(log[0].method, "HEAD");
}

}  // namespace
}  // namespace bw::test
