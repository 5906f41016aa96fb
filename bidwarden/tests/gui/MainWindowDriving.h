#pragma once
// What the window tests share: the main window started as the program
// starts it, and the grid read through the window's own presentation.
#include <QAbstractItemModel>
#include <QTableView>
#include <QVariant>
#include <memory>

#include "app/Program.h"
#include "gui/frmAuctions.h"

namespace bw::test {

using gui::frmAuctions;

inline std::unique_ptr<frmAuctions> startMainWindow(Program& program) {
  auto window = std::make_unique<frmAuctions>(program);
  window->Form_Load();
  window->show();
  return window;
}

inline QVariant shownInGrid(frmAuctions& window, int row, int column, int role = Qt::DisplayRole) {
  const QAbstractItemModel* model = window.grid()->model();
  return model->data(model->index(row, column), role);
}

}  // namespace bw::test
