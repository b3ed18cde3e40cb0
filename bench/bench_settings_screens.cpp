// Opening the config, the sound settings and the title screens with the demo's pictures, headless (SDL
// offscreen video, Mesa's llvmpipe): from the state change into the screen to its first frame
// fully drawn, i.e. the screen's entry steps (pictures loaded, controls built, the font list
// written in its faces) and the layers drawn, with the driver's work finished (the back buffer
// read back waits for it). Each iteration leaves the screen first, so its pictures are read
// from disk again as on every visit. Wall time per opening.
// Run: tools/make-demo /tmp/demo-game && MIRAVELL_DEMO_GAME=/tmp/demo-game tools/bench bench_settings_screens
// links: miravell_stages miravell_app
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "game_device.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/window.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/UserInterfaceInput.h"
#include "stages/StageTable.h"
#include "text/MOSysMessage.h"

namespace {

std::unique_ptr<UserInterfaceInput> g_port;

bool Setup(benchmark::State& state) {
  if (g_graSystem.GetDevice() != nullptr) return true;
  const char* game = std::getenv("MIRAVELL_DEMO_GAME");
  const std::string folder = game ? game : "build/demo-game";
  if (!platform::FileExists(folder + "/cg/spConfig.png")) {
    state.SkipWithError(("no demo game in " + folder + " (set MIRAVELL_DEMO_GAME; tools/make-demo makes one)").c_str());
    return false;
  }
  platform::HWND window = OpenGameDevice(state);
  if (window == nullptr) return false;
  g_textureControl.SetGameFolder(platform::EnginePath(folder) + "\\");
  g_layerControl.Reset();
  g_sysConfig.Initialize();
  g_fontControl.InitTextBaseIds();
  g_fontControl.SetSettings(&g_sysConfig.Record());
  g_sysMessage.Initialise(platform::EnumFontFamilies());
  g_sysMain.Initialize("", CreateStage);
  g_sysMain.SetWindow(window);
  g_port = std::make_unique<UserInterfaceInput>(g_inputControl, window);
  g_userInterface.SetInput(g_port.get());
  g_graSystem.SetFrameTicks(1);
  return true;
}

// The frame routine's part of a frame: the stage's steps and the layers drawn; reading the back
// buffer back waits for the driver to finish drawing (and costs a little on its own).
// Wall seconds spent in the steps and in the drawing, over every opening.
double g_stepSeconds = 0, g_drawSeconds = 0;

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void DrawnFrame(int32_t state) {
  g_graSystem.BeginFrame();
  const double start = Now();
  while (g_sysMain.GetStage(state)->Step()) {
  }
  const double stepped = Now();
  g_layerControl.DrawFrame();
  int width = 0, height = 0;
  benchmark::DoNotOptimize(g_graSystem.GetDevice()->ReadBackBuffer(&width, &height));
  g_stepSeconds += stepped - start;
  g_drawSeconds += Now() - stepped;
  g_graSystem.EndFrame();
}

// `frames`: the frames from the change to the one that shows the built screen.
void OpenScreen(benchmark::State& state, int32_t screen, int32_t frames = 1) {
  if (!Setup(state)) return;
  const int32_t away = screen == kStateTitle ? kStateConfig : kStateTitle;
  for (auto _ : state) {
    state.PauseTiming();
    g_sysMain.RequestStateChange(away, screen, true);
    g_sysMain.RequestStateChange(screen, away, true);
    state.ResumeTiming();
    for (int32_t frame = 0; frame < frames; ++frame) DrawnFrame(screen);
  }
  const double openings = static_cast<double>(state.iterations());
  state.counters["steps_ms"] = g_stepSeconds * 1000 / openings;
  state.counters["draw_ms"] = g_drawSeconds * 1000 / openings;
  g_stepSeconds = g_drawSeconds = 0;
}

// Each screen is built and drawn in the first frame after the change.
void BM_OpenConfigScreen(benchmark::State& state) { OpenScreen(state, kStateConfig); }
void BM_OpenSoundSettingsScreen(benchmark::State& state) { OpenScreen(state, kStateSound); }
// The title menu waits two frames after its change before it builds itself (the frame times
// themselves are not counted here: the frames follow each other at once).
void BM_OpenTitleMenu(benchmark::State& state) { OpenScreen(state, kStateTitle, 3); }

BENCHMARK(BM_OpenConfigScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_OpenSoundSettingsScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_OpenTitleMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

}  // namespace
