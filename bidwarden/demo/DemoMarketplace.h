#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace bw {

// What `BidWarden --demo` runs against: the bundled marketplace simulator
// with its demo scenario on a free loopback port, and a scratch data folder
// of its own, so that a demo never touches the user's auctions, settings
// file or log. The simulator stops when this object ends, and also when the
// program dies without ending it.
class DemoMarketplace {
 public:
  struct Files {
    QString simulator;  // the marketsim program
    QString scenario;   // its demo scenario
    QString inspector;  // bwinspect, which lists the demo's auctions
  };

  // The simulator and scenario of the install tree (or of the build tree,
  // which mirrors it) seen from the running program file.
  static Files bundledFiles();

  explicit DemoMarketplace(Files files);
  ~DemoMarketplace();
  DemoMarketplace(const DemoMarketplace&) = delete;
  DemoMarketplace& operator=(const DemoMarketplace&) = delete;

  // Starts the simulator and waits until it says where it listens, then
  // lists the scenario's open auctions in the scratch auctions file, so the
  // window shows them at once. False, with a reason in error(), when the
  // simulator cannot be started or does not answer within `timeoutMs`;
  // nothing is left running then. A list that cannot be made leaves the
  // demo running with an empty list and the reason in error().
  bool start(int timeoutMs = 10000);

  // Points this process at the simulator for marketplace and update server
  // and at the scratch data folder and settings (through the environment
  // the program reads at start-up).
  void pointProgramAtIt() const;
  // The same for the published APIs: the simulator's API base and its demo
  // application's keys, through the environment (so nothing is stored).
  void pointApisAtIt() const;

  QString baseUrl() const { return baseUrl_; }
  QString dataFolder() const;
  QString error() const { return error_; }

 private:
  void stop();
  void listOpenAuctions();

  Files files_;
  QProcess simulator_;
  std::unique_ptr<QTemporaryDir> scratch_;
  QString baseUrl_;
  QString error_;
};

}  // namespace bw
