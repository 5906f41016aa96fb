/*
 * Builds a read-only text dialog for file information and keeps one shared instance of it, created
 * on first use and rebuilt if it is ever deleted. ShowFileInfo asks the engine about a path,
 * returns quietly or warns depending on who asked when the engine declines, then fills the shared
 * dialog, centres it on its screen and runs it modally.
 */
#include "ui/InfoDlg.h"

#include <QApplication>
#include <QFrame>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/FileInfoText.h"

TInfoDlg::TInfoDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InfoDlg"));
  setWindowTitle(tr("File Information"));
  // Customize plus only the title hint leaves a bare title bar, so the OK button is the visible
  // way to close the dialog.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  auto* bevel = new QFrame(this);
  bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* inner = new QVBoxLayout(bevel);
  Memo1 = new QPlainTextEdit(bevel);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFixedSize(281, 249);
  // Stream lines are longer than the memo is wide: wrapped, they read
  // without sideways scrolling.
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The memo's background takes the button colour, so the text reads as a panel rather than an
  // input field.
  QPalette memo = Memo1->palette();
  memo.setColor(QPalette::Base, memo.color(QPalette::Button));
  Memo1->setPalette(memo);
  inner->addWidget(Memo1);
  layout->addWidget(bevel);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TInfoDlg::setLines(const QStringList& lines) {
  Memo1->clear();
  Memo1->setPlainText(lines.join('\n'));
}

// An empty memo still splits into one empty string, so the result is never an empty list.
QStringList TInfoDlg::lines() const { return Memo1->toPlainText().split('\n'); }

namespace {
// The guarded pointer turns null once the dialog is deleted, which makes InfoDlg() build a fresh
// one.
QPointer<TInfoDlg> infoWindow;
}

void setInfoDlg(TInfoDlg* dialog) { infoWindow = dialog; }

TInfoDlg* InfoDlg() {
  if (infoWindow.isNull()) {
    infoWindow = new TInfoDlg();
    // The dialog has no parent, so it is released at quit through deleteLater rather than by an
    // owner.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, infoWindow.data(),
                     &QObject::deleteLater);
  }
  return infoWindow.data();
}

void ShowFileInfo(const QString& path, QWidget* owner, FileInfoRequest from) {
  const FileInfoAnswer answer = QueryFileInfo(path);
  // A missing engine ends silently for every requester; a refusal warns only when the main window
  // asked.
  if (answer.outcome == FileInfoOutcome::NoEngine) return;
  if (answer.outcome == FileInfoOutcome::Refused) {
    if (from == FileInfoRequest::MainWindow) {
      QMessageBox box(QMessageBox::Warning, TInfoDlg::tr("Warning"),
                      TInfoDlg::tr("Can not get information of the file!"), QMessageBox::Ok, owner);
      box.exec();
    }
    return;
  }
  TInfoDlg* dialog = InfoDlg();
  dialog->setLines(FileInfoLines(path, answer.engineText));
  // adjustSize must come first so rect() holds the final size; the dialog's centre then lands on
  // the centre of the screen's available area.
  dialog->adjustSize();
  if (QScreen* screen = dialog->screen())
    dialog->move(screen->availableGeometry().center() - dialog->rect().center());
  dialog->exec();
}
