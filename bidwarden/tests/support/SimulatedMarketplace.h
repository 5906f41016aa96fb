#pragma once
// A marketplace simulator on an ephemeral port with BidWarden pointed at it
// through real HTTP: the test environment's doubles, except that the HTTP
// client is libcurl and the "Servers"/"Marketplace" and "UpdateServer"
// settings name the simulator. Both sides run on clocks that move only when told (advance()).
// Link the test with `marketsim`.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <stdexcept>
#include <string>

#include "marketsim/Simulator.h"
#include "model/Marketplace.h"
#include "platform/linux/CurlHttpClient.h"
#include "support/TestDoubles.h"

namespace bw::test {

class SimulatedMarketplace {
  // Declared first: the simulator reads it until it is destroyed.
  marketsim::ManualClock machine_;

 public:
  // 11 December 2026 13:00:00 UTC: 05:00 on the West Coast, standard time.
  static constexpr std::int64_t kStartUtcMs = 1796994000000;

  explicit SimulatedMarketplace(const std::string& scenarioJson,
                                const LocaleInfo& locale = LocaleInfo::enUS(),
                                std::int64_t startUtcMs = kStartUtcMs)
      : machine_(startUtcMs), env(locale) {
    env.clock.setUtcMs(startUtcMs);
    sim = marketsim::Simulator::fromJson(scenarioJson, machine_);
    if (!sim->start(0)) throw std::runtime_error("the simulator did not start");
    env.http.forwardTo(&http_);
    env.settings.setValue(QStringLiteral("Servers"), QStringLiteral("Marketplace"),
                          QString::fromStdString(sim->baseUrl()));
    // The simulator is the update server too; no test reaches the real one.
    env.settings.setValue(QStringLiteral("Servers"), QStringLiteral("UpdateServer"),
                          QString::fromStdString(sim->baseUrl()));
  }
  ~SimulatedMarketplace() {
    env.http.forwardTo(nullptr);
    http_.closeConnections();
    sim->stop();
  }
  SimulatedMarketplace(const SimulatedMarketplace&) = delete;
  SimulatedMarketplace& operator=(const SimulatedMarketplace&) = delete;

  // Moves this machine's clock, the program's and the simulator's, together.
  void advance(std::int64_t ms) {
    machine_.advanceMs(ms);
    env.clock.advanceMs(ms);
  }

  // The simulator's own view of one auction ("item", "price", "bidCount",
  // "highBidder", "minimumBid", "ends", ... as GET /__sim/state gives them).
  QJsonObject auctionState(const QString& item) const {
    const QJsonArray auctions = QJsonDocument::fromJson(QByteArray::fromStdString(sim->stateJson()))
                                    .object()
                                    .value(QStringLiteral("auctions"))
                                    .toArray();
    for (const auto& a : auctions) {
      if (a.toObject().value(QStringLiteral("item")).toString() == item) return a.toObject();
    }
    return {};
  }

  // Where a browser lands after the consent page at `consentAddress`, with
  // the user's ID and password and "agree" or "disagree".
  QString consentLanding(const QString& consentAddress, const QString& user,
                         const QString& password, const QString& answer = "agree") {
    const QUrl address(consentAddress);
    QUrlQuery form(address);
    form.addQueryItem("userid", user);
    form.addQueryItem("pass", password);
    form.addQueryItem("consent", answer);
    HttpRequest post;
    post.method = HttpRequest::Method::Post;
    post.url = address.adjusted(QUrl::RemoveQuery).toEncoded();
    post.body = form.query(QUrl::FullyEncoded).toUtf8();
    post.headers.append(std::pair<QByteArray, QByteArray>(
        QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")));
    const HttpResponse answered = http_.perform(post);
    return QString::fromUtf8(answered.redirectTo.isEmpty() ? answered.header("Location")
                                                           : answered.redirectTo);
  }

  // The program on the simulator's published APIs: the base and the demo
  // application's keys in the program's environment, the connection chosen
  // in the settings; signed in as `user` unless it is empty.
  void useApis(const QString& user = "demo_bidder", const QString& password = "demo") {
    const QString base = QString::fromStdString(sim->baseUrl());
    env.environment.insert("BIDWARDEN_MARKETPLACE_API", base);
    env.environment.insert("BIDWARDEN_API_CLIENT_ID", "sim-client-id");
    env.environment.insert("BIDWARDEN_API_CLIENT_SECRET", "sim-client-secret");
    env.environment.insert("BIDWARDEN_API_RUNAME", "sim-RuName");
    env.settings.setValue("Marketplace", "Connection", "apis");
    env.secrets.running = true;
    if (user.isEmpty()) return;
    const auto apis = env.program().publishedApis();
    const QStringList scopes{marketplace::kPublicScope, marketplace::kBiddingScope};
    const QString landed =
        consentLanding(apis->session().consentAddress(scopes, "test"), user, password);
    const marketplace::TokenResult signedIn = apis->session().signIn(landed, "test", scopes);
    if (!signedIn.ok())
      throw std::runtime_error("sign-in failed: " + signedIn.message.toStdString());
  }

  // The client that reaches the simulator (for a test that cut it off).
  IHttpClient& http() { return http_; }

  TestEnvironment env;
  std::unique_ptr<marketsim::Simulator> sim;

 private:
  CurlHttpClient http_;
};

}  // namespace bw::test
