// The scene commands against a recording scene host: what each hands to the draw effects,
// what it keeps in the live record, and the refusals of slots out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/MOStage.h"
#include "script/interpreter_support.h"

namespace {

using scripttest::Machine;

// One script and the full list of scene calls it must cause, in order. An empty list says that the
// script compiles and runs but hands nothing to the scene.
struct Case {
  const char* source;
  std::vector<std::string> calls;
};

// Builds a new machine for each case, so kept pictures, effects or calls cannot leak from one row
// into the next. The defaults stand for ordinary play with effects at full length. A script that
// fails to compile ends this helper at once and leaves the later rows of its table unrun, but the
// calling test goes on to its next table.
void RunCases(const std::vector<Case>& cases, int32_t subState = 4, uint8_t effectSetting = 0) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Machine m(c.source);
    ASSERT_TRUE(m.compiled);
    // The play state and the effect setting have to be in place before RunScript, as the effect
    // commands take their kind and time from them while running.
    m.host.play.subState = subState;
    m.host.settings->SetEffectSetting(effectSetting);
    m.sce.RunScript();
    EXPECT_EQ(m.host.scene.calls, c.calls);
  }
}

// The rows also pin how arguments are cleaned up. CgMidMoveBR with a time of -5 moves in time 0,
// CgMidClear is a ShowCharacter with an empty name, and the eight extra numbers of the Bokashi
// forms do not reach the scene call. CutOut 150 is the last cut-in slot that is accepted. The
// final row lists commands that run without a scene call.
TEST(SceneCommands, PicturesReachTheBackgroundAndTheCharacterSlots) {
  RunCases({
      {"CgFull \"bg01\"", {"SetBackground bg01 0"}},
      {"CgFullBokashi \"bg02\" 1 2 3 4 5 6 7 8", {"SetBackground bg02 0"}},
      {"CgFullMove -100 20 500", {"MoveBackground -100.00 20.00 500"}},
      {"CgFullAxeMove 10 20 0.5 1 8 0.25 2 4",
       {"AccelMoveBackground 10.00 20.00 0.50 1.00 8.00 0.25 2.00 4.00"}},
      {"CgMidAuto 2 \"girl\"", {"ShowCharacter 2 girl"}},
      {"CgMidBokashi 4 \"boy\" 1 2 3 4 5 6 7 8", {"ShowCharacter 4 boy"}},
      {"CgMidClear 1", {"ShowCharacter 1 "}},
      {"CgMidPos 3 700 10", {"SetCharacterPosition 3 700.00 10.00"}},
      {"EmoteCgMidPos 0 300 -5", {"SetCharacterEmoteOrigin 0 300.00 -5.00"}},
      {"CgMidMove 0 100 0 1 400", {"MoveCharacter 0 100.00 0.00 1 400 0 0.00"}},
      {"CgMidMoveBR 2 640 0 0 -5", {"MoveCharacter 2 640.00 0.00 0 0 0 0.00"}},
      {"EmoteCgMidMove 1 50 0 1 300 2.5", {"MoveCharacter 1 50.00 0.00 0 300 1 2.50"}},
      {"CgMidAxeMove 4 900 0 1 2 3 4 5 6", {"AccelMoveCharacter 4 900.00 0.00 1.00 6.00"}},
      {"EmoteSizeChange 3 1500 250", {"SetCharacterScale 3 1500 250"}},
      {"CgEmoteAnimSet 0 \"12\" 500", {"ApplyEmoteVariables 0 12 500.00 0.00"}},
      {"EmoteWaitPose 1 \"sPauseWait02\"", {"SetWaitPose 1 sPauseWait02"}},
      {"EmoteStack 2 1", {"SetEmoteFlag 2 1"}},
      {"EmoteStop 3", {"FinishEmote 3"}},
      {"CutIn 4 200 100 -200 50 100 50 0 1 \"cut\"",
       {"ShowCutIn 4 200 100 -200.00 50.00 100.00 50.00 0 1 cut"}},
      {"CutOut 4 1300 50 250 1", {"MoveCutOut 4 1300.00 50.00 250 1"}},
      {"CutOut 150 0 0 0 0", {"MoveCutOut 150 0.00 0.00 0 0"}},
      {"EFENVSTOP", {"SettleLayers"}},
      {"CgFullRep \"bg\"\nCgMidReplace 1 \"girl\"\nSizeMid 1 2 3 4 5\nDark 1 2 3\nLight 1 2 3\nColorFill 1 2 3", {}},
  });
}

