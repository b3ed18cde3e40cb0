/*
 * Turns the bytes of a wave file into one line of mouth values, in three steps that hand plain
 * values on: ReadWave walks the chunks and collects samples, MouthTable grades slices of them,
 * TableCsv prints the grades. Grading takes two passes, since the loudest slice is known only once
 * all are measured. Nothing is kept between calls.
 */
#include "VoiceTable.h"

#include <algorithm>
#include <cmath>

namespace demovoice {

namespace {

uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t U16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

// Shares of the loudest frame's loudness where the mouth opens further.
constexpr double kOpenSteps[] = {0.12, 0.35, 0.65};
// One entry more than kOpenSteps, as the step index can reach 3 when every threshold is passed.
constexpr int kMouthValues[] = {0, 2, 3, 4};

}  // namespace

bool ReadWave(const std::string& bytes, Wave* wave, std::string* error) {
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    *error = "not a RIFF/WAVE file";
    return false;
  }
  uint16_t channels = 0, bits = 0;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const size_t size = U32(bytes, at + 4), body = at + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) break;
      if (U16(bytes, body) != 1) {
        *error = "not PCM";
        return false;
      }
      channels = U16(bytes, body + 2);
      wave->rate = U32(bytes, body + 4);
      bits = U16(bytes, body + 14);
    } else if (id == "data") {
      if (channels == 0 || bits != 16 || wave->rate == 0) {
        *error = "the data comes before a 16-bit PCM format";
        return false;
      }
      // The loop condition keeps body within the file, so the subtraction cannot wrap.
      const size_t end = body + std::min(size, bytes.size() - body);
      const size_t stride = size_t(channels) * 2;
      wave->samples.clear();
      for (size_t s = body; s + stride <= end; s += stride) wave->samples.push_back(int16_t(U16(bytes, s)));
      return true;
    }
    // Chunks are padded to even length: one of 5 bytes moves on by 8 + 5 + 1.
    at = body + size + (size & 1);
  }
  *error = "no format or data chunk";
  return false;
}

std::vector<int> MouthTable(const Wave& wave) {
  std::vector<double> loudness;
  if (wave.rate != 0) {
    // Rounded up, so a partial last frame counts: 1000 samples at 22050 Hz give 3.
    const size_t frames = (wave.samples.size() * 60 + wave.rate - 1) / wave.rate;
    for (size_t f = 0; f < frames; ++f) {
      // Multiplying before dividing stops drift: at 22050 Hz the frames hold 367 and 368 samples
      // in turn.
      const size_t from = f * wave.rate / 60, to = std::min(wave.samples.size(), (f + 1) * wave.rate / 60);
      double sum = 0;
      for (size_t i = from; i < to; ++i) sum += double(wave.samples[i]) * wave.samples[i];
      loudness.push_back(to > from ? std::sqrt(sum / double(to - from)) : 0.0);
    }
  }
  const double loudest = loudness.empty() ? 0.0 : *std::max_element(loudness.begin(), loudness.end());
  std::vector<int> table;
  for (double l : loudness) {
    // At 40% of the loudest, 0.12 and 0.35 are passed, giving step 2 and value 3. Silence stays at
    // step 0.
    size_t step = 0;
    while (loudest > 0 && step < std::size(kOpenSteps) && l >= kOpenSteps[step] * loudest) ++step;
    table.push_back(kMouthValues[step]);
  }
  table.push_back(0);
  return table;
}

std::string TableCsv(const std::vector<int>& table) {
  std::string text;
  for (size_t i = 0; i < table.size(); ++i) text += (i == 0 ? "" : ",") + std::to_string(table[i]);
  return text + "\r\n";
}

}  // namespace demovoice
