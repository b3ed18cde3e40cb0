/*
 * Turns saved pictures into numbers a test can compare: bright-pixel counts and masks, bands of
 * lit rows, and differing pixels. Each call decodes its files anew through ReadPicture and keeps
 * nothing between calls. Rectangles include left and top but stop before right and bottom; one
 * reaching past the picture's right or lower edge gives -1 or an empty result instead of being
 * clipped.
 */
#include "e2e/screen_pictures.h"

#include <algorithm>
#include <cstdint>

#include "support/temp_dir.h"

namespace e2e {

namespace {

constexpr int kTextLeft = 150, kTextTop = 562, kTextRight = 1120, kTextBottom = 700;

// All three colour bytes must exceed 200; the fourth is ignored. Callers keep x and y inside the
// picture, as nothing is checked here.
bool Bright(const platform::DecodedPicture& picture, int x, int y) {
  const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
  return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

}  // namespace

platform::DecodedPicture ReadPicture(const std::string& path) {
  std::string bytes = testsupport::TempDir::Read(path);
  platform::DecodedPicture picture;
  platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 2048, &picture);
  return picture;
}

int BrightPixels(const std::string& path, int left, int top, int right, int bottom) {
  platform::DecodedPicture picture = ReadPicture(path);
  if (picture.width < right || picture.height < bottom) return -1;
  int lit = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (Bright(picture, x, y)) ++lit;
  return lit;
}

int LitTextPixels(const std::string& path) { return BrightPixels(path, kTextLeft, kTextTop, kTextRight, kTextBottom); }

// Flags run row by row, 970 to a row, so pixel (151, 563) is at index 971.
std::vector<bool> LitTextMask(const std::string& path) {
  platform::DecodedPicture picture = ReadPicture(path);
  if (picture.width < kTextRight || picture.height < kTextBottom) return {};
  std::vector<bool> mask;
  for (int y = kTextTop; y < kTextBottom; ++y)
    for (int x = kTextLeft; x < kTextRight; ++x) mask.push_back(Bright(picture, x, y));
  return mask;
}

std::vector<TextBand> TextBands(const std::string& path, int left, int top, int right, int bottom) {
  platform::DecodedPicture picture = ReadPicture(path);
  std::vector<TextBand> bands;
  if (picture.width < right || picture.height < bottom) return bands;
  bool inBand = false;
  for (int y = top; y < bottom; ++y) {
    int first = -1, last = -1;
    for (int x = left; x < right; ++x)
      if (Bright(picture, x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) {
      inBand = false;
      continue;
    }
    // With rows 10, 11 and 13 lit, dark row 12 splits them into bands 10 to 11 and 13 to 13;
    // bottom is the last lit row.
    if (!inBand) bands.push_back(TextBand{y, y, first, last});
    inBand = true;
    TextBand& band = bands.back();
    band.bottom = y;
    band.left = std::min(band.left, first);
    band.right = std::max(band.right, last);
  }
  return bands;
}

int Differences(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
  platform::DecodedPicture pa = ReadPicture(a), pb = ReadPicture(b);
  if (pa.width < right || pb.width < right || pa.height < bottom || pb.height < bottom) return -1;
  int differing = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      size_t at = (static_cast<size_t>(y) * pa.width + x) * 4;
      // Compares three bytes, so a difference in the fourth alone does not count.
      if (!std::equal(&pa.pixels[at], &pa.pixels[at + 3], &pb.pixels[at])) ++differing;
    }
  return differing;
}

}  // namespace e2e
