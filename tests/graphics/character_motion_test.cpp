// Motion-file characters in the slots: where their files are found, the wait poses with their
// eye toggle, random steps and timer, and the variables sent by layer (the lip sync's road).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/SceneStartup.h"
#include "base/GFilePack.h"
#include "base/GRandom.h"
#include "base/GString.h"
#include "core/LiveRecord.h"
#include "graphics/MOSysDrawEffect.h"
#include "graphics/layer_fixture.h"
#include "graphics/recording_player.h"
#include "platform/files.h"
#include "shell/LipSync.h"
#include "support/temp_dir.h"

namespace {

using testsupport::g_playerLog;
using testsupport::MakeRecordingPlayer;

class MotionSlots : public testsupport::LayerFixture {
 protected:
  void SetUp() override {
    LayerFixture::SetUp();
    g_playerLog = &log_;
    folder_.Write("cg/girl.psb", "cg girl");
    g_textureControl.SetGameFolder(platform::EnginePath(folder_.Path()) + "\\");
    g_textureControl.SetMessageBoxHook([this](const std::string& text, const std::string&, uint32_t) {
      messages_.push_back(text);
    });
    g_drawEffect.Reset();
    g_drawEffect.SetSaveData(&live_);
    g_drawEffect.SetPlayerFactory(MakeRecordingPlayer);
    g_drawEffect.SetPatternLookup([this](const std::string& name, std::vector<EmotePatternItem>* items) {
      if (GCompareNoCase(name.c_str(), "sPauseTest") != 0) return false;
      *items = pose_;
      return true;
    });
  }
  void TearDown() override {
    g_drawEffect.Reset();
    g_drawEffect.SetSaveData(nullptr);
    g_drawEffect.SetPlayerFactory(nullptr);
    g_drawEffect.SetPackReader(nullptr);
    g_drawEffect.SetPatternLookup(nullptr);
    g_drawEffect.SetEmoteScale(1.0f);
    g_textureControl.SetMessageBoxHook(nullptr);
    g_textureControl.SetGameFolder("");
    LayerFixture::TearDown();
    g_playerLog = nullptr;
  }
  // A picture pack beside the game, read as the shell reads "cg\\psbpack.dat".
  void UsePack(const std::vector<std::pair<std::string, std::string>>& entries) {
    GFilePack writer;
    ASSERT_EQ(writer.BeginBuild(static_cast<uint32_t>(entries.size())), 0);
    for (const auto& [name, bytes] : entries) {
      GFileMem memory;
      ASSERT_EQ(memory.Allocate(static_cast<uint32_t>(bytes.size())), 0);
      std::copy(bytes.begin(), bytes.end(), memory.GetBuffer());
      ASSERT_EQ(writer.AddMemory(name.c_str(), memory), 0);
    }
    packPath_ = platform::EnginePath(folder_.File("psbpack.dat"));
    ASSERT_EQ(writer.WriteAll(packPath_.c_str()), 0);
    g_drawEffect.SetPackReader([this](const std::string& name, std::vector<uint8_t>* bytes) {
      GFilePack pack;
      GFileMem memory;
      if (pack.OpenPack(packPath_.c_str()) != 0 || pack.ReadByName(name.c_str(), &memory) != 0) return false;
      bytes->assign(memory.GetBuffer(), memory.GetBuffer() + memory.GetMemSize());
      return true;
    });
  }
  // Counts the wait poses played: each sets "face_eye_LR" once.
  int PosesPlayed() const {
    int count = 0;
    for (const std::string& call : log_.calls) count += call.rfind("face_eye_LR ", 0) == 0 ? 1 : 0;
    return count;
  }
  static int32_t LayerOfSlot(int32_t s) {
    return MOSysDrawEffect::CharacterLayer(MOSysDrawEffect::kSlotToPosition[static_cast<size_t>(s)]);
  }

