// The demo game from its start: key presses skip the logo's pages to the title menu, and the
// title's start button opens the play screen. Where the input landed is read from the trace:
// each input line names the state it reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/engine_run.h"

namespace {

TEST(LogoAndTitle, KeyPressesSkipTheLogoAndTheStartButtonOpensThePlayScreen) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  // Unattended the logo's pages take 26.8 s; a press ends the current page's wait.
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"wait 1000", "key 13", "wait 300", "close"});
  e2e::EngineResult result = game.Run({}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardError, "") << "every picture of the sequence and the menu is there";

  std::vector<std::string> inputs = e2e::LinesStartingWith(result.trace, "input ");
  std::string seen;
  for (const std::string& line : inputs) seen += line + "\n";
  SCOPED_TRACE(seen);
  auto firstOnTitle = std::find_if(inputs.begin(), inputs.end(),
                                   [](const std::string& line) { return line.rfind("input 2 ", 0) == 0; });
  ASSERT_NE(firstOnTitle, inputs.end()) << "the title was reached";
  long onLogo = firstOnTitle - inputs.begin();
  EXPECT_GE(onLogo, 4) << "four presses skip the four pages";
  EXPECT_TRUE(std::all_of(inputs.begin(), firstOnTitle, [](const std::string& line) { return line == "input 0 32"; }));
  EXPECT_NE(std::find(firstOnTitle, inputs.end(), "input 2 1"), inputs.end()) << "the click landed on the title";
  EXPECT_EQ(inputs.back(), "input 6 13") << "the start button opened the play screen";
}

}  // namespace
