// The five character slots over a fake device and a fake clock, with pictures in a temporary
// game folder and a recording stand-in for the motion-file player.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/LiveRecord.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/layer_fixture.h"
#include "graphics/recording_player.h"
#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using testsupport::MakeRecordingPlayer;
using testsupport::PlayerLog;

class CharacterSlots : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    testsupport::g_playerLog = &log_;
    WritePicture("tall", 100, 300, 0xFF204060);
    WritePicture("other", 60, 200, 0xFF808080);
    folder_.Write("cg/girl.psb", "motion");
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    g_textureControl.SetMessageBoxHook([this](const std::string& text, const std::string&, uint32_t) {
      messages_.push_back(text);
    });
    g_drawEffect.Reset();
    g_drawEffect.SetSaveData(&live_);
  }
  void TearDown() override {
    g_drawEffect.Reset();
    g_drawEffect.SetSaveData(nullptr);
    g_drawEffect.SetSkipModeQuery(nullptr);
    g_drawEffect.SetPlayerFactory(nullptr);
    g_textureControl.SetMessageBoxHook(nullptr);
    g_textureControl.SetGameFolder("");
    LayerFixture::TearDown();
    testsupport::g_playerLog = nullptr;
  }
  void WritePicture(const std::string& name, int w, int h, uint32_t argb) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) std::memcpy(&pixels[i], &argb, 4);
    folder_.Write("cg/" + name + ".png", "");
    ASSERT_TRUE(platform::SavePicturePng(folder_.File("cg/" + name + ".png"), w, h, pixels.data(), w * 4));
  }
  static LayerInfo& Layer(int32_t id) { return *g_layerControl.GetLayer(id); }
  static int32_t Position(int32_t s) { return MOSysDrawEffect::kSlotToPosition[static_cast<size_t>(s)]; }
  static LayerInfo& CharacterOf(int32_t s) { return Layer(MOSysDrawEffect::CharacterLayer(Position(s))); }

  testsupport::TempDir folder_;
  LiveRecord live_;
  PlayerLog log_;
  std::vector<std::string> messages_;
};

// Slots 0 to 4 stand at 160, 410, 640, 870, 1120: a picture's bottom-centre x is there.
TEST_F(CharacterSlots, PicturesStandOnTheStandingPointsOfTheirSlots) {
  const int32_t expected[5] = {160, 410, 640, 870, 1120};
  const int32_t layers[5] = {639, 655, 647, 651, 643};
  for (int32_t s = 0; s < 5; ++s) {
    SCOPED_TRACE(s);
    g_drawEffect.ShowCharacter("tall", s, false);
    LayerInfo& layer = Layer(layers[s]);
    ASSERT_TRUE(layer.inUse);
    EXPECT_EQ(layer.x, float(expected[s] - 50));
    EXPECT_EQ(layer.anchorX, 50.0f);
    EXPECT_EQ(layer.width, 100u);
    EXPECT_EQ(live_.SlotName(s), "tall");
    EXPECT_EQ(live_.AnchorX(s), expected[s]);
    EXPECT_EQ(live_.AnchorY(s), 0);
    // A new character fades in over 200 ms.
    EXPECT_EQ(layer.flags, LF_ALPHA | LF_FADE_IN);
    EXPECT_EQ(layer.endTime - layer.startTime, 200u);
  }
  EXPECT_FALSE(g_drawEffect.HasRenderTarget(0));
}

