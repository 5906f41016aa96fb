/*
 * Builds the main window's menu bar and toolbar from one table of commands. Each entry gives its
 * menu, object name, caption, shortcut and frmAuctions handler; an entry with a picture also gets
 * a toolbar button that triggers its menu item and follows the item's enabled state. Five hidden
 * recent-file actions, each followed by a separator, go in just before Exit. The Open URL submenu
 * is made under Tools before the table's Tools entries are added. showRecentFiles and showUrls
 * fill these in later, and action finds any menu item or button by its object name.
 */
#include "gui/MainWindowMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "Artwork.h"
#include "gui/frmAuctions.h"

namespace bw::gui {

namespace {

using C = WindowCommand;
using W = frmAuctions;

// clang-format off
constexpr WindowCommand kCommands[] = {
    {C::File, "mnuFileNew", QT_TRANSLATE_NOOP("MainWindowMenus", "&New"), "Ctrl+N", &W::mnuFileNew_Click, "New", QT_TRANSLATE_NOOP("MainWindowMenus", "Create new empty auctions file")},
    {C::File, "mnuFileOpen", QT_TRANSLATE_NOOP("MainWindowMenus", "&Open..."), "Ctrl+O", &W::mnuFileOpen_Click, "Open", QT_TRANSLATE_NOOP("MainWindowMenus", "Open auctions file...")},
    {C::File, "mnuFileSaveAs", QT_TRANSLATE_NOOP("MainWindowMenus", "Save &As..."), nullptr, &W::mnuFileSaveAs_Click, "Save", QT_TRANSLATE_NOOP("MainWindowMenus", "Save as...")},
    {C::File, "mnuFileExport", QT_TRANSLATE_NOOP("MainWindowMenus", "&Export for Excel..."), nullptr, &W::mnuFileExport_Click},
    // The recent files come here, between two separators.
    {C::File, "mnuFileExit", QT_TRANSLATE_NOOP("MainWindowMenus", "E&xit"), nullptr, &W::mnuFileExit_Click},
    {C::Action, "mnuActionOpenAuction", QT_TRANSLATE_NOOP("MainWindowMenus", "&Open Auction Page(s)"), nullptr, &W::mnuActionOpenAuction_Click, "OpenAuction", QT_TRANSLATE_NOOP("MainWindowMenus", "Open auction page(s)"), false, true},
    {C::Action, "mnuActionRowDelete", QT_TRANSLATE_NOOP("MainWindowMenus", "&Delete Row(s)"), "Del", &W::mnuActionRowDelete_Click, "Delete", QT_TRANSLATE_NOOP("MainWindowMenus", "Delete selected row(s)")},
    {C::Action, "mnuActionStop", QT_TRANSLATE_NOOP("MainWindowMenus", "&Stop Refresh"), "Esc", &W::mnuActionStop_Click, "Stop", QT_TRANSLATE_NOOP("MainWindowMenus", "Stop the refresh (Esc)")},
    {C::Action, "mnuActionUpdateRow", QT_TRANSLATE_NOOP("MainWindowMenus", "&Update Selected Row(s) Only"), "Shift+F5", &W::mnuActionUpdate_Click, "UpdateRow", QT_TRANSLATE_NOOP("MainWindowMenus", "Update selected row(s) only")},
    {C::Action, "mnuActionBid", QT_TRANSLATE_NOOP("MainWindowMenus", "&Bid on This Auction!"), nullptr, &W::mnuActionBid_Click, "Bid", QT_TRANSLATE_NOOP("MainWindowMenus", "Bid on this auction"), true, true},
    {C::Action, "mnuActionBidCancel", QT_TRANSLATE_NOOP("MainWindowMenus", "&Cancel Pending Bid"), nullptr, &W::mnuActionBidCancel_Click, "CancelBid", QT_TRANSLATE_NOOP("MainWindowMenus", "Cancel pending bid")},
    {C::Action, "mnuActionBidStatus", QT_TRANSLATE_NOOP("MainWindowMenus", "&View Bid Status"), nullptr, &W::mnuActionBidStatus_Click, "BidStatus", QT_TRANSLATE_NOOP("MainWindowMenus", "View selected auction's pending bid status...")},
    {C::Action, "mnuActionBidHistory", QT_TRANSLATE_NOOP("MainWindowMenus", "View Auction's Bid &History Page"), nullptr, &W::mnuActionBidHistory_Click},
    {C::Action, "mnuActionProfitTracking", QT_TRANSLATE_NOOP("MainWindowMenus", "Update &Profit Tracking on Selected Row..."), nullptr, &W::mnuActionProfitTracking_Click, "ProfitTracking", QT_TRANSLATE_NOOP("MainWindowMenus", "Update profit tracking on selected row..."), true, true},
    {C::Action, "mnuActionNotes", QT_TRANSLATE_NOOP("MainWindowMenus", "&Item Notes..."), nullptr, &W::mnuActionNotes_Click, "Notes", QT_TRANSLATE_NOOP("MainWindowMenus", "Create/Edit Item Notes...")},
    {C::Action, "mnuActionMassAddEbay", QT_TRANSLATE_NOOP("MainWindowMenus", "Mass Add &eBay Auctions..."), nullptr, &W::mnuActionMassAddEbay_Click, "MassAddEbay", QT_TRANSLATE_NOOP("MainWindowMenus", "Mass add eBay auctions...")},
    // "&Open URL" comes first in its menu.
    {C::Tools, "mnuToolsSynch", QT_TRANSLATE_NOOP("MainWindowMenus", "&Synchronize Clock with eBay"), nullptr, &W::mnuToolsSynch_Click, "Synch", QT_TRANSLATE_NOOP("MainWindowMenus", "Synchronize PC's clock with eBay's"), false, true},
    {C::Tools, "mnuToolsUpdate", QT_TRANSLATE_NOOP("MainWindowMenus", "Check For Program &Updates"), nullptr, &W::mnuToolsUpdate_Click, "Update", QT_TRANSLATE_NOOP("MainWindowMenus", "Check for program updates")},
    {C::Tools, "mnuToolsOptions", QT_TRANSLATE_NOOP("MainWindowMenus", "&Options..."), nullptr, &W::mnuToolsOptions_Click, "Options", QT_TRANSLATE_NOOP("MainWindowMenus", "Change program option settings...")},
    {C::Help, "mnuHelpContents", QT_TRANSLATE_NOOP("MainWindowMenus", "&Contents..."), nullptr, &W::mnuHelpContents_Click, "Help", QT_TRANSLATE_NOOP("MainWindowMenus", "View help file")},
    {C::Help, "mnuHelpIndex", QT_TRANSLATE_NOOP("MainWindowMenus", "&Index..."), nullptr, &W::mnuHelpIndex_Click},
    {C::Help, "mnuHelpWeb", QT_TRANSLATE_NOOP("MainWindowMenus", "Bid Warden Help on the &Web..."), nullptr, &W::mnuHelpWeb_Click},
    {C::Help, "mnuHelpAbout", QT_TRANSLATE_NOOP("MainWindowMenus", "&About Bid Warden..."), nullptr, &W::mnuHelpAbout_Click, nullptr, nullptr, true},
};
// clang-format on

constexpr const char* kMenuTitles[] = {
    QT_TRANSLATE_NOOP("MainWindowMenus", "&File"), QT_TRANSLATE_NOOP("MainWindowMenus", "&Action"),
    QT_TRANSLATE_NOOP("MainWindowMenus", "&Tools"), QT_TRANSLATE_NOOP("MainWindowMenus", "&Help")};

// The captions in the table are stored untranslated with QT_TRANSLATE_NOOP and are translated here
// in the same context when the actions are made.
QString translated(const char* text) {
  return QCoreApplication::translate("MainWindowMenus", text);
}

}  // namespace

// Gives the command table as a read-only span over the same array the menus are built from.
std::span<const WindowCommand> windowCommands() { return kCommands; }

MainWindowMenus::MainWindowMenus(frmAuctions& window) : window_(window) {
  // menus is indexed by each command's menu value, so File, Action, Tools and Help must be in the
  // same order as kMenuTitles.
  QMenu* menus[std::size(kMenuTitles)];
  for (std::size_t m = 0; m < std::size(kMenuTitles); ++m)
    menus[m] = window.menuBar()->addMenu(translated(kMenuTitles[m]));
  actionMenu_ = menus[C::Action];
  // The submenu is made before the loop adds the Tools commands, so Open URL comes first in the
  // Tools menu.
  urlMenu_ = menus[C::Tools]->addMenu(QCoreApplication::translate("MainWindowMenus", "&Open URL"));
  urlMenu_->setObjectName(QStringLiteral("mnuToolsURL"));
  // This placeholder stays until showUrls first runs.
  urlMenu_->addAction(QCoreApplication::translate("MainWindowMenus", "(none)"));

  QToolBar* bar = window.addToolBar(QStringLiteral("Toolbar1"));
  bar->setObjectName(QStringLiteral("Toolbar1"));
  bar->setMovable(false);
  bar->setIconSize(QSize(24, 24));

  for (const WindowCommand& command : kCommands) {
    QMenu* menu = menus[command.menu];
    // The recent-file block is found by Exit's handler and goes in just before it: a separator,
    // five hidden actions, then a second separator that stays hidden until there are files. Action
    // i opens recent file i + 1, so the first one opens file 1.
    if (command.handler == &W::mnuFileExit_Click) {
      menu->addSeparator();
      for (int i = 0; i < 5; ++i) {
        auto* recent = new QAction(&window);
        recent->setObjectName(QStringLiteral("mnuRecentFiles%1").arg(i + 1));
        recent->setVisible(false);
        QObject::connect(recent, &QAction::triggered, &window,
                         [&window, i] { window.rules().files.openRecent(i + 1); });
        recent_.push_back(recent);
        menu->addAction(recent);
      }
      recentSeparator_ = menu->addSeparator();
      recentSeparator_->setVisible(false);
    }
    // A command's own separator comes after the recent-file block, so Exit can still have one of
    // its own.
    if (command.separatorBefore) menu->addSeparator();
    auto* item = new QAction(translated(command.caption), &window);
    item->setObjectName(QString::fromLatin1(command.name));
    // The shortcut text is parsed as a portable key sequence, such as "Shift+F5" or "Del".
    if (command.shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
    // The handler is a frmAuctions member function, called on the window that the action belongs
    // to.
    QObject::connect(item, &QAction::triggered, &window, command.handler);
    menu->addAction(item);
    // Commands without a picture appear only in the menu.
    if (!command.picture) continue;
    // The toolbar button follows its menu item.
    if (command.toolbarSeparatorBefore) bar->addSeparator();
    const QString tip = translated(command.toolTip);
    // toolbarIcon loads the three images for the picture's key: "Stop" gives toolbar/Stop.png with
    // its disabled and hot images, and the button's object name becomes tbStop.
    auto* button = new QAction(toolbarIcon(QString::fromLatin1(command.picture)), tip, &window);
    button->setObjectName(QStringLiteral("tb") + QString::fromLatin1(command.picture));
    button->setToolTip(tip);
    // The button triggers the menu item rather than the handler, so each click runs the handler
    // once.
    QObject::connect(button, &QAction::triggered, item, &QAction::trigger);
    // Only later changes to the item's enabled state are passed on; the button starts enabled,
    // like the new item.
    QObject::connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
    bar->addAction(button);
  }
  // The toolbar's own overflow button shows only an arrow.
  if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QCoreApplication::translate("MainWindowMenus", "More commands"));
}

QAction* MainWindowMenus::action(const QString& name) const {
  // Searches all the window's QAction children by object name, so menu items ("mnuActionBid") and
  // buttons ("tbBid") are both found; returns null if there is no match.
  return window_.findChild<QAction*>(name);
}

void MainWindowMenus::showRecentFiles(const QStringList& captions) {
  for (int i = 0; i < recent_.size(); ++i) {
    // value(i) gives an empty text past the end of the list, and those actions are hidden;
    // captions beyond the fifth are ignored.
    recent_[i]->setText(captions.value(i));
    recent_[i]->setVisible(i < captions.size());
  }
  // The separator after the recent files shows only while at least one file does.
  recentSeparator_->setVisible(!captions.isEmpty());
}

void MainWindowMenus::showUrls(const QStringList& captions, const std::function<void(int)>& open) {
  // The submenu is rebuilt from scratch each time. An empty list disables it and puts back the
  // (none) placeholder.
  urlMenu_->clear();
  urlMenu_->setEnabled(!captions.isEmpty());
  if (captions.isEmpty()) {
    urlMenu_->addAction(QCoreApplication::translate("MainWindowMenus", "(none)"));
    return;
  }
  for (int i = 0; i < captions.size(); ++i) {
    // Each entry copies its index and the open function into its lambda, so they still hold after
    // this call returns; entries are named mnuToolsURLItem0, mnuToolsURLItem1 and so on.
    QAction* entry = urlMenu_->addAction(captions[i], &window_, [open, i] { open(i); });
    entry->setObjectName(QStringLiteral("mnuToolsURLItem%1").arg(i));
  }
}

}  // namespace bw::gui
