#pragma once
#include <memory>
#include <QString>
#include "platform/IDesktop.h"
#include "platform/linux/LinuxPlatform.h"

class QSoundEffect;

namespace bw {

// Qt Multimedia: one sound at a time, played to its end.
class QtSoundPlayer final : public ISoundPlayer {
 public:
  QtSoundPlayer();
  ~QtSoundPlayer() override;
  bool playWave(const QString& path) override;

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

// The desktop's bell.
class DesktopBeep final : public IBeep {
 public:
  void beep() override;
};

class DesktopShell final : public IShell {
 public:
  bool openUrl(const QString& address) override;
  QString programForType(const QString& mimeType) override;
  bool startProgram(const QString& program, const QStringList& arguments) override;
};

class WidgetMessageBox final : public IMessageBox {
 public:
  Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title) override;
};

// Every Linux service, core and desktop, for the program. Created at
// start-up after its QApplication; hand services() to the wiring point.
class DesktopPlatform {
 public:
  DesktopPlatform();
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  PlatformServices services();

  LinuxPlatform core;
  QtSoundPlayer sound;
  DesktopBeep beep;
  DesktopShell shell;
  WidgetMessageBox messageBox;
};

}  // namespace bw
