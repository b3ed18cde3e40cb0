// The title menu: its entry, the five buttons and where each leads, focus moved by keys with
// wrapping, the mouse, the quit question with its answers, and a new game's reset.
#include <string>
#include <vector>

#include "script/MOSceMain.h"
#include "shell/MOSysSave.h"
#include "stage_fixture.h"
#include "stages/MOStageTrial.h"

namespace {

using platform::VK_DOWN;
using platform::VK_ESCAPE;
using platform::VK_LEFT;
using platform::VK_RETURN;
using platform::VK_RIGHT;
using platform::VK_UP;

constexpr int32_t kYes = MOSystemMessageBox::kYesButton, kNo = MOSystemMessageBox::kNoButton;

struct Place {
  int32_t y, srcX, srcY;
};
// The index is the button's id. The buttons stand 56 pixels apart and are 52 high, which leaves
// gaps of four pixels. Their pictures lie in two columns on the sheet, so button 3 is at 436, 110.
constexpr Place kPlaces[] = {{15, 2, 2}, {71, 436, 2}, {127, 2, 110}, {183, 436, 110}, {239, 2, 218}};

// SetUp enters the title but runs no frame, so each test starts in the first wait. Tests that need
// the menu run three frames or call Enter, which goes straight to it.
class TitleMenu : public testsupport::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    // A skip in the base SetUp does not end this one, so it has to be asked for.
    if (IsSkipped()) return;
    Sheet("pTrialMenu", 16, 9);
    Sheet("pTrialMenuButton", 1024, 512);
    Sheet("spMsgbox", 1024, 1024);
    Sheet("spMsgboxBase", 16, 9);
    title_ = static_cast<MOStageTrial*>(g_sysMain.GetStage(kStateTitle));
    // From the logo, as at every start.
    g_sysMain.RequestStateChange(kStateTitle, kStateLogo, true);
    ASSERT_EQ(g_sysMain.GetState(), kStateTitle);
  }
  // The menu built again, as on every entry.
  void Enter() {
    // An earlier case may have left for another screen, and Frame steps only the current state's
    // stage. Setting the state directly avoids waiting for the cover.
    g_sysMain.SetState(kStateTitle);
    title_->Request(kMenuModeEnter);
    Frame();
    ASSERT_EQ(title_->CurrentMode(), MOStageTrial::kModeMenu);
  }
  // A key or click, let go before the next one.
  void Input(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) {
      title_->OnInput(code);
      g_inputControl.ClearCode();
    }
  }
  // The looks come in order of id, and a button that has not been built shows as -1. Comparing the
  // whole list also catches a second button left highlighted.
  static std::vector<int32_t> Looks() {
    std::vector<int32_t> looks;
    for (int32_t id = 0; id < MOStageTrial::kButtonCount; ++id) looks.push_back(g_userInterface.GetButtonState(id));
    return looks;
  }

  // It is looked up again for each test, because the base TearDown shuts down the shell that hands
  // it out.
  MOStageTrial* title_ = nullptr;
};

