/*
 * Keeps the table of layer records and turns a submitted record into something drawable. Each
 * placed record passes through SetLayer, which picks its slot, copies it, computes its corners,
 * colour and texture coordinates, and ends in PrepareMotion. The fades edit a stored record's
 * flags and times, then go through SetLayer again or straight to PrepareMotion. Two bitmaps are
 * shared by these paths: written_ tells which records hold data since the last Reset, and live_
 * tells the frame update which ids to visit.
 */
#include "graphics/MO2DLayerControl.h"

#include <new>

#include "graphics/GraphicsClock.h"
#include "graphics/MOSysAnime.h"

MO2DLayerControl g_layerControl;

// No LayerInfo constructor runs on this memory. An id not yet written reads inUse as 0, which
// SetLayer and FindFreeLayer rely on when they test a slot before its first write.
MO2DLayerControl::MO2DLayerControl()
    : layers_(static_cast<LayerInfo*>(std::calloc(static_cast<size_t>(kLayerCount), sizeof(LayerInfo)))) {
  if (!layers_) throw std::bad_alloc();
}

MO2DLayerControl::~MO2DLayerControl() = default;

// The id must already be range-checked. Id 130, for example, has its flag in word 2, bit 2. Only
// the first call since Reset blanks the record; later calls return it with its contents.
LayerInfo& MO2DLayerControl::Written(int32_t id) {
  LayerInfo& layer = layers_[static_cast<size_t>(id)];
  uint64_t& word = written_[static_cast<size_t>(id) / 64];
  const uint64_t bit = uint64_t{1} << (id % 64);
  if ((word & bit) == 0) {
    word |= bit;
    layer = LayerInfo{};
    layer.group = -1;
  }
  return layer;
}

void MO2DLayerControl::Reset() {
  // Written records go back to zero, as the ids never written are.
  ForEachWritten([](int32_t, LayerInfo& layer) { layer = LayerInfo{}; });
  // Cleared only after the records, because ForEachWritten finds them through these bits. The
  // movie poll, movie layer id and shake hook survive a Reset.
  written_.fill(0);
  live_.fill(0);
  players_.clear();
  drawList_.fill(-1);
  freeCursor_ = 0;
  movieFrameReady_ = 0;
  stencil_ = StencilUse::Unset;
}

// Attaching over an existing player destroys the old one, and a null player just removes it. The
// layer's record is not touched, so this alone does not put the layer in use.
void MO2DLayerControl::AttachPlayer(int32_t id, std::unique_ptr<CharacterPlayer> player) {
  if (id < 0 || id >= kLayerCount) return;
  if (player)
    players_[id] = std::move(player);
  else
    players_.erase(id);
}

LayerInfo* MO2DLayerControl::GetLayer(int32_t id) {
  if (id < 0 || id >= kLayerCount) return nullptr;
  MarkLive(id);  // the caller may put it in use
  return &Written(id);
}

void MO2DLayerControl::SetLayer(LayerInfo& record) {
  int32_t id = record.id;
  if (id < 0 || id >= kLayerCount) return;
  // Without allocateFree a layer in use is overwritten in place. With it, a record for id 600
  // while 600 and 601 are taken and 602 is free lands on 602.
  if (layers_[static_cast<size_t>(id)].inUse && record.allocateFree) {
    id = FindFreeLayer(id + 1);
    if (id < 0) return;  // no free id below 5300: the layer is refused
    record.id = id;
  }
  // Going through Written sets the id's bit before the copy; otherwise a later GetLayer would
  // count as the first write and blank the record.
  LayerInfo& layer = Written(id);
  layer = record;
  MarkLive(id);
  if (record.allocateFree) layer.autoAllocated = 1;
  layer.inUse = 1;

  float textureWidth = layer.texture ? static_cast<float>(layer.texture->Width()) : 0.0f;
  float textureHeight = layer.texture ? static_cast<float>(layer.texture->Height()) : 0.0f;
  if (layer.scale == 0) layer.scale = 1;
  float w = static_cast<float>(layer.width) * layer.scale, h = static_cast<float>(layer.height) * layer.scale;
  // The half pixel lines texels up with pixels under the Direct3D 9 rasterisation rule. With x
  // 100, width 64 and scale 1 the edges are 99.5 and 163.5.
  float left = layer.x - 0.5f, top = layer.y - 0.5f;
  // Packed as ARGB. The byte casts keep a signed or wider field from spilling into its neighbours:
  // alpha 255, red 255, green 128, blue 0 gives 0xFFFF8000.
  uint32_t color = static_cast<uint32_t>(static_cast<uint8_t>(layer.alphaByte)) << 24 |
                   static_cast<uint32_t>(static_cast<uint8_t>(layer.red)) << 16 |
                   static_cast<uint32_t>(static_cast<uint8_t>(layer.green)) << 8 |
                   static_cast<uint8_t>(layer.blue);
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  // A missing or zero-sized texture leaves the coordinates at 0 and avoids the division. A full
  // 256-pixel source width of a 256-pixel texture with repeatX 3 gives u1 = 3.
  if (textureWidth != 0 && textureHeight != 0) {
    float repeatX = layer.repeatX ? static_cast<float>(layer.repeatX) : 1.0f;
    float repeatY = layer.repeatY ? static_cast<float>(layer.repeatY) : 1.0f;
    u0 = static_cast<float>(layer.srcX) / textureWidth;
    v0 = static_cast<float>(layer.srcY) / textureHeight;
    u1 = (static_cast<float>(layer.srcWidth) / textureWidth + u0) * repeatX;
    v1 = (static_cast<float>(layer.srcHeight) / textureHeight + v0) * repeatY;
  }
  layer.vertices[0] = {left, top, 0, 1, color, u0, v0};
  layer.vertices[1] = {left + w, top, 0, 1, color, u1, v0};
  layer.vertices[2] = {left + w, top + h, 0, 1, color, u1, v1};
  layer.vertices[3] = {left, top + h, 0, 1, color, u0, v1};
  PrepareMotion(layer);
}

