/*
 * Parses a voice's mouth values and plays them back by frame. SetTable rewinds one position shared
 * by all channels, Open binds a channel to a layer, and Update sends values until the table runs
 * out and End closes the channel.
 */
#include "shell/LipSync.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

bool IsSeparator(uint8_t c) { return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool ParseLipSyncTable(const uint8_t* bytes, size_t size, std::vector<float>* values) {
  values->clear();
  if (bytes == nullptr || size > kMaxLipSyncBytes) return false;
  std::string token;
  size_t at = 0;
  while (at < size) {
    // Runs of separators count as one, so "1,,2" gives two values, not three.
    if (IsSeparator(bytes[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < size && !IsSeparator(bytes[end])) ++end;
    token.assign(reinterpret_cast<const char*>(bytes + at), end - at);
    char* stop = nullptr;
    double value = std::strtod(token.c_str(), &stop);
    // The number must fill the whole token: "1.5x" rejects the table, as does a magnitude above
    // 1e6.
    if (stop != token.c_str() + token.size() || !std::isfinite(value) || std::fabs(value) > 1e6 ||
        values->size() == kMaxLipSyncValues) {
      values->clear();
      return false;
    }
    values->push_back(static_cast<float>(value));
    at = end;
  }
  return !values->empty();
}

float FaceTalkOf(float tableValue) {
  if (tableValue == 2.0f) return 1.0f;
  if (tableValue == 4.0f) return 5.0f;
  return tableValue;
}

int32_t LipSyncChannels::LayerOfChannel(int32_t channel) {
  static constexpr int32_t kSlotOrder[] = {0, 4, 2, 3, 1, 5};
  // Channel 1 has order 4, giving 639 + 16 = 655.
  if (channel >= 0 && channel < 6) return 639 + 4 * kSlotOrder[channel];
  return 639;
}

void LipSyncChannels::SetTable(std::vector<float> table) {
  table_ = std::move(table);
  position_ = 0;
}

void LipSyncChannels::Open(int32_t channel, int32_t layer) {
  if (channel >= 0 && channel < kChannels) layers_[size_t(channel)] = layer;
}

int32_t LipSyncChannels::LayerOf(int32_t channel) const {
  return channel >= 0 && channel < kChannels ? layers_[size_t(channel)] : -1;
}

void LipSyncChannels::End(int32_t channel) {
  if (channel < 0 || channel >= kChannels) return;
  int32_t& layer = layers_[size_t(channel)];
  // An idle channel sends nothing, so closing twice does no harm.
  if (layer < 0) return;
  if (target_ != nullptr && target_->HasPlayer(layer)) target_->SetFaceTalk(layer, 0.0f);
  layer = -1;
}

void LipSyncChannels::EndAll() {
  for (int32_t c = 0; c < kChannels; ++c) End(c);
}

void LipSyncChannels::Update(float frameRatio) {
  position_ += frameRatio;
  for (int32_t c = 0; c < kChannels; ++c) {
    int32_t layer = layers_[size_t(c)];
    if (layer < 0) continue;
    // The position is advanced first and its fraction dropped: at ratio 0.5 the updates read
    // frames 0, 1, 1, 2.
    auto frame = static_cast<size_t>(position_ < 0 ? 0 : position_);
    if (frame < table_.size()) {
      if (target_ != nullptr) target_->SetFaceTalk(layer, FaceTalkOf(table_[frame]));
    } else {
      End(c);
    }
  }
}
