/*
 * Recolours the decoded pixels of motion files in place, with the colour filter chosen for the
 * character. ApplyEmoteFilter passes the image and a callback to the emote library, and
 * FilterMotionPixels then changes each buffer it is given.
 */
#include "graphics/EmoteFilter.h"

#include <algorithm>
#include <cstdlib>

#include "base/GRandom.h"
#include "graphics/MOGraSystem.h"

namespace {

// The limit is applied before the cast: 230 x 1.2 is 276 and becomes 255 instead of wrapping
// round.
uint8_t Scaled(uint8_t value, double factor) { return static_cast<uint8_t>(std::min(value * factor, 255.0)); }

void Grey(uint8_t* p) {
  p[0] = p[1] = p[2] = static_cast<uint8_t>(p[2] * 0.298912 + p[1] * 0.586611 + p[0] * 0.114478);
}

// One draw serves all three colours, so grey stays grey. Of 16 values one darkens, five brighten
// and ten change nothing.
void Noise(uint8_t* p) {
  int32_t r = GRand() % 16;
  if (r == 1)
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] * 0.4);
  else if (r == 0 || (r >= 2 && r <= 5))
    for (int c = 0; c < 3; ++c) p[c] = Scaled(p[c], 1.2);
}

}  // namespace

void FilterMotionPixels(const ColorFilterParam& f, uint8_t* pixels, size_t byteCount) {
  size_t count = byteCount / 4;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* p = pixels + i * 4;
    switch (f.kind) {
      case 3:
        Grey(p);
        // A grey of 100 becomes red 90, green 70 and blue 40, a sepia tone.
        p[2] = static_cast<uint8_t>(p[2] * 0.9);
        p[1] = static_cast<uint8_t>(p[1] * 0.7);
        p[0] = static_cast<uint8_t>(p[0] * 0.4);
        break;
      case 4: Grey(p); break;
      case 5:
        // From the second pixel on, against the pixel after it (not yet changed); the last
        // pixel has none and stays.
        if (i >= 1 && i + 1 < count)
          for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::abs(p[4 + c] - p[c]));
        break;
      case 7:
      case 8:
        // Multiply and negative change a pixel as they change a picture's.
        ApplyColorFilter(f, p, 4, 1, 1);
        break;
      case 9:
        Grey(p);
        Noise(p);
        break;
      default: return;
    }
  }
}

void MOGraSystem::ApplyEmoteFilter(uint8_t* image, size_t byteSize, const ColorFilterParam* filter) {
  if (filter == nullptr) return;
  ColorFilterParam kind = *filter;
  emote::EmoteFilterTexture(image, byteSize,
                            [&kind](uint8_t* pixels, size_t count) { FilterMotionPixels(kind, pixels, count); });
}
