/*
 * Runs the marketplace simulator as a child process on a port the simulator chooses and waits for
 * it to print its address. It then has the inspector program fill a scratch auctions file with the
 * scenario's open auctions. The address and the scratch folder come from start, and
 * pointProgramAtIt, pointApisAtIt and dataFolder hand them out, so those are useful only after a
 * successful start. stop, which the destructor also runs, ends the child and deletes the scratch
 * folder.
 */
#include "DemoMarketplace.h"

#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <csignal>

#ifndef MARKETSIM_SCENARIOS_FROM_BIN
// The path from the program's folder to the scenarios; bundledFiles joins it to that folder and
// cleans the result.
#define MARKETSIM_SCENARIOS_FROM_BIN "../share/marketsim/scenarios"
#endif

namespace bw {

namespace {
// Used once for terminate and once more for kill, so stop waits at most about ten seconds.
constexpr int kStopMilliseconds = 5000;
constexpr int kListMilliseconds = 60000;

// Item numbers of the scenario's auctions that are still open and that the
// list shows plainly (motors, private and invalid listings need more than a
// demo should ask).
QStringList openAuctionItems(const QString& scenarioFile) {
  QFile file(scenarioFile);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList items;
  // An unreadable file, bad JSON or a missing "auctions" array gives an empty list. An entry
  // without "kind" counts as a plain auction, and one without a positive "endsIn" is skipped.
  const QJsonArray auctions =
      QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("auctions")].toArray();
  for (const QJsonValue& value : auctions) {
    const QJsonObject auction = value.toObject();
    const QString kind = auction[QStringLiteral("kind")].toString(QStringLiteral("auction"));
    if (kind == QStringLiteral("motors") || kind == QStringLiteral("private") ||
        kind == QStringLiteral("invalid")) {
      continue;
    }
    if (auction[QStringLiteral("endsIn")].toDouble(0) <= 0) continue;
    items << QString::number(auction[QStringLiteral("item")].toInteger());
  }
  return items;
}
}  // namespace

DemoMarketplace::Files DemoMarketplace::bundledFiles() {
  // /proc/self/exe links to the running program file, so its folder is found whatever the current
  // folder is.
  const QString programFolder =
      QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
  return {programFolder + QStringLiteral("/marketsim"),
          QDir::cleanPath(programFolder + '/' + QStringLiteral(MARKETSIM_SCENARIOS_FROM_BIN) +
                          QStringLiteral("/demo.json")),
          programFolder + QStringLiteral("/bwinspect")};
}

DemoMarketplace::DemoMarketplace(Files files) : files_(std::move(files)) {}

DemoMarketplace::~DemoMarketplace() { stop(); }

bool DemoMarketplace::start(int timeoutMs) {
  if (!QFileInfo(files_.simulator).isExecutable()) {
    error_ = QStringLiteral("The marketplace simulator %1 is missing.").arg(files_.simulator);
    return false;
  }
  if (!QFileInfo(files_.scenario).isFile()) {
    error_ = QStringLiteral("The demo scenario %1 is missing.").arg(files_.scenario);
    return false;
  }
  scratch_ =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/bidwarden-demo-XXXXXX"));
  if (!scratch_->isValid()) {
    error_ = QStringLiteral("No scratch data folder: %1").arg(scratch_->errorString());
    return false;
  }

  // The kernel ends the simulator with the program, even when it crashes.
  simulator_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  simulator_.setProcessChannelMode(QProcess::SeparateChannels);
  simulator_.start(files_.simulator, {QStringLiteral("--port"), QStringLiteral("0"),
                                      QStringLiteral("--scenario"), files_.scenario});

  static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
  const QDeadlineTimer deadline(timeoutMs);
  // Output is collected across reads because the line may arrive in pieces. Each wait is capped at
  // 200 ms, so the deadline and the process state are checked often.
  QByteArray said;
  while (!deadline.hasExpired() && simulator_.state() != QProcess::NotRunning) {
    simulator_.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 200)));
    said += simulator_.readAllStandardOutput();
    const QRegularExpressionMatch match = listening.match(QString::fromUtf8(said));
    if (match.hasMatch()) {
      baseUrl_ = match.captured(1);
      listOpenAuctions();
      return true;
    }
  }
  const QString reason = QString::fromUtf8(simulator_.readAllStandardError()).trimmed();
  // A simulator that has exited is reported with its standard error text, or with Qt's process
  // error when it wrote none. One still running has missed the deadline.
  error_ = simulator_.state() == QProcess::NotRunning
               ? QStringLiteral("The marketplace simulator did not start: %1")
                     .arg(reason.isEmpty() ? simulator_.errorString() : reason)
               : QStringLiteral("The marketplace simulator did not answer in time.");
  stop();
  return false;
}

