/*
 * Provides the test harness: a helper that turns a UTC calendar time into epoch milliseconds, and
 * the Sim fixture. Sim parses a scenario into a simulator on a manual clock, starts it, and points
 * an HTTP client at its port. request sends either a form-encoded POST or a GET, with an optional
 * cookie. get and post wrap request, record a test failure when no answer comes back, and return
 * the body or an empty string.
 */
#include "Fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

// Converts the civil date to days since the epoch through chrono's calendar types, then adds the
// time of day as milliseconds; the 60LL keeps the arithmetic in 64 bits.
std::int64_t utcMs(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  const sys_days d =
      year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  return duration_cast<milliseconds>(d.time_since_epoch()).count() +
         ((hour * 60LL + minute) * 60 + second) * 1000;
}

Sim::Sim(const std::string& scenarioJson, std::int64_t startMs) : clock(startMs) {
  sim = marketsim::Simulator::fromJson(scenarioJson, clock);
  // Port 0 asks for an ephemeral port, which the client then reads back from port(); a failed
  // start throws so no test runs against a dead server.
  if (!sim->start(0)) throw std::runtime_error("simulator did not start");
  client = std::make_unique<httplib::Client>("127.0.0.1", sim->port());
  client->set_read_timeout(10, 0);
}

// The client is dropped before the server stops, so no connection is left open while the simulator
// shuts down.
Sim::~Sim() {
  client.reset();
  sim->stop();
}

httplib::Result Sim::request(const std::string& method, const std::string& target,
                             const std::string& body, const std::string& cookie) {
  httplib::Headers headers;
  if (!cookie.empty()) headers.emplace("Cookie", cookie);
  // Only the exact string "POST" sends a body; any other method, such as "DELETE", falls through
  // to a GET.
  if (method == "POST")
    return client->Post(target.c_str(), headers, body, "application/x-www-form-urlencoded");
  return client->Get(target.c_str(), headers);
}

std::string Sim::get(const std::string& target, const std::string& cookie) {
  auto result = request("GET", target, "", cookie);
  EXPECT_TRUE(result) << "GET " << target << " got no answer";
  // An empty body on failure reaches the classifiers as code 9, the code they use for an empty
  // answer.
  return result ? result->body : std::string();
}

std::string Sim::post(const std::string& path, const std::string& body, const std::string& cookie) {
  auto result = request("POST", path, body, cookie);
  EXPECT_TRUE(result) << "POST " << path << " got no answer";
  return result ? result->body : std::string();
}

}  // namespace testing_support
