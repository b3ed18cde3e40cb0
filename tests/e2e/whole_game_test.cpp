// The demo played from the logo to its ending and back to the title, as a reader plays it.
// The first run reads every line (pressing Ctrl, which advances), visits the save, load,
// config, sound settings and backlog screens from the first message, takes the first choice
// and the lake on the map. The second run skips what the first read, takes the other choice
// and the hill. Nothing may be missing on the way: the compile log stays empty, no message box
// is shown (headless, they go to standard error), and both runs end with exit code 0. The
// running-scenario window (developer mode 5) traces each line the script reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MOStage.h"
#include "e2e/engine_run.h"
#include "support/cp932.h"

namespace {

constexpr int kCtrl = 17, kEnter = 13, kEscape = 27, kDown = 40, kUp = 38;

std::string Until(const std::string& what, int value) { return "until " + what + " " + std::to_string(value); }
// Waits while pressing Ctrl, which advances the messages as a reader pressing on would.
std::string UntilPressingOn(const std::string& what, int value) { return Until(what, value) + " " + std::to_string(kCtrl); }
std::string Key(int key) { return "key " + std::to_string(key); }

// From the title to the first message of a new game.
std::vector<std::string> ToTheFirstMessage() {
  std::vector<std::string> lines = e2e::ToTheTitle();
  lines.insert(lines.end(), {Until("state", kStateTitle), "move 250 40", "wait 100", "click 250 40",
                             Until("state", kStatePlay), Until("substate", kSubStateMessageWait)});
  return lines;
}

// Opens a screen from the play screen with its key, waits until it takes input, leaves it with
// Escape and waits for the message again.
void VisitScreen(std::vector<std::string>& lines, int key, int state, int activeMode,
                 const std::vector<std::string>& whileThere = {}) {
  lines.insert(lines.end(), {Key(key), Until("state", state), Until("mode", activeMode), "wait 200"});
  lines.insert(lines.end(), whileThere.begin(), whileThere.end());
  lines.insert(lines.end(), {Key(kEscape), Until("state", kStatePlay), Until("substate", kSubStateMessageWait)});
}

// From the map (reached by pressing on) a click on a place, then on to the ending, which
// returns to the title.
void PickPlaceAndPlayToTheEnd(std::vector<std::string>& lines, int x, int y) {
  lines.insert(lines.end(), {UntilPressingOn("state", kStateMap), Until("mode", 2), "move " + std::to_string(x) + " " + std::to_string(y),
                             "wait 200", "click " + std::to_string(x) + " " + std::to_string(y), Until("state", kStatePlay),
                             UntilPressingOn("state", kStateTitle), "wait 500", "close"});
}

bool Holds(const std::vector<std::string>& trace, const std::string& text) {
  return std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
    return line.rfind("scenario ", 0) == 0 && line.find(text) != std::string::npos;
  });
}

// What every whole run must show: it ended by itself at the title, nothing was missing and no
// wait gave up.
void ExpectCleanRun(const e2e::EngineResult& result) {
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, "") << "a message box (a missing picture, sound or motion)";
  for (const std::string& line : result.trace) EXPECT_EQ(line.rfind("automation gave up", 0), std::string::npos) << line;
  EXPECT_TRUE(Holds(result.trace, "Program 0 0")) << "the ending was reached";
}

TEST(WholeGame, TheDemoPlaysToItsEndingTwiceThroughEveryScreenAndBothChoices) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  EXPECT_FALSE(std::filesystem::exists(game.File("compile.log"))) << game.Read("compile.log");
  const std::string hillChoice = testsupport::Sjis("風の強い丘の上へ向かいました。");
  const std::string riverChoice = testsupport::Sjis("静かな川のほとりへ向かいました。");
  const std::string atTheLake = testsupport::Sjis("北の湖に着きました。");
  const std::string atTheHill = testsupport::Sjis("丘の上に着きました。");

  // First run: every screen once, then the first choice and the lake (place 5).
  std::vector<std::string> first = ToTheFirstMessage();
  VisitScreen(first, 'S', kStateSave, 1, {"move 200 99", "wait 200", "click 200 99", "wait 1500"});  // saves in slot 1
  VisitScreen(first, 'L', kStateLoad, 1);
  VisitScreen(first, 'C', kStateConfig, 2);
  VisitScreen(first, 'V', kStateSound, 3);
  first.insert(first.end(), {Key(kUp), Until("mode", kPlayModeBacklog), "wait 300", Key(kEscape),
                             Until("substate", kSubStateMessageWait), UntilPressingOn("substate", kSubStateChoice),
                             "wait 300", Key(kDown), "wait 200", Key(kEnter)});
  PickPlaceAndPlayToTheEnd(first, 623, 257);
  pid_t engine = game.Start({"5"}, first);
  e2e::EngineResult run = game.Wait(engine, "trace.txt", 400);
  ExpectCleanRun(run);
  EXPECT_TRUE(Holds(run.trace, hillChoice));
  EXPECT_FALSE(Holds(run.trace, riverChoice));
  EXPECT_TRUE(Holds(run.trace, atTheLake));
  for (const char* visit : {"input 7 1", "input 11 27", "input 15 27", "input 19 27"})
    EXPECT_NE(std::find(run.trace.begin(), run.trace.end(), visit), run.trace.end()) << visit;

  // Second run: skip mode passes every line the first run read and stops at the choice by
  // itself (the choice's sub-state after a skip); the second choice, then the hill (place 0).
  std::vector<std::string> second = ToTheFirstMessage();
  second.insert(second.end(), {Key('P'), Until("substate", kSubStateChoiceAfterSkip), "wait 300",
                               Key(kUp), "wait 200", Key(kEnter)});  // up from no focus: the last choice
  PickPlaceAndPlayToTheEnd(second, 359, 540);
  engine = game.Start({"5"}, second, {}, "trace2.txt");
  run = game.Wait(engine, "trace2.txt", 400);
  ExpectCleanRun(run);
  // (Seeking the second case passes the first case's lines, which the window shows without
  // running them; the first run's pick never reaches the second case's lines.)
  EXPECT_TRUE(Holds(run.trace, riverChoice));
  EXPECT_TRUE(Holds(run.trace, atTheHill));
  // Nothing but the skip key was pressed from the first message to the choice.
  auto skip = std::find(run.trace.begin(), run.trace.end(), "input 6 80");
  ASSERT_NE(skip, run.trace.end());
  auto next = std::find_if(skip + 1, run.trace.end(), [](const std::string& line) { return line.rfind("input ", 0) == 0; });
  ASSERT_NE(next, run.trace.end());
  EXPECT_EQ(*next, "input 6 38") << "the choice's first key";
}

}  // namespace
