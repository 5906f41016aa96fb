#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>

class QAction;
class QMainWindow;
class QMenu;

namespace bw::gui {

class frmAuctions;

// One command of the main window: its menu item and, when it has a
// picture, its toolbar button, which follows the item's state.
struct WindowCommand {
  enum Menu { File, Action, Tools, Help };
  Menu menu;
  const char* name;      // the menu item's object name ("mnuFileNew")
  const char* caption;   // "&New"
  const char* shortcut;  // none: null
  void (frmAuctions::*handler)();
  const char* picture = nullptr;  // the toolbar's ("New" makes "tbNew"); none: not on it
  const char* toolTip = nullptr;  // the toolbar button's
  bool separatorBefore = false;   // in the menu
  bool toolbarSeparatorBefore = false;
};

// The commands in menu order.
std::span<const WindowCommand> windowCommands();

// The menus and the toolbar built from windowCommands(), with the parts that
// change at run time: the recent files of "&File" and "&Open URL".
class MainWindowMenus {
 public:
  explicit MainWindowMenus(frmAuctions& window);
  QAction* action(const QString& name) const;
  QMenu* actionMenu() const { return actionMenu_; }
  QMenu* urlMenu() const { return urlMenu_; }
  // PopulateRecentlyUsedFiles: entry k (from 1) opens recent file k.
  void showRecentFiles(const QStringList& captions);
  // The "&Open URL" entries; none: "(none)", disabled.
  void showUrls(const QStringList& captions, const std::function<void(int)>& open);

 private:
  QMainWindow& window_;
  QMenu* actionMenu_ = nullptr;
  QMenu* urlMenu_ = nullptr;
  QList<QAction*> recent_;
  QAction* recentSeparator_ = nullptr;
};

}  // namespace bw::gui
