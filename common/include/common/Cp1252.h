#pragma once
#include <QByteArray>
#include <QString>

namespace common {

// The 8-bit text of both programs' files: Windows-1252. The five bytes the
// code page leaves unassigned read as the C1 controls of the same number
// and write back as those bytes; characters outside it become '?'.
QString fromCp1252(const QByteArray& bytes);
QString fromCp1252(const char* data, qsizetype size);
QByteArray toCp1252(const QString& text);

}  // namespace common
