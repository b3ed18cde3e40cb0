/*
 * Passes the script engine's calls on to the program's global objects and the platform layer, so
 * the engine works through the ScriptHost and TextHost interfaces alone. Text and choices go
 * through Text() to a small adapter over the message window and the choice list. Settings() and
 * Live() hand out references, so what the engine writes there lands directly in the records that
 * the config and save objects expose. Calls for the developer windows do nothing while there is no
 * such window.
 */
#include "shell/ShellScriptHost.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysAnime.h"
#include "platform/host.h"
#include "platform/window.h"
#include "script/CompileLog.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/SaveThumbnails.h"
#include "script/TextHost.h"
#include "graphics/MOUserInterface.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"
#include "shell/ShellSoundHost.h"

ShellScriptHost g_scriptHost;

namespace {

class MessageWindowTextHost final : public script::TextHost {
 public:
  void ShowMessage(const std::optional<std::string>& voice, const std::optional<std::string>& name,
                   const std::string& text) override {
    g_sysMessage.ShowMessage(voice, name, text);
  }
  void ShowWindow() override { g_sysMessage.SetWindowShown(true); }
  // Hiding is more than the reverse of ShowWindow: the input code is cleared so that a click aimed
  // at the window is not picked up by a later TakeClick, and the user interface's buttons are
  // freed with it.
  void HideWindow() override {
    g_sysMessage.SetWindowShown(false);
    g_inputControl.ClearCode();
    g_userInterface.FreeAllButtons();
  }
  void RebuildButtons() override { g_sysMessage.RebuildButtons(); }
  void SetChoiceCounts(int32_t visible, int32_t total) override { g_sysSelect.SetCounts(visible, total); }
  void AddChoice(int32_t number, int32_t position, const std::string& text) override {
    g_sysSelect.AddChoice(number, position, text);
  }
  void ShowChoices() override { g_sysSelect.ShowChoices(); }
};

}  // namespace

ShellScriptHost::ShellScriptHost() : text_(std::make_unique<MessageWindowTextHost>()) {}
// Defined here and not in the header, because the unique_ptr members need the complete TextHost
// and CompileLog types, which the header only forward-declares.
ShellScriptHost::~ShellScriptHost() = default;

MOStage* ShellScriptHost::PlayStage() { return g_sysMain.GetStage(kStatePlay); }

// With immediate set, the old stage has been left and the next one entered before this returns;
// otherwise only the fade cover is started and the change comes in a later frame.
void ShellScriptHost::RequestStateChange(int32_t next, int32_t code, bool immediate) {
  g_sysMain.RequestStateChange(next, code, immediate);
}

uint32_t ShellScriptHost::Now() { return platform::timeGetTime(); }

bool ShellScriptHost::ControlDown() { return platform::IsKeyHeld(platform::VK_CONTROL); }

// The Return key counts as a click. A click is consumed by the call that reports it, so a second
// call returns false until new input arrives; any other code is left in place for its own reader.
bool ShellScriptHost::TakeClick() {
  if (!g_inputControl.IsCode(kInputLeftClick) && !g_inputControl.IsCode(platform::VK_RETURN)) return false;
  g_inputControl.ClearCode();
  return true;
}

script::TextHost& ShellScriptHost::Text() { return *text_; }
SettingsRecord& ShellScriptHost::Settings() { return g_sysConfig.Record(); }
LiveRecord& ShellScriptHost::Live() { return g_sysSave.Live(); }
bool ShellScriptHost::SaveSystemData() { return g_sysConfig.SaveSystemData(); }
bool ShellScriptHost::SaveSlot(int32_t slot) { return g_sysSave.SaveSlot(slot); }

// Written by the next frame, from the picture this frame leaves on screen.
void ShellScriptHost::AutoSaveThumbnail(int32_t) { g_saveThumbnails.RequestAuto(); }
void ShellScriptHost::StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height,
                                 int32_t slot, bool back) {
  g_sysAnime.StartAnime(name, x, y, width, height, slot, back, 1.0);
}

void ShellScriptHost::StopAnime(int32_t slot) { g_sysAnime.StopAnime(slot); }

void ShellScriptHost::FadeOutLayer(int32_t id, uint32_t ms) { g_layerControl.FadeOutLayer(id, ms, false); }

// The platform call takes the text before the caption. Both are strings, so swapping them would
// still compile.
void ShellScriptHost::MessageBox(const std::string& caption, const std::string& text, uint32_t flags) {
  platform::MessageBox(text, caption, flags);
}

std::string ShellScriptHost::WindowTitle() { return g_sysMain.GetTitle(); }

void ShellScriptHost::LogProblem(const std::string& line) {
  // The log is created once and reused by later calls. The file name is appended without a
  // separator, so the folder text must already end with one.
  if (!log_) log_ = std::make_unique<script::CompileLog>(std::string(g_sysMain.GetExeFolder()) + "compile.log");
  log_->Write(line);
}

// The flag window, the running-scenario window and the message text join here with the
// developer windows and the message window.
void ShellScriptHost::FlagChanged(uint8_t kind, int32_t number) {
  if (DeveloperWindows* developer = g_sysMain.GetDeveloperWindows()) developer->FlagChanged(kind, number);
}
void ShellScriptHost::ShowScenarioRows(const std::vector<std::string>& rows) {
  if (DeveloperWindows* developer = g_sysMain.GetDeveloperWindows()) developer->ShowScenarioRows(rows);
}
void ShellScriptHost::ClearMessageText() { g_sysMessage.ClearMessageText(); }

script::SoundHost& ShellScriptHost::Sound() { return g_soundHost; }
