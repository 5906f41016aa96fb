/*
 * Takes and drops a logind sleep lock over D-Bus and forwards resume notices to a handler. The bus
 * is chosen at first use, and the lock is the returned descriptor, kept in lock_ until release().
 */
#include "platform/linux/LogindSleepInhibitor.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace bw {

namespace {
const QString kService = QStringLiteral("org.freedesktop.login1");
const QString kPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
// A login manager that does not answer within this is taken as absent.
constexpr int kCallTimeoutMs = 3000;
}  // namespace

QDBusConnection& LogindSleepInhibitor::bus() {
  if (!bus_) bus_ = QDBusConnection::systemBus();
  return *bus_;
}

bool LogindSleepInhibitor::inhibit(const QString& why) {
  // A second inhibit while the lock is held makes no new call.
  if (held()) return true;
  if (!bus().isConnected()) return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kManager, QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep") << QStringLiteral("BidWarden") << why << QStringLiteral("block");
  const QDBusReply<QDBusUnixFileDescriptor> reply = bus().call(call, QDBus::Block, kCallTimeoutMs);
  // On failure nothing is held.
  if (!reply.isValid() || !reply.value().isValid()) return false;
  lock_ = reply.value();
  return true;
}

// Drops this object's copy of the descriptor; logind ends the lock once it is closed.
void LogindSleepInhibitor::release() { lock_ = QDBusUnixFileDescriptor(); }

void LogindSleepInhibitor::setResumeHandler(std::function<void()> handler) {
  onResume_ = std::move(handler);
  // The handler is always replaced, but the signal is connected at most once, and only with a
  // handler and a connected bus; a failed connect is tried again on the next call.
  if (listening_ || !onResume_ || !bus().isConnected()) return;
  listening_ = bus().connect(kService, kPath, kManager, QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

void LogindSleepInhibitor::prepareForSleep(bool goingToSleep) {
  // PrepareForSleep carries false on waking, so only that case runs the handler.
  if (!goingToSleep && onResume_) onResume_();
}

}  // namespace bw
