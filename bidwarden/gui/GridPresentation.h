#pragma once
#include <QFont>
#include <QIcon>
#include <QIdentityProxyModel>

namespace bw::gui {

// Maps the grid model's own roles to Qt's fonts, brushes and the notes icon.
class GridPresentation final : public QIdentityProxyModel {
 public:
  GridPresentation(QFont font, QObject* parent);
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QFont font_;
  QIcon notesIcon_;
};

}  // namespace bw::gui
