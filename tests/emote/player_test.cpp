// The player over a recording device: which quads it draws where, with which part of the
// atlas, as coordinates, scale and variables move.
#include <gtest/gtest.h>

#include "emote/EmoteDriver.h"
#include "emote/motion_samples.h"
#include "graphics/fake_device.h"

namespace {

using testsupport::FakeDevice;

// Tests hold their players as locals, which are gone before the fixture's driver and device. The
// device is declared first so that it outlives the driver.
class Player : public ::testing::Test {
 protected:
  void SetUp() override { driver_ = emote::EmoteCreate({&device_, 0, 0}); }

  // The file image ends with this function, so the returned player must work without it. A model
  // the writer refuses gives empty bytes and so a null player.
  emote::EmotePlayerPtr Load(const emote::MotionModel& model) {
    std::vector<uint8_t> bytes = testsupport::MotionBytes(model);
    return emote::EmotePlayerPtr(driver_->LoadPlayer(bytes.data(), bytes.size()));
  }
  // The quads of one render.
  std::vector<testsupport::DrawnQuad> Render(emote::IEmotePlayer& player) {
    // Emptying the record first limits it to one render. The result is a copy, so later renders do
    // not change it.
    device_.drawn.clear();
    player.Render();
    return device_.drawn;
  }