  testsupport::TempDir folder_;
  std::string packPath_;
  LiveRecord live_;
  testsupport::PlayerLog log_;
  std::vector<std::string> messages_;
  std::vector<EmotePatternItem> pose_ = {{"face_eye_LR", -1, 1},  {"face_eye_UD", 0.5f, -0.5f}, {"body_UD", 2, -2},
                                         {"head_slant", 3, 3.5f}, {"face_talk", 0, 4},         {"head_LR", -5, 5}};
};

// Where the slot finds the file a scenario names: the game's cg folder (names compared
// without regard to case), the picture pack, or else the stand-in "emote_test.psb".
TEST_F(MotionSlots, MotionFilesComeFromTheFolderThePackOrTheFallback) {
  folder_.Write("cg/emote_test.psb", "fallback");
  UsePack({{"boy.psb", "pack boy"}, {"girl.psb", "pack girl"}});
  struct Case {
    const char* shown;
    const char* loaded;
  } cases[] = {
      {"girl.psb", "cg girl"}, {"GIRL.PSB", "cg girl"}, {"boy.psb", "pack boy"}, {"Boy.Psb", "pack boy"},
      {"nobody.psb", "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    g_drawEffect.ShowCharacter(c.shown, 2, false);
    ASSERT_TRUE(g_drawEffect.HasPlayer(2));
    EXPECT_EQ(log_.images.back(), c.loaded);
    EXPECT_TRUE(g_drawEffect.HasLayerPlayer(LayerOfSlot(2)));
    EXPECT_EQ(live_.SlotName(2), c.shown);
  }
  EXPECT_TRUE(messages_.empty());
}

// A character code's offset is added to the y coordinate of a motion file whose name begins
// with it (compared without regard to case); other names get none.
TEST_F(MotionSlots, ACharacterCodesOffsetMovesItsMotionFilesOnly) {
  folder_.Write("cg/other.psb", "cg other");
  // Each in a slot of its own: the slots stand at the same height.
  auto placedY = [this](const char* name, int32_t slot) {
    log_.calls.clear();
    g_drawEffect.ShowCharacter(name, slot, false);
    // The last coordinates: the player is loaded at (0, 0) and then placed.
    for (auto call = log_.calls.rbegin(); call != log_.calls.rend(); ++call)
      if (call->rfind("coord ", 0) == 0) return std::stof(call->substr(call->find(' ', 6) + 1));
    ADD_FAILURE() << "no coordinates for " << name;
    return 0.0f;
  };
  const float plain = placedY("girl.psb", 0);
  g_drawEffect.SetCharacterOffsets({{"GIRL", -24.0f}, {"boy", 30.0f}});
  EXPECT_FLOAT_EQ(placedY("girl.psb", 1), plain - 24.0f);
  EXPECT_FLOAT_EQ(placedY("other.psb", 2), plain);
  g_drawEffect.SetCharacterOffsets({});
}

// The definitions' size factor is the scale of every character a slot shows.
TEST_F(MotionSlots, TheSizeFactorScalesTheCharacters) {
  g_drawEffect.SetEmoteScale(0.75f);
  g_drawEffect.ShowCharacter("girl.psb", 0, false);
  ASSERT_TRUE(g_drawEffect.HasPlayer(0));
  EXPECT_NE(std::find(log_.calls.begin(), log_.calls.end(), "scale 0.75 0 0"), log_.calls.end());
}

// Neither the file nor the stand-in: no player, the slot stays empty, one message names the
// file looked for last.
TEST_F(MotionSlots, MissingFileAndMissingFallbackGiveNoPlayerAndOneMessage) {
  UsePack({{"boy.psb", "pack boy"}});
  g_drawEffect.ShowCharacter("nobody.psb", 1, false);
  EXPECT_FALSE(g_drawEffect.HasPlayer(1));
  EXPECT_FALSE(g_layerControl.GetLayer(LayerOfSlot(1))->inUse);
  EXPECT_EQ(log_.players, 0);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].find("emote_test.psb"), std::string::npos) << messages_[0];
  EXPECT_EQ(live_.SlotName(1), "");
}

// The first pose on a new player takes the first values of the eyes and the body's rise, the
// second the second values; the others land on whole steps drawn from the engine's
// generator (the mouth may reach its far value, the others stay below it), and a span
// below one step keeps the first value.
TEST_F(MotionSlots, WaitPosesAlternateTheEyesAndDrawTheOthersFromTheGenerator) {
  g_drawEffect.ShowCharacter("girl.psb", 3, false);
  const int32_t layer = LayerOfSlot(3);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    const uint32_t seed = 1234u + static_cast<uint32_t>(round);
    GRandSeed(seed);
    g_drawEffect.ApplyEmotePattern(layer, "SPAUSETEST", 500);
    GRandSeed(seed);
    const float talk = static_cast<float>(GRand() % 5);
    const float turn = static_cast<float>(GRand() % 10) - 5;
    const bool first = round % 2 == 0;
    EXPECT_EQ(log_.variables["face_eye_LR"], first ? -1.0f : 1.0f);
    EXPECT_EQ(log_.variables["face_eye_UD"], first ? 0.5f : -0.5f);
    EXPECT_EQ(log_.variables["body_UD"], first ? 2.0f : -2.0f);
    EXPECT_EQ(log_.variables["head_slant"], 3.0f);
    EXPECT_EQ(log_.variables["face_talk"], talk);
    EXPECT_EQ(log_.variables["head_LR"], turn);
  }
  // 500 ms is 30 frames of transition.
  EXPECT_EQ(log_.calls.back(), "head_LR " + std::to_string(int(log_.variables["head_LR"])) + " 30 0");
}

