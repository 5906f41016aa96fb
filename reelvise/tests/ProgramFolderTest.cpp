// Where an installed, a built and a relocated Reelvise read their shipped
// files and write config.ini.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "core/ProgramFolder.h"

namespace {

struct FolderCase {
  const char* name;
  const char* home;  // $REELVISE_HOME
  bool installedDataExists;
  const char* shipped;  // relative to the fixture's root
  const char* settings;
};

class ProgramFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolderTest, ShippedFilesAndSettings) {
  const FolderCase& c = GetParam();
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  const QString r = root.path();
  ASSERT_TRUE(QDir().mkpath(r + "/prefix/bin"));
  if (c.installedDataExists) {
    ASSERT_TRUE(QDir().mkpath(r + "/prefix/share/reelvise"));
  }

  const QString home = *c.home ? r + '/' + c.home : QString();
  const reelvise::ProgramFolders folders = reelvise::resolveProgramFolders(
      home, r + "/prefix/bin", QDir::cleanPath(r + "/prefix/bin/../share/reelvise"),
      r + "/config/");

  EXPECT_EQ(folders.shipped, r + '/' + c.shipped);
  EXPECT_EQ(folders.settings, r + '/' + c.settings);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramFolderTest,
    ::testing::Values(
        // The install tree is read-only: config.ini goes to the user's folder.
        FolderCase{"Installed", "", true, "prefix/share/reelvise", "config/Reelvise"},
        // A build tree or an unpacked folder keeps everything beside the program.
        FolderCase{"BesideTheProgram", "", false, "prefix/bin", "prefix/bin"},
        // A set home wins over an install tree, trailing separators dropped.
        FolderCase{"HomeWins", "portable//", true, "portable", "portable"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
