// The demo's first scene as a player sees it: the first message is written letter by letter
// into the message window (read from pictures saved while it appears), and the in-game yes/no
// box answers clicks on its buttons: No keeps the game, Yes returns to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "shell/MOSysConfig.h"
#include "support/temp_dir.h"

namespace {

// Bright pixels (the white letters) of the text rows under the name line, left of the cursor.
int LitTextPixels(const std::string& path) {
  std::string bytes = testsupport::TempDir::Read(path);
  platform::DecodedPicture picture;
  if (!platform::DecodePicture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 2048, &picture)) return -1;
  int lit = 0;
  for (int y = 562; y < 700; ++y)
    for (int x = 150; x < 1120; ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++lit;
    }
  return lit;
}

// Pixels that differ between two pictures inside a rectangle.
int Differences(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
  platform::DecodedPicture pa, pb;
  std::string ba = testsupport::TempDir::Read(a), bb = testsupport::TempDir::Read(b);
  if (!platform::DecodePicture(reinterpret_cast<const uint8_t*>(ba.data()), ba.size(), 2048, &pa) ||
      !platform::DecodePicture(reinterpret_cast<const uint8_t*>(bb.data()), bb.size(), 2048, &pb))
    return -1;
  int differing = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      size_t at = (static_cast<size_t>(y) * pa.width + x) * 4;
      if (!std::equal(&pa.pixels[at], &pa.pixels[at + 3], &pb.pixels[at])) ++differing;
    }
  return differing;
}

TEST(FirstScene, TheMessageAppearsLetterByLetterAndTheYesNoBoxAnswersClicks) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  // A slow text speed: a letter every 195 ms, so the pictures catch the message half written.
  MOSysConfig settings;
  settings.Initialize();
  settings.SetDefaults();
  settings.SetFolder(platform::EnginePath(game.Path()) + "\\");
  settings.Record().SetTextSpeed(200);
  ASSERT_TRUE(settings.SaveSystemData());

  std::vector<std::string> automation = e2e::ToThePlayScreen();
  const std::vector<std::string> shots = {game.File("early.png"), game.File("later.png"), game.File("whole.png"),
                                          game.File("box.png")};
  // A picture is saved at the next frame: the input after it waits for that frame.
  automation.insert(automation.end(), {"wait 900", "shot " + shots[0], "wait 500", "shot " + shots[1], "wait 5000",
                                       "shot " + shots[2], "wait 200",
                                       // Q asks about returning to the title; No (656, 363, 280 x 100).
                                       "key 81", "wait 700", "shot " + shots[3], "wait 200", "move 796 413", "wait 100",
                                       "click 796 413", "wait 500", "key 13", "wait 400",
                                       // Asked again; Yes (345, 363, 280 x 100).
                                       "key 81", "wait 700", "move 485 413", "wait 100", "click 485 413", "wait 1500",
                                       "key 13", "wait 300", "close"});
  e2e::EngineResult result = game.Run({}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;

  int early = LitTextPixels(shots[0]), later = LitTextPixels(shots[1]), whole = LitTextPixels(shots[2]);
  ASSERT_GT(whole, 500) << "the first message is on screen";
  EXPECT_LE(early, later);
  EXPECT_LE(later, whole);
  EXPECT_TRUE((early > 0 && early < whole) || (later > 0 && later < whole))
      << "caught half written: " << early << ", " << later << " of " << whole;
  EXPECT_GT(Differences(shots[2], shots[3], 345, 363, 936, 463), 1000) << "the box with its buttons is up";

  std::vector<std::string> inputs = e2e::LinesStartingWith(result.trace, "input ");
  std::string seen;
  for (const std::string& line : inputs) seen += line + "\n";
  SCOPED_TRACE(seen);
  auto question = std::find(inputs.begin(), inputs.end(), "input 6 81");
  ASSERT_NE(question, inputs.end());
  std::vector<std::string> after(question, inputs.end());
  EXPECT_EQ(after, (std::vector<std::string>{"input 6 81", "input 6 1", "input 6 13", "input 6 81", "input 6 1",
                                             "input 2 13"}))
      << "No stays in the game, Yes goes back to the title";
}

}  // namespace
