#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/ScriptTexts.h"
#include "script/interpreter_support.h"

namespace {

using scripttest::Machine;

// The script's sprite-sheet animations go to the host and are kept in the live record (the
// back flag is one byte for all slots); slots outside the record's 0 to 9 are refused.
TEST(AnimeCommands, StartAndStopReachTheHostAndTheLiveRecord) {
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

// A settings or save write that fails is logged, once per failed write, naming the slot.
TEST(SavingCommands, FailedWritesAreLogged) {
  Machine m("AutoSave 0\nFlowAutoSave 42\nFlagSet g7 1\nKeyWait");
  ASSERT_TRUE(m.compiled);
  m.host.filesWritable = false;
  m.host.settings->SetAutoSaveRing(3);
  m.sce.RunScript();
  ASSERT_EQ(m.host.problems.size(), 4u);
  const std::string saveFailed = scripttext::kSaveNotWritten;
  EXPECT_EQ(m.host.problems[0], saveFailed + "103");
  EXPECT_EQ(m.host.problems[1], scripttext::kSettingsNotWritten);
  EXPECT_EQ(m.host.problems[2], saveFailed + "42");
  EXPECT_EQ(m.host.problems[3], scripttext::kSettingsNotWritten);

  Machine good("AutoSave 0\nFlowAutoSave 42\nFlagSet g7 1\nKeyWait");
  ASSERT_TRUE(good.compiled);
  good.sce.RunScript();
  EXPECT_TRUE(good.host.problems.empty());
  EXPECT_EQ(good.host.systemSaves, 2);
}

}  // namespace
