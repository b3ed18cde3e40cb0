// Script compile speed over generated scenarios of 10,000 and 100,000 lines: messages
// (with and without voice and name), pictures, sounds, flags, if blocks, selects, labels and
// jumps, kept within the label, jump and text limits of a compile.
// links: miravell_script
//   build/bin/bench_compile
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "platform/files.h"
#include "script/CompileLog.h"
#include "script/ScriptCompiler.h"

namespace {

std::string Scenario(int lines) {
  std::string out;
  int written = 0, message = 0;
  auto line = [&](const std::string& text) {
    out += text;
    out += "\r\n";
    ++written;
  };
  auto messageLine = [&] {
    int n = message++;
    std::string text = "「これは生成した台詞です。番号" + std::to_string(n) + "」";
    if (n % 4 == 0) line("w" + std::to_string(1000000 + n % 5000) + "アリス" + text);
    else if (n % 4 == 1) line("ボブ" + text);
    else line(text);
  };
  for (int block = 0; written < lines; ++block) {
    line("Label L" + std::to_string(block));
    line("CF bg" + std::to_string(block % 200));
    line("CMA 0 ch" + std::to_string(block % 30));
    line("FlagSet f" + std::to_string(block % 900) + " " + std::to_string(block));
    line("FlagAdd g" + std::to_string(block % 900) + " 1");
    line("if f" + std::to_string(block % 900) + " >= 10");
    for (int i = 0; i < 4; ++i) messageLine();
    line("else");
    messageLine();
    line("endif");
    if (block % 20 == 0) {
      line("Select");
      line("case \"はい\"");
      line("break");
      line("case \"いいえ\"");
      line("break");
      line("case \"もう一度\"");
      line("continue");
      line("endselect");
    }
    for (int i = 0; i < 11; ++i) {  // about half the lines are messages
      for (int m = 0; m < 3; ++m) messageLine();
      line("SEP 1 se" + std::to_string((block + i) % 50));
      line("FlagAdd f" + std::to_string(i) + " " + std::to_string(block % 7));
      line("CMP 0 " + std::to_string(i * 10) + " 200");
    }
    line("Goto L" + std::to_string(block + 1));
  }
  line("Label L999999");
  return platform::Cp932FromUtf8(out);
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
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
BENCHMARK(BM_CompileScenario)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
