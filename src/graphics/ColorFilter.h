#pragma once
// Colour filters applied to pictures in memory (sepia, grey, edge, colour multiply,
// negative), as the script asks for them through the save data's filter record.
#include <cstddef>
#include <cstdint>

struct ColorFilterParam {
  int32_t kind = 0;  // 3 sepia, 4 and 9 grey, 5 edge, 7 multiply, 8 negative; others none
  double redFactor = 0, greenFactor = 0, blueFactor = 0;  // kind 7
};

// The 56-byte stored form (save data): kind at 0, the three factors as doubles at 8, 16, 24.
constexpr size_t kColorFilterStoredSize = 56;
ColorFilterParam LoadColorFilter(const uint8_t* stored);

// Applies the filter to rows of B, G, R, A pixels (alpha is never changed). The filter
// covers at most the top-left 1280 x 720 pixels, and never more than the picture.
void ApplyColorFilter(const ColorFilterParam& filter, uint8_t* pixels, int pitch, int width, int height);
// Whether the filter's kind changes pixels at all.
bool FilterChangesPixels(const ColorFilterParam& filter);
