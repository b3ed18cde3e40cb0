// The resources of a real game folder: picture folder and pack, voice folder and voice pack,
// the system parts of the definitions source.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/GFileMem.h"
#include "base/GFilePack.h"
#include "platform/files.h"
#include "script/ScriptResources.h"
#include "script/compile_support.h"
#include "support/temp_dir.h"

namespace {

void WritePack(const std::string& hostPath, const std::vector<std::string>& names) {
  GFilePack pack;
  ASSERT_EQ(pack.BeginBuild(static_cast<uint32_t>(names.size())), 0);
  for (const std::string& name : names) {
    GFileMem contents;
    contents.Allocate(1);
    contents.GetBuffer()[0] = 'x';
    ASSERT_EQ(pack.AddMemory(name.c_str(), contents), 0);
  }
  ASSERT_EQ(pack.WriteAll(platform::EnginePath(hostPath).c_str()), 0);
}

TEST(FolderResources, ChecksAndReportsOverAGameFolder) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.File("cg"));
  std::filesystem::create_directories(dir.File("voice"));
  dir.Write("cg/BG01.png", "x");
  dir.Write("cg/chara.psb", "x");
  dir.Write("cg/pFrame.png", "x");
  // The pack file is only listed: its names come from whoever holds the pack open.
  WritePack(dir.File("cg/psbpack.dat"), {"stale.psb"});
  dir.Write("voice/se01.wav", "x");
  // Each voice has its lip-sync table beside it under the same name: a name is reported once.
  WritePack(dir.File("voice/orvo_wave.pck"), {"w0000001.ogg", "w0000001.csv", "w0000002.ogg", "w0000002.csv"});
  dir.Write("game_define.txt", "SystemParts list { pFrame }\r\n");
  auto resources = script::MakeFolderResources(platform::EnginePath(dir.Path()) + "\\",
                                               [] { return std::vector<std::string>{"packed.psb"}; });

  auto c = scripttest::CompileUtf8(
      "CompileLevel 4\r\nCF bg01\r\nCF packed.psb\r\nCF missing\r\nSEP 1 se01\r\nw0000001「あ」", resources.get());
  ASSERT_TRUE(c.ok);
  std::vector<std::string> expected = {
      "画像ファイル「missing」は存在しません。(Line:4)",
      "画像ファイル「chara.psb」は、スクリプト内で使用されていません。",
      "音ファイル「w0000002」は、スクリプト内で使用されていません。",
  };
  EXPECT_EQ(c.log, expected);
}

}  // namespace

// A picture named by the script is looked up only inside the game folder: a file beside the
// folder is not found through "..", an absolute path or a drive prefix.
TEST(FolderResources, PicturesOutsideTheGameFolderAreNotFound) {
  testsupport::TempDir dir;
  dir.Write("game/cg/bg01.png", "x");
  dir.Write("beside.png", "x");
  auto resources = script::MakeFolderResources(platform::EnginePath(dir.File("game")) + "\\",
                                               [] { return std::vector<std::string>{}; });
  EXPECT_TRUE(resources->PictureExists("bg01"));
  const std::string names[] = {"..\\..\\beside", "../../beside", platform::EnginePath(dir.File("beside")),
                               "Z:\\beside"};
  for (const std::string& name : names)
    EXPECT_FALSE(resources->PictureExists(name)) << name;
}
