// SoundBuffer: the main thread's side of one buffer. Every access to the voice takes the
// mixer's lock for a short copy or field write only.
#include <algorithm>
#include <cstring>

#include "platform/audio.h"
#include "platform/audio/voice.h"

namespace platform {

// The four sample widths are the ones RendererFor has a renderer for, so both lists must change
// together.
bool PcmFormat::IsValid() const {
  return channels >= 1 && channels <= 8 &&
         (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 ||
          bitsPerSample == 32) &&
         samplesPerSecond >= kFrequencyMin && samplesPerSecond <= kFrequencyMax;
}

SoundBuffer::SoundBuffer(SoundMixer& mixer, std::unique_ptr<Voice> voice)
    : mixer_(mixer), voice_(std::move(voice)) {}

// The destructor's body runs before the members are destroyed, so the voice is still alive during
// Detach.
SoundBuffer::~SoundBuffer() { mixer_.Detach(voice_.get()); }

uint32_t SoundBuffer::Size() const { return uint32_t(voice_->data.size()); }
const PcmFormat& SoundBuffer::Format() const { return voice_->format; }

// The device thread reads the samples of playing buffers only, and only this thread starts
// a buffer: a stopped buffer's samples are copied without holding the mixer's lock, so that
// loading a long sound never makes the device wait.
template <class Copy>
void SoundBuffer::WithData(const Copy& copy) {
  // The device thread can end playback but not begin it, so once a buffer is seen stopped here it
  // stays stopped after the unlock. For a playing buffer the guard is held until the copy has
  // returned.
  std::unique_lock guard(mixer_.lock_);
  if (!voice_->playing) guard.unlock();
  copy();
}

// Hands out a copy of a range that may wrap past the end: with size 1000, offset 800 and 300
// bytes, the first region is the 200 bytes from 800 and the second the 100 bytes from 0. The copy
// starts with the current samples, so bytes the caller leaves alone go back unchanged. Only one
// range can be locked at a time.
bool SoundBuffer::Lock(uint32_t offset, uint32_t bytes, LockedRegions& out, bool entire) {
  const uint32_t size = Size();
  if (entire) offset = 0, bytes = size;
  if (locked_ || bytes == 0 || bytes > size || offset >= size) return false;
  const uint32_t first = std::min(bytes, size - offset);
  // Resized before WithData, so that an allocation never happens under the mixer's lock. Unlock
  // takes the range's length from this vector, so its size must stay as it is while locked.
  lockCopy_.resize(bytes);
  WithData([&] {
    std::memcpy(lockCopy_.data(), voice_->data.data() + offset, first);
    std::memcpy(lockCopy_.data() + first, voice_->data.data(), bytes - first);
  });
  out.first = lockCopy_.data();
  out.firstBytes = first;
  out.second = bytes > first ? lockCopy_.data() + first : nullptr;
  out.secondBytes = bytes - first;
  lockOffset_ = offset;
  locked_ = true;
  return true;
}

// Writes the whole locked range back, split at the buffer's end just as in Lock. Does nothing
// without a Lock before it.
void SoundBuffer::Unlock() {
  if (!locked_) return;
  const uint32_t size = Size();
  const uint32_t bytes = uint32_t(lockCopy_.size());
  const uint32_t first = std::min(bytes, size - lockOffset_);
  WithData([&] {
    std::memcpy(voice_->data.data() + lockOffset_, lockCopy_.data(), first);
    std::memcpy(voice_->data.data(), lockCopy_.data() + first, bytes - first);
  });
  locked_ = false;
}

// The position is left alone, so a stopped buffer resumes where it was, while one that ran to its
// end was rewound by the renderer and starts over. On a playing buffer only the looping flag can
// change.
void SoundBuffer::Play(bool looping) {
  std::lock_guard guard(mixer_.lock_);
  voice_->playing = true;
  voice_->looping = looping;
}

void SoundBuffer::Stop() {
  std::lock_guard guard(mixer_.lock_);
  voice_->playing = false;
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard guard(mixer_.lock_);
  return voice_->playing;
}

bool SoundBuffer::IsLooping() const {
  std::lock_guard guard(mixer_.lock_);
  return voice_->looping;
}

void SoundBuffer::GetCurrentPosition(uint32_t* play, uint32_t* write) const {
  std::lock_guard guard(mixer_.lock_);
  const Voice& v = *voice_;
  // The renderer wraps or rewinds only when it needs its next frame, so between renders the
  // position may lie at or past the end; the clamp keeps the result inside the buffer, and at 0
  // when there are no frames.
  const uint32_t frame = std::min(v.Frame(), v.frames ? v.frames - 1 : 0);
  if (play) *play = frame * v.format.BlockAlign();
  // The write position is the play position plus this lead, wrapped at the buffer's end whether or
  // not it loops. A 22050 Hz voice on a 44100 Hz output leads by half of kDeviceFrames.
  if (write) {
    // One device buffer of output consumes this many of the buffer's frames.
    const uint64_t ahead = uint64_t(kDeviceFrames) * v.Rate() /
                           std::max<uint32_t>(mixer_.output_.samplesPerSecond, 1);
    *write = uint32_t((frame + ahead) % std::max<uint32_t>(v.frames, 1)) * v.format.BlockAlign();
  }
}

// Rounds down to a whole frame: with 4-byte frames, offset 10 goes to frame 2, byte 8. An empty
// buffer refuses every offset.
bool SoundBuffer::SetCurrentPosition(uint32_t byteOffset) {
  if (byteOffset >= Size()) return false;
  std::lock_guard guard(mixer_.lock_);
  voice_->SetFrame(byteOffset / voice_->format.BlockAlign());
  return true;
}

// The gains are recomputed under the same lock, so the device thread never sees a new volume with
// old gains; SetPan does likewise.
void SoundBuffer::SetVolume(int32_t volume) {
  std::lock_guard guard(mixer_.lock_);
  voice_->volume = std::clamp(volume, kVolumeSilent, kVolumeFull);
  voice_->UpdateGains();
}

int32_t SoundBuffer::GetVolume() const {
  std::lock_guard guard(mixer_.lock_);
  return voice_->volume;
}

void SoundBuffer::SetPan(int32_t pan) {
  std::lock_guard guard(mixer_.lock_);
  voice_->pan = std::clamp(pan, kPanLeft, kPanRight);
  voice_->UpdateGains();
}

int32_t SoundBuffer::GetPan() const {
  std::lock_guard guard(mixer_.lock_);
  return voice_->pan;
}

// The original rate is stored as 0, which Rate() turns into the format's own, so GetFrequency
// returns the rate in effect and not the stored value.
void SoundBuffer::SetFrequency(uint32_t hertz) {
  std::lock_guard guard(mixer_.lock_);
  voice_->frequency =
      hertz == kFrequencyOriginal ? 0 : std::clamp(hertz, kFrequencyMin, kFrequencyMax);
}

uint32_t SoundBuffer::GetFrequency() const {
  std::lock_guard guard(mixer_.lock_);
  return voice_->Rate();
}

// Effects are made before the lock is taken, and only the swap happens under it. Index i of the
// parameter setters is the place in this chain; an empty chain removes all effects.
bool SoundBuffer::SetEffects(std::span<const EffectKind> chain) {
  if (!voice_->allowEffects || IsPlaying()) return false;
  std::vector<std::unique_ptr<Effect>> made;
  for (EffectKind kind : chain)
    made.push_back(MakeEffect(kind, float(mixer_.output_.samplesPerSecond)));
  {
    std::lock_guard guard(mixer_.lock_);
    voice_->effects.swap(made);
  }
  return true;  // the old chain is freed here, outside the lock
}

size_t SoundBuffer::EffectCount() const {
  std::lock_guard guard(mixer_.lock_);
  return voice_->effects.size();
}

// The cast checks that the effect at index fits the parameters. Chorus and flanger share one
// class, which the cast cannot tell apart, so their kind is compared as well. A mismatch returns
// false and changes nothing.
template <class EffectType, class Params>
bool SoundBuffer::ConfigureEffect(size_t index, const Params& p) {
  std::lock_guard guard(mixer_.lock_);
  if (index >= voice_->effects.size()) return false;
  auto* effect = dynamic_cast<EffectType*>(voice_->effects[index].get());
  if (!effect) return false;
  if constexpr (std::is_same_v<Params, ChorusParameters>) {
    if (effect->Kind() != EffectKind::Chorus) return false;
  } else if constexpr (std::is_same_v<Params, FlangerParameters>) {
    if (effect->Kind() != EffectKind::Flanger) return false;
  }
  effect->Set(p);
  return true;
}

bool SoundBuffer::SetEffectParameters(size_t i, const EchoParameters& p) {
  return ConfigureEffect<EchoEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const ChorusParameters& p) {
  return ConfigureEffect<ModulatedDelayEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const CompressorParameters& p) {
  return ConfigureEffect<CompressorEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const DistortionParameters& p) {
  return ConfigureEffect<DistortionEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const FlangerParameters& p) {
  return ConfigureEffect<ModulatedDelayEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const GargleParameters& p) {
  return ConfigureEffect<GargleEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const ParamEqParameters& p) {
  return ConfigureEffect<ParamEqEffect>(i, p);
}
bool SoundBuffer::SetEffectParameters(size_t i, const I3DL2ReverbParameters& p) {
  return ConfigureEffect<ReverbEffect>(i, p);
}

// A preset out of range ends the expression before p, still unset, is used.
bool SoundBuffer::SetReverbPreset(size_t index, int preset) {
  I3DL2ReverbParameters p;
  return I3DL2Preset(preset, p) && SetEffectParameters(index, p);
}

// ReverbEffect::Process tells only 0 from the rest: it runs two combs at 0 and kCombs above.
bool SoundBuffer::SetReverbQuality(size_t index, int32_t quality) {
  if (quality < 0 || quality > 3) return false;
  std::lock_guard guard(mixer_.lock_);
  if (index >= voice_->effects.size()) return false;
  auto* reverb = dynamic_cast<ReverbEffect*>(voice_->effects[index].get());
  if (!reverb) return false;
  reverb->SetQuality(quality);
  return true;
}

}  // namespace platform
