// The play screen as a reader uses it, on a small scenario of this test's own played in the
// demo's pictures: clicks advance the messages (the first click during the letter-by-letter
// display only completes the text), a three-way Select runs the case picked, skipping passes
// the messages read in an earlier run and stops at the first unread one, auto reading waits
// for a voice, the window hides and comes back, and the backlog opens on the wheel with the
// last messages and closes. The running-scenario window (developer mode 5) reports in the
// trace each line the script stops at.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"
#include "platform/files.h"
#include "shell/MOSysConfig.h"
#include "support/cp932.h"

namespace {

// Message lines are one line of the window each; the first is long enough to be caught half
// written at a slow text speed.
const char* const kScenario[] = {
    "@!「一つ目のメッセージは、ゆっくりと一文字ずつ現れます。」",
    "@!「二つ目。」",
    "@!「三つ目のメッセージは中くらいの長さ。」",
    "@!「四つ目は、最初の実行では読まれません。」",
    "@!「どれにしますか？」",
    "Select",
    "case \"一つ目の道\"",
    "@!「一つ目の道を選びました。」",
    "break",
    "case \"二つ目の道\"",
    "FlagSet f5 1",
    "@!「二つ目の道を選びました。」",
    "break",
    "case \"三つ目の道\"",
    "@!「三つ目の道を選びました。」",
    "break",
    "endselect",
    "if f5 = 1",
    "@!「二つ目の道のあとでだけ読める言葉。」",
    "endif",
    "@!「おしまい。」",
    "KeyWait",
};

// The second message carries a voice (voice\w0000001.wav) of kVoiceSeconds.
const char* const kVoiceScenario[] = {
    "@!「自動で次へ進みます。」",
    "w0000001ミラ「声が終わるまで待ちます。」",
    "@!「声のあとのメッセージ。」",
    "KeyWait",
};
constexpr int kVoiceSeconds = 3;

// The number (from 1) of the scenario line, as the trace names it.
template <size_t N>
int LineOf(const char* const (&lines)[N], const std::string& line) {
  for (size_t k = 0; k < N; ++k)
    if (line == lines[k]) return static_cast<int>(k) + 1;
  ADD_FAILURE() << "no such line: " << line;
  return 0;
}

// Index of the first trace line that reports the script stopping at the scenario line;
// -1 when it never did.
int StopAt(const std::vector<std::string>& trace, int line) {
  const std::string prefix = "scenario " + std::to_string(line) + " ";
  for (size_t k = 0; k < trace.size(); ++k)
    if (trace[k].rfind(prefix, 0) == 0) return static_cast<int>(k);
  return -1;
}

// Index of the nth (from 0) trace line equal to text; -1 when there are fewer.
int NthLine(const std::vector<std::string>& trace, const std::string& text, int nth) {
  for (size_t k = 0; k < trace.size(); ++k)
    if (trace[k] == text && nth-- == 0) return static_cast<int>(k);
  return -1;
}

// The last scenario line the script stopped at; 0 when none.
int LastStop(const std::vector<std::string>& trace) {
  for (auto it = trace.rbegin(); it != trace.rend(); ++it)
    if (it->rfind("scenario ", 0) == 0) return std::atoi(it->c_str() + 9);
  return 0;
}

std::string TraceText(const std::vector<std::string>& trace) {
  std::string text;
  for (const std::string& line : trace) text += line + "\n";
  return text;
}

// The demo's pictures with this test's scenario compiled in their place.
template <size_t N>
bool MakeGame(const e2e::GameFolder& game, const char* const (&lines)[N]) {
  if (!e2e::MakeDemo(game)) return false;
  std::string source;
  for (const char* line : lines) source += std::string(line) + "\r\n";
  game.Write("orvo_sce.txt", testsupport::Sjis(source));
  std::string compile = std::string(MIRAVELL_COMPILER) + " '" + game.Path() + "' >/dev/null 2>&1";
  return std::system(compile.c_str()) == 0;
}

std::unique_ptr<MOSysConfig> SettingsOf(const e2e::GameFolder& game) {
  auto settings = std::make_unique<MOSysConfig>();
  settings->Initialize();
  settings->SetDefaults();
  settings->SetFolder(platform::EnginePath(game.Path()) + "\\");
  return settings;
}

// The settings file with the defaults, no confirmations and the given text speed (1: at once).
void WriteSettings(const e2e::GameFolder& game, int textSpeed, int autoWait = 50) {
  auto settings = SettingsOf(game);
  settings->Record().SetTextSpeed(textSpeed);
  settings->Record().SetAutoWait(autoWait);
  ASSERT_TRUE(settings->SaveSystemData());
}

void PutU16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// A RIFF/WAVE file of 16-bit mono silence.
std::string SilentWave(int seconds) {
  constexpr uint32_t kRate = 22050;
  const uint32_t dataBytes = kRate * 2 * static_cast<uint32_t>(seconds);
  std::string wav = "RIFF";
  PutU32(wav, 36 + dataBytes);
  wav += "WAVEfmt ";
  PutU32(wav, 16);
  PutU16(wav, 1);          // PCM
  PutU16(wav, 1);          // channels
  PutU32(wav, kRate);      // frames per second
  PutU32(wav, kRate * 2);  // bytes per second
  PutU16(wav, 2);          // bytes per frame
  PutU16(wav, 16);         // bits per sample
  wav += "data";
  PutU32(wav, dataBytes);
  wav.append(dataBytes, '\0');
  return wav;
}

// The two pictures are the same but for the animated mark that waits for the reader (right of
// the text rows, at the window's bottom).
bool SameButTheWaitingMark(const std::string& a, const std::string& b) {
  return e2e::Differences(a, b, 0, 0, 1280, 640) == 0 && e2e::Differences(a, b, 0, 640, 1120, 720) == 0;
}

TEST(PlayScreenRun, ClicksAdvanceAndTheFirstClickOnlyCompletesTheText) {
  e2e::GameFolder game;
  ASSERT_TRUE(MakeGame(game, kScenario));
  WriteSettings(game, 200);  // a letter every 195 ms
  const std::string completed = game.File("completed.png"), later = game.File("later.png");
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(),
                    {"wait 2500", "move 640 400", "click 640 400", "wait 300", "shot " + completed, "wait 1500",
                     "shot " + later, "wait 200", "click 640 400", "wait 1500", "click 640 400", "wait 300",
                     "click 640 400", "wait 1000", "close"});
  e2e::EngineResult result = game.Run({"5"}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  SCOPED_TRACE(TraceText(result.trace));

  const int first = LineOf(kScenario, kScenario[0]), second = LineOf(kScenario, kScenario[1]),
            third = LineOf(kScenario, kScenario[2]);
  const int click1 = NthLine(result.trace, "input 6 1", 0), click2 = NthLine(result.trace, "input 6 1", 1),
            click3 = NthLine(result.trace, "input 6 1", 2), click4 = NthLine(result.trace, "input 6 1", 3);
  ASSERT_GE(click4, 0) << "four clicks reached the play screen";
  ASSERT_GE(StopAt(result.trace, first), 0);
  EXPECT_LT(StopAt(result.trace, first), click1) << "the first message was being written at the first click";
  EXPECT_GT(StopAt(result.trace, second), click2) << "the first click only completed the text";
  EXPECT_LT(StopAt(result.trace, second), click3) << "the second click went on";
  // The second message is short: written by the time of the third click, which completes
  // nothing and goes on at once.
  EXPECT_GT(StopAt(result.trace, third), click3);
  EXPECT_LT(StopAt(result.trace, third), click4);

  // The whole text was there right after the first click and stays as it is.
  const int lit = e2e::LitTextPixels(completed);
  EXPECT_GT(lit, 2000) << "the whole message is on screen";
  EXPECT_EQ(e2e::Differences(completed, later, 150, 562, 1120, 700), 0);
}

TEST(PlayScreenRun, TheSecondOfThreeChoicesRunsItsCaseAndWhatFollowsReadsItsFlag) {
  e2e::GameFolder game;
  ASSERT_TRUE(MakeGame(game, kScenario));
  WriteSettings(game, 1);
  const std::string before = game.File("before.png"), choices = game.File("choices.png");
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"wait 2500", "move 640 400"});
  // Four messages, then the question; the buttons come with it.
  for (int k = 0; k < 4; ++k) automation.insert(automation.end(), {"click 640 400", "wait 500"});
  automation.insert(automation.end(), {"shot " + before, "wait 200", "click 640 400", "wait 800", "move 5 5",
                                       "wait 300", "shot " + choices, "wait 200",
                                       // The second of three buttons, 1022 x 90 at (131, 197).
                                       "move 640 242", "wait 200", "click 640 242", "wait 800", "click 640 400",
                                       "wait 800", "click 640 400", "wait 800", "close"});
  e2e::EngineResult result = game.Run({"5"}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  SCOPED_TRACE(TraceText(result.trace));

  // Three buttons at their places (tops 67, 197, 327, 90 high), and no fourth below them.
  for (int top : {67, 197, 327})
    EXPECT_GT(e2e::Differences(before, choices, 131, top, 1153, top + 90), 20000) << "a button at " << top;
  EXPECT_EQ(e2e::Differences(before, choices, 131, 457, 1153, 540), 0) << "nothing below the third";

  // The search for the case passes the first case's lines; the third is never reached.
  EXPECT_GE(StopAt(result.trace, LineOf(kScenario, "@!「二つ目の道を選びました。」")), 0);
  EXPECT_EQ(StopAt(result.trace, LineOf(kScenario, "@!「三つ目の道を選びました。」")), -1);
  EXPECT_GE(StopAt(result.trace, LineOf(kScenario, "@!「二つ目の道のあとでだけ読める言葉。」")), 0)
      << "the flag set in the second case only";
  EXPECT_EQ(LastStop(result.trace), LineOf(kScenario, "@!「おしまい。」"));
}

