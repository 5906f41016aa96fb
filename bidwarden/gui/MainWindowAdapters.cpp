/*
 * Puts the main window's status bar, tray icon, alert window and file dialogs behind the view
 * interfaces that the rules call. StatusBarAdapter adds three labels to the status bar and hides
 * the clock estimate when panel 1's text leaves no room for it. TrayAdapter creates the tray icon
 * and its menu once and passes clicks on to the commands it was given; its notifications go
 * through the desktop notification service and fall back to the icon's own message.
 * AlertWindowAdapter creates frmAlert on first use. FileDialogsAdapter turns the rules'
 * pipe-separated filters into Qt's form, or returns a scripted answer instead.
 */
#include "gui/MainWindowAdapters.h"
#include <QCoreApplication>

#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <utility>

#include "Artwork.h"
#include "mainwindow/FilesAndLayout.h"
#include "mainwindow/GridLayout.h"
#include "mainwindow/RefreshCycle.h"

namespace bw::gui {

namespace {

// A panel is read out by its text; an empty one says what it is for.
void showPanelText(QLabel* panel, const QString& text, const char* purpose) {
  panel->setText(text);
  // A panel with text gets no accessible name, so a screen reader reads the text itself; an empty
  // panel is named after its translated purpose instead.
  panel->setAccessibleName(
      text.isEmpty() ? QCoreApplication::translate("MainWindowAdapters", purpose) : QString());
}

// These are only marked for translation here; showPanelText translates them in the same context
// when it uses them.
constexpr const char* kStatusPanel = QT_TRANSLATE_NOOP("MainWindowAdapters", "Status");
constexpr const char* kCountdownPanel =
    QT_TRANSLATE_NOOP("MainWindowAdapters", "Refresh countdown");
constexpr const char* kClockPanel = QT_TRANSLATE_NOOP("MainWindowAdapters", "Clock difference");

}  // namespace

StatusBarAdapter::StatusBarAdapter(QMainWindow& window) : bar_(window.statusBar()) {
  bar_->setAccessibleName(QCoreApplication::translate("MainWindowAdapters", "Status bar"));
  panel1_ = new QLabel(&window);
  panel1_->setObjectName(QStringLiteral("panel1"));
  panel2_ = new QLabel(&window);
  panel2_->setObjectName(QStringLiteral("panel2"));
  // Wide enough for the longest countdown in the user's language.
  panel2_->setFixedWidth(
      std::max(twips(kCountdownPanelWidth),
               panel2_->fontMetrics().horizontalAdvance(countdownText(1, 59 * 60 + 59)) + 12));
  clockPanel_ = new QLabel(&window);
  clockPanel_->setObjectName(QStringLiteral("clockPanel"));
  clockPanel_->setToolTip(QCoreApplication::translate(
      "MainWindowAdapters",
      "How far the clock may be off eBay's, and when it was last synchronized"));
  // The clock panel stays hidden until there is an estimate and room for it; fitClockPanel decides
  // which.
  clockPanel_->hide();
  showPanelText(panel1_, QString(), kStatusPanel);
  showPanelText(panel2_, QString(), kCountdownPanel);
  showPanelText(clockPanel_, QString(), kClockPanel);
  // Stretch 1 lets panel 1 take all the space left over. Permanent widgets sit at the right, with
  // the clock panel before the countdown.
  window.statusBar()->addWidget(panel1_, 1);
  window.statusBar()->addPermanentWidget(clockPanel_);
  window.statusBar()->addPermanentWidget(panel2_);
}

QString StatusBarAdapter::text() const { return panel1_->text(); }

void StatusBarAdapter::setText(const QString& text) {
  showPanelText(panel1_, text, kStatusPanel);
  // A longer message may leave no room for the clock estimate, so its room is checked again.
  fitClockPanel();
  // repaint paints the new text at once, without waiting for the event loop.
  panel1_->repaint();
}

void StatusBarAdapter::setCountdownText(const QString& text) {
  // An empty text leaves the last countdown shown.
  if (!text.isEmpty()) showPanelText(panel2_, text, kCountdownPanel);
}

void StatusBarAdapter::setClockEstimateText(const QString& text) {
  clockText_ = text;
  // clockText_ keeps the estimate even while the panel is hidden, and the label is set only when
  // its text changes.
  if (clockPanel_->text() != text) showPanelText(clockPanel_, text, kClockPanel);
  fitClockPanel();
}

// Panel 1's whole text comes first (an error's last refresh time is at its
// end): the clock estimate shows only in the room left beside it. Set again
// every second, it follows a resized window.
void StatusBarAdapter::fitClockPanel() {
  const auto advance = [](const QLabel* label, const QString& text) {
    return label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 16;
  };
  // Each label needs the width of its text, two margins and 16 pixels. With panel 1 at 300 pixels,
  // the clock at 200 and the countdown 120 wide, the bar must be at least 300 + 200 + 120 + 24 =
  // 644 pixels wide for the clock to show.
  const bool fits = advance(panel1_, panel1_->text()) + advance(clockPanel_, clockText_) +
                        panel2_->width() + 24 <=
                    bar_->width();
  clockPanel_->setVisible(!clockText_.isEmpty() && fits);
}

QString StatusBarAdapter::panelText(int panel) const {
  // Any panel number other than 1 reads panel 2.
  return panel == 1 ? panel1_->text() : panel2_->text();
}

TrayAdapter::TrayAdapter(QWidget& window, Commands commands)
    : window_(window), commands_(std::move(commands)) {}

void TrayAdapter::addTrayIcon() {
  // Returns early if the icon already exists, so calling this again adds no second icon. No icon
  // is made under the offscreen platform or where there is no system tray.
  if (icon_ || QGuiApplication::platformName() == QLatin1String("offscreen") ||
      !QSystemTrayIcon::isSystemTrayAvailable())
    return;  // no tray here: the window stays in the task bar
  // The icon and the menu are children of the window, so they are deleted with it.
  icon_ = new QSystemTrayIcon(programIcon(), &window_);
  icon_->setToolTip(QCoreApplication::translate("MainWindowAdapters", "Bid Warden"));
  menu_ = new QMenu(&window_);
  menu_->setObjectName(QStringLiteral("mnuSysTrayPop"));
  menu_->addAction(QCoreApplication::translate("MainWindowAdapters", "&Restore"), &window_,
                   [this] { commands_.restore(); });
  menu_->addAction(QCoreApplication::translate("MainWindowAdapters", "Refresh &All Items"),
                   &window_, [this] { commands_.refreshAll(); });
  menu_->addAction(QCoreApplication::translate("MainWindowAdapters", "E&xit"), &window_,
                   [this] { commands_.exit(); });
  // Not the icon's own context menu: that would open over a visible window
  // too, and the tray menu belongs to the window while it is in the tray.
  QObject::connect(
      icon_, &QSystemTrayIcon::activated, &window_,
      [this](QSystemTrayIcon::ActivationReason reason) {
        // A single or double click brings the window back; other activation reasons are ignored,
        // except the context click handled below.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
          commands_.bringToFront();
        } else if (reason == QSystemTrayIcon::Context && commands_.windowInTray()) {
          menu_->popup(QCursor::pos());
          menu_->activateWindow();
        }
      });
  icon_->show();
}

