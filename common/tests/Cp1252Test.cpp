/*
 * Checks the code page both ways. Each of the 256 bytes, alone and all together, must read as the
 * expected character and write back as the same byte, and characters outside the code page must
 * write as '?'.
 */
#include <gtest/gtest.h>
#include "common/Cp1252.h"

namespace {

// 0x80..0x9F of the code page; the five unassigned bytes read as the C1
// control of the same number.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside 0x80..0x9F the character has the byte's own number.
char16_t expectedCharacter(int byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

TEST(Cp1252, EveryByteReadsAsItsCharacterAndWritesBack) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    const QByteArray byte(1, static_cast<char>(b));
    const QString read = common::fromCp1252(byte);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.at(0).unicode(), expectedCharacter(b));
    EXPECT_EQ(common::toCp1252(read), byte);
  }
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
  EXPECT_EQ(common::toCp1252(common::fromCp1252(all.constData(), all.size())), all);
}

TEST(Cp1252, CharactersOutsideTheCodePageWriteAsQuestionMarks) {
  struct Case {
    const char16_t* text;
    const char* bytes;
  } cases[] = {
      {u"\u20ac \u4e2d", "\x80 ?"},
      {u"\u0100\u2028", "??"},
      {u"\U0001F600", "??"},  // both halves of a surrogate pair
  };
  // Writing works one UTF-16 unit at a time, so a character beyond the basic plane gives two '?'.
  for (const Case& c : cases)
    EXPECT_EQ(common::toCp1252(QString::fromUtf16(c.text)), QByteArray(c.bytes));
}

}  // namespace
