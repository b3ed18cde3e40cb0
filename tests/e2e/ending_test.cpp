// The end of a run that lasted a while: nothing the engine did while it waited may be left
// for the ending to work through.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <thread>

#include "e2e/engine_run.h"

namespace {

TEST(EngineEnding, ACloseRequestAfterFifteenSecondsOfWaitingEndsAtOnce) {
  e2e::GameFolder game;
  pid_t engine = game.Start({}, {});
  ASSERT_TRUE(game.WaitForTraceLine("running"));
  std::this_thread::sleep_for(std::chrono::seconds(15));

  auto asked = std::chrono::steady_clock::now();
  kill(engine, SIGTERM);  // the way closing the window goes
  e2e::EngineResult result = game.Wait(engine);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();

  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.trace, (std::vector<std::string>{"running", "destroy"}));
  // A correctness bound, far above the tenth of a second it takes: an ending that grows
  // with the time run took seconds here.
  EXPECT_LT(seconds, 1.0);
}

}  // namespace