// Character slots above 4 (and below 0) and cut-ins whose layer would reach the interface
// are refused: nothing reaches the scene and no save field changes.
TEST(SceneCommands, SlotsOutOfRangeAreRefused) {
  // The values sit right at the edges, 5 and -1 for characters and 151 for cut-ins, with a few far
  // outside. Some commands, such as EmoteWaitTime, keep a value in the live record, so checking
  // the scene calls alone would not be enough.
  const char* sources[] = {
      "CgMidAuto 5 \"girl\"",    "CgMidClear -1",          "CgMidPos 9 1 2",        "EmoteCgMidPos 200 1 2",
      "CgMidMove 5 1 2 0 3",     "CgMidMoveBR 7 1 2 0 3",  "EmoteCgMidMove 5 1 2 0 3 0.5",
      "CgMidAxeMove 5 1 2 1 2 3 4 5 6",                    "CgMidBokashi 5 \"boy\" 1 2 3 4 5 6 7 8",
      "EmoteSizeChange 5 1000 0", "CgEmoteAnimSet 5 \"1\" 0", "EmoteWaitPose 5 \"p\"", "EmoteStack 5 1",
      "EmoteStop 5",             "EmoteWaitTime 5 3000",   "EmoteWaitTime -1 3000", "CutIn 151 1 1 0 0 0 0 0 0 \"c\"",
      "CutOut 200 0 0 0 0",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    Machine m(source);
    ASSERT_TRUE(m.compiled);
    // This is a copy and not a reference; otherwise the comparison after the run would compare the
    // record with itself.
    LiveRecord before = *m.host.live;
    m.sce.RunScript();
    EXPECT_TRUE(m.host.scene.calls.empty());
    EXPECT_EQ(m.host.live->Bytes(), before.Bytes());
  }
}

// Effect kinds, with the effect setting 2 (every effect instant) and skip mode (any kind but
// 40, 70 and 71 runs as kind 0 in 10 ms); Effect waits for the end, EffectNowait does not.
TEST(SceneCommands, EffectsFollowTheEffectSettingAndSkipMode) {
  // In ordinary play kind and time go through unchanged. Arguments land in different places by
  // kind: 40 passes its five numbers on whole, 70 turns 1500 into 1.50, and 71 puts its interval
  // of 2 near the end, after the two amplitudes 8 and 6.
  RunCases({
      {"Effect 1 500", {"RunTransition 1 500 0 0 0 0 0 0.00 0.00 0.00 0 0"}},
      {"EffectNowait 21 1200", {"RunTransition 21 1200 0 0 0 0 0 0.00 0.00 0.00 0 0"}},
      {"Effect 40 300 255 128 0 0 255", {"RunTransition 40 300 255 128 0 0 255 0.00 0.00 0.00 0 0"}},
      {"Effect 70 800 1500", {"RunTransition 70 800 0 0 0 0 0 1.50 0.00 0.00 0 0"}},
      {"Effect 71 1000 2 8 6 1", {"RunTransition 71 1000 0 0 0 0 0 0.00 8.00 6.00 2 1"}},
  });
  // Kind 21 collapses to 0, while kind 40 keeps its kind and its five numbers and just has its 300
  // cut to 10.
  RunCases({{"Effect 21 1200", {"RunTransition 0 10 0 0 0 0 0 0.00 0.00 0.00 0 0"}},
            {"Effect 40 300 1 2 3 4 5", {"RunTransition 40 10 1 2 3 4 5 0.00 0.00 0.00 0 0"}}},
           kSubStateSkip);
  // With both in force the setting decides the time, giving 0 and not skip mode's 10, while skip
  // mode still decides the kind: 21 becomes 0 and 71 stays.
  RunCases({{"Effect 21 1200", {"RunTransition 0 0 0 0 0 0 0 0.00 0.00 0.00 0 0"}},
            {"Effect 71 1000 2 8 6 1", {"RunTransition 71 0 0 0 0 0 0 0.00 8.00 6.00 2 1"}}},
           kSubStateSkip, 2);
  // Both scripts make the same transition; what differs is whether the play screen is asked to
  // wait for it.
  Machine wait("Effect 0 100");
  wait.sce.RunScript();
  EXPECT_EQ(wait.host.play.requests, std::vector<int32_t>{kPlayRequestEffectWait});
  Machine nowait("EffectNowait 0 100");
  nowait.sce.RunScript();
  EXPECT_TRUE(nowait.host.play.requests.empty());
}

