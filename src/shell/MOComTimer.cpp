/*
 * Start notes the time, Update refreshes the elapsed time, and Check judges by that last refresh
 * without reading the clock.
 */
#include "shell/MOComTimer.h"

#include "platform/host.h"

MOComTimer::MOComTimer(Clock clock) : clock_(clock ? clock : platform::timeGetTime) {}

void MOComTimer::Start(int32_t code, uint32_t limit) {
  startTime_ = clock_();
  if (startTime_ == 0) startTime_ = 1;  // 0 means "not running"; one millisecond is nothing
  elapsed_ = 0;
  limit_ = limit;
  code_ = code;
}

int32_t MOComTimer::Check(int32_t code) {
  if (startTime_ == 0 || code_ != code) {
    Stop();
    return 0;
  }
  if (elapsed_ < limit_) return 1;
  Stop();
  return 2;
}

void MOComTimer::StopIf(int32_t code) {
  if (code_ == code) Stop();
}

void MOComTimer::Update() {
  // Unsigned subtraction survives the clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (startTime_ != 0) elapsed_ = clock_() - startTime_;
}

void MOComTimer::Stop() {
  startTime_ = 0;
  elapsed_ = 0;
}
