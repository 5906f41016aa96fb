#include "list/AuctionsFileLock.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "core/Error.h"
#include "core/SafeFile.h"

namespace bw {

namespace {

// The file a save of `auctionsFile` writes, by one name whatever name it
// was given by: links followed (also to a file not yet written), the
// folder's own links resolved, a relative name made absolute.
QString resolvedFile(const QString& auctionsFile) {
  const QFileInfo target(finalLinkTarget(QFileInfo(auctionsFile).absoluteFilePath()));
  const QString folder = target.absoluteDir().canonicalPath();
  return (folder.isEmpty() ? target.absolutePath() : folder) + u'/' + target.fileName();
}

QString programName() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("unknown") : name;
}

}  // namespace

AuctionsFileLock::AuctionsFileLock(const QString& auctionsFile)
    : fileName_(resolvedFile(auctionsFile) + QStringLiteral(".lock")) {}

AuctionsFileLock::~AuctionsFileLock() {
  if (fd_ < 0) return;
  // Removed while still held: a program that opened it meanwhile finds
  // the name gone once it gets the lock, and starts again.
  ::unlink(QFile::encodeName(fileName_).constData());
  ::close(fd_);
}

bool AuctionsFileLock::tryLock() {
  if (fd_ >= 0) return true;
  heldElsewhere_ = false;
  failure_.clear();
  const QByteArray name = QFile::encodeName(fileName_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      failure_ = Error::fromErrno(errno, QStringLiteral("AuctionsFileLock")).numberAndDescription();
      return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      ::close(fd);
      if (err == EWOULDBLOCK) {
        heldElsewhere_ = true;
      } else {
        failure_ = Error::fromErrno(err, QStringLiteral("AuctionsFileLock")).numberAndDescription();
      }
      return false;
    }
    // The holder before us may have removed the file between our open and
    // our lock: a lock on a file that no longer has the name holds nobody.
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(name.constData(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    // Who holds it, for a refusal elsewhere. A full disk leaves the file
    // empty; the lock holds all the same.
    const QByteArray info = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            programName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
                            '\n';
    if (::ftruncate(fd_, 0) == 0 &&
        ::pwrite(fd_, info.constData(), static_cast<size_t>(info.size()), 0) != info.size()) {
      // Half a line would name the wrong process.
      [[maybe_unused]] const int cleared = ::ftruncate(fd_, 0);
    }
    return true;
  }
  heldElsewhere_ = true;
  return false;
}

QString AuctionsFileLock::holder() const {
  QFile file(fileName_);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  const QList<QByteArray> lines = file.read(4096).split('\n');
  bool ok = false;
  const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
  if (!ok || pid <= 0) return QString();
  QString text = QStringLiteral("process ") + QString::number(pid);
  const QString program = QString::fromUtf8(lines.value(1).trimmed());
  const QString host = QString::fromUtf8(lines.value(2).trimmed());
  if (!program.isEmpty()) text += QStringLiteral(" (") + program + u')';
  if (!host.isEmpty()) text += QStringLiteral(" on ") + host;
  return text;
}

}  // namespace bw
