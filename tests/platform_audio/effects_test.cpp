// The eight buffer effects, each checked for the change in sound its parameters promise.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio.h"
#include "platform_audio/signal.h"

namespace {

using namespace audiotest;
using namespace platform;

constexpr uint32_t kRate = 44100;

class Effects : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(mixer_.Open(PcmFormat{2, kRate, 16}, DeviceMode::Manual)); }

  // A stopped buffer holding `pcm` (16-bit stereo at 44.1 kHz) with one effect.
  std::unique_ptr<SoundBuffer> WithEffect(EffectKind kind, const std::vector<uint8_t>& pcm) {
    // The last argument permits effects on the buffer; without it SetEffects refuses the chain.
    auto b = mixer_.CreateBuffer(PcmFormat{2, kRate, 16}, uint32_t(pcm.size()), true);
    LockedRegions r;
    EXPECT_TRUE(b->Lock(0, 0, r, true));
    std::memcpy(r.first, pcm.data(), pcm.size());
    b->Unlock();
    // The chain has a single entry, so the tests address their effect as index 0.
    const EffectKind chain[] = {kind};
    EXPECT_TRUE(b->SetEffects(chain));
    return b;
  }
  // Plays the buffer once and returns `frames` frames of the left output.
  std::vector<float> Render(SoundBuffer& b, uint32_t frames) {
    // The buffer was just created and starts at frame 0, so index n of the result is n frames
    // after the start of the sound. Frames requested beyond its end hold no more source sound.
    b.Play(false);
    std::string out(size_t(frames) * 4, '\0');
    mixer_.Mix(reinterpret_cast<uint8_t*>(out.data()), uint32_t(out.size()));
    return Channel(out, 0);
  }
  static std::vector<uint8_t> Impulse(uint32_t frames) {
    std::vector<uint8_t> pcm(size_t(frames) * 4, 0);
    // 0x3FFF is 16383/32768, just under 0.5. Only frame 0 is set, so whatever is heard later was
    // produced by the effect.
    pcm[0] = 0xFF, pcm[1] = 0x3F, pcm[2] = 0xFF, pcm[3] = 0x3F;  // 0.5 on both channels
    return pcm;
  }
  SoundMixer mixer_;
};

TEST_F(Effects, ChainNeedsPermissionAndAStoppedBuffer) {
  auto plain = mixer_.CreateBuffer(PcmFormat{2, kRate, 16}, 400, false);
  const EffectKind echo[] = {EffectKind::Echo};
  EXPECT_FALSE(plain->SetEffects(echo)) << "made without effects";
  auto b = WithEffect(EffectKind::Echo, Impulse(100));
  EXPECT_EQ(b->EffectCount(), 1u);
  EXPECT_FALSE(b->SetEffectParameters(0, GargleParameters{})) << "wrong kind";
  EXPECT_FALSE(b->SetEffectParameters(1, EchoParameters{})) << "past the chain";
  EXPECT_TRUE(b->SetEffectParameters(0, EchoParameters{}));
  b->Play(true);
  // The same call succeeds after Stop, so it is the playing state that blocks it. An empty chain
  // is valid and removes the effects.
  EXPECT_FALSE(b->SetEffects({})) << "while playing";
  b->Stop();
  EXPECT_TRUE(b->SetEffects({}));
  EXPECT_EQ(b->EffectCount(), 0u);
}

TEST_F(Effects, EchoRepeatsAfterEachChannelsDelay) {
  auto b = WithEffect(EffectKind::Echo, Impulse(kRate));
  EchoParameters p;
  p.wetDryMix = 50;
  p.feedback = 50;
  // Only the left delay is set because Render returns the left channel.
  p.leftDelay = 100;
  ASSERT_TRUE(b->SetEffectParameters(0, p));
  const auto left = Render(*b, kRate / 2);
  // 100 ms is 4410 frames. At a 50 % mix the impulse of 0.5 gives 0.25 dry and a first repeat of
  // 0.25; feedback halves the next one to 0.125.
  const size_t d = kRate / 10;
  EXPECT_NEAR(left[0], 0.25, 0.01) << "dry half";
  EXPECT_NEAR(left[d], 0.25, 0.01) << "first repeat, wet half";
  EXPECT_NEAR(left[2 * d], 0.125, 0.01) << "second repeat after 50 % feedback";
  EXPECT_NEAR(left[d / 2], 0.0, 1e-4);
}

