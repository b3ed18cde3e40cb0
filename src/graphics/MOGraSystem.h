#pragma once
// The graphics device of the process: made once for the game window, with the fixed render
// state every drawing part assumes; brackets each frame with scene begin and present,
// recovers a lost device, and measures frame time for the animations.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "emote/EmoteDriver.h"
#include "graphics/ColorFilter.h"
#include "platform/gfx.h"

class MOGraSystem {
 public:
  MOGraSystem() = default;
  virtual ~MOGraSystem();

  // Makes the device for the window with a back buffer of width x height. 0 on success,
  // -1 on failure (GetInitError tells why). flag is kept and never read.
  int Init(platform::HWND window, uint8_t flag, int width, int height);
  // Releases the device (tear-down).
  void Release();
  // Takes a device made elsewhere (tests, tools) as the device of the process, with the
  // animated-character device made on it.
  void AdoptDevice(std::unique_ptr<platform::GraphicsDevice> device);
  // Replaces the animated-character device (tests that watch what it is told).
  void AdoptEmoteDevice(std::unique_ptr<emote::IEmoteDevice> device) { emoteDevice_ = std::move(device); }

  // Around all drawing of one frame.
  void BeginFrame();
  void EndFrame();
  // Unpaced while the game skips through its text: frames are not held to 60 a second and
  // a picture is shown at most once a frame slot.
  void SetPaced(bool paced);
  // Applies the present parameters again and restores the fixed state. False when the
  // device refused the parameters: it then counts as lost, and BeginFrame resets it again.
  [[nodiscard]] bool ResetDevice();
  void SetDefaultStates();

  platform::GraphicsDevice* GetDevice() const { return device_.get(); }
  // The device the character players are loaded with; null while there is no device.
  emote::IEmoteDevice* GetEmoteDevice() const { return emoteDevice_.get(); }
  // The colour filter (null: none) over the pixels of a motion file image before it is
  // loaded; an image that is no motion file is left as it is.
  static void ApplyEmoteFilter(uint8_t* image, size_t byteSize, const ColorFilterParam* filter);
  // The caller may change these before ResetDevice.
  platform::PresentParameters* GetPresentParameters() { return &presentParameters_; }
  void SetBackBufferSize(int width, int height);
  bool IsDeviceLost() const { return deviceLost_ != 0; }

  // Whole 16-ms steps of the current frame; a stage may overwrite them for its own pacing.
  float GetFrameTicks() const { return frameTicks_; }
  void SetFrameTicks(float value) { frameTicks_ = value; }
  // Length of the previous frame in 60-Hz frames.
  float GetFrameRatio() const { return frameRatio_; }
  // The timing step of EndFrame at the given millisecond time.
  void UpdateFrameTiming(uint32_t now);

  // Movie hooks run around the reset of a lost device (the shell stops and restarts the
  // movie that plays on the device).
  void SetMovieHooks(std::function<void()> suspend, std::function<void()> resume);

  const std::string& GetInitError() const { return initError_; }
  const std::string& GetDisplayModeText() const { return displayModeText_; }
  const std::string& GetDeviceModeText() const { return deviceModeText_; }

 private:
  // The reset of a lost device between the movie hooks; false (still lost) when it failed.
  bool RecoverDevice();

  std::unique_ptr<platform::GraphicsDevice> device_;
  std::unique_ptr<emote::IEmoteDevice> emoteDevice_;
  float frameTicks_ = 0;
  float frameRatio_ = 0;
  uint8_t deviceLost_ = 0;
  uint8_t flag_ = 0;
  std::string displayModeText_;
  std::string deviceModeText_;
  std::string initError_;
  platform::PresentParameters presentParameters_;
  uint32_t tickBase_ = 0;  // 0 = not started
  uint32_t lastFrameTime_ = 0;
  int backBufferWidth_ = 0, backBufferHeight_ = 0;
  std::function<void()> suspendMovie_, resumeMovie_;
};

extern MOGraSystem g_graSystem;
