/*
 * Compiles the scenario again on a worker thread and swaps the result in on the thread that calls
 * Poll. Poll notices a change or a request, Begin starts the worker, and a later Poll sees done_
 * and lets Finish join it and load the script. A joinable worker_ stands for a compile whose
 * result is not yet taken, so no second one starts beside it.
 */
#include "devwin/ScenarioReload.h"

#include "platform/files.h"
#include "platform/host.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"
#include "shell/MOSysMain.h"

namespace {

constexpr char kScenario[] = "orvo_sce";
constexpr uint32_t kCheckIntervalMs = 250;

// No separator is added, so the folder must bring its own: "game/" gives "game/orvo_sce.txt".
std::string SourcePath(const std::string& folder) { return folder + kScenario + ".txt"; }

}  // namespace

void ScenarioReload::Start(const std::string& folder, int32_t mode) {
  folder_ = folder;
  mode_ = mode;
  sourceTime_ = platform::FileModificationTime(SourcePath(folder_));
  watching_ = true;
}

void ScenarioReload::Stop() {
  // Cleared again after the join, or the next compile would be cancelled from its start.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  cancel_ = false;
  watching_ = false;
}

// The compile touches no engine object: it reads the source, the definitions (which nothing
// changes while the game runs) and the picture pack's index, and writes the compiled files.
void ScenarioReload::Begin() {
  done_ = false;
  script::ScriptHooks hooks;
  hooks.cancelRequested = [this] { return cancel_.load(); };
  hooks.picturePackNames = [] { return g_sysMain.GetPictureNames(); };
  worker_ = std::thread([this, hooks] {
    std::vector<std::string> log;
    succeeded_ = script::CompileScriptFiles(folder_, kScenario, hooks, nullptr, &g_sceSystem, &log);
    log_ = std::move(log);
    // Set last: Poll touches log_ and succeeded_ only once it has seen this.
    done_ = true;
  });
}

ScenarioReload::Outcome ScenarioReload::Finish(std::vector<std::string>* logLines) {
  worker_.join();
  if (!succeeded_) {
    *logLines = log_;
    platform::Trace("reload failed " + (log_.empty() ? std::string() : log_.front()));
    return Outcome::kFailed;
  }
  // Asked before the load, while the old script is still the one running.
  int32_t line = g_sceMain.RunningLine();
  if (!g_sceMain.LoadScript(kScenario, mode_)) {
    *logLines = {"orvo_sce.dat could not be loaded"};
    platform::Trace("reload failed to load");
    return Outcome::kFailed;
  }
  platform::Trace("reload " + std::to_string(line));
  if (line > 0) g_sceMain.JumpToLine(line);
  return Outcome::kReloaded;
}

ScenarioReload::Outcome ScenarioReload::Poll(bool requested, std::vector<std::string>* logLines) {
  if (!watching_) return Outcome::kNone;
  Outcome outcome = Outcome::kNone;
  if (worker_.joinable() && done_) outcome = Finish(logLines);
  uint32_t now = platform::timeGetTime();
  // The signed difference survives the wrap of the millisecond counter: 0x10 - 0xFFFFFFF0 is 32,
  // so the check is due.
  if (static_cast<int32_t>(now - nextCheck_) >= 0) {
    nextCheck_ = now + kCheckIntervalMs;
    int64_t time = platform::FileModificationTime(SourcePath(folder_));
    if (time != 0 && time != sourceTime_) {
      sourceTime_ = time;
      again_ = true;
    }
  }
  again_ = again_ || requested;
  if (again_ && !worker_.joinable()) {
    again_ = false;
    Begin();
  }
  return outcome;
}
