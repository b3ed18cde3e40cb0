// miravell-demo-sound: synthesises the demo game's music, effects and ambient loops and
// writes them as eog files (Ogg Vorbis behind the engine's header) into GAMEDIR/bgm and
// GAMEDIR/voice. Files already present are kept, so a second make is quick.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SoundEncode.h"

namespace {

constexpr uint32_t kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Voice = std::function<double(double)>;  // time in seconds -> sample in -1..1

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A soft tone: a sine with two quieter harmonics under an attack and release envelope.
double Pad(double hz, double t, double length) {
  if (t < 0 || t >= length) return 0;
  const double envelope = std::min({1.0, t / 0.15, (length - t) / 0.4});
  return envelope * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t) + 0.1 * std::sin(6 * kPi * hz * t));
}

// A plucked note: a quickly decaying tone.
double Pluck(double hz, double t) {
  if (t < 0) return 0;
  return std::exp(-4.0 * t) * (std::sin(2 * kPi * hz * t) + 0.5 * std::sin(4 * kPi * hz * t));
}

std::vector<int16_t> Render(double seconds, const Voice& left, const Voice& right) {
  const size_t frames = size_t(seconds * kRate);
  std::vector<int16_t> out(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / kRate;
    out[2 * i] = int16_t(std::lround(std::clamp(left(t), -1.0, 1.0) * 30000));
    out[2 * i + 1] = int16_t(std::lround(std::clamp(right(t), -1.0, 1.0) * 30000));
  }
  return out;
}

// Track 1: four slow chords of two seconds, looping whole.
std::vector<int16_t> CalmTrack() {
  static const int kChords[4][3] = {{-9, -5, -2}, {-4, 0, 3}, {-7, -3, 0}, {-5, -1, 2}};
  auto voice = [](double t) {
    const int chord = int(t / 2.0) % 4;
    const double at = std::fmod(t, 2.0);
    double v = 0;
    for (int k = 0; k < 3; ++k) v += Pad(Note(kChords[chord][k]), at, 2.0);
    return 0.22 * v;
  };
  return Render(8.0, voice, voice);
}

// Track 2: a plucked arpeggio over a low drone.
std::vector<int16_t> BrightTrack() {
  static const int kSteps[8] = {0, 4, 7, 12, 9, 7, 4, 2};
  auto notes = [](double t, double pan) {
    const double step = 0.25;
    const int n = int(t / step);
    const double at = t - n * step;
    return 0.3 * Pluck(Note(kSteps[n % 8] - 12), at) * pan + 0.12 * std::sin(2 * kPi * Note(-33) * t);
  };
  return Render(8.0, [&](double t) { return notes(t, 1.0); }, [&](double t) { return notes(t, 0.7); });
}

// A door chime: two bell tones, the second a fourth below.
std::vector<int16_t> Chime() {
  auto bell = [](double t) {
    return 0.45 * (Pluck(Note(7), t) + 0.4 * std::sin(2 * kPi * Note(19) * t) * std::exp(-6 * t) +
                   Pluck(Note(2), t - 0.35));
  };
  return Render(1.5, bell, bell);
}

// Band-limited noise from a seed: each call gives the next value of a one-pole low-pass of
// white noise (higher `smoothing` keeps more of the high end).
struct Noise {
  uint32_t seed;
  double smoothing;
  double low = 0;
  double Next() {
    seed = seed * 1664525u + 1013904223u;
    const double white = double(seed >> 8) / double(1u << 24) * 2 - 1;
    low += smoothing * (white - low);
    return low;
  }
};

// Rain: low-passed noise with a slow swell; a loop of four seconds whose ends meet.
std::vector<int16_t> Rain() {
  std::vector<int16_t> out;
  Noise rain{12345, 0.2};
  const size_t frames = 4 * kRate;
  out.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const double swell = 0.75 + 0.25 * std::sin(2 * kPi * double(i) / double(frames));
    const int16_t v = int16_t(std::lround(rain.Next() * swell * 20000));
    out[2 * i] = v;
    out[2 * i + 1] = v;
  }
  return out;
}

bool WriteEog(const std::filesystem::path& path, const std::vector<int16_t>& samples) {
  if (std::filesystem::exists(path)) return true;
  std::filesystem::create_directories(path.parent_path());
  const std::string eog = soundencode::Eog(soundencode::Ogg(samples, 2, kRate), uint32_t(samples.size() * 2));
  std::ofstream out(path, std::ios::binary);
  out.write(eog.data(), std::streamsize(eog.size()));
  return bool(out);
}

// The sound settings screen's effect sample: a short rising two-note blip.
std::vector<int16_t> Blip() {
  auto blip = [](double t) { return 0.5 * (Pluck(Note(14), t) + Pluck(Note(21), t - 0.09)) * (t < 0.6 ? 1.0 : 0.0); };
  return Render(0.6, blip, blip);
}

// Wind: darker noise whose loudness rises and falls twice a loop of six seconds.
std::vector<int16_t> Wind() {
  Noise left{777, 0.05}, right{4242, 0.05};
  const double length = 6.0;
  auto gust = [&](double t) { return 2.2 * (0.55 + 0.45 * std::sin(2 * kPi * 2 * t / length)); };
  return Render(length, [&](double t) { return gust(t) * left.Next(); }, [&](double t) { return gust(t) * right.Next(); });
}

// A stream: bright noise with quick random bubbles of pitch over it; a loop of four seconds.
std::vector<int16_t> Stream() {
  Noise water{9001, 0.5};
  auto flow = [&](double t) {
    const double bubble = std::sin(2 * kPi * (600 + 300 * std::sin(2 * kPi * 3 * t)) * t) * std::exp(-30 * std::fmod(t, 0.25));
    return 0.25 * water.Next() + 0.12 * bubble;
  };
  return Render(4.0, flow, flow);
}

// Crickets: a high chirp in short pulses, three pulses twice a second.
std::vector<int16_t> Crickets() {
  auto chirp = [](double t) {
    const double inSecond = std::fmod(t, 0.5);
    const double pulse = inSecond < 0.18 ? std::max(0.0, std::sin(kPi * std::fmod(inSecond, 0.06) / 0.06)) : 0.0;
    return 0.3 * pulse * std::sin(2 * kPi * 4200 * t);
  };
  return Render(2.0, chirp, [&](double t) { return 0.8 * chirp(t + 0.03); });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: miravell-demo-sound GAMEDIR   write the demo's music and sounds into GAMEDIR\n", stderr);
    return 1;
  }
  const std::filesystem::path game = argv[1];
  const struct {
    const char* path;
    std::vector<int16_t> (*make)();
  } kSounds[] = {
      {"bgm/01.eog", CalmTrack}, {"bgm/02.eog", BrightTrack}, {"voice/se_chime.eog", Chime}, {"voice/amb_rain.eog", Rain},
      // The samples of the sound settings screen's effect and ambient rows.
      {"voice/wse00034.eog", Blip}, {"voice/bap20.eog", Wind}, {"voice/wlp00009.eog", Stream},
      {"voice/wlp00002.eog", Crickets},
  };
  for (const auto& sound : kSounds) {
    if (std::filesystem::exists(game / sound.path)) continue;
    if (!WriteEog(game / sound.path, sound.make())) {
      std::fprintf(stderr, "miravell-demo-sound: cannot write %s\n", (game / sound.path).c_str());
      return 1;
    }
  }
  return 0;
}
