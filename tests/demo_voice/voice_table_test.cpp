// The demo's voices: the waves espeak-ng writes read back, and the lip-sync tables made of
// their loudness, which the engine's table reader takes as they are written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "VoiceTable.h"
#include "shell/LipSync.h"

namespace {

void Put32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b += char(v >> (8 * i));
}
void Put16(std::string& b, uint16_t v) {
  b += char(v);
  b += char(v >> 8);
}

// A 16-bit PCM wave of the interleaved samples; dataSize overrides the data chunk's size.
std::string WaveFile(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples,
                     uint32_t dataSize = UINT32_MAX) {
  std::string b = "RIFF";
  Put32(b, 36 + uint32_t(samples.size() * 2));
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, rate * channels * 2);
  Put16(b, uint16_t(channels * 2));
  Put16(b, 16);
  b += "data";
  Put32(b, dataSize == UINT32_MAX ? uint32_t(samples.size() * 2) : dataSize);
  for (int16_t s : samples) Put16(b, uint16_t(s));
  return b;
}

TEST(DemoVoice, WavesAreReadAsMonoSamples) {
  struct Case {
    const char* what;
    std::string bytes;
    bool read;
    std::vector<int16_t> samples;
  } cases[] = {
      {"mono", WaveFile(1, 22050, {1, -2, 3}), true, {1, -2, 3}},
      {"stereo keeps the first channel", WaveFile(2, 22050, {1, 100, -2, 200}), true, {1, -2}},
      {"a data size past the end reads to the end", WaveFile(1, 22050, {5, 6}, 0x7FFFFFFF), true, {5, 6}},
      {"not a wave", "RIFF\x04\0\0\0AVI ", false, {}},
      {"cut in its header", WaveFile(1, 22050, {1}).substr(0, 30), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    demovoice::Wave wave;
    std::string error;
    EXPECT_EQ(demovoice::ReadWave(c.bytes, &wave, &error), c.read) << error;
    if (!c.read) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(wave.rate, 22050u);
    EXPECT_EQ(wave.samples, c.samples);
  }
}

// Ten frames of silence, ten loud, ten at a quarter of the loudness, ten at half: closed,
// wide open, a little open, half open, and closed at the end.
TEST(DemoVoice, TheMouthFollowsTheLoudnessOfEachFrame) {
  constexpr uint32_t kRate = 24000;  // 400 samples a frame
  const double amplitude[] = {0, 20000, 5000, 10000};
  demovoice::Wave wave;
  wave.rate = kRate;
  for (double a : amplitude)
    for (int i = 0; i < 4000; ++i) wave.samples.push_back(int16_t(std::lround(a * std::sin(i * 0.3))));
  std::vector<int> expected;
  for (int value : {0, 4, 2, 3}) expected.insert(expected.end(), 10, value);
  expected.push_back(0);
  EXPECT_EQ(demovoice::MouthTable(wave), expected);
}

TEST(DemoVoice, SilenceAndAnEmptyWaveKeepTheMouthClosed) {
  demovoice::Wave silent{22050, std::vector<int16_t>(22050 / 10, 0)};
  std::vector<int> table = demovoice::MouthTable(silent);
  EXPECT_EQ(table, std::vector<int>(7, 0));
  EXPECT_EQ(demovoice::MouthTable(demovoice::Wave{}), std::vector<int>{0});
}

// The engine reads the written table back value for value.
TEST(DemoVoice, TheEngineReadsTheTableAsWritten) {
  const std::vector<int> table = {0, 2, 3, 4, 4, 0};
  const std::string csv = demovoice::TableCsv(table);
  std::vector<float> read;
  ASSERT_TRUE(ParseLipSyncTable(reinterpret_cast<const uint8_t*>(csv.data()), csv.size(), &read));
  EXPECT_EQ(read, (std::vector<float>{0, 2, 3, 4, 4, 0}));
  EXPECT_EQ(FaceTalkOf(read[3]), 5.0f);
}

}  // namespace
