// Screen transitions: the old background (group 101, layer 1001 and the characters that left
// with it) is removed over the duration while the new one (group 100) is shown. Mask kinds
// place untextured shapes on layers 100 and up (group 52) that appear at their times and mark
// the stencil; layer 1001 is drawn only where no shape stands.
#include <array>

#include "base/GRandom.h"
#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysDrawEffect.h"

namespace {

constexpr uint32_t kOneStepMs = 10;
constexpr int32_t kScreenWidth = 1280, kScreenHeight = 720;

// The order number of each block of an n x n grid on a clockwise spiral that starts at the
// top-left block, runs along the top row and winds inward.
template <int N>
std::array<int32_t, N * N> SpiralOrder() {
  // Each round numbers one ring and then moves all four borders inward. For N = 16 the first ring
  // takes 0 to 59, with 15, 30 and 45 in the other corners, and the next starts with 60 at row 1,
  // column 1.
  std::array<int32_t, N * N> order{};
  int top = 0, bottom = N - 1, left = 0, right = N - 1, k = 0;
  while (top <= bottom && left <= right) {
    for (int c = left; c <= right; ++c) order[static_cast<size_t>(top * N + c)] = k++;
    for (int r = top + 1; r <= bottom; ++r) order[static_cast<size_t>(r * N + right)] = k++;
    // Without this test and the one on the columns below, a last ring of a single row or column
    // would be numbered twice.
    if (top < bottom)
      for (int c = right - 1; c >= left; --c) order[static_cast<size_t>(bottom * N + c)] = k++;
    if (left < right)
      for (int r = bottom - 1; r > top; --r) order[static_cast<size_t>(r * N + left)] = k++;
    ++top, --bottom, ++left, --right;
  }
  return order;
}

// Must list the same kinds as BuildMaskShapes. A kind found only here would hide the old picture
// after the duration with no shapes before it.
bool IsMaskKind(int32_t kind) {
  switch (kind) {
    case 10: case 11: case 20: case 21: case 30: case 31: case 32: case 33: case 34: case 35: return true;
    default: return false;
  }
}

}  // namespace

// The shape has no texture and stays invisible until its delay has passed. The delay counts in
// milliseconds from the start of the transition.
void MOSysDrawEffect::SetMask(int32_t id, float x, float y, uint32_t w, uint32_t h, uint32_t delayMs) {
  LayerInfo mask = PictureLayer(id, kMaskGroup, nullptr, x, y, w, h, 0, 0, 0, 0);
  mask.alpha = 1;
  mask.visible = 0;
  mask.flags = LF_DELAY;
  mask.startAt = delayMs;
  g_layerControl.SetLayer(mask);
}

// A strip of full screen height that appears after its delay and then grows from zoom 1 to
// zoomTarget within ms.
void MOSysDrawEffect::SetBlind(int32_t id, float x, uint32_t w, uint32_t delayMs, float zoomTarget, uint32_t ms) {
  LayerInfo blind = PictureLayer(id, kMaskGroup, nullptr, x, 0, w, kScreenHeight, 0, 0, 0, 0);
  blind.alpha = 1;
  blind.visible = 0;
  blind.zoom = 1;
  blind.zoomTarget = zoomTarget;
  blind.endTime = ms;
  blind.flags = LF_DELAY | LF_ZOOM | LF_ZOOM_GROW;
  blind.startAt = delayMs;
  g_layerControl.SetLayer(blind);
}

