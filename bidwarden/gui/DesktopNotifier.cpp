#include "gui/DesktopNotifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace bw::gui {

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, int timeoutMs)
    : bus_(std::move(bus)), timeoutMs_(timeoutMs) {
  close_.setSingleShot(true);
  connect(&close_, &QTimer::timeout, this, [this] {
    if (shownId_ == 0) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                       QStringLiteral("CloseNotification"));
    call << std::exchange(shownId_, 0u);
    bus_.asyncCall(call);
  });
}

bool DesktopNotifier::notify(const QString& title, const QString& text) {
  if (!bus_.isConnected() || bus_.interface() == nullptr ||
      !bus_.interface()->isServiceRegistered(kService).value())
    return false;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  call << QStringLiteral("Bid Warden") << shownId_ << QStringLiteral("bidwarden") << title << text
       << QStringList() << QVariantMap() << timeoutMs_;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<uint> reply = *w;
    if (!reply.isError()) shownId_ = reply.value();
    w->deleteLater();
  });
  close_.start(timeoutMs_);
  return true;
}

}  // namespace bw::gui
