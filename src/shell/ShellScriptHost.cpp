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
#include "shell/ShellSoundHost.h"

ShellScriptHost g_scriptHost;

ShellScriptHost::ShellScriptHost() = default;
ShellScriptHost::~ShellScriptHost() = default;

MOStage* ShellScriptHost::PlayStage() { return g_sysMain.GetStage(kStatePlay); }

void ShellScriptHost::RequestStateChange(int32_t next, int32_t code, bool immediate) {
  g_sysMain.RequestStateChange(next, code, immediate);
}

uint32_t ShellScriptHost::Now() { return platform::timeGetTime(); }

bool ShellScriptHost::ControlDown() { return platform::IsKeyHeld(platform::VK_CONTROL); }

bool ShellScriptHost::TakeClick() {
  if (!g_inputControl.IsCode(kInputLeftClick) && !g_inputControl.IsCode(platform::VK_RETURN)) return false;
  g_inputControl.ClearCode();
  return true;
}

SettingsRecord& ShellScriptHost::Settings() { return g_sysConfig.Record(); }
LiveRecord& ShellScriptHost::Live() { return g_sysSave.Live(); }
bool ShellScriptHost::SaveSystemData() { return g_sysConfig.SaveSystemData(); }
bool ShellScriptHost::SaveSlot(int32_t slot) { return g_sysSave.SaveSlot(slot); }

// The thumbnail joins here with the save thumbnails.
void ShellScriptHost::AutoSaveThumbnail(int32_t) {}
void ShellScriptHost::StartAnime(const std::string& name, float x, float y, int32_t width, int32_t height,
                                 int32_t slot, bool back) {
  g_sysAnime.StartAnime(name, x, y, width, height, slot, back, 1.0);
}

void ShellScriptHost::StopAnime(int32_t slot) { g_sysAnime.StopAnime(slot); }

void ShellScriptHost::FadeOutLayer(int32_t id, uint32_t ms) { g_layerControl.FadeOutLayer(id, ms, false); }

void ShellScriptHost::MessageBox(const std::string& caption, const std::string& text, uint32_t flags) {
  platform::MessageBox(text, caption, flags);
}

std::string ShellScriptHost::WindowTitle() { return g_sysMain.GetTitle(); }

void ShellScriptHost::LogProblem(const std::string& line) {
  if (!log_) log_ = std::make_unique<script::CompileLog>(std::string(g_sysMain.GetExeFolder()) + "compile.log");
  log_->Write(line);
}

// The flag window, the running-scenario window and the message text join here with the
// developer windows and the message window.
void ShellScriptHost::FlagChanged(uint8_t, int32_t) {}
void ShellScriptHost::ShowScenarioRows(const std::vector<std::string>&) {}
void ShellScriptHost::ClearMessageText() {}

script::SoundHost& ShellScriptHost::Sound() { return g_soundHost; }
