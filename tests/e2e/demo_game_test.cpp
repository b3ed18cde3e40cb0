// The demo game as ./play makes it: the game-making step in a fresh folder, then the game
// started there headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/engine_run.h"

namespace {

std::string BinaryFolder() { return std::filesystem::path(MIRAVELL_PROGRAM).parent_path().string(); }

TEST(DemoGame, MadeLikePlayDoesItCompilesCleanlyAndRuns) {
  e2e::GameFolder game;
  std::string make = "bash '" MIRAVELL_SOURCE_DIR "/tools/make-demo' '" + game.Path() + "' '" + BinaryFolder() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  EXPECT_TRUE(std::filesystem::exists(game.File("orvo_sce.dat")));
  EXPECT_FALSE(std::filesystem::exists(game.File("compile.log"))) << game.Read("compile.log");

  e2e::EngineResult result = game.Run({}, {"wait 1000", "click 640 600", "wait 500", "close"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  ASSERT_FALSE(result.trace.empty()) << result.standardError;
  EXPECT_EQ(result.trace.front(), "running");
  EXPECT_EQ(result.standardError, "");
}

TEST(DemoGame, AStartWithoutACompiledScriptSaysWhyItEnds) {
  e2e::GameFolder game;
  std::filesystem::remove(game.File("orvo_sce.dat"));
  e2e::EngineResult result = game.Run({}, {});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.standardError.find("orvo_sce.dat is missing"), std::string::npos) << result.standardError;
  EXPECT_NE(result.standardError.find("miravell-compile"), std::string::npos) << result.standardError;

  game.Write("orvo_sce.dat", std::string(64, 'x'));
  result = game.Run({}, {});
  EXPECT_NE(result.standardError.find("orvo_sce.dat is damaged"), std::string::npos) << result.standardError;
}

}  // namespace
