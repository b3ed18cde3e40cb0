// The layers' frame: animate and collect the visible layers in id order, then draw them
// with the stencil ranges (ids 100-399 mark the stencil, ids 1000-1044 show only outside
// those marks) and the wait for the movie's frame.
#include <bit>

#include "graphics/GraphicsClock.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/MOTextureControl.h"
#include "platform/host.h"

namespace {

// Longest wait of the movie layer for a new frame.
constexpr uint32_t kMovieFrameWaitMs = 100;

}  // namespace

void MO2DLayerControl::UpdateLayers() {
  size_t count = 0;
  // Live ids in rising order; a word is read again after each layer, as animating one layer
  // can put a later one in use.
  for (size_t word = kFirstDrawnLayer / 64; word < live_.size(); ++word) {
    int32_t from = word == kFirstDrawnLayer / 64 ? kFirstDrawnLayer % 64 : 0;
    for (uint64_t bits = live_[word] & (~uint64_t{0} << from); bits != 0;) {
      int bit = std::countr_zero(bits);
      UpdateLayer(static_cast<int32_t>(word * 64) + bit, count);
      bits = bit == 63 ? 0 : live_[word] & (~uint64_t{0} << (bit + 1));
    }
  }
  drawList_[count] = -1;
}

void MO2DLayerControl::UpdateLayer(int32_t id, size_t& count) {
  LayerInfo& layer = layers_[static_cast<size_t>(id)];
  if (layer.inUse) {
    if (layer.flags != 0) AnimateLayer(id);
    // Motion-file characters advance when the slots render them (RenderCharacters).
    if (layer.visible && layer.inUse) drawList_[count++] = id;
  } else if (layer.releasePending) {
    g_textureControl.ReleaseTexture(layer.texture);
    layer.texture = nullptr;
    layer.visible = 0;
    layer.releasePending = 0;
  }
  if (!layer.inUse && !players_.empty()) players_.erase(id);
  if (!layer.inUse && !layer.releasePending)
    live_[static_cast<size_t>(id) / 64] &= ~(uint64_t{1} << (id % 64));
}

void MO2DLayerControl::UseStencil(StencilUse use) {
  if (use == stencil_) return;
  stencil_ = use;
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  using platform::RenderState;
  switch (use) {
    case StencilUse::Write:
      device->SetRenderState(RenderState::StencilEnable, 1);
      device->SetRenderState(RenderState::StencilFunc, platform::CMP_ALWAYS);
      device->SetRenderState(RenderState::StencilRef, 1);
      device->SetRenderState(RenderState::StencilPass, platform::STENCILOP_REPLACE);
      device->SetRenderState(RenderState::StencilZFail, platform::STENCILOP_REPLACE);
      device->SetRenderState(RenderState::StencilMask, 255);
      break;
    case StencilUse::Masked:
      device->SetRenderState(RenderState::StencilEnable, 1);
      device->SetRenderState(RenderState::StencilFunc, platform::CMP_EQUAL);
      device->SetRenderState(RenderState::StencilRef, 0);
      device->SetRenderState(RenderState::StencilPass, platform::STENCILOP_KEEP);
      device->SetRenderState(RenderState::StencilZFail, platform::STENCILOP_KEEP);
      break;
    default: device->SetRenderState(RenderState::StencilEnable, 0); break;
  }
}

void MO2DLayerControl::WaitForMovieFrame() {
  // Without a movie presenter there is no frame to wait for.
  {
    std::lock_guard lock(moviePollMutex_);
    if (!moviePoll_) return;
  }
  uint32_t start = platform::timeGetTime();
  while (movieFrameReady_.load() == 0 && platform::timeGetTime() - start < kMovieFrameWaitMs) platform::Sleep(1);
  movieFrameReady_ = 0;
}

void MO2DLayerControl::DrawLayers() {
  platform::GraphicsDevice* device = g_graSystem.GetDevice();
  if (device == nullptr) return;
  // The stencil states are set again at the start of each frame's drawing.
  stencil_ = StencilUse::Unset;
  for (size_t i = 0; drawList_[i] >= 0; ++i) {
    int32_t id = drawList_[i];
    LayerInfo& layer = layers_[static_cast<size_t>(id)];
    if (!layer.inUse || !layer.visible) continue;
    if (id >= kStencilMaskedFirst && id <= kStencilMaskedLast) {
      UseStencil(StencilUse::Masked);
    } else if (id >= kStencilWriteFirst && id <= kStencilWriteLast) {
      UseStencil(StencilUse::Write);
    } else {
      UseStencil(StencilUse::Off);
      if (id == movieLayer_) WaitForMovieFrame();
      if (!players_.empty()) {
        auto player = players_.find(id);
        if (player != players_.end()) {
          player->second->Progress(g_graSystem.GetFrameRatio());
          player->second->Render(device);
          continue;
        }
      }
    }
    device->DrawQuad(layer.texture, layer.vertices);
  }
}

void MO2DLayerControl::DrawFrame() {
  UpdateLayers();
  g_drawEffect.RenderCharacters();
  DrawLayers();
}

void MO2DLayerControl::NotifyMovieFrame() {
  std::lock_guard lock(moviePollMutex_);
  if (!moviePoll_ || moviePoll_() == 1) movieFrameReady_ = 1;
}

void MO2DLayerControl::SetMoviePoll(std::function<int()> poll) {
  std::lock_guard lock(moviePollMutex_);
  moviePoll_ = std::move(poll);
}
