#pragma once
// What the menu-like screens (logo, title, save, load, config, sound settings, map) share
// before their own screens are built: Request sets the mode, a display-mode change closes
// the screen so that it is rebuilt on the next step.
#include "core/MOStage.h"

class MOStageMenu : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  void Request(int32_t mode) override { mode_ = mode; }
  void OnDisplayModeChanged() override { Close(); }
};
