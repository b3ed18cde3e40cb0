#include "platform/gfx/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

bool SameQuad(const HeldCommand& a, const HeldCommand& b) {
  return a.first == b.first && std::memcmp(a.quad, b.quad, sizeof a.quad) == 0;
}

bool SameCommand(const HeldCommand& a, const HeldCommand& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case HeldCommand::Kind::Quad: return SameQuad(a, b);
    case HeldCommand::Kind::State: return a.first == b.first && a.second == b.second;
    case HeldCommand::Kind::Clear:
      return a.first == b.first && a.second == b.second && a.z == b.z && a.stencil == b.stencil;
  }
  return false;
}

// The pixels a quad can touch: its vertices' bounds and one pixel more on every side for the
// half-pixel placement and filtering at its edges.
Rect QuadBounds(const HeldCommand& c) {
  float left = c.quad[0].x, right = left, top = c.quad[0].y, bottom = top;
  for (const TLVertex& v : c.quad) {
    left = std::min(left, v.x);
    right = std::max(right, v.x);
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  // Clamped before the conversion: a hostile or runaway vertex must not overflow an int.
  auto pixel = [](float f) { return static_cast<int>(std::clamp(f, -1.0e6f, 1.0e6f)); };
  return Rect{pixel(std::floor(left)) - 1, pixel(std::floor(top)) - 1, pixel(std::ceil(right)) + 1,
              pixel(std::ceil(bottom)) + 1};
}

void Include(Rect& area, bool& any, const Rect& r) {
  if (!any) {
    area = r;
    any = true;
    return;
  }
  area.left = std::min(area.left, r.left);
  area.top = std::min(area.top, r.top);
  area.right = std::max(area.right, r.right);
  area.bottom = std::max(area.bottom, r.bottom);
}

}  // namespace

FrameDamage FindFrameDamage(const std::vector<HeldCommand>& shown, const std::vector<HeldCommand>& next,
                            const std::vector<uint32_t>& changedTextures, int width, int height) {
  FrameDamage whole;
  if (shown.size() != next.size()) return whole;
  auto textureChanged = [&](uint32_t name) {
    return name != 0 && std::find(changedTextures.begin(), changedTextures.end(), name) != changedTextures.end();
  };
  Rect area{};
  bool any = false;
  for (size_t i = 0; i < next.size(); ++i) {
    const HeldCommand& before = shown[i];
    const HeldCommand& now = next[i];
    if (now.kind != HeldCommand::Kind::Quad || before.kind != HeldCommand::Kind::Quad) {
      if (!SameCommand(before, now)) return whole;
      continue;
    }
    if (!SameQuad(before, now)) {
      Include(area, any, QuadBounds(before));
      Include(area, any, QuadBounds(now));
    } else if (textureChanged(now.first)) {
      Include(area, any, QuadBounds(now));
    }
  }
  FrameDamage damage;
  damage.kind = FrameDamage::Kind::Unchanged;
  if (!any) return damage;
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::min(area.right, width);
  area.bottom = std::min(area.bottom, height);
  if (area.left >= area.right || area.top >= area.bottom) return damage;  // all of it off the picture
  damage.kind = FrameDamage::Kind::Area;
  damage.area = area;
  return damage;
}

}  // namespace platform
