/*
 * Replaces files in temporary folders, then checks the content, the folder's listing and the
 * failure text. Listing the folder shows what reading the file cannot: a temporary left behind by
 * a success or a failure. The last failure is kept between calls, so tests that read it clear it
 * before the write. ReplaceFile takes engine paths, while ReplaceHostFile takes the host path as
 * it stands.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/full_disk.h"
#include "support/temp_dir.h"

using testsupport::TempDir;

namespace {

// Sorted, because a directory iterator gives its entries in no fixed order. Dot files are listed
// too, so a hidden temporary would show up.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The mask drops the file type bits, leaving the permissions with setuid, setgid and sticky. A
// path that cannot be read gives 0, which matches none of the modes expected below.
mode_t Permissions(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

}  // namespace

TEST(ReplaceFile, WritesANewFileAndReplacesAnOldOneWholeLeavingNoTemporary) {
  TempDir dir;
  std::string path = platform::EnginePath(dir.File("save.dat"));
  ASSERT_TRUE(platform::ReplaceFile(path, "first", 5));
  EXPECT_EQ(TempDir::Read(dir.File("save.dat")), "first");
  // Shorter than the text before it: writing over the old bytes without cutting the file would
  // leave "2ndst".
  ASSERT_TRUE(platform::ReplaceFile(path, "2nd", 3));
  EXPECT_EQ(TempDir::Read(dir.File("save.dat")), "2nd");
  ASSERT_TRUE(platform::ReplaceFile(path, "", 0));
  EXPECT_EQ(TempDir::Read(dir.File("save.dat")), "");
  // Also shows that the empty write left an empty file and did not remove it.
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"save.dat"});
}

TEST(ReplaceFile, AFailedReplaceLeavesTheOldContentAndNoTemporary) {
  TempDir dir;
  // A folder of that name cannot be replaced by a file: the rename fails.
  std::filesystem::create_directory(dir.File("taken"));
  dir.Write("taken/inside.txt", "kept");
  platform::ClearWriteFailure();
  EXPECT_FALSE(platform::ReplaceFile(platform::EnginePath(dir.File("taken")), "new", 3));
  EXPECT_EQ(TempDir::Read(dir.File("taken/inside.txt")), "kept");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"taken"});
  // The failure text starts with the host path, not with the engine path that was passed in.
  EXPECT_NE(platform::LastWriteFailure().find(dir.File("taken") + ": "), std::string::npos);
  // A folder that does not exist: nothing is made.
  EXPECT_FALSE(platform::ReplaceFile(platform::EnginePath(dir.File("missing/x.dat")), "new", 3));
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

// Links planted where the old code put its temporary, and at the file's own name: the write
// stays in the folder and the files the links point to are untouched.
TEST(ReplaceFile, PlantedLinksNeverRedirectTheWrite) {
  TempDir game, outside;
  std::string victim = outside.Write("victim.txt", "untouched");
  std::filesystem::create_symlink(victim, game.File("orvo_system.dat.tmp"));
  std::filesystem::create_symlink(victim, game.File("orvo_system.dat"));
  ASSERT_TRUE(platform::ReplaceFile(platform::EnginePath(game.File("orvo_system.dat")), "new", 3));
  EXPECT_EQ(TempDir::Read(victim), "untouched");
  // The link itself was replaced by a regular file; is_symlink looks at the name without following
  // it.
  EXPECT_FALSE(std::filesystem::is_symlink(game.File("orvo_system.dat")));
  EXPECT_EQ(TempDir::Read(game.File("orvo_system.dat")), "new");
}

TEST(ReplaceFile, KeepsThePermissionBitsOfTheFileItReplaces) {
  TempDir dir;
  std::string path = dir.Write("orvo_save.dat", "old");
  ASSERT_EQ(0, chmod(path.c_str(), 0600));
  ASSERT_TRUE(platform::ReplaceFile(platform::EnginePath(path), "new", 3));
  EXPECT_EQ(Permissions(path), 0600u);
  // A second mode shows that the bits come from the file being replaced, not from a fixed default.
  ASSERT_EQ(0, chmod(path.c_str(), 0640));
  ASSERT_TRUE(platform::ReplaceFile(platform::EnginePath(path), "newer", 5));
  EXPECT_EQ(Permissions(path), 0640u);
}

// A full disk: the old file stays whole and the failure names the file and the reason.
TEST(ReplaceFile, AFullDiskLeavesTheOldFileWhole) {
  TempDir dir;
  std::string path = dir.Write("orvo_sce.dat", std::string(100, 'g'));
  std::string big(5000, 'x');
  platform::ClearWriteFailure();
  {
    // The 5000 bytes pass the limit of 1000. The limit ends with this block, before the checks
    // read the files.
    testsupport::FullDisk full(1000);
    EXPECT_FALSE(platform::ReplaceFile(platform::EnginePath(path), big.data(), big.size()));
  }
  EXPECT_EQ(platform::LastWriteFailure(), path + ": File too large");
  EXPECT_EQ(TempDir::Read(path), std::string(100, 'g'));
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"orvo_sce.dat"});
}

TEST(ReplaceHostFile, TakesTheHostPathLiterally) {
  TempDir dir;
  dir.Write("Target.TXT", "kept");
  ASSERT_TRUE(platform::ReplaceHostFile(dir.File("target.txt"), "new", 3));
  EXPECT_EQ(TempDir::Read(dir.File("Target.TXT")), "kept");
  EXPECT_EQ(TempDir::Read(dir.File("target.txt")), "new");
  // The folder "a" exists so that a backslash taken as a separator would put evil.txt inside it.
  // Here the backslash is part of the file's name.
  std::filesystem::create_directory(dir.File("a"));
  ASSERT_TRUE(platform::ReplaceHostFile(dir.File("a\\evil.txt"), "x", 1));
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("a")));
  EXPECT_EQ(TempDir::Read(dir.File("a\\evil.txt")), "x");
}
