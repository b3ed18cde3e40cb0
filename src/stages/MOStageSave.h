#pragma once
// The save screen: a slot row saves the game there (an empty slot at once, a used one after
// the overwrite question), two frames after the press so that the banner shows first.
#include "stages/MOStageSLBase.h"

class MOStageSave final : public MOStageSLBase {
 public:
  MOStageSave() : MOStageSLBase(true, "spSave", "spSaveButton") {}

 protected:
  void PressSlot(int32_t slot) override;
  int32_t OtherScreenCode() const override;
  bool OffersOtherScreen() const override { return returnCode_ != kStateRestart; }
  bool OffersTitle() const override { return true; }
  void SaveToSlot(int32_t slot) override;
};
