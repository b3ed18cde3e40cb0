// The demo's visit to the map, as a player makes it: the scenario sets the places' flags and
// opens the map; the map shows those places and no others, a click where no place is offered
// does nothing, and the place picked is what the scenario reads back from local flag 70 when
// the play screen goes on. The running-scenario window (developer mode 5) reports each line
// the script reaches and takes the jump to the map's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/engine_run.h"
#include "platform/gfx.h"
#include "support/cp932.h"
#include "support/temp_dir.h"

namespace {

// Place buttons of the map and whether the demo's scene offers them (flags 71, 72, 76).
struct Place {
  int x, y;
  bool offered;
};
constexpr Place kPlaces[] = {{275, 380, true},  {473, 293, true},  {528, 504, false}, {870, 488, false},
                             {719, 281, false}, {539, 97, true},   {1008, 269, false}, {848, 95, false}};

// Where the place's flag is drawn on its medallion (gold, or red while hovered).
bool ShowsPlaceFlag(const platform::DecodedPicture& picture, const Place& place) {
  int hits = 0;
  for (int y = place.y + 48; y < place.y + 56; ++y)
    for (int x = place.x + 90; x < place.x + 100; ++x) {
      const uint8_t* p = &picture.pixels[(static_cast<size_t>(y) * picture.width + x) * 4];
      if (p[2] > 150 && p[0] < 140) ++hits;  // B, G, R: red high, blue low
    }
  return hits > 40;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(MapVisit, TheDemoSceneOffersItsPlacesAndThePickIsReadBackByTheScript) {
  e2e::GameFolder game;
  ASSERT_TRUE(e2e::MakeDemo(game));
  const std::string source = game.Read("orvo_sce.txt");
  const int sceneLine = e2e::LineOf(source, "FlagSet f10 3");
  ASSERT_GT(sceneLine, 0) << "the demo's map scene";
  const std::string lake = testsupport::Sjis("ミラ「北の湖に着きました。");
  const std::string hill = testsupport::Sjis("ミラ「丘の上に着きました。");
  const int lakeLine = e2e::LineOf(source, lake), hillLine = e2e::LineOf(source, hill);
  ASSERT_GT(lakeLine, 0);

  std::vector<std::string> automation = e2e::ToThePlayScreen();
  // The scene of the map, jumped to in the running-scenario window from the first message;
  // its message is read with Ctrl pressed until the map is up (it does nothing there).
  automation.insert(automation.end(), {"until state 6", "until substate 1", "devclick scenario 40001", "wait 150",
                                       "devtype scenario " + std::to_string(sceneLine), "wait 150",
                                       "devclick scenario 40000", "until state 34 17", "until mode 2", "move 5 5",
                                       "wait 200", "shot map.png", "wait 300"});
  // A click where the map offers no place (the harbour, 2), then on the lake (5).
  automation.insert(automation.end(), {"move 612 674", "wait 150", "click 612 674", "wait 600", "move 623 257",
                                       "wait 150", "click 623 257", "until state 6", "wait 2000", "close"});
  e2e::EngineResult result = game.Run({"5"}, automation);
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  for (const std::string& line : result.trace) EXPECT_EQ(line.rfind("automation gave up", 0), std::string::npos) << line;

  EXPECT_TRUE(Holds(result.trace, "jump " + std::to_string(sceneLine)));
  EXPECT_TRUE(Holds(result.trace, "input 34 1")) << "clicks reached the map";
  // The lake was picked and the play screen went on with the script's branch for it.
  const std::string lakeTrace = "scenario " + std::to_string(lakeLine) + " " + source.substr(
      source.find(lake), source.find('\r', source.find(lake)) - source.find(lake));
  EXPECT_TRUE(Holds(result.trace, lakeTrace)) << "the branch for flag 70 = 5";
  for (const std::string& line : result.trace)
    EXPECT_NE(line.rfind("scenario " + std::to_string(hillLine) + " ", 0), 0u) << "only the picked branch runs";
  // Clicks after the pick go to the play screen.
  auto firstMapInput = std::find(result.trace.begin(), result.trace.end(), "input 34 1");
  auto lakeAt = std::find(result.trace.begin(), result.trace.end(), lakeTrace);
  EXPECT_LT(firstMapInput, lakeAt);

  std::string shot = testsupport::TempDir::Read(game.File("map.png"));
  platform::DecodedPicture picture;
  ASSERT_TRUE(platform::DecodePicture(reinterpret_cast<const uint8_t*>(shot.data()), shot.size(), 2048, &picture));
  ASSERT_EQ(picture.width, 1280);
  for (size_t n = 0; n < std::size(kPlaces); ++n)
    EXPECT_EQ(ShowsPlaceFlag(picture, kPlaces[n]), kPlaces[n].offered) << "place " << n;
}

}  // namespace