// The old character fades out over 400 ms on the fade layer and is then given back; the new
// one shows at once.
TEST_F(CharacterSlots, ReplacingAnOccupiedSlotFadesTheOldOneAndShowsTheNewAtOnce) {
  g_drawEffect.ShowCharacter("tall", 1, false);
  for (int i = 0; i < 20; ++i) Frame();
  platform::Texture* old = CharacterOf(1).texture;
  g_drawEffect.ShowCharacter("other", 1, false);
  LayerInfo& fading = Layer(MOSysDrawEffect::FadeLayer(Position(1)));
  EXPECT_EQ(fading.texture, old);
  EXPECT_EQ(fading.group, kFadingCharacterGroup);
  EXPECT_EQ(fading.flags, LF_ALPHA | LF_FADE_OUT);
  EXPECT_EQ(fading.endTime - fading.startTime, 400u);
  EXPECT_EQ(CharacterOf(1).flags, 0u);
  EXPECT_EQ(CharacterOf(1).width, 60u);
  EXPECT_EQ(live_.SlotName(1), "other");
  EXPECT_TRUE(g_drawEffect.IsTransitionRunning());
  for (int i = 0; i < 26; ++i) Frame();
  EXPECT_FALSE(fading.inUse);
  EXPECT_EQ(fading.texture, nullptr);
  bool oldStillLoaded = false;
  for (int32_t i = 0; i < MOTextureControl::kSlotCount; ++i)
    oldStillLoaded |= g_textureControl.Slot(i).texture.get() == old;
  EXPECT_FALSE(oldStillLoaded);
  EXPECT_FALSE(g_drawEffect.IsTransitionRunning());
}

// In skip mode a move takes no time: one frame puts the anchor on the target.
TEST_F(CharacterSlots, SkipModeMoveJumpsToItsEndInOneFrame) {
  g_drawEffect.ShowCharacter("tall", 0, false);
  bool skipping = true;
  g_drawEffect.SetSkipModeQuery([&] { return skipping; });
  g_drawEffect.MoveCharacter(0, 500, 30, false, 2000, false, 0);
  EXPECT_EQ(live_.AnchorX(0), 500);
  EXPECT_EQ(live_.AnchorY(0), 30);
  Frame();
  EXPECT_EQ(CharacterOf(0).vertices[0].x, 450 - 0.5f);
  EXPECT_EQ(CharacterOf(0).vertices[0].y, 30 - 0.5f);
  // Standing exactly on the target it counts as arrived one frame later.
  Frame();
  EXPECT_EQ(CharacterOf(0).flags & LF_MOVE, 0u);
  EXPECT_EQ(CharacterOf(0).x, 450.0f);
  // Outside skip mode the same move takes its time.
  skipping = false;
  g_drawEffect.MoveCharacter(0, 100, 30, false, 2000, false, 0);
  Frame();
  EXPECT_GT(CharacterOf(0).vertices[0].x, 50.0f);
  EXPECT_NE(CharacterOf(0).flags & LF_MOVE, 0u);
}

// A picture move is absolute for its anchor: the same move twice ends at the same place.
TEST_F(CharacterSlots, PictureMovesAreAbsoluteForTheAnchor) {
  g_drawEffect.ShowCharacter("tall", 2, false);
  for (int k = 0; k < 2; ++k) {
    g_drawEffect.MoveCharacter(2, 100, 0, true, 0, false, 0);
    EXPECT_EQ(CharacterOf(2).x, 50.0f);
    EXPECT_EQ(live_.AnchorX(2), 100);
  }
}

// The filter in force (kind 8, negative) is copied to the slot and applied to its picture.
TEST_F(CharacterSlots, ColourFilterInForceAppliesToTheCharacterPicture) {
  live_.SetColourFilterKind(8);
  g_drawEffect.ShowCharacter("tall", 3, false);
  EXPECT_EQ(live_.SlotColourFilter(3)[0], 8);
  platform::LockedRect locked;
  ASSERT_TRUE(CharacterOf(3).texture->Lock(&locked));
  // 0xFF204060 stored B, G, R, A: inverted colour, alpha kept.
  EXPECT_EQ(locked.bits[0], 255 - 0x60);
  EXPECT_EQ(locked.bits[1], 255 - 0x40);
  EXPECT_EQ(locked.bits[2], 255 - 0x20);
  EXPECT_EQ(locked.bits[3], 0xFF);
  CharacterOf(3).texture->Unlock();
}

