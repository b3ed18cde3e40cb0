// The play screen with the real message window and choice list over the fake device, the
// script and the sounds replaced by counters: the request table, advancing, skip and auto,
// choices, hiding the window and the confirmations.
#include <gtest/gtest.h>

#include "app/TextStartup.h"
#include "core/LiveRecord.h"
#include "graphics/MOFontControl.h"
#include "graphics/ui_controls_fixture.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MOStagePlay.h"
#include "stages/StageTable.h"
#include "support/cp932.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace {

using testsupport::Sjis;

// These are Windows virtual-key codes; a letter's code equals its uppercase ASCII value, so Q is
// 81 and P is 80.
enum : int32_t { kEnter = 13, kEscape = 27, kUp = 38, kDown = 40, kQ = 81, kP = 80 };

// Tests drive the stage directly, OnInput for a key and Step for a frame, and read the outcome
// from the global controls and from the counters that stand in for the script, the case search and
// the voice. Because those controls are global, SetUp resets them and TearDown must undo what a
// test left behind.
class PlayScreen : public testsupport::UIControls {
 protected:
  void SetUp() override {
    UIControls::SetUp();
    // The controls keep a pointer to this fixture's input object, so TearDown has to take it away
    // again before the fixture is destroyed.
    g_userInterface.SetInput(&input_);
    g_fontControl.Reset();
    g_sysConfig.Initialize();
    g_sysConfig.SetDefaults();
    g_sysConfig.Record().SetTextSpeed(0);
    // With confirmations on, leaving the screen asks first. The confirmation test relies on this
    // start value and turns it off halfway through.
    g_sysConfig.Record().SetConfirmations(true);
    g_sysSave.ResetGame();
    g_fontControl.SetSettings(&g_sysConfig.Record());
    for (const char* sheet : {"spMessageWindow", "spMessageWindowButton", "spSelect", "spMsgbox", "spMsgboxBase"})
      Sheet(sheet, 1100, 900);
    g_sysMain.Initialize("", CreateStage);
    g_sysMain.SetState(kStatePlay);
    StartMessageWindow({});
    g_sysSelect.SetCounts(-1, -1);
    play_ = dynamic_cast<MOStagePlay*>(g_sysMain.GetStage(kStatePlay));
    // A fatal failure in SetUp keeps the test body from running, so no test dereferences a null
    // stage.
    ASSERT_NE(play_, nullptr);
    PlayServices services;
    services.runScript = [this] { ++runs_; };
    services.seekCase = [this](int32_t n) { cases_.push_back(n); };
    services.stopVoice = [this] { ++voiceStops_; };
    play_->SetServices(services);
    // The first frame builds and shows the window and runs the script once.
    play_->Step();
  }
  void TearDown() override {
    g_sysSelect.SetCounts(-1, -1);
    g_sysMessage.Reset();
    g_sysMessage.SetHooks({});
    g_systemMessageBox.HideMessageBox();
    g_userInterface.FreeAllButtons();
    g_userInterface.SetInput(nullptr);
    g_inputControl.ClearCode();
    g_fontControl.Reset();
    g_sysMain.Shutdown();
    UIControls::TearDown();
  }
  // A message the reader waits on, as the script shows it.
  void Message(const std::string& text) {
    g_sysMessage.ShowMessage(std::nullopt, std::nullopt, Sjis(text));
    play_->Request(kPlayRequestMessageWait);
  }
  void Press(int32_t code) {
    play_->OnInput(code);
    g_inputControl.ClearCode();  // the key goes up
  }
  // Three choices as the script offers them (items 1 to 3).
  void ThreeChoices() {
    g_sysSelect.SetCounts(3, 3);
    // The first number is the one the settings mark a choice under, the second its position among
    // the choices shown. The third choice here has mark 12 and position 2.
    for (int32_t k = 0; k < 3; ++k) g_sysSelect.AddChoice(10 + k, k, Sjis("選択肢") + std::to_string(k));
    g_sysSelect.ShowChoices();
    play_->Request(kPlayRequestChoice);
  }