TEST_F(TitleMenu, EntryWaitsTwoFramesThenBuildsTheMenuOverTheFadingCurtain) {
  // The 9 is a mark: finding 0 later shows that the build step reset the save state.
  g_sysSave.Live().SetMusicNumber(9);
  EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeFirstWait);
  // Each wait ends the frame's run of steps, so the three frames show three separate modes and the
  // buttons appear only in the last.
  Frame();
  EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeSecondWait);
  Frame();
  EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeBuild);
  EXPECT_EQ(g_userInterface.GetButtonState(0), -1) << "nothing built yet";
  Frame();
  ASSERT_EQ(title_->CurrentMode(), MOStageTrial::kModeMenu);
  EXPECT_EQ(g_sysSave.Live().MusicNumber(), 0) << "the save state is a new game's";

  for (int32_t id = 0; id < MOStageTrial::kButtonCount; ++id) {
    SCOPED_TRACE("button " + std::to_string(id));
    const ButtonEntry& entry = g_userInterface.Entry(id);
    EXPECT_EQ(entry.id, id);
    EXPECT_EQ((std::vector<float>{entry.x, entry.y, entry.normalSrcX, entry.normalSrcY}),
              (std::vector<float>{37, float(kPlaces[id].y), float(kPlaces[id].srcX), float(kPlaces[id].srcY)}));
    EXPECT_EQ(entry.width, 432);
    EXPECT_EQ(entry.height, 52);
    EXPECT_EQ(entry.toggle, kPushButton);
    // Both opposite corners are tried, since the region includes its last pixel: 37 + 431 across
    // and y + 51 down for a size of 432 by 52.
    EXPECT_EQ(g_inputControl.HitTestAt(37, kPlaces[id].y), id);
    EXPECT_EQ(g_inputControl.HitTestAt(37 + 431, kPlaces[id].y + 51), id);
  }
  EXPECT_EQ(Looks(), (std::vector<int32_t>(5, kLookNormal)));
  EXPECT_EQ(g_inputControl.HitTestAt(37, 15 + 52), -1) << "between two buttons";

  const LayerInfo* background = g_layerControl.GetLayer(2301);
  EXPECT_TRUE(background->inUse);
  EXPECT_EQ(background->group, 109);
  EXPECT_NE(background->texture, nullptr);
  const LayerInfo* curtain = g_layerControl.GetLayer(kStateChangeCoverLayer);
  // The curtain covers the screen, so it is the curtain that fades out while the title comes into
  // view.
  EXPECT_TRUE(curtain->flags & LF_FADE_OUT) << "the title fades in from black";
  EXPECT_FALSE(curtain->releasePending);
}

TEST_F(TitleMenu, ArrowsMoveTheFocusAndWrapAtBothEnds) {
  struct Case {
    std::vector<int32_t> keys;
    int32_t focused;
  };
  // With nothing focused, up and left go to the last button, and down and right to the first. Six
  // downs therefore visit 0, 1, 2, 3, 4 and 0 again.
  const Case cases[] = {
      {{VK_UP}, 4},          {{VK_LEFT}, 4},        {{VK_DOWN}, 0},           {{VK_RIGHT}, 0},
      {{VK_DOWN, VK_UP}, 4}, {{VK_UP, VK_DOWN}, 0}, {{VK_UP, VK_UP}, 3},      {{VK_DOWN, VK_DOWN, VK_RIGHT}, 2},
      {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, 0},
  };
  Frames(3);
  for (const Case& c : cases) {
    std::string keys;
    for (int32_t key : c.keys) keys += std::to_string(key) + " ";
    SCOPED_TRACE("keys " + keys);
    // The menu is built anew for every case so that the keys start with no focus.
    Enter();
    Input(c.keys);
    EXPECT_EQ(title_->Focused(), c.focused);
    EXPECT_EQ(title_->Hovered(), c.focused);
    std::vector<int32_t> looks(5, kLookNormal);
    looks[static_cast<size_t>(c.focused)] = kLookHighlighted;
    EXPECT_EQ(Looks(), looks);
  }
}

TEST_F(TitleMenu, EachButtonLeadsToItsScreenAndInputWaitsForTheChange) {
  struct Case {
    const char* what;
    std::vector<int32_t> keys;
    int32_t state;
  };
  // The ids run start, load, config, sound, quit. Three ups from no focus pass 4 and 3 and stop at
  // 2, the config button. The title as the expected state marks the case in which nothing happens.
  const Case cases[] = {
      {"Enter on start", {VK_DOWN, VK_RETURN}, kStatePlay},
      {"Enter on load", {VK_DOWN, VK_DOWN, VK_RETURN}, kStateLoad},
      {"Enter on config", {VK_UP, VK_UP, VK_UP, VK_RETURN}, kStateConfig},
      {"Enter on sound settings", {VK_UP, VK_UP, VK_RETURN}, kStateSound},
      {"L", {'L'}, kStateLoad},
      {"C", {'C'}, kStateConfig},
      {"V", {'V'}, kStateSound},
      {"Enter with nothing focused", {VK_RETURN}, kStateTitle},
  };
  Frames(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter();
    Input(c.keys);
    if (c.state == kStateTitle) {
      EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeMenu);
      EXPECT_FALSE(g_sysMain.IsStateChangePending());
      continue;
    }
    EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeLeaving);
    EXPECT_EQ(Looks(), (std::vector<int32_t>(5, kLookNormal))) << "the highlight goes";
    int32_t focused = title_->Focused();
    // The change waits for the cover, so the title still receives keys for some frames and has to
    // ignore them.
    Input({VK_DOWN});
    EXPECT_EQ(title_->Focused(), focused) << "no input while leaving";
    EXPECT_EQ(FramesUntilStateChange(), c.state);
    // Every screen reached from here must know the title as its way back.
    EXPECT_EQ(g_sysMain.GetStage(c.state)->GetReturnCode(), kStateTitle);
  }
}

