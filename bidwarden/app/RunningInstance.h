#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;

namespace bw {

// One window per data folder: a later start hands its request (the file
// it was given, or nothing, which only raises the window) to the running
// one over a local socket and ends. The socket is the user's own (0700
// folder or owner-only socket) and named after the data folder, so that
// runs with their own BIDWARDEN_HOME never meet.

// "<folder>/bidwarden-<uid>-<hash of the data folder>"; `runtimeFolder` is
// $XDG_RUNTIME_DIR, else the temporary folder.
QString instanceSocketName(const QString& dataFolder, const QString& runtimeFolder);
QString instanceSocketName(const QString& dataFolder);

// The request line: "raise\n" or "open <absolute path, UTF-8>\n"; the
// answer is "ok\n".
QByteArray handOverRequest(const QString& file);
// The file a request asks to open ("" to raise only); nothing for a line
// that is no request.
std::optional<QString> parseHandOverRequest(const QByteArray& line);

class RunningInstance : public QObject {
 public:
  enum class Claim {
    First,       // no other start runs here: this one listens now
    HandedOver,  // the running one took the request; this start ends
    NoAnswer,    // one runs but did not take the request in time
  };

  explicit RunningInstance(QString socketName);
  ~RunningInstance() override;

  // Hands `file` (absolute, or empty) to a running start, or becomes the
  // one that later starts hand theirs to. Decided under a lock beside the
  // socket, so two starts at once never both listen. A socket left by a
  // start that ended without closing is taken over.
  Claim claim(const QString& file, int answerTimeoutMs = 5000);
  // Why listening failed after Claim::First (this start then runs alone);
  // empty when it listens.
  QString listenFailure() const { return listenFailure_; }

  // Where requests go from now on; the ones that came before are delivered
  // at once, in order.
  void setReceiver(std::function<void(const QString& file)> receiver);

 private:
  void acceptConnections();
  void deliver(const QString& file);
  QString socketName_;
  std::unique_ptr<QLocalServer> server_;
  QString listenFailure_;
  std::function<void(const QString&)> receiver_;
  QStringList waiting_;
};

}  // namespace bw
