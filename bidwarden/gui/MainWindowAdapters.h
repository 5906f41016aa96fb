#pragma once
#include <QPointer>
#include <QString>
#include <functional>

#include "SmallWindows.h"
#include "mainwindow/Alerts.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/MainWindowViews.h"

class QLabel;
class QMainWindow;
class QMenu;
class QSystemTrayIcon;

// The main window's parts that each show one view of the rules: the status
// bar, the alert window, the tray icon and the file dialogs.
namespace bw::gui {

// Panel 1 (messages), the clock estimate and panel 2 (the countdown).
class StatusBarAdapter final : public IStatusBarView {
 public:
  explicit StatusBarAdapter(QMainWindow& window);
  QString text() const override;
  void setText(const QString& text) override;
  void setCountdownText(const QString& text) override;
  void setClockEstimateText(const QString& text) override;
  // Panel 1 or 2.
  QString panelText(int panel) const;

 private:
  QLabel* panel1_;
  QLabel* panel2_;
  QLabel* clockPanel_;
};

// The notification-area icon with its menu ("&Restore", "Refresh &All
// Items", "E&xit"). A left click brings the window back; a right click
// opens the menu only while the window is in the tray.
class TrayAdapter final : public ITrayIcon {
 public:
  struct Commands {
    std::function<void()> restore;
    std::function<void()> refreshAll;
    std::function<void()> exit;
    std::function<void()> bringToFront;
    std::function<bool()> windowInTray;
  };
  TrayAdapter(QWidget& window, Commands commands);
  void addTrayIcon() override;
  void removeTrayIcon() override;
  // Shown on a desktop that has a tray; none under the offscreen platform.
  bool present() const { return icon_ != nullptr; }
  // A desktop notification from the icon.
  void notify(const QString& title, const QString& text);
  QSystemTrayIcon* icon() const { return icon_; }
  QMenu* menu() const { return menu_; }

 private:
  QWidget& window_;
  Commands commands_;
  QSystemTrayIcon* icon_ = nullptr;
  QMenu* menu_ = nullptr;
};

// frmAlert, made when first needed. An alert that brought the window back
// from the tray shows on the desktop too.
class AlertWindowAdapter final : public IAlertView {
 public:
  AlertWindowAdapter(QWidget& parent, TrayAdapter& tray, std::function<AlertCentre&()> alerts);
  void showAlertWindow(const QString& text, const AlertWindowLayout& layout) override;
  void measureAlertLabel(const QString& text, int& widthTwips, int& heightTwips) override;
  void closeAlertWindow() override;
  bool isAlertWindowVisible() const override;
  void bringAlertWindowToTop() override;
  // The next alert restored the window from the tray.
  void restoredFromTray() { fromTray_ = true; }
  frmAlert* window() const { return window_; }
  void close();

 private:
  frmAlert& made();
  QWidget& parent_;
  TrayAdapter& tray_;
  std::function<AlertCentre&()> alerts_;
  QPointer<frmAlert> window_;
  bool fromTray_ = false;
};

// The standard file dialogs, each with the refresh timer off meanwhile (the
// rules see to that). A scripted answer stands in for the next dialog.
class FileDialogsAdapter final : public IFileDialogs {
 public:
  explicit FileDialogsAdapter(QWidget& parent) : parent_(parent) {}
  QString chooseFileToOpen(const QString& filter, const QString& folder) override;
  QString chooseFileToSave(const QString& filter, const QString& folder) override;
  void answerNext(const QString& path) { scripted_ = path; }

 private:
  QWidget& parent_;
  QString scripted_;
};

}  // namespace bw::gui
