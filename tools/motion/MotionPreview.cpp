/*
 * Renders one frame of a motion file off screen and saves it. A hidden window supplies the
 * graphics device, the motion player is loaded from the bytes and posed, then advanced and drawn,
 * and the back buffer is read back into a PNG.
 */
#include "MotionPreview.h"

#include <cstdlib>
#include <memory>

#include "emote/EmoteDriver.h"
#include "platform/gfx.h"
#include "platform/window.h"

namespace motiontool {
namespace {

// A hidden window and its device (SDL's offscreen video when there is no display).
class HiddenDevice {
 public:
  bool Open(std::string* error) {
    // The last argument 0 keeps a driver already set in the environment. It must run before
    // InitVideo, which starts the video system.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!platform::InitVideo(error)) return false;
    // Records how far Open got, so the destructor undoes just the steps that succeeded.
    video_ = true;
    window_ = platform::CreateGameWindow("miravell-motion", 1280, 720, nullptr);
    if (window_ == nullptr) {
      *error = "no window";
      return false;
    }
    device_ = platform::CreateGraphicsDevice(window_, platform::PresentParameters{}, error);
    return device_ != nullptr;
  }
  ~HiddenDevice() {
    // Reverse order of creation: the device was made on the window, and the window needs the video
    // system.
    device_.reset();
    if (window_ != nullptr) platform::DestroyWindow(window_);
    if (video_) platform::ShutdownVideo();
  }
  platform::GraphicsDevice* Device() { return device_.get(); }

 private:
  bool video_ = false;
  platform::HWND window_ = nullptr;
  std::unique_ptr<platform::GraphicsDevice> device_;
};

}  // namespace

bool PreviewMotion(const std::vector<uint8_t>& image, const PreviewSettings& settings, const std::string& pngPath,
                   std::string* error) {
  // Declared first so that it is destroyed last: the player and then the driver, which was given
  // the device, go before it on every return.
  HiddenDevice hidden;
  if (!hidden.Open(error)) return false;
  platform::GraphicsDevice* device = hidden.Device();
  using platform::RenderState;
  device->SetRenderState(RenderState::AlphaBlendEnable, 1);
  device->SetRenderState(RenderState::SrcBlend, platform::BLEND_SRCALPHA);
  device->SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
  device->SetRenderState(RenderState::MagFilter, platform::FILTER_LINEAR);
  device->SetRenderState(RenderState::MinFilter, platform::FILTER_LINEAR);
  auto driver = emote::EmoteCreate({device, 0, 0});
  emote::EmotePlayerPtr player(driver->LoadPlayer(image.data(), image.size()));
  if (!player) {
    *error = "not a readable motion file";
    return false;
  }
  player->SetCoord(settings.x, settings.y, 0, 0);
  player->SetScale(settings.scale, 0, 0);
  // The variables are set before Progress, so the frames that are advanced already run with them.
  for (const auto& [name, value] : settings.variables) player->SetVariable(name.c_str(), value, 0, 0);
  player->Progress(settings.frames);
  device->BeginScene();
  device->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF808890, 1, 0);
  player->Render();
  device->EndScene();
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = device->ReadBackBuffer(&w, &h);
  // The rows are tight, 4 bytes a pixel, hence the stride of w * 4.
  if (pixels.empty() || !platform::SavePicturePng(pngPath, w, h, pixels.data(), w * 4)) {
    *error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

}  // namespace motiontool