// The first machine runs commands that store state and reads the fields back; the second stores
// some of that state again and then stops it, checking that the fields return to zero so a loaded
// game would not bring the effect back.
TEST(SceneCommands, EffectsKeepWhatALoadedGameNeeds) {
  Machine m("Effect 40 0 10 20 30 40 50\nEffect 71 500 3 4 5 0\nEFENV 7\nMoveAll 30 -40 900 2\n"
            "ColorFilter 7\nColorFilterColor 1.5 0.5 0.25\nEmoteWaitTime 2 3000");
  ASSERT_TRUE(m.compiled);
  m.sce.RunScript();
  const LiveRecord& live = *m.host.live;
  // Four of the five numbers are kept: the fourth slot holds 50, the last number, and the 40
  // before it is not among them.
  EXPECT_EQ((std::vector<int>{live.ColourEffect(0), live.ColourEffect(1), live.ColourEffect(2), live.ColourEffect(3)}),
            (std::vector<int>{10, 20, 30, 50}));
  // The shake is stored as a packed transition, so the same Load that restores a game is used here
  // to read it.
  TransitionParam shake = TransitionParam::Load(live.ShakeRecord());
  EXPECT_EQ(shake.kind, 71);
  EXPECT_EQ(shake.duration, 500u);
  EXPECT_EQ(shake.interval, 3);
  EXPECT_EQ(shake.amplitudeX, 4.0f);
  EXPECT_EQ(shake.amplitudeY, 5.0f);
  EXPECT_EQ(live.EnvironmentEffect(), 7);
  EXPECT_TRUE(live.ScreenMoveMarker());
  EXPECT_EQ(live.ScreenMoveX(), 30.0);
  EXPECT_EQ(live.ScreenMoveY(), -40.0);
  EXPECT_EQ(live.ScreenMoveTime(), 900);
  EXPECT_EQ(live.ScreenMoveExtra(), 2);
  EXPECT_EQ(m.host.live->ColourFilterKind(), 7);
  EXPECT_EQ(m.host.live->ColourFilterFactor(2), 0.25);
  EXPECT_EQ(live.WaitPoseInterval(2), 3000);
  // EmoteWaitTime is the script's last command, so its timer restart must be the last call; the
  // new interval of 3000 is kept and also takes effect at once.
  EXPECT_EQ(m.host.scene.calls.back(), "RestartWaitPoseTimer 2");

  Machine stop("Effect 71 500 3 4 5 0\nEffectShakeStop\nEFENV 3\nEFENVSTOPNOREMOVE\nMoveAllEnd");
  stop.sce.RunScript();
  const uint8_t* record = stop.host.live->ShakeRecord();
  // The whole record is checked byte by byte, so no part of the old shake may stay behind.
  EXPECT_TRUE(std::all_of(record, record + LiveRecord::kShakeRecordSize, [](uint8_t b) { return b == 0; }));
  // Call 0 is the shake itself. Stopping it is done by running kind 71 again with a time of 1 and
  // amplitudes of 1, which replaces the long shake with one that is over almost at once.
  EXPECT_EQ(stop.host.scene.calls[1], "RunTransition 71 1 0 0 0 0 0 0.00 1.00 1.00 1 0");
  EXPECT_EQ(stop.host.live->EnvironmentEffect(), 0);
  EXPECT_FALSE(stop.host.live->ScreenMoveMarker());
}

}  // namespace
