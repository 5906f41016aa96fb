#include "list/AuctionsFileLock.h"

namespace bw {

AuctionsFileLock::AuctionsFileLock(const QString& auctionsFile)
    : fileName_(auctionsFile + QStringLiteral(".lock")), lock_(fileName_) {
  // A program may keep a file open for days: only a holder that no longer
  // runs makes a lock stale, never its age.
  lock_.setStaleLockTime(0);
}

bool AuctionsFileLock::tryLock() { return lock_.tryLock(0); }

QString AuctionsFileLock::holder() const {
  qint64 pid = 0;
  QString host, application;
  if (!lock_.getLockInfo(&pid, &host, &application)) return QString();
  QString text = QStringLiteral("process ") + QString::number(pid);
  if (!application.isEmpty()) text += QStringLiteral(" (") + application + QChar(')');
  if (!host.isEmpty()) text += QStringLiteral(" on ") + host;
  return text;
}

}  // namespace bw
