// The interpreter with a loaded game folder: seen-marks and save comments from the
// definitions, and the developer display (running-scenario rows, flag window notices,
// jump to a line) from the line records of a developer-mode load.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/files.h"
#include "script/MOSceSystem.h"
#include "script/interpreter_support.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

class LoadedGame : public ::testing::Test {
 protected:
  void Load(const std::string& source, const std::string& definitions, int32_t mode) {
    dir.Write("orvo_sce.txt", testsupport::Sjis(source));
    dir.Write("orvo_define.txt", testsupport::Sjis(definitions));
    std::string folder = platform::EnginePath(dir.Path()) + "\\";
    system.SetGameFolder(folder);
    ASSERT_TRUE(system.LoadDefinitions("orvo_define", 3));
    sce.SetGameFolder(folder);
    sce.SetDefinitions(&system);
    ASSERT_TRUE(sce.CompileScript("orvo_sce"));
    ASSERT_TRUE(sce.LoadScript("orvo_sce", mode));
    sce.SetHost(&host);
  }
  testsupport::TempDir dir;
  MOSceSystem system;
  MOSceMain sce;
  scripttest::FakeHost host;
};

TEST_F(LoadedGame, SeenMarksAndSaveCommentsFromTheDefinitions) {
  Load("Label chapter1\nFlagCg BG02\nFlagCg bg02\nFlagCg none\nFlagAnime op\nFlagDic 言葉\nKeyWait",
       "FCGNS bg01\nFCGNS bg02\nFMVNS op\nFDICNS 猫 ねこ\nFDICNS 言葉 説明\nSaveComment Chapter1 第一章\n", 0);
  sce.RunScript();
  EXPECT_EQ(host.settings->PictureSeen(1), 1) << "found without regard to case";
  EXPECT_EQ(host.settings->PictureSeen(0), 0);
  EXPECT_EQ(host.settings->MovieSeen(0), 1);
  EXPECT_EQ(host.settings->DictionarySeen(1), 1);
  EXPECT_EQ(host.live->LastDictionaryWord(), 1);
  EXPECT_EQ(host.systemSaves, 3) << "each new mark once";
  EXPECT_EQ(host.live->StatusText(), testsupport::Sjis("第一章"));
}

// The picture hook of CgFull sets the seen-mark of a picture the definitions name (once,
// writing the settings), then shows the background; CgFullBokashi sets no mark.
TEST_F(LoadedGame, CgFullSetsThePictureSeenMarkBeforeShowingTheBackground) {
  Load("CgFullBokashi bg01 1 2 3 4 5 6 7 8\nCgFull BG02\nCgFull bg02\nKeyWait", "FCGNS bg01\nFCGNS bg02\n", 0);
  sce.RunScript();
  EXPECT_EQ(host.settings->PictureSeen(0), 0);
  EXPECT_EQ(host.settings->PictureSeen(1), 1);
  EXPECT_EQ(host.systemSaves, 1);
  EXPECT_EQ(host.scene.calls,
            (std::vector<std::string>{"SetBackground bg01 0", "SetBackground BG02 0", "SetBackground bg02 0"}));
}

TEST_F(LoadedGame, DeveloperDisplayShowsTheRunningLineAndJumpsToLines) {
  Load("FlagSet f1 1\nFlagSet g2 2\nSleep 10\nFlagSet f3 3\nSleep 20\n", "", 1);
  ASSERT_TRUE(sce.DebugDisplay());
  sce.RunScript();
  ASSERT_EQ(host.rows.size(), 26u);
  EXPECT_EQ(host.rows[12], "3 Sleep 10") << "the running line is the 13th row";
  EXPECT_EQ(host.rows[11], "2 FlagSet g2 2");
  EXPECT_EQ(host.rows[10], "1 FlagSet f1 1");
  EXPECT_EQ(host.rows[9], " ");
  EXPECT_EQ(host.rows[14], "5 Sleep 20");
  EXPECT_EQ(host.flagNotices, std::vector<int32_t>({0x40 * 10000 + 1, 0x41 * 10000 + 2}));

  sce.JumpToLine(4);
  EXPECT_EQ(host.textClears, 1);
  EXPECT_EQ(host.live->LocalFlag(3), 3);
  EXPECT_EQ(host.rows[12], "5 Sleep 20");
  int32_t at = sce.Position();
  sce.JumpToLine(99);  // no such line: the run goes on from where it stands
  EXPECT_EQ(host.textClears, 2);
  EXPECT_GE(sce.Position(), at);
}

// Line records are kept for operand kind bytes as well: a jump runs only from a record
// start. Line 4 holds nothing but the constant of the FlagSet above it; line 7 starts with
// a constant and then a command.
TEST_F(LoadedGame, JumpToLineLandsOnlyOnCommands) {
  Load("FlagSet f1 1\nSleep 10\nFlagSet f2\n7\nSleep 20\nFlagSet f3\n9 Sleep 30\n", "", 1);
  sce.RunScript();
  ASSERT_EQ(host.rows[12], "2 Sleep 10");
  int32_t at = sce.Position();
  sce.JumpToLine(4);  // no command starts on it: the run goes on from where it stood
  EXPECT_EQ(host.live->LocalFlag(2), 7) << "the run went on from offset " << at;
  EXPECT_EQ(host.rows[12], "5 Sleep 20");
  sce.JumpToLine(7);
  EXPECT_EQ(host.live->LocalFlag(3), 0) << "the command of line 6 is not run";
  EXPECT_EQ(host.rows[12], "7 9 Sleep 30");
  EXPECT_EQ(host.waitEnd, host.now + 30u) << "the timed wait of line 7 ran";
}

}  // namespace