void MOSysDrawEffect::BuildMaskShapes(const TransitionParam& p) {
  uint32_t d = p.duration;
  switch (p.kind) {
    case 10:
    case 11: {
      const int32_t n = p.kind == 10 ? 8 : 16;
      const uint32_t w = kScreenWidth / n, h = kScreenHeight / n, cells = static_cast<uint32_t>(n * n);
      // Each block draws its own random time, so several may appear together. The division comes
      // first: 1000 ms over 64 blocks gives units of 15 ms, and the latest block appears at 945.
      for (int32_t row = 0; row < n; ++row)
        for (int32_t col = 0; col < n; ++col)
          SetMask(kFirstMaskLayer + row * n + col, static_cast<float>(col * w), static_cast<float>(row * h), w, h,
                  d / cells * (static_cast<uint32_t>(GRand()) % cells));
      break;
    }
    case 20:
    case 21: {
      static const std::array<int32_t, 256> spiral = SpiralOrder<16>();
      for (int32_t row = 0; row < 16; ++row)
        for (int32_t col = 0; col < 16; ++col) {
          int32_t i = row * 16 + col;
          // Kind 20 goes row by row and kind 21 follows the spiral. With 1000 ms the unit is 3 ms
          // and the last block appears at 765. Below 256 ms the unit is 0 and all blocks appear at
          // once.
          int32_t order = p.kind == 20 ? i : spiral[static_cast<size_t>(i)];
          SetMask(kFirstMaskLayer + i, static_cast<float>(col * 80), static_cast<float>(row * 45), 80, 45,
                  d / 256 * static_cast<uint32_t>(order));
        }
      break;
    }
    case 30:
      // One set of strips runs from the left edge and one from the right. The first covers 0, 80,
      // 160 and so on, the second 1240, 1160 and so on down to 40, so each fills the gaps of the
      // other.
      for (int32_t k = 0; k < 16; ++k) {
        SetMask(kFirstMaskLayer + 2 * k, static_cast<float>(80 * k), 0, 40, kScreenHeight, d / 16 * k);
        SetMask(kFirstMaskLayer + 1 + 2 * k, static_cast<float>(1240 - 80 * k), 0, 40, kScreenHeight, d / 16 * k);
      }
      break;
    case 31:
      for (int32_t k = 0; k < 32; ++k)
        SetMask(kFirstMaskLayer + k, static_cast<float>(40 * k), 0, 40, kScreenHeight, d / 32 * k);
      break;
    case 32:
      // The same interlocking in rows of 30 pixels: one set from the top at 0, 60, 120, the other
      // from the bottom at 690, 630 and so on up to 30.
      for (int32_t k = 0; k < 12; ++k) {
        SetMask(kFirstMaskLayer + 2 * k, 0, static_cast<float>(60 * k), kScreenWidth, 30, d / 12 * k);
        SetMask(kFirstMaskLayer + 1 + 2 * k, 0, static_cast<float>(690 - 60 * k), kScreenWidth, 30, d / 12 * k);
      }
      break;
    case 33:
      // Centred rectangles that keep the shape of the screen. The first is 32 x 18 and the
      // fortieth 1280 x 720, which covers everything.
      for (int32_t k = 0; k < 40; ++k) {
        uint32_t w = 32 * static_cast<uint32_t>(k + 1), h = 18 * static_cast<uint32_t>(k + 1);
        SetMask(kFirstMaskLayer + k, 640.0f - static_cast<float>(w / 2), 360.0f - static_cast<float>(h / 2), w, h,
                d / 40 * k);
      }
      break;
    case 34:
      // All blinds start together after 1 ms. Each is 10 wide and grows to 4 times that, 40, which
      // is exactly the distance between them.
      for (int32_t k = 0; k < 32; ++k) SetBlind(kFirstMaskLayer + k, static_cast<float>(40 * k), 10, 1, 4, d);
      break;
    case 35:
      // The blinds start one after another from left to right. Their final width of 9 x 8 = 72
      // exceeds the spacing of 40, so a strip is filled before its growth ends, which makes up for
      // the late starts.
      for (int32_t k = 0; k < 32; ++k)
        SetBlind(kFirstMaskLayer + k, static_cast<float>(40 * k), 9, d / 64 * static_cast<uint32_t>(k), 8, d);
      break;
    default: break;
  }
}

void MOSysDrawEffect::FillColour(const TransitionParam& p) {
  LayerInfo fill = PictureLayer(kColourFillLayer, kLeavingGroup, nullptr, 0, 0, kScreenWidth, kScreenHeight, 0, 0,
                                0, 0);
  fill.red = p.red, fill.green = p.green, fill.blue = p.blue;
  // Without a duration the end opacity applies at once and no fade is flagged. With a duration but
  // equal start and end values no flag is set either, and the colour stays as it is.
  if (p.duration == 0) {
    fill.alpha = p.endAlpha / 255.0f;
    fill.alphaByte = p.endAlpha;
  } else {
    fill.alphaByte = p.startAlpha;
    fill.alpha = p.startAlpha / 255.0f;
    fill.alphaTarget = p.endAlpha / 255.0f;
    fill.startTime = GraphicsNow();
    fill.endTime = p.duration;
    if (p.endAlpha > p.startAlpha) fill.flags = LF_ALPHA | LF_FADE_IN;
    if (p.endAlpha < p.startAlpha) fill.flags = LF_ALPHA | LF_FADE_OUT;
  }
  g_layerControl.SetLayer(fill);
}

