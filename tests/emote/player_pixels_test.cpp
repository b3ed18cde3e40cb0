// The player drawn by the real device, checked on the read-back back buffer and on a
// 2048 x 2048 render target.
#include <gtest/gtest.h>

#include "emote/EmoteDriver.h"
#include "emote/motion_samples.h"
#include "platform_gfx/device_fixture.h"

namespace {

// None of the parts has this colour, so a white probe proves that nothing was drawn there.
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct Probe {
  int x, y;
  uint32_t colour;
};

class PlayerPixels : public testsupport::DeviceTest {
 protected:
  // The 1280 is the row length of the back buffer. Colours must match exactly, alpha included.
  static void ExpectProbes(const std::vector<uint8_t>& pixels, std::initializer_list<Probe> probes,
                           const char* when) {
    for (const Probe& p : probes)
      EXPECT_EQ(Pixel(pixels, 1280, p.x, p.y), p.colour) << when << ": pixel " << p.x << "," << p.y;
  }
  void SetUp() override {
    DeviceTest::SetUp();
    // A skip or fatal failure in the base SetUp ends only that function, so it has to be checked
    // here before device_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    using platform::RenderState;
    // The engine's fixed states for 2D drawing: blending, no depth test.
    device_->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // With these factors an opaque texel replaces what lies beneath it, which is what lets the
    // probes expect exact colours.
    device_->SetRenderState(RenderState::SrcBlend, platform::BLEND_SRCALPHA);
    device_->SetRenderState(RenderState::DestBlend, platform::BLEND_INVSRCALPHA);
    // Linear filtering still gives unmixed colours at scale 1, because the half-pixel shift of the
    // quads puts texel centres on pixel centres.
    device_->SetRenderState(RenderState::MagFilter, platform::FILTER_LINEAR);
    device_->SetRenderState(RenderState::MinFilter, platform::FILTER_LINEAR);
    driver_ = emote::EmoteCreate({device_.get(), 0, 0});
    bytes_ = testsupport::MotionBytes(testsupport::ThreePartModel());
    player_.reset(driver_->LoadPlayer(bytes_.data(), bytes_.size()));
    ASSERT_NE(player_, nullptr);
  }
  void TearDown() override {
    // Released in reverse order of creation: the player, then its driver, then the device in the
    // base class.
    player_.reset();
    driver_.reset();
    DeviceTest::TearDown();
  }
  // The player drawn over a white back buffer.
  std::vector<uint8_t> DrawOverWhite() {
    device_->BeginScene();
    // Clearing before each draw removes the previous pose, so the places the head has left turn
    // white again.
    device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, kWhite, 1, 0);
    player_->Render();
    device_->EndScene();
    return ReadBack();
  }

  std::unique_ptr<emote::IEmoteDevice> driver_;
  std::vector<uint8_t> bytes_;
  emote::EmotePlayerPtr player_;
};

TEST_F(PlayerPixels, HeadSlantTurnsTheHeadOnScreen) {
  // Upright: the head stands from y 280 to 340 over x 630-650.
  ExpectProbes(DrawOverWhite(),
               {{640, 360, testsupport::kBodyColour},
                {632, 290, testsupport::kHeadColour},
                {690, 335, kWhite},
                {639, 319, testsupport::kMouthClosed}},
               "upright");
  // Turned 90 degrees clockwise about its bottom centre (640, 340): x 640-700, y 330-350;
  // the mouth now lies at x 655-665, y 335-345.
  player_->SetVariable("head_slant", 90, 0, 0);
  // The mouth's offset (0, -20) from the head's pivot turns into (20, 0), which puts its centre at
  // (660, 340).
  ExpectProbes(DrawOverWhite(),
               {{640, 360, testsupport::kBodyColour},
                {632, 290, kWhite},
                {690, 335, testsupport::kHeadColour},
                {659, 339, testsupport::kMouthClosed}},
               "turned");
}

TEST_F(PlayerPixels, FaceTalkShowsTheOpenMouth) {
  player_->SetVariable("face_talk", 1, 0, 0);
  ExpectProbes(DrawOverWhite(), {{639, 319, testsupport::kMouthOpen}, {632, 290, testsupport::kHeadColour}},
               "talking");
  player_->SetVariable("face_talk", 0, 10, 0);
  // Ten frames are the whole length of the move, so the value has reached 0 exactly.
  player_->Progress(10);
  ExpectProbes(DrawOverWhite(), {{639, 319, testsupport::kMouthClosed}}, "closed again");
}

TEST_F(PlayerPixels, TargetHoldsTheCharacterWithAlphaAndIsClearElsewhere) {
  auto target = device_->CreateTexture(2048, 2048, 1, platform::USAGE_RENDERTARGET, platform::Pool::Default);
  // A render target in the default pool cannot be locked, so its pixels are copied to a system
  // memory texture of the same size and format.
  auto copy = device_->CreateTexture(2048, 2048, 1, 0, platform::Pool::SystemMem);
  ASSERT_TRUE(target && copy);
  device_->BeginScene();
  ASSERT_TRUE(device_->SetRenderTarget(target.get()));
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0, 1, 0);
  player_->Render();
  // Goes back to the back buffer before the target is read.
  device_->SetRenderTarget(nullptr);
  device_->EndScene();
  ASSERT_TRUE(device_->GetRenderTargetData(target.get(), copy.get()));
  platform::LockedRect locked;
  ASSERT_TRUE(copy->Lock(&locked));
  auto at = [&](int x, int y) {
    const uint8_t* p = locked.bits + y * locked.pitch + x * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  // Screen (640, 360) is target (1024, 1024); screen (632, 290) is target (1011, 825).
  EXPECT_EQ(at(1024, 1024), testsupport::kBodyColour);
  // The axes scale separately: 632 x 2048 / 1280 = 1011.2 and 290 x 2048 / 720 = 824.9.
  EXPECT_EQ(at(1011, 825), testsupport::kHeadColour);
  EXPECT_EQ(at(100, 100), 0u);
  // The body ends at screen y 380, about 1081 on the target, so this point below it keeps the
  // cleared alpha of 0.
  EXPECT_EQ(at(1024, 1400), 0u);
  copy->Unlock();
}

}  // namespace