// The target slot comes from the record's own id field, not from where the record sits.
void MO2DLayerControl::Reapply(const LayerInfo& layer) {
  // The copy keeps its id: a layer placed on a free id must not move again.
  LayerInfo copy = layer;
  copy.allocateFree = 0;
  SetLayer(copy);
}

// The record keeps its texture pointer and group. GetLayer marks the id live, so the next update
// still visits the layer after it has left use.
void MO2DLayerControl::FreeLayer(int32_t id) {
  LayerInfo* layer = GetLayer(id);
  if (layer == nullptr) return;
  layer->inUse = 0;
  layer->visible = 0;
  layer->flags = 0;
  layer->linkedAnimation = nullptr;
}

void MO2DLayerControl::DetachTexture(int32_t id) {
  if (LayerInfo* layer = GetLayer(id)) layer->texture = nullptr;
}

// Searches upward from the cursor, then downward from the limit, so a start of 6001 goes straight
// to the downward search. Nothing is reserved: until the returned id is put in use, another call
// may return it again.
int32_t MO2DLayerControl::FindFreeLayer(int32_t start) {
  if (start != 0) freeCursor_ = start;
  while (freeCursor_ >= 0 && freeCursor_ < kFreeLayerLimit && layers_[static_cast<size_t>(freeCursor_)].inUse)
    ++freeCursor_;
  if (freeCursor_ >= 0 && freeCursor_ < kFreeLayerLimit) return freeCursor_;
  for (int32_t id = kFreeLayerLimit - 1; id >= 0; --id) {
    if (!layers_[static_cast<size_t>(id)].inUse) {
      freeCursor_ = id + 1;
      return id;
    }
  }
  return -1;
}

void MO2DLayerControl::FadeInLayer(int32_t id, uint32_t ms) {
  LayerInfo* layer = GetLayer(id);
  if (layer == nullptr) return;
  // The linked layer fades along; the comparison with id stops a layer linked to itself from
  // recursing forever.
  if (layer->linkedAnimation && layer->linkedAnimation->layerId != id) FadeInLayer(layer->linkedAnimation->layerId, ms);
  layer->visible = 1;
  layer->flags &= ~LF_FADE_OUT;
  layer->flags |= LF_ALPHA | LF_FADE_IN;
  layer->alphaTarget = 1;
  layer->startTime = GraphicsNow();
  // Holds the length of the fade here, not a clock reading; PrepareMotion receives it in this
  // form.
  layer->endTime = ms;
  Reapply(*layer);
}

void MO2DLayerControl::FadeOutLayer(int32_t id, uint32_t ms, bool release) {
  LayerInfo* layer = GetLayer(id);
  if (layer == nullptr) return;
  // The linked layer is passed false, so a requested release applies only to the layer the caller
  // named.
  if (layer->linkedAnimation && layer->linkedAnimation->layerId != id)
    FadeOutLayer(layer->linkedAnimation->layerId, ms, false);
  layer->visible = 1;
  layer->flags &= ~LF_FADE_IN;
  layer->flags |= LF_ALPHA | LF_FADE_OUT;
  layer->alphaTarget = 0;
  layer->startTime = GraphicsNow();
  layer->endTime = ms;
  layer->releasePending = release ? 1 : 0;
  PrepareMotion(*layer);
}
