// Buffer operations on a mixer without a device: the test pulls the mix itself.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio.h"
#include "platform_audio/signal.h"

namespace {

using namespace audiotest;
using platform::LockedRegions;
using platform::PcmFormat;
using platform::SoundMixer;

class ManualMixer : public ::testing::Test {
 protected:
  // In manual mode the mix advances only when Pull calls Mix, so the tests can expect exact cursor
  // positions and sample indices.
  void SetUp() override { ASSERT_TRUE(mixer_.Open(PcmFormat{2, 44100, 16}, platform::DeviceMode::Manual)); }
  // One output frame is 4 bytes, two channels of 16 bits, so Pull(50) asks for 200 bytes. The
  // factor has to follow the format opened in SetUp.
  std::string Pull(uint32_t frames) {
    std::string out(size_t(frames) * 4, '\0');
    mixer_.Mix(reinterpret_cast<uint8_t*>(out.data()), uint32_t(out.size()));
    return out;
  }
  SoundMixer mixer_;
};

TEST_F(ManualMixer, LockRangesAndTheirRegions) {
  // 8-bit mono makes one frame one byte, so any offset and length is frame-aligned and only the
  // range rules decide.
  auto b = mixer_.CreateBuffer(PcmFormat{1, 8000, 8}, 1000, false);
  ASSERT_TRUE(b);
  struct Case {
    uint32_t offset, bytes;
    bool ok;
    uint32_t first, second;
  };
  // At 900 a lock of 200 bytes has 100 left before the end, and the other 100 continue at the
  // start as the second region. An empty lock, one longer than the buffer and one starting at its
  // size are refused.
  const Case cases[] = {
      {0, 1000, true, 1000, 0}, {900, 200, true, 100, 100}, {999, 1, true, 1, 0},
      {0, 0, false, 0, 0},      {0, 1001, false, 0, 0},     {1000, 1, false, 0, 0},
  };
  for (const Case& c : cases) {
    LockedRegions r;
    const bool ok = b->Lock(c.offset, c.bytes, r);
    EXPECT_EQ(ok, c.ok) << "lock " << c.bytes << " bytes at " << c.offset;
    if (!ok) continue;
    EXPECT_EQ(r.firstBytes, c.first) << "at " << c.offset;
    EXPECT_EQ(r.secondBytes, c.second) << "at " << c.offset;
    EXPECT_EQ(r.second != nullptr, c.second > 0);
    LockedRegions again;
    // This range is valid by itself, so only the open lock can be the reason for the refusal.
    EXPECT_FALSE(b->Lock(0, 1, again)) << "a second lock while one is open";
    b->Unlock();
  }
  // A wrapping write lands at the end and at the start.
  LockedRegions r;
  ASSERT_TRUE(b->Lock(998, 4, r));
  std::memcpy(r.first, "AB", 2);
  std::memcpy(r.second, "CD", 2);
  b->Unlock();
  // The last argument asks for the whole buffer in one region, and the byte count of 0 that is
  // refused without it no longer matters.
  ASSERT_TRUE(b->Lock(0, 0, r, true));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.first) + 998, 2), "AB");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.first), 2), "CD");
  // 8-bit PCM is unsigned with its midpoint at 128. Nothing wrote byte 500, so this shows how a
  // new buffer is filled.
  EXPECT_EQ(r.first[500], 128) << "8-bit silence";
  b->Unlock();
}

TEST_F(ManualMixer, RefusedBuffers) {
  EXPECT_FALSE(mixer_.CreateBuffer(PcmFormat{2, 44100, 16}, 0, false));
  EXPECT_FALSE(mixer_.CreateBuffer(PcmFormat{2, 44100, 16}, 6, false)) << "not whole frames";
  EXPECT_FALSE(mixer_.CreateBuffer(PcmFormat{0, 44100, 16}, 4, false));
  // Four bytes pass as a size, so the refusals from here on come from the bit depth and the rate.
  EXPECT_FALSE(mixer_.CreateBuffer(PcmFormat{2, 44100, 12}, 4, false));
  EXPECT_FALSE(mixer_.CreateBuffer(PcmFormat{2, 50, 16}, 4, false));
}

