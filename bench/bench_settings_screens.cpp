// Opening the config, the sound settings, the logo, the map and the title screens with the demo's
// pictures, headless (SDL offscreen video, Mesa's llvmpipe): from the state change into the
// screen to its first frame fully drawn, i.e. the screen's entry steps (pictures loaded,
// controls built, the font list written in its faces) and the layers drawn, with the driver's
// work finished (the back buffer read back waits for it). Each iteration leaves the screen
// first (for the place it is left for in the game). The first visits (the /first_visit:1 runs)
// read and decode the screen's pictures from disk; later visits find them kept from the
// visit before. Wall time per opening; on a machine shared with other work the CPU
// counters tell more: main_cpu_ms is the engine thread's CPU time per opening, all_cpu_ms the
// whole process's (llvmpipe rasterises on threads of its own).
// Run: tools/make-demo /tmp/demo-game && MIRAVELL_DEMO_GAME=/tmp/demo-game tools/bench bench_settings_screens
// links: miravell_stages miravell_app
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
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
#include "shell/MOSysSave.h"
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
  // The demo scene's map: three places, the counter and three status icons.
  LiveRecord& live = g_sysSave.Live();
  for (int32_t flag : {71, 72, 76}) live.SetLocalFlag(flag, 1);
  live.SetLocalFlag(10, 3);
  live.SetLocalFlag(81, 2);
  return true;
}

// The frame routine's part of a frame: the stage's steps and the layers drawn; reading the back
// buffer back waits for the driver to finish drawing (and costs a little on its own).
// Wall seconds spent in the steps and in the drawing, over every opening.
double g_stepSeconds = 0, g_drawSeconds = 0;

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

// `away`: the screen left for between openings; `frames`: the frames from the change to the
// one that shows the built screen. The benchmark's argument 1: every opening is a first visit.
void OpenScreen(benchmark::State& state, int32_t screen, int32_t away, int32_t frames = 1) {
  if (!Setup(state)) return;
  const bool firstVisit = state.range(0) == 1;
  double mainCpu = 0, allCpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    g_sysMain.RequestStateChange(away, screen, true);
    if (firstVisit) g_textureControl.SetGameFolder(g_textureControl.GameFolder());  // nothing kept
    g_sysMain.RequestStateChange(screen, away, true);
    // Drawing the screen left is finished before the opening starts.
    int width = 0, height = 0;
    g_graSystem.GetDevice()->ReadBackBuffer(&width, &height);
    state.ResumeTiming();
    const double mainStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), allStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int32_t frame = 0; frame < frames; ++frame) DrawnFrame(screen);
    mainCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainStart;
    allCpu += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - allStart;
  }
  const double openings = static_cast<double>(state.iterations());
  state.counters["main_cpu_ms"] = mainCpu * 1000 / openings;
  state.counters["all_cpu_ms"] = allCpu * 1000 / openings;
  state.counters["steps_ms"] = g_stepSeconds * 1000 / openings;
  state.counters["draw_ms"] = g_drawSeconds * 1000 / openings;
  g_stepSeconds = g_drawSeconds = 0;
}

// Each screen is built and drawn in the first frame after the change.
void BM_OpenConfigScreen(benchmark::State& state) { OpenScreen(state, kStateConfig, kStateTitle); }
void BM_OpenSoundSettingsScreen(benchmark::State& state) { OpenScreen(state, kStateSound, kStateTitle); }
// The logo's first page (its sound starts in the next frame); the map from the play screen.
void BM_OpenLogoScreen(benchmark::State& state) { OpenScreen(state, kStateLogo, kStateTitle); }
void BM_OpenMapScreen(benchmark::State& state) { OpenScreen(state, kStateMap, kStatePlay); }
// The title menu waits two frames after its change before it builds itself (the frame times
// themselves are not counted here: the frames follow each other at once).
void BM_OpenTitleMenu(benchmark::State& state) { OpenScreen(state, kStateTitle, kStateConfig, 3); }

BENCHMARK(BM_OpenConfigScreen)->ArgName("first_visit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenSoundSettingsScreen)->ArgName("first_visit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenLogoScreen)->ArgName("first_visit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenMapScreen)->ArgName("first_visit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_OpenTitleMenu)->ArgName("first_visit")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace
