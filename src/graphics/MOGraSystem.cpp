/*
 * Owns the graphics device and the animated-character device made on it, and carries both through
 * loss and reset. BeginFrame first tries to recover a lost device, then clears and opens the
 * scene; EndFrame closes and presents it, notes a loss, and updates the frame timing. Recovery
 * runs through RecoverDevice to ResetDevice, which uses the present parameters stored by Init. The
 * deviceLost_ flag links the two halves: a failed present or reset sets it, and only a successful
 * reset clears it.
 */
#include "graphics/MOGraSystem.h"

#include <cmath>

#include "graphics/GraphicsClock.h"
#include "graphics/MOSysDrawEffect.h"
#include "platform/host.h"

MOGraSystem g_graSystem;

namespace {

// The desktop format's diagnostic text: four formats by name, the other Direct3D formats as
// unknown, anything else empty.
std::string DisplayModeText(const std::string& format) {
  if (format == "R8G8B8") return "DISPLAYMODE:    R8G8B8";
  if (format == "A8R8G8B8") return "DISPLAYMODE:  A8R8G8B8";
  if (format == "X8R8G8B8") return "DISPLAYMODE:  X8R8G8B8";
  if (format == "R5G6B5") return "DISPLAYMODE:    R5G6B5";
  if (format == "X1R5G5B5" || format == "A1R5G5B5" || format == "A4R4G4B4" || format == "R3G3B2" ||
      format == "X4R4G4B4")
    return "DisplayMode:    UNKNOWN";
  return {};
}

// "ご注意"
constexpr const char kSmallTextureCaption[] = "\x82\xb2\x92\x8d\x88\xd3";
// "ご使用のグラフィックチップのGPUが2048ピクセルまでの対応になっています。\r\n
//  そのため、稀にゲームが正常に動作しない場合がございますのでご注意下さい。\r\n\r\n
//  ※推奨のGPUは4096ピクセル以上の処理が可能なものとなります。"
constexpr const char kSmallTextureText[] =
    "\x82\xb2\x8eg\x97p\x82\xcc\x83O\x83\x89\x83t\x83" "B\x83" "b\x83N\x83`\x83" "b\x83v\x82\xccGPU\x82\xaa"
    "2048\x83s\x83N\x83Z\x83\x8b\x82\xdc\x82\xc5\x82\xcc\x91\xce\x89\x9e\x82\xc9\x82\xc8\x82\xc1\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb7\x81" "B\r\n\x82\xbb\x82\xcc\x82\xbd\x82\xdf\x81" "A\x8bH\x82\xc9\x83Q\x81[\x83\x80\x82\xaa"
    "\x90\xb3\x8f\xed\x82\xc9\x93\xae\x8d\xec\x82\xb5\x82\xc8\x82\xa2\x8f\xea\x8d\x87\x82\xaa\x82\xb2\x82\xb4"
    "\x82\xa2\x82\xdc\x82\xb7\x82\xcc\x82\xc5\x82\xb2\x92\x8d\x88\xd3\x89\xba\x82\xb3\x82\xa2\x81" "B\r\n\r\n"
    "\x81\xa6\x90\x84\x8f\xa7\x82\xccGPU\x82\xcd" "4096\x83s\x83N\x83Z\x83\x8b\x88\xc8\x8f\xe3\x82\xcc\x8f\x88"
    "\x97\x9d\x82\xaa\x89\xc2\x94\x5c\x82\xc8\x82\xe0\x82\xcc\x82\xc6\x82\xc8\x82\xe8\x82\xdc\x82\xb7\x81" "B";

}  // namespace

MOGraSystem::~MOGraSystem() = default;

// The present parameters are kept in the member because each later reset applies them again. On
// failure the display mode text is already set, but there is no character device and no device
// mode text.
int MOGraSystem::Init(platform::HWND window, uint8_t flag, int width, int height) {
  flag_ = flag;
  SetBackBufferSize(width, height);
  displayModeText_ = DisplayModeText(platform::DesktopFormatName());
  presentParameters_ = platform::PresentParameters{width, height, true};
  device_ = platform::CreateGraphicsDevice(window, presentParameters_, &initError_);
  if (!device_) return -1;
  // Only the maximum width is tested, and a limit of exactly 2048 also warns. The warning does not
  // make Init fail.
  platform::DeviceCaps caps = device_->GetCaps();
  // The effects render into 2048 x 2048 targets: warn on chips that stop there.
  if (caps.maxTextureWidth <= 2048)
    platform::MessageBox(kSmallTextureText, kSmallTextureCaption, platform::MB_OK | platform::MB_ICONWARNING);
  deviceModeText_ = caps.softwareRenderer ? "DEVICE MODE:  SOFTWARE-HAL" : "DEVICE MODE:  HAL";
  emoteDevice_ = emote::EmoteCreate({device_.get(), 0, 0});
  SetDefaultStates();
  return 0;
}

// A null device leaves both pointers null. The fixed render state is not applied here;
// SetDefaultStates does that.
void MOGraSystem::AdoptDevice(std::unique_ptr<platform::GraphicsDevice> device) {
  device_ = std::move(device);
  emoteDevice_ = device_ ? emote::EmoteCreate({device_.get(), 0, 0}) : nullptr;
}

// The character device goes first because it was created with a raw pointer to the graphics
// device. Afterwards BeginFrame and EndFrame return at once.
void MOGraSystem::Release() {
  emoteDevice_.reset();
  device_.reset();
}

// Only records the numbers; the present parameters used by a reset stay as they are.
void MOGraSystem::SetBackBufferSize(int width, int height) {
  backBufferWidth_ = width;
  backBufferHeight_ = height;
}

// Needed after creation and again after each successful reset, since a Direct3D reset puts render
// states back to their defaults.
void MOGraSystem::SetDefaultStates() {
  if (!device_) return;
  using platform::RenderState;
  struct Setting {
    RenderState state;
    uint32_t value;
  };
  // The alpha test drops fully transparent pixels, so they write neither depth nor stencil.
  // Texture and vertex colour are multiplied, which lets a layer's vertex colour tint and fade its
  // picture, and the blend then weighs the result by its alpha: alpha 128 shows about half
  // picture, half background.
  static constexpr Setting kStates[] = {
      {RenderState::AlphaTestEnable, 1},
      {RenderState::AlphaFunc, platform::CMP_GREATER},
      {RenderState::AlphaRef, 0},
      {RenderState::ShadeMode, platform::SHADE_FLAT},
      {RenderState::Lighting, 0},
      {RenderState::Ambient, 0xFFFFFFFF},
      {RenderState::DitherEnable, 0},
      {RenderState::SpecularEnable, 0},
      {RenderState::FillMode, platform::FILL_SOLID},
      {RenderState::ZEnable, 1},
      {RenderState::ZWriteEnable, 1},
      {RenderState::StencilEnable, 1},
      {RenderState::CullMode, platform::CULL_NONE},
      {RenderState::ColorOp, platform::TOP_MODULATE},
      {RenderState::ColorArg1, platform::TA_TEXTURE},
      {RenderState::ColorArg2, platform::TA_DIFFUSE},
      {RenderState::AlphaOp, platform::TOP_MODULATE},
      {RenderState::AlphaArg1, platform::TA_TEXTURE},
      {RenderState::AlphaArg2, platform::TA_DIFFUSE},
      {RenderState::AlphaBlendEnable, 1},
      {RenderState::SrcBlend, platform::BLEND_SRCALPHA},
      {RenderState::DestBlend, platform::BLEND_INVSRCALPHA},
      {RenderState::MagFilter, platform::FILTER_LINEAR},
      {RenderState::MinFilter, platform::FILTER_LINEAR},
      {RenderState::MipFilter, platform::FILTER_LINEAR},
  };
  for (const Setting& s : kStates) device_->SetRenderState(s.state, s.value);
}

