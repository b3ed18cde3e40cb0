#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/interpreter_support.h"

namespace {

using scripttest::Machine;

// The script's sprite-sheet animations go to the host and are kept in the live record (the
// back flag is one byte for all slots); slots outside the record's 0 to 9 are refused.
TEST(PictureCommands, AnimeStartAndStopReachTheHostAndTheLiveRecord) {
  struct Case {
    const char* source;
    std::vector<std::string> started;
    std::vector<int32_t> stopped;
    int32_t slot;  // the kept slot looked at afterwards
    std::string keptName;
    std::vector<int32_t> keptArea;  // x, y, width, height
    bool back;
  };
  const Case cases[] = {
      {"AnimeStart \"sClick\" 3 100 200 32 48",
       {"sClick 100.000000 200.000000 32 48 3"}, {}, 3, "sClick", {100, 200, 32, 48}, false},
      {"AnimeStartBack \"sRain\" 9 -5 0 64 64",
       {"sRain -5.000000 0.000000 64 64 9 back"}, {}, 9, "sRain", {-5, 0, 64, 64}, true},
      {"AnimeStart \"sClick\" 2 1 2 3 4\nAnimeStop 2", {"sClick 1.000000 2.000000 3 4 2"}, {2}, 2, "", {1, 2, 3, 4}, false},
      {"AnimeStart \"sFar\" 10 1 2 3 4\nAnimeStart \"sNeg\" -1 1 2 3 4\nAnimeStop 90", {}, {}, 0, "", {0, 0, 0, 0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Machine m(c.source);
    ASSERT_TRUE(m.compiled);
    m.sce.RunScript();
    EXPECT_EQ(m.host.startedAnimes, c.started);
    EXPECT_EQ(m.host.stoppedAnimes, c.stopped);
    const LiveRecord& live = *m.host.live;
    EXPECT_EQ(live.AnimeName(c.slot), c.keptName);
    EXPECT_EQ((std::vector<int32_t>{live.AnimeX(c.slot), live.AnimeY(c.slot), live.AnimeWidth(c.slot),
                                    live.AnimeHeight(c.slot)}),
              c.keptArea);
    EXPECT_EQ(live.AnimeBack(), c.back);
  }
}

// The blur fade: the background's three layers and the two layers of each character
// position, with their own times (a negative time is 0).
TEST(PictureCommands, EffectBokashiFadesTheBackgroundAndCharacterLayers) {
  Machine m("EffectBokashi 100 -5 300");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  std::vector<std::vector<int32_t>> expected = {{503, 100}, {504, 0}, {505, 300}};
  for (int32_t k = 0; k < 5; ++k) {
    expected.push_back({640 + 4 * k, 100});
    expected.push_back({641 + 4 * k, 0});
  }
  EXPECT_EQ(m.host.fadedLayers, expected);
}

}  // namespace
