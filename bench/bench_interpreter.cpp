// Interpreter speed: records per second for a loop of flag arithmetic, a conditional jump
// and a subroutine call, run to its end in one RunScript with a host that does nothing.
// links: miravell_script
//   build/bin/bench_interpreter
#include <benchmark/benchmark.h>

#include <string>

#include "script/CompileLog.h"
#include "script/MOSceMain.h"
#include "script/ScriptCompiler.h"
#include "script/interpreter_support.h"

namespace {

constexpr int kRounds = 100000;
constexpr int kRecordsPerRound = 8;  // label, 4 flag commands, gosub, label + return, jump-if

std::vector<uint8_t> LoopImage() {
  std::string source =
      "Label top\r\nFlagAdd f1 1\r\nFlagMul f2 3\r\nFlagSub f3 f1\r\nFlagExc f2 1000\r\nGosub sub\r\n"
      "FlagCheck f1 < " + std::to_string(kRounds) + " top\r\nKeyWait\r\nLabel sub\r\nReturn\r\n";
  script::CompileLog log;
  script::ScriptHooks hooks;
  script::ScriptCompiler compiler(log, hooks, nullptr, nullptr);
  compiler.Compile(reinterpret_cast<const uint8_t*>(source.data()), static_cast<uint32_t>(source.size()));
  return compiler.Image();
}

void BM_FlagLoop(benchmark::State& state) {
  scripttest::FakeHost host;
  MOSceMain sce;
  if (!sce.SetImage(LoopImage())) state.SkipWithError("compile failed");
  sce.SetHost(&host);
  for (auto _ : state) {
    host.live->SetLocalFlag(1, 0);
    host.play.requests.clear();
    sce.SetPosition(MOSceMain::kFirstRecord);
    sce.RunScript();
    if (host.live->LocalFlag(1) != kRounds) state.SkipWithError("the loop did not run to its end");
  }
  state.SetItemsProcessed(state.iterations() * kRounds * kRecordsPerRound);
}
BENCHMARK(BM_FlagLoop)->Unit(benchmark::kMillisecond);

}  // namespace
