/*
 * Edits the notes of one auction. load() remembers the auction by its trimmed number; it must
 * succeed before caption, initialText or ok, which look that number up. Notes are stored trimmed
 * with each line break as "&!", and initialText turns them back. ok() writes and saves only
 * changed text, and updates the host's icon and grid when the notes go from blank to non-blank or
 * back.
 */
#include "sellertools/Notes.h"
#include <algorithm>
#include "core/DateTime.h"
#include "list/Auctions.h"
#include "model/Auction.h"
#include "settings/LogIt.h"

namespace bw {

namespace {
const QString kUnchanged = QStringLiteral("Closing Notes screen without changing anything");
}

QString NotesLogic::storedForm(const QString& text) {
  // Trimming first drops line breaks at either end: "a\r\nb\r\n" is stored as "a&!b".
  return text.trimmed().replace(QStringLiteral("\r\n"), QStringLiteral("&!"));
}

QString NotesLogic::displayForm(const QString& stored) {
  return stored.trimmed().replace(QStringLiteral("&!"), QStringLiteral("\r\n"));
}

QString NotesLogic::counterText(const QString& text) {
  return QString::number(text.size()) + QLatin1Char('/') + QString::number(kMaxLength);
}

// The caret is clamped to the text: for "ab" with caret 5 the stamp goes at 2, and the caret that
// is returned is placed after the stamp's blank.
NotesLogic::Stamped NotesLogic::dateStamp(const QString& text, int caret, const DateTime& now) {
  const int at = std::clamp(caret, 0, static_cast<int>(text.size()));
  const QString stamp = now.toText() + QLatin1Char(' ');
  return {text.left(at) + stamp + text.mid(at), at + static_cast<int>(stamp.size())};
}

bool NotesLogic::load(const QString& itemNumber) {
  try {
    if (!auctions_.Exists(itemNumber.trimmed())) return false;
    itemNumber_ = itemNumber.trimmed();
    return true;
  } catch (...) {
    logCurrentException(QStringLiteral("frmNotes.Form_Load"));
    return false;
  }
}

QString NotesLogic::caption() const {
  return QStringLiteral("Notes on eBay Auction ") + auctions_.Item(itemNumber_)->Number().trimmed();
}

QString NotesLogic::initialText() const {
  const QString notes = auctions_.Item(itemNumber_)->Notes().trimmed();
  return notes.isEmpty() ? QString() : displayForm(notes);
}

bool NotesLogic::ok(const QString& text) {
  const QString source = QStringLiteral("frmNotes.cmdOK_Click");
  try {
    Auction& auction = *auctions_.Item(itemNumber_);
    const QString stored = storedForm(text);
    // Compared with the stored form, so edits that only add blanks or line breaks at the ends
    // count as unchanged.
    if (stored == auction.Notes()) {
      LogIt(source, kUnchanged);
      return true;
    }
    const bool wasBlank = auction.Notes().trimmed().isEmpty();
    const bool nowBlank = text.trimmed().isEmpty();
    auction.setNotes(stored);
    LogIt(source, QStringLiteral("Saving updated notes on auction ") + itemNumber_);
    auctions_.Save();
    if (host_ != nullptr && wasBlank != nowBlank) {
      host_->setNotesIcon(!nowBlank);
      host_->repopulateGrid();
    }
    return true;
  } catch (...) {
    logCurrentException(source);
    return false;
  }
}

void NotesLogic::cancel() { LogIt(QStringLiteral("frmNotes.cmdCancel_Click"), kUnchanged); }

}  // namespace bw