TEST_F(TitleMenu, ANewGameRunsTheScriptFromItsStartInAnEmptyScene) {
  Frames(3);
  const int32_t sceneGroups[] = {100, 101, 102, 103, 104, 110, 112};
  for (int32_t group : sceneGroups) {
    // Each group gets one layer with id 600 + group, so group 112 has layer 712 and a survivor can
    // be named in the failure message.
    LayerInfo layer = Plain(600 + group, group, 0, 0, 10, 10);
    g_layerControl.SetLayer(layer);
  }
  LayerInfo background = Plain(500, 105, 0, 0, 1280, 720);
  g_layerControl.SetLayer(background);
  // Position, mode and music number are all set to values a new game does not have, so that each
  // reset can be seen.
  g_sceMain.SetPosition(1234);
  g_sysMain.GetStage(kStatePlay)->SetMode(kPlayModeRunning);
  g_sysSave.Live().SetMusicNumber(9);

  // The checks that follow run before any frame, so the reset has to happen on the key press
  // itself and not when the play screen opens.
  Input({VK_DOWN, VK_RETURN});
  for (int32_t group : sceneGroups) EXPECT_FALSE(InUse(600 + group)) << "group " << group;
  EXPECT_TRUE(InUse(500)) << "the black ground under every screen stays";
  EXPECT_EQ(g_sceMain.Position(), MOSceMain::kFirstRecord);
  EXPECT_EQ(g_sysMain.GetStage(kStatePlay)->CurrentMode(), kPlayModeStart);
  EXPECT_EQ(g_sysSave.Live().MusicNumber(), 0);
  EXPECT_EQ(title_->Focused(), -1);
  EXPECT_EQ(FramesUntilStateChange(), kStatePlay);
}

