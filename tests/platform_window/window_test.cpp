/*
 * Checks the window layer, from plain arithmetic up to a live SDL window: fitting the game picture
 * into a window, translating keys, packing message parameters and turning events into messages.
 * The live tests share a fixture that opens a 1280 by 720 window. They push SDL events or post
 * messages, empty the queue with PeekMessage, and then read the cursor or the held keys, because
 * held keys change as messages are taken. What goes straight to the window procedure is gathered
 * in a static list, apart from the queue.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/window.h"
#include "platform/window/keys.h"
#include "platform/window/sdl_window.h"

namespace {

TEST(FitScreen, KeepsAspectAndCentres) {
  struct Case {
    int cw, ch;
    platform::Viewport expected;
  };
  // The smaller of the two scales wins and the spare room is halved: 1920 x 1200 allows 1.5 across
  // and 1.67 down, so the picture is 1920 x 1080 with (1200 - 1080) / 2 = 60 above it. A client
  // area without width gives an all-zero viewport.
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
  // Both Ctrl keys share code 17, so the right one cannot stand in the table: 17 maps back to the
  // left key.
  EXPECT_EQ(platform::VirtualKeyOf(SDLK_RCTRL), 17);
  // Zero is the answer for a key that has no virtual key here.
  EXPECT_EQ(platform::VirtualKeyOf(SDLK_CAPSLOCK), 0);
}

TEST(WheelParam, SignedDeltaInHighWord) {
  for (int delta : {120, -120, 0, 360, -32768}) {
    // The cast through uint16_t keeps the sign bits out of the higher bits: -120 becomes 0xFF88
    // and then 0xFF880000. The button flag added below sits in the low word and must not change
    // the delta read back.
    platform::WPARAM w = static_cast<platform::WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
    EXPECT_EQ(platform::WheelDelta(w | platform::MK_LBUTTON), delta);
  }
  // A negative x has to come back signed and must not disturb the y packed beside it.
  EXPECT_EQ(platform::PointX(platform::MakePointParam(-5, 700)), -5);
  EXPECT_EQ(platform::PointY(platform::MakePointParam(-5, 700)), 700);
}

// Stands in for the game's window procedure and records each call. The list is static and the
// fixture does not empty it, so a test that counts messages must clear it first.
struct Received {
  static inline std::vector<platform::MSG> messages;
  static platform::LRESULT Procedure(platform::HWND w, uint32_t m, platform::WPARAM wp, platform::LPARAM lp) {
    messages.push_back({w, m, wp, lp});
    return 0;
  }
};

// A shown game window on the off-screen display.
class MessageQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The final 0 keeps a driver already chosen in the environment. SDL reads the variable when
    // video starts, so it must be set before InitVideo.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    // Skipping here also skips the test body, so no test runs with a null window.
    if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
    window = platform::CreateGameWindow("test", 1280, 720, Received::Procedure);
    ASSERT_NE(window, nullptr);
    platform::ShowWindow(window);
  }
  // GoogleTest calls this even when SetUp skipped or failed, so ShutdownVideo also runs after an
  // InitVideo that did not succeed.
  void TearDown() override { platform::ShutdownVideo(); }
  platform::HWND window = nullptr;
};

TEST_F(MessageQueue, PostsFromManyThreadsAllArriveAndCloseDestroysOnce) {
  EXPECT_EQ(platform::GetActiveWindow(), window);

  // wParam carries the thread's number and lParam its running count, which lets the reader check
  // order per thread while the threads interleave freely.
  constexpr int kThreads = 4, kEach = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([target = window, t] {
      for (int i = 0; i < kEach; ++i) platform::PostMessage(target, platform::WM_APP + 1, t, i);
    });
  // With every poster finished, an empty queue below means that all messages were read, not that
  // some are still to come.
  for (auto& thread : threads) thread.join();
  platform::MSG message;
  std::vector<int> nextOf(kThreads, 0);
  int count = 0;
  while (platform::PeekMessage(&message, true)) {
    // Showing the window may have queued messages of its own, and these must not enter the count.
    if (message.message != platform::WM_APP + 1) continue;
    // Each thread's messages arrive in the order it posted them.
    EXPECT_EQ(message.lParam, nextOf[message.wParam]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kEach);

  // Drops whatever creating and showing the window sent to the procedure, so the count below
  // covers the closing alone.
  Received::messages.clear();
  platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
  ASSERT_TRUE(platform::PeekMessage(&message, true));
  // The default handling of WM_CLOSE and the explicit DestroyWindow after it must together send a
  // single WM_DESTROY. The procedure gets it directly, as nothing here dispatches from the queue.
  platform::DefWindowProc(message.hwnd, message.message, message.wParam, message.lParam);
  platform::DestroyWindow(window);
  ASSERT_EQ(Received::messages.size(), 1u);
  EXPECT_EQ(Received::messages[0].message, platform::WM_DESTROY);
  EXPECT_EQ(platform::GetActiveWindow(), nullptr);
}

TEST_F(MessageQueue, WindowSystemEventsBecomeWindowsMessages) {
  // A 1920 x 1200 window shows the game at 1.5 times its size, 60 pixels from the top.
  SDL_SetWindowSize(platform::SdlWindowOf(window), 1920, 1200);
  platform::MSG message;
  // Empties the queue after the resize, so that the first case meets its own event and not a
  // leftover.
  while (platform::PeekMessage(&message, true)) {
  }

  auto key = [](SDL_EventType type, SDL_Keycode sym, uint16_t mod, uint8_t repeat) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  };
  auto button = [](SDL_EventType type, uint8_t which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  };
  // preciseY stays 0 in the whole-notch cases, where y alone must give the delta. When it is set
  // it takes precedence: y 1 with preciseY 1.5 gives 1.5 x 120 = 180, not 120.
  auto wheel = [](int x, int y, float preciseY = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.preciseY = preciseY;
    return e;
  };
  // Window point (30, 1190) becomes 30 / 1.5 = 20 and (1190 - 60) / 1.5 = 753 after dropping the
  // fraction. That is below the 720 lines of the picture, so positions in the bars are passed on
  // without clamping.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 30;
  motion.motion.y = 1190;
  motion.motion.state = SDL_BUTTON_LMASK;
  struct Case {
    const char* what;
    SDL_Event event;
    bool delivered;
    uint32_t message;
    platform::WPARAM wParam;
    int x, y;  // for mouse messages
  };
  // The order matters: wheel events here carry no position and are expected at the place the drag
  // left, (20, 753). Negative turns appear as 16-bit values: two notches down are -240, or 0xFF10,
  // and -0.3 of a notch is -36, or 0xFFDC. A turn of 0.001 would come to 0.12, so it is raised to
  // 1 to keep its direction.
  const Case cases[] = {
      {"key press", key(SDL_KEYDOWN, SDLK_RETURN, 0, 0), true, platform::WM_KEYDOWN, 13, 0, 0},
      {"auto-repeat", key(SDL_KEYDOWN, SDLK_RETURN, 0, 1), true, platform::WM_KEYDOWN, 13, 0, 0},
      {"key release", key(SDL_KEYUP, SDLK_RETURN, 0, 0), true, platform::WM_KEYUP, 13, 0, 0},
      {"Alt alone", key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT, 0), false, 0, 0, 0, 0},
      {"F10", key(SDL_KEYDOWN, SDLK_F10, 0, 0), false, 0, 0, 0, 0},
      {"Alt+F4", key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT, 0), false, 0, 0, 0, 0},
      {"unknown key", key(SDL_KEYDOWN, SDLK_CAPSLOCK, 0, 0), false, 0, 0, 0, 0},
      {"left click", button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 360), true, platform::WM_LBUTTONDOWN, 0, 200, 200},
      {"right release", button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1919, 1199), true, platform::WM_RBUTTONUP, 0, 1279, 759},
      {"drag", motion, true, platform::WM_MOUSEMOVE, platform::MK_LBUTTON, 20, 753},
      {"wheel up", wheel(0, 1), true, platform::WM_MOUSEWHEEL, platform::WPARAM{120} << 16, 20, 753},
      {"wheel down two", wheel(0, -2), true, platform::WM_MOUSEWHEEL, platform::WPARAM{0xFF10} << 16, 20, 753},
      {"zero turn", wheel(0, 0), true, platform::WM_MOUSEWHEEL, 0, 20, 753},
      // Smooth scrolling: a fraction of a notch, no whole notch, keeps its direction.
      {"fraction up", wheel(0, 0, 0.3f), true, platform::WM_MOUSEWHEEL, platform::WPARAM{36} << 16, 20, 753},
      {"fraction down", wheel(0, 0, -0.3f), true, platform::WM_MOUSEWHEEL, platform::WPARAM{0xFFDC} << 16, 20, 753},
      {"tiny fraction up", wheel(0, 0, 0.001f), true, platform::WM_MOUSEWHEEL, platform::WPARAM{1} << 16, 20, 753},
      {"notch and a half", wheel(0, 1, 1.5f), true, platform::WM_MOUSEWHEEL, platform::WPARAM{180} << 16, 20, 753},
      {"sideways scroll", wheel(3, 0), false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SDL_Event event = c.event;
    // SDL_Event is a union whose key, button, motion and wheel members hold the window id at the
    // same place, so this addresses every kind of case to the test window.
    event.key.windowID = event.button.windowID = SDL_GetWindowID(platform::SdlWindowOf(window));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    bool got = platform::PeekMessage(&message, true);
    // Window-state events (focus, exposure) may come along; only input matters here.
    while (got && message.message == platform::WM_PAINT) got = platform::PeekMessage(&message, true);
    // A mismatch ends the test, since a message left over or missing would put the later cases out
    // of step.
    ASSERT_EQ(got, c.delivered) << c.what;
    if (!got) continue;
    EXPECT_EQ(message.message, c.message) << c.what;
    EXPECT_EQ(message.wParam, c.wParam) << c.what;
    // Key messages are numbered below WM_MOUSEMOVE and carry no position to compare.
    if (c.message >= platform::WM_MOUSEMOVE) {
      EXPECT_EQ(platform::PointX(message.lParam), c.x) << c.what;
      EXPECT_EQ(platform::PointY(message.lParam), c.y) << c.what;
    }
  }
  // Still the drag's position: the wheel events that followed did not move the cursor.
  int x = 0, y = 0;
  platform::GetCursorPos(window, &x, &y);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 753);

  // Held keys follow the key messages taken from the queue.
  for (bool down : {true, false}) {
    SDL_Event event = key(down ? SDL_KEYDOWN : SDL_KEYUP, SDLK_RCTRL, 0, 0);
    event.key.windowID = SDL_GetWindowID(platform::SdlWindowOf(window));
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    while (platform::PeekMessage(&message, true)) {
    }
    EXPECT_EQ(platform::IsKeyHeld(platform::VK_CONTROL), down);
    // Return was pressed, repeated and released in the cases above, so that one release must have
    // ended the hold despite the repeat.
    EXPECT_FALSE(platform::IsKeyHeld(platform::VK_RETURN));
  }
}

// Ctrl pressed, then Alt, then Ctrl let go while Alt is held, then Alt: Ctrl's press and its
// end reach the game, Alt gives no message, and no key stays held.
TEST_F(MessageQueue, AKeyLetGoWhileAltIsHeldIsNoLongerHeld) {
  // One keyboard event and the held state expected once its messages have been taken.
  struct Step {
    SDL_EventType type;
    SDL_Keycode key;
    uint16_t mod;  // as the keyboard reports it with the event
    bool controlHeld, altHeld;
  };
  // The fourth step is the delicate one: Ctrl's release arrives with the Alt modifier set, yet it
  // must still come through as WM_KEYUP or Ctrl would stay held.
  const Step steps[] = {
      {SDL_KEYUP, SDLK_LALT, 0, false, false},  // nothing held from before
      {SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL, true, false},
      {SDL_KEYDOWN, SDLK_LALT, KMOD_LCTRL | KMOD_LALT, true, true},
      {SDL_KEYUP, SDLK_LCTRL, KMOD_LALT, false, true},
      {SDL_KEYUP, SDLK_LALT, 0, false, false},
  };
  platform::MSG message;
  // Collected over all steps, so the final comparison also catches an extra message from any of
  // them.
  std::vector<std::pair<uint32_t, platform::WPARAM>> keyMessages;
  for (const Step& step : steps) {
    SDL_Event e{};
    e.type = step.type;
    e.key.type = step.type;
    e.key.keysym.sym = step.key;
    e.key.keysym.mod = step.mod;
    e.key.windowID = SDL_GetWindowID(platform::SdlWindowOf(window));
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    while (platform::PeekMessage(&message, true))
      if (message.message == platform::WM_KEYDOWN || message.message == platform::WM_KEYUP)
        keyMessages.emplace_back(message.message, message.wParam);
    EXPECT_EQ(platform::IsKeyHeld(platform::VK_CONTROL), step.controlHeld) << SDL_GetKeyName(step.key);
    EXPECT_EQ(platform::IsKeyHeld(platform::VK_MENU), step.altHeld) << SDL_GetKeyName(step.key);
  }
  EXPECT_EQ(keyMessages, (std::vector<std::pair<uint32_t, platform::WPARAM>>{
                             {platform::WM_KEYDOWN, platform::VK_CONTROL}, {platform::WM_KEYUP, platform::VK_CONTROL}}));
}

// A cursor that leaves the window lies outside the game screen, past the edge it left by;
// one coming back is where the window system puts it.
TEST_F(MessageQueue, ACursorThatLeftTheWindowLiesOutsideTheScreen) {
  // The window id lies at the same place in motion and window events, so one helper serves both. A
  // failed ASSERT leaves just this lambda, not the test.
  auto push = [this](SDL_Event e) {
    e.window.windowID = SDL_GetWindowID(platform::SdlWindowOf(window));
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    platform::MSG message;
    while (platform::PeekMessage(&message, true)) {
    }
  };
  // The window has the game's own size here, so window and game coordinates are the same.
  auto moveTo = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  };
  auto crossing = [&](SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<uint8_t>(what);
    push(e);
  };
  auto cursor = [this] {
    int x = 0, y = 0;
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_TRUE(platform::GetCursorPos(window, &x, &y));
    return std::vector<int>{x, y};
  };
  struct Case {
    int lastX, lastY;  // the last position reported inside the window
    int outX, outY;    // where the cursor lies once it has left
  };
  // The nearest edge decides: 1275 is 5 from the right, so x becomes 1280, the first column
  // outside, and y stays. On the left and top the first place outside is -1.
  const Case cases[] = {
      {1275, 300, 1280, 300}, {3, 400, -1, 400}, {600, 2, 600, -1}, {600, 717, 600, 720},
      {-50, 300, -50, 300},  // seen outside already (a drag keeps the mouse with the window)
  };
  for (const Case& c : cases) {
    moveTo(c.lastX, c.lastY);
    EXPECT_EQ(cursor(), (std::vector<int>{c.lastX, c.lastY}));
    crossing(SDL_WINDOWEVENT_LEAVE);
    EXPECT_EQ(cursor(), (std::vector<int>{c.outX, c.outY})) << "left from " << c.lastX << "," << c.lastY;
    // Entering restores the last reported position without a new motion event, which also leaves
    // the window ready for the next case.
    crossing(SDL_WINDOWEVENT_ENTER);
    EXPECT_EQ(cursor(), (std::vector<int>{c.lastX, c.lastY}));
  }
}

}  // namespace
