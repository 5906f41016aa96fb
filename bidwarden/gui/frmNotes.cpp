/*
 * Edits the notes of one auction item through NotesLogic. load() fetches the caption and text for
 * an item number, and OK hands the edited text back through logic_.ok(). The logic's text uses
 * CRLF line breaks while the editor uses LF, so the text is converted on the way in and on the way
 * out. An event filter adds a Ctrl+; date stamp and stops printable typing at
 * NotesLogic::kMaxLength. A counter label is redrawn on each change, and cancelling tells the
 * logic through cancel().
 */
#include "gui/frmNotes.h"
#include "gui/DialogLook.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "core/DateTime.h"

namespace bw {

frmNotes::frmNotes(Auctions& auctions, NotesHost* host, QWidget* parent)
    : QDialog(parent, kFixedDialogFlags), logic_(auctions, host) {
  txtNotes = new QPlainTextEdit(this);
  QFont font = txtNotes->font();
  font.setPointSizeF(9.75);
  txtNotes->setFont(font);
  // Tab moves focus to the buttons instead of inserting a tab character.
  txtNotes->setTabChangesFocus(true);
  // Key presses reach eventFilter below before the editor handles them.
  txtNotes->installEventFilter(this);
  txtNotes->setAccessibleName(tr("Notes"));
  Label1 = new QLabel(this);
  auto* cmdClear = new QPushButton(tr("Clear"), this);
  auto* cmdOK = new QPushButton(tr("OK"), this);
  auto* cmdCancel = new QPushButton(tr("Cancel"), this);
  // OK and Clear are not auto-default, so giving them focus does not make Enter press them.
  cmdOK->setAutoDefault(false);
  cmdClear->setAutoDefault(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label1);
  buttons->addStretch();
  buttons->addWidget(cmdClear);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtNotes);
  layout->addLayout(buttons);
  setFixedSize(420, 240);

  connect(txtNotes, &QPlainTextEdit::textChanged, this, &frmNotes::textChanged);
  connect(cmdClear, &QPushButton::clicked, this, [this] {
    txtNotes->clear();
    txtNotes->setFocus();
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    QString text = txtNotes->toPlainText();
    // The editor holds LF and the logic gets CRLF; for example "a\nb" is passed as "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (logic_.ok(text)) accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, &frmNotes::reject);
}

bool frmNotes::load(const QString& itemNumber) {
  if (!logic_.load(itemNumber)) return false;
  setWindowTitle(logic_.caption());
  QString text = logic_.initialText();
  // This is the reverse of OK's conversion, so a stored "a\r\nb" is shown as two lines without
  // stray carriage returns.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QSignalBlocker quiet(txtNotes);  // the counter stays blank until the first change
  txtNotes->setPlainText(text);
  // The caret is placed after the existing text, ready for appending.
  txtNotes->moveCursor(QTextCursor::End);
  return true;
}

void frmNotes::textChanged() {
  const QString text = txtNotes->toPlainText();
  Label1->setText(NotesLogic::counterText(text));
}

bool frmNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtNotes && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_Semicolon) {
      QTextCursor cursor = txtNotes->textCursor();
      // dateStamp returns both the new text and the caret position. The whole text is replaced,
      // then the caret is put back at the returned position, and returning true swallows the key.
      const auto stamped =
          NotesLogic::dateStamp(txtNotes->toPlainText(), cursor.position(), DateTime::localNow());
      txtNotes->setPlainText(stamped.text);
      // A fresh cursor is taken because setPlainText replaced the document that the earlier cursor
      // belonged to.
      cursor = txtNotes->textCursor();
      cursor.setPosition(stamped.caret);
      txtNotes->setTextCursor(cursor);
      return true;
    }
    // Typing stops at the field's length; a date stamp may pass it.
    if (!key->text().isEmpty() && key->text().at(0).isPrint() &&
        !txtNotes->textCursor().hasSelection() &&
        txtNotes->toPlainText().size() >= NotesLogic::kMaxLength) {
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog routes Escape and the window close button to reject(), so logic_.cancel() runs for those
// as well as for the Cancel button.
void frmNotes::reject() {
  logic_.cancel();
  QDialog::reject();
}

}  // namespace bw
