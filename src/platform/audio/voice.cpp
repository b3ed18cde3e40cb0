#include "platform/audio/voice.h"

#include <cmath>

namespace platform {

namespace {

void ReadU8(const uint8_t* f, float& l, float& r) {
  l = (f[0] - 128) / 128.0f;
  r = l;
}
void ReadU8Stereo(const uint8_t* f, float& l, float& r) {
  l = (f[0] - 128) / 128.0f;
  r = (f[1] - 128) / 128.0f;
}
float S16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)) / 32768.0f; }
float S24(const uint8_t* p) {
  return int32_t(uint32_t(p[0] << 8 | p[1] << 16 | p[2] << 24)) / 2147483648.0f;
}
float S32(const uint8_t* p) {
  return int32_t(uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)) / 2147483648.0f;
}
template <float (*Sample)(const uint8_t*)>
void ReadMono(const uint8_t* f, float& l, float& r) {
  l = r = Sample(f);
}
template <float (*Sample)(const uint8_t*), int Bytes>
void ReadStereo(const uint8_t* f, float& l, float& r) {
  l = Sample(f);
  r = Sample(f + Bytes);
}

}  // namespace

FrameReader FrameReaderFor(const PcmFormat& format) {
  const bool mono = format.channels == 1;
  switch (format.bitsPerSample) {
    case 8: return mono ? ReadU8 : ReadU8Stereo;
    case 16: return mono ? ReadMono<S16> : ReadStereo<S16, 2>;
    case 24: return mono ? ReadMono<S24> : ReadStereo<S24, 3>;
    case 32: return mono ? ReadMono<S32> : ReadStereo<S32, 4>;
    default: return nullptr;
  }
}

float GainOfAttenuation(int32_t hundredthsOfDecibel) {
  if (hundredthsOfDecibel <= kVolumeSilent) return 0;
  return std::pow(10.0f, float(hundredthsOfDecibel) / 2000.0f);
}

void Voice::UpdateGains() {
  // Pan attenuates only the far channel, by the pan's size in hundredths of a decibel.
  const float gain = GainOfAttenuation(volume);
  leftGain = gain * (pan > 0 ? GainOfAttenuation(-pan) : 1.0f);
  rightGain = gain * (pan < 0 ? GainOfAttenuation(pan) : 1.0f);
}

uint32_t Voice::Render(float* out, uint32_t count, uint32_t outputRate) {
  const double step = double(Rate()) / outputRate;
  const uint32_t block = format.BlockAlign();
  const uint8_t* bytes = data.data();
  uint32_t made = 0;
  while (made < count) {
    if (position >= frames) {
      if (!looping) {
        playing = false;
        position = 0;
        break;
      }
      position = std::fmod(position, double(frames));
    }
    const uint32_t index = uint32_t(position);
    const float frac = float(position - index);
    uint32_t next = index + 1;
    float l0, r0, l1 = 0, r1 = 0;
    read(bytes + size_t(index) * block, l0, r0);
    if (next >= frames) next = looping ? 0 : frames;
    if (next < frames) read(bytes + size_t(next) * block, l1, r1);
    else l1 = l0, r1 = r0;
    out[2 * made] = l0 + (l1 - l0) * frac;
    out[2 * made + 1] = r0 + (r1 - r0) * frac;
    ++made;
    position += step;
  }
  return made;
}

}  // namespace platform
