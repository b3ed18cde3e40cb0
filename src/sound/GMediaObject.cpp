/*
 * Plays one decoded sound through a set of mixer buffers. Setup names the source, then Open or
 * CreateSilent fills the PCM and sizes an array of empty voice slots. Each CreateBuffer call loads
 * the PCM into the next slot and returns the index that the playback calls take. Those calls find
 * their buffer through Buffer, which turns a bad index or an empty slot into null.
 */
#include "sound/GMediaObject.h"

#include <algorithm>
#include <cstring>

using platform::EffectKind;
using platform::SoundBuffer;

GMediaObject::GMediaObject() = default;

// The base destructor runs its own Release afterwards, so releasing twice has to work.
GMediaObject::~GMediaObject() { GMediaObject::Release(); }

SoundBuffer* GMediaObject::Buffer(int32_t voice) const {
  if (voice < 0 || size_t(voice) >= voices_.size()) return nullptr;
  return voices_[size_t(voice)].get();
}

// Empties the slots but keeps their number, so that indices stay in range and CreateBuffer can
// fill a slot again.
void GMediaObject::ReleaseVoices() {
  for (auto& buffer : voices_) {
    if (buffer) buffer->Stop();
    buffer.reset();
  }
}

// `count` must not be negative, since the cast would turn it into a huge size; Open admits 1 to
// 10.
void GMediaObject::MakeVoiceArray(int32_t count) {
  ReleaseVoices();
  voices_.clear();
  voices_.resize(size_t(count));
  hasVoiceArray_ = true;
}

void GMediaObject::Release() {
  ReleaseVoices();
  voices_.clear();
  hasVoiceArray_ = false;
  GMediaObjectBase::Release();
}

void GMediaObject::Setup(GFilePack* pack, const GString* packPath, int32_t is3D,
                         platform::HWND window) {
  SetSource(pack, packPath);
  is3D_ = is3D;
  window_ = window;
  // The byte size of the record: sixteen four-byte fields.
  params3D_.size = 64;
}

void GMediaObject::Open(const char* name, int32_t voices) {
  // Refused before anything is changed, so a bad count leaves the loaded sound as it was.
  if (voices > kMaxVoices || voices < 1) return;
  inUse_ = 1;
  voiceCount_ = voices;
  pcmSize_ = 0;
  // Ogg is tried only when the wave loader returns 0. On a fresh object a failure here leaves
  // hasVoiceArray_ false, and CreateBuffer then answers -1.
  if (LoadWave(name) == 0 && LoadOgg(name) == 0) return;
  MakeVoiceArray(voices);
  // A zero byte rate gives length 0 instead of a division by zero. 44100 bytes at 22050 bytes per
  // second last 2000 ms.
  lengthMs_ = format_.avgBytesPerSecond
                  ? int32_t(double(pcmSize_) / format_.avgBytesPerSecond * 1000.0)
                  : 0;
}

void GMediaObject::CreateSilent(uint16_t channels, uint32_t samplesPerSecond, uint16_t bits) {
  format_ = WaveFormat::Pcm(channels, samplesPerSecond, bits);
  kind_ = kWave;
  // Silence is the format's midpoint: 128 for unsigned 8-bit samples.
  pcm_.assign(kSilentBytes, bits == 8 ? 128 : 0);
  pcmSize_ = kSilentBytes;
  // Copies format_ and pcm_ into the image, so both must be set by now.
  BuildWaveImage();
  voiceCount_ = 1;
  MakeVoiceArray(1);
  // For 44100 Hz 16-bit stereo, 88200 / 176400 * 1000 gives 500 ms.
  lengthMs_ = format_.avgBytesPerSecond
                  ? int32_t(double(kSilentBytes) / format_.avgBytesPerSecond * 1000.0)
                  : 0;
}

