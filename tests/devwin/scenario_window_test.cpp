// The running-scenario window: the rows it is handed, the narrow button, Escape.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "devwin/ScenarioWindow.h"
#include "platform/devui.h"
#include "platform/host.h"
#include "platform/window.h"

namespace {

// Plays automation lines through the game window's pump (which routes the developer
// windows' events) and draws the window after each pump, as the main loop does; whether a
// frame asked to close.
bool PlayAndDraw(ScenarioWindow& window, const std::string& lines, int frames) {
  std::string path = ::testing::TempDir() + "scenario_automation.txt";
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fputs(lines.c_str(), file);
  std::fclose(file);
  setenv("MIRAVELL_AUTOMATION", path.c_str(), 1);
  bool cancel = false;
  for (int i = 0; i < frames; ++i) {
    platform::MSG message;
    while (platform::PeekMessage(&message, true)) {
    }
    cancel = window.Draw() || cancel;
    platform::Sleep(20);
  }
  return cancel;
}

TEST(ScenarioWindow, NarrowsByAThirdEachPressAndClosesOnEscape) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  ASSERT_TRUE(platform::InitVideo(&error)) << error;
  platform::HWND game = platform::CreateGameWindow(
      "game", 64, 36, [](platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) -> platform::LRESULT { return 0; });
  ASSERT_NE(game, nullptr);
  platform::DevWindow* dev =
      platform::OpenDevWindow("scenario", "S", 0, 0, ScenarioWindow::kWidth, ScenarioWindow::kHeight);
  ASSERT_NE(dev, nullptr);
  ScenarioWindow window;
  window.Attach(dev);
  std::vector<std::string> rows;
  for (int k = 0; k < 30; ++k) rows.push_back(std::to_string(k + 1) + " KeyWait");
  window.ShowRows(rows);
  EXPECT_EQ(window.Row(ScenarioWindow::kMarkedRow), "13 KeyWait");
  EXPECT_EQ(window.Row(ScenarioWindow::kRows - 1), "26 KeyWait") << "rows beyond 26 are left out";
  window.ShowRows({"1 KeyWait"});
  EXPECT_EQ(window.Row(1), "") << "missing rows are blank";

  // The automation file is read once per process: one run of lines for the whole test.
  EXPECT_TRUE(PlayAndDraw(
      window, "wait 100\ndevclick scenario 1237\nwait 100\ndevclick scenario 1237\nwait 200\ndevescape scenario\n",
      30));
  int width = 0, height = 0;
  platform::GetDevClientSize(dev, &width, &height);
  EXPECT_EQ(width, ScenarioWindow::kWidth * 2 / 3 * 2 / 3);
  EXPECT_EQ(height, ScenarioWindow::kHeight * 2 / 3 * 2 / 3);
  platform::CloseDevWindow(dev);
}

}  // namespace
