/*
 * Builds the program's numbered errors. The two-argument constructor looks up the standard
 * description for the number, and every constructor caches numberAndDescription() as the
 * std::string that what() returns. fromErrno turns a failed file operation's errno into one of the
 * file-error numbers, keeping the given source.
 */
#include "core/Error.h"
#include <cerrno>

namespace bw {

// what_ is built last, from number_ and description_, so this relies on those members being
// declared before it; reordering the declarations would read them uninitialised.
Error::Error(long number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description)),
      what_(numberAndDescription().toStdString()) {}

// Delegates with the standard description. An unknown number gets an empty description, so what()
// is then only the number and a space, e.g. "4096 ".
Error::Error(long number, QString source)
    : Error(number, std::move(source), standardDescription(number)) {}

QString Error::numberAndDescription() const {
  // Example: number 13 with the standard description gives "13 Type mismatch".
  return QString::number(number_) + ' ' + description_;
}

QString Error::standardDescription(long number) {
  switch (number) {
    case InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case Overflow: return QStringLiteral("Overflow");
    case SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case TypeMismatch: return QStringLiteral("Type mismatch");
    case BadFileNameOrNumber: return QStringLiteral("Bad file name or number");
    case FileNotFound: return QStringLiteral("File not found");
    case FileAlreadyOpen: return QStringLiteral("File already open");
    case DeviceIoError: return QStringLiteral("Device I/O error");
    case FileAlreadyExists: return QStringLiteral("File already exists");
    case DiskFull: return QStringLiteral("Disk full");
    case PermissionDenied: return QStringLiteral("Permission denied");
    case PathFileAccessError: return QStringLiteral("Path/File access error");
    case PathNotFound: return QStringLiteral("Path not found");
    case DuplicateKey:
      return QStringLiteral("This key is already associated with an element of this collection");
    case KeyNotFound: return QStringLiteral("Key not found in MyDictionary object.");
    // Numbers without a case, such as GeneralFailure or the bid failures, land here with an empty
    // text.
    default: return QString();
  }
}

Error Error::fromErrno(int err, const QString& source) {
  switch (err) {
    case ENOENT: return Error(FileNotFound, source);
    case ENOTDIR: return Error(PathNotFound, source);
    case EACCES:
    case EPERM:
    case EROFS: return Error(PermissionDenied, source);
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return Error(DiskFull, source);
    case EEXIST: return Error(FileAlreadyExists, source);
    case EISDIR:
    case ELOOP: return Error(PathFileAccessError, source);
    // Any errno not listed above, EIO for instance, is reported as 57 "Device I/O error".
    default: return Error(DeviceIoError, source);
  }
}

}  // namespace bw