TEST_F(Effects, ModulatedDelaysAddAShiftedCopy) {
  for (EffectKind kind : {EffectKind::Chorus, EffectKind::Flanger}) {
    auto b = WithEffect(kind, Impulse(kRate / 10));
    const auto left = Render(*b, kRate / 10);
    // The dry impulse at half level, and the wet copy spread around the delay.
    EXPECT_NEAR(left[0], 0.25, 0.01) << int(kind);
    double late = 0;
    // The modulated delay has no fixed position to check and can spread the copy over several
    // samples, so absolute values are summed over everything after the dry impulse at index 0.
    for (size_t i = 1; i < left.size(); ++i) late += std::fabs(left[i]);
    EXPECT_GT(late, 0.1) << "wet copy, effect " << int(kind);
  }
  // Without wet signal the chorus leaves the sound alone.
  auto b = WithEffect(EffectKind::Chorus, Impulse(100));
  ChorusParameters dry;
  dry.wetDryMix = 0;
  ASSERT_TRUE(b->SetEffectParameters(0, dry));
  // A refused call must leave the earlier parameters in force: the render below still expects the
  // dry setting.
  ASSERT_FALSE(b->SetEffectParameters(0, FlangerParameters{})) << "a chorus is not a flanger";
  const auto left = Render(*b, 100);
  EXPECT_NEAR(left[0], 0.5, 1e-3);
  EXPECT_EQ(left[50], 0.0f);
}

TEST_F(Effects, CompressorReducesOnlyWhatPassesTheThreshold) {
  CompressorParameters p;
  p.threshold = -20;
  p.ratio = 4;
  p.attack = 1;
  // No make-up gain, so the measured change is the compression alone.
  p.gain = 0;
  struct Case {
    double amplitude, expectedChangeDb;
  };
  // A 0 dB peak is 20 dB over: 4:1 leaves 5 dB over, so 15 dB less; -40 dB is untouched.
  for (Case c : {Case{1.0, -15.0}, Case{0.01, 0.0}}) {
    auto b = WithEffect(EffectKind::Compressor, Sine(1000, kRate, kRate / 2, 2, c.amplitude));
    ASSERT_TRUE(b->SetEffectParameters(0, p));
    const auto left = Render(*b, kRate / 2);
    // Measuring starts halfway through the output, after the compressor has settled. RMS times √2
    // is the peak of a sine, which can be compared with the input amplitude.
    const double level = Rms(&left[kRate / 4], kRate / 8) * M_SQRT2;
    EXPECT_NEAR(Db(level / c.amplitude), c.expectedChangeDb, 1.5) << "amplitude " << c.amplitude;
  }
}

TEST_F(Effects, DistortionAddsHarmonics) {
  auto b = WithEffect(EffectKind::Distortion, Sine(500, kRate, kRate / 4, 2, 0.8));
  DistortionParameters p;
  p.gain = 0;
  p.edge = 60;
  // The filter after the distortion is centred on 1500 Hz, the third harmonic of the 500 Hz tone
  // that is measured below.
  p.postEqCenterFrequency = 1500;
  ASSERT_TRUE(b->SetEffectParameters(0, p));
  const auto left = Render(*b, kRate / 4);
  // The block skips the first 2048 samples, where the effect starts up, and ends at 10240 of the
  // 11025 rendered.
  const double fundamental = ToneAmplitude(&left[2048], 8192, 500, kRate);
  const double third = ToneAmplitude(&left[2048], 8192, 1500, kRate);
  // A pure sine has practically nothing at 1500 Hz. Using the ratio keeps the check independent of
  // how much the effect changes the overall level.
  EXPECT_GT(third / fundamental, 0.1) << "fundamental " << fundamental << ", third " << third;
}

