// The demo's opening movie as a player meets it: started from the title, its sky goes from
// night to day on the screen (pictures saved while it plays), its four rising notes reach the
// sound output (the SDL disk driver) in order, and when it has ended the scene shows through
// where it was and a click reads on to the next message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"

namespace {

namespace fs = std::filesystem;

// Where the movie is looked at: above the characters and the message window.
constexpr int kLookX = 960, kLookY = 100;

// The four skies of the movie's seconds, each between the two colours of its gradient
// (0xRRGGBB, as tools/make-demo draws them).
struct Sky {
  uint32_t from, to;
};
constexpr Sky kSkies[] = {{0x0a4048, 0x10585c}, {0x502050, 0x703060}, {0xb05020, 0xd07030}, {0x3070b0, 0x4088c8}};

int Channel(uint32_t colour, int shift) { return int((colour >> shift) & 255); }

// The sky a pixel shows (within the colour conversions' rounding), or -1.
int SkyOf(int red, int green, int blue) {
  constexpr int kTolerance = 20;
  for (int k = 0; k < 4; ++k) {
    bool inside = true;
    const int channels[] = {red, green, blue};
    for (int c = 0; c < 3; ++c) {
      const int a = Channel(kSkies[k].from, 16 - 8 * c), b = Channel(kSkies[k].to, 16 - 8 * c);
      inside = inside && channels[c] >= std::min(a, b) - kTolerance && channels[c] <= std::max(a, b) + kTolerance;
    }
    if (inside) return k;
  }
  return -1;
}

int SkyInPicture(const std::string& path) {
  const platform::DecodedPicture picture = e2e::ReadPicture(path);
  if (picture.width < 1280 || picture.height < 720) return -2;
  const uint8_t* p = &picture.pixels[(size_t(kLookY) * size_t(picture.width) + kLookX) * 4];
  return SkyOf(p[2], p[1], p[0]);
}

// The notes of the movie's seconds, in hertz.
constexpr double kNotes[] = {261.63, 329.63, 392.0, 523.25};

// The note a tenth of a second of the output's left channel (44100 Hz stereo 16-bit) holds:
// the one that carries most of its energy (Goertzel's measure at each note's frequency, 1 for
// a pure tone), when that is over half; -1 for silence, a change of note or anything else.
int NoteAt(const std::string& mix, size_t from) {
  constexpr size_t kSamples = 4410;
  if (from + kSamples * 4 > mix.size()) return -1;
  std::vector<double> samples(kSamples);
  double energy = 0;
  for (size_t i = 0; i < kSamples; ++i) {
    const size_t at = from + i * 4;
    samples[i] = int16_t(uint16_t(uint8_t(mix[at]) | uint8_t(mix[at + 1]) << 8));
    energy += samples[i] * samples[i];
  }
  if (std::sqrt(energy / kSamples) < 200) return -1;
  int best = -1;
  double bestShare = 0.5;
  for (int k = 0; k < 4; ++k) {
    const double coefficient = 2 * std::cos(2 * std::numbers::pi * kNotes[k] / 44100);
    double previous = 0, beforePrevious = 0;
    for (double x : samples) {
      const double current = x + coefficient * previous - beforePrevious;
      beforePrevious = previous;
      previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    const double share = 2 * power / (double(kSamples) * energy);
    if (share > bestShare) {
      bestShare = share;
      best = k;
    }
  }
  return best;
}

// The values in the order they first came, each change kept once; -1 and below left out.
std::vector<int> Changes(const std::vector<int>& values) {
  std::vector<int> changes;
  for (int v : values)
    if (v >= 0 && (changes.empty() || changes.back() != v)) changes.push_back(v);
  return changes;
}

std::string Text(const std::vector<int>& values) {
  std::string text;
  for (int v : values) text += std::to_string(v) + " ";
  return text;
}

TEST(OpeningMovie, ItsSkiesAndNotesComeInOrderAndTheGameGoesOnAfterIt) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  // The movie's sound alone in the output: the music, effects and ambient loops are taken away.
  for (const char* folder : {"bgm", "voice"}) fs::remove_all(game.File(folder));

  std::vector<std::string> automation = e2e::ToThePlayScreen();
  std::vector<std::string> playing;
  // A picture saved holds up its frame (the file is written on the main thread): a few, far
  // enough apart for the movie's sound to be fed between them.
  for (int i = 0; i < 14; ++i) {
    playing.push_back(game.File("movie" + std::to_string(i) + ".png"));
    automation.insert(automation.end(), {"shot " + playing.back(), "wait 450"});
  }
  const std::string after = game.File("after.png"), next = game.File("next.png");
  automation.insert(automation.end(), {"wait 1000", "shot " + after, "wait 300", "click 640 400", "wait 1500",
                                       "shot " + next, "wait 300", "close"});
  const std::string output = game.File("out.raw");
  const pid_t engine = game.Start({}, automation, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
  ASSERT_TRUE(game.WaitForTraceLine("movie playing"));
  // The disk driver writes the mix as it is played: the movie's sound comes after this point.
  const size_t start = fs::exists(output) ? fs::file_size(output) & ~size_t{3} : 0;
  e2e::EngineResult result = game.Wait(engine, "trace.txt", 100);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;

  std::vector<int> skies;
  for (const std::string& shot : playing) skies.push_back(SkyInPicture(shot));
  SCOPED_TRACE("skies seen: " + Text(skies));
  const std::vector<int> skyChanges = Changes(skies);
  EXPECT_GE(skyChanges.size(), 3u) << "most of the movie's seconds were seen";
  for (size_t i = 1; i < skyChanges.size(); ++i) EXPECT_GT(skyChanges[i], skyChanges[i - 1]) << "night to day";

  const std::string mix = testsupport::TempDir::Read(output);
  std::vector<int> notes;
  for (size_t at = start; at + 44100 * 4 / 10 <= mix.size() && at < start + 6 * 44100 * 4; at += 44100 * 4 / 10)
    notes.push_back(NoteAt(mix, at));
  SCOPED_TRACE("notes heard: " + Text(notes));
  // On a machine too busy to decode in time, sound that comes later than the movie's clock is
  // cut (the pictures keep their time): some notes may be missing, never out of order.
  const std::vector<int> noteChanges = Changes(notes);
  EXPECT_GE(noteChanges.size(), 2u) << "the movie's notes were heard";
  for (size_t i = 1; i < noteChanges.size(); ++i) EXPECT_GT(noteChanges[i], noteChanges[i - 1]) << "C, E, G, C rising";

  EXPECT_EQ(SkyInPicture(after), -1) << "the movie has gone: the scene shows where it was";
  EXPECT_GT(e2e::LitTextPixels(after), 500) << "the first message is on screen";
  EXPECT_GT(e2e::Differences(after, next, 150, 562, 1120, 700), 500) << "a click read on to the next message";
}

}  // namespace
