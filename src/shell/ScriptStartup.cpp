#include "shell/ScriptStartup.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/MO2DLayerControl.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/window.h"
#include "script/MOSceMain.h"
#include "script/MOSceSystem.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/ShellScriptHost.h"

namespace {

// Messages are taken at most this often while compiling.
constexpr uint32_t kPumpIntervalMs = 16;

// The progress line ("処理済みの行：" and the line number) is drawn at the top left of the
// game window here once text output exists.
void DrawCompileProgress(const std::string&) {}

// Takes the window's messages, so that the window stays responsive and a close request
// (which sets state 35) reaches the compile.
void PumpMessagesDuringCompile() {
  static uint32_t lastPump = 0;
  uint32_t now = platform::timeGetTime();
  if (now - lastPump < kPumpIntervalMs) return;
  lastPump = now;
  platform::MSG message;
  while (platform::PeekMessage(&message, true)) platform::DispatchMessage(message);
}

script::ScriptHooks ProgramHooks() {
  script::ScriptHooks hooks;
  hooks.windowTitle = g_sysMain.GetTitle();
  hooks.messageBox = [](const std::string& caption, const std::string& text, uint32_t flags) {
    platform::MessageBox(text, caption, flags);
  };
  hooks.progress = [](const std::string& text, int32_t) {
    DrawCompileProgress(text);
    PumpMessagesDuringCompile();
  };
  hooks.cancelRequested = [] { return g_sysMain.GetState() == kStateQuit; };
  // The compile's resource check reads the picture pack the shell opened at start-up.
  hooks.picturePackNames = [] { return g_sysMain.GetPictureNames(); };
  // The graphics device's report hook shows nothing.
  return hooks;
}

}  // namespace

void ClearShakeRecordWhenShakesEnd() {
  g_layerControl.SetShakeEndedHook([] {
    std::memset(g_sysSave.Live().ShakeRecord(), 0, LiveRecord::kShakeRecordSize);
  });
}

void LoadSavedData() {
  ClearShakeRecordWhenShakesEnd();
  std::string folder = g_sysMain.GetExeFolder();
  g_sysSave.SetFolder(folder);
  g_sysSave.LoadSaveData();
  g_sysConfig.SetFolder(folder);
  g_sysConfig.SetDefaults();
  g_sysConfig.LoadSystemData();
}

bool LoadDefinitionsAndScript(int32_t mode) {
  std::string folder = g_sysMain.GetExeFolder();
  script::ScriptHooks hooks = ProgramHooks();
  gSceSystem.SetGameFolder(folder);
  gSceSystem.SetHooks(hooks);
  if (!gSceSystem.LoadDefinitions("orvo_define", mode)) return false;
  gSceMain.SetGameFolder(folder);
  gSceMain.SetHooks(hooks);
  gSceMain.SetHost(&g_scriptHost);
  if (!gSceMain.LoadScript("orvo_sce", mode)) return false;
  g_sysMain.SetDeveloperDisplay(gSceMain.DebugDisplay());
  return true;
}

void SaveSettingsAtExit() {
  if (g_sysConfig.SaveSystemData()) return;
  std::fprintf(stderr, "miravell: the settings could not be written to %s\n",
               platform::HostPath(g_sysConfig.FilePath()).c_str());
}