TEST(PlayScreenRun, SkippingPassesTheMessagesReadInAnEarlierRunAndStopsAtTheFirstUnread) {
  e2e::GameFolder game;
  ASSERT_TRUE(MakeGame(game, kScenario));
  WriteSettings(game, 1);
  // The first run reads the first three messages.
  std::vector<std::string> reading = e2e::ToThePlayScreen();
  reading.insert(reading.end(), {"wait 2500", "move 640 400", "click 640 400", "wait 500", "click 640 400",
                                 "wait 800", "close"});
  e2e::EngineResult first = game.Run({"5"}, reading);
  EXPECT_EQ(first.exitCode, 0) << first.standardError;
  EXPECT_EQ(LastStop(first.trace), LineOf(kScenario, kScenario[2])) << TraceText(first.trace);
  auto kept = SettingsOf(game);
  ASSERT_TRUE(kept->LoadSystemData());
  for (int serial = 0; serial < 5; ++serial) EXPECT_EQ(kept->Record().Read(serial), serial < 3) << serial;

  // The second run skips from the first message: P, and nothing more.
  std::vector<std::string> skipping = e2e::ToThePlayScreen();
  skipping.insert(skipping.end(), {"wait 2500", "key 80", "wait 2000", "close"});
  e2e::EngineResult second = game.Run({"5"}, skipping);
  EXPECT_EQ(second.exitCode, 0) << second.standardError;
  SCOPED_TRACE(TraceText(second.trace));
  const int skipKey = NthLine(second.trace, "input 6 80", 0);
  ASSERT_GE(skipKey, 0);
  EXPECT_LT(StopAt(second.trace, LineOf(kScenario, kScenario[0])), skipKey);
  EXPECT_GT(StopAt(second.trace, LineOf(kScenario, kScenario[3])), skipKey);
  EXPECT_EQ(LastStop(second.trace), LineOf(kScenario, kScenario[3])) << "skipping stopped at the unread fourth";
}

