#pragma once
// The load screen: a used slot that passes the restore checks becomes the shell's pending
// load, and the screen leaves; the state change restores it. A refused slot is reported and
// the screen stays.
#include "stages/MOStageSLBase.h"

class MOStageLoad final : public MOStageSLBase {
 public:
  MOStageLoad() : MOStageSLBase(false, "spLoad", "spLoadButton") {}

 protected:
  void PressSlot(int32_t slot) override;
  int32_t OtherScreenCode() const override;
  // Entered from the title (or a restart) the load screen leads nowhere else.
  bool OffersOtherScreen() const override { return returnCode_ != kStateRestart && returnCode_ != kStateTitle; }
  bool OffersTitle() const override { return OffersOtherScreen(); }
};
