// Opening the map screen with the demo's pictures, headless (SDL offscreen video, Mesa's
// llvmpipe): from the map command's request (an immediate state change from the play screen)
// to the end of the first frame of the map, built and drawn (the map, its panel, the places'
// buttons; the sheet and the map picture decoded from their PNG files each time, as leaving
// the map gives them back), read back so the rasteriser has finished; the present is not
// counted (offscreen it only paces to 60 Hz). Time is wall time, CPU the whole process's
// (llvmpipe rasterises on threads of its own); the counter main_thread_cpu_ms is the
// engine thread's own CPU time per opening, built_ms the wall time until the screen is built
// (state change and the map's step, pictures loaded), before it is drawn. LoadMapPictures: the decode and upload of the
// map's two pictures alone.
// Run: tools/make-demo build/demo-game && tools/bench bench_map
//      (MIRAVELL_DEMO_GAME names another game folder)
// links: miravell_stages miravell_app
#include <benchmark/benchmark.h>

#include "game_device.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/window.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "stages/StageTable.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

bool Setup(benchmark::State& state) {
  if (g_graSystem.GetDevice() != nullptr) return true;
  const char* folder = std::getenv("MIRAVELL_DEMO_GAME");
  std::string game = folder != nullptr ? folder : "build/demo-game";
  if (!platform::FileExists(platform::EnginePath(game + "/cg/pMAP_Button.png"))) {
    state.SkipWithError(("no demo pictures in " + game + ": run tools/make-demo " + game).c_str());
    return false;
  }
  platform::HWND window = OpenGameDevice(state);
  if (window == nullptr) return false;
  g_textureControl.SetGameFolder(platform::EnginePath(game) + "\\");
  g_sysConfig.Initialize();
  g_sysMain.Initialize("", CreateStage);
  g_sysMain.SetWindow(window);
  g_sysMain.SetState(kStatePlay);
  // The demo scene's map: three places, the counter and three status icons.
  LiveRecord& live = g_sysSave.Live();
  for (int32_t flag : {71, 72, 76}) live.SetLocalFlag(flag, 1);
  live.SetLocalFlag(10, 3);
  live.SetLocalFlag(81, 2);
  return true;
}

void OpenMap(benchmark::State& state) {
  if (!Setup(state)) return;
  double threadCpu = 0, built = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    double cpuStart = ThreadCpuMilliseconds();
    g_sysMain.RequestStateChange(kStateMap, kStatePlay, true);
    g_graSystem.BeginFrame();
    while (g_sysMain.GetStage(kStateMap)->Step()) {
    }
    built += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    g_layerControl.DrawFrame();
    int w = 0, h = 0;
    g_graSystem.GetDevice()->ReadBackBuffer(&w, &h);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    threadCpu += ThreadCpuMilliseconds() - cpuStart;
    g_graSystem.EndFrame();
    if (!g_layerControl.GetLayer(2301)->inUse || w != 1280) state.SkipWithError("the map was not drawn");
    // Back to the play screen, which gives the map's pictures back; then the device is left
    // to finish what it was given, as it does between the paced frames of a game.
    g_sysMain.RequestStateChange(kStatePlay, kStateMap, true);
    g_textureControl.SetGameFolder(g_textureControl.GameFolder());  // nothing kept: a first visit each time
    g_graSystem.GetDevice()->ReadBackBuffer(&w, &h);
    platform::Sleep(50);
  }
  state.counters["main_thread_cpu_ms"] = threadCpu / static_cast<double>(state.iterations());
  state.counters["built_ms"] = built / static_cast<double>(state.iterations());
}
BENCHMARK(OpenMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {

void LoadMapPictures(benchmark::State& state) {
  if (!Setup(state)) return;
  for (auto _ : state) {
    for (const char* name : {"pMap", "pMAP_Button"}) {
      platform::Texture* t = g_textureControl.LoadPicture(g_graSystem.GetDevice(), name, false, nullptr);
      g_textureControl.ReleaseTexture(t);
    }
    state.PauseTiming();
    g_textureControl.SetGameFolder(g_textureControl.GameFolder());  // read from the files again next time
    state.ResumeTiming();
  }
}
BENCHMARK(LoadMapPictures)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