// A pose the definitions do not have changes nothing, not even the eye toggle.
TEST_F(MotionSlots, UnknownPoseChangesNothing) {
  g_drawEffect.ShowCharacter("girl.psb", 0, false);
  const int32_t layer = LayerOfSlot(0);
  log_.calls.clear();
  g_drawEffect.ApplyEmotePattern(layer, "sPauseOther", 500);
  EXPECT_TRUE(log_.calls.empty());
  g_drawEffect.ApplyEmotePattern(layer, "sPauseTest", 500);
  EXPECT_EQ(log_.variables["face_eye_LR"], -1.0f);
}

// The slot's wait pose plays on its first frame, then again after half the interval plus a
// random part of the other half; restarting the timer plays it on the next frame.
TEST_F(MotionSlots, WaitPoseTimerPlaysWithinTheInterval) {
  g_drawEffect.ShowCharacter("girl.psb", 1, false);
  live_.SetWaitPoseName(1, "sPauseTest");
  live_.SetWaitPoseInterval(1, 1000);
  log_.calls.clear();
  std::vector<uint32_t> playedAt;
  for (int frame = 0; frame < 200; ++frame) {
    Frame();
    int before = PosesPlayed();
    g_layerControl.DrawFrame();
    if (PosesPlayed() > before) playedAt.push_back(Now());
  }
  ASSERT_GE(playedAt.size(), 4u);
  EXPECT_EQ(playedAt[0], 1016u);
  for (size_t i = 1; i < playedAt.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(playedAt[i] - playedAt[i - 1], 500u);
    EXPECT_LE(playedAt[i] - playedAt[i - 1], 1000u + 16u);
  }
  int before = PosesPlayed();
  g_drawEffect.RestartWaitPoseTimer(1);
  Frame();
  g_layerControl.DrawFrame();
  EXPECT_EQ(PosesPlayed(), before + 1);
}

// Variables go by character layer only to a layer in use that holds a player: the lip sync's
// target sets "face_talk" at once and closes the mouth when its channel ends.
TEST_F(MotionSlots, LipSyncReachesTheSpeakingSlotsPlayerByLayer) {
  g_drawEffect.ShowCharacter("girl.psb", 4, false);
  g_drawEffect.ShowCharacter("girl.psb", 1, false);
  g_drawEffect.ClearCharacter(1, true);
  const int32_t speaking = LayerOfSlot(4);
  EXPECT_TRUE(g_drawEffect.HasLayerPlayer(speaking));
  for (int32_t other : {LayerOfSlot(0), LayerOfSlot(1), speaking + 1, 2304, -1, 20000})
    EXPECT_FALSE(g_drawEffect.HasLayerPlayer(other)) << other;

  LipSyncChannels channels;
  channels.SetTarget(&SlotLipSyncTarget());
  channels.SetTable({0, 2, 4, 3});
  channels.Open(4, speaking);
  std::vector<float> mouth;
  for (int frame = 0; frame < 4; ++frame) {
    log_.calls.clear();
    channels.Update(frame == 0 ? 0.0f : 1.0f);
    mouth.push_back(log_.variables["face_talk"]);
    EXPECT_EQ(log_.calls.back(), "face_talk " + std::to_string(int(mouth.back())) + " 0 0");
  }
  EXPECT_EQ(mouth, (std::vector<float>{0, 1, 5, 3}));
  channels.Update(1.0f);  // past the table: the channel ends and the mouth closes
  EXPECT_EQ(log_.variables["face_talk"], 0.0f);
  EXPECT_EQ(channels.LayerOf(4), -1);
}

}  // namespace
