#pragma once
// Sound output for the engine: a mixer of DirectSound-like buffers on one audio device.
// A buffer holds PCM bytes of any integer format (8/16/24/32 bits, any channel count; the
// first two channels are heard), can be locked by byte range (two regions when the range
// wraps), played once or looping, and has play and write cursors, a volume in hundredths of
// a decibel, a pan, a playback frequency and a chain of the eight standard buffer effects.
// The device thread mixes every playing buffer under the mixer's own lock; the main thread
// takes that lock only for short copies and field writes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace platform {

struct PcmFormat {
  uint16_t channels = 2;
  uint32_t samplesPerSecond = 44100;
  uint16_t bitsPerSample = 16;

  uint32_t BlockAlign() const { return channels * (bitsPerSample / 8u); }
  uint32_t BytesPerSecond() const { return BlockAlign() * samplesPerSecond; }
  // 1..8 channels, 8/16/24/32 bits, 100..200000 Hz.
  bool IsValid() const;
};

// Attenuation units shared with the engine.
constexpr int32_t kVolumeSilent = -10000;  // hundredths of a decibel
constexpr int32_t kVolumeFull = 0;
constexpr int32_t kPanLeft = -10000;
constexpr int32_t kPanRight = 10000;
constexpr uint32_t kFrequencyOriginal = 0;
constexpr uint32_t kFrequencyMin = 100;
constexpr uint32_t kFrequencyMax = 200000;
// Largest device buffer in frames (output latency).
constexpr uint32_t kDeviceFrames = 1024;

// Gain factor of an attenuation in hundredths of a decibel (-10000 and below give 0).
float GainOfAttenuation(int32_t hundredthsOfDecibel);

struct LockedRegions {
  uint8_t* first = nullptr;
  uint32_t firstBytes = 0;
  uint8_t* second = nullptr;  // the part that wrapped to the buffer's start, or null
  uint32_t secondBytes = 0;
};

enum class EffectKind : uint8_t {
  Echo, Chorus, Compressor, Distortion, Flanger, Gargle, ParamEq, I3DL2Reverb
};

// Parameter records with the meanings, ranges and defaults of the standard buffer effects.
// Values outside a range are clamped to it.
struct EchoParameters {
  float wetDryMix = 50;   // 0..100 % wet
  float feedback = 50;    // 0..100 %
  float leftDelay = 500;  // 1..2000 ms
  float rightDelay = 500; // 1..2000 ms
  int32_t panDelay = 0;   // 1 swaps the channels on each repeat
};
enum class Waveform : int32_t { Triangle = 0, Sine = 1 };
// Phase between left and right modulation: 0..4 for -180, -90, 0, 90, 180 degrees.
struct ChorusParameters {
  float wetDryMix = 50;  // 0..100
  float depth = 10;      // 0..100 % of the delay swept
  float feedback = 25;   // -99..99 %
  float frequency = 1.1f;  // 0..10 Hz
  Waveform waveform = Waveform::Sine;
  float delay = 16;      // 0..20 ms
  int32_t phase = 3;
};
struct FlangerParameters {
  float wetDryMix = 50;
  float depth = 100;
  float feedback = -50;
  float frequency = 0.25f;
  Waveform waveform = Waveform::Sine;
  float delay = 2;  // 0..4 ms
  int32_t phase = 2;
};
struct CompressorParameters {
  float gain = 0;        // -60..60 dB after compression
  float attack = 10;     // 0.01..500 ms
  float release = 200;   // 50..3000 ms
  float threshold = -20; // -60..0 dB
  float ratio = 3;       // 1..100
  float predelay = 4;    // 0..4 ms of look-ahead
};
struct DistortionParameters {
  float gain = -18;                     // -60..0 dB
  float edge = 15;                      // 0..100 % of drive
  float postEqCenterFrequency = 2400;   // 100..8000 Hz
  float postEqBandwidth = 2400;         // 100..8000 Hz
  float preLowpassCutoff = 8000;        // 100..8000 Hz
};
enum class GargleShape : uint32_t { Triangle = 0, Square = 1 };
struct GargleParameters {
  uint32_t rateHz = 20;  // 1..1000
  GargleShape waveShape = GargleShape::Triangle;
};
struct ParamEqParameters {
  float center = 8000;   // 80..16000 Hz
  float bandwidth = 12;  // 1..36 semitones
  float gain = 0;        // -15..15 dB
};
struct I3DL2ReverbParameters {
  int32_t room = -1000;            // -10000..0 (hundredths of dB)
  int32_t roomHF = -100;           // -10000..0
  float roomRolloffFactor = 0;     // 0..10
  float decayTime = 1.49f;         // 0.1..20 s
  float decayHFRatio = 0.83f;      // 0.1..2
  int32_t reflections = -2602;     // -10000..1000
  float reflectionsDelay = 0.007f; // 0..0.3 s
  int32_t reverb = 200;            // -10000..2000
  float reverbDelay = 0.011f;      // 0..0.1 s
  float diffusion = 100;           // 0..100 %
  float density = 100;             // 0..100 %
  float hfReference = 5000;        // 20..20000 Hz
};
// The 30 environment presets, numbered as the standard list: 0 default, 1 generic, 2 padded
// cell, 3 room, 4 bathroom, 5 living room, 6 stone room, 7 auditorium, 8 concert hall,
// 9 cave, 10 arena, 11 hangar, 12 carpeted hallway, 13 hallway, 14 stone corridor, 15 alley,
// 16 forest, 17 city, 18 mountains, 19 quarry, 20 plain, 21 parking lot, 22 sewer pipe,
// 23 underwater, 24 small room, 25 medium room, 26 large room, 27 medium hall,
// 28 large hall, 29 plate. False for another number.
constexpr int kI3DL2PresetCount = 30;
bool I3DL2Preset(int preset, I3DL2ReverbParameters& out);

