#pragma once
// A script host for interpreter tests: records held in memory, a play stage that remembers
// what it was asked, a clock and a Control key the test sets, and counters for the files
// and windows the interpreter would reach.
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "script/MOSceMain.h"
#include "script/ScriptHost.h"
#include "script/SoundHost.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"

namespace scripttest {

class FakePlayStage final : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  int32_t GetSubState() override { return subState; }
  void SetMode(int32_t mode) override { modes.push_back(mode); }
  void Request(int32_t code) override { requests.push_back(code); }
  void StartAutoTimer() override { ++autoTimers; }

  int32_t subState = 4;
  std::vector<int32_t> requests;
  std::vector<int32_t> modes;
  int autoTimers = 0;
};

// The audio front and movie player as calls written down in order ("PlayMusic 3 1 1").
class FakeSound final : public script::SoundHost {
 public:
  void PlayMusic(int32_t n, int32_t loop, int32_t remember) override { Call("PlayMusic", {n, loop, remember}); }
  void StopMusic(int32_t clear) override { Call("StopMusic", {clear}); }
  void FadeOutMusic(int32_t seconds, int32_t clear) override { Call("FadeOutMusic", {seconds, clear}); }
  void PlayEffect(int32_t channel, const std::string& name) override { Call("PlayEffect", {channel}, name); }
  void StopEffect(int32_t channel) override { Call("StopEffect", {channel}); }
  void PlayAmbient(const std::string& name, int32_t channel) override { Call("PlayAmbient", {channel}, name); }
  void StopAmbient(int32_t channel) override { Call("StopAmbient", {channel}); }
  void StopSystemSound() override { Call("StopSystemSound", {}); }
  std::string MovieFolder() override { return "G:\\movie\\"; }
  bool CanOpen(const std::string& path) override { return openable.count(path) > 0; }
  void StartMovie(const std::string& path, int32_t loop, int32_t mode) override { Call("StartMovie", {loop, mode}, path); }
  void StopMovie() override { Call("StopMovie", {}); }
  void SetMovieVolume(int32_t volume) override { Call("SetMovieVolume", {volume}); }
  void SetSoundRow(int32_t row, const std::string& text) override { rows[row] = text; }

  std::vector<std::string> calls;
  std::set<std::string> openable;
  std::map<int32_t, std::string> rows;

 private:
  void Call(const char* name, std::initializer_list<int32_t> numbers, const std::string& text = "") {
    std::string line = name;
    for (int32_t n : numbers) line += " " + std::to_string(n);
    if (!text.empty()) line += " " + text;
    calls.push_back(line);
  }
};

class FakeHost final : public script::ScriptHost {
 public:
  MOStage* PlayStage() override { return &play; }
  void RequestStateChange(int32_t next, int32_t code, bool immediate) override {
    stateChanges.push_back({next, code, immediate ? 1 : 0});
  }
  uint32_t Now() override { return now; }
  bool ControlDown() override { return control; }
  bool TakeClick() override {
    bool was = click;
    click = false;
    return was;
  }
  void SetWaitEnd(uint32_t time) override { waitEnd = time; }
  SettingsRecord& Settings() override { return *settings; }
  LiveRecord& Live() override { return *live; }
  bool SaveSystemData() override {
    ++systemSaves;
    return filesWritable;
  }
  bool SaveSlot(int32_t slot) override {
    savedSlots.push_back(slot);
    savedResumeB.push_back(live->ResumeB());
    return filesWritable;
  }
  void AutoSaveThumbnail(int32_t slot) override { thumbnails.push_back(slot); }
  void StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                  bool back) override {
    startedAnimes.push_back(name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                            " " + std::to_string(height) + " " + std::to_string(slot) + (back ? " back" : ""));
  }
  void StopAnime(int32_t slot) override { stoppedAnimes.push_back(slot); }
  void FadeOutLayer(int32_t id, uint32_t ms) override { fadedLayers.push_back({id, static_cast<int32_t>(ms)}); }
  void MessageBox(const std::string& caption, const std::string& text, uint32_t) override {
    boxes.push_back(caption + "|" + text);
  }
  std::string WindowTitle() override { return "title"; }
  void LogProblem(const std::string& line) override { problems.push_back(line); }
  void FlagChanged(uint8_t kind, int32_t number) override { flagNotices.push_back(kind * 10000 + number); }
  void ShowScenarioRows(const std::vector<std::string>& shown) override { rows = shown; }
  void ClearMessageText() override { ++textClears; }
  script::SoundHost& Sound() override { return sound; }

  FakePlayStage play;
  FakeSound sound;
  std::unique_ptr<SettingsRecord> settings = std::make_unique<SettingsRecord>();
  std::unique_ptr<LiveRecord> live = std::make_unique<LiveRecord>();
  uint32_t now = 1000, waitEnd = 0;
  bool control = false, click = false;
  bool filesWritable = true;  // false: every settings and save write fails
  int systemSaves = 0, textClears = 0;
  std::vector<std::vector<int32_t>> stateChanges, fadedLayers;
  std::vector<int32_t> savedSlots, savedResumeB, thumbnails, stoppedAnimes, flagNotices;
  std::vector<std::string> boxes, problems, rows, startedAnimes;
};

// An interpreter on a compiled UTF-8 source with a fake host.
struct Machine {
  explicit Machine(const std::string& source);
  // The offset of the first record with the opcode (0 when there is none).
  uint32_t OffsetOf(uint8_t opcode) const;

  FakeHost host;
  MOSceMain sce;
  std::vector<uint8_t> image;
  bool compiled = false;
};

}  // namespace scripttest
