#pragma once
#include <QDialog>
#include "sellertools/Notes.h"

class QLabel;
class QPlainTextEdit;

namespace bw {

// The item-notes dialog over NotesLogic.
class frmNotes final : public QDialog {
  Q_OBJECT
 public:
  frmNotes(Auctions& auctions, NotesHost* host, QWidget* parent = nullptr);
  // False when the item is not in the list.
  bool load(const QString& itemNumber);

  QPlainTextEdit* txtNotes = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;

 private:
  void textChanged();
  NotesLogic logic_;
};

}  // namespace bw
