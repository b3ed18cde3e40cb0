#pragma once
// The driver of the animated characters, as the engine calls it: a device made once on the
// graphics device that loads players from motion file images, and the players' operations.
// Arguments are floats; transition times are in 60 Hz frames (0 = at once) and easings are
// the values of Easing (Transition.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gfx.h"

namespace emote {

class IEmotePlayer {
 public:
  // Destroys the player.
  virtual void Release() = 0;
  // The last call of a player's set-up.
  virtual void Ready() = 0;
  // A switch the script keeps on the player; it does not change what is drawn.
  virtual void SetFlag(bool on) = 0;
  // Where the character's standing point goes, in screen pixels: x 0 is the horizontal centre
  // of the screen, y 0 its vertical centre.
  virtual void SetCoord(float x, float y, float frames, float easing) = 0;
  virtual void SetScale(float scale, float frames, float easing) = 0;
  // A variable of the motion file by name; names the file does not know are ignored.
  virtual void SetVariable(const char* name, float value, float frames, float easing) = 0;
  // Every running transition reaches its target at once.
  virtual void Finish() = 0;
  virtual void Progress(float frames) = 0;
  // Draws the character into the current render target, which stands for the whole
  // 1280 x 720 screen (a 2048 x 2048 target is stretched over it when shown).
  virtual void Render() = 0;

  // State, for the engine's own checks and tests.
  virtual bool IsReady() const = 0;
  virtual bool Flag() const = 0;
  // The present value of a variable (0 for an unknown name).
  virtual float GetVariable(const char* name) const = 0;
  virtual void GetCoord(float* x, float* y) const = 0;
  virtual float GetScale() const = 0;

 protected:
  virtual ~IEmotePlayer() = default;
};

// Owns a player through Release.
struct PlayerRelease {
  void operator()(IEmotePlayer* player) const { player->Release(); }
};
using EmotePlayerPtr = std::unique_ptr<IEmotePlayer, PlayerRelease>;

class IEmoteDevice {
 public:
  virtual ~IEmoteDevice() = default;
  // A player of a motion file image (the caller may free the image afterwards); null when the
  // image is damaged or its atlas cannot be made on the device.
  virtual IEmotePlayer* LoadPlayer(const uint8_t* image, size_t byteSize) = 0;
  // Called while the graphics device is lost and before each reset.
  virtual void OnDeviceLost() = 0;
};

struct InitParam {
  platform::GraphicsDevice* device = nullptr;
  uint32_t reserved1 = 0, reserved2 = 0;
};

// The device of the animated characters on a graphics device.
std::unique_ptr<IEmoteDevice> EmoteCreate(const InitParam& param);

// Calls filter on the pixels of the pictures in a motion file image (4 bytes a pixel: blue,
// green, red, alpha); what it changes stays in the image. False (filter not called) for an
// image that is not a readable motion file.
using PixelFilter = std::function<void(uint8_t* pixels, size_t byteCount)>;
bool EmoteFilterTexture(uint8_t* image, size_t byteSize, const PixelFilter& filter);

}  // namespace emote