void DemoMarketplace::listOpenAuctions() {
  const QStringList items = openAuctionItems(files_.scenario);
  if (items.isEmpty()) return;
  // The config folder is created because XDG_CONFIG_HOME points the inspector at it.
  QDir().mkpath(dataFolder() + QStringLiteral("/config"));
  QProcess inspector;
  // The inspector gets the same variables that pointProgramAtIt sets, so it writes Auctions.dat in
  // the scratch folder and talks to the simulator.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("BIDWARDEN_HOME"), dataFolder());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dataFolder() + QStringLiteral("/config"));
  environment.insert(QStringLiteral("BIDWARDEN_MARKETPLACE"), baseUrl_);
  environment.insert(QStringLiteral("BIDWARDEN_UPDATE_SERVER"), baseUrl_);
  inspector.setProcessEnvironment(environment);
  inspector.start(files_.inspector, QStringList{QStringLiteral("--file"),
                                                dataFolder() + QStringLiteral("/Auctions.dat"),
                                                QStringLiteral("add")} +
                                        items);
  // A timeout, a crash or a non-zero exit is only recorded in error_; start still returns true.
  if (!inspector.waitForFinished(kListMilliseconds) ||
      inspector.exitStatus() != QProcess::NormalExit || inspector.exitCode() != 0) {
    const QString reason = QString::fromUtf8(inspector.readAllStandardError()).trimmed();
    error_ = QStringLiteral("The demo auctions could not be listed: %1")
                 .arg(reason.isEmpty() ? inspector.errorString() : reason);
  }
}

void DemoMarketplace::pointProgramAtIt() const {
  // Changes this process's environment. Before a successful start, the data folder and address are
  // empty.
  qputenv("BIDWARDEN_HOME", dataFolder().toLocal8Bit());
  // The preferences too, so the demo's window layout, recent files and
  // server addresses never reach the user's own settings file.
  qputenv("XDG_CONFIG_HOME", (dataFolder() + QStringLiteral("/config")).toLocal8Bit());
  qputenv("BIDWARDEN_MARKETPLACE", baseUrl_.toUtf8());
  qputenv("BIDWARDEN_UPDATE_SERVER", baseUrl_.toUtf8());
}

void DemoMarketplace::pointApisAtIt() const {
  qputenv("BIDWARDEN_MARKETPLACE_API", baseUrl_.toUtf8());
  qputenv("BIDWARDEN_API_CLIENT_ID", "sim-client-id");
  qputenv("BIDWARDEN_API_CLIENT_SECRET", "sim-client-secret");
  qputenv("BIDWARDEN_API_RUNAME", "sim-RuName");
}

QString DemoMarketplace::dataFolder() const { return scratch_ ? scratch_->path() : QString(); }

void DemoMarketplace::stop() {
  // SIGTERM is sent first, and SIGKILL only if the simulator outlives the wait.
  if (simulator_.state() != QProcess::NotRunning) {
    simulator_.terminate();
    if (!simulator_.waitForFinished(kStopMilliseconds)) {
      simulator_.kill();
      simulator_.waitForFinished(kStopMilliseconds);
    }
  }
  // Resetting the QTemporaryDir deletes the scratch folder. Clearing baseUrl_ leaves baseUrl()
  // empty after a failed start, while error_ keeps the reason.
  scratch_.reset();
  baseUrl_.clear();
}

}  // namespace bw
