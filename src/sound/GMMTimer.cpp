/*
 * Wraps one platform timer at a time: a nonzero id_ means it is running, so Start can replace it
 * through Cancel, and Cancel on a stopped timer does nothing.
 */
#include "sound/GMMTimer.h"

#include "platform/host.h"

std::atomic<platform::HWND> GMMTimer::tickWindow_{nullptr};

GMMTimer::~GMMTimer() { Cancel(); }

void GMMTimer::PostTick(void*) { platform::PostMessage(tickWindow_.load(), kTickMessage, 0, 0); }

bool GMMTimer::Start(uint32_t periodMs, platform::HWND window, Callback callback, void* user) {
  Cancel();
  tickWindow_.store(window);
  if (!callback) callback = PostTick;
  id_ = platform::timeSetEvent(periodMs, [callback, user] { callback(user); });
  return id_ != 0;
}

void GMMTimer::Cancel() {
  if (id_ == 0) return;
  platform::timeKillEvent(id_);
  id_ = 0;
}
