#pragma once
// A hidden 1280 x 720 game window with its graphics device (SDL offscreen video, Mesa's
// software OpenGL when there is no display), for tests that draw and read pixels back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform_gfx/gl_guard.h"

namespace testsupport {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* reason = OpenGLSkipReason()) GTEST_SKIP() << reason;
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
    window_ = platform::CreateGameWindow("gfx test", 1280, 720, nullptr);
    ASSERT_NE(window_, nullptr);
    device_ = platform::CreateGraphicsDevice(window_, platform::PresentParameters{}, &error);
    ASSERT_NE(device_, nullptr) << error;
  }
  void TearDown() override {
    if (OpenGLSkipReason()) return;
    device_.reset();
    platform::ShutdownVideo();
  }

  // The back buffer pixel at x, y as 0xAARRGGBB.
  static uint32_t Pixel(const std::vector<uint8_t>& pixels, int width, int x, int y) {
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
           p[0];
  }
  std::vector<uint8_t> ReadBack() {
    int w = 0, h = 0;
    return device_->ReadBackBuffer(&w, &h);
  }

  platform::HWND window_ = nullptr;
  std::unique_ptr<platform::GraphicsDevice> device_;
};

}  // namespace testsupport
