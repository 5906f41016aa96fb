// The sleep inhibitor against a private D-Bus bus with a stand-in login
// manager: the lock is held while its file descriptor is open, released
// when let go, a resume reaches the handler, and a bus without a login
// manager gives false at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <mutex>

#include "platform/linux/LogindSleepInhibitor.h"

namespace bw {
namespace {

// org.freedesktop.login1.Manager's Inhibit: hands out the write end of a
// pipe and keeps the read end, which sees the end of the pipe once every
// copy of the write end is closed.
class StandInLoginManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

 public:
  ~StandInLoginManager() override {
    for (int fd : readEnds_) ::close(fd);
  }
  QStringList calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // True while the last lock handed out is still open somewhere.
  bool lastLockHeld() const {
    std::lock_guard lock(mutex_);
    if (readEnds_.empty()) return false;
    pollfd p{readEnds_.back(), POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
  }

 public slots:
  QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                  const QString& mode) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    const QDBusUnixFileDescriptor handedOut(ends[1]);  // a copy
    ::close(ends[1]);
    std::lock_guard lock(mutex_);
    readEnds_.push_back(ends[0]);
    calls_ << what + u' ' + who + u' ' + why + u' ' + mode;
    return handedOut;
  }

 private:
  mutable std::mutex mutex_;
  QStringList calls_;
  std::vector<int> readEnds_;
};

class PrivateBus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "bw_sleep_inhibitor_tests";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
  }

  void SetUp() override {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) GTEST_SKIP() << "dbus-daemon cannot be started";
    ASSERT_TRUE(daemon_.waitForReadyRead(5000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    ASSERT_FALSE(address_.isEmpty());
  }

  void TearDown() override {
    if (standInThread_.isRunning()) {
      standInThread_.quit();
      standInThread_.wait();
    }
    delete standIn_;
    for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }

  QDBusConnection connect(const QString& name) {
    const QString unique = name + QString::number(reinterpret_cast<quintptr>(this));
    connections_ << unique;
    return QDBusConnection::connectToBus(address_, unique);
  }

  // The stand-in answers on its own thread: the inhibitor's call blocks.
  void startStandIn() {
    standIn_ = new StandInLoginManager;
    standIn_->moveToThread(&standInThread_);
    standInThread_.start();
    managerBus_ = std::make_unique<QDBusConnection>(connect(QStringLiteral("login1")));
    ASSERT_TRUE(managerBus_->registerService(QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(managerBus_->registerObject(QStringLiteral("/org/freedesktop/login1"), standIn_,
                                            QDBusConnection::ExportAllSlots));
  }

  void sendPrepareForSleep(bool start) {
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    signal << start;
    ASSERT_TRUE(managerBus_->send(signal));
  }

  static bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(5000);
    while (!condition()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  QProcess daemon_;
  QString address_;
  QStringList connections_;
  QThread standInThread_;
  StandInLoginManager* standIn_ = nullptr;
  std::unique_ptr<QDBusConnection> managerBus_;
};

TEST_F(PrivateBus, HeldWhileAskedForReleasedWhenLetGoAndTakenAgain) {
  startStandIn();
  LogindSleepInhibitor inhibitor(connect(QStringLiteral("program")));
  EXPECT_FALSE(inhibitor.held());
  ASSERT_TRUE(inhibitor.inhibit(QStringLiteral("A snipe is pending")));
  EXPECT_TRUE(inhibitor.held());
  EXPECT_EQ(standIn_->calls(), QStringList{"sleep BidWarden A snipe is pending block"});
  EXPECT_TRUE(standIn_->lastLockHeld());
  // Asked again while held: the one lock is kept.
  EXPECT_TRUE(inhibitor.inhibit(QStringLiteral("A snipe is pending")));
  EXPECT_EQ(standIn_->calls().size(), 1);

  inhibitor.release();
  EXPECT_FALSE(inhibitor.held());
  EXPECT_TRUE(waitFor([&] { return !standIn_->lastLockHeld(); }));

  ASSERT_TRUE(inhibitor.inhibit(QStringLiteral("A snipe is pending")));
  EXPECT_EQ(standIn_->calls().size(), 2);
  EXPECT_TRUE(standIn_->lastLockHeld());
}

TEST_F(PrivateBus, AResumeReachesTheHandlerAndGoingToSleepDoesNot) {
  startStandIn();
  LogindSleepInhibitor inhibitor(connect(QStringLiteral("program")));
  std::atomic<int> resumes{0};
  inhibitor.setResumeHandler([&] { ++resumes; });
  sendPrepareForSleep(true);
  sendPrepareForSleep(false);
  EXPECT_TRUE(waitFor([&] { return resumes == 1; }));
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(resumes, 1);
}

TEST_F(PrivateBus, WithoutALoginManagerInhibitSaysFalseAtOnce) {
  LogindSleepInhibitor inhibitor(connect(QStringLiteral("program")));
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(inhibitor.inhibit(QStringLiteral("A snipe is pending")));
  EXPECT_FALSE(inhibitor.held());
  EXPECT_LT(timer.elapsed(), 2000);
}

}  // namespace
}  // namespace bw

#include "sleep_inhibitor_tests.moc"
