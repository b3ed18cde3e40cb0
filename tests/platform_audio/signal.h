#pragma once
// Test signals and measurements for the mixer tests: 16-bit PCM generation and the level,
// tone strength and silence runs of interleaved 16-bit output.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// Interleaved 16-bit little-endian sine of `frames` frames on every channel.
inline std::vector<uint8_t> Sine(double hertz, uint32_t rate, uint32_t frames, int channels,
                                 double amplitude = 0.5) {
  std::vector<uint8_t> out;
  out.reserve(size_t(frames) * channels * 2);
  for (uint32_t i = 0; i < frames; ++i) {
    const auto s = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hertz * i / rate)));
    for (int c = 0; c < channels; ++c) {
      out.push_back(uint8_t(s & 0xFF));
      out.push_back(uint8_t((s >> 8) & 0xFF));
    }
  }
  return out;
}

// One channel of interleaved 16-bit stereo bytes, as floats in -1..1.
inline std::vector<float> Channel(const std::string& bytes, int channel) {
  std::vector<float> out;
  for (size_t i = size_t(channel) * 2; i + 1 < bytes.size(); i += 4)
    out.push_back(int16_t(uint16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8)) / 32768.0f);
  return out;
}

inline double Rms(const float* s, size_t n) {
  double sum = 0;
  for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return n ? std::sqrt(sum / n) : 0;
}

inline double Db(double ratio) { return 20 * std::log10(ratio); }

// Amplitude of the `hertz` component of a block (Goertzel).
inline double ToneAmplitude(const float* s, size_t n, double hertz, double rate) {
  const double w = 2 * M_PI * hertz / rate, c = 2 * std::cos(w);
  double a = 0, b = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = s[i] + c * a - b;
    b = a;
    a = t;
  }
  return 2 * std::sqrt(a * a + b * b - c * a * b) / n;
}

struct Run {
  size_t start, length;
};
// Runs of sound in a channel, split by at least `gap` consecutive zero samples.
inline std::vector<Run> SoundRuns(const std::vector<float>& s, size_t gap = 64) {
  std::vector<Run> runs;
  size_t zeros = gap, i = 0;
  for (; i < s.size(); ++i) {
    if (s[i] != 0) {
      if (zeros >= gap) runs.push_back({i, 0});
      runs.back().length = i + 1 - runs.back().start;
      zeros = 0;
    } else {
      ++zeros;
    }
  }
  return runs;
}

}  // namespace audiotest
