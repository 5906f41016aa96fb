#pragma once
#include <QString>
#include <QStringList>
#include "bidding/BiddingViews.h"
#include "core/DateTime.h"

namespace bw {

class IBeep;
class IMainWindowView;
class ISoundPlayer;
struct ProgramSettingsRecord;

inline constexpr int kMaxAlertLines = 30;

// The alert line: local now as "m/d h:mm:ss AM/PM", ": ", the message.
QString alertLine(const DateTime& localNow, const QString& message);

// mcolAlerts: the alert lines, oldest first.
class AlertList {
 public:
  void add(const QString& line) { lines_.append(line); }
  // ShowAlerts' step: drops the oldest line beyond 30 and gives the label's
  // text, the lines joined by CR LF.
  QString showText();
  // "OK": a fresh empty list.
  void clear() { lines_.clear(); }
  const QStringList& lines() const { return lines_; }

 private:
  QStringList lines_;
};

// frmAlert's geometry in twips, as ShowAlerts sizes it around its
// auto-sized label; the window then centres itself on the screen.
struct AlertWindowLayout {
  int windowWidth = 3480;
  int windowHeight = 1395;
  int okLeft = 1200;
  int okTop = 840;
};
inline constexpr int kAlertLabelLeft = 960;
inline constexpr int kAlertLabelTop = 360;
inline constexpr int kAlertOkWidth = 1095;

// Wider than 2325 twips: the window grows to the label's right + 285 and the
// OK button is centred; narrower leaves width and button left as they were.
AlertWindowLayout layoutAlertWindow(const AlertWindowLayout& current, int labelWidthTwips,
                                    int labelHeightTwips);

// Plays a wave file; false when it was not played (a fault is logged under
// "modMain.PlayWave").
bool PlayWave(ISoundPlayer* player, const QString& path);

// The sound of an alert line: the winner sound for "CONGRATULATIONS" in any
// case, else the bid-change sound.
QString alertSoundFile(const QString& line, const ProgramSettingsRecord& settings);

// An alert's sound: a beep when sounds are off or the sound was not played.
void soundAlert(const QString& line, const ProgramSettingsRecord& settings, ISoundPlayer* player,
                IBeep* beep);

// The bid-change sound of a change that raises no alert, with the same beep
// fallback (nothing at all when sounds are off).
void soundBidChange(const ProgramSettingsRecord& settings, ISoundPlayer* player, IBeep* beep);

// The alert window frmAlert.
class IAlertView {
 public:
  virtual ~IAlertView() = default;
  // Shows frmAlert (modeless) with this label text and geometry, centred.
  virtual void showAlertWindow(const QString& text, const AlertWindowLayout& layout) = 0;
  // The label's size in twips once it holds `text` (the window measures it).
  virtual void measureAlertLabel(const QString& text, int& widthTwips, int& heightTwips) = 0;
  virtual void closeAlertWindow() = 0;
  virtual bool isAlertWindowVisible() const = 0;
  virtual void bringAlertWindowToTop() = 0;
};

struct AlertCentreDependencies {
  IAlertView* view = nullptr;
  IMainWindowView* window = nullptr;  // brought forward by an alert
  ISoundPlayer* sound = nullptr;
  IBeep* beep = nullptr;
};

// mcolAlerts with RaiseAlert, ShowAlerts and the alert window's buttons.
class AlertCentre final : public IAlertSink {
 public:
  explicit AlertCentre(AlertCentreDependencies dependencies) : deps_(dependencies) {}

  // Stamps the message (the caller's text becomes the alert line), adds it,
  // brings the main window forward, sounds and shows the window.
  void RaiseAlert(QString& message);
  void RaiseAlert(const QString& message) override {
    QString copy = message;
    RaiseAlert(copy);
  }
  // frmAlert's ShowAlerts.
  void ShowAlerts();
  bool windowVisible() const { return deps_.view && deps_.view->isAlertWindowVisible(); }
  void bringWindowToTop() {
    if (deps_.view) deps_.view->bringAlertWindowToTop();
  }
  // "OK": the list empties and the window closes.
  void acknowledge();
  // The close box: the window closes, the list stays.
  void closedByCloseBox() { layout_ = AlertWindowLayout{}; }

  const AlertList& alerts() const { return alerts_; }
  const AlertWindowLayout& layout() const { return layout_; }

 private:
  AlertCentreDependencies deps_;
  AlertList alerts_;
  AlertWindowLayout layout_;
};

}  // namespace bw
