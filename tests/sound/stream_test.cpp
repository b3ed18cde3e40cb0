// Streamed music: the ring and its refill, play-once endings, loops, fades and the queued
// next track. The test pulls the mix and calls Update once per 60 ms of output, as the
// stream tick would, with a fade clock it moves itself.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "sound/GMediaObjectStream.h"
#include "sound/device_fixture.h"
#include "sound/sound_data.h"

namespace {

using namespace soundtest;

// Milliseconds, moved on by Tick alone. It is not reset between tests, so they work with
// differences from a start value.
uint32_t fakeNow = 1000;
uint32_t FakeClock() { return fakeNow; }

// Fixture that plays a stream by hand. Open gives a handle, Tick pulls sound into output_ and
// updates the stream, and Mismatch compares output_ with the expected samples. Output pulled
// directly with Pull is not recorded.
class Stream : public DeviceTest {
 protected:
  // Multiplied before dividing, so that no frames are lost to rounding: a rate of 44100 would give
  // 2646 frames.
  static constexpr uint32_t kTickFrames = kRate * 60 / 1000;

  // Encoding and decoding six seconds is done once and shared by the tests, which must leave this
  // data unchanged.
  static void SetUpTestSuite() {
    // Six seconds of mono music, longer than the four-second ring.
    longPcm_ = new std::vector<int16_t>(Tone(500, kRate, 6 * kRate, 1));
    const std::string ogg = Ogg(*longPcm_, 1, kRate);
    longEog_ = new std::string(Eog(ogg, uint32_t(longPcm_->size() * 2)));
    WaveFormat format;
    std::vector<uint8_t> pcm;
    GMediaObjectBase::DecodeOggImage(reinterpret_cast<const uint8_t*>(longEog_->data()),
                                     uint32_t(longEog_->size()), format, pcm, nullptr);
    // The reference for what is heard from the eog: Vorbis is lossy, so longPcm_ would not match
    // closely enough.
    longDecoded_ = new std::vector<int16_t>(Samples(pcm));
  }
  static void TearDownTestSuite() {
    delete longPcm_;
    delete longEog_;
    delete longDecoded_;
  }
  void SetUp() override {
    // Set before the device starts, so its streams read the fake time from their first fade.
    GMediaObjectStream::SetClock(FakeClock);
    StartDevice();
  }
  void TearDown() override {
    DeviceTest::TearDown();
    // The clock is static and would otherwise stay in place for tests outside this fixture.
    GMediaObjectStream::SetClock(nullptr);
  }
  // Opens a stream on `bytes` and makes its voice: the handle.
  uint32_t Open(const std::string& name, const std::string& bytes) {
    // OpenStream must give an index even for broken contents, which BrokenFilesGiveNoBuffer relies
    // on. ASSERT can't be used in a function that returns a value.
    const int32_t index = sound_.OpenStream(File(name, bytes).c_str());
    EXPECT_GE(index, 0);
    return sound_.CreateVoice(index);
  }
  // One tick: 60 ms of output, then the stream's Update.
  void Tick(uint32_t handle) {
    // The order matters: sound is played and time moves on first, so Update finds 60 ms both
    // consumed and elapsed.
    const auto out = Pull(kTickFrames);
    output_.insert(output_.end(), out.begin(), out.end());
    fakeNow += 60;
    sound_.Update(handle);
  }
  void RunSeconds(uint32_t handle, double seconds) {
    // Rounds down to whole ticks: 0.5 s is 8 ticks, or 480 ms.
    for (int i = 0; i < int(seconds * 1000 / 60); ++i) Tick(handle);
  }
  // Ticks until the stream stops; false when it still plays after `seconds`.
  bool RunUntilStopped(uint32_t handle, double seconds) {
    for (int i = 0; i < int(seconds * 1000 / 60) && sound_.IsPlaying(handle); ++i) Tick(handle);
    return sound_.IsPlaying(handle) == 0;
  }
  // First index from `from` where the output differs from `expected` (scaled) by more than
  // the mixer's rounding, or -1.
  long Mismatch(size_t from, const std::vector<int16_t>& expected, size_t start, size_t count,
                double gain = 1.0) const {
    for (size_t k = 0; k < count; ++k) {
      // Running out of either side counts as a mismatch, so output that is too short can't pass.
      // The result is an offset from `from`, not an index into output_.
      if (from + k >= output_.size() || start + k >= expected.size()) return long(k);
      if (std::abs(output_[from + k] - expected[start + k] * gain) > 2) return long(k);
    }
    return -1;
  }

