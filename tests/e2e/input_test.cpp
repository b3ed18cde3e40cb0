#include <gtest/gtest.h>

#include "e2e/engine_run.h"

namespace {

using Lines = std::vector<std::string>;

TEST(EngineInput, KeysClicksWheelAndDragReachTheCurrentStageAsInputCodes) {
  e2e::GameFolder game;
  e2e::EngineResult result = game.Run({}, {
                                              "wait 300",
                                              "key 13",        // Enter
                                              "key 27",        // Escape
                                              "keydown 17",    // Ctrl held: repeats arrive
                                              "repeat 17",
                                              "keyup 17",
                                              "keydown 17",    // Ctrl let go while Alt is held:
                                              "keydown 18",    // its press ends all the same
                                              "keyup 17",
                                              "keyup 18",
                                              "key 39",        // right arrow
                                              "key 112",       // F1
                                              "click 640 360",
                                              "rclick 10 700",
                                              "mclick 10 10",  // the middle button gives nothing
                                              "wheel 1",
                                              "wheel -2",
                                              "wheel 0",
                                              "wheel 0.3",     // smooth scrolling: a fraction
                                              "wheel -0.3",
                                              "move 100 100",  // no button: a release, no code
                                              "down 100 100",
                                              "drag 150 120",
                                              "up 150 120",
                                              "wait 200",
                                              "close",
                                          });
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(e2e::LinesStartingWith(result.trace, "input "),
            (Lines{"input 0 13", "input 0 27", "input 0 17", "input 0 17", "input 0 17", "input 0 39",
                   "input 0 112", "input 0 1", "input 0 2", "input 0 275", "input 0 276", "input 0 276",
                   "input 0 275", "input 0 276", "input 0 1", "input 0 277"}));
  // Each key and button release reaches the stage as a release (Alt's own gives none).
  EXPECT_EQ(e2e::LinesStartingWith(result.trace, "release ").size(), 10u);
  EXPECT_EQ(result.trace.back(), "destroy");
}

}  // namespace
