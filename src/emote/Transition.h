#pragma once
// One animated value of a player: it moves from where it stands towards a target over a time
// in 60 Hz frames along an easing curve, and stands exactly on the target once the time has
// passed.
#include <cstdint>

namespace emote {

// The easing values the player takes (README.md). Any other value is linear.
enum class Easing : int32_t { Linear = 0, In = 1, Out = 2, InOut = 3 };

// The easing of a value passed by the engine as a float.
Easing EasingFromValue(float value);
// The eased share of the way for a share of the time t: 0 at t <= 0, exactly 1 at t >= 1,
// never decreasing between.
float Ease(Easing easing, float t);

class Transition {
 public:
  explicit Transition(float value = 0) : from_(value), to_(value), value_(value) {}

  float Value() const { return value_; }
  float Target() const { return to_; }
  bool Moving() const { return elapsed_ < duration_; }

  // Heads for target over frames (0 or less: at once) from the present value.
  void Start(float target, float frames, Easing easing);
  void Advance(float frames);
  void Finish();

 private:
  float from_, to_, value_;
  float duration_ = 0, elapsed_ = 0;
  Easing easing_ = Easing::Linear;
};

}  // namespace emote
