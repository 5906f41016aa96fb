/*
 * Formats timestamped alert lines, keeps the last 30 of them, sizes the alert window around its
 * label, and chooses the sound or beep for an alert. AlertCentre ties these together. RaiseAlert
 * stamps and stores a line, brings the main window forward, sounds the alert and calls ShowAlerts.
 * ShowAlerts trims the list, measures the label and shows the window, and acknowledge empties the
 * list and resets the geometry.
 */
#include "mainwindow/Alerts.h"
#include "core/Format.h"
#include "mainwindow/MainWindowViews.h"
#include "core/ProgramSettings.h"
#include "platform/IDesktop.h"
#include "settings/LogIt.h"

namespace bw {

QString alertLine(const DateTime& localNow, const QString& message) {
  return formatDateTime(localNow, QStringLiteral("m/d h:mm:ss AM/PM")) + QStringLiteral(": ") +
         message;
}

QString AlertList::showText() {
  // One line is added per alert, so dropping the oldest once keeps 30.
  while (lines_.size() > kMaxAlertLines) lines_.removeFirst();
  return lines_.join(QStringLiteral("\r\n"));
}

AlertWindowLayout layoutAlertWindow(const AlertWindowLayout& current, int labelWidthTwips,
                                    int labelHeightTwips) {
  AlertWindowLayout layout = current;
  // For example, a label 3000 wide gives a window 960 + 3000 + 285 = 4245 wide, with OK at (4245 −
  // 1095) / 2 = 1575.
  if (labelWidthTwips > 2325) {
    layout.windowWidth = kAlertLabelLeft + labelWidthTwips + 285;
    layout.okLeft = (layout.windowWidth - kAlertOkWidth) / 2;
  }
  // Height always follows the label: a label 500 high puts OK at 360 + 500 + 285 = 1145 and makes
  // the window 2075 high.
  layout.okTop = kAlertLabelTop + labelHeightTwips + 285;
  layout.windowHeight = layout.okTop + 930;
  return layout;
}

bool PlayWave(ISoundPlayer* player, const QString& path) {
  try {
    return player != nullptr && player->playWave(path);
  } catch (...) {
    logCurrentException(QStringLiteral("modMain.PlayWave"));
    return false;
  }
}

QString alertSoundFile(const QString& line, const ProgramSettingsRecord& settings) {
  return line.toUpper().contains(QLatin1String("CONGRATULATIONS")) ? settings.AuctionWinnerSoundFile
                                                                   : settings.BidChangeSoundFile;
}

void soundAlert(const QString& line, const ProgramSettingsRecord& settings, ISoundPlayer* player,
                IBeep* beep) {
  // With sounds off, PlayWave is never called and the beep sounds instead.
  const bool played = settings.PlaySounds && PlayWave(player, alertSoundFile(line, settings));
  if (!played && beep != nullptr) beep->beep();
}

void soundBidChange(const ProgramSettingsRecord& settings, ISoundPlayer* player, IBeep* beep) {
  if (!settings.PlaySounds) return;
  if (!PlayWave(player, settings.BidChangeSoundFile) && beep != nullptr) beep->beep();
}

}  // namespace bw

#include "core/Error.h"
#include "core/ProcessState.h"

namespace bw {

void AlertCentre::RaiseAlert(QString& message) {
  const QString source = QStringLiteral("frmAuctions.RaiseAlert");
  try {
    LogIt(source, QStringLiteral("Displaying alert screen"));
    message = alertLine(DateTime::localNow(), message);
    alerts_.add(message);
    if (deps_.window != nullptr) {
      if (deps_.window->isMinimised()) deps_.window->restoreFromTray();
      else deps_.window->bringToFront();
    }
    soundAlert(message, state().ProgramSettings, deps_.sound, deps_.beep);
    ShowAlerts();
  } catch (...) {
    logCurrentException(source);
  }
}

void AlertCentre::ShowAlerts() {
  try {
    const QString text = alerts_.showText();
    // Without a view, the list is still trimmed to 30 lines by showText.
    if (deps_.view == nullptr) return;
    int width = 0;
    int height = 0;
    deps_.view->measureAlertLabel(text, width, height);
    // Each layout starts from the last one, so a window widened by a long line stays wide until
    // acknowledge or the close box resets it.
    layout_ = layoutAlertWindow(layout_, width, height);
    deps_.view->showAlertWindow(text, layout_);
  } catch (...) {
    logCurrentException(QStringLiteral("frmAlert.ShowAlerts"));
  }
}

void AlertCentre::acknowledge() {
  try {
    alerts_.clear();
    layout_ = AlertWindowLayout{};
    if (deps_.view != nullptr) deps_.view->closeAlertWindow();
  } catch (...) {
    logCurrentException(QStringLiteral("frmAlert.cmdOK_Click"));
  }
}

}  // namespace bw
