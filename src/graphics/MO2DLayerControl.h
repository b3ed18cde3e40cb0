#pragma once
// Every picture on screen is a numbered layer (ids 0-9999, also the stacking order): a
// textured or plain-coloured rectangle with its running animations. The shell's frame
// routine calls DrawFrame once per frame.
//
// Index: MO2DLayerControl.cpp (records, free ids, fades), LayerGroups.cpp (group
// operations), LayerAnimation.cpp (PrepareMotion, AnimateLayer), LayerDrawing.cpp
// (UpdateLayers, DrawLayers, DrawFrame, the movie frame).
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "graphics/CharacterPlayer.h"
#include "graphics/LayerInfo.h"

class MO2DLayerControl {
 public:
  // Unusable until Reset puts every layer out of use (start-up does).
  MO2DLayerControl();
  virtual ~MO2DLayerControl();
  // Back to the state after construction (every record zeroed, group -1).
  void Reset();

  // Creates or replaces layer record.id (with allocateFree, a layer in use moves to the next
  // free id, reported back in record.id). A record that cannot be placed is refused.
  void SetLayer(LayerInfo& record);
  // The record in the table (null for an id outside 0-9999); callers change it in place.
  LayerInfo* GetLayer(int32_t id);
  // The layer leaves use; its texture stays with the caller.
  void FreeLayer(int32_t id);
  void DetachTexture(int32_t id);
  // A free id below 5300 searched from start (0: from the last position), or -1.
  int32_t FindFreeLayer(int32_t start);
  void FadeInLayer(int32_t id, uint32_t ms);
  void FadeOutLayer(int32_t id, uint32_t ms, bool release);

  // Group operations: every layer whose group is the argument.
  void SetGroupAlpha(int32_t group, float alpha);
  void MoveGroup(int32_t group, uint32_t ms, float dx, float dy);
  void FadeInGroup(int32_t group, uint32_t ms);
  void FadeOutGroup(int32_t group, uint32_t ms, bool release);
  void HideGroupAfter(int32_t group, uint32_t delayMs, bool release);
  void RotateGroup(int32_t group, uint32_t ms, float degreesPerFrame);
  void FreeGroup(int32_t group);
  void SetGroupVisible(int32_t group, bool visible);
  bool IsGroupAnimating(int32_t group) const;
  // Like IsGroupAnimating, but a layer that only shakes does not count.
  bool IsGroupBusy(int32_t group) const;
  // The group's delayed starts and fades end at once at their final look (a reader's press
  // completes a text still appearing letter by letter); other animations run on.
  void FinishGroupFades(int32_t group);

  // A motion player that draws the layer itself (a moving logo; the character slots keep
  // their own players): it advances and renders into the back buffer in the layer's place
  // in the stacking order, and goes with the layer when the layer leaves use.
  void AttachPlayer(int32_t id, std::unique_ptr<CharacterPlayer> player);
  bool HasPlayer(int32_t id) const { return players_.count(id) != 0; }

  // Per-frame work: animate and collect the visible layers, draw them, both.
  void UpdateLayers();
  void DrawLayers();
  void DrawFrame();

  // Sets the per-step deltas and times of the running animations (after SetLayer and the
  // fade operations).
  void PrepareMotion(LayerInfo& layer);
  // One frame of every running animation of the layer.
  void AnimateLayer(int32_t id);

  // The movie presenter copied a frame (any thread): the poll, when set, decides whether it
  // is ready to show. The movie layer waits for it (at most 100 ms) while a poll is set.
  void NotifyMovieFrame();
  // Hands the poll over (main thread). Once it returns, the previous poll is neither running
  // nor called again, so the movie player behind it may go; the caller must not hold a lock
  // that the poll takes.
  void SetMoviePoll(std::function<int()> poll);
  void SetMovieLayer(int32_t id) { movieLayer_ = id; }

  // Called when a shake runs out (the shell zeroes the save data's shake record with it).
  void SetShakeEndedHook(std::function<void()> hook) { shakeEnded_ = std::move(hook); }

 private:
  enum class StencilUse { Off, Write, Masked, Unset };
  // Asks f(id, layer) of every layer written since the last Reset, in the order of the ids,
  // until it answers true; true when it did (the others are free layers of no group).
  template <typename F>
  bool AnyWritten(F f) const {
    for (size_t word = 0; word < written_.size(); ++word)
      for (uint64_t bits = written_[word]; bits != 0; bits &= bits - 1) {
        const int32_t id = static_cast<int32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
        if (f(id, static_cast<const LayerInfo&>(layers_[static_cast<size_t>(id)]))) return true;
      }
    return false;
  }
  // Runs f(id, layer) on every layer written since the last Reset, in the order of the ids.
  template <typename F>
  void ForEachWritten(F f) {
    AnyWritten([&](int32_t id, const LayerInfo&) {
      f(id, layers_[static_cast<size_t>(id)]);
      return false;
    });
  }
  // Runs f on every layer in use whose group is the argument.
  template <typename F>
  void ForGroupInUse(int32_t group, F f) {
    ForEachWritten([&](int32_t, LayerInfo& layer) {
      if (layer.group == group && layer.inUse) f(layer);
    });
  }
  // The record of the id for writing: a free layer of no group when it is the first write
  // since the last Reset.
  LayerInfo& Written(int32_t id);
  // SetLayer again with a copy of a layer in the table (vertices and motion recomputed).
  void Reapply(const LayerInfo& layer);
  void UseStencil(StencilUse use);
  void WaitForMovieFrame();

  // The layer may be (or become) in use or waiting for its texture's release: the frame's
  // update visits only these, not the whole table. Every id handed out for change is marked
  // (SetLayer, GetLayer); the update clears the ids it finds idle.
  void MarkLive(int32_t id) { live_[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64); }
  // Animates (or releases) one live layer and adds it to the draw list when visible.
  void UpdateLayer(int32_t id, size_t& count);

  // Every id's record, made of zero pages: memory is used only for the ids written since the
  // last Reset. An id not written since then reads as a free layer (its group reads 0, not
  // -1, so the group loops pass it by through written_).
  struct FreeTable {
    void operator()(LayerInfo* table) const { std::free(table); }
  };
  std::unique_ptr<LayerInfo[], FreeTable> layers_;
  std::array<uint64_t, (kLayerCount + 63) / 64> written_{};
  std::array<uint64_t, (kLayerCount + 63) / 64> live_{};
  std::array<int32_t, kLayerCount + 1> drawList_;
  int32_t freeCursor_ = 0;
  std::atomic<int32_t> movieFrameReady_{0};
  std::mutex moviePollMutex_;  // the poll is called from the presenter's thread under it
  std::function<int()> moviePoll_;
  std::function<void()> shakeEnded_;
  std::unordered_map<int32_t, std::unique_ptr<CharacterPlayer>> players_;
  int32_t movieLayer_ = 502;
  StencilUse stencil_ = StencilUse::Unset;
};

extern MO2DLayerControl g_layerControl;
