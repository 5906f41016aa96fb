/*
 * Implements the desktop services: a sound player, the desktop bell, a shell that opens addresses
 * and finds and starts programs, and a message box. DesktopPlatform adds them to the core Linux
 * services in one PlatformServices. playWave keeps its caller inside an InterfaceWait until the
 * sound ends, fails or two minutes pass, so windows keep painting while the call blocks.
 * programForType asks xdg-mime for the default handler of a MIME type.
 */
#include "platform/desktop/DesktopServices.h"
#include <QApplication>
#include <QAudioDevice>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProcess>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QUrl>
#include "platform/InterfaceWait.h"

namespace bw {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::playWave(const QString& path) {
  // While one sound plays, another is refused; a missing file or no default audio output also
  // gives false. The old effect is replaced only when it is not playing.
  if (effect_ && effect_->isPlaying()) return false;
  if (!QFileInfo::exists(path) || QMediaDevices::defaultAudioOutput().isNull()) return false;
  effect_ = std::make_unique<QSoundEffect>();
  effect_->setSource(QUrl::fromLocalFile(path));
  // The call returns when the sound has ended; one that never reports back
  // must not hold the program.
  InterfaceWait played({.timeoutMs = 120000});
  bool failed = false;
  // Because this object is the connections' context, both connections end when it is destroyed on
  // return, so later signals from effect_ never reach lambdas that refer to this call's locals.
  const QObject listening;  // the connections end with this call
  // Loading ends either in Error, which ends the wait as a failure, or in Ready, which starts
  // playing; playingChanged going to false then ends the wait.
  QObject::connect(effect_.get(), &QSoundEffect::statusChanged, &listening, [&] {
    if (effect_->status() == QSoundEffect::Error) {
      failed = true;
      played.finish();
    } else if (effect_->status() == QSoundEffect::Ready) {
      effect_->play();
    }
  });
  QObject::connect(effect_.get(), &QSoundEffect::playingChanged, &listening, [&] {
    if (!effect_->isPlaying()) played.finish();
  });
  // Covers a source that is already Ready, whose status would not change again to reach the lambda
  // above.
  if (effect_->status() == QSoundEffect::Ready) effect_->play();
  played.exec();
  // A time-out also gives true: only an Error status sets failed.
  return !failed;
}

void DesktopBeep::beep() { QApplication::beep(); }

bool DesktopShell::openUrl(const QString& address) {
  // An existing local path becomes a file URL; anything else goes through fromUserInput, which
  // turns e.g. "example.com" into an http address.
  const QUrl url =
      QFileInfo::exists(address) ? QUrl::fromLocalFile(address) : QUrl::fromUserInput(address);
  return QDesktopServices::openUrl(url);
}

QString DesktopShell::programForType(const QString& mimeType) {
  const QString xdgMime = QStandardPaths::findExecutable("xdg-mime");
  if (xdgMime.isEmpty()) return QString();
  QProcess query;
  query.start(xdgMime, {"query", "default", mimeType});
  // xdg-mime gets 5 seconds; no answer, or an empty answer, gives an empty result.
  if (!query.waitForFinished(5000)) return QString();
  QString desktopId = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  // Strips the 8 characters of ".desktop", e.g. "firefox.desktop" becomes "firefox".
  if (desktopId.endsWith(".desktop")) desktopId.chop(8);
  if (desktopId.isEmpty()) return QString();
  // Desktop ids usually name the command ("firefox-esr"); fall back to the
  // id itself as a launcher argument otherwise.
  const QString direct = QStandardPaths::findExecutable(desktopId);
  return direct.isEmpty() ? desktopId : direct;
}

bool DesktopShell::startProgram(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

IMessageBox::Answer WidgetMessageBox::show(const QString& text, Buttons buttons, Icon icon,
                                           const QString& title) {
  QMessageBox box;
  // Messages quote titles, versions and answers from servers: never rich text.
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  box.setWindowTitle(title);
  switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
  }
  switch (buttons) {
    case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Ok, and any other result of the box, is reported as Answer::Ok.
    default: return Answer::Ok;
  }
}

DesktopPlatform::DesktopPlatform() = default;
DesktopPlatform::~DesktopPlatform() = default;

PlatformServices DesktopPlatform::services() {
  // The core services come first and the four desktop ones are filled in over them; the pointers
  // point into this object, so it must outlive every use of the returned set.
  PlatformServices services = core.services();
  services.sound = &sound;
  services.beep = &beep;
  services.shell = &shell;
  services.messageBox = &messageBox;
  return services;
}

}  // namespace bw
