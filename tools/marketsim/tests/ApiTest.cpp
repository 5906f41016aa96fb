// The simulator's published APIs where the library's tests do not reach:
// the Date header, the token endpoint's refusals, the scenario's "api" key.
#include "Fixture.h"

#include <gtest/gtest.h>

#include <QByteArray>

using testing_support::Sim;

namespace {

// The value of an HTTP Basic Authorization header: "Basic " followed by the base64 of "id:secret".
std::string basic(const std::string& id, const std::string& secret) {
  return "Basic " + QByteArray::fromStdString(id + ":" + secret).toBase64().toStdString();
}

// Every path, including one the simulator does not serve, must carry the same Date value. The
// header shows whole seconds, so the 7.25 s offset reads as second 7. Advancing 750 ms lands
// exactly on second 8.
TEST(ApiDate, EveryAnswerCarriesTheMarketplaceClock) {
  Sim sim(R"({"clockOffset": 7.25})");  // 13:00:07.250 at the start
  for (const char* target :
       {"/aw-cgi/eBayISAPI.dll?TimeShow",
        "/buy/browse/v1/item/get_item_by_legacy_id?legacy_item_id=1", "/no/such/page"}) {
    const auto answer = sim.request("GET", target);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->get_header_value("Date"), "Fri, 11 Dec 2026 13:00:07 GMT") << target;
  }
  sim.advance(750);
  EXPECT_EQ(sim.request("GET", "/")->get_header_value("Date"), "Fri, 11 Dec 2026 13:00:08 GMT");
  // Setting dateHeader to false in the api block drops the header altogether.
  Sim without(R"({"api": {"dateHeader": false}})");
  EXPECT_FALSE(without.request("GET", "/")->has_header("Date"));
}

// Each refusal must pair its status with a JSON body that has both "error" and
// "error_description". Then valid client credentials still get a token with a lifetime of 7200.
TEST(ApiToken, RefusalsInTheDocumentedShape) {
  Sim sim(R"({})");
  httplib::Headers good{{"Authorization", basic("sim-client-id", "sim-client-secret")}};
  httplib::Headers bad{{"Authorization", basic("sim-client-id", "wrong")}};
  // headers points to one of the two header sets built above; status is the expected HTTP code,
  // and error is the expected value of "error".
  const struct {
    const httplib::Headers* headers;
    const char* body;
    int status;
    const char* error;
  } cases[] = {
      {&bad, "grant_type=client_credentials", 401, "invalid_client"},
      {&good, "grant_type=password", 400, "unsupported_grant_type"},
      {&good,
       "grant_type=client_credentials&scope=https%3A%2F%2Fapi.ebay.com%2Foauth%2Fapi_scope%2Fbuy."
       "offer.auction",
       400, "invalid_scope"},
      {&good, "grant_type=authorization_code&code=made-up&redirect_uri=sim-RuName", 400,
       "invalid_grant"},
      {&good, "grant_type=refresh_token&refresh_token=made-up", 400, "invalid_grant"},
  };
  for (const auto& c : cases) {
    const auto answer = sim.client->Post("/identity/v1/oauth2/token", *c.headers, c.body,
                                         "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.body;
    EXPECT_NE(answer->body.find(std::string("\"error\":\"") + c.error + "\""), std::string::npos)
        << answer->body;
    EXPECT_NE(answer->body.find("\"error_description\""), std::string::npos);
  }
  // Issued after the refusals, showing that they left the good credentials usable.
  const auto token =
      sim.client->Post("/identity/v1/oauth2/token", good, "grant_type=client_credentials",
                       "application/x-www-form-urlencoded");
  ASSERT_TRUE(token);
  EXPECT_NE(token->body.find("\"token_type\":\"Application Access Token\""), std::string::npos);
  EXPECT_NE(token->body.find("\"expires_in\":7200"), std::string::npos);
}

// An unknown client_id gets a 400 page and no consent form. A known client with a bad scope is
// redirected back instead of being shown an error page.
TEST(ApiConsent, UnknownApplicationsGetNoForm) {
  Sim sim(R"({})");
  const auto page = sim.request(
      "GET", "/oauth2/authorize?client_id=nobody&redirect_uri=sim-RuName&response_type=code");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 400);
  const auto form = sim.request(
      "GET",
      "/oauth2/"
      "authorize?client_id=sim-client-id&redirect_uri=sim-RuName&response_type=code&scope=x");
  EXPECT_EQ(form->status, 302);  // an unknown scope goes back with error=invalid_scope
}

// fromJson must reject an unknown key in the api block, an unknown fault kind and a client entry
// that lacks expected fields, each with invalid_argument.
TEST(ApiScenario, UnknownKeysAndKindsAreRefused) {
  marketsim::ManualClock clock(testing_support::kStartMs);
  for (const char* scenario :
       {R"({"api": {"tokenLife": 5}})", R"({"api": {"faults": [{"kind": "flood"}]}})",
        R"({"api": {"clients": [{"key": "x"}]}})"})
    EXPECT_THROW(marketsim::Simulator::fromJson(scenario, clock), std::invalid_argument)
        << scenario;
}

}  // namespace
