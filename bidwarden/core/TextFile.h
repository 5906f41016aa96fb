#pragma once
#include <QString>
#include "core/SafeFile.h"

namespace bw {

enum class FileAccess { Shared, OwnerOnly };

// Writes `text` as Windows-1252 to `path`, line ends as given (use "\r\n").
// The file is written beside the old one and then put in its place, so a
// failure never leaves a half-written file. OwnerOnly files are readable by
// their owner only. A symbolic link under the name is replaced unless
// `link` says to follow it (a file the user chose). Throws Error 70, 75, 76
// or 61 on failure.
void writeTextFile(const QString& path, const QString& text, FileAccess access,
                   SymbolicLink link = SymbolicLink::Replace);

// Writes `text` as Windows-1252 to a new file `path`, readable by its owner
// only; Error 58 when anything, a symbolic link included, has that name.
void createTextFile(const QString& path, const QString& text);

// Appends `text` as Windows-1252, creating the file with `access`. A
// symbolic link under the name is never followed (Error 75).
void appendTextFile(const QString& path, const QString& text, FileAccess access);

// Reads a Windows-1252 file whole. Throws Error 53 when it is missing, 70
// when it may not be read.
QString readTextFile(const QString& path);

}  // namespace bw
