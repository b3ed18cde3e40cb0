#pragma once
// The logo screen, the first screen after start-up: the logo picture, a warning page, an
// attention page and the moving logo, each up from black with its sound, then the title
// menu. A key or click cuts the current wait short. It runs once per program start.
#include <cstdint>

#include "core/MOStage.h"

class MOStageLogo final : public MOStage {
 public:
  using Clock = uint32_t (*)();  // milliseconds

  // Phases (the mode field; the state change's Request(0) on leaving sets it back).
  enum : int32_t { kPhaseSetUp = 0, kPhaseRunning = 1, kPhaseFinished = 2, kPhaseLeaving = 3 };
  // Layers of the sequence, all in the fade group that the state change removes.
  // The picture the sequence opens with.
  static constexpr const char* kLogoPicture = "spLogo";
  static constexpr int32_t kLogoLayer = 2301, kWarningLayer = 2302, kAttentionLayer = 2303, kMotionLayer = 2304;
  // The first frame in full screen is held this long, so the display has settled to the new
  // mode before the logo comes up.
  static constexpr uint32_t kFullScreenHoldMs = 4000;

  // The clock of the waits (null: the multimedia timer).
  explicit MOStageLogo(Clock clock = nullptr);

  void Create() override;
  // One frame of the sequence; always false.
  bool Step() override;
  void Request(int32_t phase) override { mode_ = phase; }
  // Stores the code for the next frame, unless the title has been asked for already.
  void OnInput(int32_t code) override;

  // Position in the sequence (0 to 8): the next step to act.
  int32_t SequenceStep() const { return step_; }

 private:
  void SetUp();
  void RunSequence();
  // Acts on the current step; false when it is the last one (nothing more to wait for).
  bool ActOnStep();
  void ShowMotionLogo();
  uint32_t Now() const;

  Clock clock_;
  uint32_t deadline_ = 0;  // the sequence does not advance before this time; 0: none
  uint32_t holdUntil_ = 0;  // end of the full-screen hold of the first frame; 0: not held
  int32_t step_ = 0;
};
