#pragma once
#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace bw {

// What a save does to the permissions of a file that already exists.
enum class ExistingFileMode {
  Keep,     // it keeps its own (an export the user may share)
  Replace,  // it gets the new file's mode (a file that holds secrets)
};

// What a write does with a symbolic link found under the file's name.
enum class SymbolicLink {
  Follow,   // the file it points to is written (a file the user placed elsewhere)
  Replace,  // the link itself is replaced; what it points to is never touched
};

// Writes `data` to a new file beside `path` and renames it over `path` only
// once every byte is on disk (checked write by write: a short write on a
// full disk must not pass for a complete file), so a failed write (full
// disk, crash, refused folder) leaves the old file as it was. A symbolic
// link is followed or replaced as `link` says. The folder is synced after
// the rename, so a power cut cannot undo the save. A new file gets
// `newFileMode`; an existing one keeps its permissions or takes
// `newFileMode` as `existing` says. Temporary files that earlier saves of
// the same file left behind (a crash mid-save) are removed. Returns 0 or the
// errno of the step that failed; nothing is left behind on failure.
int replaceFileContents(const QString& path, const QByteArray& data, mode_t newFileMode = 0600,
                        ExistingFileMode existing = ExistingFileMode::Keep,
                        SymbolicLink link = SymbolicLink::Follow);

// Creates `path` with `data`, readable by its owner only, only when nothing
// (not even a symbolic link) has that name: a file named by the program
// where another may plant a link. Returns 0, EEXIST or another errno;
// nothing is left behind on failure.
int createFileExclusive(const QString& path, const QByteArray& data);

// Appends `data` to `path` (created with `newFileMode` when missing, an
// existing file given that mode too) and syncs it. When the file does not
// end in a line break, a CR LF is written first, so that what is appended
// starts a line of its own. On any failure (a short write on a full disk
// included) the file is cut back to its former length. Returns 0 or an
// errno.
int appendLineChecked(const QString& path, const QByteArray& data, mode_t newFileMode = 0600);

// The path a save to `path` writes: `path` itself, or the file at the end of
// its chain of symbolic links (which need not exist yet).
QString finalLinkTarget(const QString& path);

// Copies `from` to `to` (which must not exist). Returns 0 or an errno.
int copyFileExclusive(const QString& from, const QString& to);

// True when both files can be read and hold the same bytes.
bool sameFileContents(const QString& a, const QString& b);

class Error;
// The error of a failed write: a missing file there means its folder is
// missing, which is 76 "Path not found".
Error writeError(int err, const QString& source);

}  // namespace bw
