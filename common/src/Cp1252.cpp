#include "common/Cp1252.h"
#include <QStringDecoder>
#include <array>

namespace common {

namespace {

// Qt's converter reads the code page; its encoder would write unmappable
// characters as 0x1A, so writing goes through the reverse of the reading.
QStringDecoder& decoder() {
  thread_local QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
  return cp1252;
}

// The characters of 0x80..0x9F, read once through the decoder.
const std::array<char16_t, 32>& highCharacters() {
  static const std::array<char16_t, 32> high = [] {
    std::array<char16_t, 32> table{};
    for (int b = 0x80; b < 0xA0; ++b) {
      const char byte = static_cast<char>(b);
      const QString read = decoder()(QByteArrayView(&byte, 1));
      table[b - 0x80] = read.at(0).unicode();
    }
    return table;
  }();
  return high;
}

}  // namespace

QString fromCp1252(const char* data, qsizetype size) {
  return decoder()(QByteArrayView(data, size));
}

QString fromCp1252(const QByteArray& bytes) { return fromCp1252(bytes.constData(), bytes.size()); }

QByteArray toCp1252(const QString& text) {
  const std::array<char16_t, 32>& high = highCharacters();
  QByteArray out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    char mapped = '?';
    for (std::size_t i = 0; i < high.size(); ++i) {
      if (high[i] == u) {
        mapped = static_cast<char>(0x80 + i);
        break;
      }
    }
    out.append(mapped);
  }
  return out;
}

}  // namespace common
