#pragma once
#include <QString>

namespace bw {

class Auctions;
class DateTime;

// What the notes dialog needs of the main window's grid.
class NotesHost {
 public:
  virtual ~NotesHost() = default;
  // Shows or removes the notes icon of the current cell.
  virtual void setNotesIcon(bool shown) = 0;
  virtual void repopulateGrid() = 0;
};

// The rules of the item-notes dialog: notes are stored with line breaks as
// "&!", trimmed.
class NotesLogic {
 public:
  static constexpr int kMaxLength = 250;

  NotesLogic(Auctions& auctions, NotesHost* host) : auctions_(auctions), host_(host) {}

  static QString storedForm(const QString& text);
  static QString displayForm(const QString& stored);
  // "12/250"; the dialog shows it from the first change on.
  static QString counterText(const QString& text);

  struct Stamped {
    QString text;
    int caret;
  };
  // Inserts `now` in the general date format and a blank at the caret.
  static Stamped dateStamp(const QString& text, int caret, const DateTime& now);

  // Takes the auction of `itemNumber`; false when it is not in the list.
  bool load(const QString& itemNumber);
  QString caption() const;
  // The notes as the field shows them at opening (caret at the end).
  QString initialText() const;

  // OK: stores and saves only when the text changed.
  // True when the dialog closes (false after a failure, which is logged).
  bool ok(const QString& text);
  void cancel();

 private:
  Auctions& auctions_;
  NotesHost* host_;
  QString itemNumber_;
};

}  // namespace bw