  MOStagePlay* play_ = nullptr;
  // SetUp's first Step has already run the script, so a test saves the count beforehand and checks
  // the difference, not the total.
  int runs_ = 0, voiceStops_ = 0;
  std::vector<int32_t> cases_;
};

// A request's effect depends on the sub-state it meets. Request 5 leads to sub-state 6 after
// request 13, but to 5 after request 16; requests 14 and 15 from running change nothing and leave
// 0.
TEST_F(PlayScreen, RequestsBySubState) {
  // How each sub-state is reached from running, then the code asked and the result.
  struct Case {
    std::vector<int32_t> path;
    int32_t code, expected;
  } cases[] = {
      {{13}, 1, 13},  {{13}, 2, 13},  {{13}, 12, 13}, {{13}, 14, 1},   {{13}, 5, 6},   {{13}, 7, 7},
      {{13}, 8, 9},   {{13}, 17, 18}, {{13, 8}, 14, 1}, {{16}, 1, 16}, {{16}, 15, 1},  {{16}, 5, 5},
      {{16}, 8, 11},  {{16}, 17, 17}, {{16, 8}, 7, 7}, {{17}, 12, 19}, {{17}, 1, 1},   {{13, 17}, 12, 20},
      {{}, 14, 0},    {{}, 15, 0},    {{}, 8, 8},     {{1}, 2, 2},
  };
  for (const Case& c : cases) {
    // One stage serves the whole table, so a row must not inherit the sub-state of the row before.
    // The two end requests release skip and auto, and the last Run returns to running from
    // wherever those lead.
    play_->Request(kPlayRequestRun);
    play_->Request(kPlayRequestEndSkip);
    play_->Request(kPlayRequestEndAuto);
    play_->Request(kPlayRequestRun);
    for (int32_t step : c.path) play_->Request(step);
    play_->Request(c.code);
    EXPECT_EQ(play_->GetSubState(), c.expected) << "code " << c.code << " after " << c.path.size() << " steps";
  }
}

TEST_F(PlayScreen, TheFirstPressCompletesTheTextTheSecondMovesOn) {
  Message("ゆっくり表示される文");
  // The text must still be appearing here, otherwise the first press would already count as the
  // second and move on.
  ASSERT_TRUE(g_layerControl.IsGroupBusy(0));
  Press(kEnter);
  EXPECT_FALSE(g_layerControl.IsGroupBusy(0)) << "the text is complete";
  EXPECT_EQ(play_->GetSubState(), kSubStateMessageWait);
  EXPECT_GT(GroupLayers(0).size(), 0u);
  EXPECT_EQ(voiceStops_, 0) << "the voice keeps playing";
  Press(kEnter);
  EXPECT_EQ(play_->GetSubState(), kSubStateRun);
  EXPECT_EQ(GroupLayers(0).size(), 0u);
  EXPECT_EQ(voiceStops_, 1);
  // The count is taken after the second press, which only changes the sub-state; the script call
  // comes from the Step that follows.
  int before = runs_;
  play_->Step();
  EXPECT_EQ(runs_, before + 1) << "the script runs on in the next frame";
}

TEST_F(PlayScreen, SkipPassesMessagesAndAnyInputEndsItAfterOneMoreStep) {
  Message("一つ目");
  Press(kP);
  ASSERT_EQ(play_->GetSubState(), kSubStateSkip);
  int before = runs_;
  play_->Step();
  play_->Request(kPlayRequestMessageWait);  // the next message does not stop skipping
  EXPECT_EQ(play_->GetSubState(), kSubStateSkip);
  EXPECT_EQ(runs_, before + 1);
  // No Step follows this press, so the second script run comes from within OnInput itself. The
  // total is one run from the Step above plus this one.
  Press(kEnter);
  EXPECT_EQ(runs_, before + 2) << "one more step";
  EXPECT_EQ(play_->GetSubState(), kSubStateMessageWait);
}

