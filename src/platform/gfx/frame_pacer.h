#pragma once
// Holds presentation at no more than 60 frames a second. Where the display paces swaps
// (vertical sync) the wait is already over when the swap returns and nothing more happens;
// where it does not (virtual and off-screen displays) the pacer sleeps the rest of the frame,
// so a waiting game does not spin a core.
#include <chrono>

namespace platform {

class FramePacer {
 public:
  void WaitForNextFrame();
  // The next frame slot has come: WaitForNextFrame would not wait.
  bool SlotOpen() const;

 private:
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace platform
