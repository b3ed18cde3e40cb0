/*
 * Keeps one steady-clock deadline that moves in steps of 1/60 second: waiting sleeps until it and
 * advances it, asking only reads it.
 */
#include "platform/gfx/frame_pacer.h"

#include <thread>

namespace platform {

void FramePacer::WaitForNextFrame() {
  using namespace std::chrono;
  constexpr auto kFrame = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
  auto now = steady_clock::now();
  if (next_ == steady_clock::time_point{} || now >= next_ + kFrame) {
    next_ = now + kFrame;  // first frame, or a long stall: start a fresh schedule
    return;
  }
  if (now < next_) std::this_thread::sleep_until(next_);
  // Counted from the slot, not from now, so late wake-ups do not add up.
  next_ += kFrame;
}

bool FramePacer::SlotOpen() const {
  return next_ == std::chrono::steady_clock::time_point{} || std::chrono::steady_clock::now() >= next_;
}

}  // namespace platform
