// Delay lines, filters and the simpler effects: echo, chorus/flanger, compressor, distortion,
// gargle, parametric equaliser. The reverb lives in reverb.cpp.
#include "platform/audio/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Processes blocks of interleaved stereo floats in place, carrying history from one block to the
// next. MakeEffect picks the class for a kind; Set clamps a parameter record and stores it, or the
// gains and coefficients derived from it, and Process then applies them frame by frame. The
// constructors that use a DelayLine size it for the longest delay Set admits, so later parameter
// changes need no reallocation. Filter coefficients are shared by both channels, but each channel
// has its own history.
constexpr float kPi = std::numbers::pi_v<float>;

float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
// Amplitude ratio rather than power: 20 dB gives 10 and -20 dB gives 0.1.
float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Oscillator value in -1..1 at `phase` cycles.
float Oscillator(Waveform shape, double phase) {
  // floor keeps p in 0..1 for negative phases too, which a right channel lagging the left can
  // produce: -0.25 becomes 0.75. The triangle starts at -1 and peaks at half a cycle, while the
  // sine starts at 0.
  const double p = phase - std::floor(phase);
  if (shape == Waveform::Sine) return float(std::sin(2 * std::numbers::pi * p));
  return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

}  // namespace

void DelayLine::Allocate(uint32_t frames) {
  // Read clamps its delay to 1..length_ - 1, so a line shorter than two frames would invert that
  // range.
  length_ = std::max<uint32_t>(frames, 2);
  samples_.assign(size_t(length_) * 2, 0.0f);
  head_ = 0;
}

void DelayLine::Push(float left, float right) {
  samples_[2 * head_] = left;
  samples_[2 * head_ + 1] = right;
  head_ = head_ + 1 == length_ ? 0 : head_ + 1;
}

float DelayLine::Read(int channel, float delay) const {
  delay = Clamp(delay, 1.0f, float(length_ - 1));
  const uint32_t whole = uint32_t(delay);
  const float frac = delay - float(whole);
  auto at = [&](uint32_t back) {
    // head_ is the next slot to write, so one step back is the newest frame. Adding length_ first
    // keeps the unsigned subtraction from wrapping: with length_ 8 and head_ 2, back 3 gives index
    // 7.
    const uint32_t index = (head_ + length_ - back) % length_;
    return samples_[2 * index + channel];
  };
  const float a = at(whole);
  // A delay of 2.25 takes three quarters of frame 2 and one quarter of frame 3. At the upper clamp
  // frac is 0, so whole + 1 never reaches past the oldest frame.
  return frac == 0 ? a : a + (at(whole + 1) - a) * frac;
}

void Biquad::Peaking(float rate, float center, float octaves, float gainDb) {
  // Divided by 40, not 20, because a scales the numerator and divides in the denominator, making
  // the gain at the centre a squared. At 0 dB both halves are equal and the signal passes
  // unchanged.
  const float a = std::pow(10.0f, gainDb / 40.0f);
  // Keeping the centre below half the rate keeps sin(w) above zero; the next line divides by it.
  const float w = 2 * kPi * Clamp(center, 10.0f, rate * 0.45f) / rate;
  const float alpha = std::sin(w) * std::sinh(std::log(2.0f) / 2 * octaves * w / std::sin(w));
  const float a0 = 1 + alpha / a;
  b0 = (1 + alpha * a) / a0;
  b1 = -2 * std::cos(w) / a0;
  b2 = (1 - alpha * a) / a0;
  a1 = b1;
  a2 = (1 - alpha / a) / a0;
}

void Biquad::BandPass(float rate, float center, float bandwidthHz) {
  const float w = 2 * kPi * Clamp(center, 10.0f, rate * 0.45f) / rate;
  // A centre of 2400 Hz with a bandwidth of 2400 Hz gives q = 1; a narrower band raises q and
  // shrinks alpha.
  const float q = Clamp(center / std::max(bandwidthHz, 1.0f), 0.1f, 100.0f);
  const float alpha = std::sin(w) / (2 * q);
  const float a0 = 1 + alpha;
  // b0 and b2 cancel and b1 is 0, so a constant offset in the input is removed.
  b0 = alpha / a0;
  b1 = 0;
  b2 = -alpha / a0;
  a1 = -2 * std::cos(w) / a0;
  a2 = (1 - alpha) / a0;
}