  FakeDevice device_;
  std::unique_ptr<emote::IEmoteDevice> driver_;
};

// Quad corners are placed half a pixel up and left of the pixel edges, as for Direct3D.
void ExpectCorner(const platform::TLVertex& v, float x, float y, const char* what) {
  // Callers pass pixel edges and the shift is applied here. The tolerance absorbs rounding in the
  // rotation.
  EXPECT_NEAR(v.x, x - 0.5f, 1e-3) << what;
  EXPECT_NEAR(v.y, y - 0.5f, 1e-3) << what;
}

TEST_F(Player, DamagedOrEmptyImagesGiveNoPlayer) {
  std::vector<uint8_t> bytes = testsupport::MotionBytes(testsupport::ThreePartModel());
  // A single missing byte at the end already makes the image unusable.
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(driver_->LoadPlayer(bytes.data(), bytes.size()), nullptr);
  EXPECT_EQ(driver_->LoadPlayer(nullptr, 0), nullptr);
}

TEST_F(Player, DrawsEveryPartFromOneAtlasInDrawOrder) {
  auto player = Load(testsupport::ThreePartModel());
  ASSERT_NE(player, nullptr);
  auto quads = Render(*player);
  ASSERT_EQ(quads.size(), 3u);
  for (const auto& q : quads) EXPECT_EQ(q.texture, quads[0].texture);
  // Body 40 x 40 about the screen centre; head 20 x 60 standing on it; mouth 10 x 10 above.
  ExpectCorner(quads[0].vertices[0], 620, 340, "body top left");
  // Vertex 0 is the top left and vertex 2 the bottom right corner of the picture, also after a
  // turn.
  ExpectCorner(quads[0].vertices[2], 660, 380, "body bottom right");
  // The head's pivot is at (640, 340), 20 above the body's. Less the pivot offset (10, 60) that
  // gives (630, 280).
  ExpectCorner(quads[1].vertices[0], 630, 280, "head top left");
  ExpectCorner(quads[2].vertices[0], 635, 315, "mouth top left");
  // The atlas holds the file's pixels.
  platform::LockedRect locked;
  ASSERT_TRUE(quads[0].texture->Lock(&locked));
  const uint8_t* head = locked.bits + 50 * 4;  // atlas texel (50, 0), inside the head frame
  EXPECT_EQ(uint32_t(head[3]) << 24 | uint32_t(head[2]) << 16 | uint32_t(head[1]) << 8 | head[0],
            testsupport::kHeadColour);
  quads[0].texture->Unlock();
}

TEST_F(Player, DrawOrderDecidesWhatComesFirst) {
  emote::MotionModel model = testsupport::ThreePartModel();
  // Greater than the 1 and 2 of head and mouth, so the body comes last although it is the first
  // part and their parent.
  model.parts[0].drawOrder = 9;
  auto player = Load(model);
  auto quads = Render(*player);
  ASSERT_EQ(quads.size(), 3u);
  ExpectCorner(quads[2].vertices[0], 620, 340, "body drawn last");
}

TEST_F(Player, ScreenIsStretchedOverATwoThousandPixelTarget) {
  auto player = Load(testsupport::ThreePartModel());
  auto target = device_.CreateTexture(2048, 2048, 1, platform::USAGE_RENDERTARGET, platform::Pool::Default);
  device_.SetRenderTarget(target.get());
  auto quads = Render(*player);
  ASSERT_EQ(quads.size(), 3u);
  // The 1280 x 720 screen fills the whole target, so x grows by 2048 / 1280 = 1.6 and y by 2048 /
  // 720. The half pixel is taken off after scaling, not before.
  EXPECT_NEAR(quads[0].vertices[0].x, 620 * 1.6f - 0.5f, 1e-2);
  EXPECT_NEAR(quads[0].vertices[0].y, 340 * 2048.0f / 720.0f - 0.5f, 1e-2);
  EXPECT_NEAR(quads[0].vertices[2].x, 660 * 1.6f - 0.5f, 1e-2);
}

TEST_F(Player, CoordinatesAndScaleMoveTheCharacter) {
  auto player = Load(testsupport::ThreePartModel());
  // Coordinates count from the screen centre: 640 + 100 = 740 and 360 - 50 = 310. The scale of 2
  // doubles the body's half size from 20 to 40 but leaves this offset alone.
  player->SetCoord(100, -50, 0, 0);
  player->SetScale(2, 0, 0);
  auto quads = Render(*player);
  ExpectCorner(quads[0].vertices[0], 740 - 40, 310 - 40, "body top left");
  ExpectCorner(quads[0].vertices[2], 740 + 40, 310 + 40, "body bottom right");
  float x = 0, y = 0;
  player->GetCoord(&x, &y);
  EXPECT_EQ(x, 100.0f);
  EXPECT_EQ(y, -50.0f);
  EXPECT_EQ(player->GetScale(), 2.0f);
}

TEST_F(Player, HeadSlantTurnsTheHeadAndWhatSitsOnIt) {
  auto player = Load(testsupport::ThreePartModel());
  player->SetVariable("head_slant", 90, 0, 0);
  auto quads = Render(*player);
  // The head's bottom centre stays at (640, 340); its top now points right.
  ExpectCorner(quads[1].vertices[0], 700, 330, "head top left, turned");
  ExpectCorner(quads[1].vertices[2], 640, 350, "head bottom right, turned");
  // The mouth's centre moves to (660, 340), and its corner offset (-5, -5) turns into (5, -5),
  // giving (665, 335).
  ExpectCorner(quads[2].vertices[0], 665, 335, "mouth top left, turned");
  ExpectCorner(quads[0].vertices[0], 620, 340, "body stays");
}

TEST_F(Player, FaceTalkSwitchesTheMouthFrame) {
  auto player = Load(testsupport::ThreePartModel());
  // The u values are the left edges of the two mouth frames in the 128 texel wide atlas. Inputs
  // beyond the keys keep the nearest end, so 5 acts like 1 and -1 like 0, while 0.4 still shows
  // the first frame.
  struct Case {
    float talk, u;
  } cases[] = {{0, 68}, {1, 82}, {5, 82}, {-1, 68}, {0.4f, 68}};
  for (const Case& c : cases) {
    player->SetVariable("face_talk", c.talk, 0, 0);
    auto quads = Render(*player);
    EXPECT_NEAR(quads[2].vertices[0].u, c.u / 128.0f, 1e-6) << "face_talk " << c.talk;
    EXPECT_NEAR(quads[2].vertices[2].u, (c.u + 10) / 128.0f, 1e-6) << "face_talk " << c.talk;
  }
}

TEST_F(Player, VariablesMoveOverTheirFrames) {
  auto player = Load(testsupport::ThreePartModel());
  // The third argument is the length in frames. The goal may not be reached before the 30th frame,
  // and then must be met exactly.
  player->SetVariable("head_slant", 30, 30, 3);
  for (int frame = 1; frame < 30; ++frame) {
    player->Progress(1);
    ASSERT_LT(player->GetVariable("head_slant"), 30.0f) << frame;
  }
  player->Progress(1);
  EXPECT_EQ(player->GetVariable("head_slant"), 30.0f);

  player->SetVariable("head_slant", -10, 60, 0);
  player->SetCoord(50, 0, 60, 1);
  player->SetScale(3, 60, 2);
  player->Progress(1);
  // After one of 60 frames the value must still be on its way, or Finish would have nothing left
  // to do.
  EXPECT_GT(player->GetVariable("head_slant"), -10.0f);
  // Finish ends the running moves of variables, scale and coordinates together, each on its goal.
  player->Finish();
  EXPECT_EQ(player->GetVariable("head_slant"), -10.0f);
  EXPECT_EQ(player->GetScale(), 3.0f);
  float x = 0, y = 0;
  player->GetCoord(&x, &y);
  EXPECT_EQ(x, 50.0f);
}

TEST_F(Player, ACyclingVariableRunsByItselfAndWraps) {
  emote::MotionModel model = testsupport::ThreePartModel();
  // The additions take the next free indices: variable 2 and keys 4 and 5. The binding names
  // variable 2, part 2 (the mouth), first key 4 and two keys.
  model.variables.push_back({"blink_clock", 0, 100});
  model.keys.push_back({0, 0});
  model.keys.push_back({90, 1});
  model.bindings.push_back({2, 2, emote::Property::Frame, 4, 2});
  auto player = Load(model);
  player->Progress(89);
  // A variable with a cycle advances by the frames passed to Progress, without any SetVariable
  // call. At 89 the frame is still the first: it does not round up on the way to the key at 90.
  EXPECT_EQ(player->GetVariable("blink_clock"), 89.0f);
  EXPECT_NEAR(Render(*player)[2].vertices[0].u, 68 / 128.0f, 1e-6) << "eyes open before 90";
  player->Progress(1);
  EXPECT_NEAR(Render(*player)[2].vertices[0].u, 82 / 128.0f, 1e-6) << "closed from 90";
  player->Progress(15);
  // 90 + 15 = 105, less the cycle of 100, leaves 5.
  EXPECT_EQ(player->GetVariable("blink_clock"), 5.0f);
  EXPECT_NEAR(Render(*player)[2].vertices[0].u, 68 / 128.0f, 1e-6) << "open again after the wrap";
  player->SetVariable("blink_clock", 50, 30, 0);
  // On this cycling variable the value counts at once, despite the 30 frames asked for, and Finish
  // then leaves it where it is.
  EXPECT_EQ(player->GetVariable("blink_clock"), 50.0f);
  player->Finish();
  EXPECT_EQ(player->GetVariable("blink_clock"), 50.0f);
}

TEST_F(Player, UnknownNamesAndNonNumbersAreIgnored) {
  auto player = Load(testsupport::ThreePartModel());
  player->SetVariable("face_eye_LR", 3, 0, 0);
  player->SetVariable(nullptr, 3, 0, 0);
  // A value that is not finite is dropped, so the variable keeps its initial 0 and the head stays
  // upright.
  player->SetVariable("head_slant", std::numeric_limits<float>::infinity(), 0, 0);
  EXPECT_EQ(player->GetVariable("face_eye_LR"), 0.0f);
  EXPECT_EQ(player->GetVariable("head_slant"), 0.0f);
  EXPECT_EQ(Render(*player).size(), 3u);
}

TEST_F(Player, AFadedPartHidesItsChildren) {
  emote::MotionModel model = testsupport::ThreePartModel();
  // Starts at 1, so the head is fully visible until the variable is set.
  model.variables.push_back({"head_fade", 1});
  model.keys.push_back({0, 0});
  model.keys.push_back({1, 1});
  model.bindings.push_back({2, 1, emote::Property::Opacity, 4, 2});
  auto player = Load(model);
  player->SetVariable("head_fade", 0.5f, 0, 0);
  auto quads = Render(*player);
  ASSERT_EQ(quads.size(), 3u);
  // Half of 255 is 127.5, which rounds to 128. The mouth gets the same alpha from its parent,
  // though its own opacity is 1.
  EXPECT_EQ(quads[1].vertices[0].color >> 24, 128u);
  EXPECT_EQ(quads[2].vertices[0].color >> 24, 128u);
  player->SetVariable("head_fade", 0, 0, 0);
  // At opacity 0 the head and the mouth on it are left out altogether, not drawn as transparent
  // quads. The body remains.
  EXPECT_EQ(Render(*player).size(), 1u);
}

TEST_F(Player, ReadyAndFlagAreKept) {
  auto player = Load(testsupport::ThreePartModel());
  // Both marks start out false and change only through their own calls.
  EXPECT_FALSE(player->IsReady());
  EXPECT_FALSE(player->Flag());
  player->SetFlag(true);
  player->Ready();
  EXPECT_TRUE(player->IsReady());
  EXPECT_TRUE(player->Flag());
}

TEST_F(Player, FilterChangesThePixelsTheAtlasIsMadeOf) {
  std::vector<uint8_t> bytes = testsupport::MotionBytes(testsupport::ThreePartModel());
  size_t seen = 0;
  // Besides inverting the colours, the filter records its byte count, which later shows whether it
  // was called at all.
  auto negative = [&seen](uint8_t* pixels, size_t count) {
    seen = count;
    for (size_t i = 0; i + 3 < count; i += 4)
      for (int c = 0; c < 3; ++c) pixels[i + c] = uint8_t(255 - pixels[i + c]);
  };
  // Works on the file image in place, so it has to run before LoadPlayer to have an effect on the
  // atlas.
  ASSERT_TRUE(emote::EmoteFilterTexture(bytes.data(), bytes.size(), negative));
  EXPECT_EQ(seen, 128u * 64u * 4u);
  emote::EmotePlayerPtr player(driver_->LoadPlayer(bytes.data(), bytes.size()));
  ASSERT_NE(player, nullptr);
  auto quads = Render(*player);
  platform::LockedRect locked;
  ASSERT_TRUE(quads[0].texture->Lock(&locked));
  const uint8_t* head = locked.bits + 50 * 4;
  uint32_t argb = uint32_t(head[3]) << 24 | uint32_t(head[2]) << 16 | uint32_t(head[1]) << 8 | head[0];
  // 255 - c flips all eight bits of a channel, the same as XOR with 0xFF. The mask leaves alpha
  // alone, so 0xFFE03020 becomes 0xFF1FCFDF.
  EXPECT_EQ(argb, testsupport::kHeadColour ^ 0x00FFFFFFu);
  quads[0].texture->Unlock();

  bytes[0] = 'X';
  // Reset so that a count of 0 proves the filter is not called on an image that is refused.
  seen = 0;
  EXPECT_FALSE(emote::EmoteFilterTexture(bytes.data(), bytes.size(), negative));
  EXPECT_EQ(seen, 0u);
}

}  // namespace
