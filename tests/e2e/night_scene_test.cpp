// The demo's night scene as a player sees it: after the first three messages the hill path at
// night is revealed block by block in a spiral, with Mira standing in slot 0 and Ren in slot 4.
// Once the transition has ended the screen above the message window must be the scene itself:
// the background's top-left 1280 x 720 pixels with the two still pictures over it, each
// centred on its slot's standing point (160 and 1120) with its top at the top of the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "e2e/screen_pictures.h"
#include "graphics/PictureFile.h"
#include "platform/files.h"

namespace {

constexpr int kWidth = 1280, kSceneBottom = 500;  // the message window and its buttons lie below

struct Standing {
  const char* picture;
  int centreX;
};
constexpr Standing kCharacters[] = {{"chMira", 160}, {"chRen", 1120}};

// The scene as it must show: the background with the characters blended over it by their
// alpha, as B, G, R bytes of the rows above the message window.
// The pictures are read as the engine reads them (a .gax enciphered or a .png).
std::vector<uint8_t> ExpectedScene(const e2e::GameFolder& game, bool withCharacters) {
  const std::string folder = platform::EnginePath(game.Path()) + "\\";
  platform::DecodedPicture background;
  if (!LoadPictureFile(folder, "bgHillNight", &background) || background.width < kWidth ||
      background.height < kSceneBottom)
    return {};
  std::vector<uint8_t> scene(size_t(kWidth) * kSceneBottom * 3);
  for (int y = 0; y < kSceneBottom; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c)
        scene[(size_t(y) * kWidth + x) * 3 + c] = background.pixels[(size_t(y) * background.width + x) * 4 + c];
  if (!withCharacters) return scene;
  for (const Standing& standing : kCharacters) {
    platform::DecodedPicture character;
    if (!LoadPictureFile(folder, standing.picture, &character)) return {};
    const int left = standing.centreX - character.width / 2;
    for (int y = 0; y < std::min(character.height, kSceneBottom); ++y)
      for (int x = 0; x < character.width; ++x) {
        const int screenX = left + x;
        if (screenX < 0 || screenX >= kWidth) continue;
        const uint8_t* p = &character.pixels[(size_t(y) * character.width + x) * 4];
        uint8_t* q = &scene[(size_t(y) * kWidth + screenX) * 3];
        for (int c = 0; c < 3; ++c) q[c] = uint8_t((p[c] * p[3] + q[c] * (255 - p[3]) + 127) / 255);
      }
  }
  return scene;
}

// Pixels above the message window where the shot and the scene differ by more than a few
// levels in some channel; -1 when the shot cannot be read.
int Mismatches(const std::string& shot, const std::vector<uint8_t>& scene) {
  const platform::DecodedPicture picture = e2e::ReadPicture(shot);
  if (picture.width != kWidth || picture.height < kSceneBottom) return -1;
  int mismatches = 0;
  for (int y = 0; y < kSceneBottom; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = &picture.pixels[(size_t(y) * kWidth + x) * 4];
      const uint8_t* q = &scene[(size_t(y) * kWidth + x) * 3];
      int worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(p[c]) - int(q[c])));
      if (worst > 6) ++mismatches;
    }
  return mismatches;
}

TEST(NightScene, AtTheEndOfTheSpiralTheScreenIsTheHillPathWithBothCharacters) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  // Messages written at once, so that each click reads on.
  ASSERT_TRUE(e2e::WriteSettingsWithTextSpeed(game, 1));

  // The opening movie (4 s) and the first message, then two clicks read on through the
  // second and third; the third click starts the night scene's 1200 ms spiral. Pictures are
  // saved while it runs and after it.
  std::vector<std::string> automation = e2e::ToThePlayScreen();
  automation.insert(automation.end(), {"wait 6000", "click 640 400", "wait 2500", "click 640 400", "wait 2500",
                                       "click 640 400"});
  const std::string during = game.File("during.png");
  std::vector<std::string> after;
  automation.insert(automation.end(), {"wait 500", "shot " + during});
  for (int i = 0; i < 3; ++i) {
    after.push_back(game.File("after" + std::to_string(i) + ".png"));
    automation.insert(automation.end(), {"wait 700", "shot " + after.back()});
  }
  automation.insert(automation.end(), {"wait 300", "close"});
  e2e::EngineResult result = game.Run({}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;

  const std::vector<uint8_t> scene = ExpectedScene(game, true), background = ExpectedScene(game, false);
  ASSERT_FALSE(scene.empty()) << "the demo's pictures could be read";
  const int sceneSize = kWidth * kSceneBottom;
  // The characters change many pixels of the background: the comparison can tell them apart.
  const int characterPixels = [&] {
    int differing = 0;
    for (size_t i = 0; i < scene.size(); i += 3)
      differing += scene[i] != background[i] || scene[i + 1] != background[i + 1] || scene[i + 2] != background[i + 2];
    return differing;
  }();
  ASSERT_GT(characterPixels, sceneSize / 20);

  std::string counts;
  for (const std::string& shot : after) counts += std::to_string(Mismatches(shot, scene)) + " ";
  SCOPED_TRACE("pixels unlike the scene after the spiral: " + counts);
  // Every picture after the transition's end is the scene (a few pixels of rounding aside).
  for (const std::string& shot : std::vector<std::string>(after.begin() + 1, after.end())) {
    const int mismatches = Mismatches(shot, scene);
    EXPECT_GE(mismatches, 0) << shot;
    EXPECT_LT(mismatches, sceneSize / 200) << shot;
    EXPECT_GT(Mismatches(shot, background), characterPixels / 2) << "the characters stand there";
  }
  EXPECT_GT(Mismatches(during, scene), sceneSize / 50) << "mid-spiral, part of the old picture still shows";
}

}  // namespace
