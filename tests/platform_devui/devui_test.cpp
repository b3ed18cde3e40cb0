// Developer windows drawn headless (the offscreen video driver with llvmpipe): the window
// opens where asked, Japanese text reaches its pixels, and input routed to it presses its
// buttons and fills its edit fields without reaching the game window's queue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/devui.h"
#include "platform/host.h"
#include "platform/window.h"
#include "support/cp932.h"

namespace {

class DevWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    ASSERT_TRUE(platform::InitVideo(&error)) << error;
  }
  void TearDown() override { platform::CloseDevWindow(window_); }

  // Draws one frame of a label, a button and an edit field; whether the button was pressed.
  bool DrawFrame(std::string* edit = nullptr, bool focus = false) {
    platform::BeginDevFrame(window_);
    platform::DevLabel(1, {10, 10, 200, 20}, label_);
    bool pressed = platform::DevButton(2, {10, 40, 80, 20}, "SET");
    if (edit != nullptr) platform::DevEdit(3, {10, 70, 80, 20}, edit, focus);
    platform::EndDevFrame(window_);
    return pressed;
  }

  // Plays automation lines through the game window's pump (which routes developer-window
  // events) and draws a frame after each pump, as the main loop does.
  bool PumpAndDraw(int frames, std::string* edit = nullptr) {
    bool pressed = false;
    for (int i = 0; i < frames; ++i) {
      platform::MSG message;
      while (platform::PeekMessage(&message, true)) gameMessages_.push_back(message.message);
      pressed = DrawFrame(edit) || pressed;
      platform::Sleep(20);
    }
    return pressed;
  }

  platform::DevWindow* window_ = nullptr;
  std::string label_ = testsupport::Sjis("ローカル　グローバル表示");
  std::vector<uint32_t> gameMessages_;
};

// Counts pixels of a region that differ from the window background.
int InkedPixels(const std::vector<uint8_t>& rgba, int width, int x0, int y0, int x1, int y1) {
  const uint8_t* background = rgba.data();  // the top-left pixel is always background
  int inked = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      if (std::abs(p[0] - background[0]) + std::abs(p[1] - background[1]) + std::abs(p[2] - background[2]) > 96)
        ++inked;
    }
  return inked;
}

TEST_F(DevWindowTest, JapaneseLabelsReachThePixels) {
  window_ = platform::OpenDevWindow("t", testsupport::Sjis("フラグ"), 100, 80, 240, 120);
  ASSERT_NE(window_, nullptr);
  platform::Rect rect = platform::GetDevWindowRect(window_);
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 80);

  platform::RequestDevCapture(window_);
  DrawFrame();
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(platform::TakeDevCapture(window_, &rgba, &width, &height));
  ASSERT_EQ(width, 240);
  ASSERT_EQ(height, 120);
  // Each of the label's ten characters inks its own 12-pixel cell: a face without them
  // would draw the same box or nothing in every cell.
  std::vector<int> cells;
  for (int c = 0; c < 10; ++c) cells.push_back(InkedPixels(rgba, width, 10 + 12 * c, 10, 22 + 12 * c, 30));
  int inkedCells = 0, distinct = 0;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (cells[c] > 4) ++inkedCells;
    if (c > 0 && cells[c] != cells[c - 1]) ++distinct;
  }
  EXPECT_GE(inkedCells, 9) << "the ideographic space is the only blank cell";
  EXPECT_GE(distinct, 6) << "different characters ink differently";
  EXPECT_EQ(InkedPixels(rgba, width, 150, 95, 240, 120), 0) << "nothing is drawn where no control is";
  EXPECT_FALSE(platform::TakeDevCapture(window_, &rgba, &width, &height)) << "a capture is taken once";
}

TEST_F(DevWindowTest, RoutedClicksPressButtonsAndTypedTextFillsTheFocusedField) {
  window_ = platform::OpenDevWindow("t", "T", 0, 0, 240, 120);
  ASSERT_NE(window_, nullptr);
  std::string edit = "12";
  DrawFrame(&edit, true);  // the controls' places are known after a frame
  DrawFrame(&edit);

  std::string automation = ::testing::TempDir() + "devui_automation.txt";
  FILE* file = std::fopen(automation.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("devtype t 7\nwait 100\ndevclick t 2\nwait 100\ndevclose t\n", file);
  std::fclose(file);
  setenv("MIRAVELL_AUTOMATION", automation.c_str(), 1);
  // The automation is played by the game window's pump; no game window exists here, so the
  // test makes one for the pump to drive.
  platform::HWND game = platform::CreateGameWindow("game", 64, 36, [](platform::HWND, uint32_t, platform::WPARAM,
                                                                      platform::LPARAM) -> platform::LRESULT { return 0; });
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(PumpAndDraw(20, &edit)) << "the click on the button's centre pressed it";
  EXPECT_EQ(edit, "7") << "the typed text replaced the selected text";
  EXPECT_TRUE(platform::DevCloseRequested(window_));
  EXPECT_TRUE(gameMessages_.empty()) << "no event of the developer window reached the game";
}

}  // namespace