void MOSysDrawEffect::Shake(const TransitionParam& p) {
  // Without a background nothing shakes, the characters included.
  if (g_layerControl.GetLayer(kBackgroundLayer)->texture == nullptr) return;
  auto shake = [&](int32_t id) {
    LayerInfo* table = g_layerControl.GetLayer(id);
    LayerInfo layer = *table;
    layer.allocateFree = 0;
    // The flags are replaced, so a move or fade still running on the layer is dropped.
    layer.flags = LF_SHAKE | LF_SHAKE_X | LF_SHAKE_Y | LF_DELAY;
    layer.red = layer.green = layer.blue = layer.alphaByte = 255;
    layer.startTime = 0;
    layer.endTime = p.duration;
    layer.startAt = 0;
    layer.shakeAmplitudeX = p.amplitudeX;
    layer.shakeAmplitudeY = p.amplitudeY;
    // The offsets are taken from the place where the layer stands now, so a shake begun in the
    // middle of a move is centred there.
    layer.shakeBaseX = table->x;
    layer.shakeBaseY = table->y;
    // The length is in whole steps of 16 ms: 500 ms gives 31.
    layer.shakeLength = static_cast<float>(p.duration / 16);
    layer.shakeElapsed = 0;
    layer.shakeCounter = 0;
    layer.shakeInterval = p.interval;
    layer.shakeEndless = 0;
    layer.shakeSeed = p.seeded == 1 ? static_cast<int32_t>(GraphicsNow()) : 0;
    g_layerControl.SetLayer(layer);
  };
  shake(kBackgroundLayer);
  for (int32_t position = 0; position < kSlots; ++position) {
    LayerInfo* character = g_layerControl.GetLayer(CharacterLayer(position));
    if (character->inUse && character->texture != nullptr) shake(CharacterLayer(position));
  }
}

void MOSysDrawEffect::RunTransition(const TransitionParam& p) {
  uint32_t d = p.duration;
  switch (p.kind) {
    case 0: g_layerControl.FadeOutGroup(kLeavingGroup, kOneStepMs, true); break;
    case 2:
    case 3:
    case 4:
    case 5: {
      // Offsets for kinds 2 to 5, in order down, up, right and left. Each is at least the size of
      // the screen in its direction, so the old picture leaves it completely.
      static constexpr float kSlide[4][2] = {{0, 768}, {0, -770}, {1280, 0}, {-1280, 0}};
      const float* by = kSlide[p.kind - 2];
      g_layerControl.MoveGroup(kLeavingGroup, d, by[0], by[1]);
      g_layerControl.FadeOutGroup(kLeavingGroup, d, true);
      break;
    }
    case 40: FillColour(p); return;
    case 70:
      // Here the new scene fades in over the whole duration while the old one turns and fades, so
      // the case returns before the quick fade-in at the end.
      g_layerControl.RotateGroup(kLeavingGroup, d, p.degrees);
      g_layerControl.FadeOutGroup(kLeavingGroup, d, true);
      g_layerControl.FadeInGroup(kSceneGroup, d);
      return;
    case 71: Shake(p); return;
    default:
      if (IsMaskKind(p.kind)) {
        BuildMaskShapes(p);
        // Kinds 31 and 35 time their shapes in rounded units, so the hiding time is rounded the
        // same way: 1000 ms becomes 992 for kind 31 and 960 for kind 35.
        uint32_t hideAfter = p.kind == 31 ? d / 32 * 32 : p.kind == 35 ? d / 64 * 64 : d;
        g_layerControl.HideGroupAfter(kLeavingGroup, hideAfter, true);
      } else {
        g_layerControl.FadeOutGroup(kLeavingGroup, d, true);  // any other kind cross-fades
      }
      break;
  }
  // SetBackground leaves the new picture at opacity 0, so it has to be faded in here. One short
  // step is enough, because the old picture lies above it until it is removed.
  g_layerControl.FadeInGroup(kSceneGroup, kOneStepMs);
}
