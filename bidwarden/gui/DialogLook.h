#pragma once
#include <QLineEdit>
#include <Qt>

namespace bw {

// A dialog of fixed size: a title and a close box, no minimise or maximise
// box (without CustomizeWindowHint the window manager adds its own).
inline constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
    Qt::MSWindowsFixedSizeDialogHint;

// A password box that shows a "*" for each typed character, whatever the
// style's own mask character.
inline void maskPassword(QLineEdit* box) {
  box->setEchoMode(QLineEdit::Password);
  box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
}

}  // namespace bw
