/*
 * Stands in for the game around the interpreter, so that a test can run a script and then read
 * what it asked for. A test builds a Machine from source text, checks compiled, sets inputs such
 * as the clock, the Control key or the sub-state, and runs sce. The interpreter calls FakeHost,
 * which hands out its own play stage, text, scene, sound, settings and live record; these write
 * calls down or answer from plain members. Each list keeps its own order, so the order between two
 * lists is not recorded.
 */
#pragma once
// A script host for interpreter tests: records held in memory, a play stage that remembers
// what it was asked, a clock and a Control key the test sets, and counters for the files
// and windows the interpreter would reach.
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "script/MOSceMain.h"
#include "script/SceneHost.h"
#include "script/ScriptHost.h"
#include "script/TextHost.h"
#include "script/SoundHost.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SettingsRecord.h"

namespace scripttest {

// Requests are only written down and never change subState, so a test that needs another sub-state
// after a request sets it itself.
class FakePlayStage final : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  int32_t GetSubState() override { return subState; }
  void SetMode(int32_t mode) override { modes.push_back(mode); }
  void Request(int32_t code) override { requests.push_back(code); }
  void StartAutoTimer() override { ++autoTimers; }

  // With 4 StepScript runs records; with 8, 9 or 11 it stops before running one.
  int32_t subState = 4;
  std::vector<int32_t> requests;
  std::vector<int32_t> modes;
  int autoTimers = 0;
};

// The message window and choice list as a list of calls ("message voice|name|text" with "-"
// for an absent part, "show", "hide", "buttons", "counts v t", "choice n k text", "choices").
class FakeText final : public script::TextHost {
 public:
  void ShowMessage(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                   const std::string& text) override {
    // An absent part gives "-" while a present but empty one gives nothing, so the two stay apart:
    // no voice, name ボブ and text x give "message -|ボブ|x".
    calls.push_back("message " + voice.value_or("-") + "|" + name.value_or("-") + "|" + text);
  }
  void ShowWindow() override { calls.push_back("show"); }
  void HideWindow() override { calls.push_back("hide"); }
  void RebuildButtons() override { calls.push_back("buttons"); }
  void SetChoiceCounts(int32_t visible, int32_t total) override {
    calls.push_back("counts " + std::to_string(visible) + " " + std::to_string(total));
  }
  void AddChoice(int32_t number, int32_t position, const std::string& text) override {
    calls.push_back("choice " + std::to_string(number) + " " + std::to_string(position) + " " + text);
  }
  void ShowChoices() override { calls.push_back("choices"); }

  std::vector<std::string> calls;
};

