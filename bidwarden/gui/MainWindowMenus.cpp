#include "gui/MainWindowMenus.h"

#include <QAction>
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
    {C::File, "mnuFileNew", "&New", "Ctrl+N", &W::mnuFileNew_Click, "New", "Create new empty auctions file"},
    {C::File, "mnuFileOpen", "&Open...", "Ctrl+O", &W::mnuFileOpen_Click, "Open", "Open auctions file..."},
    {C::File, "mnuFileSaveAs", "Save &As...", nullptr, &W::mnuFileSaveAs_Click, "Save", "Save as..."},
    {C::File, "mnuFileExport", "&Export for Excel...", nullptr, &W::mnuFileExport_Click},
    // The recent files come here, between two separators.
    {C::File, "mnuFileExit", "E&xit", nullptr, &W::mnuFileExit_Click},
    {C::Action, "mnuActionOpenAuction", "&Open Auction Page(s)", nullptr, &W::mnuActionOpenAuction_Click, "OpenAuction", "Open auction page(s)", false, true},
    {C::Action, "mnuActionRowDelete", "&Delete Row(s)", "Del", &W::mnuActionRowDelete_Click, "Delete", "Delete selected row(s)"},
    {C::Action, "mnuActionStop", "&Stop Refresh", "Esc", &W::mnuActionStop_Click, "Stop", "Stop the refresh (Esc)"},
    {C::Action, "mnuActionUpdateRow", "&Update Selected Row(s) Only", "Shift+F5", &W::mnuActionUpdate_Click, "UpdateRow", "Update selected row(s) only"},
    {C::Action, "mnuActionBid", "&Bid on This Auction!", nullptr, &W::mnuActionBid_Click, "Bid", "Bid on this auction", true, true},
    {C::Action, "mnuActionBidCancel", "&Cancel Pending Bid", nullptr, &W::mnuActionBidCancel_Click, "CancelBid", "Cancel pending bid"},
    {C::Action, "mnuActionBidStatus", "&View Bid Status", nullptr, &W::mnuActionBidStatus_Click, "BidStatus", "View selected auction's pending bid status..."},
    {C::Action, "mnuActionBidHistory", "View Auction's Bid &History Page", nullptr, &W::mnuActionBidHistory_Click},
    {C::Action, "mnuActionProfitTracking", "Update &Profit Tracking on Selected Row...", nullptr, &W::mnuActionProfitTracking_Click, "ProfitTracking", "Update profit tracking on selected row...", true, true},
    {C::Action, "mnuActionNotes", "&Item Notes...", nullptr, &W::mnuActionNotes_Click, "Notes", "Create/Edit Item Notes..."},
    {C::Action, "mnuActionMassAddEbay", "Mass Add &eBay Auctions...", nullptr, &W::mnuActionMassAddEbay_Click, "MassAddEbay", "Mass add eBay auctions..."},
    // "&Open URL" comes first in its menu.
    {C::Tools, "mnuToolsSynch", "&Synchronize Clock with eBay", nullptr, &W::mnuToolsSynch_Click, "Synch", "Synchronize PC's clock with eBay's", false, true},
    {C::Tools, "mnuToolsUpdate", "Check For Program &Updates", nullptr, &W::mnuToolsUpdate_Click, "Update", "Check for program updates"},
    {C::Tools, "mnuToolsOptions", "&Options...", nullptr, &W::mnuToolsOptions_Click, "Options", "Change program option settings..."},
    {C::Help, "mnuHelpContents", "&Contents...", nullptr, &W::mnuHelpContents_Click, "Help", "View help file"},
    {C::Help, "mnuHelpIndex", "&Index...", nullptr, &W::mnuHelpIndex_Click},
    {C::Help, "mnuHelpWeb", "Bid Warden Help on the &Web...", nullptr, &W::mnuHelpWeb_Click},
    {C::Help, "mnuHelpAbout", "&About Bid Warden...", nullptr, &W::mnuHelpAbout_Click, nullptr, nullptr, true},
};
// clang-format on

constexpr const char* kMenuTitles[] = {"&File", "&Action", "&Tools", "&Help"};

}  // namespace

std::span<const WindowCommand> windowCommands() { return kCommands; }

MainWindowMenus::MainWindowMenus(frmAuctions& window) : window_(window) {
  QMenu* menus[std::size(kMenuTitles)];
  for (std::size_t m = 0; m < std::size(kMenuTitles); ++m)
    menus[m] = window.menuBar()->addMenu(QString::fromLatin1(kMenuTitles[m]));
  actionMenu_ = menus[C::Action];
  urlMenu_ = menus[C::Tools]->addMenu(QStringLiteral("&Open URL"));
  urlMenu_->setObjectName(QStringLiteral("mnuToolsURL"));
  urlMenu_->addAction(QStringLiteral("(none)"));

  QToolBar* bar = window.addToolBar(QStringLiteral("Toolbar1"));
  bar->setObjectName(QStringLiteral("Toolbar1"));
  bar->setMovable(false);
  bar->setIconSize(QSize(24, 24));

  for (const WindowCommand& command : kCommands) {
    QMenu* menu = menus[command.menu];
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
    if (command.separatorBefore) menu->addSeparator();
    auto* item = new QAction(QString::fromLatin1(command.caption), &window);
    item->setObjectName(QString::fromLatin1(command.name));
    if (command.shortcut) item->setShortcut(QKeySequence(QString::fromLatin1(command.shortcut)));
    QObject::connect(item, &QAction::triggered, &window, command.handler);
    menu->addAction(item);
    if (!command.picture) continue;
    // The toolbar button follows its menu item.
    if (command.toolbarSeparatorBefore) bar->addSeparator();
    const QString tip = QString::fromLatin1(command.toolTip);
    auto* button = new QAction(toolbarIcon(QString::fromLatin1(command.picture)), tip, &window);
    button->setObjectName(QStringLiteral("tb") + QString::fromLatin1(command.picture));
    button->setToolTip(tip);
    QObject::connect(button, &QAction::triggered, item, &QAction::trigger);
    QObject::connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
    bar->addAction(button);
  }
  // The toolbar's own overflow button shows only an arrow.
  if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
    more->setAccessibleName(QStringLiteral("More commands"));
}

QAction* MainWindowMenus::action(const QString& name) const {
  return window_.findChild<QAction*>(name);
}

void MainWindowMenus::showRecentFiles(const QStringList& captions) {
  for (int i = 0; i < recent_.size(); ++i) {
    recent_[i]->setText(captions.value(i));
    recent_[i]->setVisible(i < captions.size());
  }
  recentSeparator_->setVisible(!captions.isEmpty());
}

void MainWindowMenus::showUrls(const QStringList& captions, const std::function<void(int)>& open) {
  urlMenu_->clear();
  urlMenu_->setEnabled(!captions.isEmpty());
  if (captions.isEmpty()) {
    urlMenu_->addAction(QStringLiteral("(none)"));
    return;
  }
  for (int i = 0; i < captions.size(); ++i) {
    QAction* entry = urlMenu_->addAction(captions[i], &window_, [open, i] { open(i); });
    entry->setObjectName(QStringLiteral("mnuToolsURLItem%1").arg(i));
  }
}

}  // namespace bw::gui
