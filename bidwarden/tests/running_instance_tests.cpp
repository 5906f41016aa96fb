/*
 * Checks how a start either claims the Unix-domain socket name and becomes the first instance, or
 * connects to the instance already listening and hands over a file to open. The plain tests cover
 * the one-line request format and how the socket name is built from the data folder and the
 * runtime directory. The socket tests run each later start on a thread of its own with a blocking
 * claim, while the main thread pumps the Qt event loop so the first instance can serve it.
 * Requests that arrive before setReceiver is called are held and delivered in arrival order once a
 * receiver is set.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <thread>
#include "app/RunningInstance.h"

namespace bw {
namespace {

// Every file, the empty one and one with a non-ASCII letter and spaces included, must come back
// unchanged through handOverRequest and then parseHandOverRequest; the second loop lists lines
// that must be rejected: an empty line, a bare word, a request without its newline, a relative
// path, an empty path, the wrong letter case and an unknown word.
TEST(RunningInstance, RequestLinesRoundTripAndStrangeLinesAreNoRequests) {
  for (const QString& file : {QString(), QStringLiteral("/home/ann/Auctions.dat"),
                              QStringLiteral("/home/ann/Kä ufe 2.dat")}) {
    const std::optional<QString> parsed = parseHandOverRequest(handOverRequest(file));
    // The file is streamed into the failure message so a failing case names itself.
    ASSERT_TRUE(parsed.has_value()) << file.toStdString();
    EXPECT_EQ(*parsed, file);
  }
  for (const char* line :
       {"", "raise", "open /a.dat", "open relative.dat\n", "open \n", "OPEN /a.dat\n", "hello\n"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(parseHandOverRequest(QByteArray(line)).has_value());
  }
}

// The name must not change with a trailing slash on either folder, must differ for another data
// folder, and must lie in the runtime directory with the bidwarden- prefix and the user's numeric
// id.
TEST(RunningInstance, TheSocketIsTheUsersAndTheDataFoldersOwn) {
  const QString a = instanceSocketName("/home/ann/.local/share/BidWarden/", "/run/user/1000");
  EXPECT_EQ(a, instanceSocketName("/home/ann/.local/share/BidWarden", "/run/user/1000/"));
  EXPECT_NE(a, instanceSocketName("/tmp/scratch/home", "/run/user/1000"));
  EXPECT_TRUE(a.startsWith(QStringLiteral("/run/user/1000/bidwarden-") +
                           QString::number(::getuid()) + '-'));
  // Well inside the 108 bytes a socket path may have.
  EXPECT_LT(a.size(), 60);
}

// A second start, as another process would run it: blocking, on a thread
// of its own, while this one's event loop serves.
RunningInstance::Claim claimElsewhere(const QString& name, const QString& file) {
  // done is atomic because the loop below reads it while the thread writes it; claim is only read
  // after join, which orders the thread's write before the read.
  std::atomic<bool> done = false;
  RunningInstance::Claim claim = RunningInstance::Claim::First;
  std::thread other([&] {
    RunningInstance second(name);
    // The blocking claim gives up after three seconds, well before the ten-second loop below, so
    // the thread normally finishes first.
    claim = second.claim(file, 3000);
    done = true;
  });
  QElapsedTimer waited;
  waited.start();
  // The first instance lives on this thread, so events are pumped in slices of at most 20 ms to
  // let it accept and answer the connection; without this the blocking claim would get no answer.
  while (!done && waited.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  other.join();
  QCoreApplication::processEvents();  // the queued delivery
  return claim;
}

// A QCoreApplication is made only if none exists yet, as Qt allows one per process, and each test
// gets a fresh temporary runtime directory so socket names never clash between tests.
class RunningInstanceSockets : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QCoreApplication::instance() == nullptr)
      app_ = std::make_unique<QCoreApplication>(argc_, argv_);
    ASSERT_TRUE(runtime_.isValid());
    name_ = instanceSocketName("/data/folder", runtime_.path());
  }
  QTemporaryDir runtime_;
  QString name_;

 private:
  int argc_ = 1;
  // The argument strings are members because the application object keeps referring to argc and
  // argv for its whole lifetime.
  char name0_[10] = "tests";
  char* argv_[2] = {name0_, nullptr};
  // Declared last so it is destroyed first, before the argc_ and argv_ it refers to.
  std::unique_ptr<QCoreApplication> app_;
};

// Two hand-overs arrive before any receiver is set; setting it delivers both at once, the empty
// file included, and a later hand-over then goes straight to the receiver.
TEST_F(RunningInstanceSockets, LaterStartsHandOverAndRequestsWaitForTheWindow) {
  RunningInstance first(name_);
  ASSERT_EQ(first.claim(QString()), RunningInstance::Claim::First);
  // listenFailure stays empty when the first claim listens without trouble.
  EXPECT_EQ(first.listenFailure(), QString());

  // Before the window is ready: taken, answered and held.
  EXPECT_EQ(claimElsewhere(name_, "/home/ann/A.dat"), RunningInstance::Claim::HandedOver);
  EXPECT_EQ(claimElsewhere(name_, QString()), RunningInstance::Claim::HandedOver);
  QStringList received;
  first.setReceiver([&](const QString& file) { received << file; });
  EXPECT_EQ(received, (QStringList{"/home/ann/A.dat", ""}));

  EXPECT_EQ(claimElsewhere(name_, "/home/ann/B.dat"), RunningInstance::Claim::HandedOver);
  EXPECT_EQ(received, (QStringList{"/home/ann/A.dat", "", "/home/ann/B.dat"}));
}

TEST_F(RunningInstanceSockets, ASocketLeftByAStartThatDiedIsTakenOver) {
  // Bound and never unlinked, as a killed start leaves it.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = name_.toLocal8Bit();
  // The value-initialised address is all zeros, so copying the path bytes without a terminator
  // still leaves sun_path terminated; the path stays far below the 108-byte limit.
  std::memcpy(address.sun_path, path.constData(), path.size());
  // bind creates the socket file; closing without unlink leaves a name on disk that nothing
  // listens on, and claim must still come out First.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);

  RunningInstance first(name_);
  ASSERT_EQ(first.claim(QString(), 1000), RunningInstance::Claim::First);
  EXPECT_EQ(first.listenFailure(), QString());
  QStringList received;
  first.setReceiver([&](const QString& file) { received << file; });
  EXPECT_EQ(claimElsewhere(name_, "/x.dat"), RunningInstance::Claim::HandedOver);
  EXPECT_EQ(received, QStringList{"/x.dat"});
}

TEST_F(RunningInstanceSockets, AListenerThatNeverAnswersIsNoHandOver) {
  // Something listens on the name but says nothing: the start must not
  // take that for a running window that took its file.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = name_.toLocal8Bit();
  std::memcpy(address.sun_path, path.constData(), path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  RunningInstance second(name_);
  // listen lets the connection succeed, but nothing ever reads or writes, so within the 300 ms
  // timeout the claim must report NoAnswer rather than HandedOver.
  EXPECT_EQ(second.claim("/x.dat", 300), RunningInstance::Claim::NoAnswer);
  ::close(fd);
}

}  // namespace
}  // namespace bw