// Slots are used in rotation: with three voices, successive calls return 0, 1, 2 and 0 again. A
// slot that already has a buffer keeps it and is only rewound and refilled. A failure leaves
// nextVoice_ alone, so the next call tries the same slot.
int32_t GMediaObject::CreateBuffer(platform::SoundMixer* device) {
  if (!hasVoiceArray_ || !device || voices_.empty()) return -1;
  const int32_t voice = nextVoice_;
  auto& slot = voices_[size_t(voice)];
  if (!slot) {
    const bool effects = is3D_ == 1 && lengthMs_ >= kEffectsMinimumMs;
    slot = device->CreateBuffer(format_.ToPcm(), pcmSize_, effects);
    if (!slot) return -1;
  }
  // A reused buffer may still have the position and volume of its last use.
  slot->SetCurrentPosition(0);
  slot->SetVolume(0);
  platform::LockedRegions regions;
  if (!slot->Lock(0, 0, regions, true)) return -1;
  // Bounded by both sizes, so neither the region nor the PCM is overrun.
  std::memcpy(regions.first, pcm_.data(), std::min<size_t>(regions.firstBytes, pcm_.size()));
  slot->Unlock();
  nextVoice_ = int16_t(nextVoice_ < voiceCount_ - 1 ? nextVoice_ + 1 : 0);
  return voice;
}

// Stores the position in positionMs_, which all voices share: it belongs to the voice asked about
// last. Without a buffer the old value is returned.
int32_t GMediaObject::UpdatePosition(int32_t voice) {
  SoundBuffer* b = Buffer(voice);
  if (!b || format_.avgBytesPerSecond == 0) return positionMs_;
  uint32_t play = 0;
  b->GetCurrentPosition(&play, nullptr);
  // Widened to 64 bits because play * 1000 passes 32 bits after about 4.3 million bytes. At 176400
  // bytes per second, byte 88200 is 500 ms.
  positionMs_ = int32_t(uint64_t(play) * 1000 / format_.avgBytesPerSecond);
  return positionMs_;
}

void GMediaObject::SetFrequency(int32_t voice, int32_t hertz) {
  // Clamped while still signed: 22050 lowered by 30000 is -7950 and becomes 100, not a huge
  // unsigned rate.
  if (SoundBuffer* b = Buffer(voice)) b->SetFrequency(uint32_t(std::clamp(hertz, 100, 100000)));
}

void GMediaObject::AddFrequency(int32_t voice, int32_t delta) {
  if (SoundBuffer* b = Buffer(voice)) SetFrequency(voice, int32_t(b->GetFrequency()) + delta);
}

void GMediaObject::SetPan(int32_t voice, int32_t pan) {
  if (SoundBuffer* b = Buffer(voice)) b->SetPan(std::clamp(pan, platform::kPanLeft, platform::kPanRight));
}

void GMediaObject::AddPan(int32_t voice, int32_t delta) {
  if (SoundBuffer* b = Buffer(voice)) SetPan(voice, b->GetPan() + delta);
}

void GMediaObject::SetVolume(int32_t voice, int32_t volume) {
  if (SoundBuffer* b = Buffer(voice))
    b->SetVolume(std::clamp(volume, platform::kVolumeSilent, platform::kVolumeFull));
}

void GMediaObject::AddVolume(int32_t voice, int32_t delta) {
  // Starts from the buffer's present volume and passes through the clamp in SetVolume, so steps
  // beyond either end do not add up.
  if (SoundBuffer* b = Buffer(voice)) SetVolume(voice, b->GetVolume() + delta);
}

int32_t GMediaObject::GetVolume(int32_t voice) {
  SoundBuffer* b = Buffer(voice);
  return b ? b->GetVolume() : platform::kVolumeSilent;
}

void GMediaObject::Play(int32_t voice) {
  // Taken before playback starts, so positionMs_ tells where this voice sets out from.
  UpdatePosition(voice);
  if (SoundBuffer* b = Buffer(voice)) b->Play(false);
}

void GMediaObject::PlayLoop(int32_t voice, int32_t) {
  if (SoundBuffer* b = Buffer(voice)) b->Play(true);
}

// The millisecond argument is dropped: this loops just as PlayLoop does.
void GMediaObject::PlayLoopFrom(int32_t voice, int32_t) { PlayLoop(voice, 0); }

