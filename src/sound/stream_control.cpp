// GMediaObjectStream: playing, stopping and rewinding, the queued next track, fades and the
// play position.
#include <algorithm>
#include <cmath>

#include "base/GResult.h"
#include "platform/host.h"
#include "sound/GMediaObjectStream.h"

GMediaObjectStream::Clock GMediaObjectStream::clock_ = platform::timeGetTime;

void GMediaObjectStream::SetClock(Clock clock) { clock_ = clock ? clock : platform::timeGetTime; }

void GMediaObjectStream::StartTicking() { Start(kTickMs, window_); }

void GMediaObjectStream::Play(int32_t) {
  if (!Ring()) return;
  mode_ = kOnce;
  // After a Stop the ring still holds what follows: playback continues where it stopped.
  if (!primed_ && !Prefill()) return;
  Ring()->Play(true);
  StartTicking();
}

void GMediaObjectStream::PlayLoop(int32_t, int32_t loopPoint) {
  fadeStartVolume_ = 0;
  const bool inside = loopPoint >= 0 && (pcmSize_ == 0 || uint32_t(loopPoint) < pcmSize_);
  loopPoint_ = inside && format_.blockAlign ? uint32_t(loopPoint) / format_.blockAlign * format_.blockAlign : 0;
  mode_ = kLoop;
  if (!Ring()) return;
  if (!primed_ && !Prefill()) return;
  Ring()->Play(true);
  StartTicking();
}

int32_t GMediaObjectStream::LoopPointFromMs(int32_t ms) const {
  ms = std::max(ms, 0);
  int64_t divisor = 0;
  switch (format_.samplesPerSecond) {
    case 11025: divisor = 40; break;
    case 22050: divisor = 20; break;
    case 44100: divisor = 10; break;
    default: return 0;
  }
  const int64_t bytes = int64_t(format_.bitsPerSample / 8) * 441 * format_.channels * ms / divisor;
  return bytes < int64_t(pcmSize_) ? int32_t(bytes) : 0;
}

void GMediaObjectStream::PlayLoopFrom(int32_t voice, int32_t milliseconds) {
  PlayLoop(voice, LoopPointFromMs(milliseconds));
}

void GMediaObjectStream::StopStreamBuffer() {
  if (Ring()) Ring()->Stop();
}

void GMediaObjectStream::PlayStreamBuffer(int32_t) {
  if (Ring()) Ring()->Play(true);
}

void GMediaObjectStream::ResetStreamFields() {
  writeCursor_ = segment_ = ringSize_ = loopPoint_ = refillMark_ = 0;
  mode_ = kNoMode;
  fadeState_ = kNoFade;
  fadeLast_ = fadeElapsed_ = fadeStepMs_ = 0;
  fadeSeconds_ = fadeStartVolume_ = fadeTargetVolume_ = 0;
  carryLength_ = 0;
  staging_.clear();
  stagingFill_ = 0;
  stagingReady_ = endFlag_ = primed_ = false;
  afterEndCount_ = 0;
  playedBytes_ = 0;
  lastCursor_ = 0;
  dropRemaining_ = 0;
  keptSinceWrap_ = true;
}

void GMediaObjectStream::Stop(int32_t) {
  Cancel();
  if (Ring()) Ring()->Stop();
  if (nextName_.Length() == 0) return;  // nothing rewound: Play continues from here
  const GString name(nextName_);
  const int32_t volume = nextVolume_, loop = nextLoop_;
  nextName_.Assign("");
  ResetStreamFields();
  Release();
  OpenStream(name.GetText());
  CreateBuffer(device_);
  if (loop == 1) PlayLoop(0, 0);
  else Play(0);
  SetVolume(0, volume);
}

// Leaves the stream stopped at its loop point (the start unless one was set), with the
// ring to be filled again by the next Play.
void GMediaObjectStream::Restart() {
  platform::SoundBuffer* ring = Ring();
  if (!ring) return;
  ring->Stop();
  Reposition(loopPoint_);
  ring->SetCurrentPosition(0);
  SetVolume(0, nextVolume_);
}

// Moves the source to `pcmOffset` bytes into the PCM and empties what was decoded ahead.
void GMediaObjectStream::Reposition(uint32_t pcmOffset) {
  stagingFill_ = carryLength_ = writeCursor_ = refillMark_ = lastCursor_ = afterEndCount_ = 0;
  stagingReady_ = endFlag_ = primed_ = false;
  playedBytes_ = pcmOffset;
  positionMs_ = format_.avgBytesPerSecond ? int32_t(uint64_t(pcmOffset) * 1000 / format_.avgBytesPerSecond) : 0;
  if (kind_ == kOgg) {
    // Decoded again from the start, dropping what lies before the offset.
    RewindOgg();
    dropRemaining_ = pcmOffset;
    keptSinceWrap_ = false;
  } else if (file_) {
    file_->Seek(int32_t(dataStart_ + pcmOffset));
  }
}

