// Variables sent to the character slots' motion players by layer: the lip sync's mouth, the
// wait poses of the definitions, and the timer that plays each slot's wait pose now and then
// so that a character standing still keeps moving a little.
#include <cmath>
#include <cstdlib>

#include "base/GRandom.h"
#include "core/LiveRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysDrawEffect.h"

namespace {

// Frames of 60 Hz in a millisecond.
constexpr float kFramesPerMs = 0.06f;

// These follow the eye toggle; every other variable of a wait pose lands on a random step.
bool FollowsEyeToggle(const std::string& name) {
  return name == "face_eye_LR" || name == "face_eye_UD" || name == "body_UD";
}

}  // namespace

CharacterPlayer* MOSysDrawEffect::LayerPlayer(int32_t layer) const {
  int32_t offset = layer - CharacterLayer(0);
  if (offset < 0 || offset % 4 != 0 || static_cast<size_t>(offset / 4) >= positions_.size()) return nullptr;
  if (!g_layerControl.GetLayer(layer)->inUse) return nullptr;
  return positions_[static_cast<size_t>(offset / 4)].player.get();
}

bool MOSysDrawEffect::HasLayerPlayer(int32_t layer) const { return LayerPlayer(layer) != nullptr; }

void MOSysDrawEffect::SetEmoteVariables(int32_t layer, const std::vector<std::pair<std::string, float>>& items,
                                        uint32_t ms, float easing) {
  CharacterPlayer* player = LayerPlayer(layer);
  if (player == nullptr) return;
  float frames = ms != 0 ? static_cast<float>(ms) * kFramesPerMs : 0.0f;
  for (const auto& [name, value] : items) player->SetVariable(name, value, frames, ms != 0 ? easing : 0.0f);
}

void MOSysDrawEffect::ApplyEmotePattern(int32_t layer, const std::string& pattern, uint32_t ms) {
  std::vector<EmotePatternItem> items;
  if (!patternLookup_ || !patternLookup_(pattern, &items)) return;
  LayerInfo* record = g_layerControl.GetLayer(layer);
  if (record == nullptr) return;
  record->eyeToggle = record->eyeToggle >= 0 ? -1.0f : 1.0f;
  std::vector<std::pair<std::string, float>> values;
  values.reserve(items.size());
  for (const EmotePatternItem& item : items) {
    float value = item.a;
    if (FollowsEyeToggle(item.name)) {
      value = record->eyeToggle < 0 ? item.a : item.b;
    } else {
      float span = std::trunc(std::fabs(item.a - item.b));
      // (A span beyond a thousand million, which no pose needs, stays on the first value.)
      if (span >= 1 && span <= 1e9f) {
        // The mouth may also open fully; the others stay below their far value.
        int32_t steps = static_cast<int32_t>(span) + (item.name == "face_talk" ? 1 : 0);
        value = static_cast<float>(GRand() % steps) + item.a;
      }
    }
    values.emplace_back(item.name, value);
  }
  SetEmoteVariables(layer, values, ms, 0.0f);
}

void MOSysDrawEffect::PlayWaitPose(int32_t p, uint32_t now) {
  Position& at = positions_[static_cast<size_t>(p)];
  if (live_ == nullptr || at.waitPoseDue >= now) return;
  // Positions 0 to 4 and slots 0 to 4 map onto each other both ways.
  int32_t s = kSlotToPosition[static_cast<size_t>(p)];
  int32_t interval = live_->WaitPoseInterval(s);
  uint32_t ms = interval > 0 ? static_cast<uint32_t>(interval) : 0;
  ApplyEmotePattern(CharacterLayer(p), live_->WaitPoseName(s), ms);
  // An interval below 2 ms has no random half: the pose is then due again after its half.
  uint32_t half = ms / 2;
  at.waitPoseDue = now + half + (half != 0 ? static_cast<uint32_t>(GRand()) % half : 0);
}
