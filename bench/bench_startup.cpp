// Start-up to the first message, the whole program headless (SDL offscreen video, Mesa's
// llvmpipe, the dummy sound driver): generated games of 2,000 and of 100,000 message lines
// (a background every 50 lines) in the demo's pictures, with the compiled script present, are
// started as a new game at once (MIRAVELL_NEW_GAME: no logo or title before the scenario),
// with a save file of 500 empty slots beside them as a returning player has.
// Time runs from just before the program is started to the end of the present of the first
// frame that shows the first letter of the first message, which the engine reports with its
// memory at that moment (MIRAVELL_STARTUP_REPORT). The floor is startup_floor, a bare SDL2 +
// OpenGL 3.3 core program that opens the same window, clears it and presents one frame: what
// the graphics driver alone costs. Runs of the two alternate; each figure is the median of 10.
// Counters: ms and floor_ms (medians), x_ms = ms - floor_ms; rss_MB / hwm_MB (VmRSS, VmHWM),
// floor_rss_MB, x_rss_MB = rss_MB - floor_rss_MB. With MIRAVELL_BASELINE naming another build
// of the engine program, its runs join the alternation (base_ms, base_rss_MB), so that a
// change is measured before and after under the same load.
// Run: tools/make-demo build/demo-game && tools/bench bench_startup
//      (MIRAVELL_DEMO_GAME names another game folder)
// links: miravell_shell miravell_test_support
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_game.h"
#include "platform/files.h"
#include "shell/MOSysSave.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 10, kLinesPerBackground = 50;
constexpr auto kRunLimit = std::chrono::seconds(60);

// One start: milliseconds from the start to the reported frame, and the memory then.
struct StartFigures {
  double ms = -1;
  double rssMb = 0, hwmMb = 0;
};

// Reads the child's standard error until its report line ("... shown <us> us rss <kB> kB hwm
// <kB> kB") or until it ends or the limit passes; the line's figures, or ms < 0.
StartFigures ReadReport(int stream, Clock::time_point started) {
  StartFigures figures;
  std::string text;
  const Clock::time_point deadline = started + kRunLimit;
  while (Clock::now() < deadline) {
    pollfd waiting{stream, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (poll(&waiting, 1, static_cast<int>(std::max<long long>(left.count(), 0))) <= 0) break;
    char buffer[4096];
    const ssize_t got = read(stream, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = text.find('\n')) != std::string::npos; text.erase(0, end + 1)) {
      const size_t at = text.find(" shown ");
      if (at == std::string::npos || at > end) continue;
      long long shownUs = 0;
      long rssKb = 0, hwmKb = 0;
      if (std::sscanf(text.c_str() + at, " shown %lld us rss %ld kB hwm %ld kB", &shownUs, &rssKb, &hwmKb) != 3)
        continue;
      const auto startedUs =
          std::chrono::duration_cast<std::chrono::microseconds>(started.time_since_epoch()).count();
      figures.ms = static_cast<double>(shownUs - startedUs) / 1000.0;
      figures.rssMb = static_cast<double>(rssKb) / 1024.0;
      figures.hwmMb = static_cast<double>(hwmKb) / 1024.0;
      return figures;
    }
  }
  return figures;
}

// Starts the program in the folder with the headless drivers and the two automated-run
// switches, and measures it; the program is ended once it has reported.
StartFigures MeasureStart(const std::string& program, const std::string& folder) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return {};
  const Clock::time_point started = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("MIRAVELL_NEW_GAME", "1", 1);
    setenv("MIRAVELL_STARTUP_REPORT", "1", 1);
    if (dup2(pipeEnds[1], STDERR_FILENO) < 0 || !freopen("/dev/null", "w", stdout)) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  StartFigures figures = pid > 0 ? ReadReport(pipeEnds[0], started) : StartFigures{};
  close(pipeEnds[0]);
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void StartToFirstMessage(benchmark::State& state) {
  const int messages = static_cast<int>(state.range(0));
  bench::GeneratedGame game;
  if (!game.Make(state, bench::GeneratedScenario(messages, kLinesPerBackground), false)) return;
  MOSysSave saves;
  saves.SetFolder(platform::EnginePath(game.Path()) + "\\");
  if (!saves.WriteSaveData()) {
    state.SkipWithError("the save file cannot be written");
    return;
  }
  const std::string floorProgram = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "startup_floor").string();
  // The baseline runs beside the game's own program, in the same folder.
  const char* baseline = std::getenv("MIRAVELL_BASELINE");
  if (baseline != nullptr) std::filesystem::copy_file(baseline, game.File("miravell-baseline"));
  std::vector<double> ms, rss, hwm, floorMs, floorRss, baseMs, baseRss;
  for (auto _ : state) {
    for (int run = 0; run < kRuns; ++run) {
      const StartFigures floor = MeasureStart(floorProgram, game.Path());
      const StartFigures ours = MeasureStart(game.File("miravell"), game.Path());
      const StartFigures base =
          baseline != nullptr ? MeasureStart(game.File("miravell-baseline"), game.Path()) : StartFigures{0};
      if (floor.ms < 0 || ours.ms < 0 || base.ms < 0) {
        state.SkipWithError(floor.ms < 0 ? "the floor program did not present a frame"
                                         : "the engine did not show the first message");
        return;
      }
      floorMs.push_back(floor.ms), floorRss.push_back(floor.rssMb);
      ms.push_back(ours.ms), rss.push_back(ours.rssMb), hwm.push_back(ours.hwmMb);
      baseMs.push_back(base.ms), baseRss.push_back(base.rssMb);
    }
    state.SetIterationTime(Median(ms) / 1000.0);
  }
  if (baseline != nullptr) {
    state.counters["base_ms"] = Median(baseMs);
    state.counters["base_rss_MB"] = Median(baseRss);
  }
  state.counters["ms"] = Median(ms);
  state.counters["floor_ms"] = Median(floorMs);
  state.counters["x_ms"] = Median(ms) - Median(floorMs);
  state.counters["rss_MB"] = Median(rss);
  state.counters["hwm_MB"] = Median(hwm);
  state.counters["floor_rss_MB"] = Median(floorRss);
  state.counters["x_rss_MB"] = Median(rss) - Median(floorRss);
}
BENCHMARK(StartToFirstMessage)->Arg(2000)->Arg(100000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
