#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

using testsupport::TempDir;
using platform::FileAccess;

// Every way of opening: a FIFO at the name is refused at once (a blocking open would wait
// for a writer forever), and so is a folder.
TEST(OpenFile, OnlyRegularFilesOpenAndAFifoNeverBlocks) {
  TempDir dir;
  ASSERT_EQ(0, mkfifo(dir.File("orvo_save.dat").c_str(), 0644));
  std::filesystem::create_directory(dir.File("folder"));
  for (FileAccess access : {FileAccess::CreateReadWrite, FileAccess::OpenOrCreateReadWrite, FileAccess::OpenRead,
                            FileAccess::CreateWrite, FileAccess::SharedReadOpenOrCreate, FileAccess::SharedRead}) {
    for (const char* name : {"orvo_save.dat", "folder"}) {
      EXPECT_EQ(-1, platform::OpenFile(platform::EnginePath(dir.File(name)), access))
          << name << " access " << static_cast<int>(access);
    }
  }
  dir.Write("plain.dat", "abc");
  int fd = platform::OpenFile(platform::EnginePath(dir.File("plain.dat")), FileAccess::OpenRead);
  ASSERT_GE(fd, 0);
  char bytes[3];
  EXPECT_EQ(3, platform::ReadFile(fd, bytes, 3));
  platform::CloseFile(fd);
}

// Handles that create or write never follow a link at the name; readers do (the game's
// content may be linked in).
TEST(OpenFile, WritingHandlesDoNotFollowALinkAtTheName) {
  TempDir game, outside;
  std::string victim = outside.Write("victim.txt", "untouched");
  std::filesystem::create_symlink(victim, game.File("compile.log"));
  std::filesystem::create_symlink(outside.File("created.txt"), game.File("dangling.bin"));
  for (FileAccess access : {FileAccess::CreateReadWrite, FileAccess::OpenOrCreateReadWrite, FileAccess::CreateWrite,
                            FileAccess::SharedReadOpenOrCreate}) {
    platform::ClearWriteFailure();
    EXPECT_EQ(-1, platform::OpenFile(platform::EnginePath(game.File("compile.log")), access));
    EXPECT_EQ(-1, platform::OpenFile(platform::EnginePath(game.File("dangling.bin")), access));
    EXPECT_NE(platform::LastWriteFailure().find("dangling.bin: "), std::string::npos);
  }
  EXPECT_EQ(TempDir::Read(victim), "untouched");
  EXPECT_FALSE(std::filesystem::exists(outside.File("created.txt")));
  int fd = platform::OpenFile(platform::EnginePath(game.File("compile.log")), FileAccess::SharedRead);
  EXPECT_GE(fd, 0);
  platform::CloseFile(fd);
}
