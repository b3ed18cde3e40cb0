// Skip mode through a long scenario, the whole program headless (SDL offscreen video, Mesa's
// llvmpipe, the dummy sound driver): a generated scenario of 2,000 message lines with a new
// background every 50 lines, played in the demo's pictures with the skip-unread setting on,
// is skipped from its first message (P) to its end, where a movie starts. Time is wall time
// from the engine taking the key to the movie's start, both read from its trace file; the
// counter messages_per_s is the scenario's messages over that time. The program's start, the
// logo and the title are not counted.
// Run: tools/make-demo build/demo-game && tools/bench bench_skip
//      (MIRAVELL_DEMO_GAME names another game folder)
// links: miravell_shell miravell_test_support
#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "shell/MOSysConfig.h"
#include "generated_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kMessages = 2000, kLinesPerBackground = 50;

// The engine, its compiler and the demo's pictures, definitions and movie in a folder of its
// own, with the generated scenario compiled and settings that skip unread messages too.
class SkipGame {
 public:
  bool Make(benchmark::State& state) {
    if (!game_.Make(state, bench::GeneratedScenario(kMessages, kLinesPerBackground) + "MoviePlay 0 op.mpg\r\n", true))
      return false;
    MOSysConfig settings;
    settings.Initialize();
    settings.SetDefaults();
    settings.SetFolder(platform::EnginePath(game_.Path()) + "\\");
    settings.Record().SetSkipUnread(true);
    if (!settings.SaveSystemData()) {
      state.SkipWithError("the settings file cannot be written");
      return false;
    }
    // Past the logo's pages and the title's start button, then P once the first message is up.
    std::string automation = "wait 1500\n";
    for (int i = 0; i < 5; ++i) automation += "keydown 32\nwait 100\nkeyup 32\nwait 800\n";
    automation += "wait 1000\nmove 250 40\nwait 100\nclick 250 40\nwait 3000\nkey 80\n";
    game_.Write("automation.txt", automation);
    return true;
  }

  // One run: seconds from the skip key to the movie; negative when either never came.
  double Run() {
    fs::remove(File("trace.txt"));
    pid_t pid = fork();
    if (pid == 0) {
      if (chdir(game_.Path().c_str()) != 0) _exit(126);
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      setenv("MIRAVELL_AUTOMATION", File("automation.txt").c_str(), 1);
      setenv("MIRAVELL_TRACE", File("trace.txt").c_str(), 1);
      if (!freopen("/dev/null", "w", stderr)) _exit(126);
      execl(File("miravell").c_str(), "miravell", static_cast<char*>(nullptr));
      _exit(127);
    }
    Clock::time_point skipped = WaitForTrace("input 6 80", std::chrono::seconds(30));
    Clock::time_point ended = WaitForTrace("movie playing", std::chrono::seconds(120));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (skipped == Clock::time_point{} || ended == Clock::time_point{}) return -1;
    return std::chrono::duration<double>(ended - skipped).count();
  }

 private:
  std::string File(const std::string& name) const { return game_.File(name); }

  // When the trace first held the line (polled every millisecond); the zero time when it did
  // not within the limit.
  Clock::time_point WaitForTrace(const std::string& wanted, Clock::duration limit) {
    const Clock::time_point deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
      std::istringstream trace(testsupport::TempDir::Read(File("trace.txt")));
      for (std::string line; std::getline(trace, line);)
        if (line == wanted) return Clock::now();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
  }

  bench::GeneratedGame game_;
};

void SkipTwoThousandMessages(benchmark::State& state) {
  SkipGame game;
  if (!game.Make(state)) return;
  double seconds = 0;
  for (auto _ : state) {
    double run = game.Run();
    if (run < 0) {
      state.SkipWithError("the engine did not take the skip key or did not reach the end");
      return;
    }
    state.SetIterationTime(run);
    seconds += run;
  }
  state.counters["messages_per_s"] =
      benchmark::Counter(static_cast<double>(kMessages) * static_cast<double>(state.iterations()) / seconds);
}
BENCHMARK(SkipTwoThousandMessages)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
