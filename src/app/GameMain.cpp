// The start-up sequence, the main loop and the tear-down. Subsystems that are not part of
// the program yet join at the step named in the comments.
#include "app/GameMain.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/AnimeDefinitions.h"
#include "app/AutomatedStart.h"
#include "app/SceneStartup.h"
#include "app/ScriptStartup.h"
#include "app/PlayStartup.h"
#include "app/TextStartup.h"
#include "base/GRandom.h"
#include "devwin/DeveloperWindowSet.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/host.h"
#include "script/MOSceMain.h"
#include "script/FirstPictures.h"
#include "script/MOSceSystem.h"
#include "shell/MOSysConfig.h"
#include "shell/SaveThumbnails.h"
#include "shell/MOSysMain.h"
#include "shell/UserInterfaceInput.h"
#include "sound/GDShow.h"
#include "stages/MOStageLogo.h"
#include "stages/StageTable.h"
#include "text/MOSysMessage.h"

namespace {

// Ends that leave the player without a game (the desktop too small, memory exhausted) tell the
// player why and give the system a failure code.
constexpr int kFatalExitCode = 1;

// "メモリ確保に失敗しました"
constexpr const char kOutOfMemoryText[] =
    "\x83\x81\x83\x82\x83\x8a\x8a\x6d\x95\xdb\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd";

// "グラフィック機能の初期化に失敗しました。\r\nOpenGL 3.3に対応した環境でゲームを起動してください。"
constexpr const char kDeviceFailureText[] =
    "\x83O\x83\x89\x83t\x83" "B\x83" "b\x83N\x8b@\x94\x5c\x82\xcc\x8f\x89\x8a\xfa\x89\xbb\x82\xc9\x8e\xb8\x94s"
    "\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B\r\nOpenGL 3.3\x82\xc9\x91\xce\x89\x9e\x82\xb5\x82\xbd\x8a\xc2\x8b\xab"
    "\x82\xc5\x83Q\x81[\x83\x80\x82\xf0\x8bN\x93\xae\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

// The display is given back to the system on every way out of the program.
struct VideoSession {
  ~VideoSession() { platform::ShutdownVideo(); }
};

// The opaque black background under every screen: layer 500 in group 105, full screen.
void PutBackgroundLayer(const MOSysMain& sys) {
  LayerInfo background{};
  background.id = 500;
  background.group = 105;
  background.width = static_cast<uint32_t>(sys.GetWidth());
  background.height = static_cast<uint32_t>(sys.GetHeight());
  background.alphaByte = 255;
  background.visible = 1;
  g_layerControl.SetLayer(background);
}

// Work that needs neither the window nor the device, started before them on worker threads
// and taken up when its step of the start-up comes.
struct ReadAhead {
  std::future<bool> script;  // empty in the modes that read the script in its turn
  std::future<std::vector<std::string>> fontFamilies;
};

// The first screen's pictures are decoded beside the window and device set-up: the logo's,
// or for a new game started at once the message window's and the backgrounds the scenario
// shows before its first message (known once the script is read).
constexpr size_t kFirstBackgroundsReadAhead = 2;

ReadAhead StartReadAhead(int32_t developerMode) {
  ReadAhead ahead;
  std::function<void()> thenOnWorker;
  if (NewGameAsked()) {
    g_textureControl.ReadAhead({MOSysMessage::kWindowSheet, MOSysMessage::kButtonSheet});
    thenOnWorker = [] {
      g_textureControl.ReadAhead(script::PicturesBeforeFirstMessage(g_sceMain.Image(), kFirstBackgroundsReadAhead));
    };
  } else {
    g_textureControl.ReadAhead({MOStageLogo::kLogoPicture});
  }
  ahead.script = ReadScriptAhead(developerMode, std::move(thenOnWorker));
  ahead.fontFamilies = std::async(std::launch::async, platform::EnumFontFamilies);
  return ahead;
}

int RunGame(platform::HWND window, ReadAhead ahead) {
  MOSysMain& sys = g_sysMain;
  // The sound device's stream ticks go to the game window.
  sys.SetWindow(window);
  sys.SetupVoice();
  sys.SetupMovieFolder();

  if (g_graSystem.Init(window, 0, sys.GetWidth(), sys.GetHeight()) != 0) {
    std::string text = std::string(kDeviceFailureText) + "\r\n(" + g_graSystem.GetInitError() + ")";
    platform::MessageBox(text, sys.GetTitle(), platform::MB_OK | platform::MB_ICONERROR);
    platform::DestroyWindow(window);
    return 0;
  }
  // The movie player draws its frames on the device, into the layers.
  g_show.SetTargets(g_graSystem.GetDevice(), &g_layerControl);
  g_graSystem.SetMovieHooks([&sys] { sys.StopMovieForReset(); }, [&sys] { sys.RestartMovie(); });
  g_layerControl.Reset();  // every layer out of use before the first one is set
  sys.ApplyScreenMode(false, true);
  // The missing-picture message carries the title.
  g_saveThumbnails.SetGameFolder(sys.GetExeFolder());
  g_textureControl.SetWindowTitle(sys.GetTitle());

  // The save file and the system settings; the settings' screen-mode byte then chooses the
  // screen (0 window, 1 full screen, anything else window).
  LoadSavedData();
  // Text layout reads the text speed and the font face of the settings.
  g_fontControl.InitTextBaseIds();
  g_fontControl.SetSettings(&g_sysConfig.Record());
  uint8_t storedMode = g_sysConfig.Record().ScreenMode();
  g_sysConfig.Record().SetScreenMode(kScreenModeWindow);
  if (storedMode == kScreenModeFull) sys.SetFullScreen(false);

  // The definitions ("orvo_define") and the script ("orvo_sce"), compiled from their sources
  // in developer modes 2, 3 and 4; a failed load (and the compile-only modes 2 and 4) destroys
  // the window and ends the program. Loading the script sets the developer display switch.
  if (!LoadDefinitionsAndScript(sys.GetDeveloperMode(), std::move(ahead.script))) {
    platform::Trace("ended at start-up");
    sys.Shutdown();
    g_graSystem.Release();
    platform::DestroyWindow(window);
    return 0;
  }
  RegisterAnimeDefinitions(g_sysAnime, g_sceSystem.AnimeDefinitions());
  // The developer windows of the mode (flag window, running scenario, texture list; none in
  // normal play) open beside the game window, and the message window starts.
  g_developerWindows.Open(sys.GetDeveloperMode(), sys.GetExeFolder());
  sys.SetDeveloperWindows(&g_developerWindows);
  // The installed families, listed once: the message window's font list and the font check.
  const std::vector<std::string> families = ahead.fontFamilies.get();
  StartMessageWindow(families);
  WirePlayScreen(sys);
  // The user interface: its controls set the input regions and follow the game window's
  // cursor. The font check of the settings and the draw effects follow.
  UserInterfaceInput userInterfaceInput(g_inputControl, window);
  g_userInterface.SetInput(&userInterfaceInput);
  // A face the settings name that is not installed here falls back to the default face.
  g_sysConfig.CheckFontFace(families);

  if (sys.IsDeveloperDisplay()) sys.RestoreWindowPosition();
  StartDrawEffects();
  PutBackgroundLayer(sys);
  StartNewGameIfAsked(sys);
  WatchForFirstTextIfAsked(sys);

  platform::timeBeginPeriod(1);
  platform::Trace("running");
  sys.RunMainLoop();
  platform::timeEndPeriod(1);

  SaveSettingsAtExit();
  // The thumbnail kept while a save was being chosen belongs to this game folder, wherever the
  // program was started from.
  platform::DeleteFile(g_saveThumbnails.ParkedPath());
  StopDrawEffects();
  g_userInterface.FreeAllButtons();
  g_userInterface.SetInput(nullptr);
  g_show.Stop(0);
  g_textureControl.ReleaseAllTextures();
  g_layerControl.Reset();  // every layer leaves use
  sys.Shutdown();
  g_graSystem.Release();
  platform::DestroyWindow(window);
  return 0;
}

int StartGame(int argc, char** argv) {
  GRandSeed(platform::timeGetTime());
  MOSysMain& sys = g_sysMain;
  sys.Initialize(JoinArguments(argc, argv), CreateStage);

  // One running copy per game folder: a second start ends at once, before any window.
  if (!platform::AcquireInstanceLock(platform::HostPath(sys.GetExeFolder()))) {
    platform::Trace("already running");
    return 0;
  }

  std::string error;
  if (!platform::InitVideo(&error)) {
    std::fprintf(stderr, "miravell: there is no display to show the game window on (%s)\n", error.c_str());
    return 1;
  }
  VideoSession video;
  if (!g_userInterface.CheckDisplay(sys.GetTitle())) return kFatalExitCode;

  sys.SetDeveloperMode(std::atoi(sys.GetCommandLine().c_str()));
  sys.GetWindowPositionText().Allocate(2000);
  g_sceMain.Reset();
  g_textureControl.SetGameFolder(sys.GetExeFolder());
  ReadAhead ahead = StartReadAhead(sys.GetDeveloperMode());

  platform::HWND window = platform::CreateGameWindow(sys.GetTitle(), sys.GetWidth(), sys.GetHeight(),
                                                     MOSysMain::WindowProcedure);
  if (window == nullptr) {
    std::fprintf(stderr, "miravell: the game window could not be made\n");
    return 0;
  }
  platform::ShowWindow(window);
  sys.SetWindow(window);
  return RunGame(window, std::move(ahead));
}

}  // namespace

int GameMain(int argc, char** argv) {
  try {
    return StartGame(argc, argv);
  } catch (const std::bad_alloc&) {
    platform::MessageBox(kOutOfMemoryText, g_sysMain.GetTitle(), platform::MB_OK | platform::MB_ICONWARNING);
    return kFatalExitCode;
  }
}
