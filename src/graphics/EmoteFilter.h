#pragma once
// The colour filters over a motion file's own pixels, applied before the file is loaded so a
// character shows in sepia, grey, negative and so on. They differ from the filters over
// pictures: the whole pixel run of the file is filtered (no 1280 x 720 window), grey sums
// before it truncates, the edge filter compares each pixel with the one after it, and kind 9
// adds noise from the engine's random generator.
#include <cstddef>
#include <cstdint>

#include "graphics/ColorFilter.h"

// The pixel function of a filter kind over byteCount bytes of B, G, R, A pixels (alpha is
// never changed; kinds without a pixel function leave them).
void FilterMotionPixels(const ColorFilterParam& filter, uint8_t* pixels, size_t byteCount);
