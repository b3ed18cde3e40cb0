#pragma once
// A still of a motion file as the player draws it on the 1280 x 720 screen, for checking a
// character without the game: variables set, frames progressed, saved as a PNG.
#include <string>
#include <utility>
#include <vector>

namespace motiontool {

struct PreviewSettings {
  std::vector<std::pair<std::string, float>> variables;
  float x = 0, y = 0, scale = 1;
  float frames = 0;  // progress before the still
};

// False with a reason in error.
bool PreviewMotion(const std::vector<uint8_t>& image, const PreviewSettings& settings, const std::string& pngPath,
                   std::string* error);

}  // namespace motiontool
