// Render targets of the motion-file slots and their per-frame rendering. A position gets its
// 2048 x 2048 render target, system-memory copy and snapshot texture when a motion file is
// first shown there (five targets made at start-up would hold memory for nothing while the
// slots show still pictures or nothing); they stay until ReleaseCharacterTargets.
#include <algorithm>
#include <cstring>

#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOTextureControl.h"
#include "platform/host.h"

namespace {

constexpr int kTargetSide = 2048;
constexpr char kTargetName[] = "RENDER_TEX";
constexpr char kSystemCaption[] = "SYSTEM";
// "元をロックすることができません"
constexpr char kSourceLockFailed[] =
    "\x8c\xb3\x82\xf0\x83\x8d\x83" "b\x83N\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";
// "先をロックすることができません"
constexpr char kDestinationLockFailed[] =
    "\x90\xe6\x82\xf0\x83\x8d\x83" "b\x83N\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xaa\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1";

}  // namespace

bool MOSysDrawEffect::MakeTargets(Position& at) {
  at.targetsWanted = true;
  if (at.renderTexture != nullptr) return true;
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  at.snapshot = g_textureControl.CreateFontTexture(device, kTargetSide, kTargetSide, kTargetName);
  at.systemCopy = g_textureControl.CreateSystemTexture(device, kTargetSide, kTargetSide, kTargetName);
  at.renderTexture = g_textureControl.CreateRenderTexture(device, kTargetSide, kTargetSide);
  if (at.snapshot && at.systemCopy && at.renderTexture) return true;
  ReleaseTargets(at);
  return false;
}

void MOSysDrawEffect::ReleaseTargets(Position& at) {
  // No layer keeps showing a texture that goes (a leaving character shows the snapshot).
  int32_t p = static_cast<int32_t>(&at - positions_.data());
  for (int32_t id : {CharacterLayer(p), FadeLayer(p), CutLayer(p)}) {
    LayerInfo* layer = g_layerControl.GetLayer(id);
    if (layer->texture != nullptr && (layer->texture == at.renderTexture || layer->texture == at.snapshot))
      layer->texture = nullptr;
  }
  for (platform::Texture** texture : {&at.renderTexture, &at.systemCopy, &at.snapshot}) {
    g_textureControl.ReleaseTextureForced(*texture);
    *texture = nullptr;
  }
}

void MOSysDrawEffect::ReleaseCharacterTargets() {
  for (Position& at : positions_) ReleaseTargets(at);
}

void MOSysDrawEffect::CreateCharacterTargets() {
  for (size_t p = 0; p < kSlots; ++p) {
    Position& at = positions_[p];
    if (!at.targetsWanted || !MakeTargets(at)) continue;
    // The layer of a slot that plays a motion file shows the new target.
    LayerInfo* layer = g_layerControl.GetLayer(CharacterLayer(static_cast<int32_t>(p)));
    if (layer->inUse && at.player) layer->texture = at.renderTexture;
  }
}

bool MOSysDrawEffect::HasRenderTarget(int32_t position) const {
  return position >= 0 && position < kSlots && positions_[static_cast<size_t>(position)].renderTexture != nullptr;
}

void MOSysDrawEffect::RenderCharacters() {
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  if (device == nullptr) return;
  bool rendered = false;
  for (int32_t p = 0; p < kSlots; ++p) {
    Position& at = positions_[static_cast<size_t>(p)];
    LayerInfo* layer = g_layerControl.GetLayer(CharacterLayer(p));
    if (!layer->inUse || !at.player || at.renderTexture == nullptr) continue;
    device->SetRenderTarget(at.renderTexture);
    device->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0, 1.0f, 0);
    PlayWaitPose(p, GraphicsNow());
    at.player->Progress(g_graSystem.GetFrameRatio());
    at.player->Render(device);
    rendered = true;
  }
  if (!rendered) return;
  device->SetRenderTarget(nullptr);
  device->Clear(platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0xFF000000, 1.0f, 0);
}

// The character's last frame, kept in the snapshot texture while it fades out.
void MOSysDrawEffect::SnapshotCharacter(Position& at) {
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  if (device == nullptr || at.renderTexture == nullptr) return;
  device->GetRenderTargetData(at.renderTexture, at.systemCopy);
  platform::LockedRect from, to;
  if (!at.systemCopy->Lock(&from)) {
    platform::MessageBox(kSourceLockFailed, kSystemCaption, platform::MB_OK);
    return;  // the snapshot keeps what it showed before
  }
  if (!at.snapshot->Lock(&to)) {
    at.systemCopy->Unlock();
    platform::MessageBox(kDestinationLockFailed, kSystemCaption, platform::MB_OK);
    return;
  }
  int rows = std::min(at.snapshot->Height(), at.systemCopy->Height());
  size_t rowBytes = static_cast<size_t>(std::min(at.snapshot->Width(), at.systemCopy->Width())) * 4;
  for (int y = 0; y < rows; ++y)
    std::memcpy(to.bits + static_cast<size_t>(y) * static_cast<size_t>(to.pitch),
                from.bits + static_cast<size_t>(y) * static_cast<size_t>(from.pitch), rowBytes);
  at.snapshot->Unlock();
  at.systemCopy->Unlock();
}