float Biquad::Run(int c, float x) {
  const float y = b0 * x + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
  // The older sample has to move first, or x2 would receive the new input instead of the previous
  // one.
  x2[c] = x1[c];
  x1[c] = x;
  y2[c] = y1[c];
  y1[c] = y;
  return y;
}

// Echo: each channel repeats after its own delay; the feedback feeds the repeats back
// (into the other channel when the pan delay is on).
EchoEffect::EchoEffect(float rate) : Effect(EffectKind::Echo), rate_(rate) {
  // Room for the 2000 ms maximum, with spare frames because Read stops one short of the length.
  line_.Allocate(uint32_t(rate * 2.0f) + 2);
  Set(EchoParameters{});
}

void EchoEffect::Set(const EchoParameters& p) {
  p_.wetDryMix = Clamp(p.wetDryMix, 0, 100);
  p_.feedback = Clamp(p.feedback, 0, 100);
  p_.leftDelay = Clamp(p.leftDelay, 1, 2000);
  p_.rightDelay = Clamp(p.rightDelay, 1, 2000);
  p_.panDelay = p.panDelay ? 1 : 0;
}

void EchoEffect::Process(float* s, uint32_t frames) {
  const float wet = p_.wetDryMix / 100, feedback = p_.feedback / 100;
  const float dl = p_.leftDelay * rate_ / 1000, dr = p_.rightDelay * rate_ / 1000;
  for (uint32_t i = 0; i < frames; ++i) {
    float* f = s + 2 * i;
    // Read before Push, so a delay of d frames means d frames before the current one: 500 ms at
    // 44100 Hz is 22050.
    const float el = line_.Read(0, dl), er = line_.Read(1, dr);
    const float backL = p_.panDelay ? er : el, backR = p_.panDelay ? el : er;
    // The line stores the dry input plus the scaled repeat. With 50 % feedback an impulse comes
    // back at 1, 0.5, 0.25; at 100 % the repeats do not fade.
    line_.Push(f[0] + backL * feedback, f[1] + backR * feedback);
    f[0] = f[0] * (1 - wet) + el * wet;
    f[1] = f[1] * (1 - wet) + er * wet;
  }
}

ModulatedDelayEffect::ModulatedDelayEffect(EffectKind kind, float rate)
    : Effect(kind), rate_(rate), maxDelayMs_(kind == EffectKind::Chorus ? 20.0f : 4.0f) {
  // At full depth the sweep peaks at twice the centre delay, hence the factor 2; the extra frames
  // cover the + 1 in Process.
  line_.Allocate(uint32_t(rate * 2 * maxDelayMs_ / 1000) + 4);
  if (kind == EffectKind::Chorus) Set(ChorusParameters{});
  else Set(FlangerParameters{});
}

namespace {
// A template because the chorus and flanger records are unrelated types with the same field names;
// only the delay limit differs.
template <class P>
void ReadSweep(const P& p, float maxDelay, float& wet, float& depth, float& feedback,
               float& frequency, float& delay, Waveform& waveform, float& phaseOffset) {
  wet = Clamp(p.wetDryMix, 0, 100) / 100;
  depth = Clamp(p.depth, 0, 100) / 100;
  feedback = Clamp(p.feedback, -99, 99) / 100;
  frequency = Clamp(p.frequency, 0, 10);
  delay = Clamp(p.delay, 0, maxDelay);
  waveform = p.waveform == Waveform::Triangle ? Waveform::Triangle : Waveform::Sine;
  // Phase 3 becomes 0.25 cycles, so the right channel leads by 90 degrees; phase 2 keeps both in
  // step.
  phaseOffset = float(std::clamp(p.phase, 0, 4) - 2) * 0.25f;  // -180..180 degrees
}
}  // namespace

