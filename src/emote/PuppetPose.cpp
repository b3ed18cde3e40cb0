/*
 * Turns a model and one value per variable into a transform, an opacity and a frame for each part.
 * PosePuppet first folds the bindings into one drive record per part, reading each through
 * BindingValue, then walks the parts in order, so that a parent's pose is finished before a child
 * builds on it with Affine::Then. Nothing is kept between calls.
 */
#include "emote/PuppetPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace emote {

Affine Affine::Then(const Affine& l) const {
  return {a * l.a + c * l.b,         b * l.a + d * l.b,         a * l.c + c * l.d,
          b * l.c + d * l.d,         a * l.tx + c * l.ty + tx,  b * l.tx + d * l.ty + ty};
}

void Affine::Apply(float x, float y, float* outX, float* outY) const {
  *outX = a * x + c * y + tx;
  *outY = b * x + d * y + ty;
}

float BindingValue(const MotionModel& model, const Binding& binding, float input) {
  const Key* keys = model.keys.data() + binding.firstKey;
  uint32_t n = binding.keyCount;
  if (binding.property == Property::Frame) {
    float out = keys[0].output;
    // Keys must ascend, since the loop stops at the first key above input. With keys 0 -> 2 and 10
    // -> 5, input 9.9 gives 2 and input 10 gives 5.
    for (uint32_t i = 0; i < n && keys[i].input <= input; ++i) out = keys[i].output;
    return out;
  }
  // Written as a negation so that a NaN input takes the first key's output; it would otherwise
  // fall through to the last.
  if (!(input > keys[0].input)) return keys[0].output;
  for (uint32_t i = 1; i < n; ++i)
    if (input < keys[i].input) {
      // The span is above zero even when keys share an input, because input is at or past the
      // previous key and below this one. With keys 0 -> 10 and 20 -> 30, input 5 gives share 0.25
      // and output 15.
      float span = keys[i].input - keys[i - 1].input;
      float share = (input - keys[i - 1].input) / span;
      return keys[i - 1].output + (keys[i].output - keys[i - 1].output) * share;
    }
  return keys[n - 1].output;
}

namespace {

// What the bindings do to one part.
struct PartDrive {
  float moveX = 0, moveY = 0, rotate = 0, scale = 1, opacity = 1, frame = 0;
  bool frameSet = false;
};

}  // namespace

void PosePuppet(const MotionModel& model, const std::vector<float>& values, std::vector<PartPose>* poses) {
  std::vector<PartDrive> drive(model.parts.size());
  for (const Binding& b : model.bindings) {
    float v = BindingValue(model, b, values[b.variable]);
    PartDrive& d = drive[b.part];
    switch (b.property) {
      case Property::MoveX: d.moveX += v; break;
      case Property::MoveY: d.moveY += v; break;
      case Property::Rotate: d.rotate += v; break;
      case Property::Scale: d.scale *= v; break;
      case Property::Opacity: d.opacity *= v; break;
      // Moves, turns and factors from several bindings combine, but here the last binding in model
      // order wins.
      case Property::Frame: d.frame = v, d.frameSet = true; break;
      case Property::Count: break;
    }
  }
  poses->resize(model.parts.size());
  for (size_t i = 0; i < model.parts.size(); ++i) {
    const Part& p = model.parts[i];
    const PartDrive& d = drive[i];
    float radians = d.rotate * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(radians) * d.scale, sn = std::sin(radians) * d.scale;
    // Frame pixels about the pivot, scaled and turned, then placed at the part's position.
    Affine local{cs, sn, -sn, cs, p.x + d.moveX, p.y + d.moveY};
    Affine pivot{1, 0, 0, 1, -p.pivotX, -p.pivotY};
    PartPose& pose = (*poses)[i];
    float opacity = std::clamp(p.opacity * d.opacity, 0.0f, 1.0f);
    if (p.parent >= 0) {
      const PartPose& parent = (*poses)[static_cast<size_t>(p.parent)];
      const Part& parentPart = model.parts[static_cast<size_t>(p.parent)];
      // The parent's pivot is the origin of its children's positions.
      Affine parentSpace = parent.toCharacter.Then(Affine{1, 0, 0, 1, parentPart.pivotX, parentPart.pivotY});
      // Read from the right: the pivot goes to the origin, local turns, scales and places it, then
      // the parent's space carries it along.
      pose.toCharacter = parentSpace.Then(local).Then(pivot);
      opacity *= parent.opacity;
    } else {
      pose.toCharacter = local.Then(pivot);
    }
    pose.opacity = opacity;
    float frame = d.frameSet ? std::floor(d.frame + 0.5f) : 0.0f;
    // frameCount must be at least 1, as the subtraction is unsigned. Clamping comes before the
    // cast because a negative float has no defined unsigned value.
    float last = static_cast<float>(p.frameCount - 1);
    pose.frame = p.firstFrame + static_cast<uint32_t>(std::clamp(frame, 0.0f, last));
  }
}

}  // namespace emote
