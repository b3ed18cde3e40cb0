/*
 * Checks the file and folder queries, deletion, listing and the name check against real temporary
 * folders. Each disk test builds its files through host paths, converts the folder with EnginePath
 * and then appends backslash names, often in another letter case, as the engine would. Results are
 * confirmed through std::filesystem or by reading the file back, so a wrong answer from the
 * platform layer cannot hide itself. The name check at the end works on strings and needs no
 * folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

using testsupport::Sjis;
using testsupport::TempDir;

TEST(Folders, ExistsTellsFilesFromFoldersWithoutRegardToCase) {
  TempDir dir;
  dir.Write("CG/Bg01.png", "x");
  // A named pipe exists on disk but is neither a regular file nor a folder, so FileExists has to
  // look at the type and not just at presence.
  ASSERT_EQ(0, mkfifo(dir.File("pipe").c_str(), 0644));
  std::string root = platform::EnginePath(dir.Path());
  EXPECT_TRUE(platform::FileExists(root + "\\cg\\BG01.PNG"));
  EXPECT_FALSE(platform::FileExists(root + "\\cg"));
  EXPECT_FALSE(platform::FileExists(root + "\\pipe"));
  EXPECT_FALSE(platform::FileExists(root + "\\none.png"));
  EXPECT_TRUE(platform::FolderExists(root + "\\cg"));
  EXPECT_FALSE(platform::FolderExists(root + "\\cg\\bg01.png"));
}

TEST(Folders, DeleteRemovesAFileOrALinkButNeverWhatTheLinkPointsTo) {
  TempDir game, outside;
  std::string root = platform::EnginePath(game.Path());
  game.Write("compile.log", "old");
  EXPECT_TRUE(platform::DeleteFile(root + "\\COMPILE.LOG"));
  EXPECT_FALSE(std::filesystem::exists(game.File("compile.log")));
  EXPECT_TRUE(platform::DeleteFile(root + "\\compile.log"));  // nothing there: nothing left
  std::string victim = outside.Write("victim.txt", "kept");
  // The link lies in the game folder and its target in another one, so reading the target
  // afterwards shows that only the link was removed.
  std::filesystem::create_symlink(victim, game.File("link.png"));
  EXPECT_TRUE(platform::DeleteFile(root + "\\link.png"));
  EXPECT_EQ(TempDir::Read(victim), "kept");
  std::filesystem::create_directory(game.File("cg"));
  // A folder is refused even when it is empty.
  EXPECT_FALSE(platform::DeleteFile(root + "\\cg"));
  EXPECT_TRUE(std::filesystem::is_directory(game.File("cg")));
}

TEST(Folders, ListGivesTheNamesOfTheFilesInCp932) {
  TempDir dir;
  dir.Write("a.png", "x");
  dir.Write("ソフト.png", "y");
  dir.Write("sub/inner.png", "z");
  std::vector<std::string> names;
  ASSERT_TRUE(platform::ListFolder(platform::EnginePath(dir.Path()), &names));
  // The order of a listing is not relied on, so both lists are sorted the same way before
  // comparing. The subfolder and the file inside it must not appear.
  std::sort(names.begin(), names.end());
  std::vector<std::string> expected{"a.png", Sjis("ソフト.png")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // Emptied first, so the last check shows that a failed listing adds no names.
  names.clear();
  EXPECT_FALSE(platform::ListFolder(platform::EnginePath(dir.File("missing")), &names));
  EXPECT_TRUE(names.empty());
}

// Names taken from saves and scripts stay inside the game folder.
TEST(IsNameInsideFolder, RefusesAbsolutePathsParentStepsAndDrivePrefixes) {
  struct Case {
    std::string name;
    bool inside;
  };
  // Both slashes separate components, and a component is a parent step only if it is exactly two
  // dots. Such steps are refused, not resolved: "cg\\.." is rejected although it would end in the
  // folder itself. A colon is refused wherever these rows have one, and an empty name counts as
  // inside.
  const Case cases[] = {
      {"bg01", true},
      {"cg\\bg01.png", true},
      {"chara/a.psb", true},
      {"..x", true},            // a name that starts with dots, not a step up
      {"a..\\b", true},
      {Sjis("ソ") + "..", true},  // the trail byte of "ソ" is 0x5C, not a separator
      {"", true},
      {"..", false},
      {"..\\orvo_system.dat", false},
      {"cg\\..\\..\\etc\\passwd", false},
      {"cg/../../x", false},
      {"cg\\..", false},
      {"\\etc\\passwd", false},
      {"/etc/passwd", false},
      {"C:\\Windows\\x.png", false},
      {"c:x.png", false},
      {"name:stream", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.inside, platform::IsNameInsideFolder(c.name)) << c.name;
}