class SoundMixer;
struct Voice;

// One buffer. Made by SoundMixer::CreateBuffer; destroying it removes it from the mixer.
class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  uint32_t Size() const;
  const PcmFormat& Format() const;

  // Locks `bytes` bytes from `offset` (whole buffer when `entire`); the regions hold the
  // current contents and are written back by Unlock. False for an empty or too large range,
  // or while another lock is open.
  bool Lock(uint32_t offset, uint32_t bytes, LockedRegions& out, bool entire = false);
  void Unlock();

  // Starts playing from the current position (once, or wrapping at the end when looping).
  // A buffer played once stops at its end and its position returns to 0.
  void Play(bool looping);
  void Stop();  // keeps the position
  bool IsPlaying() const;
  bool IsLooping() const;
  // Play cursor: byte offset of the next frame heard; write cursor: first byte that is safe
  // to write, a device buffer ahead of the play cursor.
  void GetCurrentPosition(uint32_t* play, uint32_t* write) const;
  bool SetCurrentPosition(uint32_t byteOffset);  // false when past the end

  void SetVolume(int32_t hundredthsOfDecibel);  // clamped to -10000..0
  int32_t GetVolume() const;
  void SetPan(int32_t pan);  // clamped to -10000..10000; the far channel is attenuated
  int32_t GetPan() const;
  void SetFrequency(uint32_t hertz);  // 0 = the format's rate; else clamped to 100..200000
  uint32_t GetFrequency() const;      // the rate in use

  // Replaces the effect chain (empty clears it). Only for buffers made with effects allowed,
  // and only while stopped, as the standard effects require.
  bool SetEffects(std::span<const EffectKind> chain);
  size_t EffectCount() const;
  // Parameters of the effect at `index` of the chain; false when that effect is of another kind.
  bool SetEffectParameters(size_t index, const EchoParameters& p);
  bool SetEffectParameters(size_t index, const ChorusParameters& p);
  bool SetEffectParameters(size_t index, const CompressorParameters& p);
  bool SetEffectParameters(size_t index, const DistortionParameters& p);
  bool SetEffectParameters(size_t index, const FlangerParameters& p);
  bool SetEffectParameters(size_t index, const GargleParameters& p);
  bool SetEffectParameters(size_t index, const ParamEqParameters& p);
  bool SetEffectParameters(size_t index, const I3DL2ReverbParameters& p);
  bool SetReverbPreset(size_t index, int preset);
  bool SetReverbQuality(size_t index, int32_t quality);  // 0..3

 private:
  friend class SoundMixer;
  SoundBuffer(SoundMixer& mixer, std::unique_ptr<Voice> voice);
  template <class Effect, class Params>
  bool ConfigureEffect(size_t index, const Params& p);
  template <class Copy>
  void WithData(const Copy& copy);

  SoundMixer& mixer_;
  std::unique_ptr<Voice> voice_;
  std::vector<uint8_t> lockCopy_;  // contents handed out by Lock
  uint32_t lockOffset_ = 0;
  bool locked_ = false;
};

enum class DeviceMode {
  Sdl,     // an SDL audio device pulls the mix on its own thread
  Manual,  // no device: the caller pulls the mix with Mix (tests, benchmarks, offline use)
};

class SoundMixer {
 public:
  SoundMixer();
  ~SoundMixer();
  SoundMixer(const SoundMixer&) = delete;
  SoundMixer& operator=(const SoundMixer&) = delete;

  // Opens the output in `output` format (1 or 2 channels, 8 or 16 bits). False when the
  // format is refused or the device cannot be opened; true without change when already open.
  bool Open(const PcmFormat& output, DeviceMode mode = DeviceMode::Sdl);
  // Stops the device. Buffers stay valid but are no longer heard.
  void Close();
  bool IsOpen() const { return open_; }
  const PcmFormat& OutputFormat() const { return output_; }

  // A silent, stopped buffer of `bytes` bytes (whole frames). Null for a bad format or size.
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes,
                                            bool allowEffects);

  // Writes `bytes` bytes of mixed output in the output format. The device callback calls
  // this; in Manual mode the caller does.
  void Mix(uint8_t* out, uint32_t bytes);

 private:
  friend class SoundBuffer;
  void Detach(Voice* voice);
  void MixBlock(uint32_t frames);

  std::mutex lock_;
  std::vector<Voice*> voices_;  // every live buffer
  std::vector<float> mixed_;    // one block of stereo output, mixed
  std::vector<float> scratch_;  // one block of one voice
  PcmFormat output_;
  bool open_ = false;
  uint32_t device_ = 0;  // SDL device id in Sdl mode
};

// The engine's one mixer.
extern SoundMixer soundMixer;

}  // namespace platform
