// The sound device on real SDL output: the disk driver, and no driver at all.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "sound/GDSound.h"
#include "sound/sound_data.h"
#include "support/temp_dir.h"

namespace {

using namespace soundtest;

TEST(DeviceOutput, SoundReachesTheDiskDriver) {
  testsupport::TempDir dir;
  const std::string file = dir.File("out.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  const auto pcm = Tone(440, 44100, 4410, 2);
  const std::string wav = dir.Write("t.wav", Wav(pcm, 2, 44100));
  {
    GDSound sound;
    ASSERT_EQ(sound.Init(nullptr, "", 0, 100, 2, 2, 44100, 16), GDSound::kOk);
    ASSERT_EQ(sound.LoadFixed(0x10000, wav.c_str()), 1);
    sound.Play(0x10000);
    for (int i = 0; i < 4000 && sound.IsPlaying(0x10000); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(sound.IsPlaying(0x10000), 0) << "played to its end";
    sound.Release();
  }
  const std::string out = testsupport::TempDir::Read(file);
  const std::string bytes = Bytes(pcm);
  // The tone starts with a frame of zeros: the first frame that is not silence is its second.
  // From there the output is the tone sample for sample (one step of rounding allowed).
  const size_t first = out.find_first_not_of('\0');
  ASSERT_NE(first, std::string::npos);
  ASSERT_GE(first, 4u);
  const size_t start = (first & ~size_t(3)) - 4;
  ASSERT_LT(start + bytes.size(), out.size());
  const auto heard = Samples(std::vector<uint8_t>(out.begin() + long(start), out.begin() + long(start + bytes.size())));
  for (size_t k = 0; k < pcm.size(); ++k) ASSERT_LE(std::abs(heard[k] - pcm[k]), 1) << "sample " << k;
}

TEST(DeviceOutput, WithoutADeviceTheGameRunsSilent) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  GDSound sound;
  EXPECT_EQ(sound.Init(nullptr, "", 0, 100, 2, 2, 44100, 16), GDSound::kNoDriver);
  EXPECT_EQ(sound.IsInitialised(), 0);
  EXPECT_EQ(sound.LoadSound("anything.wav", 1), -1);
  EXPECT_EQ(sound.LoadFixed(0x10000, "anything.wav"), 1) << "refused";
  EXPECT_EQ(sound.GetVolume(0x10000), -10000);
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
