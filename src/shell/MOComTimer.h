#pragma once
// The press-and-hold timer of the input control: times one input code against a limit.
#include <cstdint>

class MOComTimer {
 public:
  using Clock = uint32_t (*)();  // milliseconds
  explicit MOComTimer(Clock clock = nullptr);
  virtual ~MOComTimer() = default;

  // Starts timing code against limit (ms) from now.
  void Start(int32_t code, uint32_t limit);
  // 1 while timing code and inside the limit; 2 (and stopped) when the limit is reached;
  // 0 (and stopped) when not running or timing another code.
  int32_t Check(int32_t code);
  // Stops the timer when it times code.
  void StopIf(int32_t code);
  // Brings the elapsed time up to date while running.
  void Update();

 private:
  void Stop();

  Clock clock_;
  uint32_t startTime_ = 0;  // 0 = not running
  uint32_t elapsed_ = 0;
  uint32_t limit_ = 0;
  int32_t code_ = 0;
};
