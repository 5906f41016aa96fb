#pragma once
#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <optional>
#include "platform/ISleepInhibitor.h"

namespace bw {

// systemd-logind's Inhibit call over D-Bus ("sleep", mode "block"): the
// lock is held as long as the file descriptor it hands back stays open.
// Its PrepareForSleep signal tells of each resume.
class LogindSleepInhibitor final : public QObject, public ISleepInhibitor {
  Q_OBJECT
 public:
  // The system bus, reached at the first use, unless another connection is
  // given (tests).
  LogindSleepInhibitor() = default;
  explicit LogindSleepInhibitor(QDBusConnection bus) : bus_(std::move(bus)) {}
  bool inhibit(const QString& why) override;
  void release() override;
  bool held() const override { return lock_.isValid(); }
  void setResumeHandler(std::function<void()> handler) override;

 private slots:
  void prepareForSleep(bool goingToSleep);

 private:
  QDBusConnection& bus();
  std::optional<QDBusConnection> bus_;
  QDBusUnixFileDescriptor lock_;
  std::function<void()> onResume_;
  bool listening_ = false;
};

}  // namespace bw
