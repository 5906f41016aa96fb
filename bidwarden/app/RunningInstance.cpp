#include "app/RunningInstance.h"
#include <unistd.h>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace bw {

namespace {
const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kOpen = QByteArrayLiteral("open ");
const QByteArray kAnswer = QByteArrayLiteral("ok\n");
// A request is one short line; anything longer is no request of ours.
constexpr qint64 kLongestRequest = 64 * 1024;
}  // namespace

QString instanceSocketName(const QString& dataFolder, const QString& runtimeFolder) {
  const QByteArray folder = QDir::cleanPath(dataFolder).toUtf8();
  const QString hash = QString::fromLatin1(
      QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16));
  return QDir::cleanPath(runtimeFolder) + QStringLiteral("/bidwarden-") +
         QString::number(::getuid()) + QLatin1Char('-') + hash;
}

QString instanceSocketName(const QString& dataFolder) {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return instanceSocketName(
      dataFolder, !runtime.isEmpty() && QDir(runtime).exists() ? runtime : QDir::tempPath());
}

QByteArray handOverRequest(const QString& file) {
  return file.isEmpty() ? kRaise : kOpen + file.toUtf8() + '\n';
}

std::optional<QString> parseHandOverRequest(const QByteArray& line) {
  if (line == kRaise) return QString();
  if (!line.startsWith(kOpen) || !line.endsWith('\n')) return std::nullopt;
  const QByteArray path = line.mid(kOpen.size(), line.size() - kOpen.size() - 1);
  // Only a whole absolute path: the two starts' working folders differ.
  if (!path.startsWith('/') || path.contains('\n') || path.contains('\0')) return std::nullopt;
  return QString::fromUtf8(path);
}

RunningInstance::RunningInstance(QString socketName) : socketName_(std::move(socketName)) {}

RunningInstance::~RunningInstance() = default;

RunningInstance::Claim RunningInstance::claim(const QString& file, int answerTimeoutMs) {
  QLockFile guard(socketName_ + QStringLiteral(".lock"));
  // A start that cannot take the guard in time goes on as if alone: the
  // auctions file's own lock still keeps two writers apart.
  const bool guarded = guard.tryLock(answerTimeoutMs);
  QLocalSocket socket;
  socket.connectToServer(socketName_);
  if (socket.waitForConnected(answerTimeoutMs)) {
    const QDeadlineTimer deadline(answerTimeoutMs);
    socket.write(handOverRequest(file));
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(deadline.remainingTime())) {
    }
    while (!socket.canReadLine() && socket.waitForReadyRead(deadline.remainingTime())) {
    }
    return socket.canReadLine() && socket.readLine() == kAnswer ? Claim::HandedOver
                                                                : Claim::NoAnswer;
  }
  // Nobody listens: a socket left behind is in the way of listening.
  QLocalServer::removeServer(socketName_);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(socketName_)) {
    listenFailure_ = server_->errorString();
    server_.reset();
  } else {
    connect(server_.get(), &QLocalServer::newConnection, this, &RunningInstance::acceptConnections);
  }
  if (guarded) guard.unlock();
  return Claim::First;
}

void RunningInstance::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestRequest) socket->abort();
        return;
      }
      const std::optional<QString> file = parseHandOverRequest(socket->readLine(kLongestRequest));
      if (!file) {
        socket->abort();
        return;
      }
      // Answered before the window acts: the other start ends at once,
      // whatever the window then asks its user.
      socket->write(kAnswer);
      socket->flush();
      socket->disconnectFromServer();
      QMetaObject::invokeMethod(
          this, [this, path = *file] { deliver(path); }, Qt::QueuedConnection);
    });
  }
}

void RunningInstance::setReceiver(std::function<void(const QString&)> receiver) {
  receiver_ = std::move(receiver);
  const QStringList waiting = std::exchange(waiting_, {});
  for (const QString& file : waiting) deliver(file);
}

void RunningInstance::deliver(const QString& file) {
  if (receiver_) receiver_(file);
  else waiting_ << file;
}

}  // namespace bw