// Sounds in memory do not fade: a fade-out stops them at once.
void GMediaObject::FadeOut(int32_t voice, int32_t) { Stop(voice); }

void GMediaObject::FadeIn(int32_t, int32_t) {}

void GMediaObject::Stop(int32_t voice) {
  if (SoundBuffer* b = Buffer(voice)) {
    b->SetCurrentPosition(0);  // a stopped voice restarts from its beginning
    b->Stop();
  }
}

SoundBuffer* GMediaObject::SetEffect(int32_t voice, EffectKind kind) {
  if (streaming_ || !inUse_) return nullptr;
  SoundBuffer* b = Buffer(voice);
  // A chain of one, so a voice has at most one effect and it sits at index 0, where the parameter
  // calls address it.
  const EffectKind chain[] = {kind};
  return b && b->SetEffects(chain) ? b : nullptr;
}

void GMediaObject::ClearEffects(int32_t voice) {
  if (SoundBuffer* b = Buffer(voice)) {
    // Stopped first because a playing voice refuses a change of effects.
    b->Stop();
    b->SetEffects({});
  }
}

template <class Params>
void GMediaObject::ApplyEffect(int32_t voice, EffectKind kind, const Params* p) {
  SoundBuffer* b = SetEffect(voice, kind);
  // With a null `p` the effect is still installed, and its parameters are left alone.
  if (b && p) b->SetEffectParameters(0, *p);
}

void GMediaObject::Echo(int32_t v, const platform::EchoParameters* p) { ApplyEffect(v, EffectKind::Echo, p); }
void GMediaObject::Chorus(int32_t v, const platform::ChorusParameters* p) { ApplyEffect(v, EffectKind::Chorus, p); }
void GMediaObject::Compressor(int32_t v, const platform::CompressorParameters* p) {
  ApplyEffect(v, EffectKind::Compressor, p);
}
void GMediaObject::Distortion(int32_t v, const platform::DistortionParameters* p) {
  ApplyEffect(v, EffectKind::Distortion, p);
}
void GMediaObject::Flanger(int32_t v, const platform::FlangerParameters* p) { ApplyEffect(v, EffectKind::Flanger, p); }
void GMediaObject::Gargle(int32_t v, const platform::GargleParameters* p) { ApplyEffect(v, EffectKind::Gargle, p); }
void GMediaObject::ParamEq(int32_t v, const platform::ParamEqParameters* p) { ApplyEffect(v, EffectKind::ParamEq, p); }

void GMediaObject::I3DL2Reverb(int32_t voice, int32_t preset, const platform::I3DL2ReverbParameters* p) {
  SoundBuffer* b = SetEffect(voice, EffectKind::I3DL2Reverb);
  if (!b) return;
  // Explicit parameters win; `preset` is read only when `p` is null.
  if (p) {
    b->SetEffectParameters(0, *p);
  } else {
    b->SetReverbPreset(0, preset);
    b->SetReverbQuality(0, 3);
  }
}

// The voice is ignored: one record serves the whole sound, and a later call overwrites it.
void GMediaObject::Set3DPosition(int32_t, const float position[3], const float velocity[3]) {
  if (is3D_ != 1) return;
  std::copy(position, position + 3, params3D_.position);
  std::copy(velocity, velocity + 3, params3D_.velocity);
}

int32_t GMediaObject::IsPlaying(int32_t voice) {
  SoundBuffer* b = Buffer(voice);
  return b && b->IsPlaying() ? 1 : 0;
}

float GMediaObject::GetSampleValue(uint32_t byteOffset) {
  // Both bytes of the sample must exist. The 64-bit sum keeps an offset near the top of the 32-bit
  // range from wrapping past the check.
  if (uint64_t(byteOffset) + 2 > pcm_.size()) return 0;
  // Low byte first: the bytes 0 and 64 make 16384, which returns as -0.5.
  const auto s = int16_t(uint16_t(pcm_[byteOffset] | pcm_[byteOffset + 1] << 8));
  return -float(s) / 32768.0f;
}
