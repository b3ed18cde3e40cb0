// The scene, headless (SDL offscreen video, Mesa's llvmpipe): frames of a cross-fade between
// two 1280 x 720 backgrounds with five characters on screen, and of a stencil wipe (kind 31,
// 32 strips); each frame's engine CPU time (UpdateLayers, RenderCharacters, DrawLayers) is
// timed, the driver's flush is not. Counters: draw calls per frame, render targets made for
// the five still-picture slots, textures in use, resident memory. Then the time to show a new background from a
// PNG file (decode and upload) against the decoder's own time for the same file.
// Run: tools/bench bench_scene
// links: miravell_graphics
#include <benchmark/benchmark.h>

#include "game_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOTextureControl.h"
#include "graphics/PictureFile.h"
#include "platform/files.h"
#include "platform/window.h"

namespace {

std::string g_folder;  // host path of the game folder, empty until made
LiveRecord g_live;

// A picture with some detail (a PNG of one colour would decode unrealistically fast).
void WritePicture(const std::string& name, int w, int h, uint32_t seed, bool transparentEdges) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
      seed = seed * 1664525u + 1013904223u;
      p[0] = static_cast<uint8_t>(x / 5 + (seed >> 28));
      p[1] = static_cast<uint8_t>(y / 3 + (seed >> 29));
      p[2] = static_cast<uint8_t>((x + y) / 7);
      p[3] = transparentEdges && (x < w / 8 || x > w - w / 8) ? 0 : 255;
    }
  platform::SavePicturePng(g_folder + "/cg/" + name + ".png", w, h, pixels.data(), w * 4);
}

bool Setup(benchmark::State& state) {
  if (g_graSystem.GetDevice() != nullptr) return true;
  if (OpenGameDevice(state) == nullptr) return false;
  char pattern[] = "/tmp/miravell-bench-scene-XXXXXX";
  g_folder = mkdtemp(pattern);
  mkdir((g_folder + "/cg").c_str(), 0700);
  WritePicture("bgA", 1280, 720, 1, false);
  WritePicture("bgB", 1280, 720, 2, false);
  for (int i = 0; i < 5; ++i) WritePicture("ch" + std::to_string(i), 400, 680, 10 + i, true);
  g_textureControl.SetGameFolder(platform::EnginePath(g_folder) + "\\");
  g_layerControl.Reset();
  g_drawEffect.Reset();
  g_drawEffect.SetSaveData(&g_live);
  g_graSystem.SetFrameTicks(1);
  return true;
}

// CPU time of this thread: the engine's work and what the driver does on it, not the
// rasteriser's own threads.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Texture slots in use, render targets only or all.
int TexturesInUse(bool renderTargetsOnly) {
  int count = 0;
  for (int32_t i = 0; i < MOTextureControl::kSlotCount; ++i) {
    const TextureSlot& slot = g_textureControl.Slot(i);
    count += slot.texture && (!renderTargetsOnly || slot.texture->IsRenderTarget()) ? 1 : 0;
  }
  return count;
}

double ResidentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// A new background with the five characters, then the transition.
void StartScene(int kind, uint32_t ms, bool second) {
  g_drawEffect.SetBackground(second ? "bgB" : "bgA", false);
  for (int32_t s = 0; s < 5; ++s) g_drawEffect.ShowCharacter("ch" + std::to_string(s), s, false);
  TransitionParam p;
  p.kind = kind;
  p.duration = ms;
  g_drawEffect.RunTransition(p);
}

void RunTransitionFrames(benchmark::State& state, int kind) {
  if (!Setup(state)) return;
  StartScene(0, 0, false);
  bool second = true;
  uint64_t drawCalls = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    if (!g_drawEffect.IsTransitionRunning()) {
      state.PauseTiming();
      StartScene(kind, 1000, second);
      second = !second;
      state.ResumeTiming();
    }
    g_graSystem.BeginFrame();
    uint64_t before = g_graSystem.GetDevice()->DrawCallCount();
    double start = ThreadSeconds();
    g_layerControl.DrawFrame();
    double end = ThreadSeconds();
    g_graSystem.GetDevice()->EndScene();
    drawCalls += g_graSystem.GetDevice()->DrawCallCount() - before;
    state.SetIterationTime(end - start);
    ++frames;
  }
  state.counters["draw_calls_per_frame"] = static_cast<double>(drawCalls) / static_cast<double>(frames);
  state.counters["render_targets"] = TexturesInUse(true);
  state.counters["textures"] = TexturesInUse(false);
  state.counters["rss_MB"] = ResidentMegabytes();
}

void BM_CrossFadeFiveCharacters(benchmark::State& state) { RunTransitionFrames(state, 1); }
void BM_StencilWipeFiveCharacters(benchmark::State& state) { RunTransitionFrames(state, 31); }

// Showing a background: the picture read, decoded and uploaded into a texture slot.
void BM_LoadBackgroundPng(benchmark::State& state) {
  if (!Setup(state)) return;
  // Nothing holds the picture, nor keeps it once released: each load reads, decodes and
  // uploads it.
  g_drawEffect.Reset();
  g_layerControl.Reset();
  g_textureControl.ReleaseAllTextures();
  for (auto _ : state) {
    platform::Texture* texture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), "bgA", true, nullptr);
    benchmark::DoNotOptimize(texture);
    state.PauseTiming();
    g_textureControl.ReleaseAllTextures();
    state.ResumeTiming();
  }
}

// The decoder alone on the same file (read and decoded, no texture).
void BM_DecodeBackgroundPng(benchmark::State& state) {
  if (!Setup(state)) return;
  for (auto _ : state) {
    platform::DecodedPicture picture;
    bool ok = LoadPictureFile(platform::EnginePath(g_folder) + "\\", "bgA", &picture);
    benchmark::DoNotOptimize(ok);
  }
}

BENCHMARK(BM_CrossFadeFiveCharacters)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_StencilWipeFiveCharacters)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_DecodeBackgroundPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LoadBackgroundPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