  static std::vector<int16_t>* longPcm_;
  static std::string* longEog_;
  static std::vector<int16_t>* longDecoded_;
  std::vector<int16_t> output_;
};
std::vector<int16_t>* Stream::longPcm_;
std::string* Stream::longEog_;
std::vector<int16_t>* Stream::longDecoded_;

TEST_F(Stream, RingOfFourSecondsInSixteenSegments) {
  // SetUp has already started a device; it is released so that another can start at 44100 Hz.
  sound_.Release();
  StartDevice("", 0, 44100);
  const uint32_t handle = Open("s.wav", Wav(std::vector<int16_t>(2 * 44100 * 2), 2, 44100));
  auto* stream = static_cast<GMediaObjectStream*>(sound_.ObjectAt(int32_t(handle >> 16)));
  // Stereo 16-bit at 44100 Hz is 176400 bytes a second: four seconds are 705600 bytes, and a
  // sixteenth of that is 44100. The PCM is two seconds long, so 2000 ms points exactly at its end
  // and is refused.
  EXPECT_EQ(stream->RingSize(), 705600u);
  EXPECT_EQ(stream->SegmentSize(), 44100u);
  EXPECT_EQ(stream->LoopPointFromMs(1000), 176400);
  EXPECT_EQ(stream->LoopPointFromMs(-5), 0);
  EXPECT_EQ(stream->LoopPointFromMs(2000), 0) << "not inside the PCM";
  const uint32_t other = Open("t.wav", Wav(std::vector<int16_t>(2 * 48000 * 2), 2, 48000));
  EXPECT_EQ(static_cast<GMediaObjectStream*>(sound_.ObjectAt(int32_t(other >> 16)))->LoopPointFromMs(1000), 0)
      << "48 kHz has no loop points from milliseconds";
}

TEST_F(Stream, OggPlayedOncePlaysThroughItsEndThenStopsAndRewinds) {
  const uint32_t handle = Open("long.eog", *longEog_);
  // The comparisons below take the decoded length as the length of the track, so the codec must
  // neither add nor drop samples.
  ASSERT_EQ(longDecoded_->size(), longPcm_->size());
  sound_.Play(handle);
  ASSERT_EQ(sound_.IsPlaying(handle), 1);
  ASSERT_TRUE(RunUntilStopped(handle, 15));
  const size_t n = longDecoded_->size();
  EXPECT_EQ(Mismatch(0, *longDecoded_, 0, n), -1);
  for (size_t k = n; k < output_.size(); ++k) ASSERT_EQ(output_[k], 0) << "silence after the end, at " << k;
  // The stop follows soon after the end was heard: the sixteen segments counted from the
  // end's refill cover the ring that was still ahead of it.
  EXPECT_LT(output_.size(), n + kRate);
  EXPECT_EQ(sound_.GetPosition(handle), 0) << "rewound";
  // Played again, it starts from the beginning.
  output_.clear();
  sound_.Play(handle);
  RunSeconds(handle, 1);
  EXPECT_EQ(Mismatch(0, *longDecoded_, 0, output_.size()), -1);
}

TEST_F(Stream, OggLoopReturnsToTheLoopPoint) {
  const uint32_t handle = Open("long.eog", *longEog_);
  const uint32_t loopFrame = kRate;  // one second in
  // The loop point is in bytes, hence two per mono frame.
  sound_.PlayLoop(handle, int32_t(loopFrame * 2));
  // One full pass of 6 s, two passes of 5 s from the loop point, and a second to spare for
  // rounding down to ticks.
  RunSeconds(handle, 6 + 5 + 5 + 1);
  const size_t n = longDecoded_->size(), loopLength = n - loopFrame;
  EXPECT_EQ(Mismatch(0, *longDecoded_, 0, n), -1) << "first pass";
  EXPECT_EQ(Mismatch(n, *longDecoded_, loopFrame, loopLength), -1) << "after the first wrap";
  EXPECT_EQ(Mismatch(n + loopLength, *longDecoded_, loopFrame, loopLength), -1) << "after the second";
  EXPECT_EQ(sound_.IsPlaying(handle), 1);
}

TEST_F(Stream, WaveLoopContinuesWithoutAGap) {
  // 1.3 s: the end falls inside a segment.
  const auto pcm = Tone(700, kRate, kRate * 13 / 10, 1);
  // The extra chunk follows the sound data. A reader that streamed to the end of the file would
  // play it as noise at each wrap.
  const uint32_t handle = Open("loop.wav", Wav(pcm, 1, kRate) + Chunk("LIST", "INFOjunk"));
  sound_.PlayLoop(handle, 0);
  RunSeconds(handle, 6);
  // Six seconds hold more than four passes of 1.3 s, so the modulo checks several wraps, each at a
  // different place in the ring.
  for (size_t k = 0; k < output_.size(); ++k)
    ASSERT_LE(std::abs(output_[k] - pcm[k % pcm.size()]), 1) << "at output frame " << k;
}

TEST_F(Stream, StopAndPlayContinueWhereItStopped) {
  const auto pcm = Tone(350, kRate, 3 * kRate, 1);
  const uint32_t handle = Open("s.wav", Wav(pcm, 1, kRate));
  sound_.Play(handle);
  RunSeconds(handle, 1.2);
  const size_t heard = output_.size();
  sound_.Stop(handle);
  EXPECT_EQ(sound_.IsPlaying(handle), 0);
  // Half a second passes while stopped and is not recorded, so output_ must read as one unbroken
  // tone across the stop.
  Pull(kRate / 2);
  sound_.Play(handle);
  RunSeconds(handle, 1.2);
  EXPECT_EQ(Mismatch(0, pcm, 0, output_.size()), -1) << "the second part follows the first at " << heard;
}

TEST_F(Stream, SeekMovesPlaybackAndRefusesPastTheEnd) {
  const uint32_t handle = Open("long.eog", *longEog_);
  sound_.Play(handle);
  RunSeconds(handle, 0.3);
  sound_.Seek(handle, 4000);
  // The sought sound has to begin with the very next frame, with nothing left over from the old
  // position.
  const size_t at = output_.size();
  RunSeconds(handle, 1.5);
  EXPECT_EQ(Mismatch(at, *longDecoded_, 4 * kRate, output_.size() - at), -1);
  // The track lasts six seconds, so playback should carry on from 4 s plus what has been heard
  // since the first seek.
  sound_.Seek(handle, 9000);
  const size_t later = output_.size();
  RunSeconds(handle, 0.3);
  EXPECT_EQ(Mismatch(later, *longDecoded_, 4 * kRate + (later - at), output_.size() - later), -1)
      << "a seek past the end changes nothing";
}

TEST_F(Stream, FadeOutFollowsAQuarterCosineAndStops) {
  const uint32_t handle = Open("long.eog", *longEog_);
  sound_.PlayLoop(handle, 0);
  RunSeconds(handle, 1);
  const uint32_t start = fakeNow;
  sound_.FadeOut(handle, 2);
  // The fade states seen in these tests: 0 is none, 1 is in and 2 is out.
  ASSERT_EQ(sound_.GetFadeState(handle), 2);
  int32_t midVolume = 0;
  uint32_t end = 0;
  for (int i = 0; i < 100 && !end; ++i) {
    Tick(handle);
    const uint32_t elapsed = fakeNow - start;
    // 17 ticks of 60 ms, about half way through the fade.
    if (elapsed == 1020) {
      midVolume = sound_.GetVolume(handle);
      sound_.FadeOut(handle, 2);  // a second fade-out does not restart the fade
    }
    if (sound_.GetFadeState(handle) == 0) end = elapsed;
  }
  // 1020 ms at 22 ms a step is 46 steps of one degree.
  EXPECT_EQ(midVolume, int32_t(std::cos(46 * 0.01745f) * 10000.0f - 10000.0f));
  // About 89 steps of 22 ms: just under two seconds, seen at the next tick.
  EXPECT_GE(end, 89u * 22);
  // 89 steps are 1958 ms. Ticks come at multiples of 60, so the end is first seen at 1980.
  EXPECT_LT(end, 89u * 22 + 60);
  EXPECT_EQ(sound_.IsPlaying(handle), 0);
  const size_t before = output_.size();
  sound_.FadeOut(handle, 2);
  EXPECT_EQ(sound_.GetFadeState(handle), 0) << "no fade on a stream that is not playing";
  RunSeconds(handle, 0.5);
  for (size_t k = before; k < output_.size(); ++k) ASSERT_EQ(output_[k], 0);
}

TEST_F(Stream, NextTrackStartsAfterTheFadeAtItsVolume) {
  const auto next = Tone(800, kRate, 2 * kRate, 1);
  const std::string nextPath = File("next.wav", Wav(next, 1, kRate));
  const uint32_t handle = Open("long.eog", *longEog_);
  sound_.PlayLoop(handle, 0);
  RunSeconds(handle, 0.5);
  // Queued before the fade starts; the fade's end then switches tracks where it would otherwise
  // stop the stream.
  sound_.SetNext(handle, nextPath.c_str(), -600, 0);
  sound_.FadeOut(handle, 1);
  size_t switchAt = 0;
  for (int i = 0; i < 40 && !switchAt; ++i) {
    Tick(handle);
    // The switch happens in Update, after the tick's sound was pulled, so the next track starts at
    // the current end of output_.
    if (sound_.GetFadeState(handle) == 0) switchAt = output_.size();
  }
  ASSERT_GT(switchAt, 0u);
  EXPECT_EQ(sound_.IsPlaying(handle), 1);
  EXPECT_EQ(sound_.GetVolume(handle), -600);
  // The handle is unchanged but now reports the two seconds of the new file.
  EXPECT_EQ(sound_.GetLength(handle), 2000);
  RunSeconds(handle, 1.5);
  // The expected samples are scaled by the gain of -600, since the track plays at its own volume
  // from its first frame.
  EXPECT_EQ(Mismatch(switchAt, next, 0, kRate, platform::GainOfAttenuation(-600)), -1);
  // Played once, the next track ends on its own.
  EXPECT_TRUE(RunUntilStopped(handle, 8));
}

TEST_F(Stream, ZeroSecondFadeStopsAtOnceAndFadeInRisesToTheVolume) {
  const uint32_t handle = Open("long.eog", *longEog_);
  sound_.PlayLoop(handle, 0);
  sound_.SetVolume(handle, -1000);
  sound_.FadeIn(handle, 1);
  EXPECT_EQ(sound_.GetFadeState(handle), 1);
  EXPECT_EQ(sound_.GetVolume(handle), -10000);
  std::vector<int32_t> volumes;
  // 20 ticks are 1200 ms, enough for the one-second fade to finish. It must end at the -1000 set
  // before, not at full volume.
  for (int i = 0; i < 20; ++i) {
    Tick(handle);
    volumes.push_back(sound_.GetVolume(handle));
  }
  EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end())) << "the volume only rises";
  EXPECT_EQ(volumes.back(), -1000);
  EXPECT_EQ(sound_.GetFadeState(handle), 0);
  EXPECT_EQ(sound_.IsPlaying(handle), 1);
  sound_.FadeOut(handle, 0);
  EXPECT_EQ(sound_.IsPlaying(handle), 0);
}

