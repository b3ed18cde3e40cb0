// Script compile and load over generated scenarios of 10,000 to 200,000 lines (a full game's
// size): the compile of the source in memory, and the start-up load of the compiled file
// (read, decipher, check) with the memory the loaded script keeps against its file size.
// links: miravell_script
//   build/bin/bench_compile
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/files.h"
#include "script/CompileLog.h"
#include "script/MOSceMain.h"
#include "script/ScriptCompiler.h"
#include "script/generated_scenario.h"

namespace {

std::string Scenario(int lines) { return platform::Cp932FromUtf8(scripttest::GeneratedScenario(lines)); }

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

size_t HeapInUse() {
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

void BM_CompileScenario(benchmark::State& state) {
  std::string source = Scenario(static_cast<int>(state.range(0)));
  long faults = MinorFaults();
  for (auto _ : state) {
    script::CompileLog log;
    script::ScriptHooks hooks;
    script::ScriptCompiler compiler(log, hooks, nullptr, nullptr);
    bool ok = compiler.Compile(reinterpret_cast<const uint8_t*>(source.data()), static_cast<uint32_t>(source.size()));
    if (!ok) state.SkipWithError("compile failed");
    benchmark::DoNotOptimize(compiler.Image().data());
  }
  state.counters["lines"] = static_cast<double>(state.range(0));
  // Fresh pages touched per compile: a small compile reuses the memory of the one before.
  state.counters["faults"] = static_cast<double>(MinorFaults() - faults) / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_CompileScenario)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// A game folder in the temporary folder with the scenario compiled into it.
class CompiledFolder {
 public:
  explicit CompiledFolder(int lines) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench_compile_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    std::ofstream(path_ + "/orvo_sce.txt", std::ios::binary) << "CompileLevel 0\r\n" << Scenario(lines);
    MOSceMain compiler;
    compiler.SetGameFolder(Folder());
    ok_ = compiler.CompileScript("orvo_sce");
  }
  ~CompiledFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  bool Ok() const { return ok_; }
  std::string Folder() const { return platform::EnginePath(path_) + "\\"; }
  size_t FileSize() const { return std::filesystem::file_size(path_ + "/orvo_sce.dat"); }

 private:
  std::string path_;
  bool ok_ = false;
};

void BM_LoadScenario(benchmark::State& state) {
  CompiledFolder folder(static_cast<int>(state.range(0)));
  if (!folder.Ok()) {
    state.SkipWithError("compile failed");
    return;
  }
  for (auto _ : state) {
    MOSceMain sce;
    sce.SetGameFolder(folder.Folder());
    if (!sce.LoadScript("orvo_sce", 0)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(sce.Image().Bytes().data());
  }
  // What a loaded script keeps on the heap, against the size of its file.
  size_t before = HeapInUse();
  auto kept = std::make_unique<MOSceMain>();
  kept->SetGameFolder(folder.Folder());
  kept->LoadScript("orvo_sce", 0);
  size_t after = HeapInUse();
  state.counters["lines"] = static_cast<double>(state.range(0));
  state.counters["file_MB"] = static_cast<double>(folder.FileSize()) / 1e6;
  state.counters["memory/file"] = static_cast<double>(after - before) / static_cast<double>(folder.FileSize());
}
BENCHMARK(BM_LoadScenario)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
