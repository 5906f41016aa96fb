#pragma once

#include <optional>
#include <utility>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

namespace bw::gui {

// How long a desktop notification stays.
inline constexpr int kNotificationTimeoutMs = 30000;

// Desktop notifications through the desktop's notification service: each
// replaces the one shown before, and each is closed after its time-out even
// where the service keeps notifications until they are clicked.
class DesktopNotifier final : public QObject {
 public:
  explicit DesktopNotifier(QDBusConnection bus, int timeoutMs = kNotificationTimeoutMs);
  // False when the bus has no notification service (the tray icon's own
  // message is the way left).
  bool notify(const QString& title, const QString& text);

 private:
  void send(const QString& title, const QString& text);
  void closeShown();

  QDBusConnection bus_;
  int timeoutMs_;
  uint shownId_ = 0;       // the service's id of the one shown; 0: none
  bool inFlight_ = false;  // a Notify whose answer has not come yet
  bool closeDue_ = false;  // the time-out passed while one was in flight
  std::optional<std::pair<QString, QString>> waiting_;  // the newest, sent after the answer
  QTimer close_;
};

}  // namespace bw::gui
