/*
 * Test doubles for the window parts that bidding code calls. Each records what it is asked to do
 * in public lists a test can check, and optional callbacks let a test run code in the middle of an
 * alert, a row update or an item read, standing in for work the event loop would do meanwhile.
 */
#pragma once
// Doubles of the main window's parts that bidding reaches.
#include <QStringList>
#include <functional>
#include "bidding/BiddingViews.h"
#include "list/Auctions.h"

namespace bw::test {

// Keeps the latest text in current and every text set, in order, in shown.
class RecordingStatusPanel final : public IStatusPanel {
 public:
  QString text() const override { return current; }
  void setText(const QString& text) override {
    current = text;
    shown << text;
  }
  QString current;
  QStringList shown;
};

class RecordingAlerts final : public IAlertSink {
 public:
  void RaiseAlert(const QString& message) override {
    raised << message;
    // Runs after the message is recorded, so the callback already sees it in raised.
    if (duringAlert) duringAlert();
  }
  QStringList raised;
  std::function<void()> duringAlert;  // what the event loop would run meanwhile
};

class RecordingWindow final : public IAuctionsWindow, public ITimerSwitch {
 public:
  bool refreshTimerEnabled() const override { return refreshTimer; }
  // Only refresh-timer switches are logged; setSnipeTimerEnabled records nothing.
  void setRefreshTimerEnabled(bool active) override {
    refreshTimer = active;
    calls << (active ? QStringLiteral("refresh timer on") : QStringLiteral("refresh timer off"));
  }
  void setSnipeTimerEnabled(bool) override {}
  void PopulateGrid() override { calls << QStringLiteral("PopulateGrid"); }
  void RefreshAll() override { calls << QStringLiteral("RefreshAll"); }
  void enableRefreshAndAdd() override { calls << QStringLiteral("enableRefreshAndAdd"); }
  void updateSelectedRow() override {
    calls << QStringLiteral("updateSelectedRow");
    if (duringRowUpdate) duringRowUpdate();
  }
  void saveAuctions() override { calls << QStringLiteral("saveAuctions"); }
  void openTimeSynchronizationOptions() override { calls << QStringLiteral("Options tab 2"); }
  // Starts true, so the refresh timer counts as running until code turns it off.
  bool refreshTimer = true;
  QStringList calls;
  std::function<void()> duringRowUpdate;
};

// The item-page reader's place: applies a change, counts the reads.
class ScriptedReader final : public AuctionOperations {
 public:
  // Records the auction's number before onRead changes it, and always reports success.
  bool UpdateAuctionData(Auction& auction) override {
    reads << auction.Number();
    if (onRead) onRead(auction);
    return true;
  }
  void CalcProfit(Auction&) override {}
  QStringList reads;
  std::function<void(Auction&)> onRead;
};

}  // namespace bw::test
