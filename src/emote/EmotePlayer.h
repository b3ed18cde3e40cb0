#pragma once
// Our player of one motion file: the puppet, its atlas texture on the graphics device, the
// variables, coordinates and scale with their transitions.
#include <memory>
#include <string>
#include <vector>

#include "emote/EmoteDriver.h"
#include "emote/MotionModel.h"
#include "emote/PuppetPose.h"
#include "emote/Transition.h"

namespace emote {

class EmotePlayer final : public IEmotePlayer {
 public:
  // A player of a checked model; null when the atlas texture cannot be made.
  static EmotePlayer* Create(platform::GraphicsDevice* device, MotionModel model);

  void Release() override { delete this; }
  void Ready() override { ready_ = true; }
  void SetFlag(bool on) override { flag_ = on; }
  void SetCoord(float x, float y, float frames, float easing) override;
  void SetScale(float scale, float frames, float easing) override;
  void SetVariable(const char* name, float value, float frames, float easing) override;
  void Finish() override;
  void Progress(float frames) override;
  void Render() override;

  bool IsReady() const override { return ready_; }
  bool Flag() const override { return flag_; }
  float GetVariable(const char* name) const override;
  void GetCoord(float* x, float* y) const override;
  float GetScale() const override { return scale_.Value(); }

 private:
  EmotePlayer(platform::GraphicsDevice* device, MotionModel model, std::unique_ptr<platform::Texture> atlas);
  ~EmotePlayer() override = default;
  // The variable of that name, or -1.
  int FindVariable(const char* name) const;
  // Every animated value of the player, for Progress and Finish.
  template <typename Visit>
  void ForEachTransition(Visit visit);

  platform::GraphicsDevice* device_;
  MotionModel model_;
  std::unique_ptr<platform::Texture> atlas_;
  std::vector<uint32_t> drawOrder_;  // part indices, first drawn first
  std::vector<Transition> variables_;
  Transition x_, y_, scale_{1};
  bool ready_ = false, flag_ = false;
  // Scratch of Render, kept to spare allocations every frame.
  std::vector<float> values_;
  std::vector<PartPose> poses_;
};

}  // namespace emote
