// The map screen: what it builds from the local flags, the pick that writes flag 70 and
// returns to play (once, however long Enter is held), the marker beside the save and load
// buttons, the ways to the save and load screens, the way out of a map without
// destinations, and the entry after a game loaded at the map.
#include <string>
#include <vector>

#include "graphics/MOSysAnime.h"
#include "shell/MOSysSave.h"
#include "stage_fixture.h"
#include "stages/MOStageMap.h"

namespace {

using platform::VK_ESCAPE;
using platform::VK_RETURN;

constexpr int32_t kSave = MOStageMap::kSaveButton, kLoad = MOStageMap::kLoadButton;

struct Place {
  int32_t x, y, srcX, srcY;
};
constexpr Place kDestinations[] = {{275, 380, 2, 64},   {473, 293, 172, 64}, {528, 504, 342, 64},
                                   {870, 488, 512, 64}, {719, 281, 682, 64}, {539, 97, 852, 64},
                                   {1008, 269, 2, 408}, {848, 95, 172, 408}};

struct MapFlags {
  std::vector<int32_t> destinations;  // numbers whose flag (71 + n) is 1
  int32_t counter = 0;                // flag 10
  std::vector<int32_t> status = std::vector<int32_t>(7, 0);  // flags 81 to 87
};

class MapScreen : public testsupport::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    if (IsSkipped()) return;
    Sheet("pMap", 16, 9);
    Sheet("pMAP_Button", 1024, 1024);
    AnimeDef marker;
    marker.name = "MapTargetAnime";
    marker.pictureName = "pMAP_Button";
    marker.originX = 600;
    marker.originY = 752;
    marker.cellWidth = 32;
    marker.cellHeight = 28;
    marker.frameInterval = 100;
    marker.repeatCount = -1;
    marker.frameCount = 2;
    marker.frames = {0, 1, -1};
    g_sysAnime.AddAnimeDef(marker);
    map_ = static_cast<MOStageMap*>(g_sysMain.GetStage(kStateMap));
  }
  void TearDown() override {
    g_sysAnime.Reset();
    StageFixture::TearDown();
  }
  // The script hands control to the map with these flags; the map is built in the next frame.
  void Enter(const MapFlags& flags) {
    LiveRecord& live = g_sysSave.Live();
    for (int32_t n = 0; n < MOStageMap::kDestinationCount; ++n) live.SetLocalFlag(71 + n, 0);
    for (int32_t n : flags.destinations) live.SetLocalFlag(71 + n, 1);
    live.SetLocalFlag(10, flags.counter);
    for (int32_t i = 0; i < 7; ++i) live.SetLocalFlag(81 + i, flags.status[static_cast<size_t>(i)]);
    live.SetLocalFlag(70, 42);
    // Still on the map from the last entry: the way back to play first, as the script does.
    if (g_sysMain.GetState() == kStateMap) g_sysMain.RequestStateChange(kStatePlay, kStateMap, true);
    g_sysMain.RequestStateChange(kStateMap, kStatePlay, true);
    ASSERT_EQ(g_sysMain.GetState(), kStateMap);
    Frame();
    ASSERT_EQ(map_->CurrentMode(), MOStageMap::kModeActive);
  }
  void Hover(int32_t x, int32_t y) {
    MoveCursor(x, y);
    map_->OnMouseMove();
  }
  void Input(int32_t code) {
    map_->OnInput(code);
    g_inputControl.ClearCode();
  }
  static std::vector<uint32_t> Cut(int32_t layerId) {
    const LayerInfo* layer = g_layerControl.GetLayer(layerId);
    return {static_cast<uint32_t>(layer->x), static_cast<uint32_t>(layer->y), layer->width, layer->height,
            layer->srcX, layer->srcY};
  }
  static std::vector<int32_t> ButtonIds() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < MOUserInterface::kEntryCount && g_userInterface.Entry(i).inUse; ++i)
      ids.push_back(g_userInterface.Entry(i).id);
    return ids;
  }
  static int32_t Picked() { return g_sysSave.Live().LocalFlag(70); }

  MOStageMap* map_ = nullptr;
};

