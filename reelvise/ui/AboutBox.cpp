/*
 * Shows a fixed-size About dialog: a raised panel holding the program icon, the product title, the
 * version, four lines of maker text and a banner picture. A left click on the banner opens the
 * home page through the shell passed in, and OK closes the dialog through accept. Each time the
 * dialog shows, it centres itself on its screen's available area.
 */
#include "ui/AboutBox.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "core/MainCommands.h"
#include "core/ProgramFolder.h"
#include "core/Shell.h"
#include "ui/MyLabel.h"

namespace {

// Scaled contents stretch the bitmap to the given rectangle, so the file's own size does not
// matter; if the file fails to load, the pixmap is null and the label stays blank.
QLabel* pictureLabel(QWidget* parent, const QString& file, const QRect& geometry) {
  auto* label = new QLabel(parent);
  label->setGeometry(geometry);
  label->setPixmap(QPixmap(programFolder() + "/art/" + file));
  label->setScaledContents(true);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(reelvise::IShell& shell, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), shell_(shell) {
  setObjectName("AboutBox");
  setWindowTitle(tr("About"));
  setFixedSize(301, 267);

  auto* panel = new QFrame(this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(2);
  panel->setGeometry(8, 8, 285, 211);

  ProgramIcon = pictureLabel(panel, "about-icon.bmp", QRect(10, 10, 48, 48));

  MyLabel1 = new TMyLabel(reelvise::kProductTitle, panel);
  QFont nameFont = MyLabel1->font();
  nameFont.setPixelSize(13);
  nameFont.setBold(true);
  MyLabel1->setFont(nameFont);
  MyLabel1->setBkColor(QColor(128, 128, 128));
  MyLabel1->setPreColor(QColor(0, 0, 128));
  MyLabel1->setGeometry(72, 14, 200, 20);

  Version = new QLabel("Version  2.5", panel);
  Version->setGeometry(72, 40, 200, 16);

  const char* const makerLines[] = {"Quorvin Software", "Copyright (C) 2003-2026 Quorvin",
                                    "All rights reserved.", "reelvise.quorvin.com"};
  // Each line is 16 pixels tall and starts 18 below the previous one: tops 74, 92, 110 and 128, so
  // the last ends at 144, clear of the banner at 160.
  int top = 74;
  for (const char* line : makerLines) {
    auto* label = new QLabel(line, panel);
    label->setGeometry(10, top, 265, 16);
    top += 18;
  }

  Image1 = pictureLabel(panel, "about-banner.bmp", QRect(9, 160, 266, 41));
  Image1->setCursor(Qt::PointingHandCursor);
  Image1->setToolTip(reelvise::kHomePageUrl);
  // QLabel has no click signal, so clicks on the banner are caught in eventFilter.
  Image1->installEventFilter(this);

  OKButton = new QPushButton("OK", this);
  OKButton->setGeometry(113, 229, 75, 27);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// A left-button release on the banner opens the home page and is consumed; every other event goes
// on to the base filter.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    shell_.openUrl(reelvise::kHomePageUrl);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent* event) {
  // With no screen, the dialog keeps the place Qt gave it; otherwise, on a 1920x1040 area the
  // centre is (959,519), and less half of 301x267 gives the top left (809,386).
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(event);
}
