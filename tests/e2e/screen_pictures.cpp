#include "e2e/screen_pictures.h"

#include <algorithm>

#include "support/temp_dir.h"

namespace e2e {
namespace {

constexpr int kTextLeft = 150, kTextTop = 562, kTextRight = 1120, kTextBottom = 700;

bool Lit(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

}  // namespace

platform::DecodedPicture ReadPicture(const std::string& path) {
  std::string bytes = testsupport::TempDir::Read(path);
  platform::DecodedPicture picture;
  platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 2048, &picture);
  return picture;
}

std::vector<bool> LitTextMask(const std::string& path) {
  platform::DecodedPicture picture = ReadPicture(path);
  if (picture.width < 1280 || picture.height < 720) return {};
  std::vector<bool> mask;
  for (int y = kTextTop; y < kTextBottom; ++y)
    for (int x = kTextLeft; x < kTextRight; ++x)
      mask.push_back(Lit(&picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4]));
  return mask;
}

int LitTextPixels(const std::string& path) {
  std::vector<bool> mask = LitTextMask(path);
  if (mask.empty()) return -1;
  return static_cast<int>(std::count(mask.begin(), mask.end(), true));
}

int Differences(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
  platform::DecodedPicture pa = ReadPicture(a), pb = ReadPicture(b);
  if (pa.width < right || pb.width < right || pa.height < bottom || pb.height < bottom) return -1;
  int differing = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      size_t at = (static_cast<size_t>(y) * pa.width + x) * 4;
      if (!std::equal(&pa.pixels[at], &pa.pixels[at + 3], &pb.pixels[at])) ++differing;
    }
  return differing;
}

}  // namespace e2e