TEST_F(MapScreen, EntryShowsTheMapTheStatusPanelAndTheOfferedDestinations) {
  MapFlags flags;
  flags.destinations = {0, 2, 7};
  flags.counter = 3;
  flags.status = {2, 0, 1, 3, 0, 0, 9};
  g_sysSave.Live().SetLocalFlag(72, 2);  // only the value 1 offers a destination
  Enter(flags);
  g_sysSave.Live().SetLocalFlag(72, 0);

  const LayerInfo* map = g_layerControl.GetLayer(2301);
  EXPECT_TRUE(map->inUse);
  EXPECT_EQ(map->group, 109);
  EXPECT_NE(map->texture, nullptr);
  EXPECT_EQ(Cut(2302), (std::vector<uint32_t>{65, 91, 104, 30, 2, 2}));
  EXPECT_EQ(Cut(2303), (std::vector<uint32_t>{65, 128, 104, 30, 108, 2}));
  // Icons by their flag's row (9 lies beyond the 1024-pixel sheet: its last row, 3).
  const std::vector<std::vector<uint32_t>> icons = {
      {42, 327, 48, 48, 2, 900},   {96, 327, 48, 48, 52, 800},  {150, 327, 48, 48, 102, 850},
      {42, 381, 48, 48, 152, 950}, {96, 381, 48, 48, 202, 800}, {150, 381, 48, 48, 252, 800},
      {42, 435, 48, 48, 302, 950}};
  for (int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(Cut(2625 + i), icons[static_cast<size_t>(i)]) << "icon " << i;
    EXPECT_EQ(g_layerControl.GetLayer(2625 + i)->group, 109);
  }
  // The counter "097".
  EXPECT_EQ(Cut(2632), (std::vector<uint32_t>{199, 619, 28, 46, 2, 752}));
  EXPECT_EQ(Cut(2633), (std::vector<uint32_t>{227, 619, 28, 46, 272, 752}));
  EXPECT_EQ(Cut(2634), (std::vector<uint32_t>{255, 619, 28, 46, 212, 752}));
  EXPECT_TRUE(g_layerControl.GetLayer(kStateChangeCoverLayer)->flags & LF_FADE_OUT) << "up from black";

  EXPECT_EQ(ButtonIds(), (std::vector<int32_t>{kSave, kLoad, 0, 2, 7}));
  EXPECT_EQ(map_->OfferedDestinations(), 3);
  for (int32_t n = 0; n < MOStageMap::kDestinationCount; ++n) {
    const Place& p = kDestinations[n];
    bool offered = n == 0 || n == 2 || n == 7;
    // Probed where no other destination overlaps it.
    EXPECT_EQ(g_inputControl.HitTestAt(p.x + 80, p.y + 160), offered ? n : -1) << "destination " << n;
  }
  const ButtonEntry& seven = g_userInterface.Entry(4);
  EXPECT_EQ((std::vector<float>{seven.x, seven.y, seven.normalSrcX, seven.normalSrcY}),
            (std::vector<float>{848, 95, 172, 408}));
  EXPECT_EQ((std::vector<int32_t>{seven.width, seven.height}), (std::vector<int32_t>{168, 170}));
  const ButtonEntry& save = g_userInterface.Entry(0);
  EXPECT_EQ((std::vector<float>{save.x, save.y, save.normalSrcX, save.normalSrcY}),
            (std::vector<float>{65, 91, 445, 596}));
  EXPECT_EQ(g_inputControl.HitTestAt(65, 128), kLoad);
}

