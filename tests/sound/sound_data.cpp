/*
 * Builds sound files in memory for the tests, so that they know each sample they should hear. Tone
 * makes the samples, and Wav, Ogg and Eog wrap them; Samples turns decoded bytes back into numbers
 * for comparison. Numbers are written byte by byte, low byte first, whatever the host's byte
 * order.
 */
#include "sound/sound_data.h"

#include "SoundEncode.h"

#include <cmath>
#include <cstdlib>

namespace soundtest {

std::vector<int16_t> Tone(double hertz, uint32_t rate, uint32_t frames, int channels) {
  std::vector<int16_t> out;
  out.reserve(size_t(frames) * channels);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = double(i) / rate;
    const double amplitude = 0.3 + 0.2 * std::sin(2 * M_PI * 0.37 * t);
    const double v = amplitude * std::sin(2 * M_PI * hertz * t);
    // The amplitude peaks at 0.5, so samples stay near 16384 at most and can't overflow. Channels
    // after the first are at 0.8, which makes swapped channels show.
    for (int c = 0; c < channels; ++c) out.push_back(int16_t(std::lround(v * 32767 * (c ? 0.8 : 1.0))));
  }
  return out;
}

std::string Bytes(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) {
    out.push_back(char(s & 0xFF));
    out.push_back(char((s >> 8) & 0xFF));
  }
  return out;
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

static void PutU16(std::string& out, uint16_t v) {
  out.push_back(char(v & 0xFF));
  out.push_back(char(v >> 8));
}

std::string Chunk(const char* tag, const std::string& body) {
  std::string out(tag, 4);
  PutU32(out, uint32_t(body.size()));
  return out + body;
}

std::string Wav(const std::vector<int16_t>& samples, int channels, uint32_t rate, uint16_t tag,
                const std::string& extraChunks) {
  std::string fmt;
  PutU16(fmt, tag);
  PutU16(fmt, uint16_t(channels));
  PutU32(fmt, rate);
  PutU32(fmt, rate * channels * 2);
  PutU16(fmt, uint16_t(channels * 2));
  PutU16(fmt, 16);
  // The RIFF size counts from "WAVE" on. For 100 mono samples without extra chunks: 4 + 24 + 208 =
  // 236.
  const std::string body = "WAVE" + Chunk("fmt ", fmt) + extraChunks + Chunk("data", Bytes(samples));
  std::string out = "RIFF";
  PutU32(out, uint32_t(body.size()));
  return out + body;
}

std::string Ogg(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
  return soundencode::Ogg(samples, channels, rate);
}

std::string Eog(const std::string& ogg, uint32_t claimedPcmBytes) { return soundencode::Eog(ogg, claimedPcmBytes); }

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
  // An odd last byte is dropped: 5 bytes give 2 samples.
  std::vector<int16_t> out(bytes.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
  return out;
}

}  // namespace soundtest
