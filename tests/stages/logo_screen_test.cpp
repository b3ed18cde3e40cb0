// The logo screen on the fake clock: its pages in order with their waits, a press ending a
// wait in the same frame, input ignored while the window is inactive or once the title has
// been asked for, the full-screen hold as a deadline, and a missing picture.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "graphics/MOSysDrawEffect.h"
#include "graphics/recording_player.h"
#include "stage_fixture.h"
#include "stages/MOStageLogo.h"

namespace {

constexpr int32_t kPages[] = {MOStageLogo::kLogoLayer, MOStageLogo::kWarningLayer, MOStageLogo::kAttentionLayer,
                              MOStageLogo::kMotionLayer};

class LogoScreen : public testsupport::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    if (IsSkipped()) return;
    for (const char* picture : {"spLogo", "pWarn", "pAttention"}) Sheet(picture, 16, 9);
    g_sysMain.SetStage(kStateLogo, std::make_unique<MOStageLogo>(&Now));
    logo_ = static_cast<MOStageLogo*>(g_sysMain.GetStage(kStateLogo));
  }
  // The pages on screen now.
  static std::vector<int32_t> Pages() {
    std::vector<int32_t> shown;
    for (int32_t page : kPages)
      if (InUse(page)) shown.push_back(page);
    return shown;
  }
  // Frames until the sequence is at the step (at most a minute of them).
  void FramesUntilStep(int32_t step) {
    for (int i = 0; i < 3750 && logo_->SequenceStep() != step; ++i) Frame();
    ASSERT_EQ(logo_->SequenceStep(), step);
  }
  void FramesUntilPhase(int32_t phase) {
    for (int i = 0; i < 3750 && logo_->CurrentMode() != phase; ++i) Frame();
    ASSERT_EQ(logo_->CurrentMode(), phase);
  }

  MOStageLogo* logo_ = nullptr;
};

TEST_F(LogoScreen, WithoutInputEachPageStaysForItsWaitThenTheTitleIsAskedFor) {
  Frame();
  ASSERT_EQ(logo_->CurrentMode(), MOStageLogo::kPhaseRunning);
  const LayerInfo* logo = g_layerControl.GetLayer(MOStageLogo::kLogoLayer);
  EXPECT_EQ(logo->group, 109);
  EXPECT_NE(logo->texture, nullptr);
  // The logo comes up from black: the curtain over it fades out.
  const LayerInfo* curtain = g_layerControl.GetLayer(kStateChangeCoverLayer);
  EXPECT_TRUE(curtain->flags & LF_FADE_OUT);
  EXPECT_EQ(curtain->texture, nullptr);
  EXPECT_FLOAT_EQ(curtain->red + curtain->green + curtain->blue, 0.0f);
  uint32_t start = now_;

  // In the middle of each wait: the sequence's position and the page on screen. The moving
  // logo's page is not shown until its motion player exists.
  struct Probe {
    uint32_t at;  // ms after the set-up frame
    int32_t step;
    std::vector<int32_t> pages;
  };
  const Probe probes[] = {{1500, 1, {2301}}, {6000, 3, {2302}}, {15000, 5, {2303}}, {24000, 7, {}}};
  for (const Probe& probe : probes) {
    while (now_ - start < probe.at) Frame();
    SCOPED_TRACE("at " + std::to_string(probe.at) + " ms");
    EXPECT_EQ(logo_->SequenceStep(), probe.step);
    EXPECT_EQ(Pages(), probe.pages);
  }
  FramesUntilPhase(MOStageLogo::kPhaseFinished);
  // The waits add up to 26.8 s; each step starts on the frame after the wait ran out.
  EXPECT_GE(now_ - start, 26800u);
  EXPECT_LT(now_ - start, 26800u + 10 * 16);
  EXPECT_EQ(Pages(), std::vector<int32_t>{});
  Frame();
  EXPECT_EQ(logo_->CurrentMode(), MOStageLogo::kPhaseLeaving);
  EXPECT_TRUE(g_sysMain.IsStateChangePending());
  EXPECT_EQ(FramesUntilStateChange(), kStateTitle);
  EXPECT_EQ(g_sysMain.GetStage(kStateTitle)->GetReturnCode(), kStateLogo);
  EXPECT_EQ(logo_->CurrentMode(), MOStageLogo::kPhaseSetUp) << "leaving sets the phase back";
}

// Four presses skip the four long waits; the short ones between pages run by themselves.
TEST_F(LogoScreen, APressEndsTheWaitInTheSameFrameAndNoInputIsTakenOnceTheTitleIsAskedFor) {
  Frame();
  uint32_t start = now_;
  struct Press {
    int32_t waitingStep;  // the step the press lets act
    int32_t page;         // the page it fades out (0: none on screen)
  };
  const Press presses[] = {{1, 2301}, {3, 2302}, {5, 2303}, {7, 0}};
  for (const Press& press : presses) {
    SCOPED_TRACE("press at step " + std::to_string(press.waitingStep));
    FramesUntilStep(press.waitingStep);
    Frames(3);
    logo_->OnInput(platform::VK_RETURN);
    Frame();
    EXPECT_EQ(logo_->SequenceStep(), press.waitingStep + 1);
    EXPECT_FALSE(g_inputControl.HasCode()) << "the press is used up";
    if (press.page != 0) {
      EXPECT_TRUE(g_layerControl.GetLayer(press.page)->flags & LF_FADE_OUT);
    }
  }
  FramesUntilPhase(MOStageLogo::kPhaseFinished);
  EXPECT_LT(now_ - start, 2000u);
  Frame();
  ASSERT_EQ(logo_->CurrentMode(), MOStageLogo::kPhaseLeaving);
  logo_->OnInput(platform::VK_RETURN);
  EXPECT_TRUE(g_inputControl.IsCode(0)) << "input after the title was asked for is not stored";
}

