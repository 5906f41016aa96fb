/*
 * Drives ProfileFile against files written byte for byte into a fresh temporary folder for each
 * test, so line ends and spelling are exact, and compares the bytes that writeString leaves.
 * contents gives "<missing>" when the file cannot be opened.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "common/ProfileFile.h"

namespace {

using common::ProfileFile;

class ProfileFileTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath("test.ini"); }
  void write(const QByteArray& bytes) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray contents() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir_;
};

// The data mixes CR LF and LF ends, a section header padded with blanks, a commented key and a
// second [INI] section whose keys never count.
TEST_F(ProfileFileTest, ReadsWithTheProfileRules) {
  write(
      "; comment\r\n[Other]\r\nIndex=9\r\n;Index=3\r\n[ ini ]\r\n  Index =  4 \r\nindex=5\r\n"
      "quoted=\"a b\"\r\nsingle='c'\r\n[two]\nUnix=lf\n[INI]\r\nlater=1\n");
  const ProfileFile ini(path());
  struct Case {
    const char* section;
    const char* key;
    int maxChars;
    const char* expected;
  } cases[] = {
      {"INI", "Index", 9, "4"},  // case ignored, blanks trimmed, first key wins
      {"ini", "INDEX", 9, "4"},
      {"INI", "quoted", 9, "a b"},  // one pair of enclosing quotes goes
      {"INI", "single", 9, "c"},
      {"INI", "quoted", 2, "a "},   // cut to the buffer
      {"INI", "later", 9, "dflt"},  // only the first section of a name counts
      {"Other", "Index", 9, "9"},   // a comment is no key
      {"two", "unix", 9, "lf"},     // LF line ends read too
      {"Missing", "Index", 9, "dflt"},
      {"INI", "nokey", 9, "dflt"},
      {"INI", "nokey", 2, "df"},  // the default is cut the same way
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.readString(c.section, c.key, "dflt", c.maxChars), c.expected)
        << c.section << "/" << c.key;
  }
  // A file that does not exist reads as the default.
  EXPECT_EQ(ProfileFile(dir_.filePath("none.ini")).readString("INI", "Index", "0", 9), "0");
}

TEST_F(ProfileFileTest, WritesInPlaceAndKeepsEverythingElse) {
  write("; kept\r\n[INI]\r\nIndex=1\r\nIndex=7\r\n; note\r\n\r\n[Next]\r\nk=v\r\n");
  const ProfileFile ini(path());
  ASSERT_TRUE(ini.writeString("ini", "INDEX", "2"));
  // The first matching line takes the key as the caller spelled it; the duplicate below and every
  // other line stay.
  EXPECT_EQ(contents(), "; kept\r\n[INI]\r\nINDEX=2\r\nIndex=7\r\n; note\r\n\r\n[Next]\r\nk=v\r\n");
  ASSERT_TRUE(ini.writeString("INI", "Added", "x"));
  EXPECT_EQ(contents(),
            "; kept\r\n[INI]\r\nINDEX=2\r\nIndex=7\r\n; note\r\nAdded=x\r\n\r\n[Next]\r\nk=v\r\n");
  ASSERT_TRUE(ini.writeString("Fresh", "a", "b"));
  // A missing section goes at the end, after a blank line.
  EXPECT_EQ(contents(),
            "; kept\r\n[INI]\r\nINDEX=2\r\nIndex=7\r\n; note\r\nAdded=x\r\n\r\n[Next]\r\n"
            "k=v\r\n\r\n[Fresh]\r\na=b\r\n");
}

TEST_F(ProfileFileTest, WritesWindows1252) {
  const ProfileFile ini(path());
  ASSERT_TRUE(ini.writeString("INI", "name", QString::fromUtf8("\u20ac caf\u00e9 \u4e2d")));
  // A character outside the code page is written as '?' and reads back as '?', not as the
  // original.
  EXPECT_EQ(contents(), QByteArray("[INI]\r\nname=\x80 caf\xe9 ?\r\n"));
  EXPECT_EQ(ini.readString("INI", "name", "", 100), QString::fromUtf8("\u20ac caf\u00e9 ?"));
}

TEST_F(ProfileFileTest, WriteFailsWhenTheFolderIsMissing) {
  // QSaveFile cannot open a file in a missing folder, so the write answers false.
  EXPECT_FALSE(ProfileFile(dir_.filePath("no/such/folder.ini")).writeString("INI", "k", "v"));
}

TEST_F(ProfileFileTest, SectionReadSkipsCommentsAndStopsAtTheBuffer) {
  write("[Controls]\r\n1=10,20\r\n\r\n; note\r\n2=30,40\r\n3=50,60\r\n[Other]\r\n4=0,0\r\n");
  const ProfileFile ini(path());
  // Blank and ';' lines are left out, and the section name ignores case.
  EXPECT_EQ(ini.readSection("controls", 10000), QStringList({"1=10,20", "2=30,40", "3=50,60"}));
  // 8 + 8 + the final terminator fit in 17; the third line does not.
  EXPECT_EQ(ini.readSection("Controls", 17), QStringList({"1=10,20", "2=30,40"}));
  EXPECT_TRUE(ini.readSection("Missing", 10000).isEmpty());
}

}  // namespace
