#pragma once
// GMMTimer: a periodic timer whose thread does one thing: post the stream tick (WM_APP + 1,
// both parameters 0) to the tick window, shared by all timers. The window procedure turns
// the message into the stream's Update on the main thread.
#include <atomic>
#include <cstdint>

#include "platform/window.h"

class GMMTimer {
 public:
  static constexpr uint32_t kTickMessage = platform::WM_APP + 1;
  // A replacement for the posting callback; runs on the timer thread.
  using Callback = void (*)(void* user);

  GMMTimer() = default;
  virtual ~GMMTimer();
  GMMTimer(const GMMTimer&) = delete;
  GMMTimer& operator=(const GMMTimer&) = delete;

  // Cancels any running timer, makes `window` the tick window, and starts ticking every
  // `periodMs`. Without a callback each tick posts kTickMessage. False when no timer thread
  // could be started.
  bool Start(uint32_t periodMs, platform::HWND window, Callback callback = nullptr, void* user = nullptr);
  // Stops the timer; when this returns, no tick of it runs or follows.
  void Cancel();
  bool IsRunning() const { return id_ != 0; }
  static platform::HWND TickWindow() { return tickWindow_.load(); }

 private:
  static void PostTick(void*);

  uint32_t id_ = 0;
  static std::atomic<platform::HWND> tickWindow_;
};
