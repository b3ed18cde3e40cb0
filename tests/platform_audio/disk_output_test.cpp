// The mixer on a real SDL device: the disk driver writes the mixed output to a file, which
// the tests then measure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "platform/audio.h"
#include "platform_audio/signal.h"
#include "support/temp_dir.h"

namespace {

using namespace audiotest;
using platform::PcmFormat;
using platform::SoundBuffer;
using platform::SoundMixer;

constexpr uint32_t kRate = 44100;

// Waits (without a time limit worth asserting on) until `done` holds.
void WaitFor(const std::function<bool()>& done) {
  // 4000 polls of 5 ms give a stalled device at least 20 seconds before the test fails.
  for (int i = 0; i < 4000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The condition is evaluated once more here, so it must tolerate an extra call. A failure
  // returns from this helper only; the calling test carries on.
  ASSERT_TRUE(done()) << "the device stopped pulling the mix";
}

// A one-shot buffer rewinds when it ends, so this can be called repeatedly on the same buffer. The
// device goes on pulling silence between two calls, which separates the sounds in the file.
void PlayToEnd(SoundBuffer& b) {
  b.Play(false);
  WaitFor([&] { return !b.IsPlaying(); });
}

class DiskOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these variables when audio is opened, so they must be set before Open.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // pull quickly: the tests need no real time
    ASSERT_TRUE(mixer_.Open(PcmFormat{2, kRate, 16}));
  }
  // Closes the device and returns the left and right channels it received.
  std::vector<float> Finish(int channel) {
    // The file is read only after the device is closed, when no more output is being written to
    // it.
    mixer_.Close();
    return Channel(testsupport::TempDir::Read(file_), channel);
  }
  std::unique_ptr<SoundBuffer> Tone(double seconds, uint32_t rate = kRate) {
    const auto pcm = Sine(440, rate, uint32_t(seconds * rate), 2);
    auto b = mixer_.CreateBuffer(PcmFormat{2, rate, 16}, uint32_t(pcm.size()), false);
    platform::LockedRegions r;
    // The ASSERT macros need a function returning void, so a helper that returns the buffer has to
    // use EXPECT.
    EXPECT_TRUE(b->Lock(0, 0, r, true));
    std::copy(pcm.begin(), pcm.end(), r.first);
    b->Unlock();
    return b;
  }

  // The order of these members matters: file_ is built from dir_, and mixer_, declared last, is
  // destroyed before the folder its device writes to.
  testsupport::TempDir dir_;
  std::string file_ = dir_.File("out.raw");
  SoundMixer mixer_;
};

TEST_F(DiskOutput, AttenuationOfSixDecibelsHalvesTheLevel) {
  auto tone = Tone(0.25);
  PlayToEnd(*tone);
  tone->SetVolume(-600);
  PlayToEnd(*tone);
  const auto left = Finish(0);
  // A run ends only after 64 zero samples, so the zero crossings of the sine do not split it and
  // each playback counts as one run.
  const auto runs = SoundRuns(left);
  ASSERT_EQ(runs.size(), 2u);
  const double full = Rms(&left[runs[0].start], runs[0].length);
  const double quiet = Rms(&left[runs[1].start], runs[1].length);
  EXPECT_NEAR(Db(full / quiet), 6.0, 0.5) << "full " << full << " at -600: " << quiet;
}

TEST_F(DiskOutput, FullRightPanSilencesTheLeftChannel) {
  auto tone = Tone(0.2);
  tone->SetPan(platform::kPanRight);
  PlayToEnd(*tone);
  // Closed directly instead of through Finish, because both channels are taken from the same
  // bytes.
  mixer_.Close();
  const std::string bytes = testsupport::TempDir::Read(file_);
  EXPECT_TRUE(SoundRuns(Channel(bytes, 0)).empty());
  const auto right = Channel(bytes, 1);
  ASSERT_EQ(SoundRuns(right).size(), 1u);
  // A sine of amplitude 0.5 has an RMS of 0.5/√2, about 0.354, so the right channel must keep its
  // full level.
  EXPECT_NEAR(Rms(&right[SoundRuns(right)[0].start], SoundRuns(right)[0].length), 0.5 / M_SQRT2, 0.01);
}

TEST_F(DiskOutput, DoubledFrequencyHalvesTheDuration) {
  auto tone = Tone(0.4);
  PlayToEnd(*tone);
  // The 0.4 s tone has 17640 frames; at twice the rate they fill about 8820 output frames.
  tone->SetFrequency(2 * kRate);
  PlayToEnd(*tone);
  const auto runs = SoundRuns(Finish(0));
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_NEAR(double(runs[1].length) / runs[0].length, 0.5, 0.01)
      << "frames at the original rate " << runs[0].length << ", doubled " << runs[1].length;
}

TEST_F(DiskOutput, LoopingBufferPlaysUntilStopped) {
  auto tone = Tone(0.05);
  tone->Play(true);
  // Watch the play cursor wrap three times: the buffer is still playing after its end.
  int wraps = 0;
  uint32_t last = 0;
  WaitFor([&] {
    uint32_t play = 0;
    tone->GetCurrentPosition(&play, nullptr);
    // A cursor lower than at the last poll has passed the end. Slow polling can miss a wrap but
    // not invent one, so three counted wraps mean at least three passes.
    if (play < last) ++wraps;
    last = play;
    return wraps >= 3;
  });
  EXPECT_TRUE(tone->IsPlaying());
  tone->Stop();
  EXPECT_FALSE(tone->IsPlaying());
  // Gives the device time to write silence after Stop, which the last check needs: more than 1000
  // frames after the run.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto left = Finish(0);
  const auto runs = SoundRuns(left);
  ASSERT_EQ(runs.size(), 1u) << "the loop ran without a gap, and nothing played after Stop";
  // Three passes of 2205 frames each are 6615 frames.
  EXPECT_GE(runs[0].length, 3 * 0.05 * kRate);
  EXPECT_LT(runs[0].start + runs[0].length + 1000, left.size()) << "silence follows Stop";
}

}  // namespace
