// The demo's first scene as a player sees it: the first message is written letter by letter
// into the message window (read from pictures saved while it appears), and the in-game yes/no
// box answers clicks on its buttons: No keeps the game, Yes returns to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"

namespace {

using e2e::Differences;
using e2e::LitTextPixels;

TEST(FirstScene, TheMessageAppearsLetterByLetterAndTheYesNoBoxAnswersClicks) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  // A slow text speed: a letter every 195 ms, so the pictures catch the message half written.
  ASSERT_TRUE(e2e::WriteSettingsWithTextSpeed(game, 200));

  std::vector<std::string> automation = e2e::ToThePlayScreen();
  // Pictures every 400 ms while the message is written (the scene's opening transition comes
  // first, and a busy machine starts it later), then the whole message and the box. A picture
  // is saved at the next frame: the input after it waits for that frame.
  std::vector<std::string> writing;
  automation.push_back("wait 600");
  for (int i = 0; i < 12; ++i) {
    writing.push_back(game.File("writing" + std::to_string(i) + ".png"));
    automation.insert(automation.end(), {"shot " + writing.back(), "wait 400"});
  }
  const std::string whole = game.File("whole.png"), box = game.File("box.png");
  automation.insert(automation.end(), {"wait 4000", "shot " + whole, "wait 200",
                                       // Q asks about returning to the title; No (656, 363, 280 x 100).
                                       "key 81", "wait 700", "shot " + box, "wait 200", "move 796 413", "wait 100",
                                       "click 796 413", "wait 500", "key 13", "wait 400",
                                       // Asked again; Yes (345, 363, 280 x 100).
                                       "key 81", "wait 700", "move 485 413", "wait 100", "click 485 413", "wait 1500",
                                       "key 13", "wait 300", "close"});
  e2e::EngineResult result = game.Run({}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;

  const int wholeLit = LitTextPixels(whole);
  ASSERT_GT(wholeLit, 500) << "the first message is on screen";
  std::string counts;
  int previous = 0;
  bool halfWritten = false;
  for (const std::string& shot : writing) {
    int lit = LitTextPixels(shot);
    counts += std::to_string(lit) + " ";
    // The opening movie plays behind the half-transparent window: a few pixels of its
    // picture may cross the brightness line, a letter is a hundred or more.
    EXPECT_GE(lit, previous - wholeLit / 100) << "letters only ever appear";
    halfWritten = halfWritten || (lit > 0 && lit < wholeLit);
    previous = lit;
  }
  EXPECT_TRUE(halfWritten) << "caught half written: " << counts << "of " << wholeLit;
  EXPECT_GT(Differences(whole, box, 345, 363, 936, 463), 1000) << "the box with its buttons is up";

  std::vector<std::string> inputs = e2e::LinesStartingWith(result.trace, "input ");
  std::string seen;
  for (const std::string& line : inputs) seen += line + "\n";
  SCOPED_TRACE(seen);
  auto question = std::find(inputs.begin(), inputs.end(), "input 6 81");
  ASSERT_NE(question, inputs.end());
  std::vector<std::string> after(question, inputs.end());
  EXPECT_EQ(after, (std::vector<std::string>{"input 6 81", "input 6 1", "input 6 13", "input 6 81", "input 6 1",
                                             "input 2 13"}))
      << "No stays in the game, Yes goes back to the title";
}

}  // namespace
