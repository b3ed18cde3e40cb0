// The config and sound settings screens in the demo game, driven like a player drives them:
// the config's text speed, window opacity and font face show on the play screen (read from
// saved pictures of the message window); the settings file is written by Back and not on the
// way to the sound settings; muting the music sample silences the sound output (the SDL disk
// driver's file) and unmuting brings it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"
#include "platform/files.h"
#include "shell/MOSysConfig.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

// A run goes through the logo, the title and a settings screen before what it checks: on a
// busy machine it may take longer than the usual minute.
constexpr int kRunLimit = 150;

// The demo's settings with the opening movie off, so that the first message comes at once.
void WriteSettingsWithoutMovies(const e2e::GameFolder& game) {
  MOSysConfig settings;
  settings.Initialize();
  settings.SetFolder(platform::EnginePath(game.Path()) + "\\");
  settings.Record().SetMoviesOn(0);
  ASSERT_TRUE(settings.SaveSystemData());
}

SettingsRecord ReadSettings(const e2e::GameFolder& game) {
  MOSysConfig settings;
  settings.SetFolder(platform::EnginePath(game.Path()) + "\\");
  EXPECT_TRUE(settings.LoadSystemData()) << "the settings file is there";
  return settings.Record();
}

// From the title into the config screen (C), the changes, Back (Escape), and a new game.
std::vector<std::string> ThroughTheConfigScreen(const std::vector<std::string>& changes) {
  std::vector<std::string> lines = e2e::ToTheTitle();
  lines.insert(lines.end(), {"key 67", "wait 2500"});
  lines.insert(lines.end(), changes.begin(), changes.end());
  lines.insert(lines.end(), {"key 27", "wait 2500", "move 250 40", "wait 100", "click 250 40"});
  return lines;
}

// Press and let go of the left button over a control, the cursor brought there first.
std::vector<std::string> ClickOn(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y), "wait 150",
          "click " + std::to_string(x) + " " + std::to_string(y), "wait 300"};
}

struct MessageShots {
  // Every 200 ms from the start of the game for 6.4 s: the scene's opening comes first, and a
  // busy machine starts the message later.
  std::vector<std::string> writing;
  std::string whole;                 // once the message has long been written
};

// Starts the demo with the lines, then pictures of its first message.
pid_t StartToTheFirstMessage(e2e::GameFolder& game, const std::string& tag, std::vector<std::string> lines,
                             MessageShots* shots) {
  lines.push_back("wait 300");
  for (int i = 0; i < 32; ++i) {
    shots->writing.push_back(game.File(tag + "writing" + std::to_string(i) + ".png"));
    lines.insert(lines.end(), {"shot " + shots->writing.back(), "wait 200"});
  }
  shots->whole = game.File(tag + "whole.png");
  lines.insert(lines.end(), {"wait 1500", "shot " + shots->whole, "wait 300", "close"});
  return game.Start({}, lines);
}

// The game played twice, one run after the other: as made, and with the config changes.
struct BeforeAndAfter {
  e2e::GameFolder game;
  MessageShots beforeShots, afterShots;

  void Run(const std::vector<std::string>& changes) {
    ASSERT_TRUE(e2e::MakeDemo(game));
    WriteSettingsWithoutMovies(game);
    // Nor the opening movie behind the first message: its picture at the moment of a shot
    // depends on the machine's speed, and the pictures of the two runs are compared.
    std::filesystem::remove(game.File("movie/op.mpg"));
    for (auto [shots, lines] : {std::pair{&beforeShots, ThroughTheConfigScreen({})},
                                std::pair{&afterShots, ThroughTheConfigScreen(changes)}}) {
      const std::string tag = shots == &beforeShots ? "before-" : "after-";
      e2e::EngineResult result = game.Wait(StartToTheFirstMessage(game, tag, lines, shots), "trace.txt", kRunLimit);
      EXPECT_EQ(result.exitCode, 0) << result.standardError;
    }
  }
};

