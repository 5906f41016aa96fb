/*
 * Reads and writes whole text files as Windows-1252. Writes go through the SafeFile helpers, and
 * appends through a plain write loop. Their errno values and Qt's file errors become Error
 * exceptions tagged "TextFile".
 */
#include "core/TextFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "core/Error.h"
#include "core/SafeFile.h"
#include "common/Cp1252.h"

namespace bw {
namespace {

// Qt's error kinds carry no errno, so any error other than a permission or resource error is split
// by whether the file's folder exists.
Error fileError(QFileDevice::FileError error, const QString& path) {
  const QString source = QStringLiteral("TextFile");
  switch (error) {
    case QFileDevice::PermissionsError: return Error(Error::PermissionDenied, source);
    case QFileDevice::ResourceError: return Error(Error::DiskFull, source);
    default:
      return Error(
          QFileInfo(path).absoluteDir().exists() ? Error::PathFileAccessError : Error::PathNotFound,
          source);
  }
}

}  // namespace

void writeTextFile(const QString& path, const QString& text, FileAccess access, SymbolicLink link) {
  // Every write is checked: a short write on a full disk must not pass for a
  // complete file (a save file's commit accepts one).
  mode_t mode = 0600;
  if (access == FileAccess::Shared) {
    // The umask can only be read by setting it, so it is set to 0 and restored at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (const int failure =
          replaceFileContents(path, common::toCp1252(text), mode, ExistingFileMode::Keep, link))
    throw writeError(failure, QStringLiteral("TextFile"));
}

void createTextFile(const QString& path, const QString& text) {
  if (const int failure = createFileExclusive(path, common::toCp1252(text)))
    throw writeError(failure, QStringLiteral("TextFile"));
}

void appendTextFile(const QString& path, const QString& text, FileAccess access) {
  // This mode applies only to a newly created file, and open still removes the umask bits from it;
  // an existing file keeps its bits.
  const int mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) throw Error::fromErrno(errno, QStringLiteral("TextFile"));
  const QByteArray bytes = common::toCp1252(text);
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw Error::fromErrno(err, QStringLiteral("TextFile"));
    }
    done += n;
  }
  if (::close(fd) != 0) throw Error::fromErrno(errno, QStringLiteral("TextFile"));
}

QString readTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // Calling exists() after a failed open tells a missing file apart from one that cannot be
    // opened.
    if (!file.exists()) throw Error(Error::FileNotFound, QStringLiteral("TextFile"));
    throw fileError(file.error(), path);
  }
  return common::fromCp1252(file.readAll());
}

}  // namespace bw
