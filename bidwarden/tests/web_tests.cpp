/*
 * Tests the web layer (page fetches, form posts, sound downloads, round-trip timing, page
 * flattening and form encoding) mostly through the real curl client against a loopback httplib
 * server. The fixture registers its routes, starts the server and points the environment's HTTP
 * double at the real client, so the free functions under test reach the network. Results are
 * checked both by return value and by the lines written to the log. Loops that run several cases
 * delete the log file before each case so that logMessages shows only that case's lines. The last
 * tests need no server and check address rewriting, round-trip bookkeeping, CleanHTML and
 * UrlEncode.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>
#include "common/Cp1252.h"
#include "platform/linux/CurlHttpClient.h"
#include "settings/IniFile.h"
#include "settings/LogIt.h"
#include "support/LocalHttpServer.h"
#include "support/TestDoubles.h"
#include "web/RoundTrips.h"
#include "web/Web.h"

namespace bw {
namespace {

// The real client against a real server on 127.0.0.1.
class WebTest : public ::testing::Test {
 protected:
  // Routes are registered before server.start(); forwardTo then makes requests sent through
  // env.http go to the real CurlHttpClient, which is what lets GetHTML and HttpPost reach this
  // server.
  void SetUp() override {
    auto& s = server.server();
    s.Get("/big", [this](const httplib::Request& req, httplib::Response& res) {
      // Records the User-Agent so tests can check which agent string each kind of call sends.
      agent = req.get_header_value("User-Agent");
      res.set_content(bigPage(), "text/html");
    });
    s.Get("/empty", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("", "text/html");
    });
    s.Get("/ansi", [](const httplib::Request&, httplib::Response& res) {
      // Raw bytes outside ASCII with no charset named; GetHTMLReadsWindows1252 expects them to be
      // read as Windows-1252.
      res.set_content(std::string("caf\xe9 \x80 5"), "text/html");
    });
    // The redirect target /new counts its visits in reachedNew, so the TLS test can prove that a
    // refused redirect was never followed.
    s.Get("/old",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    s.Get("/new", [this](const httplib::Request&, httplib::Response& res) {
      ++reachedNew;
      res.set_content("moved here", "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("Not Found page", "text/html");
    });
    // The 150 ms delay gives the waiter test time for several callbacks and gives the round-trip
    // test a lower bound to check.
    s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      res.set_content("late", "text/plain");
    });
    s.Get("/sounds/alert.wav", [this](const httplib::Request& req, httplib::Response& res) {
      agent = req.get_header_value("User-Agent");
      res.set_content(std::string(10240, '\x01'), "audio/wav");
    });
    // One handler serves both post routes; it copies the whole request so tests can inspect
    // method, version, path and headers after the call returns.
    auto post = [this](const httplib::Request& req, httplib::Response& res) {
      posted = req;
      res.set_content("posted " + req.body, "text/html");
    };
    s.Post("/aw-cgi/x", post);
    s.Post("/", post);
    server.start();
    env.http.forwardTo(&client);
  }

  // The loop stops at the first size of 10000 or more, so the page is a little over 10000 bytes of
  // CRLF-terminated lines; it is deterministic, so tests rebuild it to compare.
  static std::string bigPage() {
    std::string page;
    for (int i = 0; page.size() < 10000; ++i) page += "line " + std::to_string(i) + "\r\n";
    return page;
  }
  QString url(const char* path) const { return QString::fromStdString(server.base()) + path; }
  // Nothing listens on port 1 of the loopback address, so connecting fails with "connection
  // refused", as the expected log lines say.
  QString deadUrl() const { return QStringLiteral("http://127.0.0.1:1/x"); }

  test::TestEnvironment env;
  test::LocalHttpServer server;
  CurlHttpClient client;
  std::string agent;
  httplib::Request posted;
  // Atomic because the server thread increments it while the test thread reads it.
  std::atomic<int> reachedNew{0};
};

// Streams `total` bytes in 64 kB chunks without announcing a length.
void streamWithoutLength(httplib::Response& res, std::size_t total) {
  // No Content-Length is sent; each call writes another 64 kB chunk, and only once offset reaches
  // total does sink.done() end the stream, so a 64 MB total is far past what the client should
  // accept.
  res.set_chunked_content_provider("text/html", [total](size_t offset, httplib::DataSink& sink) {
    static const std::string chunk(65536, 'x');
    if (offset >= total) {
      sink.done();
      return true;
    }
    return sink.write(chunk.data(), chunk.size());
  });
}

// A good fetch must come back byte for byte, with the IE6-style User-Agent, and leave the log
// empty.
TEST_F(WebTest, GetHTMLReadsThePageWhole) {
  const QString page = GetHTML(url("/big"));
  EXPECT_EQ(page.toStdString(), bigPage());
  EXPECT_EQ(agent, "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
  EXPECT_TRUE(env.logLines().isEmpty());
}

TEST_F(WebTest, GetHTMLReadsWindows1252) {
  EXPECT_EQ(GetHTML(url("/ansi")), QString("caf\u00e9 \u20ac 5"));
}

// A redirect is followed to its target, and a 404's body is still handed back as the page.
TEST_F(WebTest, GetHTMLFollowsRedirectsAndHandsBackErrorPages) {
  EXPECT_EQ(GetHTML(url("/old")), "moved here");
  EXPECT_EQ(GetHTML(url("/missing")), "Not Found page");
}

// A failed open writes two lines: a general one tagged with the GetHTML source, then a
// network-failure line naming the cause and the address.
TEST_F(WebTest, UnopenableAddressGivesEmptyAndNamesTheFailure) {
  EXPECT_EQ(GetHTML(deadUrl()), "");
  const QStringList lines = env.logLines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains("(modMain.GetHTML)"));
  EXPECT_EQ(lines[0].mid(52), "Failed to open URL. Internet connection may be down.");
  EXPECT_EQ(lines[1].mid(52), "Network failure: connection refused (" + deadUrl() + ")");
}

// Each way a fetch can fail is logged as what it is, never left to the
// page reader to misread; a page that broke off is no page.
TEST_F(WebTest, NetworkFailuresAreNamedInOneLogLine) {
  auto& s = server.server();
  s.Get("/error", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("Internal error page", "text/html");
  });
  s.Get("/half", [](const httplib::Request&, httplib::Response& res) {
    // Announces 1000 bytes and closes after 400.
    res.set_content_provider(1000, "text/html", [](size_t offset, size_t, httplib::DataSink& sink) {
      // Writes 400 bytes on the first call and returns false on the next, so the connection drops
      // short of the announced 1000.
      if (offset > 0) return false;
      sink.write(std::string(400, 'x').data(), 400);
      return true;
    });
  });
  s.Get("/stalled", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("too late", "text/plain");
  });
  // Short timeouts, so /stalled, which waits 1500 ms before answering, ends as "timed out".
  client.setTimeouts(1, 1);
  const struct {
    const char* path;
    QString page;
    QString failure;
    // Whether the server began an answer; only when it did not does the log gain the "Failed to
    // open URL" line ahead of the failure line.
    bool answerBegan;
  } cases[] = {
      {"/empty", "", "empty answer", true},
      {"/error", "Internal error page", "HTTP status 500", true},
      {"/half", "", "cut off after 400 of 1000 bytes", true},
      {"/stalled", "", "timed out", false},
      {"/big", QString::fromStdString(bigPage()), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QFile::remove(logFilePath());
    EXPECT_EQ(GetHTML(url(c.path)), c.page);
    QStringList expected;
    // The expected log is rebuilt per case: the open-failure line only for answers that never
    // began, then a failure line only when one is expected; /big expects no lines.
    if (!c.answerBegan) expected << "Failed to open URL. Internet connection may be down.";
    if (!c.failure.isEmpty())
      expected << "Network failure: " + c.failure + " (" + url(c.path) + ")";
    EXPECT_EQ(env.logMessages(), expected);
  }
}

TEST_F(WebTest, OnlyWebAddressesAreFetched) {
  QFile secret(env.dataFolder() + "secret.txt");
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("do not read");
  secret.close();
  EXPECT_EQ(GetHTML("file://" + env.dataFolder() + "secret.txt"), "");
  EXPECT_EQ(env.logMessages().value(0), "Failed to open URL. Internet connection may be down.");
}

TEST_F(WebTest, HttpPostSendsAnHttp10FormPost) {
  // The upper-case scheme checks that the scheme is matched without regard to case; the
  // already-encoded %26 must reach the server unchanged.
  const QString answer = HttpPost(url("/aw-cgi/x").replace("http://", "HTTP://"), "a=1&b=x%26y");
  EXPECT_EQ(answer, "posted a=1&b=x%26y");
  EXPECT_EQ(posted.method, "POST");
  EXPECT_EQ(posted.version, "HTTP/1.0");
  EXPECT_EQ(posted.path, "/aw-cgi/x");
  EXPECT_EQ(posted.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(posted.get_header_value("User-Agent"),
            "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)");
}

TEST_F(WebTest, HttpPostToABareHostPostsToTheRoot) {
  const QString bare = QString::fromStdString(server.base()).mid(7);  // "127.0.0.1:port"
  EXPECT_EQ(HttpPost(bare, "k=v"), "posted k=v");
  EXPECT_EQ(posted.path, "/");
}

TEST_F(WebTest, HttpPostWithNoAnswerIsEmpty) { EXPECT_EQ(HttpPost(deadUrl(), "k=v"), ""); }

TEST_F(WebTest, WaiterRunsWhileATransferIsUnderWay) {
  // Counts whileWaiting calls; more than one shows the waiter is called repeatedly during a single
  // 150 ms transfer.
  struct Counter : ITransferWaiter {
    int calls = 0;
    void whileWaiting() override { ++calls; }
  } counter;
  client.setWaiter(&counter);
  EXPECT_EQ(GetHTML(url("/slow")), "late");
  EXPECT_GT(counter.calls, 1);
  // Detaches the waiter, whose object is local to this test, before it goes out of scope.
  client.setWaiter(nullptr);
}

// What a snipe's departure is estimated from: the server's own wait counts;
// a followed redirect is two round trips and is not measured.
TEST_F(WebTest, AnAnswerCarriesItsRoundTrip) {
  // Calls perform directly: roundTripMs holds the measured time for a direct answer and -1 both
  // after a followed redirect and when no connection is made.
  HttpRequest request;
  request.url = url("/slow").toLatin1();
  EXPECT_GE(client.perform(request).roundTripMs, 150);
  request.url = url("/old").toLatin1();
  const HttpResponse redirected = client.perform(request);
  EXPECT_EQ(redirected.body, "moved here");
  EXPECT_EQ(redirected.roundTripMs, -1);
  request.url = deadUrl().toLatin1();
  EXPECT_EQ(client.perform(request).roundTripMs, -1);
}

TEST_F(WebTest, DownloadBinaryWritesTheFileIntoTheDataFolder) {
  QFile ini(iniFilePath());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // The Wave value has spaces around it and a CRLF ending, so DownloadBinary must trim it; the
  // file's address is that base followed by the file name.
  ini.write("[URLs]\r\nWave= " + url("/sounds/").toUtf8() + " \r\n");
  ini.close();
  DownloadBinary("alert.wav");
  QFile wav(env.dataFolder() + "alert.wav");
  ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
  EXPECT_EQ(wav.readAll(), QByteArray(10240, '\x01'));
  // Downloads send their own agent string, and the byte count is logged with a thousands
  // separator.
  EXPECT_EQ(agent, "BidWarden");
  EXPECT_EQ(env.logMessages(),
            (QStringList{"Preparing to download alert.wav", "Finished downloading alert.wav",
                         "Total bytes downloaded: 10,240"}));
}

TEST_F(WebTest, DownloadBinaryCreatesNoFileWhenTheAddressFails) {
  QFile ini(iniFilePath());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // A Wave base nobody listens on; the failure line names the full address formed from the base
  // and the file name.
  ini.write("[URLs]\r\nWave=http://127.0.0.1:1/\r\n");
  ini.close();
  DownloadBinary("woohoo.wav");
  EXPECT_FALSE(QFileInfo::exists(env.dataFolder() + "woohoo.wav"));
  EXPECT_EQ(env.logMessages(),
            (QStringList{"An error occurred calling InternetOpenUrl function",
                         "Network failure: connection refused (http://127.0.0.1:1/woohoo.wav)"}));
}

// A download that breaks off, or the server's error page, never becomes
// (or replaces) the sound file.
TEST_F(WebTest, DownloadBinaryWritesNothingForAFailedTransfer) {
  // Only woohoo.wav has a route, so missing.wav falls through to the server's 404.
  server.server().Get("/sounds/woohoo.wav", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(10240, "audio/wav",
                             [](size_t offset, size_t, httplib::DataSink& sink) {
                               // Sends 4096 of the 10240 bytes announced, then fails the next call
                               // so the transfer breaks off.
                               if (offset > 0) return false;
                               sink.write(std::string(4096, '\x01').data(), 4096);
                               return true;
                             });
  });
  QFile ini(iniFilePath());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[URLs]\r\nWave=" + url("/sounds/").toUtf8() + "\r\n");
  ini.close();
  const struct {
    const char* file;
    QString failure;
  } cases[] = {{"woohoo.wav", "cut off after 4096 of 10240 bytes"},
               {"missing.wav", "HTTP status 404"}};
  // Each case must leave no file behind and exactly one failure line naming the cause and the
  // address.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    QFile::remove(logFilePath());
    DownloadBinary(c.file);
    EXPECT_FALSE(QFileInfo::exists(env.dataFolder() + c.file));
    EXPECT_EQ(env.logMessages(),
              QStringList{"Network failure: " + c.failure + " (" + url("/sounds/") + c.file + ")"});
  }
}

// A sound is put in place whole and never written through a link planted
// under its name (a link to a file that does not exist yet included).
TEST_F(WebTest, DownloadBinaryNeverWritesThroughAPlantedLink) {
  QFile ini(iniFilePath());
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[URLs]\r\nWave=" + url("/sounds/").toUtf8() + "\r\n");
  ini.close();
  // alert.wav is made a link to a file that does not exist yet; afterwards that target must still
  // be absent and alert.wav a plain 10240-byte file, so the download replaced the link instead of
  // writing through it.
  const QString victim = env.dataFolder() + "autostart/evil.desktop";
  ASSERT_TRUE(QDir().mkpath(env.dataFolder() + "autostart"));
  ASSERT_TRUE(QFile::link(victim, env.dataFolder() + "alert.wav"));
  DownloadBinary("alert.wav");
  EXPECT_FALSE(QFileInfo::exists(victim));
  const QFileInfo sound(env.dataFolder() + "alert.wav");
  EXPECT_FALSE(sound.isSymLink());
  EXPECT_EQ(sound.size(), 10240);
}

// A redirect never carries a form, with the password in it, to another
// address, whatever its status: the post's answer is the redirect itself,
// logged as one.
TEST_F(WebTest, PostsAreNeverRedirected) {
  // A second server on which any GET or POST bumps reached, so reached staying 0 proves that no
  // redirect led there.
  test::LocalHttpServer elsewhere;
  std::atomic<int> reached{0};
  const auto take = [&reached](const httplib::Request&, httplib::Response& res) {
    ++reached;
    res.set_content("taken", "text/html");
  };
  elsewhere.server().Post(".*", take);
  elsewhere.server().Get(".*", take);
  elsewhere.start();
  const std::string target = elsewhere.base() + "/aw-cgi/x";
  // Atomic because the loop sets it while the server thread reads it in the handler.
  std::atomic<int> status{0};
  server.server().Post("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.status = status;
    res.set_header("Location", target);
    res.set_content("moved", "text/html");
  });
  // All five redirect statuses, including 307 and 308, which ask for the same method and body to
  // be sent again.
  for (const int s : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(s);
    status = s;
    QFile::remove(logFilePath());
    // The post's answer is the redirect's own body, "moved".
    EXPECT_EQ(HttpPost(url("/moved"), "userid=me&pass=secret"), "moved");
    EXPECT_EQ(reached, 0);
    EXPECT_EQ(env.logMessages(), QStringList{"Network failure: HTTP status " + QString::number(s) +
                                             ", redirect to " + QString::fromStdString(target) +
                                             " not followed (" + url("/moved") + ")"});
  }
}

TEST_F(WebTest, RedirectsNeverLeaveTlsForPlainHttp) {
  test::SelfSignedCertificate certificate;
  if (!certificate.valid()) GTEST_SKIP() << "the openssl program could not make a certificate";
  test::LocalHttpServer secure(certificate);
  const std::string plain = url("/new").toStdString();
  secure.server().Get(
      "/down", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
  secure.server().Get("/across", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/page");
  });
  secure.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secure page", "text/plain");
  });
  secure.start();
  // Trusting the self-signed certificate lets the https fetches succeed at all.
  client.setCertificateAuthorities(QString::fromStdString(certificate.certificateFile()));
  const QString base = QString::fromStdString(secure.base());
  // A redirect that stays on https is followed silently; one to plain http gives an empty page,
  // /new is never hit, and a single failure line is logged.
  EXPECT_EQ(GetHTML(base + "/across"), "secure page");
  EXPECT_TRUE(env.logMessages().isEmpty());
  EXPECT_EQ(GetHTML(base + "/down"), "");
  EXPECT_EQ(reachedNew, 0);
  EXPECT_EQ(env.logMessages(),
            QStringList{"Network failure: redirect from https to http refused (" + base + "/down)"})
      << env.logMessages().join('\n').toStdString();
  client.closeConnections();  // the server stops without waiting for them
}

// No answer grows without bound: past 4 MB it is a failure of its own,
// whether its length was announced or not, and a post's answer is cut there.
TEST_F(WebTest, AnswersStopAtFourMegabytes) {
  // 4 << 20 is 4194304, the byte count quoted in the expected failure message.
  constexpr std::size_t kCap = 4 << 20;
  auto& s = server.server();
  s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
    streamWithoutLength(res, 64u << 20);
  });
  s.Get("/announced", [](const httplib::Request&, httplib::Response& res) {
    // One byte over the cap with a Content-Length: an announced length is refused just like an
    // unannounced one.
    res.set_content(std::string(kCap + 1, 'x'), "text/html");
  });
  s.Get("/fits", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(kCap, 'x'), "text/html");
  });
  s.Post("/endless", [](const httplib::Request&, httplib::Response& res) {
    streamWithoutLength(res, 64u << 20);
  });
  const QString tooLarge = "answer too large (over 4194304 bytes)";
  const struct {
    const char* path;
    qsizetype page;
    QString failure;
  } cases[] = {{"/endless", 0, tooLarge}, {"/announced", 0, tooLarge}, {"/fits", kCap, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    QFile::remove(logFilePath());
    EXPECT_EQ(GetHTML(url(c.path)).size(), c.page);
    EXPECT_EQ(env.logMessages(), c.failure.isEmpty() ? QStringList()
                                                     : QStringList{"Network failure: " + c.failure +
                                                                   " (" + url(c.path) + ")"});
    HttpRequest request;
    request.url = url(c.path).toUtf8();
    // perform itself never returns a body longer than the cap, whatever GetHTML then makes of it.
    EXPECT_LE(client.perform(request).body.size(), qsizetype(kCap));
  }
  QFile::remove(logFilePath());
  // A post's oversize answer is kept as its first kCap bytes yet still logged as too large.
  EXPECT_EQ(HttpPost(url("/endless"), "k=v").size(), qsizetype(kCap));
  EXPECT_EQ(env.logMessages(),
            QStringList{"Network failure: " + tooLarge + " (" + url("/endless") + ")"});
}

// What goes to the client, seen through the double.
TEST(HttpPostAddress, KeepsTheSchemeAndNeverDowngradesHttps) {
  // port is the port passed to HttpPost; sentPort is what reaches the client, 0 for every https
  // case and the given port for http.
  struct Case {
    const char* url;
    long port;
    const char* sentUrl;
    long sentPort;
  } cases[] = {
      {"HTTPS://bid.example/aw-cgi/x", 80, "https://bid.example/aw-cgi/x", 0},
      {"https://bid.example:8443/aw-cgi/x", 80, "https://bid.example:8443/aw-cgi/x", 0},
      {"  http://bid.example/aw-cgi/x ", 80, "http://bid.example/aw-cgi/x", 80},
      {"Http://bid.example", 80, "http://bid.example/", 80},
      {"bid.example/p?q=1", 80, "http://bid.example/p?q=1", 80},
      {"http://bid.example/x", 8080, "http://bid.example/x", 8080},
  };
  for (const Case& c : cases) {
    // A fresh environment per case, so requests() holds only this case's single request.
    test::TestEnvironment env;
    env.http.enqueueBody("ok");
    EXPECT_EQ(HttpPost(c.url, "a=b", 0, c.port), "ok");
    ASSERT_EQ(env.http.requests().size(), 1u);
    const HttpRequest& sent = env.http.requests()[0];
    EXPECT_EQ(sent.url, c.sentUrl) << c.url;
    EXPECT_EQ(sent.port, c.sentPort) << c.url;
    EXPECT_TRUE(sent.http10);
    EXPECT_EQ(sent.body, "a=b");
  }
}

// Answers are fed through RoundTripTimer, which records each one's roundTripMs against its host in
// trips.
TEST(RoundTripsTest, HalfTheMedianOfEachHostsLatestRoundTrips) {
  RoundTrips trips;
  test::FakeHttpClient http;
  RoundTripTimer timer(http, trips);
  const auto answer = [&](const char* url, std::int64_t roundTripMs) {
    HttpResponse response;
    response.opened = true;
    response.roundTripMs = roundTripMs;
    http.enqueue(response);
    HttpRequest request;
    request.url = url;
    timer.perform(request);
  };
  EXPECT_EQ(trips.oneWayMs(QStringLiteral("a.example")), std::nullopt);
  // One answer that the server sat on hardly moves it.
  for (const int ms : {100, 130, 70, 900}) answer("https://a.example/x?y=1", ms);
  answer("https://a.example/x", -1);  // not measured
  EXPECT_EQ(trips.oneWayMs(QStringLiteral("a.example")), 57);
  // The host is lowercased and the port dropped, so this counts for "b.example"; its lone 20 ms
  // trip gives 10, and a.example keeps its own figure.
  answer("http://B.Example:8080/aw-cgi/x", 20);
  EXPECT_EQ(trips.oneWayMs(QStringLiteral("b.example")), 10);
  EXPECT_EQ(trips.oneWayMs(QStringLiteral("a.example")), 57);
  // The latest answers only: the network of a while ago is gone.
  for (std::size_t i = 0; i < RoundTrips::kKept; ++i) answer("https://a.example/", 40);
  EXPECT_EQ(trips.oneWayMs(QStringLiteral("a.example")), 20);

  // hostOf trims, lowercases and drops the scheme; text that is no address gives an empty string.
  EXPECT_EQ(RoundTrips::hostOf(QStringLiteral(" https://API.sandbox.example ")),
            QStringLiteral("api.sandbox.example"));
  EXPECT_EQ(RoundTrips::hostOf(QStringLiteral("no address")), QString());
}

TEST(CleanHTML, LineBreaksBecomeSingleSpaces) {
  // " \r\n" collapses to one space, "\r\n\r\n" gives two spaces, and a lone "\r" is left as it is.
  const std::pair<QString, QString> cases[] = {
      {"a \r\nb\nc", "a b c"}, {"a\r\n\r\nb", "a  b"},        {"a  \nb", "a  b"},
      {"a\rb", "a\rb"},        {"Time\r\nleft", "Time left"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanHTML(in), out) << in.toStdString();
}

// The flattener walks the page once; its result must be that of the four
// replacements one after the other, also where one pass's blank meets the
// next pass's line break ("\r\n\n" gives a single blank).
TEST(CleanHTML, EqualsTheFourReplacementsInTurn) {
  const auto fourPasses = [](QString s) {
    s.replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QStringLiteral(" \n"), QStringLiteral(" "));
    s.replace(QStringLiteral("\n"), QStringLiteral(" "));
    return s;
  };
  const QString alphabet = QStringLiteral(" \r\nx");
  // Tries every string of up to seven characters over the four-character alphabet, which is 4^7 =
  // 16384 strings at the longest; each code's base-4 digits pick the characters in turn.
  for (int length = 0; length <= 7; ++length) {
    int combinations = 1;
    for (int i = 0; i < length; ++i) combinations *= alphabet.size();
    for (int code = 0; code < combinations; ++code) {
      QString text;
      for (int i = 0, rest = code; i < length; ++i, rest /= alphabet.size())
        text += alphabet[rest % alphabet.size()];
      // ASSERT stops at the first mismatch; the message shows CR and LF escaped so the failing
      // input is readable.
      ASSERT_EQ(CleanHTML(text), fourPasses(text))
          << QString(text).replace('\r', "\\r").replace('\n', "\\n").toStdString();
    }
  }
}

TEST(UrlEncode, FormValues) {
  // Spaces become "+", letters, digits and -*@_. are kept, and everything else becomes upper-case
  // %XX; non-ASCII characters come out as a single byte each, as the third pair shows.
  const std::pair<QString, QString> cases[] = {
      {"a b&c", "a+b%26c"},      {"AZaz09-*@_.", "AZaz09-*@_."},
      {"100%+1", "100%25%2B1"},  {"p\u00e4ss\u20ac", "p%E4ss%80"},
      {"\n/=?", "%0A%2F%3D%3F"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(UrlEncode(in), out) << in.toStdString();
}

}  // namespace
}  // namespace bw
