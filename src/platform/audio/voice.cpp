/*
 * Turns a voice's PCM bytes into stereo float frames at the output rate, and its volume and pan
 * into channel gains. RendererFor picks the RenderFrames instance for the sample width and for
 * mono or not, so the loop itself tests no format. Rendering moves the voice's position on and
 * stops the voice at its end; it does not apply the gains.
 */
#include "platform/audio/voice.h"

#include <cmath>

namespace platform {

namespace {

// Sample readers: one sample at `p` as a float in -1..1.
struct U8 {
  static constexpr int kBytes = 1;
  // Unsigned samples have their silence at 128: 0 reads as -1 and 128 as 0.
  static float Read(const uint8_t* p) { return (p[0] - 128) * (1.0f / 128); }
};
struct S16 {
  static constexpr int kBytes = 2;
  static float Read(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)) * (1.0f / 32768); }
};
struct S24 {
  static constexpr int kBytes = 3;
  // The three bytes fill the top of a 32-bit word, so the sample's sign bit becomes the word's: FF
  // FF FF is -256, or -1/8388608 after scaling.
  static float Read(const uint8_t* p) {
    return int32_t(uint32_t(p[0] << 8 | p[1] << 16 | uint32_t(p[2]) << 24)) * (1.0f / 2147483648.0f);
  }
};
struct S32 {
  static constexpr int kBytes = 4;
  static float Read(const uint8_t* p) {
    return int32_t(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)) * (1.0f / 2147483648.0f);
  }
};

// Linear interpolation between neighbouring frames, stepping in 32.32 fixed point; the
// frame after the last is the first again when looping, else the last repeated.
template <class Sample, bool Mono>
uint32_t RenderFrames(Voice& v, float* out, uint32_t count, uint32_t outputRate) {
  // 22050 Hz into 44100 Hz gives a step of half a frame, 0x80000000.
  const uint64_t step = (uint64_t(v.Rate()) << 32) / outputRate;
  const uint32_t block = v.format.BlockAlign();
  const uint8_t* bytes = v.data.data();
  const uint64_t end = uint64_t(v.frames) << 32;
  constexpr int kRight = Mono ? 0 : Sample::kBytes;
  uint32_t made = 0;
  while (made < count) {
    if (v.position >= end) {
      if (!v.looping) {
        v.playing = false;
        v.position = 0;
        break;
      }
      // The remainder keeps the overshoot and its fraction, so a loop joins without a jump in
      // timing.
      v.position %= end;
    }
    const uint32_t index = uint32_t(v.position >> 32);
    const float frac = float(uint32_t(v.position)) * (1.0f / 4294967296.0f);
    const uint8_t* a = bytes + size_t(index) * block;
    const uint8_t* b = index + 1 < v.frames ? a + block : v.looping ? bytes : a;
    const float l0 = Sample::Read(a), r0 = Sample::Read(a + kRight);
    out[2 * made] = l0 + (Sample::Read(b) - l0) * frac;
    out[2 * made + 1] = r0 + (Sample::Read(b + kRight) - r0) * frac;
    ++made;
    v.position += step;
  }
  return made;
}

template <class Sample>
VoiceRenderer For(bool mono) {
  return mono ? RenderFrames<Sample, true> : RenderFrames<Sample, false>;
}

}  // namespace

VoiceRenderer RendererFor(const PcmFormat& format) {
  const bool mono = format.channels == 1;
  switch (format.bitsPerSample) {
    case 8: return For<U8>(mono);
    case 16: return For<S16>(mono);
    case 24: return For<S24>(mono);
    case 32: return For<S32>(mono);
    default: return nullptr;
  }
}

// -2000 gives 0.1 and 1000 about 3.16; at kVolumeSilent or below the result is exactly 0.
float GainOfAttenuation(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= kVolumeSilent) return 0;
  return std::pow(10.0f, float(hundredthsOfDecibel) / 2000.0f);
}

void Voice::UpdateGains() {
  // Pan attenuates only the far channel, by the pan's size in hundredths of a decibel.
  const float gain = GainOfAttenuation(volume);
  // A pan of 600 leaves the right gain alone and multiplies the left by about 0.5.
  leftGain = gain * (pan > 0 ? GainOfAttenuation(-pan) : 1.0f);
  rightGain = gain * (pan < 0 ? GainOfAttenuation(pan) : 1.0f);
}

}  // namespace platform
