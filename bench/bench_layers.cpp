// One frame of layers, headless (SDL offscreen video, Mesa's llvmpipe): a full-screen
// background, five 1280 x 720 character pictures, 600 glyph-sized layers from one texture
// and 20 buttons, all animating. Timed: UpdateLayers + DrawLayers and the flush of the
// gathered quads to the driver (EndScene); Present is left out. Counters: driver draw calls
// and heap allocations per frame of UpdateLayers + DrawLayers (the driver's own included
// when a texture change flushes quads inside DrawLayers), and the time of each part. Run: tools/bench bench_layers
// links: miravell_graphics
#include <benchmark/benchmark.h>

#include "game_device.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform/window.h"

namespace {
std::atomic<uint64_t> g_allocations{0};
}

// Counting replacements of the global allocator (they pair new with malloc and delete with
// free, which the compiler cannot see).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

struct Scene {
  bool glyphsOnly;
};

LayerInfo Layer(int32_t id, float x, float y, uint32_t w, uint32_t h, platform::Texture* texture) {
  LayerInfo layer{};
  layer.id = id;
  layer.group = 1;
  layer.x = x, layer.y = y, layer.width = w, layer.height = h;
  layer.srcWidth = w, layer.srcHeight = h;
  layer.visible = 1;
  layer.alpha = 1;
  layer.red = layer.green = layer.blue = layer.alphaByte = 255;
  layer.texture = texture;
  return layer;
}

// A colour cycle that never ends: work for the animation every frame.
void Cycle(LayerInfo& layer) {
  layer.flags = LF_COLOR_LOOP;
  for (int i = 0; i < 4; ++i) layer.colorKeys[i] = {255.0f - i * 40, 255, 255, 255};
  layer.endTime = 2000;
}

bool BuildScene(const Scene& scene) {
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  if (!scene.glyphsOnly) {
    LayerInfo bg = Layer(501, 0, 0, 1280, 720, g_textureControl.CreateFontTexture(device, 1280, 720, "bg"));
    bg.flags = LF_ROTATE_SCREEN | LF_ENDLESS;  // turning by 0 degrees: still the whole rotation work
    g_layerControl.SetLayer(bg);
    for (int i = 0; i < 5; ++i) {
      LayerInfo chara = Layer(639 + i * 4, 0, 0, 1280, 720, g_textureControl.CreateFontTexture(device, 1280, 720, "c"));
      chara.flags = LF_SHAKE | LF_SHAKE_X;
      chara.shakeEndless = 1;
      chara.shakeAmplitudeX = 4;
      chara.shakeInterval = 2;
      g_layerControl.SetLayer(chara);
    }
    platform::Texture* buttons = g_textureControl.CreateFontTexture(device, 512, 512, "buttons");
    for (int i = 0; i < 20; ++i) {
      LayerInfo button = Layer(3000 + i, 100.0f + (i % 5) * 200, 400.0f + (i / 5) * 60, 180, 50, buttons);
      Cycle(button);
      g_layerControl.SetLayer(button);
    }
  }
  platform::Texture* glyphs = g_textureControl.CreateFontTexture(device, 512, 512, "FONT_TEX");
  for (int i = 0; i < 600; ++i) {
    LayerInfo glyph = Layer(1100 + i, 40.0f + (i % 40) * 30, 500.0f + (i / 40) * 14, 28, 28, glyphs);
    glyph.srcX = static_cast<uint32_t>(i % 18) * 28;
    glyph.srcY = static_cast<uint32_t>(i / 18 % 18) * 28;
    Cycle(glyph);
    g_layerControl.SetLayer(glyph);
  }
  return true;
}

void RunFrames(benchmark::State& state, const Scene& scene) {
  platform::HWND window = OpenGameDevice(state);
  if (window == nullptr) return;
  g_layerControl.Reset();
  BuildScene(scene);
  g_graSystem.SetFrameTicks(1);
  uint64_t drawCalls = 0, allocations = 0;
  double updateSeconds = 0, drawSeconds = 0;
  for (auto _ : state) {
    g_graSystem.BeginFrame();
    uint64_t callsBefore = g_graSystem.GetDevice()->DrawCallCount();
    uint64_t allocationsBefore = g_allocations.load();
    auto start = std::chrono::steady_clock::now();
    g_layerControl.UpdateLayers();
    auto updated = std::chrono::steady_clock::now();
    g_layerControl.DrawLayers();
    auto drawn = std::chrono::steady_clock::now();
    allocations += g_allocations.load() - allocationsBefore;
    g_graSystem.GetDevice()->EndScene();
    auto end = std::chrono::steady_clock::now();
    updateSeconds += std::chrono::duration<double>(updated - start).count();
    drawSeconds += std::chrono::duration<double>(drawn - updated).count();
    drawCalls += g_graSystem.GetDevice()->DrawCallCount() - callsBefore;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    g_graSystem.GetDevice()->Present();
    g_graSystem.SetFrameTicks(1);
  }
  state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
  state.counters["update_us"] = updateSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["draw_us"] = drawSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  g_layerControl.Reset();
  g_textureControl.ReleaseAllTextures();
  g_graSystem.Release();
  platform::DestroyWindow(window);
  platform::ShutdownVideo();
}

void BM_FullScene(benchmark::State& state) { RunFrames(state, Scene{false}); }
void BM_GlyphsOnly(benchmark::State& state) { RunFrames(state, Scene{true}); }

BENCHMARK(BM_FullScene)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_GlyphsOnly)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
