// What the state change does to the layers, the animation slots and the stages: each screen
// left takes its layer groups along, a load with the map flag returns to the map, the map
// restarts the play screen's indicator, Leave frees the pop-up groups.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "graphics/layer_fixture.h"
#include "shell/FinishStage.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "stages/StageTable.h"

namespace {

// A play screen that remembers what it is asked and reports a sub-state the test sets.
class RecordingPlay final : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  int32_t GetSubState() override { return subState; }
  void SetMode(int32_t mode) override { mode_ = mode; }
  void Request(int32_t code) override { requests.push_back(code); }
  void Close() override { ++closes; }

  int32_t subState = kSubStateRun;
  std::vector<int32_t> requests;
  int closes = 0;
};

class StateChangeLayers : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    g_textureControl.SetMessageBoxHook([](const std::string&, const std::string&, uint32_t) {});
    sys.Initialize("", CreateStage);
    auto play = std::make_unique<RecordingPlay>();
    play_ = play.get();
    sys.SetStage(kStatePlay, std::move(play));
    g_sysConfig.Record().SetMapFlag(0);
  }
  void TearDown() override {
    g_sysConfig.Record().SetMapFlag(0);
    g_textureControl.SetMessageBoxHook(nullptr);
    LayerFixture::TearDown();
  }
  // One layer in each group, id 1000 + group.
  static void PutGroups(const std::vector<int32_t>& groups) {
    for (int32_t group : groups) {
      LayerInfo layer = Plain(1000 + group, group, 0, 0, 10, 10);
      g_layerControl.SetLayer(layer);
    }
  }
  static std::set<int32_t> GroupsInUse(const std::vector<int32_t>& groups) {
    std::set<int32_t> inUse;
    for (int32_t group : groups)
      if (g_layerControl.GetLayer(1000 + group)->inUse) inUse.insert(group);
    return inUse;
  }

  MOSysMain sys;
  RecordingPlay* play_ = nullptr;
};

