#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

using testsupport::TempDir;

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOneWholeLeavingNoTemporary) {
  TempDir dir;
  std::string path = platform::EnginePath(dir.File("save.dat"));
  ASSERT_TRUE(platform::ReplaceFile(path, "first", 5));
  EXPECT_EQ(TempDir::Read(dir.File("save.dat")), "first");
  ASSERT_TRUE(platform::ReplaceFile(path, "2nd", 3));
  EXPECT_EQ(TempDir::Read(dir.File("save.dat")), "2nd");
  ASSERT_TRUE(platform::ReplaceFile(path, "", 0));
  EXPECT_EQ(TempDir::Read(dir.File("save.dat")), "");
  EXPECT_FALSE(std::filesystem::exists(dir.File("save.dat.tmp")));
}

TEST(ReplaceFile, AFailedReplaceLeavesTheOldContentAndNoTemporary) {
  TempDir dir;
  // A folder of that name cannot be replaced by a file: the rename fails.
  std::filesystem::create_directory(dir.File("taken"));
  dir.Write("taken/inside.txt", "kept");
  EXPECT_FALSE(platform::ReplaceFile(platform::EnginePath(dir.File("taken")), "new", 3));
  EXPECT_EQ(TempDir::Read(dir.File("taken/inside.txt")), "kept");
  EXPECT_FALSE(std::filesystem::exists(dir.File("taken.tmp")));
  // A folder that does not exist: nothing is made.
  EXPECT_FALSE(platform::ReplaceFile(platform::EnginePath(dir.File("missing/x.dat")), "new", 3));
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}
