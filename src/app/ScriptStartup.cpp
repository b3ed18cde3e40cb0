#include "app/ScriptStartup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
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

// The progress line lies in a text group and at layer ids no screen uses; it goes before the
// game starts.
constexpr int32_t kProgressGroup = MOFontControl::kTextGroups - 1;
constexpr int32_t kProgressFirstLayer = 6600;

// The progress line ("処理済みの行：" and the line number) at the top left of the game window,
// shown at once: the main loop does not run while compiling.
void DrawCompileProgress(const std::string& text) {
  g_fontControl.ClearTextGroup(kProgressGroup);
  ParsedText parsed;
  g_fontControl.ParseTextMarkup(text, &parsed, 0);
  TextStyle style;
  MakeTextStyle(&style, 1, 1, 1, 1, 0, 0, 0, 1, 1, 4, 30, 0, 0, 0, 0, 30, 30, 0);
  TextLayoutOptions options;
  options.group = kProgressGroup;
  options.maxLineWidth = 1280;
  options.baseLayerId = kProgressFirstLayer;
  options.fontWidth = 15;
  options.fontHeight = 30;
  g_fontControl.LayoutText(style, &parsed, options);
  g_graSystem.BeginFrame();
  if (g_graSystem.IsDeviceLost()) return;
  g_layerControl.DrawFrame();
  g_graSystem.EndFrame();
}

// Takes the window's messages, so that the window stays responsive and a close request
// (which sets state 35) reaches the compile.
void PumpMessagesDuringCompile() {
  platform::MSG message;
  while (platform::PeekMessage(&message, true)) platform::DispatchMessage(message);
}

// The compile reports progress after every token; the line is drawn and messages are taken at
// most once a frame.
bool ProgressDue() {
  static uint32_t last = 0;
  uint32_t now = platform::timeGetTime();
  if (now - last < kPumpIntervalMs) return false;
  last = now;
  return true;
}

script::ScriptHooks ProgramHooks() {
  script::ScriptHooks hooks;
  hooks.windowTitle = g_sysMain.GetTitle();
  hooks.messageBox = [](const std::string& caption, const std::string& text, uint32_t flags) {
    platform::MessageBox(text, caption, flags);
  };
  hooks.progress = [](const std::string& text, int32_t) {
    if (!ProgressDue()) return;
    DrawCompileProgress(text);
    PumpMessagesDuringCompile();
  };
  hooks.cancelRequested = [] { return g_sysMain.GetState() == kStateQuit; };
  // The compile's resource check reads the picture pack the shell opened at start-up.
  hooks.picturePackNames = [] { return g_sysMain.GetPictureNames(); };
  // The graphics device's report hook shows nothing.
  return hooks;
}

// Developer modes 2 and 4 compile and end: ending is their purpose, not a failure.
bool IsCompileOnlyMode(int32_t mode) { return mode == 2 || mode == 4; }

// The program ends when its script or definitions cannot be loaded; one line on standard
// error tells whoever started it why, instead of a window that closes without a word.
void ReportStartFailure(const std::string& folder, int32_t mode, const std::string& name, const char* what) {
  std::string hostFolder = platform::HostPath(folder);
  std::string reason;
  if (mode == 3 && platform::FileExists(folder + "compile.log")) {
    reason = "it did not compile; see " + hostFolder + "compile.log";
  } else if (!platform::FileExists(folder + name + ".dat")) {
    reason = name + ".dat is missing; compile " + name + ".txt with miravell-compile " + hostFolder +
             " (or start with developer mode 3)";
  } else {
    reason = name + ".dat is damaged or not a compiled file of this engine; compile it again";
  }
  std::fprintf(stderr, "miravell: %s could not be loaded from %s: %s\n", what, hostFolder.c_str(), reason.c_str());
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
  // The save slots are read when a screen or a save first needs them.
  g_sysSave.SetFolder(folder);
  g_sysConfig.SetFolder(folder);
  g_sysConfig.Initialize();
  g_sysConfig.LoadSystemData();
}

std::future<bool> ReadScriptAhead(int32_t mode, std::function<void()> thenOnWorker) {
  // The other modes compile, or show message boxes while reading: they stay on the main thread.
  bool readOnly = mode < 1 || mode == 7 || mode > 8;
  if (!readOnly) return {};
  g_sceMain.SetGameFolder(g_sysMain.GetExeFolder());
  return std::async(std::launch::async, [mode, then = std::move(thenOnWorker)] {
    if (!g_sceMain.LoadScript("orvo_sce", mode)) return false;
    if (then) then();
    return true;
  });
}

bool LoadDefinitionsAndScript(int32_t mode, std::future<bool> scriptReadAhead) {
  // Whatever the compile did, its progress line goes with it.
  struct ProgressLine {
    ~ProgressLine() { g_fontControl.ClearTextGroup(kProgressGroup); }
  } progressLine;
  std::string folder = g_sysMain.GetExeFolder();
  script::ScriptHooks hooks = ProgramHooks();
  g_sceSystem.SetGameFolder(folder);
  g_sceSystem.SetHooks(hooks);
  if (!g_sceSystem.LoadDefinitions("orvo_define", mode)) {
    if (!IsCompileOnlyMode(mode)) ReportStartFailure(folder, mode, "orvo_define", "the definitions");
    return false;
  }
  // The script engine is set up only once the read ahead is over: the worker uses it.
  const bool readAhead = scriptReadAhead.valid();
  bool scriptLoaded = readAhead && scriptReadAhead.get();
  g_sceMain.SetGameFolder(folder);
  g_sceMain.SetHooks(hooks);
  g_sceMain.SetHost(&g_scriptHost);
  if (!readAhead) scriptLoaded = g_sceMain.LoadScript("orvo_sce", mode);
  if (!scriptLoaded) {
    if (!IsCompileOnlyMode(mode)) ReportStartFailure(folder, mode, "orvo_sce", "the script");
    return false;
  }
  g_sysMain.SetDeveloperDisplay(g_sceMain.DebugDisplay());
  return true;
}

void SaveSettingsAtExit() {
  if (g_sysConfig.SaveSystemData()) return;
  std::fprintf(stderr, "miravell: the settings could not be written to %s\n",
               platform::HostPath(g_sysConfig.FilePath()).c_str());
}
