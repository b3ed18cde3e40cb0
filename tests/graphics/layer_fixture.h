#pragma once
// The graphics globals over a fake device and a fake clock: each Frame advances the clock
// by one 16-ms step and runs the per-frame work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOTextureControl.h"
#include "graphics/fake_device.h"

namespace testsupport {

class LayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    now_ = 1000;
    SetGraphicsClock(&Now);
    g_layerControl.Reset();
    g_sysAnime.Reset();
    auto device = std::make_unique<FakeDevice>();
    device_ = device.get();
    g_graSystem.AdoptDevice(std::move(device));
    g_graSystem.SetFrameTicks(1);
  }
  void TearDown() override {
    g_sysAnime.Reset();
    g_layerControl.Reset();
    g_textureControl.ReleaseAllTextures();
    g_graSystem.Release();
    SetGraphicsClock(nullptr);
  }
  static uint32_t Now() { return now_; }
  // One frame of 16 ms: sprite animations, then the layers.
  void Frame() {
    now_ += 16;
    g_sysAnime.UpdateAnimes();
    g_layerControl.UpdateLayers();
  }
  // The layers in use of a group, by id.
  static std::vector<const LayerInfo*> GroupLayers(int32_t group) {
    std::vector<const LayerInfo*> layers;
    for (int32_t id = 0; id < kLayerCount; ++id) {
      const LayerInfo* layer = g_layerControl.GetLayer(id);
      if (layer->inUse && layer->group == group) layers.push_back(layer);
    }
    return layers;
  }
  // A plain layer of the group at x, y.
  static LayerInfo Plain(int32_t id, int32_t group, float x, float y, uint32_t w, uint32_t h) {
    LayerInfo layer{};
    layer.id = id;
    layer.group = group;
    layer.x = x;
    layer.y = y;
    layer.width = w;
    layer.height = h;
    layer.visible = 1;
    layer.alpha = 1;
    layer.red = layer.green = layer.blue = layer.alphaByte = 255;
    return layer;
  }

  // An endless one-cell animation of cellWidth x cellHeight from the picture of its name.
  static AnimeDef OneCellAnime(const std::string& name, int32_t cellWidth, int32_t cellHeight) {
    AnimeDef def;
    def.name = name;
    def.pictureName = name;
    def.cellWidth = cellWidth;
    def.cellHeight = cellHeight;
    def.frameInterval = 32;
    def.repeatCount = -1;
    def.frameCount = 1;
    def.frames.fill(-1);
    def.frames[0] = 0;
    return def;
  }

  static inline uint32_t now_ = 0;
  FakeDevice* device_ = nullptr;
};

}  // namespace testsupport
