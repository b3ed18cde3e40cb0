/*
 * Starts the engine as a separate process and judges each start by its exit code, its trace lines
 * and its standard error. Game folders are made per test, and the traces are compared whole where
 * the exact course matters, so an extra trace line fails those tests.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "e2e/engine_run.h"

namespace {

TEST(EngineStartup, ClosingTheWindowEndsWithExitCodeZero) {
  e2e::GameFolder game;
  e2e::EngineResult result = game.Run({}, {"wait 500", "close"});
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.trace, (std::vector<std::string>{"running", "destroy"}));
  EXPECT_FALSE(std::filesystem::exists(game.File("DebugWindowSetting.ini")))
      << "only developer mode writes the window position";
}

TEST(EngineStartup, SecondStartInTheSameFolderEndsAtOnceAndTerminationIsACloseRequest) {
  e2e::GameFolder game;
  pid_t first = game.Start({}, {});
  // The second start must not come before this line, or it could win the folder itself.
  ASSERT_TRUE(game.WaitForTraceLine("running"));
  // A trace file of its own keeps the second run's line out of the first run's trace, which is
  // compared whole below.
  e2e::EngineResult second = game.Wait(game.Start({}, {}, {}, "second.txt"), "second.txt");
  EXPECT_EQ(second.exitCode, 0) << second.standardError;
  EXPECT_EQ(second.trace, (std::vector<std::string>{"already running"}));

  kill(first, SIGTERM);
  e2e::EngineResult result = game.Wait(first);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.trace, (std::vector<std::string>{"running", "destroy"}));

  // Another folder is another game: it starts even while this one runs.
  e2e::GameFolder other;
  // Start returns while the engine runs, so the other folder's run can overlap with it; Run would
  // wait for its end.
  pid_t third = game.Start({}, {"wait 300", "close"});
  EXPECT_EQ(other.Run({}, {"wait 300", "close"}).exitCode, 0);
  EXPECT_EQ(game.Wait(third).exitCode, 0);
}

TEST(EngineStartup, WithoutADisplayItEndsWithAClearMessage) {
  e2e::GameFolder game;
  e2e::EngineResult result = game.Run({}, {}, {"SDL_VIDEODRIVER=no-such-driver"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.standardError.find("no display"), std::string::npos) << result.standardError;
}

TEST(EngineStartup, WithoutOpenGL33ItTellsThePlayerAndEndsWithZero) {
  e2e::GameFolder game;
  // Mesa then offers only OpenGL 3.0, so no 3.3 core context can be made.
  e2e::EngineResult result = game.Run({}, {}, {"MESA_GL_VERSION_OVERRIDE=3.0"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.standardError.find("OpenGL 3.3"), std::string::npos) << result.standardError;
  // The run ended before tracing that it was running.
  EXPECT_TRUE(e2e::LinesStartingWith(result.trace, "running").empty());
}

}  // namespace
