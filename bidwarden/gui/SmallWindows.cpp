/*
 * Builds the program's small windows in code: the modeless auction alert, the start-up splash, the
 * pending bid close warning, the About box and the help viewer. The alert and splash place widgets
 * at fixed positions in twips converted by twips(). The close warning, About box and help window
 * use Qt layouts. Two local helpers are shared: one centres a window on its screen, the other
 * makes a fixed-size label holding a scaled artwork picture. The alert, About box and help window
 * report back through std::function callbacks given to their constructors. The close warning
 * answers through accept or reject and its check box.
 */
#include "SmallWindows.h"
#include "gui/DialogLook.h"
#include "platform/linux/DataFolder.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "Artwork.h"
#include "mainwindow/StartupShutdown.h"

namespace bw::gui {

namespace {

// Centres the window in its screen's available area. Example: with a 1920x1080 area at the origin,
// QRect::center gives (959,539); a 400x300 window then moves to (759,389).
void centreOnScreen(QWidget* window) {
  // Falls back to the primary screen. With no screen at all the window is left where it is.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

// The picture keeps its aspect ratio inside a square of `size`. A non-square picture therefore
// fills only one side of the fixed-size label.
QLabel* pictureLabel(const QString& name, int size, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(artwork(name).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  label->setFixedSize(size, size);
  return label;
}

}  // namespace

// ---------------------------------------------------------------------------

frmAlert::frmAlert(std::function<void()> okClicked, std::function<void()> closedByCloseBox,
                   QWidget* parent)
    : QDialog(parent), okClicked_(std::move(okClicked)),
      closedByCloseBox_(std::move(closedByCloseBox)) {
  setObjectName(QStringLiteral("frmAlert"));
  setWindowTitle(tr("Auction Alert!"));
  setWindowFlags(kFixedDialogFlags);
  // Modeless, so alerts can stay up while the main window keeps working.
  setModal(false);
  // The picture label is owned by the dialog and never touched again, so no pointer to it is kept.
  pictureLabel(QStringLiteral("alert.png"), twips(480), this)->move(twips(240), twips(240));
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("lblAlert"));
  // Plain text, so alert lines containing markup characters are shown as typed.
  label_->setTextFormat(Qt::PlainText);
  label_->move(twips(960), twips(360));
  ok_ = new QPushButton(tr("OK"), this);
  ok_->setObjectName(QStringLiteral("cmdOK"));
  ok_->setDefault(true);
  ok_->setGeometry(twips(1200), twips(840), twips(1095), twips(350));
  // OK hides the dialog instead of rejecting it. That keeps closedByCloseBox_ for the close box
  // and Escape only, so the two outcomes stay apart.
  connect(ok_, &QPushButton::clicked, this, [this] {
    hide();
    okClicked_();
  });
  // Only a starting size; showAlerts sets the real size for each batch of alerts.
  setFixedSize(twips(3480), twips(1395));
}

// QDialog routes both the close box and Escape here. The dialog is hidden first, then the callback
// runs.
void frmAlert::reject() {
  QDialog::reject();
  closedByCloseBox_();
}

// Measuring leaves `text` in the label, so the label shows it until showAlerts sets the text
// again.
QSize frmAlert::labelSizeFor(const QString& text) {
  label_->setText(text);
  label_->adjustSize();
  return label_->size();
}

void frmAlert::showAlerts(const QString& text, int windowWidth, int windowHeight, int okLeft,
                          int okTop) {
  label_->setText(text);
  label_->adjustSize();
  // okLeft and okTop come in twips, like the window size.
  ok_->move(twips(okLeft), twips(okTop));
  // The title bar is the window manager's, not part of the height here.
  setFixedSize(twips(windowWidth), twips(windowHeight) - twips(420));
  // Centring comes after the resize, so it uses the new size.
  centreOnScreen(this);
  show();
}

QString frmAlert::text() const { return label_->text(); }

// ---------------------------------------------------------------------------

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  // The object name is the style sheet's selector below; renaming it drops the gradient and
  // border.
  setObjectName(QStringLiteral("frmSplash"));
  setFixedSize(twips(6795), twips(2625));
  setAutoFillBackground(true);
  setStyleSheet(QStringLiteral(
      "#frmSplash { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
      "stop:1 #e4ecf6); border: 2px solid #173d6e; }"));
  auto* logo = new QLabel(this);
  logo->setPixmap(
      artwork(QStringLiteral("splash.png")).scaledToHeight(twips(1900), Qt::SmoothTransformation));
  logo->move(twips(300), twips(240));
  auto* version = new QLabel(tr("Version ") + programVersion(), this);
  version->setStyleSheet(QStringLiteral("font-weight: bold; color: #173d6e;"));
  version->setAlignment(Qt::AlignRight);
  version->setGeometry(twips(4380), twips(2160), twips(2200), twips(300));
  loading_ = new QLabel(tr("Starting..."), this);
  loading_->setObjectName(QStringLiteral("lblLoading"));
  QFont font = loading_->font();
  font.setPointSizeF(14);
  font.setBold(true);
  loading_->setFont(font);
  loading_->setStyleSheet(QStringLiteral("color: #0f2b50;"));
  loading_->setGeometry(twips(360), twips(2100), twips(4000), twips(435));
  centreOnScreen(this);
  // The wait cursor is pushed here and popped in the destructor. Qt stacks override cursors, so
  // each splash restores exactly the one it set.
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

frmSplash::~frmSplash() { QApplication::restoreOverrideCursor(); }

void frmSplash::setLoadingCaption(const QString& caption) {
  loading_->setText(caption);
  // repaint draws at once rather than waiting for the event loop, so the caption shows even while
  // start-up work keeps that loop busy.
  loading_->repaint();
}

// ---------------------------------------------------------------------------

frmCloseWarning::frmCloseWarning(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCloseWarning"));
  setWindowTitle(tr("Warning: Pending Bid"));
  // With only a title hint the title bar has no close box. The user answers with Yes, No or
  // Escape, and Escape rejects like No.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(pictureLabel(QStringLiteral("closewarning.png"), 48, this), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  auto* text =
      new QLabel(tr("You have one or more pending bids that will not be placed    if Bid Warden is "
                    "not running at their programmed bid times.  "),
                 this);
  text->setWordWrap(true);
  column->addWidget(text);
  auto* service = new QLabel(handSnipesToServiceText(), this);
  service->setObjectName(QStringLiteral("lblHandToService"));
  service->setWordWrap(true);
  column->addWidget(service);
  // Unbroken and selectable, so that it can be copied into a terminal.
  auto* command = new QLabel(handSnipesToServiceCommand(chosenDataFolder()), this);
  command->setObjectName(QStringLiteral("lblServiceCommand"));
  command->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Mouse selection only; the label never takes keyboard focus from the buttons.
  command->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(command);
  auto* question = new QLabel(tr("Are you sure you want to close Bid Warden now?"), this);
  QFont bold = question->font();
  bold.setBold(true);
  question->setFont(bold);
  question->setWordWrap(true);
  column->addWidget(question);
  auto* buttons = new QHBoxLayout;
  auto* yes = new QPushButton(tr("&Yes"), this);
  auto* no = new QPushButton(tr("&No"), this);
  // Yes is the default, so Enter confirms closing.
  yes->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(yes);
  buttons->addWidget(no);
  buttons->addStretch();
  column->addLayout(buttons);
  doNotShow_ = new QCheckBox(tr("Do not show this warning again"), this);
  column->addWidget(doNotShow_);
  layout->addLayout(column);
  connect(yes, &QPushButton::clicked, this, &QDialog::accept);
  connect(no, &QPushButton::clicked, this, &QDialog::reject);
  // Wide enough for the command on one line.
  setFixedWidth(std::max(twips(5445), minimumSizeHint().width()));
  // adjustSize lays the wrapped text out at the fixed width; that height is then frozen.
  adjustSize();
  setFixedHeight(height());
}

bool frmCloseWarning::doNotShowAgain() const { return doNotShow_->isChecked(); }

// ---------------------------------------------------------------------------

frmAbout::frmAbout(std::function<void()> showSystemInfo, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowTitle(tr("About Bid Warden"));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(pictureLabel(QStringLiteral("bidwarden-128.png"), 96, this), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout;
  auto* name =
      new QLabel(QStringLiteral("<span style='font-size:22pt; font-style:italic; font-weight:bold; "
                                "color:#173d6e'>Bid Warden</span><sup>TM</sup>"),
                 this);
  column->addWidget(name);
  column->addWidget(new QLabel(tr("Version ") + programVersion(), this));
  auto* description =
      new QLabel(tr("Auction Management and Tracking Utility for eBay auctions."), this);
  description->setWordWrap(true);
  column->addWidget(description);
  auto* legal = new QLabel(tr("Warning: this program is protected by copyright law. Copyright "
                              "\u00a9 Quorvin. All rights reserved."),
                           this);
  legal->setWordWrap(true);
  legal->setStyleSheet(QStringLiteral("color: #4a5a70; font-size: 8pt;"));
  column->addWidget(legal);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(tr("OK"), this);
  ok->setDefault(true);
  auto* info = new QPushButton(tr("&System Info..."), this);
  // Focus stays on it after its message; Enter still means OK.
  info->setAutoDefault(false);
  buttons->addWidget(ok);
  buttons->addWidget(info);
  column->addLayout(buttons);
  layout->addLayout(column);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The lambda holds its own copy of the callback, so it outlives the constructor's argument.
  connect(info, &QPushButton::clicked, this, [showSystemInfo] { showSystemInfo(); });
  setFixedWidth(440);
  // Word-wrapped labels make the height depend on the width. heightForWidth can return -1 when the
  // layout has no such dependence, and the max then falls back to sizeHint.
  setFixedHeight(std::max(heightForWidth(440), sizeHint().height()));
}

// ---------------------------------------------------------------------------

HelpWindow::HelpWindow(std::function<void(const QString&)> openWebPage, QWidget* parent)
    : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(tr("Bid Warden Help"));
  setWindowIcon(programIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(6, 6, 6, 0);
  auto* back = new QPushButton(tr("&Back"), this);
  auto* contents = new QPushButton(tr("&Contents"), this);
  auto* index = new QPushButton(tr("&Index"), this);
  bar->addWidget(back);
  bar->addWidget(contents);
  bar->addWidget(index);
  bar->addStretch();
  layout->addLayout(bar);
  browser_ = new QTextBrowser(this);
  // Relative names in the help pages resolve against the help folder.
  browser_->setSearchPaths({helpFolder()});
  // Pages of the help folder open here; anything else goes to the browser.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this,
          [this, openWebPage = std::move(openWebPage)](const QUrl& link) {
            // Links resolve against the current page. Local files open in this viewer, and other
            // targets go to the callback, or nowhere when none was given.
            const QUrl target = browser_->source().resolved(link);
            if (target.isLocalFile()) browser_->setSource(target);
            else if (openWebPage) openWebPage(target.toString());
          });
  layout->addWidget(browser_);
  connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(contents, &QPushButton::clicked, this,
          [this] { showPage(QStringLiteral("index.html")); });
  connect(index, &QPushButton::clicked, this,
          [this] { showPage(QStringLiteral("keywords.html")); });
  resize(720, 560);
}

void HelpWindow::showPage(const QString& page) {
  const QString path = helpFolder() + QLatin1Char('/') + page;
  // A missing page shows a message naming the help folder, escaped so its path cannot break the
  // HTML.
  if (!QFile::exists(path)) {
    browser_->setHtml(
        tr("<h2>Help is not installed</h2><p>The help pages were not found in %1.</p>")
            .arg(helpFolder().toHtmlEscaped()));
  } else {
    browser_->setSource(QUrl::fromLocalFile(path));
  }
  // Shows, raises and activates each time, so an already open help window comes to the front.
  show();
  raise();
  activateWindow();
}

// Only the file name, such as "index.html", not the folder.
QString HelpWindow::pageShown() const { return browser_->source().fileName(); }

}  // namespace bw::gui
