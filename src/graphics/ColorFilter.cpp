/*
 * Recolours a picture in place according to the filter's kind. LoadColorFilter unpacks the stored
 * record, and ApplyColorFilter clips the area and hands its pixels to FilterPixel from left to
 * right. FilterChangesPixels repeats the kinds that FilterPixel handles, so the two must change
 * together.
 */
#include "graphics/ColorFilter.h"

#include <algorithm>
#include <cstdlib>

#include "base/ByteStream.h"

namespace {

constexpr int kFilterWidth = 1280, kFilterHeight = 720;

uint8_t Grey(const uint8_t* p) {
  // Each product is cut to an integer before the sum, so white gives 149 + 76 + 29 = 254.
  int g = static_cast<int>(p[1] * 0.586611) + static_cast<int>(p[2] * 0.298912) + static_cast<int>(p[0] * 0.114478);
  return static_cast<uint8_t>(g & 255);
}

uint8_t Multiply(uint8_t value, double factor) { return static_cast<uint8_t>(std::min(value * factor, 255.0)); }

void FilterPixel(const ColorFilterParam& f, uint8_t* p, const uint8_t* left) {
  switch (f.kind) {
    case 3:
      // Grey reads all three channels before any is overwritten. A grey of 101 then becomes red
      // 90, green 70 and blue 40.
      p[0] = p[1] = p[2] = Grey(p);
      p[2] = static_cast<uint8_t>(p[2] * 0.9);
      p[1] = static_cast<uint8_t>(p[1] * 0.7);
      p[0] = static_cast<uint8_t>(p[0] * 0.4);
      break;
    case 4:
    case 9: p[0] = p[1] = p[2] = Grey(p); break;
    // A row of 10, 30, 35 becomes 10, 20, 15, which relies on the left-to-right walk.
    case 5:
      // The difference to the pixel on the left as already written: the first column stays.
      if (left != nullptr)
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(std::abs(p[c] - left[c]));
      break;
    case 7:
      p[2] = Multiply(p[2], f.redFactor);
      p[1] = Multiply(p[1], f.greenFactor);
      p[0] = Multiply(p[0], f.blueFactor);
      break;
    case 8:
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
      break;
    default: break;
  }
}

}  // namespace

void ApplyColorFilter(const ColorFilterParam& filter, uint8_t* pixels, int pitch, int width, int height) {
  if (pixels == nullptr) return;
  int w = std::min(width, kFilterWidth), h = std::min(height, kFilterHeight);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch);
    for (int x = 0; x < w; ++x) FilterPixel(filter, row + x * 4, x > 0 ? row + (x - 1) * 4 : nullptr);
  }
}

bool FilterChangesPixels(const ColorFilterParam& filter) {
  switch (filter.kind) {
    case 3: case 4: case 5: case 7: case 8: case 9: return true;
    default: return false;
  }
}

// stored must hold kColorFilterStoredSize readable bytes.
ColorFilterParam LoadColorFilter(const uint8_t* stored) {
  ConstByteSpan b{stored, kColorFilterStoredSize};
  return {b.I32(0), b.F64(8), b.F64(16), b.F64(24)};
}
