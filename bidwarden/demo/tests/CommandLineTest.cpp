/*
 * Tests the command-line helpers directly: which options are found among unknown and Qt options,
 * the reasons given for a readable, missing, folder and locked file, and what
 * answerInformationOptions prints and returns, captured through a temporary stdio file.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include "CommandLine.h"
#include "ProjectVersion.h"

namespace bw {
namespace {

TEST(CommandLine, OptionsAreFoundAmongQtsAndUnknownOnes) {
  struct Case {
    QStringList arguments;
    bool demo, help, version;
    QString file = {};
  } cases[] = {
      {{"BidWarden"}, false, false, false},
      {{"BidWarden", "--demo"}, true, false, false},
      {{"BidWarden", "-h"}, false, true, false},
      {{"BidWarden", "--version", "--help"}, false, true, true},
      {{"BidWarden", "--no-such-option", "--demo"}, true, false, false},
      {{"BidWarden", "-hd"}, false, false, false},  // no bundle of letters
      {{"BidWarden", "Sale.dat"}, false, false, false, "Sale.dat"},
      // The value of --connection is no file; the first file is the one.
      {{"BidWarden", "--connection", "api", "A.dat", "B.dat"}, false, false, false, "A.dat"},
      {{"BidWarden", "--", "-x.dat"}, false, false, false, "-x.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.demo, c.demo);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.file, c.file);
  }
}

TEST(CommandLine, ANamedFileThatCannotBeReadSaysWhy) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString readable = folder.filePath("Auctions.dat");
  const QString locked = folder.filePath("Locked.dat");
  for (const QString& path : {readable, locked}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // Write permission alone makes Locked.dat unreadable for an ordinary user. If it still opens,
  // the process ignores permissions, and no reason is expected.
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  const bool root = QFile(locked).open(QIODevice::ReadOnly);  // reads anything
  struct Case {
    QString path, reason;
  } cases[] = {
      {readable, ""},
      {folder.filePath("Missing.dat"), "no such file"},
      {folder.path(), "it is a folder"},
      {locked, root ? "" : "it cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(unreadableFileReason(c.path), c.reason);
  }
}

// Writes the answer into a tmpfile and reads it back from the start, so the test sees exactly the
// bytes printed.
std::string answered(const CommandLine& line, std::optional<int>* code) {
  std::FILE* out = std::tmpfile();
  *code = answerInformationOptions(line, out);
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

// Asking for both prints only the version line. Help is checked by its first line, and an ordinary
// start prints nothing and gives no exit code.
TEST(CommandLine, VersionWinsOverHelpAndAStartPrintsNothing) {
  std::optional<int> code;
  EXPECT_EQ(answered({.help = true, .version = true}, &code),
            std::string("BidWarden ") + project::kVersion + "\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(answered({.help = true}, &code).rfind("usage: BidWarden [--demo]", 0), 0u);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(answered({.demo = true}, &code), "");
  EXPECT_EQ(code, std::nullopt);
}

}  // namespace
}  // namespace bw
