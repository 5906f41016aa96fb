#pragma once
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include "settings/InputHelpers.h"

namespace bw {

// True when a number box drops this key (the shared numeric key filter);
// a full stop is dropped first when `wholeNumber`, and a minus typed at the
// very start passes when `leadingMinus`.
inline bool dropNumberKey(const QLineEdit& box, const QKeyEvent& key, bool wholeNumber,
                          bool leadingMinus = false) {
  if (key.text().isEmpty()) return false;
  const int code = key.text().at(0).unicode();
  if (wholeNumber && code == '.') return true;
  if (leadingMinus && code == '-' && box.cursorPosition() == 0) return false;
  return FilterOutNonNumeric(code, box.text(), box.hasSelectedText(),
                             QApplication::clipboard()->text()) == 0;
}

}  // namespace bw
