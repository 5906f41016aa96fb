/*
 * Sends desktop notifications over D-Bus to the freedesktop notification service and keeps at most
 * one on screen. notify first checks that the service is on the bus. send then makes an
 * asynchronous Notify call that carries the id of the notification already shown, so the service
 * replaces it, and keeps the id in the answer for the next call. While an answer is pending, a
 * newer request waits in waiting_, and only the newest one is kept. The single-shot timer closes
 * the shown notification after the time-out, or marks the close as due if an answer is still
 * pending.
 */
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
    if (inFlight_) closeDue_ = true;
    else closeShown();
  });
}

bool DesktopNotifier::notify(const QString& title, const QString& text) {
  // A missing bus interface or an unregistered service returns false, so the caller can fall back
  // to another way of telling the user.
  if (!bus_.isConnected() || bus_.interface() == nullptr ||
      !bus_.interface()->isServiceRegistered(kService).value())
    return false;
  // Until the service has named the one shown, a newer one waits: sent at
  // once, it could not replace it and both would stay.
  if (inFlight_) waiting_ = {title, text};
  else send(title, text);
  return true;
}

void DesktopNotifier::send(const QString& title, const QString& text) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
  // Notify's arguments in order are the application name, the id to replace (0 asks for a new
  // one), the icon, the summary, the body, the actions, the hints and the expiry time in
  // milliseconds.
  call << QStringLiteral("Bid Warden") << shownId_ << QStringLiteral("bidwarden") << title << text
       << QStringList() << QVariantMap() << timeoutMs_;
  inFlight_ = true;
  closeDue_ = false;
  auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    const QDBusPendingReply<uint> reply = *w;
    w->deleteLater();
    inFlight_ = false;
    // On an error the old id stays, so the next send still asks to replace it.
    if (!reply.isError()) shownId_ = reply.value();
    if (waiting_) {
      const auto [title, text] = *std::exchange(waiting_, std::nullopt);
      send(title, text);
    } else if (closeDue_) {
      closeShown();
    }
  });
  // The timer restarts on every send, so the time-out counts from the newest notification.
  close_.start(timeoutMs_);
}

void DesktopNotifier::closeShown() {
  closeDue_ = false;
  if (shownId_ == 0) return;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService,
                                                     QStringLiteral("CloseNotification"));
  // The id is cleared as it is sent, so the next Notify asks for a new notification rather than
  // replacing a closed one.
  call << std::exchange(shownId_, 0u);
  bus_.asyncCall(call);
}

}  // namespace bw::gui
