// System services: the install disc, the movie folder and the window / full-screen switch.
#include <string>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOUserInterface.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/InstallDisc.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSystemMessageBox.h"
#include "shell/SaveThumbnails.h"

char MOSysMain::FindInstallDisc() {
  InstallDiscDrive drive = FindDiscWithLabel(platform::MountedOpticalDiscs(), discLabel_.GetText());
  // Paths that start with the disc's letter reach its mount point.
  if (drive.letter != 0) platform::SetDriveRoot(drive.letter, drive.mountPoint);
  return drive.letter;
}

void MOSysMain::SetupMovieFolder() {
  std::string folder = std::string(GetExeFolder()) + "\\movie\\";
  movieFolder_.Assign(folder.c_str());
  if (platform::FileExists(folder + "op.mpg")) return;
  char drive = FindInstallDisc();
  if (drive == 0) return;
  std::string discFolder = std::string(1, drive) + ":\\setup\\movie\\";
  if (platform::FileExists(discFolder + "op.mpg")) movieFolder_.Assign(discFolder.c_str());
}

// The settings' screen-mode byte is the player's choice for the whole run: the switches
// read and write it there, and the config screen reads it.
void MOSysMain::SwitchScreenMode(uint8_t mode, bool skipMovieRestart) {
  SettingsRecord& settings = g_sysConfig.Record();
  if (settings.ScreenMode() == mode) return;
  // The kept save thumbnail would not survive the device reset.
  g_saveThumbnails.ParkForReset();
  settings.SetScreenMode(mode);
  // A black cover hides the switch.
  if (mode == kScreenModeFull)
    g_userInterface.EnterFullScreenState();
  else
    g_userInterface.EnterWindowState();
  ApplyScreenMode(skipMovieRestart);
  if (MOStage* stage = GetStage(GetState())) stage->OnDisplayModeChanged();
  // The screen rebuilt its controls; an open yes/no box puts its buttons back above them.
  g_systemMessageBox.PlaceButtons();
}

void MOSysMain::SetFullScreen(bool skipMovieRestart) {
  if (!g_userInterface.IsFullScreenModeAvailable()) return;
  SwitchScreenMode(kScreenModeFull, skipMovieRestart);
}

void MOSysMain::SetWindowed(bool skipMovieRestart) { SwitchScreenMode(kScreenModeWindow, skipMovieRestart); }

void MOSysMain::ApplyScreenMode(bool skipMovieRestart, bool atStartUp) {
  StopMovieForReset();
  platform::PresentParameters* parameters = g_graSystem.GetPresentParameters();
  parameters->backBufferWidth = width_;
  parameters->backBufferHeight = height_;
  parameters->windowed = g_userInterface.GetDisplayState() == kDisplayWindow;
  // A refused reset leaves the device lost; the frame routine resets it again.
  if (!g_graSystem.ResetDevice()) platform::Trace("the device refused the new screen mode; it is reset again");
  // The window's client area is exactly the game screen, centred on the desktop.
  platform::FrameMetrics frame = platform::GetFrameMetrics(window_);
  int outerWidth = width_ + 2 * frame.frame;
  int outerHeight = height_ + 2 * frame.frame + frame.caption;
  platform::Size desktop = platform::DesktopSize();
  int x = (desktop.width - outerWidth) / 2;
  int y = (desktop.height - (outerHeight - frame.caption)) / 2 - frame.caption;
  platform::SetWindowPos(window_, x, y, width_, height_);
  // A switched display gets a moment to settle before the cover fades.
  if (!atStartUp) platform::Sleep(100);
  g_layerControl.FadeOutGroup(kScreenCoverGroup, kScreenCoverFadeMs, false);
  g_graSystem.BeginFrame();
  if (!skipMovieRestart) RestartMovie();
}