TEST_F(TitleMenu, QuitAsksFirstWhenConfirmationsAreOn) {
  struct Case {
    const char* what;
    bool confirmations;
    std::vector<int32_t> codes;
    int32_t state;
    int32_t mode;  // when still on the title
    bool boxOpen;
  };
  // The mode is 0 where the game quits, as it is not compared then. In the box, left picks yes at
  // once, while right pressed twice ends on no. Enter with no answer chosen leaves the question
  // open.
  const Case cases[] = {
      {"Escape, confirmations off: quits at once", false, {VK_ESCAPE}, kStateQuit, 0, false},
      {"right click, confirmations off", false, {kInputRightClick}, kStateQuit, 0, false},
      {"Enter on quit, confirmations off", false, {VK_UP, VK_RETURN}, kStateQuit, 0, false},
      {"Escape asks", true, {VK_ESCAPE}, kStateTitle, MOStageTrial::kModeQuitDialog, true},
      {"a right click in the box means no", true, {VK_ESCAPE, kInputRightClick}, kStateTitle,
       MOStageTrial::kModeMenu, false},
      {"Escape in the box means no", true, {VK_ESCAPE, VK_ESCAPE}, kStateTitle, MOStageTrial::kModeMenu, false},
      {"left then Enter: yes", true, {VK_ESCAPE, VK_LEFT, VK_RETURN}, kStateQuit, 0, false},
      {"right twice then Enter: no", true, {VK_ESCAPE, VK_RIGHT, VK_RIGHT, VK_RETURN}, kStateTitle,
       MOStageTrial::kModeMenu, false},
      {"Enter before an answer is chosen", true, {VK_ESCAPE, VK_RETURN}, kStateTitle,
       MOStageTrial::kModeQuitDialog, true},
  };
  Frames(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The box is global and a case may end with it still open. It is closed and its layers are
    // freed, or the next case would begin under the old question.
    g_systemMessageBox.HideMessageBox();
    g_layerControl.FreeGroup(MOSystemMessageBox::kLayerGroup);
    Enter();
    // The setting is read when quitting is asked for, so it can be changed after the menu is
    // built.
    g_sysConfig.Record().SetConfirmations(c.confirmations);
    Input(c.codes);
    // No frame has run since the input, so quitting takes effect at once, unlike the changes to
    // other screens, which wait for the cover.
    EXPECT_EQ(g_sysMain.GetState(), c.state);
    EXPECT_EQ(g_systemMessageBox.IsOpen(), c.boxOpen);
    if (c.boxOpen) {
      EXPECT_EQ(g_systemMessageBox.Message(), MOStageTrial::kQuitQuestion);
    }
    if (c.state != kStateTitle) continue;
    EXPECT_EQ(title_->CurrentMode(), c.mode);
    if (c.boxOpen) continue;
    // Back in the menu: the box is gone and the menu's buttons are there again.
    EXPECT_FALSE(InUse(5206));
    // The menu and the box use the same button table, so the answers must be gone from it before
    // the menu's buttons count as restored.
    EXPECT_EQ(g_userInterface.GetButtonState(kYes), -1);
    EXPECT_EQ(Looks(), (std::vector<int32_t>(5, kLookNormal)));
  }
}

TEST_F(TitleMenu, TheMouseHoversAndPressesAndTheMenuCannotBePressedThroughTheBox) {
  Frames(3);
  MoveCursor(37 + 200, 71 + 20);
  title_->OnMouseMove();
  EXPECT_EQ(title_->Hovered(), 1);
  EXPECT_EQ(Looks(), (std::vector<int32_t>{0, 1, 0, 0, 0}));
  // Keys move the focus from there; a mouse message without a move keeps it.
  Input({VK_DOWN});
  // The cursor still rests on button 1. Were this call to take the hover from it again, the focus
  // would jump back from 2 to 1.
  title_->OnMouseMove();
  EXPECT_EQ(title_->Focused(), 2);

  // The quit question: only its answers are hovered, and the step tells the box which.
  Input({VK_ESCAPE});
  ASSERT_EQ(title_->CurrentMode(), MOStageTrial::kModeQuitDialog);
  // This point lies on the start button, whose region must not answer while the question is open.
  MoveCursor(37 + 10, 15 + 10);
  title_->OnMouseMove();
  EXPECT_EQ(title_->Hovered(), -1);
  Input({kInputLeftClick});
  EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeQuitDialog) << "the start button is behind the box";
  MoveCursor(656 + 10, 363 + 10);
  title_->OnMouseMove();
  EXPECT_EQ(title_->Hovered(), kNo);
  // Hovering alone does not reach the box. The stage's step passes the hovered answer on, so a
  // frame is needed before BoxValue can be checked.
  Frame();
  EXPECT_EQ(g_systemMessageBox.BoxValue(), kNo);
  Input({kInputLeftClick});
  EXPECT_EQ(title_->CurrentMode(), MOStageTrial::kModeMenu);

  // The same button that was blocked behind the box works again once the question is answered.
  MoveCursor(37 + 200, 15 + 20);
  title_->OnMouseMove();
  Input({kInputLeftClick});
  EXPECT_EQ(FramesUntilStateChange(), kStatePlay);
}

TEST_F(TitleMenu, ADisplaySwitchRebuildsTheButtons) {
  Frames(3);
  // Freeing the buttons first makes every look -1, so the normal looks below can come only from
  // the rebuild.
  g_userInterface.FreeAllButtons();
  title_->OnDisplayModeChanged();
  EXPECT_EQ(Looks(), (std::vector<int32_t>(5, kLookNormal)));
}

}  // namespace
