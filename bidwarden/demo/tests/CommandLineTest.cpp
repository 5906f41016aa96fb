#include <gtest/gtest.h>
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
  } cases[] = {
      {{"BidWarden"}, false, false, false},
      {{"BidWarden", "--demo"}, true, false, false},
      {{"BidWarden", "-h"}, false, true, false},
      {{"BidWarden", "--version", "--help"}, false, true, true},
      {{"BidWarden", "-platform", "offscreen", "--demo"}, true, false, false},
      {{"BidWarden", "--no-such-option", "--demo"}, true, false, false},
      {{"BidWarden", "-hd"}, false, false, false},  // no bundle of letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.demo, c.demo);
    EXPECT_EQ(line.help, c.help);
    EXPECT_EQ(line.version, c.version);
  }
}

std::string answered(const CommandLine& line, std::optional<int>* code) {
  std::FILE* out = std::tmpfile();
  *code = answerInformationOptions(line, out);
  std::rewind(out);
  std::string text;
  for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) text += static_cast<char>(c);
  std::fclose(out);
  return text;
}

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
