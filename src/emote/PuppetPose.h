#pragma once
// The pose of a puppet for a set of variable values: where each part's frame lies in the
// character's own space (its origin is the character's standing point, y downwards), how
// opaque it is and which frame shows. Parts are posed parent first, as the file orders them.
#include <vector>

#include "emote/MotionModel.h"

namespace emote {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine Then(const Affine& local) const;  // this after local: parent space from child space
  void Apply(float x, float y, float* outX, float* outY) const;
};

struct PartPose {
  Affine toCharacter;  // the part's pixel space (frame top-left at 0, 0) to character space
  float opacity = 1;
  uint32_t frame = 0;  // index into the model's frames
};

// The value of a binding's keys at input: linear between keys and held beyond the ends, or,
// for frame switching, the output of the last key at or below input (the first key below all).
float BindingValue(const MotionModel& model, const Binding& binding, float input);

// Poses every part; values holds one value per model variable.
void PosePuppet(const MotionModel& model, const std::vector<float>& values, std::vector<PartPose>* poses);

}  // namespace emote