TEST_F(CharacterSlots, SlotsOutsideZeroToFourAreRefusedAndTouchNothing) {
  LiveRecord before = live_;
  for (int32_t s : {-1, 5, 9, 1000}) {
    g_drawEffect.ShowCharacter("tall", s, false);
    g_drawEffect.MoveCharacter(s, 10, 10, true, 0, false, 0);
    g_drawEffect.SetCharacterPosition(s, 10, 10);
    EXPECT_FALSE(g_drawEffect.ClearCharacter(s, false));
  }
  EXPECT_EQ(live_.Bytes(), before.Bytes());
  for (int32_t id = 600; id < 700; ++id) EXPECT_FALSE(Layer(id).inUse) << id;
}

// A missing picture: one message, the slot stays empty and keeps no name.
TEST_F(CharacterSlots, MissingPictureShowsOneMessageAndLeavesTheSlotEmpty) {
  g_drawEffect.ShowCharacter("absent", 0, false);
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_FALSE(CharacterOf(0).inUse);
  EXPECT_EQ(live_.SlotName(0), "");
  g_drawEffect.ShowCharacter("../tall", 0, false);
  EXPECT_FALSE(CharacterOf(0).inUse);
}

// A new background takes the characters with the old one: they go to the cut layers of
// group 101 at once, where the transition removes them.
TEST_F(CharacterSlots, NewBackgroundMovesTheCharactersToTheCutLayers) {
  WritePicture("bg", 64, 64, 0xFF000000);
  g_drawEffect.SetBackground("bg", false);
  g_drawEffect.ShowCharacter("tall", 0, false);
  g_drawEffect.ShowCharacter("other", 4, false);
  g_drawEffect.SetBackground("bg", false);
  EXPECT_FALSE(CharacterOf(0).inUse);
  EXPECT_FALSE(CharacterOf(4).inUse);
  EXPECT_EQ(Layer(MOSysDrawEffect::CutLayer(Position(0))).group, kLeavingGroup);
  EXPECT_EQ(Layer(MOSysDrawEffect::CutLayer(Position(4))).width, 60u);
  EXPECT_EQ(Layer(kOldBackgroundLayer).group, kLeavingGroup);
  EXPECT_EQ(live_.SlotName(0), "");
  EXPECT_EQ(live_.Background(), "bg");
}

// Motion files: the render target is made when a slot first shows one; moves are relative to
// where the character stands (twice 100 px right is 200 px).
TEST_F(CharacterSlots, MotionFilesGetATargetOnFirstUseAndMoveRelatively) {
  g_drawEffect.SetPlayerFactory(MakeRecordingPlayer);
  g_drawEffect.ShowCharacter("tall", 0, false);
  EXPECT_FALSE(g_drawEffect.HasRenderTarget(Position(0)));
  g_drawEffect.ShowCharacter("GIRL.PSB", 1, false);
  ASSERT_TRUE(g_drawEffect.HasPlayer(1));
  EXPECT_TRUE(g_drawEffect.HasRenderTarget(Position(1)));
  for (int32_t s : {0, 2, 3, 4}) EXPECT_FALSE(g_drawEffect.HasRenderTarget(Position(s))) << s;
  EXPECT_EQ(live_.SlotName(1), "GIRL.PSB");
  EXPECT_EQ(live_.EmoteX(1), 410 - 640);
  EXPECT_EQ(live_.WaitPoseName(1), "sPauseWait01");
  g_drawEffect.MoveCharacter(1, 100, 0, false, 0, false, 0);
  g_drawEffect.MoveCharacter(1, 100, 0, false, 0, false, 0);
  EXPECT_EQ(live_.EmoteX(1), 410 - 640 + 200);
  EXPECT_EQ(log_.calls.back(), "coord -30 0 0");
  log_.calls.clear();
  Frame();
  g_layerControl.DrawFrame();
  EXPECT_EQ(log_.calls, std::vector<std::string>{"render"});
}

// Without a registered player a motion file shows nothing.
TEST_F(CharacterSlots, MotionFileWithoutPlayerLeavesTheSlotEmpty) {
  g_drawEffect.ShowCharacter("girl.psb", 2, false);
  EXPECT_FALSE(CharacterOf(2).inUse);
  EXPECT_FALSE(g_drawEffect.HasRenderTarget(Position(2)));
}

}  // namespace