// A choice has three numbers: its focus id counts the shown ones from 13, its mark is the first
// argument of AddChoice, and its case counts the full list from 1, hidden items included. The
// second shown choice therefore has focus 14, mark 12 and case 3.
TEST_F(PlayScreen, ChoiceFocusWrapsAndAPickSeeksItsCase) {
  // Item 2 hidden: the second choice shown is the third of the list.
  g_sysSave.Live().SetChoiceOffered(1, 0);
  // Two choices are shown out of a list of three; the offered flag above counts from zero, so
  // index 1 is item 2.
  g_sysSelect.SetCounts(2, 3);
  g_sysSelect.AddChoice(10, 0, Sjis("はい"));
  g_sysSelect.AddChoice(12, 1, Sjis("いいえ"));
  g_sysSelect.ShowChoices();
  play_->Request(kPlayRequestChoice);

  Press(kUp);
  EXPECT_EQ(play_->Focused(), 14) << "up from nothing: the last choice";
  Press(kDown);
  EXPECT_EQ(play_->Focused(), 13) << "down from the last: the first";
  Press(kUp);
  EXPECT_EQ(play_->Focused(), 14) << "up from the first: the last";
  Press(kEnter);
  EXPECT_EQ(cases_, std::vector<int32_t>{3});
  EXPECT_EQ(g_sysConfig.Record().ChosenMark(12), 1);
  EXPECT_EQ(g_sysConfig.Record().ChosenMark(10), -1);
  EXPECT_EQ(*g_sysMessage.Entry(0).text, Sjis("選択：いいえ"));
  EXPECT_FALSE(g_sysSelect.IsShown());
  EXPECT_EQ(play_->GetSubState(), kSubStateRun);
}

TEST_F(PlayScreen, AChoiceAfterSkippingResumesSkippingOnlyWhenTheSettingSaysSo) {
  for (bool keep : {false, true}) {
    g_sysConfig.Record().SetSkipAfterChoice(keep);
    Message("文");
    Press(kP);
    ThreeChoices();
    ASSERT_EQ(play_->GetSubState(), kSubStateChoiceAfterSkip);
    // Nothing has the focus when the choices appear, so Down has to give it to one before Enter
    // can pick.
    Press(kDown);
    Press(kEnter);
    EXPECT_EQ(play_->GetSubState(), keep ? kSubStateSkip : kSubStateRun) << "keep skipping " << keep;
    play_->Request(kPlayRequestEndSkip);
  }
}

TEST_F(PlayScreen, HidingKeepsTheMessageAndQShowsTheWindowWithoutAsking) {
  Message("隠しても残る文");
  // The layer count is compared before and after hiding, so the text must be complete first;
  // layers still being added would change the number.
  Press(kEnter);  // complete the text
  size_t shown = GroupLayers(0).size();
  Press(kInputRightClick);
  EXPECT_FALSE(g_sysMessage.IsWindowShown());
  // The same key opens the title question while the window is visible, as the next test shows.
  // Hidden, the window takes the key merely to come back.
  Press(kQ);
  EXPECT_TRUE(g_sysMessage.IsWindowShown());
  EXPECT_EQ(play_->GetMode(), kPlayModeRunning) << "nothing asked";
  EXPECT_FALSE(g_systemMessageBox.IsOpen());
  EXPECT_EQ(GroupLayers(0).size(), shown) << "the message is back";
}

TEST_F(PlayScreen, ConfirmationsAskOrActAtOnce) {
  Message("文");
  Press(kQ);
  EXPECT_EQ(play_->GetMode(), kPlayModeTitleDialog);
  EXPECT_TRUE(g_systemMessageBox.IsOpen());
  // Escape answers No in the open box, whereas further down, with no box open, it asks to quit.
  // The Step in between lets the screen get past the restart mode before the next key.
  Press(kEscape);  // No
  EXPECT_FALSE(g_systemMessageBox.IsOpen());
  EXPECT_EQ(play_->GetMode(), kPlayModeRestart);
  play_->Step();

  g_sysConfig.Record().SetConfirmations(false);
  Press(kEscape);
  EXPECT_EQ(g_sysMain.GetState(), kStateQuit) << "quits at once";
}

}  // namespace