void TrayAdapter::removeTrayIcon() {
  // The icon is only hidden, not deleted, so icon_ stays set; while it is hidden, notify sends
  // nothing.
  if (icon_) icon_->hide();
}

void TrayAdapter::notify(const QString& title, const QString& text) {
  // Nothing is sent without a visible tray icon.
  if (!icon_ || !icon_->isVisible()) return;
  // If the desktop notification can't be sent, the icon's own message shows instead, with the same
  // time-out.
  if (!notifier_.notify(title, text))
    icon_->showMessage(title, text, programIcon(), kNotificationTimeoutMs);
}

AlertWindowAdapter::AlertWindowAdapter(QWidget& parent, TrayAdapter& tray,
                                       std::function<AlertCentre&()> alerts)
    : parent_(parent), tray_(tray), alerts_(std::move(alerts)) {}

// Creates frmAlert once, as a child of the parent window. Its acknowledge and close-box callbacks
// look up the alert centre through alerts_ each time they run. Because window_ is a QPointer, it
// becomes null if the window is destroyed, and the window is then made again.
frmAlert& AlertWindowAdapter::made() {
  if (!window_) {
    window_ = new frmAlert([this] { alerts_().acknowledge(); },
                           [this] { alerts_().closedByCloseBox(); }, &parent_);
  }
  return *window_;
}

