// Layers drawn by the real device, checked on the read-back back buffer.
#include <gtest/gtest.h>

#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform_gfx/device_fixture.h"

namespace {

// Draws layers through the global layer control and compares single back-buffer pixels with exact
// colours, as 0xAARRGGBB. SetUp hands the fixture's device to g_graSystem, so from then on the
// tests reach it through Device(). A test fills textures with Texture(), describes layers with
// Layer(), registers them with SetLayer and calls DrawOverWhite() once; pixels no layer touched
// stay white. The layer, texture and graphics globals are shared between tests, so both ends of
// the fixture reset the layers.
class LayerPixels : public testsupport::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    // A return inside the base SetUp only leaves that function, so a skip or fatal failure has to
    // be checked again here before device_ is moved.
    if (IsSkipped() || HasFatalFailure()) return;
    g_graSystem.AdoptDevice(std::move(device_));
    g_graSystem.SetDefaultStates();
    g_graSystem.SetFrameTicks(1);
    g_layerControl.Reset();
  }
  void TearDown() override {
    // Layers hold raw texture pointers, so they are cleared before the textures go, and the
    // textures go while the device still exists.
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_graSystem.Release();
    DeviceTest::TearDown();
  }
  platform::GraphicsDevice* Device() { return g_graSystem.GetDevice(); }

  // A frame over a white screen; the back buffer afterwards.
  std::vector<uint8_t> DrawOverWhite() {
    g_graSystem.BeginFrame();
    Device()->Clear(platform::CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    g_layerControl.DrawFrame();
    Device()->EndScene();
    int w = 0, h = 0;
    return Device()->ReadBackBuffer(&w, &h);
  }
  // A texture of w x h whose texel (x, y) has the colour given by the function.
  template <typename F>
  platform::Texture* Texture(int w, int h, F colour) {
    platform::Texture* t = g_textureControl.CreateFontTexture(Device(), w, h, "t");
    platform::LockedRect locked;
    EXPECT_TRUE(t->Lock(&locked));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t c = colour(x, y);
        // Rows are stepped by the locked pitch, which may exceed w * 4. Bytes go in blue, green,
        // red, alpha order, so 0xFF102030 is stored as 30 20 10 FF.
        uint8_t* p = locked.bits + y * locked.pitch + x * 4;
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = uint8_t(c >> 24);
      }
    t->Unlock();
    return t;
  }
  static LayerInfo Layer(int32_t id, float x, float y, uint32_t w, uint32_t h, platform::Texture* texture,
                         uint32_t argb = 0xFFFFFFFF) {
    LayerInfo layer{};
    layer.id = id;
    layer.group = 1;
    layer.x = x, layer.y = y, layer.width = w, layer.height = h;
    // Without a texture the source size is 0 and the layer is a plain rectangle of its colour.
    layer.srcWidth = texture ? static_cast<uint32_t>(texture->Width()) : 0;
    layer.srcHeight = texture ? static_cast<uint32_t>(texture->Height()) : 0;
    layer.visible = 1;
    layer.alpha = 1;
    layer.alphaByte = float(argb >> 24), layer.red = float((argb >> 16) & 255);
    layer.green = float((argb >> 8) & 255), layer.blue = float(argb & 255);
    layer.texture = texture;
    return layer;
  }
};

// Gives each texel of the 23 x 17 picture its own colour, so a shift or blur shows up. The largest
// values, 22 * 9 = 198 and 16 * 13 = 208, still fit their bytes.
uint32_t TexelColour(int x, int y) { return 0xFF000000u | uint32_t(x * 9) << 16 | uint32_t(y * 13) << 8 | 77u; }

TEST_F(LayerPixels, PictureLayerOneToOneIsTexelExact) {
  platform::Texture* t = Texture(23, 17, TexelColour);
  LayerInfo layer = Layer(500, 200, 100, 23, 17, t);
  g_layerControl.SetLayer(layer);
  std::vector<uint8_t> pixels = DrawOverWhite();
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x)
      ASSERT_EQ(Pixel(pixels, 1280, 200 + x, 100 + y), TexelColour(x, y)) << "texel " << x << "," << y;
  // The picture covers columns 200 to 222, so 199 and 223 are its nearest neighbours on either
  // side.
  EXPECT_EQ(Pixel(pixels, 1280, 199, 100), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 1280, 223, 116), 0xFFFFFFFFu);
}

