// Periodic timers: one thread each, ticking on a fixed schedule (no drift) until killed.
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/host.h"

namespace platform {

namespace {

// Held through a unique_ptr, so its address, which the thread uses, stays the same when the owner
// moves.
struct PeriodicTimer {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
};

// Guards both the map and lastId.
std::mutex timersMutex;
std::map<uint32_t, std::unique_ptr<PeriodicTimer>> timers;
uint32_t lastId = 0;

void RunTimer(PeriodicTimer* timer, uint32_t periodMs, std::function<void()> callback) {
  auto period = std::chrono::milliseconds(periodMs == 0 ? 1 : periodMs);
  auto next = std::chrono::steady_clock::now() + period;
  std::unique_lock lock(timer->mutex);
  while (!timer->wake.wait_until(lock, next, [timer] { return timer->stopping; })) {
    // Runs with the timer's mutex held, so timeKillEvent waits for a running callback, and a
    // callback must not kill its own timer.
    callback();
    next += period;
    auto now = std::chrono::steady_clock::now();
    // With a period of 10 and a tick due at 100, a callback done at 103 leaves the next tick at
    // 110; one done at 125 moves it to 135.
    if (next < now) next = now + period;  // fell far behind (suspended): do not burst
  }
}

}  // namespace

uint32_t timeSetEvent(uint32_t periodMs, std::function<void()> callback) {
  auto timer = std::make_unique<PeriodicTimer>();
  try {
    timer->thread = std::thread(RunTimer, timer.get(), periodMs, std::move(callback));
  } catch (const std::system_error&) {
    return 0;
  }
  std::lock_guard lock(timersMutex);
  uint32_t id = ++lastId;
  // After the counter wraps, 0 is skipped, because it reports failure.
  if (id == 0) id = ++lastId;
  timers[id] = std::move(timer);
  return id;
}

void timeKillEvent(uint32_t id) {
  std::unique_ptr<PeriodicTimer> timer;
  {
    std::lock_guard lock(timersMutex);
    auto found = timers.find(id);
    if (found == timers.end()) return;
    // Taken out of the map first, so that the join below happens without holding timersMutex.
    timer = std::move(found->second);
    timers.erase(found);
  }
  {
    std::lock_guard lock(timer->mutex);
    timer->stopping = true;
  }
  timer->wake.notify_all();
  if (timer->thread.joinable()) timer->thread.join();
}

}  // namespace platform