// Records each scene operation as one line: its name and arguments (floats with two
// decimals).
class FakeScene final : public script::SceneHost {
 public:
  void SetBackground(const std::string& name, bool restoring) override { Log("SetBackground", name, restoring); }
  void MoveBackground(float x, float y, uint32_t ms) override { Log("MoveBackground", x, y, ms); }
  void AccelMoveBackground(float x, float y, const AccelMotion& m) override {
    Log("AccelMoveBackground", x, y, m.accelX, m.speedX, m.speedLimitX, m.accelY, m.speedY, m.speedLimitY);
  }
  void ShowCutIn(const OverlayMotion& m, const std::string& name) override {
    Log("ShowCutIn", m.n, m.width, m.height, m.x, m.y, m.targetX, m.targetY, m.ms, m.fade, name);
  }
  // Of m only n, the target, ms and fade are logged; a different size or start position would not
  // show in a test.
  void MoveCutOut(const OverlayMotion& m) override { Log("MoveCutOut", m.n, m.targetX, m.targetY, m.ms, m.fade); }
  void RunTransition(const TransitionParam& p) override {
    Log("RunTransition", p.kind, p.duration, p.red, p.green, p.blue, p.startAlpha, p.endAlpha, p.degrees,
        p.amplitudeX, p.amplitudeY, p.interval, p.seeded);
  }
  void SettleLayers() override { Log("SettleLayers"); }
  void ShowCharacter(int32_t slot, const std::string& name) override { Log("ShowCharacter", slot, name); }
  void SetCharacterPosition(int32_t slot, float x, float y) override { Log("SetCharacterPosition", slot, x, y); }
  void SetCharacterEmoteOrigin(int32_t slot, float x, float y) override {
    Log("SetCharacterEmoteOrigin", slot, x, y);
  }
  void MoveCharacter(int32_t slot, float x, float y, bool immediate, uint32_t ms, bool emoteImmediate,
                     float easing) override {
    Log("MoveCharacter", slot, x, y, immediate, ms, emoteImmediate, easing);
  }
  void AccelMoveCharacter(int32_t slot, float x, float y, const AccelMotion& m) override {
    // Of the six motion values only accelX and speedLimitY are logged, unlike AccelMoveBackground,
    // so comparing calls cannot tell the other four apart.
    Log("AccelMoveCharacter", slot, x, y, m.accelX, m.speedLimitY);
  }
  void SetCharacterScale(int32_t slot, int32_t scale, uint32_t ms) override { Log("SetCharacterScale", slot, scale, ms); }
  void ApplyEmoteVariables(int32_t slot, int32_t set, float ms, float easing) override {
    Log("ApplyEmoteVariables", slot, set, ms, easing);
  }
  void SetEmoteFlag(int32_t slot, bool on) override { Log("SetEmoteFlag", slot, on); }
  void FinishEmote(int32_t slot) override { Log("FinishEmote", slot); }
  void SetWaitPose(int32_t slot, const std::string& name) override { Log("SetWaitPose", slot, name); }
  void RestartWaitPoseTimer(int32_t slot) override { Log("RestartWaitPoseTimer", slot); }

  std::vector<std::string> calls;

 private:
  static std::string Text(const std::string& v) { return v; }
  // Chosen over the template for floats, which std::to_string would write with six decimals: 0.5
  // becomes "0.50". snprintf cuts a text longer than 31 characters.
  static std::string Text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
  }
  template <typename T>
  static std::string Text(T v) { return std::to_string(v); }
  // Joins the name and the arguments with single spaces, in argument order, picking a Text
  // overload by type: slot 0 and name chara give "ShowCharacter 0 chara".
  template <typename... Args>
  void Log(const char* what, Args... args) {
    std::string line = what;
    ((line += " " + Text(args)), ...);
    calls.push_back(line);
  }
};

// The audio front and movie player as calls written down in order ("PlayMusic 3 1 1").
class FakeSound final : public script::SoundHost {
 public:
  void PlayMusic(int32_t n, int32_t loop, int32_t remember) override { Call("PlayMusic", {n, loop, remember}); }
  void StopMusic(int32_t clear) override { Call("StopMusic", {clear}); }
  void FadeOutMusic(int32_t seconds, int32_t clear) override { Call("FadeOutMusic", {seconds, clear}); }
  void PlayEffect(int32_t channel, const std::string& name) override { Call("PlayEffect", {channel}, name); }
  void StopEffect(int32_t channel) override { Call("StopEffect", {channel}); }
  // The name comes first in the call but last in the log: name wind on channel 2 gives
  // "PlayAmbient 2 wind".
  void PlayAmbient(const std::string& name, int32_t channel) override { Call("PlayAmbient", {channel}, name); }
  void StopAmbient(int32_t channel) override { Call("StopAmbient", {channel}); }
  void StopSystemSound() override { Call("StopSystemSound", {}); }
  void PlayVoice(const std::string& name, int32_t loop) override { Call("PlayVoice", {loop}, name); }
  std::string MovieFolder() override { return "G:\\movie\\"; }
  // The path must match an entry exactly, case and separators included; openable starts empty, so
  // the answer is false until the test adds the path.
  bool CanOpen(const std::string& path) override { return openable.count(path) > 0; }
  void StartMovie(const std::string& path, int32_t loop, int32_t mode) override { Call("StartMovie", {loop, mode}, path); }
  void StopMovie() override { Call("StopMovie", {}); }
  void SetMovieVolume(int32_t volume) override { Call("SetMovieVolume", {volume}); }
  void SetSoundRow(int32_t row, const std::string& text) override { rows[row] = text; }