// Moves playback to `ms` milliseconds into the track (refused past its end); a playing
// stream goes on from there at once.
void GMediaObjectStream::Seek(int32_t ms) {
  platform::SoundBuffer* ring = Ring();
  if (!ring || format_.blockAlign == 0) return;
  uint64_t bytes = uint64_t(std::max(ms, 0)) * format_.avgBytesPerSecond / 1000;
  bytes -= bytes % format_.blockAlign;
  if (pcmSize_ > 0 && bytes >= pcmSize_) return;
  const bool playing = ring->IsPlaying();
  ring->Stop();
  Reposition(uint32_t(bytes));
  if (playing && Prefill()) ring->Play(true);
}

void GMediaObjectStream::FadeOut(int32_t, int32_t seconds) {
  platform::SoundBuffer* ring = Ring();
  if (!ring || !ring->IsPlaying() || fadeState_ == kFadingOut) return;
  if (seconds <= 0) {
    // No time to fade over: stop at once (starting the queued file, if any).
    fadeState_ = kNoFade;
    Stop(0);
    return;
  }
  fadeState_ = kFadingOut;
  fadeSeconds_ = seconds;
  fadeStepMs_ = uint32_t(seconds) * 1000 / kFadeSteps;
  fadeLast_ = clock_();
  fadeElapsed_ = 0;
  fadeStartVolume_ = ring->GetVolume();
}

// Fades from silence up to the volume the stream has now, along a quarter sine (the
// mirror of the fade-out's quarter cosine), over the same 90 steps.
void GMediaObjectStream::FadeIn(int32_t, int32_t seconds) {
  platform::SoundBuffer* ring = Ring();
  if (!ring || fadeState_ != kNoFade) return;
  if (seconds <= 0) return;
  fadeTargetVolume_ = ring->GetVolume();
  fadeState_ = kFadingIn;
  fadeSeconds_ = seconds;
  fadeStepMs_ = uint32_t(seconds) * 1000 / kFadeSteps;
  fadeLast_ = clock_();
  fadeElapsed_ = 0;
  SetVolume(0, platform::kVolumeSilent);
}

void GMediaObjectStream::FadeStep() {
  platform::SoundBuffer* ring = Ring();
  if (fadeState_ == kNoFade || !ring || fadeStepMs_ == 0) return;
  const uint32_t now = clock_();
  fadeElapsed_ += now - fadeLast_;
  fadeLast_ = now;
  const uint32_t steps = fadeElapsed_ / fadeStepMs_;
  const float angle = float(steps) * 0.01745f;  // one step is one degree
  if (fadeState_ == kFadingIn) {
    if (steps >= uint32_t(kFadeSteps)) {
      SetVolume(0, fadeTargetVolume_);
      fadeState_ = kNoFade;
    } else {
      SetVolume(0, int32_t(std::sin(angle) * float(fadeTargetVolume_ + 10000) - 10000.0f));
    }
    return;
  }
  SetVolume(0, int32_t(std::cos(angle) * float(fadeStartVolume_ + 10000) - 10000.0f));
  if (ring->GetVolume() <= -9800) {
    fadeState_ = kNoFade;
    Stop(0);
  }
}

int32_t GMediaObjectStream::UpdatePosition(int32_t) {
  platform::SoundBuffer* ring = Ring();
  if (!ring || ringSize_ == 0 || format_.avgBytesPerSecond == 0) return positionMs_;
  uint32_t play = 0;
  ring->GetCurrentPosition(&play, nullptr);
  playedBytes_ += (play + ringSize_ - lastCursor_) % ringSize_;
  lastCursor_ = play;
  if (pcmSize_ > 0 && playedBytes_ >= pcmSize_) {
    if (mode_ == kLoop && loopPoint_ < pcmSize_)
      playedBytes_ = loopPoint_ + (playedBytes_ - pcmSize_) % (pcmSize_ - loopPoint_);
    else
      playedBytes_ = pcmSize_;
  }
  positionMs_ = int32_t(std::min<uint64_t>(playedBytes_ * 1000 / format_.avgBytesPerSecond, INT32_MAX));
  return positionMs_;
}
