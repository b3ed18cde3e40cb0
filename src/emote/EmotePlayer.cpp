/*
 * Plays one parsed motion model: setters start transitions, Progress moves them on, and Render
 * poses the parts from their present values and draws each visible one as a textured quad.
 * variables_ runs parallel to model_.variables, so one index serves both. Render does not advance
 * time, so it can be called again without changing the animation.
 */
#include "emote/EmotePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace emote {
namespace {

constexpr float kScreenWidth = 1280, kScreenHeight = 720;

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

// The caller owns the result and ends it with Release. On a failed texture or lock nothing is left
// behind, as atlas frees itself.
EmotePlayer* EmotePlayer::Create(platform::GraphicsDevice* device, MotionModel model) {
  if (device == nullptr) return nullptr;
  int w = static_cast<int>(model.atlasWidth), h = static_cast<int>(model.atlasHeight);
  std::unique_ptr<platform::Texture> atlas = device->CreateTexture(w, h, 1, 0, platform::Pool::Managed);
  platform::LockedRect locked;
  if (!atlas || !atlas->Lock(&locked)) return nullptr;
  // Copied row by row because the texture's pitch may be larger than the w * 4 bytes of a packed
  // row.
  for (int y = 0; y < h; ++y)
    std::memcpy(locked.bits + static_cast<size_t>(y) * static_cast<size_t>(locked.pitch),
                model.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4, static_cast<size_t>(w) * 4);
  atlas->Unlock();
  model.pixels = {};  // the texture keeps them now
  return new EmotePlayer(device, std::move(model), std::move(atlas));
}

EmotePlayer::EmotePlayer(platform::GraphicsDevice* device, MotionModel model, std::unique_ptr<platform::Texture> atlas)
    : device_(device), model_(std::move(model)), atlas_(std::move(atlas)) {
  drawOrder_.resize(model_.parts.size());
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0u);
  // The sort is stable, so parts of equal order keep their file order: orders 5, 0, 5 give the
  // indices 1, 0, 2.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                   [&](uint32_t a, uint32_t b) { return model_.parts[a].drawOrder < model_.parts[b].drawOrder; });
  for (const Variable& v : model_.variables) variables_.emplace_back(v.initial);
}

int EmotePlayer::FindVariable(const char* name) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < model_.variables.size(); ++i)
    if (std::strcmp(model_.variables[i].name.c_str(), name) == 0) return static_cast<int>(i);
  return -1;
}

void EmotePlayer::SetCoord(float x, float y, float frames, float easing) {
  // Both are checked before either starts, so a bad y cannot leave x moving alone.
  if (!Finite(x) || !Finite(y)) return;
  x_.Start(x, frames, EasingFromValue(easing));
  y_.Start(y, frames, EasingFromValue(easing));
}

void EmotePlayer::SetScale(float scale, float frames, float easing) {
  if (Finite(scale)) scale_.Start(scale, frames, EasingFromValue(easing));
}

// An unknown name or a value that is not finite leaves the variable as it was.
void EmotePlayer::SetVariable(const char* name, float value, float frames, float easing) {
  int i = FindVariable(name);
  if (i < 0 || !Finite(value)) return;
  // A variable that runs by itself jumps to where it is set.
  if (model_.variables[static_cast<size_t>(i)].cycle > 0) frames = 0;
  variables_[static_cast<size_t>(i)].Start(value, frames, EasingFromValue(easing));
}

float EmotePlayer::GetVariable(const char* name) const {
  int i = FindVariable(name);
  return i >= 0 ? variables_[static_cast<size_t>(i)].Value() : 0.0f;
}

void EmotePlayer::GetCoord(float* x, float* y) const {
  *x = x_.Value();
  *y = y_.Value();
}

// A new animated value must be visited here, or neither Progress nor Finish will reach it.
template <typename Visit>
void EmotePlayer::ForEachTransition(Visit visit) {
  visit(x_), visit(y_), visit(scale_);
  for (Transition& t : variables_) visit(t);
}

void EmotePlayer::Finish() {
  ForEachTransition([](Transition& t) { t.Finish(); });
}

void EmotePlayer::Progress(float frames) {
  ForEachTransition([frames](Transition& t) { t.Advance(frames); });
  // Written this way round so that a NaN also stops here, before it could enter a cycling
  // variable.
  if (!(frames > 0)) return;
  for (size_t i = 0; i < variables_.size(); ++i) {
    float cycle = model_.variables[i].cycle;
    // The value wraps at the cycle: with a cycle of 60, 58 advanced by 5 frames gives 63 and so 3.
    // Zero frames make the new value hold at once.
    if (cycle > 0) variables_[i].Start(std::fmod(variables_[i].Value() + frames, cycle), 0, Easing::Linear);
  }
}

void EmotePlayer::Render() {
  // The screen is mapped over the whole current target.
  platform::Texture* target = device_->GetRenderTarget();
  float targetW = static_cast<float>(target ? target->Width() : device_->BackBufferWidth());
  float targetH = static_cast<float>(target ? target->Height() : device_->BackBufferHeight());
  // The two axes scale separately: on a 2048 x 2048 target x grows by 1.6 and y by about 2.84,
  // which the later stretch to the screen undoes.
  float toTargetX = targetW / kScreenWidth, toTargetY = targetH / kScreenHeight;
  float originX = kScreenWidth / 2 + x_.Value(), originY = kScreenHeight / 2 + y_.Value(), scale = scale_.Value();

  values_.resize(variables_.size());
  for (size_t i = 0; i < variables_.size(); ++i) values_[i] = variables_[i].Value();
  PosePuppet(model_, values_, &poses_);

  float atlasW = static_cast<float>(model_.atlasWidth), atlasH = static_cast<float>(model_.atlasHeight);
  for (uint32_t index : drawOrder_) {
    const PartPose& pose = poses_[index];
    if (pose.opacity <= 0) continue;
    const Frame& f = model_.frames[pose.frame];
    float w = static_cast<float>(f.width), h = static_cast<float>(f.height);
    const float corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    // Opacity goes into the top byte over white, so the atlas colours stay unchanged: 0.5 gives
    // 128 and the colour 0x80FFFFFF.
    uint32_t colour = static_cast<uint32_t>(std::lround(pose.opacity * 255.0f)) << 24 | 0x00FFFFFFu;
    platform::TLVertex quad[4];
    for (int i = 0; i < 4; ++i) {
      float cx = 0, cy = 0;
      pose.toCharacter.Apply(corners[i][0], corners[i][1], &cx, &cy);
      // Pixel centres lie on whole coordinates for the device, as for Direct3D.
      quad[i].x = (originX + scale * cx) * toTargetX - 0.5f;
      // For a 1280 x 720 target, a point at character y 0 with coordinate y 0 lands at 360 - 0.5 =
      // 359.5.
      quad[i].y = (originY + scale * cy) * toTargetY - 0.5f;
      quad[i].z = 0, quad[i].rhw = 1, quad[i].color = colour;
      // Texture coordinates come from the unposed corners, so moving or scaling a part never
      // changes which piece of the atlas it shows.
      quad[i].u = (static_cast<float>(f.x) + corners[i][0]) / atlasW;
      quad[i].v = (static_cast<float>(f.y) + corners[i][1]) / atlasH;
    }
    device_->DrawQuad(atlas_.get(), quad);
  }
}

}  // namespace emote
