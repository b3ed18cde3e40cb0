#pragma once
// The play screen: runs the scenario. Its mode is set by the state change and the script
// and read by the main loop (14 selects interactive pumping).
#include "core/MOStage.h"

class MOStagePlay final : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  int32_t GetMode() override { return mode_; }
  void SetMode(int32_t mode) override { mode_ = mode; }
};