TEST(PlayScreenRun, AutoReadingWaitsForTheVoiceToEnd) {
  e2e::GameFolder game;
  ASSERT_TRUE(MakeGame(game, kVoiceScenario));
  game.Write("voice/w0000001.wav", SilentWave(kVoiceSeconds));
  WriteSettings(game, 1, 5);  // the reading time after a message: 200 ms
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"wait 2500", "key 65"});
  pid_t engine = game.Start({"5"}, automation);

  using Clock = std::chrono::steady_clock;
  auto stopLine = [&](int line) {
    std::string prefix = "scenario " + std::to_string(line) + " ";
    return prefix + testsupport::Sjis(kVoiceScenario[line - 1]);
  };
  EXPECT_TRUE(game.WaitForTraceLine("input 6 65"));
  EXPECT_TRUE(game.WaitForTraceLine(stopLine(2))) << "auto reading left the first message";
  const Clock::time_point voiceStarted = Clock::now();
  EXPECT_TRUE(game.WaitForTraceLine(stopLine(3))) << "and the voiced one after its voice";
  const double waited = std::chrono::duration<double>(Clock::now() - voiceStarted).count();
  EXPECT_GE(waited, kVoiceSeconds - 0.3) << "the voice plays for " << kVoiceSeconds << " s";
  kill(engine, SIGTERM);
  e2e::WaitForExit(engine, 30, "the engine");
}