TEST_F(MapScreen, APickWritesItsNumberOnceAndReturnsToPlay) {
  struct Case {
    const char* how;
    int32_t destination;
    int32_t code;
  };
  const Case cases[] = {{"click", 0, kInputLeftClick}, {"Enter", 5, VK_RETURN}, {"click", 7, kInputLeftClick}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " on destination " + std::to_string(c.destination));
    Enter(MapFlags{{0, 5, 7}});
    const Place& p = kDestinations[c.destination];
    Hover(p.x + 80, p.y + 160);
    EXPECT_EQ(map_->Hovered(), c.destination);
    EXPECT_EQ(g_userInterface.GetButtonState(c.destination), kLookHighlighted);
    map_->OnInput(c.code);
    EXPECT_EQ(Picked(), c.destination);
    EXPECT_EQ(map_->CurrentMode(), MOStageMap::kModeLeaving);
    EXPECT_EQ(map_->Hovered(), -1);
    EXPECT_EQ(g_userInterface.GetButtonState(c.destination), kLookNormal);
    // The key held on: its repeats reach a screen that no longer listens.
    g_sysSave.Live().SetLocalFlag(70, 99);
    for (int i = 0; i < 3; ++i) map_->OnInput(c.code);
    Hover(p.x + 81, p.y + 161);
    EXPECT_EQ(map_->Hovered(), -1);
    EXPECT_EQ(Picked(), 99);
    g_inputControl.ClearCode();
    EXPECT_EQ(FramesUntilStateChange(), kStatePlay);
    EXPECT_EQ(g_sysMain.GetStage(kStatePlay)->GetReturnCode(), kStateMap);
    EXPECT_EQ(map_->CurrentMode(), MOStageMap::kModeBuild) << "built again on the next visit";
    EXPECT_FALSE(InUse(2301)) << "the map's layers went with the screen";
  }
}

TEST_F(MapScreen, TheMarkerPointsAtTheHoveredSaveOrLoadButton) {
  Enter(MapFlags{{0}});
  const AnimeInstance* marker = g_sysAnime.Slot(MOStageMap::kMarkerAnimeSlot);
  EXPECT_FALSE(marker->active);
  Hover(65 + 5, 91 + 5);
  Frame();
  ASSERT_TRUE(marker->active);
  EXPECT_EQ(map_->MarkerOwner(), kSave);
  EXPECT_EQ((std::vector<float>{marker->x, marker->y}), (std::vector<float>{35, 92}));
  EXPECT_EQ((std::vector<int32_t>{marker->width, marker->height}), (std::vector<int32_t>{32, 28}));
  Hover(65 + 5, 128 + 5);
  Frame();
  ASSERT_TRUE(marker->active);
  EXPECT_EQ(map_->MarkerOwner(), kLoad);
  EXPECT_EQ(marker->y, 129);
  Hover(275 + 80, 380 + 160);
  Frame();
  EXPECT_FALSE(marker->active) << "a destination has no marker";
  EXPECT_EQ(map_->MarkerOwner(), 0);
}

TEST_F(MapScreen, SaveAndLoadLeadToTheirScreensWhichComeBackHere) {
  struct Case {
    const char* how;
    int32_t hoverY;  // 0: no hover
    int32_t code;
    int32_t state;
  };
  const Case cases[] = {{"click on save", 91, kInputLeftClick, kStateSave},
                        {"Enter on load", 128, VK_RETURN, kStateLoad},
                        {"S", 0, 'S', kStateSave},
                        {"L", 0, 'L', kStateLoad}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Enter(MapFlags{{1}});
    if (c.hoverY != 0) {
      Hover(70, c.hoverY + 5);
      Frame();
      ASSERT_TRUE(g_sysAnime.Slot(MOStageMap::kMarkerAnimeSlot)->active);
    }
    Input(c.code);
    EXPECT_EQ(map_->CurrentMode(), MOStageMap::kModeLeaving);
    EXPECT_FALSE(g_sysAnime.Slot(MOStageMap::kMarkerAnimeSlot)->active);
    EXPECT_EQ(map_->MarkerOwner(), -1);
    EXPECT_EQ(Picked(), 42) << "no destination was picked";
    EXPECT_EQ(FramesUntilStateChange(), c.state);
    EXPECT_EQ(g_sysMain.GetStage(c.state)->GetReturnCode(), kStateMap);
  }
}

