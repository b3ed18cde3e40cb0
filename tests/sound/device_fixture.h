#pragma once
// A sound device on the mixer without an audio device: tests pull the mix themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "sound/GDSound.h"
#include "support/temp_dir.h"

namespace soundtest {

class DeviceTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kRate = 22050;

  // Opens the mixer (mono 16-bit at `rate`, so that output samples map one to one onto a
  // mono 16-bit sound at that rate) and the device with a 100-entry table.
  void StartDevice(const std::string& packPath = "", int32_t is3D = 0, uint32_t rate = kRate) {
    ASSERT_TRUE(platform::soundMixer.Open(platform::PcmFormat{1, rate, 16}, platform::DeviceMode::Manual));
    ASSERT_EQ(sound_.Init(nullptr, packPath.c_str(), is3D, 100, 2, 2, 44100, 16), GDSound::kOk);
  }
  void TearDown() override { sound_.Release(); }

  // Mixes `frames` output frames and returns them as 16-bit samples.
  std::vector<int16_t> Pull(uint32_t frames) {
    std::vector<uint8_t> out(size_t(frames) * 2);
    platform::soundMixer.Mix(out.data(), uint32_t(out.size()));
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = int16_t(uint16_t(out[2 * i] | out[2 * i + 1] << 8));
    return samples;
  }
  std::string File(const std::string& name, const std::string& bytes) { return dir_.Write(name, bytes); }

  testsupport::TempDir dir_;
  GDSound sound_;
};

}  // namespace soundtest
