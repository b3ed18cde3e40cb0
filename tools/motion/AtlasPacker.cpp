#include "AtlasPacker.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace motiontool {
namespace {

constexpr uint32_t kGap = 2;

// Shelf placement at a given atlas width; the height it needs, or 0 when a picture is wider.
uint32_t Place(const std::vector<Picture>& pictures, const std::vector<size_t>& order, uint32_t width,
               std::vector<emote::Frame>* frames) {
  uint32_t x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    const Picture& p = pictures[i];
    if (p.width > width) return 0;
    if (x + p.width > width) x = 0, y += shelf + kGap, shelf = 0;
    (*frames)[i] = {x, y, p.width, p.height};
    x += p.width + kGap;
    shelf = std::max(shelf, p.height);
  }
  return y + shelf;
}

}  // namespace

bool PackAtlas(const std::vector<Picture>& pictures, emote::MotionModel* model) {
  if (pictures.empty()) return false;
  // Tallest first keeps the shelves full.
  std::vector<size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return pictures[a].height > pictures[b].height; });
  std::vector<emote::Frame> frames(pictures.size());
  uint32_t width = 64, height = 0;
  // The narrowest power-of-two width whose shelves are no taller than it is wide.
  for (; width <= emote::kMaxAtlasSide; width *= 2) {
    height = Place(pictures, order, width, &frames);
    if (height != 0 && height <= width) break;
  }
  if (width > emote::kMaxAtlasSide) return false;
  model->atlasWidth = width;
  model->atlasHeight = height;
  model->pixels.assign(size_t(width) * height * 4, 0);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const emote::Frame& f = frames[i];
    for (uint32_t row = 0; row < f.height; ++row)
      std::memcpy(model->pixels.data() + (size_t(f.y + row) * width + f.x) * 4,
                  pictures[i].pixels.data() + size_t(row) * f.width * 4, size_t(f.width) * 4);
  }
  model->frames = std::move(frames);
  return true;
}

}  // namespace motiontool
