#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/MOUserInterface.h"
#include "graphics/layer_fixture.h"
#include "platform/files.h"

namespace {

using testsupport::LayerFixture;

// The game needs a desktop that holds 1280 x 720; a smaller one is told why, once, with the
// window title as caption.
TEST(DisplayCheck, ADesktopSmallerThanTheGameScreenIsRefusedWithTheMessage) {
  struct Case {
    int width, height;
    bool runs;
  };
  const Case cases[] = {{1280, 720, true}, {1920, 1080, true}, {1279, 720, false},
                        {1280, 719, false}, {1024, 768, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<std::string> shown;
    MOUserInterface ui;
    bool runs = ui.CheckDisplay(platform::Size{c.width, c.height}, true, "TITLE",
                                [&](const std::string& text, const std::string& caption, uint32_t flags) {
                                  shown.push_back(platform::Utf8FromCp932(text) + "|" + caption + "|" +
                                                  std::to_string(flags));
                                });
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(ui.IsFullScreenModeAvailable(), c.runs) << "full screen is offered only on a desktop that runs";
    EXPECT_EQ(ui.GetDisplayState(), kDisplayWindow);
    std::vector<std::string> expected;
    if (!c.runs)
      expected.push_back(
          "現在の解像度ではゲームをプレイできません。\r\n1280x720 以上の設定でゲームを起動してください。|TITLE|0");
    EXPECT_EQ(shown, expected);
  }
}

// The cover of a screen-mode switch: layer 2197 in group 106, black, fading in over 400 ms.
TEST_F(LayerFixture, CoverScreenFadesABlackLayerInOverTheScreen) {
  MOUserInterface ui;
  ui.CoverScreen();
  const LayerInfo* cover = g_layerControl.GetLayer(2197);
  ASSERT_TRUE(cover->inUse);
  EXPECT_EQ(cover->group, kScreenCoverGroup);
  EXPECT_EQ((std::vector<uint32_t>{cover->width, cover->height}), (std::vector<uint32_t>{1280, 720}));
  EXPECT_EQ((std::vector<float>{cover->red, cover->green, cover->blue}), (std::vector<float>{0, 0, 0}));
  EXPECT_TRUE(cover->flags & LF_FADE_IN);
  for (int i = 0; i < 30; ++i) Frame();  // 480 ms
  EXPECT_FLOAT_EQ(g_layerControl.GetLayer(2197)->alpha, 1);
}

// Entering a state covers the screen first; the state then names the display in use.
TEST_F(LayerFixture, EnteringADisplayStateCoversTheScreenAndRecordsTheState) {
  MOUserInterface ui;
  EXPECT_EQ(ui.GetDisplayState(), kDisplayWindow);
  ui.EnterFullScreenState();
  EXPECT_EQ(ui.GetDisplayState(), kDisplayFullScreen);
  EXPECT_TRUE(g_layerControl.GetLayer(2197)->inUse);
  g_layerControl.FreeLayer(2197);
  ui.EnterWindowState();
  EXPECT_EQ(ui.GetDisplayState(), kDisplayWindow);
  EXPECT_TRUE(g_layerControl.GetLayer(2197)->inUse);
}

}  // namespace
