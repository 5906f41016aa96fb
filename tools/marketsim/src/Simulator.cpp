/*
 * Runs a Market behind an HTTP server bound to 127.0.0.1. Every GET or POST goes to serve:
 * addresses under /__sim/ reach the control endpoints, and all others pass through the market's
 * admission, latency and fault handling before the market answers. The usual path is admit, an
 * inbound sleep with arrived, then handle, finish and the outbound wait; faults replace or cut
 * short the answer at set points along that path. start runs the listening loop on its own thread,
 * and stop tells the market to stop serving before it stops and joins that loop. The Simulator
 * owns the Market, and every handler reaches it by reference.
 */
#include "marketsim/Simulator.h"

#include "Market.h"
#include "ApiRoutes.h"
#include "Pages.h"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace marketsim {

// Wall-clock milliseconds since the system clock's epoch.
std::int64_t SystemClock::nowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The bound port is the one asked for, the one picked when 0 was asked, or -1 or 0 when binding
// failed.
struct Simulator::Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
};

namespace {

std::string jsonText(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

void answerJson(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

// Any exception thrown while parsing a body or inside the market becomes a 400 carrying its
// message; an address that matches none of these gets a 404.
void control(Market& market, const httplib::Request& req, httplib::Response& res) {
  const std::string& path = req.path;
  try {
    if (req.method == "GET" && path == "/__sim/state")
      return answerJson(res, 200, market.stateJson());
    if (req.method == "GET" && path == "/__sim/log") {
      const std::string since = req.get_param_value("since");
      // An absent or empty "since" passes 0; a non-numeric one makes std::stoll throw, which ends
      // as a 400.
      return answerJson(res, 200, market.logJson(since.empty() ? 0 : std::stoll(since)));
    }
    if (req.method == "POST" && path == "/__sim/auctions")
      return answerJson(res, 201,
                        jsonText({{"item", QString::fromStdString(market.addAuction(req.body))}}));
    if (req.method == "POST" && path == "/__sim/bids")
      return answerJson(
          res, 200, jsonText({{"result", QString::fromStdString(market.addRivalBid(req.body))}}));
    if (req.method == "POST" && path == "/__sim/release")
      return answerJson(res, 200, jsonText({{"released", market.releaseHeld()}}));
    if (req.method == "POST" && path == "/__sim/faults") {
      market.addFault(req.body);
      return answerJson(res, 201, "{}");
    }
    if (req.method == "POST" && path == "/__sim/timepage") {
      market.setTimePage(req.body);
      return answerJson(res, 200, "{}");
    }
    if (req.method == "POST" && path == "/__sim/clock") {
      // A body that is not a JSON object yields an empty object, so it fails the offset check
      // below; the offset is in seconds, so 1.5 becomes 1500 ms, and the reply reports the
      // market's time after the change.
      const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
      if (!o.value("offset").isDouble())
        throw std::invalid_argument("clock: \"offset\" (seconds) is missing");
      market.setClockOffsetMs(static_cast<std::int64_t>(o.value("offset").toDouble() * 1000.0));
      return answerJson(res, 200, jsonText({{"nowMs", static_cast<double>(market.marketNowMs())}}));
    }
    answerJson(res, 404,
               jsonText({{"error", "no such control address: " + QString::fromStdString(path)}}));
  } catch (const std::exception& e) {
    answerJson(res, 400, jsonText({{"error", QString::fromStdString(e.what())}}));
  }
}

void serve(Market& market, const httplib::Request& req, httplib::Response& res) {
  // A prefix test: rfind from position 0 matches only at the start.
  if (req.path.rfind("/__sim/", 0) == 0) return control(market, req, res);
  HttpRequest request;
  request.method = req.method;
  // Path and query are split from the raw target instead of httplib's parsed path, so the path
  // keeps its encoding as sent.
  const std::size_t question = req.target.find('?');
  request.path = req.target.substr(0, question);
  request.query = question == std::string::npos ? "" : req.target.substr(question + 1);
  request.body = req.body;
  request.host = req.get_header_value("Host");
  if (request.host.empty()) request.host = "127.0.0.1:" + std::to_string(req.local_port);
  request.cookie = req.get_header_value("Cookie");
  for (const auto& [name, value] : req.headers) request.headers.emplace_back(name, value);
  // Every answer says when the marketplace's clock made it.
  const auto stampDate = [&market, &res] {
    if (market.sendsDateHeader()) res.set_header("Date", httpDate(market.marketNowMs()));
  };

  // admit chooses the fault and latency for this request; seq names the request in the later
  // arrived and finish calls.
  const Admission admission = market.admit(request);
  const std::string kind = admission.fault ? admission.fault->kind : "";
  // Half the latency on the way in: the request is logged and served then,
  // as a remote server would; the rest and any slowness on the way out.
  const int inbound = admission.latencyMs / 2;
  if (inbound > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(inbound));
    market.arrived(admission.seq);
  }
  // Example: latency 300 with a "slow" fault of 2000 gives 150 + 2000 = 2150 ms before the answer
  // goes out.
  const int delay = admission.latencyMs - inbound + (kind == "slow" ? admission.fault->delayMs : 0);
  const auto waitOutbound = [delay] {
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
  };

  // A redirect never reaches handle and gets no Date header; finish logs it with its status.
  if (kind == "redirect") {
    // Sent elsewhere before anything is done.
    waitOutbound();
    market.finish(admission.seq,
                  HttpAnswer{admission.fault->status, "", "", {}, "", "", "redirect"}, kind);
    res.status = admission.fault->status;
    res.set_header("Location", admission.fault->location);
    res.set_content("<html><body>Moved to " + admission.fault->location + "</body></html>",
                    "text/html; charset=windows-1252");
    return;
  }
  // Neither "empty" nor "firewall" calls handle, so the marketplace never acts on these requests;
  // both still wait and get a Date.
  if (kind == "empty" || kind == "firewall") waitOutbound();
  if (kind == "empty" || kind == "firewall") stampDate();
  if (kind == "empty") {
    market.finish(admission.seq, HttpAnswer{200, "", "", {}, "", "", "empty"}, kind);
    res.status = 200;
    res.set_content("", "text/html; charset=windows-1252");
    return;
  }
  if (kind == "firewall") {
    market.finish(admission.seq, HttpAnswer{403, "", "", {}, "", "", "firewall"}, kind);
    res.status = 403;
    res.set_content(firewallPage(), "text/html; charset=windows-1252");
    return;
  }
  // The market acts and the request is logged before the outbound wait, so its state changes at
  // arrival time while the client sees the answer only later.
  const HttpAnswer answer = market.handle(request);
  stampDate();
  market.finish(admission.seq, answer, kind);
  waitOutbound();
  // A delay chosen by the market adds to the fault and latency wait.
  if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
  // Acted on at its arrival; only the answer waits.
  if (kind == "hold") market.holdAnswer(admission.fault->delayMs);
  if (kind == "endless") {
    // The answer, then filler for as long as the client reads.
    res.status = 200;
    // The provider's first call (offset 0) sends the real body; every later call sends the same
    // block of filler, until the market is stopping or the client stops reading.
    res.set_chunked_content_provider(
        answer.contentType,
        [&market, body = answer.body](std::size_t offset, httplib::DataSink& sink) {
          // Built once on first use: the comment line repeated until it fills at least 65536
          // bytes.
          static const std::string filler = [] {
            std::string lines;
            while (lines.size() < 65536) lines += "<!-- and more of the same page -->\r\n";
            return lines;
          }();
          if (market.stopping() || !sink.is_writable()) return false;
          const std::string& chunk = offset == 0 ? body : filler;
          return sink.write(chunk.data(), chunk.size());
        });
    return;
  }
  if (kind == "drop") {
    // The marketplace acted on the request; only its answer is lost.
    res.status = 200;
    // Content-Length promises one byte more than the body, and the provider writes nothing and
    // returns false, so the client gets headers and then a broken body.
    res.set_content_provider(answer.body.size() + 1, answer.contentType,
                             [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (kind == "half") {
    // The answer announces its whole length and breaks off half-way.
    res.status = 200;
    // Example: an 11-byte body announces 11 bytes and sends the first 5; the next call comes with
    // offset 5 and aborts.
    const std::string half = answer.body.substr(0, answer.body.size() / 2);
    res.set_content_provider(answer.body.size(), answer.contentType,
                             [half](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                               if (offset > 0) return false;
                               sink.write(half.data(), half.size());
                               return true;
                             });
    return;
  }
  res.status = answer.status;
  for (const auto& [name, value] : answer.headers) res.set_header(name, value);
  res.set_content(answer.body, answer.contentType);
}

// Reads the whole file as raw bytes; an unreadable file throws std::invalid_argument, which main
// reports.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument("scenario file " + path + " cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

Simulator::Simulator(std::unique_ptr<Market> market) : market_(std::move(market)) {}

Simulator::~Simulator() { stop(); }

std::unique_ptr<Simulator> Simulator::fromJson(const std::string& json, const MachineClock& clock) {
  return std::unique_ptr<Simulator>(
      new Simulator(std::make_unique<Market>(parseScenario(json), clock)));
}

std::unique_ptr<Simulator> Simulator::fromFile(const std::string& path, const MachineClock& clock) {
  return fromJson(readFile(path), clock);
}

// Returns true at once if the server already runs. Port 0 binds any free port; false means binding
// failed.
bool Simulator::start(int port) {
  if (server_) return true;
  auto server = std::make_unique<Server>();
  Market& market = *market_;
  const auto handler = [&market](const httplib::Request& req, httplib::Response& res) {
    serve(market, req, res);
  };
  // Request bodies are limited to 1 MiB.
  server->http.set_payload_max_length(1 << 20);
  // Headers and body go out in separate writes: without this a kept-alive
  // connection waits for the client's delayed acknowledgement each answer.
  server->http.set_keep_alive_max_count(100);
  // Accepted sockets take it from the listening one.
  server->http.set_socket_options([](int sock) {
    const int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  });
  // Every path, for GET and POST only, goes to serve.
  server->http.Get(".*", handler);
  server->http.Post(".*", handler);
  server->port = port == 0 ? server->http.bind_to_any_port("127.0.0.1")
                           : (server->http.bind_to_port("127.0.0.1", port) ? port : -1);
  if (server->port <= 0) return false;
  Server* raw = server.get();
  // A raw pointer, because the unique_ptr moves into server_ below; the Server itself stays at the
  // same address.
  server->thread = std::thread([raw] { raw->http.listen_after_bind(); });
  // A stop that comes before the listening loop runs would be lost and
  // leave the loop running for ever, so start returns only once it runs.
  while (!raw->http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_ = std::move(server);
  return true;
}

// Does nothing unless started. stopServing comes first so that open "endless" answers see
// stopping() and end, then the loop stops and its thread is joined.
void Simulator::stop() {
  if (!server_) return;
  market_->stopServing();
  server_->http.stop();
  if (server_->thread.joinable()) server_->thread.join();
  server_.reset();
}

int Simulator::port() const { return server_ ? server_->port : 0; }

std::string Simulator::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port()); }

std::vector<RequestLogEntry> Simulator::requestLog() const { return market_->log(); }

std::string Simulator::stateJson() const { return market_->stateJson(); }

std::int64_t Simulator::marketNowMs() const { return market_->marketNowMs(); }

}  // namespace marketsim