// A constant sample of each input format reaches the output at the same level.
TEST_F(ManualMixer, InputFormats) {
  struct Case {
    PcmFormat format;
    std::vector<uint8_t> frame;  // half of full scale on every channel
  };
  // 8-bit 192 is 64 above the midpoint, 64/128 = 0.5; 0x4000 is 16384/32768 = 0.5, low byte first.
  // In the last row channels three and four are near full scale, so an output of 0.5 shows that
  // they are not added to the first two.
  const Case cases[] = {
      {{1, 44100, 8}, {192}},
      {{2, 44100, 8}, {192, 192}},
      {{1, 44100, 16}, {0x00, 0x40}},
      {{2, 22050, 16}, {0x00, 0x40, 0x00, 0x40}},
      {{1, 44100, 24}, {0x00, 0x00, 0x40}},
      {{2, 44100, 32}, {0, 0, 0, 0x40, 0, 0, 0, 0x40}},
      {{4, 44100, 16}, {0x00, 0x40, 0x00, 0x40, 0xFF, 0x7F, 0xFF, 0x7F}},
  };
  for (const Case& c : cases) {
    // 100 frames outlast the 50 pulled. The buffer is destroyed at the end of each pass; if it
    // still sounded, the next case would read above 0.5.
    auto b = mixer_.CreateBuffer(c.format, c.format.BlockAlign() * 100, false);
    ASSERT_TRUE(b) << c.format.channels << "ch " << c.format.bitsPerSample << " bits";
    LockedRegions r;
    ASSERT_TRUE(b->Lock(0, 0, r, true));
    for (uint32_t i = 0; i < 100; ++i) std::memcpy(r.first + i * c.frame.size(), c.frame.data(), c.frame.size());
    b->Unlock();
    b->Play(false);
    const std::string out = Pull(50);
    for (int ch = 0; ch < 2; ++ch)
      EXPECT_NEAR(Channel(out, ch)[10], 0.5, 0.01)
          << c.format.channels << "ch " << c.format.bitsPerSample << " bits, channel " << ch;
  }
}

TEST_F(ManualMixer, PlayOnceStopsAtTheEndAndRewinds) {
  auto b = mixer_.CreateBuffer(PcmFormat{2, 22050, 16}, 4 * 1000, false);
  ASSERT_TRUE(b);
  const auto pcm = Sine(440, 22050, 1000, 2);
  LockedRegions r;
  ASSERT_TRUE(b->Lock(0, 0, r, true));
  std::memcpy(r.first, pcm.data(), pcm.size());
  b->Unlock();
  // Positions are byte offsets: 2000 is frame 500 of 1000, and 4000 is already past the last byte.
  ASSERT_TRUE(b->SetCurrentPosition(2000));
  EXPECT_FALSE(b->SetCurrentPosition(4000));
  b->Play(false);
  Pull(200);  // 100 frames of a 22050 Hz buffer
  uint32_t play = 0, write = 0;
  b->GetCurrentPosition(&play, &write);
  EXPECT_EQ(play, 2000u + 100 * 4);
  // With play at 2400 the write cursor is (2400 + 2048) % 4000 = 448, so it wraps like the play
  // cursor.
  EXPECT_EQ(write, (play + 512 * 4) % 4000) << "a device buffer ahead";
  const auto left = Channel(Pull(2000), 0);
  EXPECT_FALSE(b->IsPlaying());
  b->GetCurrentPosition(&play, nullptr);
  EXPECT_EQ(play, 0u);
  // 400 buffer frames were left: 800 output frames of sound, then silence.
  EXPECT_NE(left[790], 0.0f);
  // Samples 790 and 810 keep ten frames away from the expected end at 800, so resampling at the
  // edge does not matter.
  EXPECT_EQ(left[810], 0.0f);
}

TEST_F(ManualMixer, VolumePanAndFrequencyAreClamped) {
  auto b = mixer_.CreateBuffer(PcmFormat{2, 44100, 16}, 400, false);
  ASSERT_TRUE(b);
  struct Case {
    int32_t set, expected;
  };
  // Volume only attenuates: anything above 0 becomes 0.
  for (Case c : {Case{500, 0}, Case{-20000, -10000}, Case{-600, -600}}) {
    b->SetVolume(c.set);
    EXPECT_EQ(b->GetVolume(), c.expected) << "volume " << c.set;
  }
  for (Case c : {Case{20000, 10000}, Case{-20000, -10000}, Case{123, 123}}) {
    b->SetPan(c.set);
    EXPECT_EQ(b->GetPan(), c.expected) << "pan " << c.set;
  }
  // Zero is not clamped to 100 but restores the rate the buffer was created with.
  for (Case c : {Case{50, 100}, Case{300000, 200000}, Case{0, 44100}, Case{11025, 11025}}) {
    b->SetFrequency(uint32_t(c.set));
    EXPECT_EQ(b->GetFrequency(), uint32_t(c.expected)) << "frequency " << c.set;
  }
}

TEST(Attenuation, CurveInHundredthsOfADecibel) {
  struct Case {
    int32_t mB;
    float gain;
  };
  // The gain is 10^(mB/2000): -600 gives 10^-0.3 = 0.501187 and -2000 gives 0.1. From -10000 down
  // the expected gain is plain zero.
  for (Case c : {Case{0, 1.0f}, Case{-600, 0.501187f}, Case{-2000, 0.1f}, Case{-10000, 0.0f}, Case{-12000, 0.0f}})
    EXPECT_NEAR(platform::GainOfAttenuation(c.mB), c.gain, 1e-5) << c.mB;
}

}  // namespace
