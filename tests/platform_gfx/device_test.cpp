/*
 * Checks the device's frame as a whole: what a clear leaves in the back buffer and what survives a
 * change of its size. The fixture gives each test a new window and device, so states set in one do
 * not reach the next.
 */
#include <gtest/gtest.h>

#include "platform_gfx/device_fixture.h"

namespace {

using testsupport::DeviceTest;

TEST_F(DeviceTest, ClearedBackBufferReadsBackAsBgraRowsTopFirst) {
  EXPECT_GE(device_->GetCaps().maxTextureWidth, 2048);
  ASSERT_TRUE(device_->BeginScene());
  device_->Clear(platform::CLEAR_TARGET | platform::CLEAR_ZBUFFER | platform::CLEAR_STENCIL, 0x80112233, 1.0f, 0);
  EXPECT_TRUE(device_->EndScene());
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = device_->ReadBackBuffer(&w, &h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  ASSERT_EQ(pixels.size(), 1280u * 720u * 4u);
  // The first and the last pixel. 0x80112233 lies in memory as blue 33, green 22, red 11, alpha
  // 80.
  for (size_t at : {size_t{0}, pixels.size() - 4})
    EXPECT_EQ((std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4)),
              (std::vector<uint8_t>{0x33, 0x22, 0x11, 0x80}));
  EXPECT_TRUE(device_->Present());
}

TEST_F(DeviceTest, ResetChangesTheBackBufferSizeAndKeepsStates) {
  // Set before the reset, so that reading it afterwards shows the state was carried over.
  device_->SetRenderState(platform::RenderState::SrcBlend, platform::BLEND_SRCALPHA);
  platform::PresentParameters small;
  small.backBufferWidth = 640;
  small.backBufferHeight = 360;
  ASSERT_TRUE(device_->Reset(small));
  int w = 0, h = 0;
  device_->ReadBackBuffer(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  EXPECT_EQ(device_->GetRenderState(platform::RenderState::SrcBlend), platform::BLEND_SRCALPHA);
  EXPECT_EQ(device_->TestCooperativeLevel(), platform::CooperativeLevel::Ok);
}

}  // namespace
