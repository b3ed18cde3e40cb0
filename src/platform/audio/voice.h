#pragma once
// The mixer's state of one buffer. Every field is read by the device thread and written by
// the main thread, always under the mixer's lock.
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/effects.h"

namespace platform {

struct Voice;
// Renders up to `count` stereo frames at `outputRate` into `out`; returns the frames made.
using VoiceRenderer = uint32_t (*)(Voice& voice, float* out, uint32_t count, uint32_t outputRate);
// The renderer for a format (first two channels heard; mono goes to both); null when the
// format has no renderer.
VoiceRenderer RendererFor(const PcmFormat& format);

struct Voice {
  PcmFormat format;
  std::vector<uint8_t> data;
  VoiceRenderer render = nullptr;
  uint32_t frames = 0;     // data.size() / block align
  uint64_t position = 0;   // in frames, 32.32 fixed point (the fraction of the resampler)
  bool playing = false;
  bool looping = false;
  bool allowEffects = false;
  int32_t volume = 0;
  int32_t pan = 0;
  uint32_t frequency = 0;  // 0 = the format's rate
  float leftGain = 1, rightGain = 1;
  std::vector<std::unique_ptr<Effect>> effects;

  uint32_t Rate() const { return frequency ? frequency : format.samplesPerSecond; }
  void UpdateGains();
  uint32_t Frame() const { return uint32_t(position >> 32); }
  void SetFrame(uint32_t frame) { position = uint64_t(frame) << 32; }
  // Renders up to `count` stereo frames at `outputRate` into `out`; returns the frames made
  // (fewer when a buffer played once reaches its end, which stops it and rewinds it).
  uint32_t Render(float* out, uint32_t count, uint32_t outputRate) {
    return render(*this, out, count, outputRate);
  }
};

}  // namespace platform
