#pragma once
#include <QPointer>
#include <array>
#include <memory>

#include "mainwindow/SellerToolsCommands.h"
#include "sellertools/MassAdd.h"
#include "sellertools/Notes.h"
#include "sellertools/Options.h"
#include "sellertools/SaleOptions.h"
#include "gui/frmOptions.h"

namespace bw {
class Program;
class frmOptions;
}  // namespace bw

namespace bw::gui {

class frmAuctions;

// The main window's part that opens the seller tools, the Options and the
// update check: it builds each dialog on the window's list and services and
// is the host the dialogs report back to (grid, legend, timers, URL menu).
class MainWindowSellerTools final : public ISellerToolsView,
                                    public NotesHost,
                                    public SaleOptionsHost,
                                    public OptionsHost {
 public:
  MainWindowSellerTools(frmAuctions& window, Program& program);
  ~MainWindowSellerTools() override;

  SellerToolsCommands& commands();

  // The commands of the window's menus and toolbar.
  void askBeforeAdd();
  void openProfitTracking();
  void openNotes();
  void openMassAdd();
  void openOptions();
  // From the bid dialog: not modal, on the synchronisation tab.
  void openTimeSynchronizationOptions();
  void checkForUpdates();
  bool startUpdaterAndClose() { return commands().startUpdaterAndClose(); }

  // The modeless Options window opened from the bid dialog, while it is up.
  frmOptions* synchronizationOptions() const { return synchOptions_; }

  // ISellerToolsView
  void setBusyPointer(bool busy) override;
  void closeMainWindow() override;
  // NotesHost, SaleOptionsHost, OptionsHost
  void setNotesIcon(bool shown) override;
  void repopulateGrid() override;
  bool stopRefreshTimer() override;
  void restartRefreshTimer() override;
  QString selectedItemNumber() const override;
  std::array<long, 4> legendColours() const override;
  void setLegendColours(const std::array<long, 4>& colours) override;
  void loadUrlMenuItems() override;
  void openWebPage(const QString& address, bool oneBrowser) override;

 private:
  OptionsDependencies optionsDependencies();

  frmAuctions& window_;
  Program& program_;
  QPointer<frmOptions> synchOptions_;
};

}  // namespace bw::gui
