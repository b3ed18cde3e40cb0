#pragma once
// GMediaObjectStream: music played from its file through a four-second looping ring buffer
// that Update refills a quarter of a second (one sixteenth of the ring) at a time, with loop
// points, play-once endings, fades and the queued change to the next track. Update runs on
// the main thread: the timer only posts the tick that leads the window procedure to it.
//
// Index: opening (OpenStream, OpenWaveStream, OpenOggStream) and the ring (CreateBuffer,
// Prefill, Refill, Fill, Decode) are in GMediaObjectStream.cpp; playing, stopping, fades and
// positions in stream_control.cpp.
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/GMMTimer.h"
#include "sound/GMediaObject.h"
#include "platform/ogg_decoder.h"

class GMediaObjectStream : public GMediaObject, public GMMTimer {
 public:
  static constexpr uint32_t kTickMs = 60;
  static constexpr uint32_t kSegments = 16;
  static constexpr uint32_t kAfterEndSegments = 16;
  static constexpr int32_t kFadeSteps = 90;  // one step per degree of a quarter turn
  enum Mode : int32_t { kNoMode = 0, kOnce = 1, kLoop = 2 };
  enum Fade : int32_t { kNoFade = 0, kFadingIn = 1, kFadingOut = 2 };
  using Clock = uint32_t (*)();

  GMediaObjectStream();
  ~GMediaObjectStream() override;

  void Release() override;
  int32_t GetFadeState() override { return fadeState_; }
  void SetNext(const char* name, int32_t volume, int32_t loop) override;
  // One tick: a fade step, then at most one segment refilled.
  void Update() override;
  int32_t UpdatePosition(int32_t voice) override;
  void OpenStream(const char* name) override;
  int32_t CreateBuffer(platform::SoundMixer* device) override;
  void Play(int32_t voice) override;
  // Loops back to `loopPoint` bytes into the PCM (0 when outside it).
  void PlayLoop(int32_t voice, int32_t loopPoint) override;
  void PlayLoopFrom(int32_t voice, int32_t milliseconds) override;
  void FadeOut(int32_t voice, int32_t seconds) override;
  void FadeIn(int32_t voice, int32_t seconds) override;
  // Stops; with a queued next file, opens and starts it instead.
  void Stop(int32_t voice) override;
  // Moves playback to `ms` milliseconds into the track.
  void Seek(int32_t ms) override;
  void StopStreamBuffer() override;
  void PlayStreamBuffer(int32_t value) override;

  // Loop point in bytes for `ms` milliseconds, as the engine computes it: only at 11025,
  // 22050 and 44100 Hz, 0 otherwise or when it does not fall inside the PCM.
  int32_t LoopPointFromMs(int32_t ms) const;
  uint32_t RingSize() const { return ringSize_; }
  uint32_t SegmentSize() const { return segment_; }
  int32_t GetMode() const { return mode_; }
  // The fade clock (milliseconds); tests replace it.
  static void SetClock(Clock clock);

 private:
  class FileSource;
  bool OpenSourceFile(const char* name, uint32_t& base, uint32_t& limit);
  int32_t OpenWaveStream(const char* name);
  int32_t OpenOggStream(const char* name);
  bool RewindOgg();
  void ResetStreamFields();
  void FadeStep();
  bool Prefill();
  void Fill(uint8_t* region, uint32_t length);
  void FillWave(uint8_t* region, uint32_t length);
  void FillOgg(uint8_t* region, uint32_t length);
  void CountAfterEnd();
  int32_t RefillDue();
  void Refill();
  void Restart();
  void Reposition(uint32_t pcmOffset);
  void Decode(uint32_t wanted);
  void StartTicking();
  platform::SoundBuffer* Ring() const { return Buffer(0); }

  uint32_t writeCursor_ = 0, segment_ = 0, ringSize_ = 0, loopPoint_ = 0, refillMark_ = 0;
  int32_t mode_ = kNoMode, fadeState_ = kNoFade;
  std::vector<uint8_t> carry_;  // one whole conversion chunk can be left over
  uint32_t carryLength_ = 0;
  std::vector<uint8_t> staging_;
  uint32_t stagingFill_ = 0;
  bool stagingReady_ = false;
  bool endFlag_ = false;
  bool primed_ = false;  // the ring holds the audio that follows the play cursor
  uint32_t afterEndCount_ = 0;
  uint32_t dataEnd_ = 0;     // file offset after the last PCM byte (WAV)
  uint32_t sourceLimit_ = 0; // file offset after the stream's last byte
  uint64_t playedBytes_ = 0; // PCM position of the play cursor
  uint32_t lastCursor_ = 0;
  uint32_t dropRemaining_ = 0;  // decoded bytes still to skip after a wrap (Ogg)
  bool keptSinceWrap_ = true;
  uint32_t fadeLast_ = 0, fadeElapsed_ = 0, fadeStepMs_ = 0;
  int32_t fadeSeconds_ = 0, fadeStartVolume_ = 0, fadeTargetVolume_ = 0;
  GString nextName_;
  int32_t nextVolume_ = 0, nextLoop_ = 0;
  platform::SoundMixer* device_ = nullptr;
  std::unique_ptr<FileSource> source_;
  OggDecoder decoder_;
  static Clock clock_;
};
