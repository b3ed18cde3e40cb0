// The flag window's pages, highlight, edit pair and sound rows, and its Japanese labels on
// the screen (drawn headless).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "devwin/MOSysFlagWindow.h"
#include "platform/devui.h"
#include "platform/window.h"
#include "shell/ShellScriptHost.h"

namespace {

class FlagWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = MOSysFlagWindow();
    g_scriptHost.Live().SetLocalFlag(10, 0);
    g_scriptHost.Settings().SetGlobalFlag(3, 0);
  }
  MOSysFlagWindow window_;
};

TEST_F(FlagWindowTest, AScriptChangeRedrawsThePageWithTheValueOnWhite) {
  g_scriptHost.Live().SetLocalFlag(10, 42);
  EXPECT_EQ(window_.Value(false, 10), "") << "nothing is read before a redraw";
  window_.FlagChanged(0x40, 10);
  EXPECT_EQ(window_.Label(false, 10), "f10");
  EXPECT_EQ(window_.Value(false, 10), "42");
  EXPECT_EQ(window_.HighlightedRow(false), 10);
  EXPECT_EQ(window_.HighlightedRow(true), -1);
  window_.TurnPage(false, 1);
  EXPECT_EQ(window_.Label(false, 0), "f50");
  EXPECT_EQ(window_.HighlightedRow(false), -1) << "f10 is not on page 1";
}

TEST_F(FlagWindowTest, PagesStopAtTheEndsAndReachFlag999) {
  for (int i = 0; i < 30; ++i) window_.TurnPage(true, 1);
  EXPECT_EQ(window_.Page(true), MOSysFlagWindow::kLastPage);
  EXPECT_EQ(window_.Label(true, 49), "g999");
  for (int i = 0; i < 30; ++i) window_.TurnPage(true, -1);
  EXPECT_EQ(window_.Page(true), 0);
  EXPECT_EQ(window_.Label(true, 0), "g0");
  EXPECT_EQ(window_.Page(false), 0) << "the banks turn apart";
}

TEST_F(FlagWindowTest, AClickOpensTheEditPairOfTheFlagUnderIt) {
  struct Case {
    int x, y;
    bool globalShown;
    int page;
    std::string label;  // empty: no edit pair opens
  };
  const Case cases[] = {
      {41, 4, false, 0, "f0"},      {74, 184, false, 0, "f9"},     {116, 23, false, 0, "f11"},
      {341, 170, false, 2, "f149"}, {40, 50, false, 0, ""},        {75, 50, false, 0, ""},
      {41, 185, false, 0, ""},      {41, 201, false, 0, ""},       {41, 255, true, 0, "g3"},
      {374, 380, true, 19, "g999"}, {341, 381, true, 0, ""},       {200, 190, true, 0, ""},
  };
  for (const Case& c : cases) {
    MOSysFlagWindow window;
    if (c.globalShown) window.ToggleGlobalHalf();
    for (int i = 0; i < c.page; ++i) window.TurnPage(c.globalShown, 1);
    window.ClickAt(c.x, c.y);
    bool global = c.label.rfind("g", 0) == 0;
    EXPECT_EQ(window.EditShown(global), !c.label.empty()) << c.x << "," << c.y;
    if (!c.label.empty()) {
      EXPECT_EQ(window.EditLabel(global), c.label) << c.x << "," << c.y;
    }
  }
}

TEST_F(FlagWindowTest, SetWritesTheFlagAtOnceAndHidesThePair) {
  window_.ToggleGlobalHalf();
  window_.ClickAt(41, 255);  // g3
  ASSERT_TRUE(window_.EditShown(true));
  window_.SetEditText(true, "7");
  window_.Set(true);
  EXPECT_EQ(g_scriptHost.Settings().GlobalFlag(3), 7);
  EXPECT_EQ(window_.Value(true, 3), "7");
  EXPECT_FALSE(window_.EditShown(true));
}

TEST_F(FlagWindowTest, SoundRowsShowMusicAndTwelveLoopChannels) {
  window_.SetSoundRow(0, "bgm01");
  window_.SetSoundRow(12, "rain");
  window_.SetSoundRow(13, "wind");  // loop channels 13 to 21 have no row
  window_.SetSoundRow(-1, "x");
  EXPECT_EQ(window_.SoundRow(0), " bgm01");
  EXPECT_EQ(window_.SoundRow(12), " rain");
  window_.ClearSoundRows();
  for (int row = 0; row < MOSysFlagWindow::kSoundRows; ++row) EXPECT_EQ(window_.SoundRow(row), " ");
}

// Pixels of a region that differ clearly from the window's background (its top-left pixel).
int Inked(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1, int y1) {
  int inked = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (std::abs(p[0] - rgba[0]) + std::abs(p[1] - rgba[1]) + std::abs(p[2] - rgba[2]) > 96) ++inked;
    }
  return inked;
}

TEST(FlagWindowScreen, JapaneseLabelsAndFlagValuesAreDrawn) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  ASSERT_TRUE(platform::InitVideo(&error)) << error;
  // Made at the full height: the off-screen driver keeps a window's drawing surface at the
  // size it was made with, so the global half would fall outside a smaller one.
  platform::DevWindow* dev = platform::OpenDevWindow("flag", "FLAG WINDOW", 0, 0, MOSysFlagWindow::kWidth,
                                                     2 * MOSysFlagWindow::kHalfHeight);
  ASSERT_NE(dev, nullptr);
  MOSysFlagWindow window;
  window.Attach(dev);
  window.ToggleGlobalHalf();
  platform::RequestDevCapture(dev);
  window.Draw();
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(platform::TakeDevCapture(dev, &rgba, &width, &height));
  ASSERT_EQ(height, 2 * MOSysFlagWindow::kHalfHeight);
  // "ローカル" and "グローバル" beside the pages: each 12-pixel character cell carries ink of
  // its own shape (an empty box would ink every cell alike, a missing glyph none).
  for (int top : {5, 197 + 5}) {
    std::vector<int> cells;
    for (int c = 0; c < 4; ++c) cells.push_back(Inked(rgba, width, 385 + 12 * c, top, 397 + 12 * c, top + 16));
    for (int c = 0; c < 4; ++c) EXPECT_GT(cells[c], 6) << "cell " << c << " at " << top;
    EXPECT_FALSE(cells[0] == cells[1] && cells[1] == cells[2] && cells[2] == cells[3]) << "at " << top;
  }
  EXPECT_GT(Inked(rgba, width, 3, 5, 38, 21), 6) << "the label f0";
  EXPECT_GT(Inked(rgba, width, 41, 201, 75, 217), 6) << "the value of g0";
  EXPECT_EQ(Inked(rgba, width, 0, 186, 380, 196), 0) << "nothing between the local and global columns";
  platform::CloseDevWindow(dev);
}

}  // namespace
