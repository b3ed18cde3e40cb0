// The developer windows in whole-program runs: which modes open them, where they open and
// how their places are written, the flag window's SET read by the script, JUMP, and the
// reload for scenario writers.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/engine_run.h"
#include "support/cp932.h"

namespace {

// The game window is centred on the 1920 x 1080 desktop of a run without a screen.
constexpr char kGameWindowLines[] = "\r\nWINDDW:320\r\nWINDDW:180";

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Types a line number into the running-scenario window and presses JUMP.
std::vector<std::string> JumpTo(int line) {
  return {"devclick scenario 40001", "wait 150", "devtype scenario " + std::to_string(line), "wait 150",
          "devclick scenario 40000", "wait 300"};
}

// Compiles the folder's sources (developer mode 2 compiles and ends).
void Compile(e2e::GameFolder& game) { EXPECT_EQ(game.Run({"2"}, {}).exitCode, 0); }

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(DeveloperWindows, ModeEightOpensAllThreeAndNormalPlayNone) {
  e2e::GameFolder game;
  e2e::EngineResult developer = game.Run({"8"}, {"wait 500", "close"});
  EXPECT_EQ(developer.exitCode, 0) << developer.standardError;
  EXPECT_EQ(e2e::LinesStartingWith(developer.trace, "devwindow "),
            (std::vector<std::string>{"devwindow flag 10 10", "devwindow scenario 800 10", "devwindow texture 800 10"}));
  // Closing the game closes the windows first, in the order they opened.
  EXPECT_EQ(game.Read("DebugWindowSetting.ini"),
            std::string("\r\nFLAGDW:10\r\nFLAGDW:10\r\nSCENDW:800\r\nSCENDW:10\r\nTEXEDW:800\r\nTEXEDW:10") +
                kGameWindowLines);

  struct Mode {
    const char* argument;
    std::vector<std::string> opened;
  };
  const Mode modes[] = {{"0", {}},
                        {"1", {"devwindow flag 10 10"}},
                        {"5", {"devwindow scenario 800 10"}},
                        {"6", {"devwindow flag 10 10", "devwindow scenario 800 10"}},
                        {"7", {"devwindow texture 800 10"}}};
  for (const Mode& mode : modes) {
    e2e::GameFolder other;
    e2e::EngineResult result = other.Run({mode.argument}, {"wait 300", "close"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(e2e::LinesStartingWith(result.trace, "devwindow "), mode.opened) << "mode " << mode.argument;
  }
}

TEST(DeveloperWindows, PlacesAreWrittenInClosingOrderAndRestoredAtTheNextStart) {
  e2e::GameFolder game;
  // Escape (the Cancel command) closes the scenario window, OK the texture list, the window
  // manager the flag window.
  e2e::EngineResult first = game.Run({"8"}, {"wait 500", "devescape scenario", "wait 200", "devclick texture 1",
                                             "wait 200", "devclose flag", "wait 200", "close"});
  EXPECT_EQ(first.exitCode, 0) << first.standardError;
  EXPECT_EQ(e2e::LinesStartingWith(first.trace, "devclose "),
            (std::vector<std::string>{"devclose scenario", "devclose texture", "devclose flag"}));
  EXPECT_EQ(game.Read("DebugWindowSetting.ini"),
            std::string("\r\nSCENDW:800\r\nSCENDW:10\r\nTEXEDW:800\r\nTEXEDW:10\r\nFLAGDW:10\r\nFLAGDW:10") +
                kGameWindowLines);

  game.Write("DebugWindowSetting.ini",
             "TEXEDW:40\r\nTEXEDW:400\r\nFLAGDW:50\r\nFLAGDW:60\r\nSCENDW:900\r\nSCENDW:70\r\n");
  e2e::EngineResult second = game.Run({"8"}, {"wait 500", "close"});
  EXPECT_EQ(e2e::LinesStartingWith(second.trace, "devwindow "),
            (std::vector<std::string>{"devwindow flag 50 60", "devwindow scenario 900 70", "devwindow texture 40 400"}));
}

TEST(DeveloperWindows, DamagedPositionFilesGiveTheDefaultPlaces) {
  const std::string files[] = {
      "FLAG\r\nSCEN\r\nTEXEDW",                                      // lines shorter than the keys
      std::string(3000, 'F') + "FLAGDW:",                            // one long line, no number
      "FLAGDW:1x\r\nFLAGDW:\r\nSCENDW:--3\r\nTEXEDW:99999999\r\n",   // numbers that are not numbers
      std::string("\0\xff\r\nSCENDW", 8),                            // binary, cut short
  };
  for (const std::string& file : files) {
    e2e::GameFolder game;
    game.Write("DebugWindowSetting.ini", file);
    e2e::EngineResult result = game.Run({"8"}, {"wait 400", "close"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(e2e::LinesStartingWith(result.trace, "devwindow "),
              (std::vector<std::string>{"devwindow flag 10 10", "devwindow scenario 800 10",
                                        "devwindow texture 800 10"}))
        << file.substr(0, 30);
  }
}

// Line 2 branches on g3; a SET of g3 in the flag window before the JUMP decides the branch.
TEST(DeveloperWindows, ASetInTheFlagWindowIsReadByTheScriptAfterAJump) {
  const std::string source = testsupport::Sjis("KeyWait\r\nif g3 = 7\r\n「はい」\r\nendif\r\n「いいえ」\r\n");
  const std::string yes = "scenario " + testsupport::Sjis("3 「はい」");
  const std::string no = "scenario " + testsupport::Sjis("5 「いいえ」");
  // The global half is shown, the value of g3 (column 0, row 3 of the global page) clicked,
  // 7 typed over the selected value and SET pressed.
  const std::vector<std::string> setG3 = {"devclick flag 1205", "wait 200", "devclickat flag 58 259", "wait 200",
                                          "devtype flag 7",     "wait 200", "devclick flag 1211",     "wait 200"};
  struct Case {
    bool set;
    std::string shown, notShown;
  };
  const Case cases[] = {{true, yes, no}, {false, no, yes}};
  for (const Case& c : cases) {
    e2e::GameFolder game;
    game.Write("orvo_sce.txt", source);
    Compile(game);
    e2e::EngineResult result =
        game.Run({"8"}, Join({{"wait 300"}, c.set ? setG3 : std::vector<std::string>{}, JumpTo(2), {"close"}}));
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(Holds(result.trace, "flagset g3 7"), c.set);
    EXPECT_TRUE(Holds(result.trace, "jump 2"));
    EXPECT_TRUE(Holds(result.trace, c.shown)) << "set " << c.set;
    EXPECT_FALSE(Holds(result.trace, c.notShown)) << "set " << c.set;
  }
}

TEST(DeveloperWindows, ReloadContinuesAtTheSameLineWithTheEditedTextOrShowsTheLog) {
  e2e::GameFolder game;
  game.Write("orvo_sce.txt", testsupport::Sjis("KeyWait\r\n「まえ」\r\nKeyWait\r\n"));
  Compile(game);
  pid_t engine = game.Start({"5"}, Join({{"wait 300"}, JumpTo(2)}));
  ASSERT_TRUE(game.WaitForTraceLine("scenario " + testsupport::Sjis("2 「まえ」")));

  game.Write("orvo_sce.txt", testsupport::Sjis("KeyWait\r\n「あと」\r\nKeyWait\r\n"));
  EXPECT_TRUE(game.WaitForTraceLine("reload 2"));
  EXPECT_TRUE(game.WaitForTraceLine("scenario " + testsupport::Sjis("2 「あと」")));

  game.Write("orvo_sce.txt", testsupport::Sjis("KeyWait\r\nif f1 = 1\r\n「あと」\r\n"));
  std::string logLine = testsupport::Sjis("「endif」が存在しないため、「if」の終了が判別できません。") + "(Line:2)";
  EXPECT_TRUE(game.WaitForTraceLine("reload failed " + logLine));

  kill(engine, SIGTERM);
  e2e::EngineResult result = game.Wait(engine);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.trace.back(), "destroy") << "the game ran on after the failed reload";
}

TEST(DeveloperWindows, NormalPlayWatchesNoSource) {
  e2e::GameFolder game;
  std::string compiled = game.Read("orvo_sce.dat");
  pid_t engine = game.Start({}, {});
  ASSERT_TRUE(game.WaitForTraceLine("running"));
  game.Write("orvo_sce.txt", "KeyWait\r\nKeyWait\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  kill(engine, SIGTERM);
  e2e::EngineResult result = game.Wait(engine);
  EXPECT_EQ(result.trace, (std::vector<std::string>{"running", "destroy"}));
  EXPECT_EQ(game.Read("orvo_sce.dat"), compiled) << "nothing was compiled";
}

}  // namespace
