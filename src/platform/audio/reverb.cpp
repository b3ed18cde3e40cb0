// The environmental reverb and its 30 standard presets.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/effects.h"

namespace platform {

namespace {

// room, roomHF, rolloff, decay time, decay HF ratio, reflections, reflections delay,
// reverb, reverb delay, diffusion, density, HF reference.
const I3DL2ReverbParameters kPresets[kI3DL2PresetCount] = {
    {-1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100, 100, 5000},     // default
    {-1000, -100, 0, 1.49f, 0.83f, -2602, 0.007f, 200, 0.011f, 100, 100, 5000},     // generic
    {-1000, -6000, 0, 0.17f, 0.10f, -1204, 0.001f, 207, 0.002f, 100, 100, 5000},    // padded cell
    {-1000, -454, 0, 0.40f, 0.83f, -1646, 0.002f, 53, 0.003f, 100, 100, 5000},      // room
    {-1000, -1200, 0, 1.49f, 0.54f, -370, 0.007f, 1030, 0.011f, 100, 60, 5000},     // bathroom
    {-1000, -6000, 0, 0.50f, 0.10f, -1376, 0.003f, -1104, 0.004f, 100, 100, 5000},  // living room
    {-1000, -300, 0, 2.31f, 0.64f, -711, 0.012f, 83, 0.017f, 100, 100, 5000},       // stone room
    {-1000, -476, 0, 4.32f, 0.59f, -789, 0.020f, -289, 0.030f, 100, 100, 5000},     // auditorium
    {-1000, -500, 0, 3.92f, 0.70f, -1230, 0.020f, -2, 0.029f, 100, 100, 5000},      // concert hall
    {-1000, 0, 0, 2.91f, 1.30f, -602, 0.015f, -302, 0.022f, 100, 100, 5000},        // cave
    {-1000, -698, 0, 7.24f, 0.33f, -1166, 0.020f, 16, 0.030f, 100, 100, 5000},      // arena
    {-1000, -1000, 0, 10.05f, 0.23f, -602, 0.020f, 198, 0.030f, 100, 100, 5000},    // hangar
    {-1000, -4000, 0, 0.30f, 0.10f, -1831, 0.002f, -1630, 0.030f, 100, 100, 5000},  // carpeted hallway
    {-1000, -300, 0, 1.49f, 0.59f, -1219, 0.007f, 441, 0.011f, 100, 100, 5000},     // hallway
    {-1000, -237, 0, 2.70f, 0.79f, -1214, 0.013f, 395, 0.020f, 100, 100, 5000},     // stone corridor
    {-1000, -270, 0, 1.49f, 0.86f, -1204, 0.007f, -4, 0.011f, 100, 100, 5000},      // alley
    {-1000, -3300, 0, 1.49f, 0.54f, -2560, 0.162f, -613, 0.088f, 79, 100, 5000},    // forest
    {-1000, -800, 0, 1.49f, 0.67f, -2273, 0.007f, -2217, 0.011f, 50, 100, 5000},    // city
    {-1000, -2500, 0, 1.49f, 0.21f, -2780, 0.300f, -2014, 0.100f, 27, 100, 5000},   // mountains
    {-1000, -1000, 0, 1.49f, 0.83f, -10000, 0.061f, 500, 0.025f, 100, 100, 5000},   // quarry
    {-1000, -2000, 0, 1.49f, 0.50f, -2466, 0.179f, -2514, 0.100f, 21, 100, 5000},   // plain
    {-1000, 0, 0, 1.65f, 1.50f, -1363, 0.008f, -1153, 0.012f, 100, 100, 5000},      // parking lot
    {-1000, -1000, 0, 2.81f, 0.14f, 429, 0.014f, 648, 0.021f, 80, 60, 5000},        // sewer pipe
    {-1000, -4000, 0, 1.49f, 0.10f, -449, 0.007f, 1700, 0.011f, 100, 100, 5000},    // underwater
    {-1000, -600, 0, 1.10f, 0.83f, -400, 0.005f, 500, 0.010f, 100, 100, 5000},      // small room
    {-1000, -600, 0, 1.30f, 0.83f, -1000, 0.010f, -200, 0.020f, 100, 100, 5000},    // medium room
    {-1000, -600, 0, 1.50f, 0.83f, -1600, 0.020f, -1000, 0.040f, 100, 100, 5000},   // large room
    {-1000, -600, 0, 1.80f, 0.70f, -1300, 0.015f, -800, 0.030f, 100, 100, 5000},    // medium hall
    {-1000, -600, 0, 1.80f, 0.70f, -2000, 0.030f, -1400, 0.060f, 100, 100, 5000},   // large hall
    {-1000, -200, 0, 1.30f, 0.90f, 0, 0.002f, 0, 0.010f, 100, 75, 5000},            // plate
};

// Comb and all-pass lengths in milliseconds (mutually prime sample counts at usual rates);
// the right channel's are slightly longer so that the tail is decorrelated.
constexpr float kCombMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
constexpr float kAllPassMs[2] = {5.0f, 1.7f};
constexpr float kStereoSpread = 1.023f;

float Gain(int32_t mB) { return GainOfAttenuation(mB); }

}  // namespace

bool I3DL2Preset(int preset, I3DL2ReverbParameters& out) {
  if (preset < 0 || preset >= kI3DL2PresetCount) return false;
  out = kPresets[preset];
  return true;
}

ReverbEffect::ReverbEffect(float rate) : Effect(EffectKind::I3DL2Reverb), rate_(rate) {
  predelay_.Allocate(uint32_t(rate * 0.41f) + 4);  // reflections delay + reverb delay
  for (int c = 0; c < 2; ++c) {
    const float spread = c ? kStereoSpread : 1.0f;
    for (int i = 0; i < kCombs; ++i)
      combs_[c][i].line.assign(uint32_t(kCombMs[i] * spread * rate / 1000) + 1, 0.0f);
    for (int i = 0; i < kAllPasses; ++i)
      allPasses_[c][i].line.assign(uint32_t(kAllPassMs[i] * spread * rate / 1000) + 1, 0.0f);
  }
  Set(kPresets[0]);
}

void ReverbEffect::Set(const I3DL2ReverbParameters& in) {
  const int32_t room = std::clamp(in.room, -10000, 0);
  const int32_t roomHF = std::clamp(in.roomHF, -10000, 0);
  const float decay = std::clamp(in.decayTime, 0.1f, 20.0f);
  const float hfRatio = std::clamp(in.decayHFRatio, 0.1f, 2.0f);
  const float hfReference = std::clamp(in.hfReference, 20.0f, 20000.0f);
  roomGain_ = Gain(room);
  reflectionsGain_ = Gain(std::clamp(in.reflections, -10000, 1000));
  reverbGain_ = Gain(std::clamp(in.reverb, -10000, 2000));
  reflectionsDelay_ = std::clamp(in.reflectionsDelay, 0.0f, 0.3f) * rate_;
  reverbDelay_ = reflectionsDelay_ + std::clamp(in.reverbDelay, 0.0f, 0.1f) * rate_;
  diffusion_ = 0.3f + 0.4f * std::clamp(in.diffusion, 0.0f, 100.0f) / 100;
  // Room HF: a one-pole low-pass whose gain at the HF reference is roomHF.
  const float hfGain = std::max(Gain(roomHF), 0.01f);
  const float w = std::cos(2 * std::numbers::pi_v<float> * std::min(hfReference, rate_ * 0.45f) / rate_);
  const float g2 = hfGain * hfGain;
  roomHFCoef_ = hfGain >= 0.999f ? 0.0f
                                 : std::clamp((1 - g2 * w - std::sqrt(std::max(0.0f,
                                                  2 * g2 * (1 - w) - g2 * g2 * (1 - w * w)))) /
                                                  (1 - g2),
                                              0.0f, 0.99f);
  // Each comb loses 60 dB over the decay time; the damping makes the high band decay
  // faster by the HF ratio (slower above 1).
  for (auto& channel : combs_) {
    for (Comb& comb : channel) {
      const float seconds = float(comb.line.size()) / rate_;
      comb.feedback = std::pow(10.0f, -3 * seconds / decay);
      const float hfFeedback = std::pow(10.0f, -3 * seconds / (decay * hfRatio));
      comb.damp = std::clamp(1 - hfFeedback / comb.feedback, 0.0f, 0.9f);
      comb.feedback = std::min(comb.feedback, 0.98f);
    }
  }
}

void ReverbEffect::Process(float* s, uint32_t frames) {
  // Lower qualities thin the tail to two combs.
  const int combs = quality_ <= 0 ? 2 : kCombs;
  for (uint32_t i = 0; i < frames; ++i) {
    float* f = s + 2 * i;
    predelay_.Push(f[0], f[1]);
    for (int c = 0; c < 2; ++c) {
      // The room level and its high-frequency cut apply to everything that is not dry.
      float in = predelay_.Read(c, reverbDelay_ + 1) * roomGain_;
      roomLowpass_[c] = in + roomHFCoef_ * (roomLowpass_[c] - in);
      in = roomLowpass_[c];
      const float early = predelay_.Read(c, reflectionsDelay_ + 1) * roomGain_ * reflectionsGain_;
      float tail = 0;
      for (int k = 0; k < combs; ++k) {
        Comb& comb = combs_[c][k];
        const float out = comb.line[comb.pos];
        comb.filtered = out + comb.damp * (comb.filtered - out);
        comb.line[comb.pos] = in + comb.filtered * comb.feedback;
        if (++comb.pos == comb.line.size()) comb.pos = 0;
        tail += out;
      }
      tail *= 1.0f / combs;
      for (AllPass& ap : allPasses_[c]) {
        const float delayed = ap.line[ap.pos];
        const float out = delayed - diffusion_ * tail;
        ap.line[ap.pos] = tail + diffusion_ * out;
        if (++ap.pos == ap.line.size()) ap.pos = 0;
        tail = out;
      }
      f[c] += early + tail * reverbGain_;
    }
  }
}

}  // namespace platform
