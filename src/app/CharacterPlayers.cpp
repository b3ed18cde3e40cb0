/*
 * Turns a motion file's bytes into a character player the draw effects can drive. The factory
 * filters a copy of the bytes, has the motion device load it and wraps the result in an adapter,
 * which passes each call on to the motion player it owns.
 */
#include "app/CharacterPlayers.h"

#include "emote/EmoteDriver.h"
#include "graphics/MOGraSystem.h"

namespace {

class MotionCharacter final : public CharacterPlayer {
 public:
  explicit MotionCharacter(emote::EmotePlayerPtr player) : player_(std::move(player)) {}
  void SetCoord(float x, float y, float frames, float easing) override { player_->SetCoord(x, y, frames, easing); }
  void SetScale(float scale, float frames, float easing) override { player_->SetScale(scale, frames, easing); }
  void SetVariable(const std::string& name, float value, float frames, float easing) override {
    player_->SetVariable(name.c_str(), value, frames, easing);
  }
  void SetFlag(bool on) override { player_->SetFlag(on); }
  void Progress(float frames) override { player_->Progress(frames); }
  void Finish() override { player_->Finish(); }
  // The player draws through the device it was made with, into the current target.
  void Render(platform::GraphicsDevice*) override { player_->Render(); }

 private:
  emote::EmotePlayerPtr player_;
};

}  // namespace

std::unique_ptr<CharacterPlayer> MakeMotionCharacter(const std::vector<uint8_t>& image,
                                                     const ColorFilterParam* filter) {
  emote::IEmoteDevice* device = g_graSystem.GetEmoteDevice();
  if (device == nullptr || image.empty()) return nullptr;
  // The filter changes the bytes in place, so it works on a copy and the caller's image keeps its
  // own colours.
  std::vector<uint8_t> filtered = image;
  MOGraSystem::ApplyEmoteFilter(filtered.data(), filtered.size(), filter);
  emote::EmotePlayerPtr player(device->LoadPlayer(filtered.data(), filtered.size()));
  if (!player) return nullptr;
  // Ready comes before the wrapping, so callers receive a player that is already prepared.
  player->Ready();
  return std::make_unique<MotionCharacter>(std::move(player));
}
