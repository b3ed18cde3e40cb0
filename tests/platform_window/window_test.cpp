#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/window.h"
#include "platform/window/keys.h"

namespace {

TEST(FitScreen, KeepsAspectAndCentres) {
  struct Case {
    int cw, ch;
    platform::Viewport expected;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 1280, 720}},   {1920, 1080, {0, 0, 1920, 1080}}, {1920, 1200, {0, 60, 1920, 1080}},
      {2560, 1080, {320, 0, 1920, 1080}}, {640, 480, {0, 60, 640, 360}},    {0, 720, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    platform::Viewport v = platform::FitScreen(c.cw, c.ch, 1280, 720);
    EXPECT_EQ((std::vector<int>{v.x, v.y, v.width, v.height}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << "client " << c.cw << "x" << c.ch;
  }
}

TEST(VirtualKeys, EngineKeysMapBothWays) {
  struct Case {
    SDL_Keycode key;
    int vk;
  };
  const Case cases[] = {{SDLK_a, 'A'},          {SDLK_z, 'Z'},          {SDLK_0, '0'},        {SDLK_9, '9'},
                        {SDLK_RETURN, 13},      {SDLK_ESCAPE, 27},      {SDLK_LCTRL, 17},     {SDLK_LEFT, 37},
                        {SDLK_UP, 38},          {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},      {SDLK_F1, 0x70},
                        {SDLK_F12, 0x7B},       {SDLK_SPACE, 32},       {SDLK_BACKSPACE, 8},  {SDLK_TAB, 9},
                        {SDLK_HOME, 0x24},      {SDLK_END, 0x23},       {SDLK_PAGEUP, 0x21},  {SDLK_PAGEDOWN, 0x22}};
  for (const Case& c : cases) {
    EXPECT_EQ(platform::VirtualKeyOf(c.key), c.vk) << SDL_GetKeyName(c.key);
    EXPECT_EQ(platform::KeyOfVirtualKey(c.vk), c.key) << "virtual key " << c.vk;
  }
  EXPECT_EQ(platform::VirtualKeyOf(SDLK_RCTRL), 17);
  EXPECT_EQ(platform::VirtualKeyOf(SDLK_CAPSLOCK), 0);
}

TEST(WheelParam, SignedDeltaInHighWord) {
  for (int delta : {120, -120, 0, 360, -32768}) {
    platform::WPARAM w = static_cast<platform::WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
    EXPECT_EQ(platform::WheelDelta(w | platform::MK_LBUTTON), delta);
  }
  EXPECT_EQ(platform::PointX(platform::MakePointParam(-5, 700)), -5);
  EXPECT_EQ(platform::PointY(platform::MakePointParam(-5, 700)), 700);
}

struct Received {
  static inline std::vector<platform::MSG> messages;
  static platform::LRESULT Procedure(platform::HWND w, uint32_t m, platform::WPARAM wp, platform::LPARAM lp) {
    messages.push_back({w, m, wp, lp});
    return 0;
  }
};

TEST(MessageQueue, PostsFromManyThreadsAllArriveAndCloseDestroysOnce) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
  platform::HWND window = platform::CreateGameWindow("test", 1280, 720, Received::Procedure);
  ASSERT_NE(window, nullptr);
  platform::ShowWindow(window);
  EXPECT_EQ(platform::GetActiveWindow(), window);

  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([window, t] {
      for (int i = 0; i < kEach; ++i) platform::PostMessage(window, platform::WM_APP + 1, t, i);
    });
  for (auto& thread : threads) thread.join();
  platform::MSG message;
  std::vector<int> nextOf(kThreads, 0);
  int count = 0;
  while (platform::PeekMessage(&message, true)) {
    if (message.message != platform::WM_APP + 1) continue;
    // Each thread's messages arrive in the order it posted them.
    EXPECT_EQ(message.lParam, nextOf[message.wParam]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kEach);

  Received::messages.clear();
  platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
  ASSERT_TRUE(platform::PeekMessage(&message, true));
  platform::DefWindowProc(message.hwnd, message.message, message.wParam, message.lParam);
  platform::DestroyWindow(window);
  ASSERT_EQ(Received::messages.size(), 1u);
  EXPECT_EQ(Received::messages[0].message, platform::WM_DESTROY);
  EXPECT_EQ(platform::GetActiveWindow(), nullptr);
  platform::ShutdownVideo();
}

}  // namespace
