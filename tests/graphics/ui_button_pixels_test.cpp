// A button drawn by the real device: the back buffer shows its normal, highlighted and
// pressed cells texel for texel, wherever the sheet puts them.
#include <gtest/gtest.h>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/files.h"
#include "platform_gfx/device_fixture.h"
#include "support/temp_dir.h"

namespace {

constexpr int kCellWidth = 30, kCellHeight = 12;

// Texel colour of the sheet: the cell it lies in (by 2-pixel gutters from the origin) in red,
// the position inside the cell in green and blue.
uint32_t SheetTexel(int x, int y, bool stacked) {
  int along = stacked ? y : x;
  int size = stacked ? kCellHeight : kCellWidth;
  int cell = along / (size + 2);
  int inX = stacked ? x : x - cell * (kCellWidth + 2), inY = stacked ? y - cell * (kCellHeight + 2) : y;
  return 0xFF000000u | uint32_t(60 + 80 * cell) << 16 | uint32_t(inX * 8 & 0xFF) << 8 | uint32_t(inY * 20 & 0xFF);
}

class UIButtonPixels : public testsupport::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    g_graSystem.AdoptDevice(std::move(device_));
    g_graSystem.SetDefaultStates();
    g_graSystem.SetFrameTicks(1);
    g_layerControl.Reset();
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
  }
  void TearDown() override {
    ui_.FreeAllButtons();
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_textureControl.SetGameFolder("");
    g_graSystem.Release();
    DeviceTest::TearDown();
  }
  void Sheet(const std::string& name, int w, int h, bool stacked) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t c = SheetTexel(x, y, stacked);
        pixels.insert(pixels.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)});
      }
    std::string made = folder_.File("made.png");
    ASSERT_TRUE(platform::SavePicturePng(made, w, h, pixels.data(), w * 4));
    folder_.Write("cg/" + name + ".png", testsupport::TempDir::Read(made));
  }
  std::vector<uint8_t> Draw() {
    platform::GraphicsDevice* device = g_graSystem.GetDevice();
    g_graSystem.BeginFrame();
    device->Clear(platform::CLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    g_layerControl.DrawFrame();
    device->EndScene();
    int w = 0, h = 0;
    return device->ReadBackBuffer(&w, &h);
  }
  // The button at (x, y) shows the given cell of the sheet, texel for texel.
  void ExpectCell(const std::vector<uint8_t>& pixels, int x, int y, int cell, bool stacked) {
    int cellX = stacked ? 0 : cell * (kCellWidth + 2), cellY = stacked ? cell * (kCellHeight + 2) : 0;
    for (int dy = 0; dy < kCellHeight; ++dy)
      for (int dx = 0; dx < kCellWidth; ++dx)
        ASSERT_EQ(Pixel(pixels, 1280, x + dx, y + dy), SheetTexel(cellX + dx, cellY + dy, stacked))
            << "cell " << cell << " texel " << dx << "," << dy;
  }

  testsupport::TempDir folder_;
  MOUserInterface ui_;
};

TEST_F(UIButtonPixels, NormalHighlightedAndPressedCellsReachTheScreen) {
  struct Case {
    const char* what;
    int sheetWidth, sheetHeight;
    bool stacked;
  };
  // 2h + 2 = 26: a sheet 40 high stacks the cells, one exactly 26 high puts them side by side.
  const Case cases[] = {{"stacked", kCellWidth, 3 * kCellHeight + 4, true},
                        {"side by side at equality", 3 * kCellWidth + 4, 2 * kCellHeight + 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string name = c.stacked ? "tall" : "wide";
    Sheet(name, c.sheetWidth, c.sheetHeight, c.stacked);
    ButtonParams b;
    b.id = 1;
    b.x = 400, b.y = 300;
    b.width = kCellWidth, b.height = kCellHeight;
    b.picture = name;
    b.toggle = kToggleOff;
    ASSERT_GE(ui_.AddButton(b), 0);
    ExpectCell(Draw(), 400, 300, 0, c.stacked);
    ui_.UpdateButtons(1);
    ExpectCell(Draw(), 400, 300, 1, c.stacked);
    ui_.PressButton(1);
    ui_.UpdateButtons(-1);
    ExpectCell(Draw(), 400, 300, 2, c.stacked);
    ui_.FreeAllButtons();
  }
}

}  // namespace
