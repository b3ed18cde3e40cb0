// The background: layer 501 (a 2048 x 2048 quad, one texel per screen pixel), the copy of
// the previous one on layer 1001 while a transition removes it, its moves, and the overlay
// pictures on layers n + 2150.
#include <cmath>
#include <cstring>

#include "core/LiveRecord.h"
#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOTextureControl.h"

namespace {

// The side of the background's quad and of the part of its texture shown on it. Both use this
// value, so one texel covers one pixel.
constexpr uint32_t kBackgroundSide = 2048;
constexpr float kStepMs = 16;

// Opacity is held twice, as the fraction alpha and as alphaByte, and both must be raised together.
// A move started during a fade therefore shows the layer at full opacity.
void MakeOpaqueSceneLayer(LayerInfo& layer) {
  layer.group = kSceneGroup;
  layer.visible = 1;
  layer.alpha = 1;
  layer.zoom = 1;
  layer.red = layer.green = layer.blue = layer.alphaByte = 255;
}

}  // namespace

// Lets a new motion follow one that is still running. The old move is treated as finished: with a
// target of x 300 the record continues from 300, even if the layer has only reached 120.
void CarryMotion(LayerInfo& table, LayerInfo& record) {
  if (table.flags & (LF_MOVE | LF_ACCEL_MOVE)) {
    record.x = table.targetX;
    record.y = table.targetY;
  }
  if (table.flags & LF_ZOOM) {
    table.zoom = table.zoomTarget;
    record.scale = table.zoomTarget;
  }
}

// The filter is unpacked into the caller's storage and the result points there, so it is valid
// only as long as that storage. Null means that no filter applies.
const ColorFilterParam* MOSysDrawEffect::FilterInForce(ColorFilterParam* storage) const {
  if (live_ == nullptr) return nullptr;
  *storage = LoadColorFilter(live_->ColourFilter());
  return storage;
}

void MOSysDrawEffect::SetBackground(const std::string& name, bool restoring) {
  // Only the on/off value changes. The stored position, time and extra value are written back as
  // they were.
  if (live_ != nullptr)
    live_->SetScreenMove(false, live_->ScreenMoveX(), live_->ScreenMoveY(), live_->ScreenMoveTime(),
                         live_->ScreenMoveExtra());
  LayerInfo* current = g_layerControl.GetLayer(kBackgroundLayer);
  if (current->texture != nullptr) {
    // The characters leave together with the old background. An immediate clear puts them in the
    // leaving group, so one transition removes them and the old picture at once.
    for (int32_t s = 0; s < kSlots; ++s) ClearCharacter(s, true);
    // The old picture goes to layer 1001 (drawn above the new one, only where no mask stands),
    // with its texture: the transition releases it.
    LayerInfo old = *current;
    old.id = kOldBackgroundLayer;
    old.group = kLeavingGroup;
    old.visible = 1;
    old.alpha = 1;
    old.red = old.green = old.blue = old.alphaByte = 255;
    // Motion of the old picture stops here, since the transition sets its own move, rotation or
    // fade on the whole group.
    old.flags = 0;
    old.allocateFree = 0;
    g_layerControl.SetLayer(old);
    // The copy on the old background layer now owns the texture. Clearing the pointer keeps two
    // layers from holding the same picture when the new record is set below.
    current->texture = nullptr;
    g_layerControl.FreeGroup(kMaskGroup);
  }
  ColorFilterParam filter;
  const ColorFilterParam* applied = nullptr;
  if (live_ != nullptr) {
    // A new background takes over the filter now in force and keeps it as its own. When restoring,
    // the stored one must survive, because the picture has to be loaded with the filter it had
    // then.
    if (!restoring) std::memcpy(live_->BackgroundColourFilter(), live_->ColourFilter(), kColorFilterStoredSize);
    filter = LoadColorFilter(live_->BackgroundColourFilter());
    applied = &filter;
  }
  platform::Texture* texture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), name, true, applied);
  // Invisible until a transition fades the scene group in.
  LayerInfo layer = PictureLayer(kBackgroundLayer, kSceneGroup, texture, 0, 0, kBackgroundSide, kBackgroundSide, 0,
                                 0, kBackgroundSide, kBackgroundSide);
  layer.alpha = 0;
  layer.zoom = 1;
  layer.alphaByte = 0;
  g_layerControl.SetLayer(layer);
  // When restoring, the live record is the source of the name and target, so neither is written
  // back.
  if (!restoring && live_ != nullptr) {
    live_->SetBackground(name);
    live_->SetBackgroundTarget(0, 0);
  }
}

// The index counts layers from the background layer, and one without a picture is left alone. A
// timed move replaces the layer's flags with LF_MOVE alone. In skip mode its duration becomes 0.
void MOSysDrawEffect::MoveBackground(int32_t index, float x, float y, bool immediate, uint32_t ms) {
  LayerInfo* table = g_layerControl.GetLayer(kBackgroundLayer + index);
  if (table == nullptr || table->texture == nullptr) return;
  if (SkipMode()) ms = 0;
  LayerInfo record = *table;
  MakeOpaqueSceneLayer(record);
  record.allocateFree = 0;
  if (immediate) {
    record.x = x;
    record.y = y;
    record.flags = 0;
  } else {
    record.targetX = x;
    record.targetY = y;
    record.endTime = ms;
    record.flags = LF_MOVE;
  }
  CarryMotion(*table, record);
  // The record keeps the end point of the move, not the current place, and drops fractions: 12.7
  // is stored as 12.
  if (live_ != nullptr)
    live_->SetBackgroundTarget(static_cast<int32_t>(immediate ? x : record.targetX),
                               static_cast<int32_t>(immediate ? y : record.targetY));
  g_layerControl.SetLayer(record);
}

