// Text drawn by the real device, checked on the read-back back buffer: the name row and the
// text row of a message, glyphs landing texel-exact where the layout puts them, "@@".
#include <gtest/gtest.h>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform/font.h"
#include "platform_gfx/device_fixture.h"
#include "support/cp932.h"

namespace {

using testsupport::Sjis;

class TextPixels : public testsupport::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!platform::FontAvailable()) GTEST_SKIP() << "no font installed";
    g_graSystem.AdoptDevice(std::move(device_));
    g_graSystem.SetDefaultStates();
    g_graSystem.SetFrameTicks(1);
    g_layerControl.Reset();
    g_fontControl.Reset();
  }
  void TearDown() override {
    g_fontControl.Reset();
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_graSystem.Release();
    DeviceTest::TearDown();
  }
  // Lays the text out as the message window does (white on a black shadow, all at once) at
  // origin x, then draws a frame over black and reads it back.
  std::vector<uint8_t> Show(const std::string& markup, float originX) {
    TextStyle style;
    MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 1, originX, 558, 500, 100, 0, 16, 30, 30, 0);
    TextLayoutOptions options;
    options.maxLineWidth = 898;
    options.baseLayerId = 3500;
    options.fontWidth = 15;
    options.fontHeight = 30;
    options.allowHanging = true;
    ParsedText parsed;
    g_fontControl.ParseTextMarkup(markup, &parsed, 30);
    g_fontControl.LayoutText(style, &parsed, options);
    platform::GraphicsDevice* device = g_graSystem.GetDevice();
    g_graSystem.BeginFrame();
    device->Clear(platform::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    g_layerControl.DrawFrame();
    device->EndScene();
    int w = 0, h = 0;
    return device->ReadBackBuffer(&w, &h);
  }
  // Leftmost and rightmost columns with a lit pixel in rows [top, bottom); -1 when none.
  static std::pair<int, int> LitColumns(const std::vector<uint8_t>& pixels, int top, int bottom) {
    int left = -1, right = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 1280; ++x)
        if ((Pixel(pixels, 1280, x, y) & 0xFFFFFF) != 0) {
          if (left < 0 || x < left) left = x;
          right = std::max(right, x);
        }
    return {left, right};
  }
};

TEST_F(TextPixels, NameOnTheFirstRowFromX172AndTextOnTheNext) {
  std::vector<uint8_t> pixels = Show(Sjis("　アリス@mこんにちは"), 172);
  const LayerInfo* a = g_layerControl.GetLayer(3500 + 2 * 1 + 1);  // "ア" after the space
  // Rows 0-527 are dark: the name row is the first that shows anything.
  EXPECT_EQ(LitColumns(pixels, 0, 528).first, -1);
  auto [nameLeft, nameRight] = LitColumns(pixels, 528, 558);
  EXPECT_EQ(nameLeft, static_cast<int>(a->x)) << "the first lit column is the glyph layer's edge";
  EXPECT_GE(nameLeft, 172 + 30) << "the full-width space before the name is blank";
  EXPECT_LT(nameRight, 172 + 120);
  // The text row: one line and 3 px below (top 577), from x 172.
  auto [textLeft, textRight] = LitColumns(pixels, 577, 607);
  const LayerInfo* ko = g_layerControl.GetLayer(3500 + 2 * 4 + 1);
  EXPECT_EQ(textLeft, static_cast<int>(ko->x));
  EXPECT_LT(textLeft, 172 + 10);
  EXPECT_GT(textRight, 172 + 120);
  EXPECT_LT(textRight, 172 + 150);
  EXPECT_EQ(LitColumns(pixels, 608, 720).first, -1);
}

TEST_F(TextPixels, WithoutANameTheTextStartsTwentyEightPixelsFurtherRight) {
  std::vector<uint8_t> pixels = Show(Sjis("　@nこんにちは"), 200);
  EXPECT_EQ(LitColumns(pixels, 0, 574).first, -1);
  auto [left, right] = LitColumns(pixels, 574, 604);
  EXPECT_GE(left, 200);
  EXPECT_LT(left, 200 + 10);
  EXPECT_LT(right, 200 + 150);
}

TEST_F(TextPixels, DoubleAtShowsOneAt) {
  std::vector<uint8_t> pixels = Show("@@", 172);
  auto [left, right] = LitColumns(pixels, 528, 558);
  ASSERT_GE(left, 172);
  EXPECT_LT(right, 172 + 16) << "one half-width cell";
  EXPECT_EQ(LitColumns(pixels, 0, 720).second, right);
}

}  // namespace
