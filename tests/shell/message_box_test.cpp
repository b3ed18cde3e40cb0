// The in-game yes/no box over the fake device: its three layers and two buttons, the
// question strip chosen by number, confirmations switched off, and the buttons put back after
// a screen rebuilt its controls.
#include <gtest/gtest.h>

#include "core/MOStage.h"
#include "graphics/ui_controls_fixture.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSystemMessageBox.h"

namespace {

class MessageBox : public testsupport::UIControls {
 protected:
  void SetUp() override {
    UIControls::SetUp();
    g_userInterface.SetInput(&input_);
    Sheet("spMsgbox", 1024, 1024);
    Sheet("spMsgboxBase", 16, 16);
    g_sysConfig.Initialize();
  }
  void TearDown() override {
    g_userInterface.FreeAllButtons();
    g_userInterface.SetInput(nullptr);
    g_systemMessageBox.HideMessageBox();
    g_layerControl.FreeGroup(MOSystemMessageBox::kLayerGroup);
    UIControls::TearDown();
  }
  static bool Shown(int32_t layer) { return g_layerControl.GetLayer(layer)->inUse != 0; }
  static std::vector<uint32_t> Source(int32_t layer) {
    const LayerInfo* l = g_layerControl.GetLayer(layer);
    return {l->srcX, l->srcY, l->srcWidth, l->srcHeight};
  }
};

TEST_F(MessageBox, OpensWithItsLayersTheQuestionStripAndBothButtons) {
  struct Case {
    int32_t message;
    std::vector<uint32_t> strip;
  };
  const Case cases[] = {{0, {2, 734, 509, 55}}, {1, {513, 734, 509, 55}}, {5, {513, 848, 509, 55}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("message " + std::to_string(c.message));
    ASSERT_TRUE(g_systemMessageBox.ShowMessageBox(c.message));
    for (int32_t layer : {5205, 5206, 5207}) {
      ASSERT_TRUE(Shown(layer)) << layer;
      EXPECT_EQ(g_layerControl.GetLayer(layer)->group, 113);
    }
    EXPECT_EQ(Source(5206), (std::vector<uint32_t>{2, 2, 640, 330}));
    EXPECT_EQ(Source(5207), c.strip);
    Frame();
    EXPECT_FLOAT_EQ(g_layerControl.GetLayer(5207)->alpha, 1.0f) << "opaque after one step";
    // The buttons lie above the box, with the priority regions 256 and 257.
    for (auto [id, x] : {std::pair{256, 345}, std::pair{257, 656}}) {
      EXPECT_EQ(g_userInterface.GetButtonState(id), kLookNormal) << id;
      ASSERT_TRUE(input_.regions.count(id)) << id;
      EXPECT_EQ(input_.regions[id].x, x);
      EXPECT_EQ(input_.regions[id].y, 363);
    }
    g_systemMessageBox.HideMessageBox();
    g_userInterface.FreeAllButtons();
    g_layerControl.FreeGroup(113);
  }
}

TEST_F(MessageBox, WithConfirmationsOffAskConfirmSetsTheModeAndShowsNothing) {
  MOStage* stage = nullptr;
  struct Stage : MOStage {
    void Create() override {}
    bool Step() override { return false; }
  } screen;
  stage = &screen;
  g_sysConfig.Record().SetU8(SettingsRecord::kConfirmations, 0);
  EXPECT_FALSE(AskConfirm(*stage, 3, 12));
  EXPECT_EQ(stage->CurrentMode(), 12);
  EXPECT_FALSE(Shown(5205));
  EXPECT_EQ(g_userInterface.GetButtonState(256), -1);

  g_sysConfig.Record().SetU8(SettingsRecord::kConfirmations, 1);
  EXPECT_TRUE(AskConfirm(*stage, 3, 13));
  EXPECT_EQ(stage->CurrentMode(), 13);
  EXPECT_TRUE(Shown(5207));
  EXPECT_FALSE(g_systemMessageBox.ShowMessageBox(-1)) << "a negative number opens nothing";
  EXPECT_FALSE(g_systemMessageBox.IsOpen());
}

// A display switch makes the screen rebuild its controls (starting with FreeAllButtons); the
// open box then places its two buttons again, and a closed one places none.
TEST_F(MessageBox, ButtonsComeBackAfterTheScreenRebuiltItsControls) {
  ASSERT_TRUE(g_systemMessageBox.ShowMessageBox(2));
  g_userInterface.FreeAllButtons();
  EXPECT_EQ(g_userInterface.GetButtonState(256), -1);
  g_systemMessageBox.PlaceButtons();
  EXPECT_EQ(g_userInterface.GetButtonState(256), kLookNormal);
  EXPECT_EQ(g_userInterface.GetButtonState(257), kLookNormal);

  g_systemMessageBox.HideMessageBox();
  g_userInterface.FreeAllButtons();
  g_systemMessageBox.PlaceButtons();
  EXPECT_EQ(g_userInterface.GetButtonState(256), -1);
}

}  // namespace
