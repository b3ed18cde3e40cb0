// miravell-compile run on a game folder, as scenario writers run it in their CI.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

// The tool is looked for beside the running test binary, which the link in /proc names, so the
// working directory does not matter.
std::string ToolPath() {
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "miravell-compile").string();
}

// Runs the tool on the folder; returns its exit status and puts its standard error in err.
int RunTool(const testsupport::TempDir& dir, std::string* err) {
  std::string errFile = dir.File("stderr.txt");
  // The quotes keep paths with blanks in one piece when the shell splits the command.
  std::string command = "'" + ToolPath() + "' '" + dir.Path() + "' 2>'" + errFile + "'";
  int status = std::system(command.c_str());
  *err = testsupport::TempDir::Read(errFile);
  // A tool that was ended by a signal has no exit status; -1 keeps it apart from the 0 and 1 the
  // tests expect.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CompileTool, BrokenSourcePrintsTheLogAndFails) {
  testsupport::TempDir dir;
  dir.Write("orvo_sce.txt", testsupport::Sjis("KeyWait\r\nSelect\r\ncase a\r\n"));
  std::string err;
  EXPECT_EQ(RunTool(dir, &err), 1);
  // The reported line is 2, where the select opens, and not the end of the source where its
  // endselect is found to be lacking.
  EXPECT_NE(err.find("「endselect」が存在しないため、「select」の終了が判別できません。(Line:2)"), std::string::npos)
      << err;
  EXPECT_FALSE(testsupport::TempDir::Read(dir.File("compile.log")).empty());
  EXPECT_TRUE(testsupport::TempDir::Read(dir.File("orvo_sce.dat")).empty());
}

TEST(CompileTool, GoodSourceWritesTheCompiledFiles) {
  testsupport::TempDir dir;
  std::filesystem::create_directory(dir.File("cg"));
  dir.Write("orvo_sce.txt", testsupport::Sjis("「はい」\r\nEMT 0 smile 10\r\n"));
  // The scenario's EMT line names the pattern smile, which is defined here. An end entry alone is
  // enough to make the pattern complete.
  dir.Write("orvo_define.txt", "EmotePatSet 1 smile { \"\" \"\" }\r\n");
  std::string err;
  EXPECT_EQ(RunTool(dir, &err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_FALSE(testsupport::TempDir::Read(dir.File("orvo_sce.dat")).empty());
  EXPECT_FALSE(testsupport::TempDir::Read(dir.File("orvo_define.dat")).empty());
  EXPECT_FALSE(testsupport::TempDir::Read(dir.File("modebug.bin")).empty());
  EXPECT_TRUE(testsupport::TempDir::Read(dir.File("compile.log")).empty());
}

}  // namespace
