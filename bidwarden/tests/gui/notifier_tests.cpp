// Desktop notifications against a private D-Bus bus with a stand-in
// notification service: the newest replaces the one shown, and each is
// closed after its time-out.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QVariantMap>
#include <mutex>

#include "gui/DesktopNotifier.h"

namespace bw::gui {
namespace {

// Plays the notification service on the test bus. Notify hands out ids from 41 upward unless asked
// to replace one, and each call is logged as a line of text that the tests compare against.
class StandInNotifications : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  QStringList calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 public slots:
  // Runs on the service thread, so the log is guarded by the mutex that calls() also takes from
  // the test thread.
  uint Notify(const QString&, uint replacesId, const QString&, const QString& summary,
              const QString& body, const QStringList&, const QVariantMap&, int expireTimeout) {
    std::lock_guard lock(mutex_);
    // A nonzero replacesId keeps the same id, so a replaced notification stays 41 in the log.
    const uint id = replacesId != 0 ? replacesId : ++lastId_;
    calls_ << QStringLiteral("Notify %1 replaces %2 after %3: %4 / %5")
                  .arg(id)
                  .arg(replacesId)
                  .arg(expireTimeout)
                  .arg(summary, body);
    return id;
  }
  void CloseNotification(uint id) {
    std::lock_guard lock(mutex_);
    calls_ << QStringLiteral("Close %1").arg(id);
  }

 private:
  mutable std::mutex mutex_;
  QStringList calls_;
  // Ids are pre-incremented from 40, so the first one handed out is 41.
  uint lastId_ = 40;
};

class Notifications : public ::testing::Test {
 protected:
  // Starts a private session bus for each test; --print-address=1 writes its address to stdout,
  // where it is read as the first line. If the daemon cannot start, the test is skipped rather
  // than failed.
  void SetUp() override {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(5000)) GTEST_SKIP() << "dbus-daemon cannot be started";
    ASSERT_TRUE(daemon_.waitForReadyRead(5000));
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  // The service thread is stopped before the object living on it is deleted; then both named
  // connections are dropped and the daemon is ended.
  void TearDown() override {
    if (thread_.isRunning()) {
      thread_.quit();
      thread_.wait();
    }
    delete standIn_;
    for (const QString& name : {QStringLiteral("service"), QStringLiteral("program")})
      QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }
  // Named connections let TearDown disconnect exactly the two connections that the tests open.
  QDBusConnection bus(const QString& name) { return QDBusConnection::connectToBus(address_, name); }
  void startService() {
    standIn_ = new StandInNotifications;
    // Moving the object to its own thread runs its slots on that thread's event loop, apart from
    // the test thread.
    standIn_->moveToThread(&thread_);
    thread_.start();
    QDBusConnection service = bus(QStringLiteral("service"));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), standIn_,
                                       QDBusConnection::ExportAllSlots));
  }
  // Polls the log for up to five seconds, running the test thread's events in 20 ms slices so the
  // notifier's replies and timers can fire. It returns false if the count is never reached.
  bool waitForCalls(int count) {
    QDeadlineTimer deadline(5000);
    while (standIn_->calls().size() < count) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  QProcess daemon_;
  QString address_;
  QThread thread_;
  StandInNotifications* standIn_ = nullptr;
};

TEST_F(Notifications, TheNewestReplacesTheShownOneAndEachGoesAfterItsTimeOut) {
  startService();
  // The 300 ms time-out reaches the service as expireTimeout, and by the expected log it ends in
  // one Close of the shown id.
  DesktopNotifier notifier(bus(QStringLiteral("program")), 300);
  ASSERT_TRUE(notifier.notify(QStringLiteral("Auction Alert!"), QStringLiteral("first")));
  ASSERT_TRUE(waitForCalls(1));
  ASSERT_TRUE(notifier.notify(QStringLiteral("Auction Alert!"), QStringLiteral("second")));
  // Three calls are expected: the second Notify replaces 41, then a single Close 41 follows after
  // the time-out.
  ASSERT_TRUE(waitForCalls(3));
  EXPECT_EQ(standIn_->calls(),
            (QStringList{QStringLiteral("Notify 41 replaces 0 after 300: Auction Alert! / first"),
                         QStringLiteral("Notify 41 replaces 41 after 300: Auction Alert! / second"),
                         QStringLiteral("Close 41")}));
}

// Alerts in quick succession come before the service has named the first:
// the newest must still replace it, not open a second one beside it.
TEST_F(Notifications, OnesRaisedBeforeTheServiceAnswersStillReplaceTheShownOne) {
  startService();
  DesktopNotifier notifier(bus(QStringLiteral("program")), 300);
  // Three alerts are raised back to back without waiting for the service to answer the first.
  for (const char* text : {"first", "second", "third"})
    ASSERT_TRUE(notifier.notify(QStringLiteral("Auction Alert!"), QString::fromLatin1(text)));
  ASSERT_TRUE(waitForCalls(3));
  // Per the expected log, the middle alert never reaches the service: only the first and the
  // newest are sent, and the newest replaces id 41.
  EXPECT_EQ(standIn_->calls(),
            (QStringList{QStringLiteral("Notify 41 replaces 0 after 300: Auction Alert! / first"),
                         QStringLiteral("Notify 41 replaces 41 after 300: Auction Alert! / third"),
                         QStringLiteral("Close 41")}));
}

TEST_F(Notifications, ABusWithoutTheServiceLeavesItToTheTrayIcon) {
  // Without the service registered on the bus, notify reports false.
  DesktopNotifier notifier(bus(QStringLiteral("program")), 300);
  EXPECT_FALSE(notifier.notify(QStringLiteral("Auction Alert!"), QStringLiteral("text")));
}

}  // namespace
}  // namespace bw::gui

#include "notifier_tests.moc"