void MOSysDrawEffect::AccelMoveBackground(float targetX, float targetY, const AccelMotion& motion) {
  // Skip mode has no use for acceleration, so the background jumps to the target through
  // MoveBackground, which also records it.
  if (SkipMode()) {
    MoveBackground(0, targetX, targetY, true, 0);
    return;
  }
  LayerInfo* table = g_layerControl.GetLayer(kBackgroundLayer);
  LayerInfo record = *table;
  MakeOpaqueSceneLayer(record);
  record.allocateFree = 0;
  StartAccelMove(record, targetX, targetY, motion);
  if (live_ != nullptr) live_->SetBackgroundTarget(static_cast<int32_t>(targetX), static_cast<int32_t>(targetY));
  g_layerControl.SetLayer(record);
}

// Fills only the motion fields and replaces all flags, so the caller must set the layer in the
// table afterwards.
void MOSysDrawEffect::StartAccelMove(LayerInfo& record, float x, float y, const AccelMotion& motion) {
  record.targetX = x;
  record.targetY = y;
  record.accelX = motion.accelX, record.speedX = motion.speedX, record.speedLimitX = motion.speedLimitX;
  record.accelY = motion.accelY, record.speedY = motion.speedY, record.speedLimitY = motion.speedLimitY;
  // An axis with neither speed nor acceleration could never reach its target, so it counts as
  // arrived from the start. With speedX 5 and the other three values 0, arrivedX is 0 and arrivedY
  // is 1.
  record.arrivedX = motion.accelX == 0 && motion.speedX == 0 ? 1 : 0;
  record.arrivedY = motion.accelY == 0 && motion.speedY == 0 ? 1 : 0;
  record.flags = LF_ACCEL_MOVE;
}

void MOSysDrawEffect::ShowOverlayPicture(LayerInfo record, const std::string& name) {
  int32_t id = record.id + kOverlayLayerOffset;
  LayerInfo* held = g_layerControl.GetLayer(id);
  if (held == nullptr) return;
  // The overlay layer owns its picture, so the previous one is released before the new one takes
  // its place.
  g_textureControl.ReleaseTexture(held->texture);
  held->texture = nullptr;
  record.texture = g_textureControl.LoadPicture(g_graSystem.GetDevice(), name, true, nullptr);
  record.id = id;
  record.visible = 1;
  record.red = record.green = record.blue = record.alphaByte = 255;
  record.srcX = record.srcY = 0;
  record.srcWidth = record.width;
  record.srcHeight = record.height;
  record.group = kSceneGroup;
  // Time is turned into whole steps of 16 ms: 400 ms gives 25 steps, and 100 ms gives 6 because
  // the fraction is dropped.
  record.totalSteps = std::trunc(static_cast<float>(record.endTime) / kStepMs);
  g_layerControl.SetLayer(record);
}

void MOSysDrawEffect::MoveOverlayPicture(const LayerInfo& record) {
  LayerInfo* table = g_layerControl.GetLayer(record.id + kOverlayLayerOffset);
  if (table == nullptr || !table->inUse) return;
  LayerInfo copy = *table;
  // The new move starts where the last one was due to end, even if the picture has not arrived
  // there yet.
  copy.x = table->targetX;
  copy.y = table->targetY;
  copy.targetX = record.targetX;
  copy.targetY = record.targetY;
  copy.endTime = record.endTime;
  copy.flags = record.flags;
  copy.totalSteps = std::trunc(static_cast<float>(record.endTime) / kStepMs);
  copy.elapsedSteps = 0;
  copy.releasePending = 1;
  copy.alphaTarget = 0;
  copy.allocateFree = 0;
  g_layerControl.SetLayer(copy);
}

namespace {

LayerInfo OverlayRecord(const OverlayMotion& motion) {
  LayerInfo record{};
  record.id = motion.n;
  record.targetX = motion.targetX;
  record.targetY = motion.targetY;
  // A duration of 0 becomes 16 ms, which is exactly one step. Otherwise the step count would be 0.
  record.endTime = motion.ms == 0 ? 16 : motion.ms;
  record.flags = LF_MOVE;
  return record;
}

}  // namespace

void MOSysDrawEffect::ShowCutIn(const OverlayMotion& motion, const std::string& name) {
  LayerInfo record = OverlayRecord(motion);
  record.width = motion.width;
  record.height = motion.height;
  record.x = motion.x;
  record.y = motion.y;
  record.alpha = 1;
  record.red = record.green = record.blue = record.alphaByte = 255;
  if (motion.fade) {
    record.flags |= LF_ALPHA | LF_FADE_IN;
    record.alpha = 0;
    record.alphaTarget = 1;
    record.alphaByte = 0;
  }
  ShowOverlayPicture(record, name);
}

void MOSysDrawEffect::MoveCutOut(const OverlayMotion& motion) {
  LayerInfo record = OverlayRecord(motion);
  if (motion.fade) record.flags |= LF_ALPHA | LF_FADE_OUT;
  MoveOverlayPicture(record);
}

// The scene group counts as well, so characters and overlay pictures that are busy there also keep
// this true, not just the background.
bool MOSysDrawEffect::IsTransitionRunning() const {
  for (int32_t group : {kLeavingGroup, kFadingCharacterGroup, kSceneGroup, 110})
    if (g_layerControl.IsGroupBusy(group)) return true;
  return false;
}

void MOSysDrawEffect::FreeTransitionLayers() {
  g_layerControl.FreeGroup(kLeavingGroup);
  g_layerControl.FreeGroup(kSceneGroup);
  g_layerControl.FreeGroup(110);
}