void ModulatedDelayEffect::Set(const ChorusParameters& p) {
  ReadSweep(p, maxDelayMs_, wet_, depth_, feedback_, frequency_, delayMs_, waveform_, phaseOffset_);
}
void ModulatedDelayEffect::Set(const FlangerParameters& p) {
  ReadSweep(p, maxDelayMs_, wet_, depth_, feedback_, frequency_, delayMs_, waveform_, phaseOffset_);
}

void ModulatedDelayEffect::Process(float* s, uint32_t frames) {
  // The delay sweeps between delay * (1 - depth) and delay * (1 + depth).
  const float centre = std::max(delayMs_ * rate_ / 1000, 1.0f);
  const double step = frequency_ / rate_;
  for (uint32_t i = 0; i < frames; ++i) {
    float* f = s + 2 * i;
    const float dl = centre * (1 + depth_ * Oscillator(waveform_, lfo_));
    const float dr = centre * (1 + depth_ * Oscillator(waveform_, lfo_ + phaseOffset_));
    // At full depth the swept delay can fall to 0, but before the push the nearest readable frame
    // is 1 back, hence the + 1.
    const float l = line_.Read(0, dl + 1), r = line_.Read(1, dr + 1);
    line_.Push(f[0] + l * feedback_, f[1] + r * feedback_);
    f[0] = f[0] * (1 - wet_) + l * wet_;
    f[1] = f[1] * (1 - wet_) + r * wet_;
    lfo_ += step;
    if (lfo_ >= 1) lfo_ -= 1;
  }
}

// Compressor: a peak follower with attack and release drives the gain reduction above the
// threshold; the signal is delayed by the pre-delay so that the reduction can act ahead.
CompressorEffect::CompressorEffect(float rate) : Effect(EffectKind::Compressor), rate_(rate) {
  line_.Allocate(uint32_t(rate * 0.004f) + 4);
  Set(CompressorParameters{});
}

void CompressorEffect::Set(const CompressorParameters& p) {
  p_.gain = Clamp(p.gain, -60, 60);
  p_.attack = Clamp(p.attack, 0.01f, 500);
  p_.release = Clamp(p.release, 50, 3000);
  p_.threshold = Clamp(p.threshold, -60, 0);
  p_.ratio = Clamp(p.ratio, 1, 100);
  p_.predelay = Clamp(p.predelay, 0, 4);
  // Time constants in milliseconds: after one attack time, the gap between envelope and level has
  // shrunk to about 37 %.
  attackCoef_ = std::exp(-1000.0f / (p_.attack * rate_));
  releaseCoef_ = std::exp(-1000.0f / (p_.release * rate_));
  makeup_ = DbToGain(p_.gain);
}

void CompressorEffect::Process(float* s, uint32_t frames) {
  const float delay = p_.predelay * rate_ / 1000 + 1;
  for (uint32_t i = 0; i < frames; ++i) {
    float* f = s + 2 * i;
    // The louder channel sets one gain for both, so compression does not shift the stereo balance.
    const float level = std::max(std::fabs(f[0]), std::fabs(f[1]));
    const float coef = level > envelope_ ? attackCoef_ : releaseCoef_;
    envelope_ = level + coef * (envelope_ - level);
    float gain = makeup_;
    // The floor keeps log10 away from zero during silence; it reads as -180 dB, below any
    // threshold Set allows.
    const float levelDb = 20 * std::log10(std::max(envelope_, 1e-9f));
    // With threshold -20, ratio 3 and a level of -8 dB, the change is -12 * 2/3 = -8 dB, leaving
    // -16 dB: a third of the 12 dB excess remains.
    if (levelDb > p_.threshold)
      gain *= DbToGain((p_.threshold - levelDb) * (1 - 1 / p_.ratio));
    // Pushed before reading, so delay 1 is the current frame and a predelay of 0 adds no latency.
    line_.Push(f[0], f[1]);
    f[0] = line_.Read(0, delay) * gain;
    f[1] = line_.Read(1, delay) * gain;
  }
}

// Distortion: low-pass before a soft clipper whose drive grows with the edge, then a band-pass
// around the post-equaliser centre and the output gain.
DistortionEffect::DistortionEffect(float rate) : Effect(EffectKind::Distortion), rate_(rate) {
  Set(DistortionParameters{});
}