  std::vector<std::string> calls;
  std::set<std::string> openable;
  std::map<int32_t, std::string> rows;

 private:
  // Numbers come first, then the text. An empty text adds nothing, not even a space, so an empty
  // name looks the same as a call without one.
  void Call(const char* name, std::initializer_list<int32_t> numbers, const std::string& text = "") {
    std::string line = name;
    for (int32_t n : numbers) line += " " + std::to_string(n);
    if (!text.empty()) line += " " + text;
    calls.push_back(line);
  }
};

// The play stage, text, scene and sound are handed out as members of this object, so the
// interpreter must not use them after the host is gone.
class FakeHost final : public script::ScriptHost {
 public:
  MOStage* PlayStage() override { return &play; }
  void RequestStateChange(int32_t next, int32_t code, bool immediate) override {
    stateChanges.push_back({next, code, immediate ? 1 : 0});
  }
  // The clock moves only when the test changes now, so wait ends can be compared exactly: Sleep
  // 500 at 1000 gives 1500.
  uint32_t Now() override { return now; }
  bool ControlDown() override { return control; }
  // A click is used up by the first call: true once, then false until the test sets click again.
  bool TakeClick() override {
    bool was = click;
    click = false;
    return was;
  }
  void SetWaitEnd(uint32_t time) override { waitEnd = time; }
  script::TextHost& Text() override { return text; }
  SettingsRecord& Settings() override { return *settings; }
  LiveRecord& Live() override { return *live; }
  // Failed writes are counted too: filesWritable changes the result, not the count.
  bool SaveSystemData() override {
    ++systemSaves;
    return filesWritable;
  }
  bool SaveSlot(int32_t slot) override {
    savedSlots.push_back(slot);
    // The resume position is copied at the moment of the save, since later records change it;
    // entry i belongs to entry i of savedSlots.
    savedResumeB.push_back(live->ResumeB());
    return filesWritable;
  }
  void AutoSaveThumbnail(int32_t slot) override { thumbnails.push_back(slot); }
  void StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height, int32_t slot,
                  bool back) override {
    // std::to_string writes x and y with six decimals, so 1.5 appears as "1.500000", unlike the
    // two decimals of FakeScene.
    startedAnimes.push_back(name + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) +
                            " " + std::to_string(height) + " " + std::to_string(slot) + (back ? " back" : ""));
  }
  void StopAnime(int32_t slot) override { stoppedAnimes.push_back(slot); }
  void FadeOutLayer(int32_t id, uint32_t ms) override { fadedLayers.push_back({id, static_cast<int32_t>(ms)}); }
  script::SceneHost& Scene() override { return scene; }
  void MessageBox(const std::string& caption, const std::string& text, uint32_t) override {
    boxes.push_back(caption + "|" + text);
  }
  std::string WindowTitle() override { return "title"; }
  void LogProblem(const std::string& line) override { problems.push_back(line); }
  // Kind and number are packed into one value: kind 0x40 (64) with number 1 gives 640001. Numbers
  // from 0 to 9999 keep the kinds apart.
  void FlagChanged(uint8_t kind, int32_t number) override { flagNotices.push_back(kind * 10000 + number); }
  void ShowScenarioRows(const std::vector<std::string>& shown) override { rows = shown; }
  void ClearMessageText() override { ++textClears; }
  script::SoundHost& Sound() override { return sound; }

  FakePlayStage play;
  FakeText text;
  FakeScene scene;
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

  // Declared before sce, which is given its address, so that sce is destroyed first.
  FakeHost host;
  MOSceMain sce;
  std::vector<uint8_t> image;
  // True only when the source compiled and SetImage took the image; tests assert it before they
  // run the script.
  bool compiled = false;
};

}  // namespace scripttest
