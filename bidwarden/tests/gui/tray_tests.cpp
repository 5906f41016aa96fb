// The tray icon on a desktop that has a tray (tray-tests.sh runs this under
// Xvfb with a tray host). Clicks reach the icon through the X server.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QThread>
#include <functional>

#include "gui/frmAuctions.h"
#include "support/SimulatedMarketplace.h"

namespace bw::test {
namespace {

using gui::frmAuctions;

const char* const kScenario = R"({
  "auctions": [
    { "item": 5001, "title": "Pocket Watch", "seller": "tick", "startPrice": 30.00, "endsIn": 3600 },
    { "item": 5002, "title": "Fountain Pen", "seller": "ink", "startPrice": 12.00, "endsIn": 3600 }
  ]
})";

bool waitFor(const std::function<bool()>& condition, int ms = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Lets the X server and the window answer for a while.
void settle(int ms) {
  waitFor([] { return false; }, ms);
}

void xdotool(const QStringList& arguments) {
  ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0) << "xdotool failed";
}

void clickAt(const QPoint& global, int button) {
  // Apart from the click before, so that the two are no double click.
  settle(QApplication::doubleClickInterval() + 100);
  xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
           QStringLiteral("click"), QString::number(button)});
}

class TrayTest : public ::testing::Test {
 protected:
  TrayTest() {
    env.settings.setValue(QStringLiteral("Files"), QStringLiteral("LastFile"),
                          env.dataFolder() + QStringLiteral("Auctions.dat"));
  }

  void start() {
    window = std::make_unique<frmAuctions>(env.program());
    window->Form_Load();
    window->showLoaded();
    for (const char* n : {"5001", "5002"})
      env.program().TheAuctions->Add(QString::fromLatin1(n), 1);
    window->PopulateGrid();
  }

  // Waits until the tray host has embedded the icon.
  QPoint iconCentre() {
    QSystemTrayIcon* tray = window->trayIcon();
    EXPECT_NE(tray, nullptr) << "no tray icon on a desktop with a tray";
    if (!tray) return {};
    EXPECT_TRUE(waitFor([tray] { return tray->geometry().width() > 0; }));
    settle(200);
    return tray->geometry().center();
  }

  void minimiseIntoTray() {
    window->showMinimized();
    ASSERT_TRUE(waitFor([this] { return window->isHidden(); })) << "minimising did not hide it";
  }

  void chooseFromTrayMenu(const QString& caption) {
    QMenu* menu = window->trayMenu();
    ASSERT_TRUE(waitFor([menu] { return menu->isVisible(); })) << "the tray menu did not open";
    settle(150);
    for (QAction* entry : menu->actions()) {
      if (entry->text() == caption) {
        clickAt(menu->mapToGlobal(menu->actionGeometry(entry).center()), 1);
        return;
      }
    }
    FAIL() << "no tray menu entry " << caption.toStdString();
  }

  int refreshes() const {
    return static_cast<int>(
        env.logMessages().count(QStringLiteral("Finished Refreshing Auctions Grid")));
  }

  SimulatedMarketplace market{kScenario};
  TestEnvironment& env = market.env;
  std::unique_ptr<frmAuctions> window;
};

TEST_F(TrayTest, TheIconsClicksAndMenuBringTheWindowBackAndItsMenuOnlyOpensFromTheTray) {
  start();
  const QPoint icon = iconCentre();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(window->trayIcon()->toolTip(), QStringLiteral("Bid Warden"));

  // A right click while the window is up does nothing.
  clickAt(icon, 3);
  settle(600);
  EXPECT_FALSE(window->trayMenu()->isVisible());

  // In the tray, the right click opens the menu; its refresh leaves the
  // window where it is.
  minimiseIntoTray();
  const int before = refreshes();
  clickAt(icon, 3);
  chooseFromTrayMenu(QStringLiteral("Refresh &All Items"));
  EXPECT_TRUE(waitFor([&] { return refreshes() == before + 1; }));
  EXPECT_TRUE(window->isHidden());

  clickAt(icon, 3);
  chooseFromTrayMenu(QStringLiteral("&Restore"));
  EXPECT_TRUE(waitFor([this] { return window->isVisible() && !window->isMinimized(); }));

  // A left click on the icon brings it back as well.
  minimiseIntoTray();
  clickAt(icon, 1);
  EXPECT_TRUE(waitFor([this] { return window->isVisible() && !window->isMinimized(); }));

  // "E&xit" closes the window as the File menu does.
  minimiseIntoTray();
  clickAt(icon, 3);
  chooseFromTrayMenu(QStringLiteral("E&xit"));
  EXPECT_TRUE(waitFor(
      [this] { return env.logMessages().contains(QStringLiteral("* BID WARDEN CLOSING *")); }));
}

TEST_F(TrayTest, AnAlertWhileInTheTrayRestoresTheWindowAndShowsADesktopNotification) {
  start();
  ASSERT_FALSE(iconCentre().isNull());
  const auto notificationShowing = [](const QString& text) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || !top->inherits("QBalloonTip")) continue;
      for (const QLabel* label : top->findChildren<QLabel*>())
        if (label->text().contains(text)) return true;
    }
    return false;
  };

  minimiseIntoTray();
  window->alertCentre().RaiseAlert(
      QStringLiteral("Bid change in eBay auction 5001 - Pocket Watch"));
  EXPECT_TRUE(waitFor([this] { return window->isVisible() && !window->isMinimized(); }));
  ASSERT_NE(window->alertWindow(), nullptr);
  EXPECT_TRUE(window->alertWindow()->isVisible());
  EXPECT_TRUE(waitFor([&] { return notificationShowing(QStringLiteral("5001 - Pocket Watch")); }))
      << "no desktop notification";

  // With the window up, the alert window is enough.
  window->alertCentre().RaiseAlert(
      QStringLiteral("Bid change in eBay auction 5002 - Fountain Pen"));
  settle(300);
  EXPECT_FALSE(notificationShowing(QStringLiteral("5002 - Fountain Pen")));
  EXPECT_TRUE(window->alertWindow()->text().contains(QStringLiteral("5002 - Fountain Pen")));
}

TEST_F(TrayTest, AWindowClosedInTheTrayStartsThereAndComesBackOnAClick) {
  env.settings.setValue(QStringLiteral("Window"), QStringLiteral("State"), QStringLiteral("1"));
  start();
  const QPoint icon = iconCentre();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(window->isHidden());
  clickAt(icon, 1);
  EXPECT_TRUE(waitFor([this] { return window->isVisible() && !window->isMinimized(); }));
}

}  // namespace
}  // namespace bw::test

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // The tray host may still be starting on a busy machine.
  QElapsedTimer waited;
  waited.start();
  while (!QSystemTrayIcon::isSystemTrayAvailable() && waited.elapsed() < 20000) {
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  if (!QSystemTrayIcon::isSystemTrayAvailable()) {
    std::fprintf(stderr, "no system tray on this display\n");
    return 77;
  }
  return RUN_ALL_TESTS();
}
