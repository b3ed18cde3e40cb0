#include "platform/gfx/frame_damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

bool SameQuad(const HeldCommand& a, const HeldCommand& b) {
  return a.first == b.first && a.states == b.states && std::memcmp(a.quad, b.quad, sizeof a.quad) == 0;
}

bool SameClear(const HeldCommand& a, const HeldCommand& b) {
  return a.first == b.first && a.second == b.second && a.z == b.z && a.stencil == b.stencil;
}

bool SameCommand(const HeldCommand* a, const HeldCommand* b) {
  return a->kind == b->kind && (a->kind == HeldCommand::Kind::Quad ? SameQuad(*a, *b) : SameClear(*a, *b));
}

// The quads and clears of a frame: each carries the states it is drawn in, so the state
// changes between them say nothing more.
std::vector<const HeldCommand*> Drawing(const std::vector<HeldCommand>& commands) {
  std::vector<const HeldCommand*> drawing;
  drawing.reserve(commands.size());
  for (const HeldCommand& c : commands)
    if (c.kind != HeldCommand::Kind::State) drawing.push_back(&c);
  return drawing;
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

using Drawn = std::vector<const HeldCommand*>;

// Frames of as many commands: each pair compared in place, a changed quad drawn again where
// it was and where it is. False when a clear differs.
bool AddPairwiseDamage(const Drawn& shown, const Drawn& next, Rect& area, bool& any) {
  for (size_t i = 0; i < next.size(); ++i) {
    const HeldCommand& before = *shown[i];
    const HeldCommand& now = *next[i];
    if (now.kind != HeldCommand::Kind::Quad || before.kind != HeldCommand::Kind::Quad) {
      if (!SameCommand(&before, &now)) return false;
    } else if (!SameQuad(before, now)) {
      Include(area, any, QuadBounds(before));
      Include(area, any, QuadBounds(now));
    }
  }
  return true;
}

// Frames that differ in number: letters appearing one by one, or a control that comes or
// goes, add or take away quads between a start and an end the two frames share. Every quad
// between is drawn again; false when a clear lies between.
bool AddInsertedDamage(const Drawn& shown, const Drawn& next, Rect& area, bool& any) {
  size_t start = 0;
  while (start < shown.size() && start < next.size() && SameCommand(shown[start], next[start])) ++start;
  size_t end = 0;
  while (end < shown.size() - start && end < next.size() - start &&
         SameCommand(shown[shown.size() - 1 - end], next[next.size() - 1 - end]))
    ++end;
  for (const Drawn* commands : {&shown, &next}) {
    for (size_t i = start; i < commands->size() - end; ++i) {
      const HeldCommand& c = *(*commands)[i];
      if (c.kind != HeldCommand::Kind::Quad) return false;
      Include(area, any, QuadBounds(c));
    }
  }
  return true;
}

}  // namespace

FrameDamage FindFrameDamage(const std::vector<HeldCommand>& shown, const std::vector<HeldCommand>& next,
                            const std::vector<uint32_t>& changedTextures, int width, int height) {
  FrameDamage whole;
  Rect area{};
  bool any = false;
  const Drawn shownDrawing = Drawing(shown), nextDrawing = Drawing(next);
  const bool found = shownDrawing.size() == nextDrawing.size()
                         ? AddPairwiseDamage(shownDrawing, nextDrawing, area, any)
                         : AddInsertedDamage(shownDrawing, nextDrawing, area, any);
  if (!found) return whole;
  // A quad whose texture's pixels changed is drawn again where it is now.
  for (const HeldCommand& c : next) {
    if (c.kind == HeldCommand::Kind::Quad && c.first != 0 &&
        std::find(changedTextures.begin(), changedTextures.end(), c.first) != changedTextures.end())
      Include(area, any, QuadBounds(c));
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