TEST_F(LayerPixels, HalfTransparentRedLayerBlendsOverWhite) {
  LayerInfo layer = Layer(600, 0, 0, 16, 16, nullptr, 0x80FF0000);
  g_layerControl.SetLayer(layer);
  uint32_t p = Pixel(DrawOverWhite(), 1280, 8, 8);
  EXPECT_EQ(p >> 16 & 255, 255u);
  // Alpha 0x80 is 128, which leaves 255 - 128 = 127 of the white in green and blue, while red gets
  // 128 + 127 = 255. The tolerance of 1 allows for rounding.
  EXPECT_NEAR(int(p >> 8 & 255), 127, 1);
  EXPECT_NEAR(int(p & 255), 127, 1);
}

TEST_F(LayerPixels, MaskedLayersShowOnlyOutsideWhatStencilLayersDrew) {
  // Layer 150: the left half opaque green, the right half transparent.
  platform::Texture* half = Texture(20, 10, [](int x, int) { return x < 10 ? 0xFF00FF00u : 0x00000000u; });
  LayerInfo marker = Layer(150, 0, 0, 20, 10, half);
  g_layerControl.SetLayer(marker);
  LayerInfo masked = Layer(1010, 0, 0, 40, 10, nullptr, 0xFF0000FF);
  g_layerControl.SetLayer(masked);
  LayerInfo plain = Layer(2000, 0, 20, 10, 10, nullptr, 0xFF0000FF);  // outside the ranges: no stencil
  g_layerControl.SetLayer(plain);
  std::vector<uint8_t> pixels = DrawOverWhite();
  // At x 5 the marker's opaque half keeps the blue out. At x 15 the marker's texels are
  // transparent and at x 35 it has ended, so blue shows at both.
  EXPECT_EQ(Pixel(pixels, 1280, 5, 5), 0xFF00FF00u);
  EXPECT_EQ(Pixel(pixels, 1280, 15, 5), 0xFF0000FFu);
  EXPECT_EQ(Pixel(pixels, 1280, 35, 5), 0xFF0000FFu);
  EXPECT_EQ(Pixel(pixels, 1280, 5, 25), 0xFF0000FFu);
}

TEST_F(LayerPixels, LowIdsNeverShowScaleZeroIsOneAndRepeatTiles) {
  LayerInfo hidden = Layer(50, 0, 0, 50, 50, nullptr, 0xFFFF0000);
  g_layerControl.SetLayer(hidden);
  LayerInfo unscaled = Layer(700, 100, 0, 4, 3, nullptr, 0xFF000000);
  unscaled.scale = 0;
  g_layerControl.SetLayer(unscaled);
  platform::Texture* pair = Texture(2, 1, [](int x, int) { return x == 0 ? 0xFF102030u : 0xFFA0B0C0u; });
  LayerInfo tiled = Layer(701, 200, 0, 6, 1, pair);
  // Three repeats over 6 pixels give each copy of the 2-texel picture 2 pixels, so the colours
  // alternate by column.
  tiled.repeatX = 3;
  g_layerControl.SetLayer(tiled);
  std::vector<uint8_t> pixels = DrawOverWhite();
  EXPECT_EQ(Pixel(pixels, 1280, 10, 10), 0xFFFFFFFFu) << "ids 0-99 are never drawn";
  // At scale one the 4 x 3 layer ends at pixel (103, 2); the next column and row must stay white.
  EXPECT_EQ(Pixel(pixels, 1280, 103, 2), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 1280, 104, 2), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 1280, 103, 3), 0xFFFFFFFFu);
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(Pixel(pixels, 1280, 200 + x, 0), x % 2 == 0 ? 0xFF102030u : 0xFFA0B0C0u) << "column " << x;
  EXPECT_EQ(Pixel(pixels, 1280, 206, 0), 0xFFFFFFFFu);
}

}  // namespace