void AlertWindowAdapter::showAlertWindow(const QString& text, const AlertWindowLayout& layout) {
  made().showAlerts(text, layout.windowWidth, layout.windowHeight, layout.okLeft, layout.okTop);
  // Raised while the window was in the tray: the desktop tells the user too.
  if (std::exchange(fromTray_, false)) {
    const QStringList lines = alerts_().alerts().lines();
    tray_.notify(QCoreApplication::translate("MainWindowAdapters", "Auction Alert!"),
                 lines.isEmpty() ? text : lines.last());
  }
}

void AlertWindowAdapter::measureAlertLabel(const QString& text, int& widthTwips, int& heightTwips) {
  const QSize size = made().labelSizeFor(text);
  // Uses a fixed 15 twips per pixel, so a label of 200 by 30 pixels reports 3000 by 450 twips.
  widthTwips = size.width() * 15;
  heightTwips = size.height() * 15;
}

void AlertWindowAdapter::closeAlertWindow() {
  if (window_) window_->hide();
}

// False before the window is first made, and after it has been destroyed.
bool AlertWindowAdapter::isAlertWindowVisible() const { return window_ && window_->isVisible(); }

void AlertWindowAdapter::bringAlertWindowToTop() {
  if (window_) window_->raise();
}

void AlertWindowAdapter::close() {
  // Unlike closeAlertWindow, which only hides the window, this sends it a close event.
  if (window_) window_->close();
}

namespace {
// "Auction Files (*.dat)|*.dat|All Files (*.*)|*.*" as a file dialog's filter.
// The filters' names as the dialogs show them (the program's filters are
// the ones in FilesAndLayout.h).
[[maybe_unused]] constexpr const char* kFilterNames[] = {
    QT_TRANSLATE_NOOP("FileDialogs", "Auction Files (*.dat)"),
    QT_TRANSLATE_NOOP("FileDialogs", "Auction Files (*.prn)"),
    QT_TRANSLATE_NOOP("FileDialogs", "All Files (*.*)")};

// Keeps every other part of a pipe-separated filter, which are the names, translates each one, and
// joins them the Qt way: "Auction Files (*.dat)|*.dat|All Files (*.*)|*.*" gives "Auction Files
// (*.dat);;All Files (*.*)". A trailing name with no pattern after it fails i + 1 < size and is
// dropped.
QString qtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    out.push_back(QCoreApplication::translate("FileDialogs", parts[i].toUtf8().constData()));
  return out.join(QStringLiteral(";;"));
}
}  // namespace

QString FileDialogsAdapter::chooseFileToOpen(const QString& filter, const QString& folder) {
  // A scripted answer is used once and then cleared. A null string means no answer is set, while
  // an empty but non-null answer is still returned.
  if (!scripted_.isNull()) return std::exchange(scripted_, QString());
  return QFileDialog::getOpenFileName(&parent_,
                                      QCoreApplication::translate("MainWindowAdapters", "Open"),
                                      folder, qtFilter(filter), nullptr, QFileDialog::ReadOnly);
}

QString FileDialogsAdapter::chooseFileToSave(const QString& filter, const QString& folder) {
  if (!scripted_.isNull()) return std::exchange(scripted_, QString());
  // The title reads "Export for Excel" only for the export filter and "Save As" otherwise;
  // overwriting an existing file is not confirmed in the dialog.
  return QFileDialog::getSaveFileName(
      &parent_,
      filter == QLatin1String(kExportFileFilter)
          ? QCoreApplication::translate("MainWindowAdapters", "Export for Excel")
          : QCoreApplication::translate("MainWindowAdapters", "Save As"),
      folder, qtFilter(filter), nullptr, QFileDialog::DontConfirmOverwrite);
}

}  // namespace bw::gui