// Seconds from the first picture with letters to the first with (nearly) all of them, by the
// times the pictures were saved; -1 when the pictures never show both. A picture is saved when
// the frame is presented, so a busy machine stretches the gaps between pictures but not the
// times themselves: the result lies within one gap of how long the writing took.
double WritingSeconds(const MessageShots& shots) {
  const int whole = e2e::LitTextPixels(shots.whole);
  std::optional<std::filesystem::file_time_type> started;
  for (const std::string& shot : shots.writing) {
    const int lit = e2e::LitTextPixels(shot);
    const auto saved = std::filesystem::last_write_time(shot);
    if (lit > 0 && !started) started = saved;
    if (started && lit >= whole * 9 / 10) return std::chrono::duration<double>(saved - *started).count();
  }
  return -1;
}

TEST(ConfigScreen, TextSpeedFontFaceAndWindowOpacityShowInTheMessageWindow) {
  // The text speed knob dragged past the left end of its track (200, the slowest); the third
  // face of the list ("ＭＳ 明朝": the list starts at the settings' face, "ＭＳ ゴシック"); the
  // opacity knob past the right end of its track (255 from 204: the panel no longer lets the
  // scene through).
  std::vector<std::string> changes;
  for (const auto& [x, y] : {std::pair{70, 530}, std::pair{800, 182 + 2 * 30 + 14}, std::pair{1236, 615}})
    for (const std::string& line : ClickOn(x, y)) changes.push_back(line);
  BeforeAndAfter runs;
  runs.Run(changes);
  const MessageShots& before = runs.beforeShots;
  const MessageShots& after = runs.afterShots;

  const SettingsRecord settings = ReadSettings(runs.game);
  EXPECT_EQ(settings.TextSpeed(), 200);
  EXPECT_EQ(settings.FontFace(), testsupport::Sjis("ＭＳ 明朝"));
  EXPECT_EQ(settings.WindowOpacity(), 255);

  const int litBefore = e2e::LitTextPixels(before.whole), litAfter = e2e::LitTextPixels(after.whole);
  ASSERT_GT(litBefore, 500) << "the first message is on screen";
  ASSERT_GT(litAfter, 500);
  // At the default speed (a letter every 25 ms) the message is written in about half a
  // second; at 200 a letter comes every 195 ms, about 2.5 s for the message.
  const double writingBefore = WritingSeconds(before), writingAfter = WritingSeconds(after);
  EXPECT_GE(writingBefore, 0) << "the pictures show the message being written";
  EXPECT_LT(writingBefore, 1.1);
  EXPECT_GT(writingAfter, 1.6) << "written slowly at the slowest speed";

  // The same words in another face light other pixels: most lit pixels of either picture are
  // lit in only one of them (the same face lights the same ones, whatever the panel's opacity
  // under the white letters).
  const std::vector<bool> maskBefore = e2e::LitTextMask(before.whole), maskAfter = e2e::LitTextMask(after.whole);
  ASSERT_EQ(maskBefore.size(), maskAfter.size());
  int either = 0, one = 0;
  for (size_t i = 0; i < maskBefore.size(); ++i) {
    either += maskBefore[i] || maskAfter[i];
    one += maskBefore[i] != maskAfter[i];
  }
  EXPECT_GT(one, either / 2) << "lit before " << litBefore << ", after " << litAfter << ", in one of them " << one
                             << " of " << either;

  // The window's left end (no letters there) changes; the sky above it stays.
  const int windowArea = (110 - 20) * (690 - 560);
  EXPECT_GT(e2e::Differences(before.whole, after.whole, 20, 560, 110, 690), windowArea / 2);
  EXPECT_EQ(e2e::Differences(before.whole, after.whole, 20, 40, 300, 200), 0);
}

