// Group operations: each applies to every layer whose group equals the argument (only the
// layers in use, except FreeGroup, SetGroupVisible and SetGroupAlpha with -1).
#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOTextureControl.h"

namespace {

// Group whose layers out of use still give their textures back when the group is freed
// (transition layers).
constexpr int32_t kTransitionGroup = 101;

// Clamps before the cast, since converting an out-of-range float to a byte is undefined; 0.5 gives
// 127.
uint8_t AlphaByte(float alpha) {
  float value = alpha * 255.0f;
  return static_cast<uint8_t>(value <= 0 ? 0 : value >= 255 ? 255 : value);
}

}  // namespace

void MO2DLayerControl::SetGroupAlpha(int32_t group, float alpha) {
  ForEachWritten([&](int32_t, LayerInfo& layer) {
    if (layer.group != group) return;
    // -1 only shows the layers: their alpha, colours and animations stay as they are.
    if (alpha == -1) {
      layer.visible = 1;
      return;
    }
    if (!layer.inUse) return;
    layer.visible = 1;
    layer.alpha = alpha;
    // Kept as an unclamped float (0.5 gives 127.5), because CycleColor starts from it as the
    // layer's own alpha.
    layer.alphaByte = alpha * 255.0f;
    for (platform::TLVertex& v : layer.vertices) v.color = (v.color & 0x00FFFFFF) | uint32_t{AlphaByte(alpha)} << 24;
    layer.flags &= ~LF_DELAY;
    // A fade-in already at its target ends here; one still below it goes on from the new alpha.
    if ((layer.flags & LF_ALPHA) && (layer.flags & LF_FADE_IN) && alpha >= layer.alphaTarget)
      layer.flags &= ~(LF_ALPHA | LF_FADE_IN);
  });
}

void MO2DLayerControl::MoveGroup(int32_t group, uint32_t ms, float dx, float dy) {
  ForGroupInUse(group, [&](LayerInfo& layer) {
    layer.visible = 1;
    layer.flags |= LF_MOVE;
    layer.targetX = layer.x + dx;
    layer.targetY = layer.y + dy;
    layer.startTime = GraphicsNow();
    // A length, not a clock time: PrepareMotion divides it into 16-ms steps, so 160 ms with dx 50
    // moves 5 per step.
    layer.endTime = ms;
    Reapply(layer);
  });
}

void MO2DLayerControl::FadeInGroup(int32_t group, uint32_t ms) {
  ForGroupInUse(group, [&](LayerInfo& layer) {
    // A layer already fading out is left to finish; the others restart from clear, even if they
    // were opaque.
    if (layer.flags & LF_FADE_OUT) return;
    layer.visible = 1;
    layer.flags |= LF_ALPHA | LF_FADE_IN;
    layer.alpha = 0;
    layer.alphaTarget = 1;
    layer.startTime = GraphicsNow();
    layer.endTime = ms;
    Reapply(layer);
  });
}

void MO2DLayerControl::FadeOutGroup(int32_t group, uint32_t ms, bool release) {
  ForGroupInUse(group, [&](LayerInfo& layer) {
    layer.visible = 1;
    layer.flags |= LF_ALPHA | LF_FADE_OUT;
    layer.alphaTarget = 0;
    layer.endTime = ms;
    // Nothing is released yet: Fade takes the layer out of use once its alpha reaches 0 and no
    // other flag is left, and UpdateLayer gives the texture back on its next pass.
    layer.releasePending = release ? 1 : 0;
    Reapply(layer);
  });
}

void MO2DLayerControl::HideGroupAfter(int32_t group, uint32_t delayMs, bool release) {
  ForGroupInUse(group, [&](LayerInfo& layer) {
    layer.visible = 1;
    layer.flags = LF_DELAY | LF_ALPHA | LF_FADE_OUT;  // replaces every other animation
    // A wait, to which PrepareMotion adds the present time; until then AnimateLayer returns early
    // and the layer stays shown.
    layer.startAt = delayMs;
    layer.alphaTarget = 0;
    layer.endTime = 16;  // one step once the delay has passed
    layer.releasePending = release ? 1 : 0;
    Reapply(layer);
  });
}

void MO2DLayerControl::RotateGroup(int32_t group, uint32_t ms, float degreesPerFrame) {
  ForGroupInUse(group, [&](LayerInfo& layer) {
    layer.visible = 1;
    layer.flags |= LF_ROTATE_SCREEN;
    layer.alphaTarget = 1;
    layer.startTime = GraphicsNow();
    layer.endTime = ms;
    // Applied once a frame whatever the ticks, and Rotate turns by half of it: 4 turns the layer
    // by 2 degrees.
    layer.angleStep = degreesPerFrame;
    Reapply(layer);
  });
}

void MO2DLayerControl::FreeGroup(int32_t group) {
  ForEachWritten([&](int32_t, LayerInfo& layer) {
    if (layer.group != group) return;
    if (!layer.inUse && !(group == kTransitionGroup && layer.texture)) return;
    layer.inUse = 0;
    layer.flags = 0;
    g_textureControl.ReleaseTexture(layer.texture);
    // Cleared so that a later release cannot give the same texture back twice.
    layer.texture = nullptr;
  });
}

// Hiding does not pause anything: UpdateLayer still animates a hidden layer in use and just keeps
// it off the draw list.
void MO2DLayerControl::SetGroupVisible(int32_t group, bool visible) {
  ForEachWritten([&](int32_t, LayerInfo& layer) {
    if (layer.group == group) layer.visible = visible ? 1 : 0;
  });
}

// A layer still waiting out its delay counts too, as LF_DELAY is itself a flag.
bool MO2DLayerControl::IsGroupAnimating(int32_t group) const {
  return AnyWritten([&](int32_t, const LayerInfo& layer) {
    return layer.group == group && layer.inUse && layer.flags != 0;
  });
}

// A shaking layer counts only while it also moves, so a shake with a fade is animating but not
// busy.
bool MO2DLayerControl::IsGroupBusy(int32_t group) const {
  return AnyWritten([&](int32_t, const LayerInfo& layer) {
    return layer.group == group && layer.inUse && layer.flags != 0 &&
           (!(layer.flags & LF_SHAKE) || (layer.flags & LF_MOVE));
  });
}
