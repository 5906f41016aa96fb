/*
 * Writes files so that a failure or a crash leaves either the old contents or all of the new ones.
 * replaceFileContents first removes temporaries left by crashed saves. It then writes a locked
 * temporary beside the target, syncs it, renames it over the target and syncs the folder. The
 * advisory lock on each temporary is the only state that saves of one file share. The other
 * writers each work on one descriptor and remove or cut back their own partial output; all of them
 * return 0 or an errno, which writeError turns into an Error.
 */
#include "core/SafeFile.h"

#include <QFile>
#include "core/Error.h"
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bw {

namespace {

// Temporary files of a save are named "<file>.saving-XXXXXX" and held under
// an advisory lock while they are written: one that nobody holds is a
// crashed save's leftover.
const QByteArray kTempInfix = ".saving-";
constexpr int kTempRandomLength = 6;

// Loops because write may store fewer bytes than asked. Each pass advances by what was written, an
// interrupted call is retried, and the errno of the first other failure is returned.
int writeAll(int fd, const char* data, qsizetype size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= written;
  }
  return 0;
}

// "a.dat" gives ".", "/a.dat" gives "/" and "/x/y/a.dat" gives "/x/y".
QByteArray folderOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  if (slash < 0) return ".";
  if (slash == 0) return "/";
  return path.left(slash);
}

QByteArray nameOf(const QByteArray& path) {
  const qsizetype slash = path.lastIndexOf('/');
  return slash < 0 ? path : path.mid(slash + 1);
}

int syncFolder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int failure = ::fsync(fd) != 0 ? errno : 0;
  ::close(fd);
  return failure;
}

// For "A.dat" only "A.dat.saving-" plus exactly six characters qualifies. A link fails to open
// under O_NOFOLLOW and is skipped. A file whose lock another descriptor holds belongs to a save
// still running and is kept.
void removeAbandonedTempFiles(const QByteArray& target) {
  const QByteArray folder = folderOf(target);
  const QByteArray prefix = nameOf(target) + kTempInfix;
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (!name.startsWith(prefix) || name.size() != prefix.size() + kTempRandomLength) continue;
    const QByteArray leftover = folder + '/' + name;
    const int fd = ::open(leftover.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    // A save under way holds its lock; only a crashed one's file is free.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(leftover.constData());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

// Follows at most 40 links, and a relative link is resolved against the folder holding it, so
// "/d/a" pointing to "b" gives "/d/b". It stops at the first name that is missing or is no link,
// or when readlink fails or fills the whole buffer, and returns the last name reached.
QString finalLinkTarget(const QString& path) {
  QByteArray current = QFile::encodeName(path);
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
    QByteArray link(PATH_MAX, '\0');
    const ssize_t n =
        ::readlink(current.constData(), link.data(), static_cast<size_t>(link.size()));
    if (n <= 0 || n >= link.size()) break;
    link.truncate(n);
    current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
  }
  return QFile::decodeName(current);
}

int replaceFileContents(const QString& path, const QByteArray& data, mode_t newFileMode,
                        ExistingFileMode existing, SymbolicLink link) {
  const QByteArray target =
      QFile::encodeName(link == SymbolicLink::Follow ? finalLinkTarget(path) : path);
  removeAbandonedTempFiles(target);
  QByteArray temp = target + kTempInfix + QByteArray(kTempRandomLength, 'X');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
  if (fd < 0) return errno;

  // The lock is held until close, so the cleanup of another save of the same file sees this
  // temporary as in use.
  int failure = ::flock(fd, LOCK_EX) != 0 ? errno : 0;
  struct stat old {};
  // Keep copies the bits of an existing regular file, for example 0644. A missing target, a link
  // left in place by Replace, or ExistingFileMode::Replace gives newFileMode.
  const mode_t mode = existing == ExistingFileMode::Keep &&
                              ::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)
                          ? (old.st_mode & 07777)
                          : newFileMode;
  // mkostemp already made the file 0600, so only other modes need fchmod.
  if (!failure && mode != 0600 && ::fchmod(fd, mode) != 0) failure = errno;
  if (!failure) failure = writeAll(fd, data.constData(), data.size());
  if (!failure && ::fsync(fd) != 0) failure = errno;
  // Each step runs only after all earlier ones succeeded. The rename follows fsync, so the target
  // never names bytes that are not yet synced.
  if (!failure && ::rename(temp.constData(), target.constData()) != 0) failure = errno;
  if (failure) ::unlink(temp.constData());
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure) failure = syncFolder(folderOf(target));
  return failure;
}

int appendLineChecked(const QString& path, const QByteArray& data, mode_t newFileMode) {
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, newFileMode);
  if (fd < 0) return errno;
  struct stat info {};
  int failure = ::fstat(fd, &info) != 0 ? errno : 0;
  if (!failure && (info.st_mode & 07777) != newFileMode && ::fchmod(fd, newFileMode) != 0)
    failure = errno;
  const off_t formerLength = info.st_size;
  QByteArray bytes;
  // A file ending in "abc" gets CR LF before data. An empty file, or one ending in a line break,
  // gets nothing.
  if (!failure && formerLength > 0) {
    char last = 0;
    if (::pread(fd, &last, 1, formerLength - 1) != 1) failure = errno ? errno : EIO;
    else if (last != '\n' && last != '\r') bytes = "\r\n";
  }
  bytes += data;
  if (!failure) failure = writeAll(fd, bytes.constData(), bytes.size());
  if (!failure && ::fsync(fd) != 0) failure = errno;
  // Cuts back to the size fstat reported before this call wrote anything; errors of the cut itself
  // are ignored.
  if (failure && formerLength >= 0) {
    // Nothing half-written may stay: the next load would stop at it.
    if (::ftruncate(fd, formerLength) == 0) ::fsync(fd);
  }
  if (::close(fd) != 0 && !failure) failure = errno;
  return failure;
}

// With O_CREAT and O_EXCL, any entry under the name, a dangling link included, makes open fail
// with EEXIST.
int createFileExclusive(const QString& path, const QByteArray& data) {
  const QByteArray name = QFile::encodeName(path);
  const int fd =
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  int failure = writeAll(fd, data.constData(), data.size());
  if (::close(fd) != 0 && !failure) failure = errno;
  if (failure) ::unlink(name.constData());
  return failure;
}

// Copies in 64 KiB chunks; the target is synced at the end and removed again on any failure.
int copyFileExclusive(const QString& from, const QString& to) {
  const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const QByteArray target = QFile::encodeName(to);
  const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int failure = errno;
    ::close(in);
    return failure;
  }
  int failure = 0;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    if (got == 0) break;
    failure = writeAll(out, buffer, got);
    if (failure) break;
  }
  if (!failure && ::fsync(out) != 0) failure = errno;
  ::close(in);
  if (::close(out) != 0 && !failure) failure = errno;
  if (failure) ::unlink(target.constData());
  return failure;
}

// Differing sizes answer false without reading anything. A file that cannot be opened also gives
// false.
bool sameFileContents(const QString& a, const QString& b) {
  QFile first(a), second(b);
  if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly)) return false;
  if (first.size() != second.size()) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!first.atEnd()) {
    if (first.read(kChunk) != second.read(kChunk)) return false;
  }
  return true;
}

Error writeError(int err, const QString& source) {
  if (err == ENOENT) return Error(Error::PathNotFound, source);
  return Error::fromErrno(err, source);
}

}  // namespace bw
