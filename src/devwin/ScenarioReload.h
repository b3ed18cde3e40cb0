#pragma once
// The reload for scenario writers: when "orvo_sce.txt" changes (or the running-scenario
// window asks), the scenario is compiled again on a thread of its own; a compile that
// worked is loaded and the script continues from the source line it was running, one that
// failed leaves the game as it was and hands back the compile log's lines.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class ScenarioReload {
 public:
  ScenarioReload() = default;
  ~ScenarioReload() { Stop(); }
  ScenarioReload(const ScenarioReload&) = delete;
  ScenarioReload& operator=(const ScenarioReload&) = delete;

  // Watches the game folder's source from now on (developer mode for the reload's load).
  void Start(const std::string& folder, int32_t mode);
  // Ends a compile under way (it is cancelled) and watches no more.
  void Stop();
  bool IsWatching() const { return watching_; }

  enum class Outcome { kNone, kReloaded, kFailed };
  // Once a frame on the main thread: starts a compile when the source changed or requested
  // is set; takes a finished one. On kFailed, logLines holds the compile's problem lines.
  Outcome Poll(bool requested, std::vector<std::string>* logLines);

 private:
  void Begin();
  Outcome Finish(std::vector<std::string>* logLines);

  bool watching_ = false;
  std::string folder_;
  int32_t mode_ = 0;
  int64_t sourceTime_ = 0;
  uint32_t nextCheck_ = 0;
  bool again_ = false;  // the source changed while a compile ran
  std::thread worker_;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  bool succeeded_ = false;
  std::vector<std::string> log_;
};
