#pragma once
// Places pictures side by side on shelves of one atlas, with a transparent gap between them so
// that filtering at a picture's edge never reaches its neighbour.
#include <cstdint>
#include <vector>

#include "emote/MotionModel.h"

namespace motiontool {

struct Picture {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // B, G, R, A rows, top row first
};

// Fills model's atlas size and pixels and one frame per picture (in the pictures' order).
// False when they do not fit an atlas of the largest side a motion file allows.
bool PackAtlas(const std::vector<Picture>& pictures, emote::MotionModel* model);

}  // namespace motiontool
