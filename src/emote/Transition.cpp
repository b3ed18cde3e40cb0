/*
 * Moves one value along an easing curve: Start fixes both ends, Advance adds up elapsed time and
 * recomputes the value from those ends, and Finish lands on the target.
 */
#include "emote/Transition.h"

#include <cmath>

namespace emote {

Easing EasingFromValue(float value) {
  if (value == 1.0f) return Easing::In;
  if (value == 2.0f) return Easing::Out;
  if (value == 3.0f) return Easing::InOut;
  return Easing::Linear;
}

float Ease(Easing easing, float t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (easing) {
    case Easing::In: return t * t;
    case Easing::Out: return 1 - (1 - t) * (1 - t);
    case Easing::InOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Easing::Linear: break;
  }
  return t;
}

void Transition::Start(float target, float frames, Easing easing) {
  from_ = value_;
  to_ = target;
  easing_ = easing;
  elapsed_ = 0;
  // An infinite, NaN, zero or negative time becomes 0, so Moving() is false at once and Advance
  // never divides by zero.
  duration_ = std::isfinite(frames) && frames > 0 ? frames : 0;
  if (duration_ == 0) value_ = to_;
}

void Transition::Advance(float frames) {
  if (!Moving() || !(frames > 0)) return;
  elapsed_ += frames;
  if (elapsed_ >= duration_) {
    Finish();
    return;
  }
  value_ = from_ + (to_ - from_) * Ease(easing_, elapsed_ / duration_);
}

void Transition::Finish() {
  elapsed_ = duration_;
  value_ = to_;
}

}  // namespace emote