TEST(PlayScreenRun, RightClickHidesTheWindowAndQShowsItWithoutAsking) {
  e2e::GameFolder game;
  ASSERT_TRUE(MakeGame(game, kScenario));
  WriteSettings(game, 1);
  const std::string shown = game.File("shown.png"), hidden = game.File("hidden.png"), back = game.File("back.png");
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"wait 2500", "move 640 400", "wait 200", "shot " + shown, "wait 200",
                                       "rclick 640 400", "wait 500", "shot " + hidden, "wait 200", "key 81",
                                       "wait 500", "shot " + back, "wait 200", "close"});
  e2e::EngineResult result = game.Run({"5"}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;

  EXPECT_GT(e2e::LitTextPixels(shown), 2000) << "the message";
  EXPECT_EQ(e2e::LitTextPixels(hidden), 0) << "hidden with its text";
  EXPECT_GT(e2e::Differences(shown, hidden, 0, 500, 1280, 720), 50000) << "the window went away";
  EXPECT_TRUE(SameButTheWaitingMark(shown, back)) << "back as it was, and no question asked";
}

TEST(PlayScreenRun, TheWheelOpensTheBacklogWithTheLastMessagesAndItCloses) {
  e2e::GameFolder game;
  ASSERT_TRUE(MakeGame(game, kScenario));
  WriteSettings(game, 1);
  const std::string reading = game.File("reading.png"), backlog = game.File("backlog.png"),
                    closed = game.File("closed.png");
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"wait 2500", "move 640 400", "click 640 400", "wait 500", "click 640 400",
                                       "wait 800", "shot " + reading, "wait 200", "wheel 1", "wait 800",
                                       "shot " + backlog, "wait 200", "rclick 640 400", "wait 800",
                                       "shot " + closed, "wait 200", "close"});
  e2e::EngineResult result = game.Run({"5"}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;

  // The backlog's text column: three lines, the oldest at the top, each as wide as its
  // message (the second is the shortest, the first the longest).
  const std::vector<e2e::TextBand> lines = e2e::TextBands(backlog, 130, 52, 1100, 665);
  std::string seen;
  for (const e2e::TextBand& b : lines)
    seen += std::to_string(b.top) + "-" + std::to_string(b.bottom) + " x " + std::to_string(b.left) + "-" +
            std::to_string(b.right) + "; ";
  ASSERT_EQ(lines.size(), 3u) << seen;
  auto width = [](const e2e::TextBand& b) { return b.right - b.left; };
  EXPECT_GT(width(lines[0]), width(lines[2])) << seen;
  EXPECT_GT(width(lines[2]), width(lines[1])) << seen;
  EXPECT_TRUE(SameButTheWaitingMark(reading, closed)) << "the backlog closed onto the message";
}

}  // namespace
