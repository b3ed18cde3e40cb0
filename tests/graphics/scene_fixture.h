#pragma once
// The scene on the real device (read-back back buffer) with a fake clock: pictures are
// written into a temporary game folder, each Frame advances the clock by one 16-ms step and
// draws the layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOTextureControl.h"
#include "platform/files.h"
#include "platform_gfx/device_fixture.h"
#include "support/temp_dir.h"

namespace testsupport {

class SceneTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    now_ = 1000;
    SetGraphicsClock(&Now);
    g_graSystem.AdoptDevice(std::move(device_));
    g_graSystem.SetDefaultStates();
    g_graSystem.SetFrameTicks(1);
    g_layerControl.Reset();
    folder_.Write("cg/.keep", "");
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    g_drawEffect.Reset();
    g_drawEffect.SetSaveData(&live_);
  }
  void TearDown() override {
    if (g_graSystem.GetDevice() != nullptr) {
      g_drawEffect.Reset();
      g_drawEffect.SetSaveData(nullptr);
      g_layerControl.Reset();
      g_textureControl.ReleaseAllTextures();
      g_textureControl.SetGameFolder("");
      g_graSystem.Release();
      SetGraphicsClock(nullptr);
    }
    DeviceTest::TearDown();
  }
  static uint32_t Now() { return now_; }

  // A picture of w x h in "cg\" whose pixel (x, y) is colour(x, y) as 0xAARRGGBB.
  template <typename F>
  void WritePicture(const std::string& name, int w, int h, F colour) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t c = colour(x, y);
        uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = uint8_t(c >> 24);
      }
    ASSERT_TRUE(platform::SavePicturePng(folder_.File("cg/" + name + ".png"), w, h, pixels.data(), w * 4));
  }
  void WriteSolid(const std::string& name, int w, int h, uint32_t argb) {
    WritePicture(name, w, h, [argb](int, int) { return argb; });
  }

  // One 16-ms frame drawn over black; the back buffer afterwards.
  std::vector<uint8_t> Frame() {
    now_ += 16;
    platform::GraphicsDevice* device = g_graSystem.GetDevice();
    g_graSystem.BeginFrame();
    device->Clear(platform::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
    g_layerControl.DrawFrame();
    device->EndScene();
    int w = 0, h = 0;
    return device->ReadBackBuffer(&w, &h);
  }
  std::vector<uint8_t> Frames(int n) {
    std::vector<uint8_t> last;
    for (int i = 0; i < n; ++i) last = Frame();
    return last;
  }
  static uint32_t At(const std::vector<uint8_t>& pixels, int x, int y) { return Pixel(pixels, 1280, x, y); }

  static inline uint32_t now_ = 0;
  TempDir folder_;
  LiveRecord live_;
};

}  // namespace testsupport
