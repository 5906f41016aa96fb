/*
 * Connects the main window to the seller tools. Each menu command goes through the window's
 * SellerToolsCommands and hands it a lambda. That lambda builds the dialog on the program's
 * auction list and platform services, then runs it. This object is also the host those dialogs
 * call back into. It forwards grid repaints, refresh timer control, the selected item, legend
 * colours, the URL menu and web pages to frmAuctions or the program. Mass add gets its own host,
 * which wraps this object as its grid. The time synchronisation Options window is the one modeless
 * dialog; a QPointer tracks it, so a second request brings the open window forward.
 */
#include "gui/MainWindowSellerTools.h"

#include <QCheckBox>

#include "app/Program.h"
#include "core/ProcessState.h"
#include "gui/Artwork.h"
#include "gui/frmAuctions.h"
#include "gui/frmEbaySaleOptions.h"
#include "gui/frmMassAddEbay.h"
#include "gui/frmNotes.h"
#include "gui/frmOptions.h"
#include "mainwindow/OpenWebPage.h"

namespace bw::gui {

namespace {

// Mass add repaints with change flags suppressed: a newly read auction is
// no change to alert about.
class MassAddWindowHost final : public MassAddHost {
 public:
  MassAddWindowHost(frmAuctions& window, NotesHost& grid) : window_(window), grid_(grid) {}
  // Returns whether the timer was running before it was stopped, so the caller knows what state it
  // interrupted.
  bool stopRefreshTimer() override {
    const bool wasOn = window_.refreshTimerEnabled();
    window_.setRefreshTimerEnabled(false);
    return wasOn;
  }
  void restartRefreshTimer() override { window_.setRefreshTimerEnabled(true); }
  void repopulateGrid() override {
    // The flag is raised only for this one repaint and lowered straight after. grid_ is the
    // MainWindowSellerTools, whose repopulateGrid calls the window's PopulateGrid.
    state().SuppressChangeFlags = true;
    grid_.repopulateGrid();
    state().SuppressChangeFlags = false;
  }
  // Mass add re-enables the window's delete and update commands once it has rows to act on.
  void enableRowCommands() override { window_.setDeleteAndUpdateEnabled(true); }