TEST_F(Effects, GargleSquareGatesHalfOfEachPeriod) {
  auto b = WithEffect(EffectKind::Gargle, Sine(1000, kRate, kRate / 10, 2));
  GargleParameters p;
  p.rateHz = 20;
  p.waveShape = GargleShape::Square;
  ASSERT_TRUE(b->SetEffectParameters(0, p));
  const auto left = Render(*b, kRate / 10);
  const size_t half = kRate / 40;  // 25 ms: half a period of 20 Hz
  // The gate is open for frames 0 to 1101 and closed for the next half period. Both windows stay
  // 100 frames clear of the switches: 100 to 1001, where the sine's RMS of about 0.354 passes, and
  // 1202 to 2103, which must be exactly zero.
  EXPECT_GT(Rms(&left[100], half - 200), 0.3);
  EXPECT_EQ(Rms(&left[half + 100], half - 200), 0.0);
}

TEST_F(Effects, ParametricEqualiserBoostsItsBand) {
  ParamEqParameters p;
  p.center = 1000;
  p.bandwidth = 12;
  p.gain = 12;
  struct Case {
    double hertz, expectedDb;
  };
  for (Case c : {Case{1000, 12.0}, Case{100, 0.0}}) {
    // The low amplitude leaves headroom: 12 dB raises 0.1 to about 0.4, well below clipping.
    auto b = WithEffect(EffectKind::ParamEq, Sine(c.hertz, kRate, kRate / 4, 2, 0.1));
    ASSERT_TRUE(b->SetEffectParameters(0, p));
    const auto left = Render(*b, kRate / 4);
    // The first eighth of a second is skipped while the filter settles. The window of 4410 samples
    // holds whole periods of both tones, 100 and 10, so the RMS is not biased by a partial one.
    const double level = Rms(&left[kRate / 8], kRate / 10) * M_SQRT2;
    EXPECT_NEAR(Db(level / 0.1), c.expectedDb, 1.0) << c.hertz << " Hz";
  }
}

TEST_F(Effects, ReverbTailFollowsThePresetsDecay) {
  // Energy 0.3..0.6 s after an impulse: a hangar (10 s decay) rings on, a padded cell
  // (0.17 s) has died away.
  double tails[2] = {};
  // The order fixes what tails holds: the long decay first, the short one second.
  const int presets[2] = {11, 2};
  for (int i = 0; i < 2; ++i) {
    auto b = WithEffect(EffectKind::I3DL2Reverb, Impulse(kRate));
    ASSERT_TRUE(b->SetReverbPreset(0, presets[i]));
    ASSERT_TRUE(b->SetReverbQuality(0, 3));
    const auto left = Render(*b, kRate);
    // The window covers frames 13230 to 26459, and the rest of the impulse buffer is zero there,
    // so only the reverb can contribute.
    tails[i] = Rms(&left[kRate * 3 / 10], kRate * 3 / 10);
    EXPECT_NEAR(left[0], 0.5, 0.01) << "the dry sound passes, preset " << presets[i];
  }
  EXPECT_GT(tails[0], 1e-4);
  EXPECT_GT(tails[0], 100 * tails[1]) << "hangar " << tails[0] << ", padded cell " << tails[1];
  auto b = WithEffect(EffectKind::I3DL2Reverb, Impulse(10));
  // Presets count from zero, so the count itself is the first invalid index. Quality 3 was
  // accepted above and 4 is refused.
  EXPECT_FALSE(b->SetReverbPreset(0, kI3DL2PresetCount));
  EXPECT_FALSE(b->SetReverbQuality(0, 4));
}

}  // namespace
