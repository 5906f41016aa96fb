/*
 * Test doubles and a fixture for the main-window rules. FakeMainWindowView stands in for the
 * window, status bar, alert window and timer switches at once. It records every call in public
 * fields that tests read back, and it forwards status-bar text to whatever panel1 points at.
 * MainWindowFixture wires a real Auctions list, the grid model with its display filter, the alert
 * centre and the refresh cycle to these doubles, so the rules run against real collaborators while
 * only the window is faked. Its constructor loads the list from the data folder and sets program
 * settings, so every test starts from the same state.
 */
#pragma once
#include <QAbstractItemModelTester>
#include <QStringList>
#include <functional>
#include <memory>
#include "ListTestSupport.h"
#include "list/Auctions.h"
#include "mainwindow/Alerts.h"
#include "mainwindow/AuctionsGridModel.h"
#include "mainwindow/MainWindowViews.h"
#include "mainwindow/RefreshCycle.h"
#include "support/TestDoubles.h"

namespace bw::test {

// The window as the rules see it, recording what they did: the window
// itself, its status bar (panel 1 goes to `panel1`), the alert window and
// the timers.
class FakeMainWindowView final : public IMainWindowView,
                                 public IStatusBarView,
                                 public IAlertView,
                                 public ITimerSwitch {
 public:
  void setRefreshButtonEnabled(bool enabled) override { refreshEnabled = enabled; }
  void setAddButtonEnabled(bool enabled) override { addEnabled = enabled; }
  QString itemNumberText() const override { return itemNumber; }
  void setBusyPointer(bool busy) override { busyPointer = busy; }
  void gridRepainted() override { ++repaints; }
  bool isMinimised() const override { return minimised; }
  // Clears minimised before logging and calling duringRestore, so a callback that checks
  // isMinimised already sees the window restored; an unset callback is skipped.
  void restoreFromTray() override {
    minimised = false;
    events << QStringLiteral("restore");
    if (duringRestore) duringRestore();
  }
  void bringToFront() override { events << QStringLiteral("foreground"); }

  // With no panel attached, the status text reads as empty and setText is dropped, so the fake
  // still works without a status panel.
  QString text() const override { return panel1 ? panel1->text() : QString(); }
  void setText(const QString& text) override {
    if (panel1) panel1->setText(text);
  }
  void setCountdownText(const QString& text) override { countdown << text; }
  void setClockEstimateText(const QString& text) override { clockEstimate << text; }

  void showAlertWindow(const QString& text, const AlertWindowLayout&) override {
    alertVisible = true;
    alertText = text;
    events << QStringLiteral("show alert");
  }
  // Uses fixed metrics: lines are split on CRLF, width is the longest line times 90 and height is
  // the line count times 195. For example, "ab\r\ncde" gives width 3×90=270 and height 2×195=390.
  // An empty text still counts as one line of width 0.
  void measureAlertLabel(const QString& text, int& width, int& height) override {
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    width = 0;
    for (const QString& line : lines) width = std::max(width, static_cast<int>(line.size()) * 90);
    height = static_cast<int>(lines.size()) * 195;
  }
  void closeAlertWindow() override { alertVisible = false; }
  bool isAlertWindowVisible() const override { return alertVisible; }
  void bringAlertWindowToTop() override { ++alertRaisedToTop; }

  bool refreshTimerEnabled() const override { return refreshTimerOn; }
  // Both timer switches append to timerEvents, so tests can check the on/off order across the two
  // timers; only the refresh timer's state is kept for reading back.
  void setRefreshTimerEnabled(bool enabled) override {
    refreshTimerOn = enabled;
    timerEvents << (enabled ? QStringLiteral("refresh on") : QStringLiteral("refresh off"));
  }
  void setSnipeTimerEnabled(bool enabled) override {
    timerEvents << (enabled ? QStringLiteral("snipe on") : QStringLiteral("snipe off"));
  }

  IStatusPanel* panel1 = nullptr;
  std::function<void()> duringRestore;  // what the event loop runs meanwhile
  QStringList countdown, clockEstimate, events, timerEvents;
  QString itemNumber, alertText;
  // Starting values tests rely on: refresh allowed, add disabled, refresh timer running, window
  // not minimised.
  bool refreshEnabled = true, addEnabled = false, busyPointer = false;
  bool alertVisible = false, minimised = false, refreshTimerOn = true;
  int repaints = 0, alertRaisedToTop = 0;
};

// A list, the grid, the alerts and the refresh cycle over test doubles.
class MainWindowFixture {
 public:
  // Initialisation follows declaration order, so env, operations, views, view, grid and shown all
  // exist before list, alerts and cycle use them. The cycle's auctions callback reads list on each
  // call, so it follows a list that has been replaced. views serves as several of the list's
  // dependencies and also becomes panel 1 of the fake status bar.
  MainWindowFixture()
      : list(std::make_unique<Auctions>(
            AuctionsDependencies{&operations, &views, &views, true, &views})),
        alerts({.view = &view, .window = &view, .sound = &env.sound, .beep = &env.beep}),
        cycle({.view = &view,
               .statusBar = &view,
               .alerts = &alerts,
               .grid = &grid,
               .shown = &shown,
               .clockSynchronizer = &env.program().clockSynchronizer(),
               .sound = &env.sound,
               .beep = &env.beep,
               .auctions = [this] { return list.get(); },
               .enableDisableRowOptions = [this] { ++commandStateRuns; },
               .clockEstimateText = [this] { return clockEstimate; }}) {
    view.panel1 = &views;
    // The settings below are written into the record returned by state() after the load, so they
    // hold for each test built on the fixture.
    list->Load(env.dataFolder() + QStringLiteral("Auctions.dat"));
    ProgramSettingsRecord& ps = state().ProgramSettings;
    ps.RefreshMinutes = 5;
    ps.AlertAllChanges = true;
    ps.PlaySounds = true;
    ps.ShowIcons = true;
    ps.EbayID = QStringLiteral("me");
    ps.BidChangeSoundFile = QStringLiteral("alert.wav");
    ps.AuctionWinnerSoundFile = QStringLiteral("woohoo.wav");
  }

  // Adds an auction (read by the fake reader) and shapes it.
  Auction& add(const QString& number, const std::function<void(Auction&)>& shape = {}) {
    // Item is dereferenced without a check, so this relies on Add having put the number into the
    // list. The time remaining and currency are set before shape runs, so shape can override
    // either.
    list->Add(number, 1);
    Auction& a = *list->Item(number);
    a.setTimeRemaining(QStringLiteral("2 days 3 hours"));
    a.setAuctionCurrency(QStringLiteral("USD"));
    if (shape) shape(a);
    return a;
  }

  TestEnvironment env;
  FakeAuctionOperations operations;
  RecordingViews views;  // status panel 1
  FakeMainWindowView view;
  std::unique_ptr<Auctions> list;
  AuctionsGridModel grid;
  // Fatal: a model or proxy that breaks the contract ends the test run.
  QAbstractItemModelTester gridTester{&grid, QAbstractItemModelTester::FailureReportingMode::Fatal};
  // shown filters grid, so it must be declared after grid, and each model gets its own tester.
  DisplayFilterModel shown{grid};
  QAbstractItemModelTester shownTester{&shown,
                                       QAbstractItemModelTester::FailureReportingMode::Fatal};
  AlertCentre alerts;
  RefreshCycle cycle;
  int commandStateRuns = 0;
  // Returned by the cycle's clockEstimateText callback; set it to choose what the cycle is given.
  QString clockEstimate;  // what the clock synchroniser would show
};

}  // namespace bw::test