void MOGraSystem::SetMovieHooks(std::function<void()> suspend, std::function<void()> resume) {
  suspendMovie_ = std::move(suspend);
  resumeMovie_ = std::move(resume);
}

// When the reset fails the movie stays suspended, and the next attempt calls the suspend hook
// again, so that hook must stand repeated calls before one resume. Either hook may be empty.
bool MOGraSystem::RecoverDevice() {
  if (suspendMovie_) suspendMovie_();
  if (!ResetDevice()) return false;
  if (resumeMovie_) resumeMovie_();
  return true;
}

void MOGraSystem::BeginFrame() {
  if (!device_) return;
  // While the device is still lost, this returns before a scene is opened, and the character
  // device is told of the loss on each such frame. Any other cooperative level leads to a reset
  // attempt.
  if (deviceLost_) {
    if (emoteDevice_) emoteDevice_->OnDeviceLost();
    if (device_->TestCooperativeLevel() == platform::CooperativeLevel::DeviceLost) return;
    // The device can be reset again; while the reset fails nothing is drawn.
    if (!RecoverDevice()) return;
    platform::Sleep(100);
  }
  // The flags name depth and stencil only, so the colour argument has no effect and the picture's
  // colours are not cleared here. Depth 1.0 is the farthest value.
  device_->Clear(platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
  device_->BeginScene();
}

void MOGraSystem::EndFrame() {
  if (!device_) return;
  device_->EndScene();
  // A lost device cannot be reset yet, so the loss is only noted for BeginFrame. A device that
  // reports it is ready for a reset gets one immediately.
  if (!device_->Present()) {
    platform::CooperativeLevel level = device_->TestCooperativeLevel();
    if (level == platform::CooperativeLevel::DeviceLost) deviceLost_ = 1;
    // A reset that fails leaves the device lost for BeginFrame to try again.
    if (level == platform::CooperativeLevel::DeviceNotReset) RecoverDevice();
  }
  // Runs after a failed present too, so the time spent on a loss is counted.
  UpdateFrameTiming(GraphicsNow());
}

void MOGraSystem::SetPaced(bool paced) {
  if (device_) device_->SetPaced(paced);
}

// Gives whole 16-ms steps and a fractional ratio from the same clock reading. With base and last
// frame at 1000 and now at 1040, elapsed is 40: 2 ticks, ratio about 2.4, and the base moves to
// 1032. A call at 1050 then sees 18 ms and gives 1 tick, although only 10 ms passed since the last
// frame.
void MOGraSystem::UpdateFrameTiming(uint32_t now) {
  // The first call starts both clocks at now, so that frame reports 0 ticks and a ratio of 0.
  if (tickBase_ == 0) {
    tickBase_ = now;
    lastFrameTime_ = now;
  }
  // Unsigned subtraction keeps the difference right when the millisecond counter wraps past 32
  // bits.
  uint32_t elapsed = now - tickBase_;
  frameTicks_ = static_cast<float>(elapsed / 16);
  frameRatio_ = static_cast<float>(now - lastFrameTime_) / 16.666666f;
  // The part of a 16-ms step left over carries into the next frame.
  tickBase_ = now - elapsed % 16;
  lastFrameTime_ = now;
}

bool MOGraSystem::ResetDevice() {
  if (!device_) return false;
  // The character slots give their render targets back before the reset and make them
  // again after it (their layers then show the new targets).
  g_drawEffect.ReleaseCharacterTargets();
  // Direct3D refuses a reset while default-pool resources are held, so the character device has to
  // hear of the loss before Reset is called.
  if (emoteDevice_) emoteDevice_->OnDeviceLost();
  // On failure the character targets stay released until a later attempt succeeds, so
  // ReleaseCharacterTargets can run several times before CreateCharacterTargets does.
  if (!device_->Reset(presentParameters_)) {
    deviceLost_ = 1;
    return false;
  }
  deviceLost_ = 0;
  SetDefaultStates();
  g_drawEffect.CreateCharacterTargets();
  return true;
}
