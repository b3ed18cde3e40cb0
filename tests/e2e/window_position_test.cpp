#include <gtest/gtest.h>

#include "e2e/engine_run.h"

namespace {

// Developer mode 1 opens the flag window, which closes before the game window and writes its
// lines first (at its default place here).
#define FLAG_WINDOW_LINES "\r\nFLAGDW:10\r\nFLAGDW:10"
// The window is centred on the 1920 x 1080 desktop of a run without a screen.
constexpr char kCentredFile[] = FLAG_WINDOW_LINES "\r\nWINDDW:320\r\nWINDDW:180";

TEST(EngineWindowPosition, DeveloperModeWritesThePositionAndRestoresItNextTime) {
  e2e::GameFolder game;
  e2e::EngineResult first = game.Run({"1"}, {"wait 300", "close"});
  EXPECT_EQ(first.exitCode, 0) << first.standardError;
  EXPECT_EQ(game.Read("DebugWindowSetting.ini"), kCentredFile);

  game.Write("DebugWindowSetting.ini", "FLAGWND:3\r\nWINDDW:100\r\nWINDDW:50\r\n");
  e2e::EngineResult second = game.Run({"1"}, {"wait 300", "close"});
  EXPECT_EQ(second.exitCode, 0) << second.standardError;
  EXPECT_EQ(e2e::LinesStartingWith(second.trace, "window "), std::vector<std::string>{"window 100 50"});
  EXPECT_EQ(game.Read("DebugWindowSetting.ini"), FLAG_WINDOW_LINES "\r\nWINDDW:100\r\nWINDDW:50");
}

TEST(EngineWindowPosition, DamagedFilesMoveNothingOrOnlyByWellFormedLines) {
  struct Case {
    std::string file;
    std::string expectedWrite;
  };
  const Case cases[] = {
      {std::string(5000, 'W') + "WINDDW:", kCentredFile},          // one long line, no number
      {"WINDDW:12abc\r\nWINDDW:\r\n", kCentredFile},               // numbers that are not numbers
      {std::string("\0\0\xff\r", 4) + "WINDDW:-", kCentredFile},  // binary, cut short
      {"WINDDW:40\r\nsomething else\r\n", FLAG_WINDOW_LINES "\r\nWINDDW:40\r\nWINDDW:0"},  // top missing: 0
  };
  for (const Case& c : cases) {
    e2e::GameFolder game;
    game.Write("DebugWindowSetting.ini", c.file);
    e2e::EngineResult result = game.Run({"1"}, {"wait 300", "close"});
    EXPECT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(game.Read("DebugWindowSetting.ini"), c.expectedWrite) << "file " << c.file.substr(0, 40);
  }
}

}  // namespace
