#pragma once
// The eight buffer effects as stereo processors working in place on blocks of interleaved
// float frames at the output rate. Delay lines are allocated when an effect is made (on the
// main thread), never while processing.
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace platform {

class Effect {
 public:
  explicit Effect(EffectKind kind) : kind_(kind) {}
  virtual ~Effect() = default;
  EffectKind Kind() const { return kind_; }
  virtual void Process(float* stereo, uint32_t frames) = 0;

 private:
  EffectKind kind_;
};

std::unique_ptr<Effect> MakeEffect(EffectKind kind, float sampleRate);

// A stereo delay line of a fixed length, read at fractional delays.
class DelayLine {
 public:
  void Allocate(uint32_t frames);
  void Push(float left, float right);
  // The frame written `delay` frames before the last push (1 = the last one); linear
  // interpolation between frames; clamped to the line's length.
  float Read(int channel, float delay) const;

 private:
  std::vector<float> samples_;
  uint32_t length_ = 0;
  uint32_t head_ = 0;  // next frame written
};

// Second-order filter (direct form I) with the usual cookbook designs.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1[2] = {}, x2[2] = {}, y1[2] = {}, y2[2] = {};
  void Peaking(float rate, float center, float octaves, float gainDb);
  void BandPass(float rate, float center, float bandwidthHz);
  float Run(int channel, float x);
};

class EchoEffect final : public Effect {
 public:
  explicit EchoEffect(float rate);
  void Set(const EchoParameters& p);
  void Process(float* stereo, uint32_t frames) override;

 private:
  float rate_;
  EchoParameters p_;
  DelayLine line_;
};

// Chorus and flanger: a delay swept by a low-frequency oscillator, mixed with the dry sound.
class ModulatedDelayEffect final : public Effect {
 public:
  ModulatedDelayEffect(EffectKind kind, float rate);
  void Set(const ChorusParameters& p);
  void Set(const FlangerParameters& p);
  void Process(float* stereo, uint32_t frames) override;

 private:
  float rate_;
  float wet_ = 0.5f, depth_ = 0, feedback_ = 0, frequency_ = 1, delayMs_ = 1;
  float maxDelayMs_;
  Waveform waveform_ = Waveform::Sine;
  float phaseOffset_ = 0.25f;  // right channel's oscillator lead, in cycles
  double lfo_ = 0;             // left oscillator phase in cycles
  DelayLine line_;
};

class CompressorEffect final : public Effect {
 public:
  explicit CompressorEffect(float rate);
  void Set(const CompressorParameters& p);
  void Process(float* stereo, uint32_t frames) override;

 private:
  float rate_;
  CompressorParameters p_;
  float attackCoef_ = 0, releaseCoef_ = 0, makeup_ = 1;
  float envelope_ = 0;  // detected level, linear
  DelayLine line_;      // look-ahead
};

class DistortionEffect final : public Effect {
 public:
  explicit DistortionEffect(float rate);
  void Set(const DistortionParameters& p);
  void Process(float* stereo, uint32_t frames) override;

 private:
  float rate_;
  float gain_ = 1, drive_ = 1, lowpassCoef_ = 0;
  float lowpass_[2] = {};
  Biquad postEq_;
};

class GargleEffect final : public Effect {
 public:
  explicit GargleEffect(float rate);
  void Set(const GargleParameters& p);
  void Process(float* stereo, uint32_t frames) override;

 private:
  float rate_;
  GargleParameters p_;
  double phase_ = 0;
};

class ParamEqEffect final : public Effect {
 public:
  explicit ParamEqEffect(float rate);
  void Set(const ParamEqParameters& p);
  void Process(float* stereo, uint32_t frames) override;

 private:
  float rate_;
  Biquad filter_;
};

// Room reverb after the I3DL2 model: early reflections after a delay, then a diffuse tail
// (parallel damped combs into series all-passes) whose decay time and high-frequency ratio
// follow the parameters.
class ReverbEffect final : public Effect {
 public:
  explicit ReverbEffect(float rate);
  void Set(const I3DL2ReverbParameters& p);
  void SetQuality(int32_t quality) { quality_ = quality; }
  void Process(float* stereo, uint32_t frames) override;

 private:
  static constexpr int kCombs = 4;
  static constexpr int kAllPasses = 2;
  struct Comb {
    std::vector<float> line;
    uint32_t pos = 0;
    float feedback = 0, damp = 0, filtered = 0;
  };
  struct AllPass {
    std::vector<float> line;
    uint32_t pos = 0;
  };

  float rate_;
  int32_t quality_ = 2;
  float roomGain_ = 0, reflectionsGain_ = 0, reverbGain_ = 0, roomHFCoef_ = 0;
  float reflectionsDelay_ = 0, reverbDelay_ = 0, diffusion_ = 0.5f;
  float roomLowpass_[2] = {};
  DelayLine predelay_;
  Comb combs_[2][kCombs];
  AllPass allPasses_[2][kAllPasses];
};

}  // namespace platform
