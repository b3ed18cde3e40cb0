#pragma once
// GDSound: the engine's sound device. It opens the mixer's output, opens the voice pack and
// owns a fixed table of sound objects; every playback operation takes a handle and goes to
// the object and voice it names. Guarded operations are refused while muted or before Init
// (they do nothing or return -1; CreateVoice 0, the LoadInto family 1).
//
// Fixed entries are filled by number (1 voice, 3 and 4 system sounds, 5..25 ambient, 32..36
// effect channels); objects made without a number (the music stream) take the first empty
// entry from 37 up, so that they never take a fixed entry.
//
// All operations run on the main thread. Index: Init, the table, loading and the listener are
// in GDSound.cpp; the per-handle operations in sound_operations.cpp.
#include <memory>
#include <vector>

#include "base/GFileMem.h"
#include "platform/window.h"
#include "sound/GMediaObject.h"
#include "sound/GSoundBase.h"

// The 3D listener record (DS3DLISTENER). Kept and handed back; the mixer does not place
// sounds in space.
struct Sound3DListener {
  uint32_t size = 64;
  float position[3] = {};
  float velocity[3] = {};
  float orientFront[3] = {0, 0, 1};
  float orientTop[3] = {0, 1, 0};
  float distanceFactor = 1, rolloffFactor = 1, dopplerFactor = 1;
};

class GDSound : public GSoundBase {
 public:
  static constexpr int32_t kFirstDynamicIndex = 37;  // above the highest fixed entry, 36
  static constexpr int32_t kSystemSoundIndex = 3;
  // Init results (HRESULT values).
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kFail = int32_t(0x80004005);       // E_FAIL
  static constexpr int32_t kNoDriver = int32_t(0x88780078);   // no sound device

  GDSound();
  ~GDSound() override;

  // --- GSoundBase ---
  void Release() override;
  uint32_t CreateVoice(int32_t index) override;
  int32_t LoadSound(const char* name, int32_t voices) override;
  int32_t OpenStream(const char* name) override;
  void Play(uint32_t handle) override;
  void PlayLoop(uint32_t handle, int32_t value) override;
  void Stop(uint32_t handle) override;
  int32_t LoadFixed(uint32_t handle, const char* name) override;
  int32_t IsPlaying(uint32_t handle) override;
  int32_t GetLength(uint32_t handle) override;
  void SetMute(int32_t flag) override;
  void Free(uint32_t handle) override;
  void FreeAll() override;
  void SetFrequency(uint32_t handle, int32_t hertz) override;
  void AddFrequency(uint32_t handle, int32_t delta) override;
  void SetPan(uint32_t handle, int32_t pan) override;
  void AddPan(uint32_t handle, int32_t delta) override;
  void PanLeft(uint32_t handle) override;
  void PanRight(uint32_t handle) override;
  void SetVolume(uint32_t handle, int32_t volume) override;
  void AddVolume(uint32_t handle, int32_t delta) override;
  void PlayLoopFrom(uint32_t handle, int32_t milliseconds) override;
  // Streams fade; sounds in memory stop. Does nothing before Init.
  void FadeOut(uint32_t handle, int32_t seconds) override;
  void FadeIn(uint32_t handle, int32_t seconds) override;
  void StopAll() override;
  int32_t LoadSystemSound(const char* name) override;
  void FadeIn(uint32_t handle) override;
  void ClearEffects(uint32_t handle) override;
  void Echo(uint32_t handle, const platform::EchoParameters* p) override;
  void Chorus(uint32_t handle, const platform::ChorusParameters* p) override;
  void Compressor(uint32_t handle, const platform::CompressorParameters* p) override;
  void Distortion(uint32_t handle, const platform::DistortionParameters* p) override;
  void Flanger(uint32_t handle, const platform::FlangerParameters* p) override;
  void Gargle(uint32_t handle, const platform::GargleParameters* p) override;
  void ParamEq(uint32_t handle, const platform::ParamEqParameters* p) override;
  void I3DL2Reverb(uint32_t handle, int32_t preset, const platform::I3DL2ReverbParameters* p) override;
  uint32_t GetDataSize(uint32_t handle) override;
  int32_t GetPosition(uint32_t handle) override;

  // --- GDSound ---
  int32_t CreateListener();
  int32_t FindFreeIndex() const;
  static void SplitHandle(uint32_t handle, int32_t* index, int32_t* voice);
  // Loads `name` into entry `index` with one voice, cutting off what played there: 1 when
  // its buffer was made, else 0 (1 without loading while refused).
  int32_t LoadInto(int32_t index, const char* name);
  // Opens the output (channels, rate, bits), the voice pack and a table of `tableSize`
  // entries. 0 on success or when already initialised; an error code otherwise (then every
  // guarded operation stays refused and the game runs silent).
  int32_t Init(platform::HWND window, const char* packPath, int32_t is3D, int32_t tableSize,
               int32_t cooperativeLevel, int32_t channels, int32_t samplesPerSecond, int32_t bits);
  int32_t IsInitialised() const { return initialised_; }
  int32_t CreateSilent(int32_t channels, int32_t samplesPerSecond, int32_t bits);
  void SetNext(uint32_t handle, const char* name, int32_t volume, int32_t loop);
  int32_t GetVolume(uint32_t handle);
  void Seek(uint32_t handle, int32_t value);
  // The stream tick: fade step and refill.
  void Update(uint32_t handle);
  void StopStreamBuffer(uint32_t handle);
  void PlayStreamBuffer(uint32_t handle, int32_t value);
  void Set3DPosition(uint32_t handle, const float position[3], const float velocity[3]);
  int32_t GetFadeState(uint32_t handle);
  float GetSampleValue(uint32_t handle, uint32_t byteOffset);
  // Reads the voice-pack entry `name` into `memory`: 1, or 0 when absent, empty or unreadable.
  int32_t ReadPackEntry(const char* name, GFileMem& memory);
  void CommitListener() {}
  void GetListener(Sound3DListener* out);
  void SetListener(const Sound3DListener& listener);
  void SetListenerPosition(float x, float y, float z);
  void SetListenerOrientation(float x, float y, float z);

  int32_t TableSize() const { return tableSize_; }
  int32_t IsMuted() const { return mute_; }
  // The object in entry `index`, or null (tests and diagnostics).
  GMediaObject* ObjectAt(int32_t index) const;

 private:
  bool Refused() const { return mute_ == 1 || initialised_ != 1; }
  // The object and voice a handle names; null when its entry is empty or outside the table.
  GMediaObject* Object(uint32_t handle, int32_t* voice) const;
  // Puts a new object of type T in the first free dynamic entry, set up: its index or -1.
  template <class T>
  int32_t Place(T*& made);
  // Calls a voice operation of the object a handle names, when its entry is not empty.
  template <class... Args, class... Given>
  void ToVoice(uint32_t handle, void (GMediaObject::*operation)(int32_t, Args...), Given... args);

  platform::HWND window_ = nullptr;
  int32_t mute_ = 0;
  platform::SoundMixer* device_ = nullptr;
  bool hasListener_ = false;
  Sound3DListener listener_;
  std::vector<std::unique_ptr<GMediaObject>> table_;
  int32_t tableSize_ = 0;
  int32_t initialised_ = 0;
  int32_t is3D_ = 0;
};