TEST_F(LogoScreen, InputWhileTheWindowIsInactiveIsNotTaken) {
  Frame();
  FramesUntilStep(1);
  SetWindowActive(false);
  logo_->OnInput(platform::VK_SPACE);
  Frames(5);
  EXPECT_EQ(logo_->SequenceStep(), 1);
  EXPECT_EQ(Pages(), std::vector<int32_t>{2301});
  SetWindowActive(true);
  logo_->OnInput(platform::VK_SPACE);
  Frame();
  EXPECT_EQ(logo_->SequenceStep(), 2);
}

// Full screen holds the first frame black for four seconds while the display settles; the
// frames go on meanwhile (the window keeps answering), and the logo then fades in.
TEST_F(LogoScreen, FullScreenHoldsTheBlackFirstFrameAsADeadline) {
  struct Case {
    uint8_t screenMode;
    uint32_t hold;  // ms until the logo is set up
  };
  for (const Case c : {Case{kScreenModeWindow, 0}, Case{kScreenModeFull, MOStageLogo::kFullScreenHoldMs}}) {
    SCOPED_TRACE("screen mode " + std::to_string(c.screenMode));
    g_layerControl.Reset();
    logo_->Create();
    g_sysConfig.Record().SetScreenMode(c.screenMode);
    Frame();
    uint32_t start = now_;
    int frames = 1;
    if (c.hold != 0) {
      const LayerInfo* curtain = g_layerControl.GetLayer(kStateChangeCoverLayer);
      EXPECT_TRUE(curtain->inUse);
      EXPECT_EQ(curtain->flags, 0u) << "opaque, not fading yet";
      EXPECT_FLOAT_EQ(curtain->alpha, 1.0f);
    }
    while (logo_->CurrentMode() == MOStageLogo::kPhaseSetUp && frames < 1000) {
      EXPECT_FALSE(InUse(MOStageLogo::kLogoLayer));
      Frame();
      ++frames;
    }
    EXPECT_GE(now_ - start, c.hold);
    EXPECT_LE(now_ - start, c.hold + 16);
    EXPECT_TRUE(InUse(MOStageLogo::kLogoLayer));
    EXPECT_TRUE(g_layerControl.GetLayer(kStateChangeCoverLayer)->flags & LF_FADE_OUT);
  }
}

TEST_F(LogoScreen, AMissingPictureIsReportedAndLeavesAWhitePage) {
  std::filesystem::remove(folder_.File("cg/spLogo.png"));
  Frame();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("spLogo"), std::string::npos) << messages_[0];
  const LayerInfo* logo = g_layerControl.GetLayer(MOStageLogo::kLogoLayer);
  EXPECT_TRUE(logo->inUse);
  EXPECT_EQ(logo->texture, nullptr);
  EXPECT_FLOAT_EQ(logo->red + logo->green + logo->blue, 3 * 255.0f);
}

// The moving logo: its motion file played at scale 0.4 on layer 2304, drawn by its player
// every frame of its wait, and given back with the page when the page has faded.
TEST_F(LogoScreen, TheMovingLogoIsPlayedOnItsPageAndGoesWithIt) {
  testsupport::PlayerLog log;
  testsupport::g_playerLog = &log;
  g_drawEffect.SetPlayerFactory(testsupport::MakeRecordingPlayer);
  folder_.Write("cg/emote_lite_logo_d5.psb", "logo motion");
  Frame();
  FramesUntilStep(7);
  EXPECT_EQ(Pages(), std::vector<int32_t>{MOStageLogo::kMotionLayer});
  EXPECT_TRUE(g_layerControl.HasPlayer(MOStageLogo::kMotionLayer));
  ASSERT_EQ(log.images, std::vector<std::string>{"logo motion"});
  EXPECT_NE(std::find(log.calls.begin(), log.calls.end(), "scale 0.4 0 0"), log.calls.end());
  log.calls.clear();
  for (int i = 0; i < 10; ++i) {
    Frame();
    g_layerControl.DrawLayers();
  }
  EXPECT_EQ(std::count(log.calls.begin(), log.calls.end(), "render"), 10);
  // A press cuts the wait short; the page fades and its player goes with it.
  logo_->OnInput(platform::VK_RETURN);
  Frame();
  EXPECT_EQ(logo_->SequenceStep(), 8);
  EXPECT_TRUE(g_layerControl.GetLayer(MOStageLogo::kMotionLayer)->flags & LF_FADE_OUT);
  for (int i = 0; i < 30 && InUse(MOStageLogo::kMotionLayer); ++i) Frame();
  EXPECT_FALSE(InUse(MOStageLogo::kMotionLayer));
  EXPECT_FALSE(g_layerControl.HasPlayer(MOStageLogo::kMotionLayer));
  EXPECT_TRUE(messages_.empty());
  g_drawEffect.SetPlayerFactory(nullptr);
  testsupport::g_playerLog = nullptr;
}

// Without its motion file the moving logo's wait stays black, with no message.
TEST_F(LogoScreen, WithoutTheMotionFileTheMovingLogosWaitStaysBlack) {
  testsupport::PlayerLog log;
  testsupport::g_playerLog = &log;
  g_drawEffect.SetPlayerFactory(testsupport::MakeRecordingPlayer);
  Frame();
  FramesUntilStep(7);
  EXPECT_EQ(Pages(), std::vector<int32_t>{});
  EXPECT_FALSE(g_layerControl.HasPlayer(MOStageLogo::kMotionLayer));
  EXPECT_EQ(log.players, 0);
  EXPECT_TRUE(messages_.empty());
  g_drawEffect.SetPlayerFactory(nullptr);
  testsupport::g_playerLog = nullptr;
}

}  // namespace
