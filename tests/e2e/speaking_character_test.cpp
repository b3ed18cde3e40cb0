// The demo's animated characters speaking, as a player sees them: the scene of their voiced
// lines is jumped to in the running-scenario window (developer mode 5); while Mira's voice
// plays, her mouth opens and closes with its loudness, and once the voice has ended it stays
// closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"
#include "support/cp932.h"

namespace {

// Around Mira's mouth: slot 0 stands at x 160 and her mouth lies about 150 pixels above the
// standing point (the screen's middle), whatever way her head sways.
constexpr int kLeft = 90, kTop = 120, kRight = 230, kBottom = 300;

// Pixels of the open mouth's inside (the demo draws it 0x9a3040) in the area; the closed
// mouth is a dark line and has none. -1 for a picture that could not be read.
int OpenMouthPixels(const std::string& path) {
  platform::DecodedPicture picture = e2e::ReadPicture(path);
  if (picture.width < kRight || picture.height < kBottom) return -1;
  int count = 0;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      const int blue = p[0], green = p[1], red = p[2];
      count += red >= 130 && red <= 180 && green <= 75 && blue >= 45 && blue <= 95 ? 1 : 0;
    }
  return count;
}

TEST(SpeakingCharacter, TheMouthMovesWithTheVoiceAndClosesAfterIt) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  const int sceneLine = e2e::LineOf(game.Read("orvo_sce.txt"), "CgMidAuto 0 mira.psb");
  ASSERT_GT(sceneLine, 0) << "the demo's scene of the speaking characters";

  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"until state 6", "until substate 1", "devclick scenario 40001", "wait 150",
                                       "devtype scenario " + std::to_string(sceneLine), "wait 150",
                                       "devclick scenario 40000", "wait 900"});
  // Mira's line (espeak-ng speaks it in about nine seconds): a picture every 100 ms from its
  // start, and one well after its end.
  std::vector<std::string> during;
  for (int i = 0; i < 20; ++i) {
    during.push_back("during" + std::to_string(i) + ".png");
    automation.insert(automation.end(), {"shot " + during.back(), "wait 100"});
  }
  automation.insert(automation.end(), {"wait 10000", "shot after.png", "wait 300", "close"});
  e2e::EngineResult result = game.Run({"5"}, automation);
  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  ASSERT_NE(std::find(result.trace.begin(), result.trace.end(), "jump " + std::to_string(sceneLine)),
            result.trace.end());

  std::vector<int> open;
  for (const std::string& shot : during) open.push_back(OpenMouthPixels(game.File(shot)));
  std::string seen;
  for (int count : open) seen += std::to_string(count) + " ";
  ASSERT_EQ(std::count(open.begin(), open.end(), -1), 0) << seen;
  // The mouth was open in some pictures, in more than one shape, and closed in others.
  EXPECT_GE(std::count_if(open.begin(), open.end(), [](int n) { return n > 20; }), 3) << seen;
  EXPECT_GE(std::set<int>(open.begin(), open.end()).size(), 3u) << seen;
  EXPECT_GE(std::count(open.begin(), open.end(), 0), 1) << seen;
  // After the voice: the closed look.
  EXPECT_EQ(OpenMouthPixels(game.File("after.png")), 0) << seen;
}

}  // namespace
