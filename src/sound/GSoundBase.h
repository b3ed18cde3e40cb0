#pragma once
// GSoundBase: the sound device's interface, in the order of its operations. GDSound is its
// only implementation. Handles name a sound object and one of its voices: object index in
// the high 16 bits, voice in the low 16 bits. Volumes are attenuations in hundredths of a
// decibel (0 full, -10000 silence), pans -10000 (left) to 10000 (right), frequencies hertz.
#include <cstdint>

#include "base/GFilePack.h"
#include "base/GString.h"
#include "platform/audio.h"

class GSoundBase {
 public:
  GSoundBase() = default;
  virtual ~GSoundBase() = default;
  GSoundBase(const GSoundBase&) = delete;
  GSoundBase& operator=(const GSoundBase&) = delete;

  virtual int32_t Spare(int32_t, int32_t, int32_t, int32_t) { return 0; }
  virtual void Release() {}
  virtual uint32_t CreateVoice(int32_t) { return 0; }
  virtual int32_t LoadSound(const char* name, int32_t voices) = 0;
  virtual int32_t OpenStream(const char* name) = 0;
  virtual void Play(uint32_t handle) = 0;
  virtual void PlayLoop(uint32_t handle, int32_t value) = 0;
  virtual void Stop(uint32_t handle) = 0;
  virtual int32_t LoadFixed(uint32_t handle, const char* name) = 0;
  virtual int32_t IsPlaying(uint32_t handle) = 0;
  virtual int32_t GetLength(uint32_t handle) = 0;
  virtual void SetMute(int32_t) {}
  virtual void Free(uint32_t) {}
  virtual void FreeAll() {}
  virtual void SetFrequency(uint32_t, int32_t) {}
  virtual void AddFrequency(uint32_t, int32_t) {}
  virtual void SetPan(uint32_t, int32_t) {}
  virtual void AddPan(uint32_t, int32_t) {}
  virtual void PanLeft(uint32_t) {}
  virtual void PanRight(uint32_t) {}
  virtual void SetVolume(uint32_t, int32_t) {}
  virtual void AddVolume(uint32_t, int32_t) {}
  virtual void PlayLoopFrom(uint32_t, int32_t) {}
  virtual void FadeOut(uint32_t, int32_t) {}
  virtual void FadeIn(uint32_t, int32_t) {}
  virtual void StopAll() {}
  // Loads into the system-sound entry (3).
  virtual int32_t LoadSystemSound(const char*) { return 1; }
  // FadeIn over 3 seconds.
  virtual void FadeIn(uint32_t) {}
  virtual void ClearEffects(uint32_t) {}
  virtual void Echo(uint32_t, const platform::EchoParameters*) {}
  virtual void Chorus(uint32_t, const platform::ChorusParameters*) {}
  virtual void Compressor(uint32_t, const platform::CompressorParameters*) {}
  virtual void Distortion(uint32_t, const platform::DistortionParameters*) {}
  virtual void Flanger(uint32_t, const platform::FlangerParameters*) {}
  virtual void Gargle(uint32_t, const platform::GargleParameters*) {}
  virtual void ParamEq(uint32_t, const platform::ParamEqParameters*) {}
  virtual void I3DL2Reverb(uint32_t, int32_t, const platform::I3DL2ReverbParameters*) {}
  virtual uint32_t GetDataSize(uint32_t) { return 0; }
  virtual int32_t GetPosition(uint32_t) { return 0; }

 protected:
  GFilePack pack_;   // the voice pack
  GString packPath_;
};