void DistortionEffect::Set(const DistortionParameters& p) {
  gain_ = DbToGain(Clamp(p.gain, -60, 0));
  // Edge 0..100 maps to a drive of 1..51; the default 15 gives 8.5.
  drive_ = 1 + Clamp(p.edge, 0, 100) * 0.5f;
  const float cutoff = Clamp(p.preLowpassCutoff, 100, 8000);
  lowpassCoef_ = std::exp(-2 * kPi * cutoff / rate_);
  postEq_.BandPass(rate_, Clamp(p.postEqCenterFrequency, 100, 8000),
                   Clamp(p.postEqBandwidth, 100, 8000));
}

void DistortionEffect::Process(float* s, uint32_t frames) {
  // Scales the clipper so that an input of 1 still comes out as 1 at any drive.
  const float norm = 1 / std::tanh(drive_);
  for (uint32_t i = 0; i < frames * 2; ++i) {
    const int c = int(i & 1);
    // One-pole low-pass: the coefficient is the share of the old value kept, so a higher cutoff
    // follows the input more closely.
    lowpass_[c] = s[i] + lowpassCoef_ * (lowpass_[c] - s[i]);
    const float shaped = std::tanh(lowpass_[c] * drive_) * norm;
    // The band-pass has unity gain at its centre; keep some of the full band so that the
    // effect is a coloured distortion rather than a thin band.
    s[i] = (postEq_.Run(c, shaped) * 0.7f + shaped * 0.3f) * gain_;
  }
}

// Gargle: amplitude modulation by a triangle or square wave at the rate.
GargleEffect::GargleEffect(float rate) : Effect(EffectKind::Gargle), rate_(rate) {}

void GargleEffect::Set(const GargleParameters& p) {
  p_.rateHz = std::clamp<uint32_t>(p.rateHz, 1, 1000);
  p_.waveShape = p.waveShape == GargleShape::Square ? GargleShape::Square : GargleShape::Triangle;
}

void GargleEffect::Process(float* s, uint32_t frames) {
  const double step = p_.rateHz / double(rate_);
  for (uint32_t i = 0; i < frames; ++i) {
    // The multiplier stays in 0..1, unlike Oscillator's -1..1, so the signal fades without
    // flipping sign.
    const float m = p_.waveShape == GargleShape::Square
                        ? (phase_ < 0.5 ? 1.0f : 0.0f)
                        : float(phase_ < 0.5 ? 2 * phase_ : 2 - 2 * phase_);
    s[2 * i] *= m;
    s[2 * i + 1] *= m;
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
  }
}

ParamEqEffect::ParamEqEffect(float rate) : Effect(EffectKind::ParamEq), rate_(rate) {
  Set(ParamEqParameters{});
}

void ParamEqEffect::Set(const ParamEqParameters& p) {
  // Peaking takes octaves, so semitones are divided by 12: the default 12 is one octave.
  filter_.Peaking(rate_, Clamp(p.center, 80, 16000), Clamp(p.bandwidth, 1, 36) / 12,
                  Clamp(p.gain, -15, 15));
}

void ParamEqEffect::Process(float* s, uint32_t frames) {
  for (uint32_t i = 0; i < frames * 2; ++i) s[i] = filter_.Run(int(i & 1), s[i]);
}

std::unique_ptr<Effect> MakeEffect(EffectKind kind, float rate) {
  switch (kind) {
    case EffectKind::Echo: return std::make_unique<EchoEffect>(rate);
    case EffectKind::Chorus:
    // One class serves both; the kind selects its delay limit and its defaults.
    case EffectKind::Flanger: return std::make_unique<ModulatedDelayEffect>(kind, rate);
    case EffectKind::Compressor: return std::make_unique<CompressorEffect>(rate);
    case EffectKind::Distortion: return std::make_unique<DistortionEffect>(rate);
    case EffectKind::Gargle: return std::make_unique<GargleEffect>(rate);
    case EffectKind::ParamEq: return std::make_unique<ParamEqEffect>(rate);
    case EffectKind::I3DL2Reverb: return std::make_unique<ReverbEffect>(rate);
  }
  return nullptr;
}

}  // namespace platform
