// MOUserInterface, display mode: the start-up desktop check, the window / full-screen state
// and the black cover that hides a switch between them.
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOUserInterface.h"

namespace {

// The game screen, which the desktop must hold and the cover hides.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr int32_t kScreenCoverLayer = 2197;

// "現在の解像度ではゲームをプレイできません。\r\n1280x720 以上の設定でゲームを起動してください。"
constexpr const char kDesktopTooSmall[] =
    "\x8c\xbb\x8d\xdd\x82\xcc\x89\xf0\x91\x9c\x93x\x82\xc5\x82\xcd\x83Q\x81[\x83\x80\x82\xf0\x83v\x83\x8c\x83" "C"
    "\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81" "B\r\n1280x720 \x88\xc8\x8f\xe3\x82\xcc\x90\xdd\x92\xe8\x82\xc5"
    "\x83Q\x81[\x83\x80\x82\xf0\x8bN\x93\xae\x82\xb5\x82\xc4\x82\xad\x82\xbe\x82\xb3\x82\xa2\x81" "B";

}  // namespace

bool MOUserInterface::CheckDisplay(platform::Size desktop, bool fullScreenOffered, const std::string& windowTitle,
                                   const DisplayMessageBox& messageBox) {
  displayState_ = kDisplayWindow;
  fullScreenModeAvailable_ = false;
  if (desktop.width < kScreenWidth || desktop.height < kScreenHeight) {
    messageBox(kDesktopTooSmall, windowTitle, platform::MB_OK);
    return false;
  }
  fullScreenModeAvailable_ = fullScreenOffered;
  return true;
}

bool MOUserInterface::CheckDisplay(const std::string& windowTitle) {
  // Full screen is a desktop-sized window the picture is scaled into: the display mode is
  // never changed, so the platform only says whether the desktop can take it.
  return CheckDisplay(platform::DesktopSize(), platform::IsFullScreenModeAvailable(), windowTitle,
                      [](const std::string& text, const std::string& caption, uint32_t flags) {
                        platform::MessageBox(text, caption, flags);
                      });
}

void MOUserInterface::EnterFullScreenState() {
  CoverScreen();
  displayState_ = kDisplayFullScreen;
}

void MOUserInterface::EnterWindowState() {
  CoverScreen();
  displayState_ = kDisplayWindow;
}

void MOUserInterface::CoverScreen() {
  LayerInfo cover{};
  cover.id = kScreenCoverLayer;
  cover.group = kScreenCoverGroup;
  cover.width = kScreenWidth;
  cover.height = kScreenHeight;
  cover.visible = 1;
  g_layerControl.SetLayer(cover);
  g_layerControl.FadeInGroup(kScreenCoverGroup, kScreenCoverFadeMs);
  // A playing movie is stopped by the shell as it applies the new mode (keeping its place
  // for the restart after the switch): the movie player is not the user interface's to reach.
}
