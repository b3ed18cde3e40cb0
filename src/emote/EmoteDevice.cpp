// The device of the animated characters and the filter over a motion file's pixels.
#include "emote/EmoteDriver.h"
#include "emote/EmotePlayer.h"
#include "emote/MotionModel.h"

namespace emote {
namespace {

class EmoteDevice final : public IEmoteDevice {
 public:
  explicit EmoteDevice(platform::GraphicsDevice* device) : device_(device) {}

  IEmotePlayer* LoadPlayer(const uint8_t* image, size_t byteSize) override {
    MotionModel model;
    if (!ParseMotion(image, byteSize, &model, nullptr)) return nullptr;
    return EmotePlayer::Create(device_, std::move(model));
  }
  // The players' atlases are managed textures, whose pixels the graphics device keeps in
  // memory and restores itself after a reset; the players hold nothing that a reset loses.
  void OnDeviceLost() override {}

 private:
  platform::GraphicsDevice* device_;
};

}  // namespace

std::unique_ptr<IEmoteDevice> EmoteCreate(const InitParam& param) {
  return std::make_unique<EmoteDevice>(param.device);
}

bool EmoteFilterTexture(uint8_t* image, size_t byteSize, const PixelFilter& filter) {
  size_t offset = 0, count = 0;
  if (!FindMotionPixels(image, byteSize, &offset, &count)) return false;
  if (filter) filter(image + offset, count);
  return true;
}

}  // namespace emote
