#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class QCheckBox;
class QTextBrowser;

namespace bw::gui {

// "Auction Alert!": the alert lines, newest at the bottom. The alert rules
// size it; OK and the close box report back.
class frmAlert final : public QDialog {
  Q_OBJECT
 public:
  frmAlert(std::function<void()> okClicked, std::function<void()> closedByCloseBox,
           QWidget* parent = nullptr);
  // The label's text and the window's geometry in twips; centred on the screen.
  void showAlerts(const QString& text, int windowWidth, int windowHeight, int okLeft, int okTop);
  // The auto-sized label's size for `text`, in pixels.
  QSize labelSizeFor(const QString& text);
  QString text() const;

 protected:
  void reject() override;

 private:
  std::function<void()> okClicked_;
  std::function<void()> closedByCloseBox_;
  QLabel* label_;
  QPushButton* ok_;
};

// The start-up window with the "Loading Auctions" dots.
class frmSplash final : public QWidget {
  Q_OBJECT
 public:
  frmSplash();
  ~frmSplash() override;
  void setLoadingCaption(const QString& caption);

 private:
  QLabel* loading_;
};

// "Warning: Pending Bid", asked when closing with snipes still to place.
class frmCloseWarning final : public QDialog {
  Q_OBJECT
 public:
  explicit frmCloseWarning(QWidget* parent = nullptr);
  bool doNotShowAgain() const;

 private:
  QCheckBox* doNotShow_;
};

// "About Bid Warden".
class frmAbout final : public QDialog {
  Q_OBJECT
 public:
  // `showSystemInfo` opens the system information window (the desktop's).
  frmAbout(std::function<void()> showSystemInfo, QWidget* parent = nullptr);
};

// The help pages that ship with the program, in a window of their own.
class HelpWindow final : public QWidget {
  Q_OBJECT
 public:
  // `openWebPage` hands a link out of the help pages to the browser.
  explicit HelpWindow(std::function<void(const QString&)> openWebPage, QWidget* parent = nullptr);
  // "index.html" for the contents, "keywords.html" for the index.
  void showPage(const QString& page);
  // The page shown (a file in the help folder).
  QString pageShown() const;

 private:
  QTextBrowser* browser_;
};

}  // namespace bw::gui
