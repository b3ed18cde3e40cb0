#pragma once
// Puts the drawn pictures into a game folder's cg/, redrawing only those whose recipe
// changed since the last make: a stamp file in the game folder keeps each picture's recipe
// key. The same recipe gives the same bytes, .gax pictures included (their cipher key comes
// from the picture's name).
#include <filesystem>
#include <string>
#include <vector>

#include "Pictures.h"

namespace demo {

struct MakeResult {
  int drawn = 0;
  int kept = 0;
  std::string error;  // empty on success
};

MakeResult MakePictures(const std::filesystem::path& gameFolder, const std::vector<Picture>& pictures);

// The stamp file's name in the game folder (outside cg/, where every file is a picture).
inline constexpr const char* kStampFile = "demo-pictures.stamp";

}  // namespace demo
