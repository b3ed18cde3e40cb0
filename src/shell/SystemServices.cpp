// System services: the install disc, the movie folder and the window / full-screen switch.
#include <filesystem>
#include <string>

#include "graphics/MOGraSystem.h"
#include "platform/files.h"
#include "platform/host.h"
#include "shell/InstallDisc.h"
#include "shell/MOSysMain.h"

namespace {

bool FileExists(const std::string& enginePath) {
  std::error_code error;
  return std::filesystem::is_regular_file(platform::HostPath(enginePath), error);
}

}  // namespace

char MOSysMain::FindInstallDisc() {
  InstallDiscDrive drive = FindDiscWithLabel(platform::MountedOpticalDiscs(), discLabel_.GetText());
  // Paths that start with the disc's letter reach its mount point.
  if (drive.letter != 0) platform::SetDriveRoot(drive.letter, drive.mountPoint);
  return drive.letter;
}

void MOSysMain::SetupMovieFolder() {
  std::string folder = std::string(GetExeFolder()) + "\\movie\\";
  movieFolder_.Assign(folder.c_str());
  if (FileExists(folder + "op.mpg")) return;
  char drive = FindInstallDisc();
  if (drive == 0) return;
  std::string discFolder = std::string(1, drive) + ":\\setup\\movie\\";
  if (FileExists(discFolder + "op.mpg")) movieFolder_.Assign(discFolder.c_str());
}

void MOSysMain::SetFullScreen(bool skipMovieRestart) {
  if (!platform::IsFullScreenModeAvailable()) return;
  // The save thumbnail is written to its file here once the save thumbnails exist.
  if (screenModeChoice_ == 1) return;
  screenModeChoice_ = 1;
  // The black cover that hides the switch (and the movie's pause) joins here with the user
  // interface, which then keeps the display state.
  displayState_ = 1;
  ApplyScreenMode(skipMovieRestart);
  if (MOStage* stage = GetStage(GetState())) stage->OnDisplayModeChanged();
}

void MOSysMain::SetWindowed(bool skipMovieRestart) {
  if (screenModeChoice_ == 0) return;
  screenModeChoice_ = 0;
  displayState_ = 0;
  ApplyScreenMode(skipMovieRestart);
  if (MOStage* stage = GetStage(GetState())) stage->OnDisplayModeChanged();
}

void MOSysMain::ApplyScreenMode(bool) {
  // The movie stops here (and restarts after the switch unless asked not to) once the movie
  // player exists.
  platform::PresentParameters* parameters = g_graSystem.GetPresentParameters();
  parameters->backBufferWidth = width_;
  parameters->backBufferHeight = height_;
  parameters->windowed = displayState_ == 0;
  g_graSystem.ResetDevice();
  // The window's client area is exactly the game screen, centred on the desktop.
  platform::FrameMetrics frame = platform::GetFrameMetrics(window_);
  int outerWidth = width_ + 2 * frame.frame;
  int outerHeight = height_ + 2 * frame.frame + frame.caption;
  platform::Size desktop = platform::DesktopSize();
  int x = (desktop.width - outerWidth) / 2;
  int y = (desktop.height - (outerHeight - frame.caption)) / 2 - frame.caption;
  platform::SetWindowPos(window_, x, y, width_, height_);
  platform::Sleep(100);
  // The cover of group 106 fades out over 400 ms here once the layers exist.
  g_graSystem.BeginFrame();
}