 private:
  frmAuctions& window_;
  NotesHost& grid_;
};

}  // namespace

MainWindowSellerTools::MainWindowSellerTools(frmAuctions& window, Program& program)
    : window_(window), program_(program) {}

// The command rules live in the window's rules object. Every command method below passes its
// dialog-building lambda to that object, which decides when to run it.
SellerToolsCommands& MainWindowSellerTools::commands() { return window_.rules().sellerTools; }

// WA_DeleteOnClose makes Qt delete the modeless window when it closes, and the QPointer then reads
// null. Deleting null does nothing, so only a window still open at this point is destroyed here.
MainWindowSellerTools::~MainWindowSellerTools() { delete synchOptions_.data(); }

// The first lambda asks the profit tracking question and yields true only on Accepted. The second
// opens the sale options for the auction about to be added.
void MainWindowSellerTools::askBeforeAdd() {
  commands().askBeforeAdd(
      [this] {
        frmAskProfitTracking ask(&window_);
        return ask.exec() == QDialog::Accepted;
      },
      [this] {
        // Not in edit mode: ProfitInfo was just cleared. OK fills it for
        // the auction about to be added.
        frmEbaySaleOptions sale(program_.TheAuctions.get(), &program_.auctionOperations(),
                                program_.platform().messageBox, this, &window_);
        sale.exec();
      });
}

void MainWindowSellerTools::openProfitTracking() {
  // Profit tracking needs both a loaded list and a selected row; without either the command does
  // nothing.
  if (!program_.TheAuctions || selectedItemNumber().isEmpty()) return;
  commands().updateProfitTracking([this] {
    frmEbaySaleOptions sale(program_.TheAuctions.get(), &program_.auctionOperations(),
                            program_.platform().messageBox, this, &window_);
    sale.exec();
  });
}

void MainWindowSellerTools::openNotes() {
  if (!program_.TheAuctions) return;
  // The lambda reads the selection again when it runs. A false load, for an item the list does not
  // hold, skips the dialog.
  commands().editNotes(selectedItemNumber(), [this] {
    frmNotes notes(*program_.TheAuctions, this, &window_);
    if (notes.load(selectedItemNumber())) notes.exec();
  });
}

void MainWindowSellerTools::openMassAdd() {
  if (!program_.TheAuctions) return;
  commands().massAdd([this] {
    // The host lives on the stack only while the modal exec below runs. It wraps this object, so
    // grid repaints reach the window with change flags suppressed.
    MassAddWindowHost host(window_, *this);
    frmMassAddEbay massAdd({.http = program_.platform().http,
                            .messageBox = program_.platform().messageBox,
                            .auctions = program_.TheAuctions.get(),
                            .host = &host,
                            .view = nullptr,
                            .sleep = {},
                            .listInUse = &program_.listInUse(),
                            .marketplace = &program_.marketplace()},
                           &window_);
    massAdd.exec();
  });
}

// The program object itself serves as the marketplace.
OptionsDependencies MainWindowSellerTools::optionsDependencies() {
  return {.host = this,
          .messageBox = program_.platform().messageBox,
          .sound = program_.platform().sound,
          .marketplace = &program_,
          .shell = program_.platform().shell};
}

void MainWindowSellerTools::openOptions() {
  commands().openOptions([this] {
    // false opens the ordinary modal Options. openTimeSynchronizationOptions passes true for its
    // modeless window.
    frmOptions options(optionsDependencies(), false, &window_);
    options.exec();
  });
}

void MainWindowSellerTools::openTimeSynchronizationOptions() {
  // A second request while the window is up brings it to the front instead of opening another.
  if (synchOptions_) {
    synchOptions_->raise();
    synchOptions_->activateWindow();
    return;
  }
  // Not modal: the main window keeps running underneath.
  synchOptions_ = new frmOptions(optionsDependencies(), true, &window_);
  // On close Qt deletes the window and the QPointer turns null, so the next call builds a fresh
  // one.
  synchOptions_->setAttribute(Qt::WA_DeleteOnClose);
  synchOptions_->show();
}

void MainWindowSellerTools::checkForUpdates() { commands().checkForUpdates(); }

void MainWindowSellerTools::setBusyPointer(bool busy) { window_.setBusyPointer(busy); }

void MainWindowSellerTools::closeMainWindow() { window_.close(); }

// The flag is ignored on purpose.
void MainWindowSellerTools::setNotesIcon(bool) {
  // The repaint that follows draws every row's notes icon from its notes.
}

void MainWindowSellerTools::repopulateGrid() { window_.PopulateGrid(); }

bool MainWindowSellerTools::stopRefreshTimer() {
  const bool wasOn = window_.refreshTimerEnabled();
  window_.setRefreshTimerEnabled(false);
  return wasOn;
}

void MainWindowSellerTools::restartRefreshTimer() { window_.setRefreshTimerEnabled(true); }

QString MainWindowSellerTools::selectedItemNumber() const { return window_.selectedItemNumber(); }

// The order is high bidder, below reserve, outbid, pending. setLegendColours reads its argument by
// the OptionsLogic indices instead, so the two must agree on positions.
std::array<long, 4> MainWindowSellerTools::legendColours() const {
  const RowColours& c = window_.refreshCycle().rowColours();
  return {c.highBidder, c.belowReserve, c.outBid, c.pending};
}

void MainWindowSellerTools::setLegendColours(const std::array<long, 4>& colours) {
  RowColours& c = window_.refreshCycle().rowColours();
  // Each long is narrowed to the row colour's 32-bit field by static_cast.
  c.highBidder = static_cast<std::int32_t>(colours[OptionsLogic::HighBidder]);
  c.belowReserve = static_cast<std::int32_t>(colours[OptionsLogic::BelowReserve]);
  c.outBid = static_cast<std::int32_t>(colours[OptionsLogic::OutBid]);
  c.pending = static_cast<std::int32_t>(colours[OptionsLogic::Pending]);
}

void MainWindowSellerTools::loadUrlMenuItems() { window_.LoadURLMenuItems(); }

void MainWindowSellerTools::openWebPage(const QString& address, bool oneBrowser) {
  // The program's data path from process state goes along with the address.
  OpenWebPage(program_.platform().shell, state().gstrPath, address, oneBrowser,
              program_.platform().messageBox);
}

}  // namespace bw::gui
