// The stream tick reaches the game window as WM_APP + 1 while the music plays, and stops
// with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/window.h"
#include "sound/GDSound.h"
#include "sound/GMMTimer.h"
#include "sound/sound_data.h"
#include "support/temp_dir.h"

namespace {

platform::LRESULT Ignore(platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM) { return 0; }

// Ticks waiting in the queue (other messages are dropped).
int TakeTicks(platform::HWND window) {
  // The removing PeekMessage empties the whole queue, so a call both counts the ticks and clears
  // whatever else was waiting.
  int ticks = 0;
  platform::MSG message;
  while (platform::PeekMessage(&message, true)) {
    if (message.message != GMMTimer::kTickMessage) continue;
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(message.lParam, 0);
    ++ticks;
  }
  return ticks;
}

TEST(StreamTick, PostedToTheGameWindowWhilePlaying) {
  // The last argument 0 keeps a video driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
  platform::HWND window = platform::CreateGameWindow("tick", 320, 200, Ignore);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(platform::soundMixer.Open(platform::PcmFormat{2, 44100, 16}, platform::DeviceMode::Manual));
  {
    // The inner block ends the sound object before its window is destroyed.
    GDSound sound;
    ASSERT_EQ(sound.Init(window, "", 0, 100, 2, 2, 44100, 16), GDSound::kOk);
    testsupport::TempDir dir;
    const std::string path = dir.Write("m.wav", soundtest::Wav(soundtest::Tone(440, 22050, 22050, 2), 2, 22050));
    const uint32_t music = sound.CreateVoice(sound.OpenStream(path.c_str()));
    // Empties the queue, so the ticks counted below were posted after this point.
    TakeTicks(window);
    sound.Play(music);
    int ticks = 0;
    // Up to 400 sleeps of 5 ms give about two seconds at least; the loop ends early at the second
    // tick.
    for (int i = 0; i < 400 && ticks < 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ticks += TakeTicks(window);
    }
    EXPECT_GE(ticks, 2);
    sound.Stop(music);
    // Ticks posted before Stop may still be queued. Without this call they would count as late
    // ones after the 150 ms wait.
    TakeTicks(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(TakeTicks(window), 0) << "no tick after Stop";
    sound.Release();
  }
  platform::DestroyWindow(window);
  platform::ShutdownVideo();
}

}  // namespace