TEST_F(StateChangeLayers, EachScreenLeftRemovesItsOwnLayerGroups) {
  const std::vector<int32_t> groups = {70, 75, 76, 78, 79, 105, 109, 113, 118, 119, 120, 121, 123, 124};
  struct Case {
    int32_t next, code;
    std::set<int32_t> removed;
  };
  const Case cases[] = {
      {kStateTitle, kStateLogo, {109}},
      {kStateSave, kStatePlay, {109, 113, 124}},  // the play screen's Leave takes its pop-ups
      {kStateLoad, kCodeSaveFromPlay, {109, 113, 118, 119, 124}},  // back to play's origin: Leave too
      {kStatePlay, kCodeLoadFromPlay, {109, 118, 119}},
      {kStatePlay, kCodeConfigFromPlay, {70, 75, 76, 78, 109, 121}},
      {kStateConfig, kCodeSoundFromPlay, {70, 75, 109, 113, 120, 121, 124}},
      {kStatePlay, kStateMap, {109, 123}},
      {kStateSave, kStateMap, {109, 113, 123, 124}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("next " + std::to_string(c.next) + " code " + std::to_string(c.code));
    g_layerControl.Reset();
    PutGroups(groups);
    sys.RequestStateChange(c.next, c.code, true);
    std::set<int32_t> expected;
    for (int32_t group : groups)
      if (c.removed.count(group) == 0) expected.insert(group);
    EXPECT_EQ(GroupsInUse(groups), expected);
  }
}

TEST_F(StateChangeLayers, LeaveFreesThePopUpGroupsAndClosesTheStage) {
  const std::vector<int32_t> groups = {0, 112, 113, 123, 124};
  PutGroups(groups);
  FinishStage(*play_);
  EXPECT_EQ(GroupsInUse(groups), (std::set<int32_t>{0, 112, 123}));
  EXPECT_EQ(play_->closes, 1);
}

// A game loaded while the script had handed control to the map goes back to the map, built
// again for it, with skip and auto ended; otherwise a load ends in play.
TEST_F(StateChangeLayers, ALoadWithTheMapFlagReturnsToTheMap) {
  struct Case {
    int32_t mapFlag;
    int32_t state, mapMode, playMode;
    std::vector<int32_t> playRequests;
  };
  const Case cases[] = {
      {1, kStateMap, kMapModeAfterLoad, 99, {kPlayRequestEndSkip, kPlayRequestEndAuto}},
      {0, kStatePlay, 99, kPlayModeAfterLoad, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("map flag " + std::to_string(c.mapFlag));
    g_sysConfig.Record().SetMapFlag(c.mapFlag);
    sys.GetStage(kStateMap)->Request(99);
    play_->SetMode(99);
    play_->requests.clear();
    sys.SetPendingLoadSlot(3);
    sys.RequestStateChange(kStateMap, kCodeLoadFromMap, true);
    EXPECT_EQ(sys.GetState(), c.state);
    EXPECT_EQ(sys.GetStage(c.state)->GetReturnCode(), kStateMap);
    EXPECT_EQ(sys.GetStage(kStateMap)->CurrentMode(), c.mapMode);
    EXPECT_EQ(play_->CurrentMode(), c.playMode);
    EXPECT_EQ(play_->requests, c.playRequests);
    EXPECT_EQ(g_sysConfig.Record().MapFlag(), 0);
    EXPECT_EQ(sys.GetPendingLoadSlot(), -1);
    EXPECT_EQ(sys.GetStage(kStateLoad)->CurrentMode(), kMenuModeEnter);
  }
}

// Back from the map, the play screen runs again and its skip or auto indicator comes back
// in slot 90 at the message window's indicator place.
TEST_F(StateChangeLayers, LeavingTheMapForPlayRestartsTheIndicator) {
  g_sysAnime.AddAnimeDef(OneCellAnime("AutoAnime", 11, 36));
  g_sysAnime.AddAnimeDef(OneCellAnime("SkipAnime", 22, 36));
  struct Case {
    int32_t subState;
    int32_t cellWidth;  // of the indicator started; 0: none
  };
  for (const Case& c : {Case{kSubStateAuto, 11}, Case{kSubStateSkip, 22}, Case{kSubStateMessageWait, 0}}) {
    SCOPED_TRACE("sub-state " + std::to_string(c.subState));
    g_sysAnime.StopAnime(kIndicatorAnimeSlot);
    play_->subState = c.subState;
    play_->requests.clear();
    sys.RequestStateChange(kStatePlay, kStateMap, true);
    EXPECT_EQ(play_->requests, std::vector<int32_t>{kPlayRequestRun});
    const AnimeInstance* anime = g_sysAnime.Slot(kIndicatorAnimeSlot);
    EXPECT_EQ(anime->active != 0, c.cellWidth != 0);
    if (c.cellWidth == 0) continue;
    EXPECT_EQ(anime->cellWidth, c.cellWidth);
    const LayerInfo* layer = g_layerControl.GetLayer(anime->layerId);
    EXPECT_EQ((std::vector<float>{layer->x, layer->y}), (std::vector<float>{105, 654}));
    EXPECT_EQ((std::vector<uint32_t>{layer->width, layer->height}), (std::vector<uint32_t>{126, 36}));
  }
  // Leaving the map for another screen starts nothing.
  g_sysAnime.StopAnime(kIndicatorAnimeSlot);
  play_->subState = kSubStateSkip;
  sys.RequestStateChange(kStateSave, kStateMap, true);
  EXPECT_FALSE(g_sysAnime.Slot(kIndicatorAnimeSlot)->active);
}

TEST(GetStage, NumbersOutsideTheTableHaveNoStage) {
  MOSysMain sys;
  sys.Initialize("", CreateStage);
  for (int32_t state : std::vector<int32_t>{-1, kStateCount, 1000, INT_MIN, INT_MAX}) EXPECT_EQ(sys.GetStage(state), nullptr) << state;
  for (int32_t state : {kStateLogo, kStatePlay, kStateMap}) EXPECT_NE(sys.GetStage(state), nullptr) << state;
  EXPECT_EQ(sys.GetStage(kStateQuit), nullptr);
}

}  // namespace