// Polls the trace until it holds `count` copies of the line (at most two minutes).
bool WaitForTraceLines(const e2e::GameFolder& game, const std::string& line, int count) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::chrono::steady_clock::now() < deadline) {
    std::string trace = game.Read("trace.txt");
    int found = 0;
    for (size_t at = trace.find(line + "\n"); at != std::string::npos; at = trace.find(line + "\n", at + 1))
      if (at == 0 || trace[at - 1] == '\n') ++found;
    if (found >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(ConfigScreen, TheSettingsFileIsWrittenByBackNotOnTheWayToTheSoundSettings) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  const std::string file = game.File("orvo_system.dat");
  std::filesystem::remove(file);
  // Title, config (C), the text speed to 200, the sound settings (V), a key there, back to
  // the config (C), a key there, Back (Escape) to the title, a key there.
  std::vector<std::string> lines = e2e::ToTheTitle();
  lines.insert(lines.end(), {"key 67", "wait 2500"});
  for (const std::string& line : ClickOn(70, 530)) lines.push_back(line);
  lines.insert(lines.end(), {"key 86", "wait 2500", "key 40", "wait 1500", "key 67", "wait 2500", "key 40",
                             "wait 1500", "key 27", "wait 2500", "key 40", "wait 1500", "close"});
  const pid_t engine = game.Start({}, lines);
  ASSERT_TRUE(WaitForTraceLines(game, "input 19 40", 1)) << "the sound settings screen took a key";
  EXPECT_FALSE(std::filesystem::exists(file)) << "not written on the way to the sound settings";
  ASSERT_TRUE(WaitForTraceLines(game, "input 15 40", 1)) << "the config screen took a key again";
  EXPECT_FALSE(std::filesystem::exists(file)) << "nor on the way back";
  ASSERT_TRUE(WaitForTraceLines(game, "input 2 40", 1)) << "Back led to the title";
  ASSERT_TRUE(std::filesystem::exists(file)) << "Back wrote it";
  EXPECT_EQ(ReadSettings(game).TextSpeed(), 200);
  e2e::EngineResult result = game.Wait(engine, "trace.txt", kRunLimit);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
}

// Root mean square of the 16-bit samples between two byte offsets of the output.
double Loudness(const std::string& output, size_t from, size_t to) {
  from &= ~size_t{3};
  to = std::min(to, output.size()) & ~size_t{3};
  if (to <= from) return -1;
  double sum = 0;
  size_t count = 0;
  for (size_t at = from; at + 1 < to; at += 2) {
    const int16_t sample = static_cast<int16_t>(uint8_t(output[at]) | uint8_t(output[at + 1]) << 8);
    sum += double(sample) * sample;
    ++count;
  }
  return std::sqrt(sum / double(count));
}

TEST(SoundSettingsScreen, MutingTheMusicSilencesItsSampleAndUnmutingBringsItBack) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  const std::string output = game.File("out.raw");
  // Title, sound settings (V); the keys: down to the master's mute toggle, its slider, the
  // music's mute toggle, left to the music's sample button, Enter (the sample plays), right
  // back to the mute toggle, Enter (muted), Enter (unmuted).
  std::vector<std::string> lines = e2e::ToTheTitle();
  lines.insert(lines.end(), {"key 86", "wait 3000", "key 40", "wait 150", "key 40", "wait 150", "key 40", "wait 150",
                             "key 37", "wait 150", "key 13", "wait 3000", "key 39", "wait 150", "key 13", "wait 3000",
                             "key 13", "wait 3000", "close"});
  const pid_t engine = game.Start({}, lines,
                                  {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + output});
  // Where the output stood at each press: the disk driver writes the mix as it is played.
  std::vector<size_t> marks;
  for (int press = 1; press <= 3; ++press) {
    ASSERT_TRUE(WaitForTraceLines(game, "input 19 13", press)) << "press " << press;
    marks.push_back(std::filesystem::file_size(output));
  }
  e2e::EngineResult result = game.Wait(engine, "trace.txt", kRunLimit);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  const std::string mix = testsupport::TempDir::Read(output);
  // A mark is read after the press shows in the trace, so it may stand a little past the
  // press; each window leaves half a second at both ends.
  const size_t second = 44100 * 4, settle = second / 2;
  const double playing = Loudness(mix, marks[0] + settle, marks[1] - settle);
  const double muted = Loudness(mix, marks[1] + settle, marks[2] - settle);
  const double back = Loudness(mix, marks[2] + settle, marks[2] + 2 * second);
  std::string inputs;
  for (const std::string& line : e2e::LinesStartingWith(result.trace, "input ")) inputs += line + "\n";
  SCOPED_TRACE(inputs);
  EXPECT_GT(playing, 300) << "the music sample plays";
  EXPECT_LT(muted, 10) << "muted: silence (playing " << playing << ")";
  EXPECT_GT(back, 300) << "unmuted: the music again";
}

}  // namespace
