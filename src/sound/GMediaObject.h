#pragma once
// GMediaObject: one sound decoded into memory with up to 10 mixer buffers (its voices), so
// that the sound can overlap itself. Voice operations on a voice without a buffer do
// nothing. The streamed music object (GMediaObjectStream) derives from it.
#include <array>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/window.h"
#include "sound/GMediaObjectBase.h"

// The 3D parameters of a buffer (the DS3DBUFFER record). Kept and handed back; the mixer
// does not place sounds in space.
struct Sound3DBuffer {
  uint32_t size = 64;
  float position[3] = {};
  float velocity[3] = {};
  uint32_t insideConeAngle = 360, outsideConeAngle = 360;
  float coneOrientation[3] = {0, 0, 1};
  int32_t coneOutsideVolume = 0;
  float minDistance = 1, maxDistance = 1e9f;
  uint32_t mode = 0;
};

class GMediaObject : public GMediaObjectBase {
 public:
  static constexpr int32_t kMaxVoices = 10;
  static constexpr uint32_t kSilentBytes = 88200;
  // In-memory buffers allow effects only with 3D and from this length on.
  static constexpr int32_t kEffectsMinimumMs = 300;

  GMediaObject();
  ~GMediaObject() override;

  void Release() override;
  // The voice's buffer after replacing its effects with `kind`; null when refused (streams,
  // objects not in use, buffers made without effects, a playing voice).
  virtual platform::SoundBuffer* SetEffect(int32_t voice, platform::EffectKind kind);
  virtual int32_t UpdatePosition(int32_t voice);
  virtual void Setup(GFilePack* pack, const GString* packPath, int32_t is3D, platform::HWND window);
  virtual void Open(const char* name, int32_t voices);
  virtual void OpenStream(const char*) {}
  virtual void CreateSilent(uint16_t channels, uint32_t samplesPerSecond, uint16_t bits);
  // Fills the next voice (in turn) with the PCM: the voice index, or -1.
  virtual int32_t CreateBuffer(platform::SoundMixer* device);
  virtual void SetFrequency(int32_t voice, int32_t hertz);
  virtual void AddFrequency(int32_t voice, int32_t delta);
  virtual void SetPan(int32_t voice, int32_t pan);
  virtual void AddPan(int32_t voice, int32_t delta);
  virtual void PanLeft(int32_t voice) { SetPan(voice, platform::kPanLeft); }
  virtual void PanRight(int32_t voice) { SetPan(voice, platform::kPanRight); }
  virtual void SetVolume(int32_t voice, int32_t volume);
  virtual void AddVolume(int32_t voice, int32_t delta);
  virtual int32_t GetVolume(int32_t voice);
  virtual void Play(int32_t voice);
  virtual void PlayLoop(int32_t voice, int32_t value);
  virtual void PlayLoopFrom(int32_t voice, int32_t milliseconds);
  virtual void FadeOut(int32_t voice, int32_t seconds);
  virtual void FadeIn(int32_t voice, int32_t seconds);
  virtual void Stop(int32_t voice);
  virtual void Seek(int32_t) {}
  virtual void ClearEffects(int32_t voice);
  virtual void Echo(int32_t voice, const platform::EchoParameters* p);
  virtual void Chorus(int32_t voice, const platform::ChorusParameters* p);
  virtual void Compressor(int32_t voice, const platform::CompressorParameters* p);
  virtual void Distortion(int32_t voice, const platform::DistortionParameters* p);
  virtual void Flanger(int32_t voice, const platform::FlangerParameters* p);
  virtual void Gargle(int32_t voice, const platform::GargleParameters* p);
  virtual void ParamEq(int32_t voice, const platform::ParamEqParameters* p);
  virtual void I3DL2Reverb(int32_t voice, int32_t preset, const platform::I3DL2ReverbParameters* p);
  virtual void Set3DPosition(int32_t voice, const float position[3], const float velocity[3]);
  virtual int32_t IsPlaying(int32_t voice);
  virtual int32_t GetLength() { return lengthMs_; }
  virtual int32_t GetPosition() { return positionMs_; }
  virtual int32_t GetVoiceCount() { return voiceCount_; }
  // Minus the 16-bit sample at `byteOffset` divided by 32768; 0 without PCM there.
  virtual float GetSampleValue(uint32_t byteOffset);
  virtual void StopStreamBuffer() {}
  virtual void PlayStreamBuffer(int32_t) {}

  const Sound3DBuffer& Get3DParameters() const { return params3D_; }
  // The mixer buffer of a voice, or null (tests and diagnostics).
  platform::SoundBuffer* VoiceBuffer(int32_t voice) const { return Buffer(voice); }

 protected:
  // The voice's buffer, or null for a voice out of range or without one.
  platform::SoundBuffer* Buffer(int32_t voice) const;
  void ReleaseVoices();
  void MakeVoiceArray(int32_t count);
  template <class Params>
  void ApplyEffect(int32_t voice, platform::EffectKind kind, const Params* p);

  bool hasVoiceArray_ = false;
  std::vector<std::unique_ptr<platform::SoundBuffer>> voices_;
  Sound3DBuffer params3D_;
  uint32_t oggStart_ = 0;
  int32_t is3D_ = 0;
  platform::HWND window_ = nullptr;
};