// Escape and right click mean nothing on a map with destinations; on a map without any they
// are the way back to the play screen, and flag 70 says that nothing was picked.
TEST_F(MapScreen, WithoutDestinationsEscapeOrRightClickReturnsToPlay) {
  for (int32_t code : {VK_ESCAPE, kInputRightClick}) {
    SCOPED_TRACE("code " + std::to_string(code));
    Enter(MapFlags{{3}});
    Input(code);
    EXPECT_EQ(map_->CurrentMode(), MOStageMap::kModeActive);
    EXPECT_FALSE(g_sysMain.IsStateChangePending());

    Enter(MapFlags{});
    EXPECT_EQ(ButtonIds(), (std::vector<int32_t>{kSave, kLoad}));
    Input(VK_RETURN);
    EXPECT_FALSE(g_sysMain.IsStateChangePending()) << "Enter on nothing";
    Input(code);
    EXPECT_EQ(Picked(), MOStageMap::kNoDestination);
    EXPECT_EQ(FramesUntilStateChange(), kStatePlay);
  }
}

TEST_F(MapScreen, AGameLoadedAtTheMapResumesThePlayWindowUnderIt) {
  Enter(MapFlags{{4}});
  g_sysMain.GetStage(kStatePlay)->SetMode(kPlayModeRunning);
  map_->Request(kMapModeAfterLoad);
  Frame();
  EXPECT_EQ(g_sysMain.GetStage(kStatePlay)->CurrentMode(), kPlayModeAfterMap);
  EXPECT_EQ(map_->CurrentMode(), MOStageMap::kModeActive);
  EXPECT_EQ(ButtonIds(), (std::vector<int32_t>{kSave, kLoad, 4}));
}

TEST_F(MapScreen, UpKeepsTheFocusedButtonHighlighted) {
  Enter(MapFlags{{2}});
  Hover(528 + 80, 504 + 160);
  g_userInterface.UpdateButtons(-1);
  Input(platform::VK_UP);
  EXPECT_EQ(map_->Hovered(), 2);
  EXPECT_EQ(g_userInterface.GetButtonState(2), kLookHighlighted);
}

}  // namespace

// F and W switch the screen mode from the map: the switch is hidden under the black cover of
// group 106, which fades away again (kept, not released), and the map's buttons are rebuilt.
TEST_F(MapScreen, FAndWSwitchTheScreenModeUnderACoverThatFadesAway) {
  ASSERT_TRUE(g_userInterface.CheckDisplay({1920, 1080}, true, "map", [](const std::string&, const std::string&,
                                                                         uint32_t) {}));
  Enter(MapFlags{{6}});
  struct Case {
    int32_t key;
    uint8_t screenMode;
    int32_t displayState;
  };
  for (const Case& c : {Case{'F', 1, kDisplayFullScreen}, Case{'F', 1, kDisplayFullScreen}, Case{'W', 0, kDisplayWindow}}) {
    SCOPED_TRACE(std::string("key ") + static_cast<char>(c.key));
    Input(c.key);
    EXPECT_EQ(g_sysConfig.Record().ScreenMode(), c.screenMode);
    EXPECT_EQ(g_userInterface.GetDisplayState(), c.displayState);
    const LayerInfo* cover = g_layerControl.GetLayer(2197);
    ASSERT_TRUE(cover->inUse);
    EXPECT_EQ(cover->group, 106);
    EXPECT_EQ((std::vector<float>{cover->red, cover->green, cover->blue}), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(ButtonIds(), (std::vector<int32_t>{kSave, kLoad, 6})) << "rebuilt after the switch";
    Frames(30);  // past the 400 ms of the fade
    EXPECT_TRUE(cover->inUse) << "faded, not released";
    EXPECT_EQ(cover->alpha, 0.0f) << "nothing of the cover is left over the map";
    EXPECT_EQ(map_->CurrentMode(), MOStageMap::kModeActive);
  }
}
