#include "settings/LogIt.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include "core/Error.h"
#include "core/Format.h"
#include "core/ProcessState.h"
#include "core/TextFile.h"
#include "common/Cp1252.h"
#include "core/ProcessState.h"

namespace bw {

namespace detail {
int& logFailureCount();  // kept with the process state, which resets it
}  // namespace detail

namespace {

constexpr qint64 kTrimAbove = 2000000;
constexpr qint64 kKeepAbout = 1750000;
constexpr int kHeadWidth = 52;

[[noreturn]] void fail() { throw Error::fromErrno(errno, QStringLiteral("modMain.LogIt")); }

// The trimmed log is written as a new file and renamed over the old one:
// when that fails (a full disk) the old log stays whole.
void trim(const QString& logPath, const QString& backupPath, qint64 size) {
  QFile log(logPath);
  if (!log.open(QIODevice::ReadOnly)) {
    errno = EACCES;
    fail();
  }
  const QByteArray content = log.readAll();
  log.close();
  // Drop whole lines until their characters (line breaks not counted) reach
  // size - kKeepAbout; the line that reaches it goes too.
  const qint64 toDrop = size - kKeepAbout;
  qint64 dropped = 0;
  qsizetype pos = 0;
  while (dropped < toDrop && pos < content.size()) {
    qsizetype nl = content.indexOf('\n', pos);
    const qsizetype end = nl < 0 ? content.size() : nl;
    qsizetype len = end - pos;
    if (len > 0 && content[end - 1] == '\r') --len;
    dropped += len;
    pos = nl < 0 ? content.size() : nl + 1;
  }
  QByteArray kept;
  kept.reserve(content.size() - pos);
  while (pos < content.size()) {
    qsizetype nl = content.indexOf('\n', pos);
    const qsizetype end = nl < 0 ? content.size() : nl;
    qsizetype len = end - pos;
    if (len > 0 && content[end - 1] == '\r') --len;
    kept.append(content.constData() + pos, len);
    kept.append("\r\n");
    pos = nl < 0 ? content.size() : nl + 1;
  }
  writeTextFile(logPath, common::fromCp1252(kept), FileAccess::OwnerOnly);
  // A backup left by an older trim that failed half-way.
  ::unlink(QFile::encodeName(backupPath).constData());
}

}  // namespace

QString logFilePath() { return state().gstrPath + QStringLiteral("BidWarden.log"); }
QString logBackupPath() { return state().gstrPath + QStringLiteral("BidWarden.bak"); }
int logFailuresShown() { return detail::logFailureCount(); }

QString logLineHead(const QString& source) {
  const QString when = formatDateTime(DateTime::localNow(), QStringLiteral("m-d-yy h:mm:ss AMPM"));
  QString head = when + QStringLiteral(" | (") + source + ')';
  if (head.size() > kHeadWidth) head.truncate(kHeadWidth);
  return head.leftJustified(kHeadWidth, ' ');
}

void LogIt(const QString& source, const QString& message) {
  try {
    const QString logPath = logFilePath();
    // A link planted where the log goes is never read or written through;
    // the append below refuses it.
    struct stat info {};
    if (::lstat(QFile::encodeName(logPath).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_size > kTrimAbove)
      trim(logPath, logBackupPath(), info.st_size);
    appendTextFile(logPath, logLineHead(source) + message + QStringLiteral("\r\n"),
                   FileAccess::OwnerOnly);
  } catch (...) {
    int& failures = detail::logFailureCount();
    if (failures >= 2) return;
    ++failures;
    QString description;
    try {
      throw;
    } catch (const Error& e) {
      description = e.description();
    } catch (const std::exception& e) {
      description = QString::fromLocal8Bit(e.what());
    } catch (...) {
      description = QStringLiteral("Unknown error");
    }
    if (IMessageBox* box = processPlatform().messageBox) {
      try {
        box->show(QStringLiteral("modMain.LogIt") + description, IMessageBox::Buttons::Ok,
                  IMessageBox::Icon::Critical, programTitle());
      } catch (...) {
      }
    }
  }
}

}  // namespace bw

namespace bw {

void logError(const QString& source, const Error& error) {
  LogIt(source, QStringLiteral("ERROR: ") + error.numberAndDescription());
}

void logCurrentException(const QString& source) {
  try {
    throw;
  } catch (const Error& e) {
    logError(source, e);
  } catch (const std::exception& e) {
    logError(source, Error(Error::GeneralFailure, source, QString::fromLocal8Bit(e.what())));
  } catch (...) {
    logError(source, Error(Error::GeneralFailure, source, QStringLiteral("Unknown error")));
  }
}

}  // namespace bw