TEST_F(Stream, BrokenFilesGiveNoBuffer) {
  // In turn: a RIFF header with no chunks, an eog whose body is not Ogg, a good eog cut to 80
  // bytes, and an empty file. The length 12 is given because the literal contains zero bytes.
  for (const std::string& bytes : {std::string("RIFF\x04\0\0\0WAVE", 12), Eog(std::string(100, 'z'), 1000),
                                   longEog_->substr(0, 80), std::string()}) {
    const uint32_t handle = Open("bad.ogg", bytes);
    // Each file still gets an entry and a handle, so Play and Update must cope with a stream that
    // has nothing to play.
    sound_.Play(handle);
    sound_.Update(handle);
    EXPECT_EQ(sound_.IsPlaying(handle), 0) << bytes.size() << " bytes";
    sound_.Free(handle);
  }
}

TEST(StreamTimer, TicksUntilCancelled) {
  // Declared before the timer so that it is destroyed after it: the callback writes here through
  // the user pointer.
  std::atomic<int> ticks{0};
  GMMTimer timer;
  ASSERT_TRUE(timer.Start(5, nullptr, [](void* user) { ++*static_cast<std::atomic<int>*>(user); }, &ticks));
  // Leaves as soon as three ticks have come; a slow machine gets about two seconds.
  for (int i = 0; i < 2000 && ticks < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_GE(ticks.load(), 3);
  timer.Cancel();
  EXPECT_FALSE(timer.IsRunning());
  // Read after Cancel has returned, so a tick still running then would show as a change. The 30 ms
  // wait has room for six ticks of 5 ms.
  const int after = ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(ticks.load(), after) << "no tick after Cancel";
}

}  // namespace
