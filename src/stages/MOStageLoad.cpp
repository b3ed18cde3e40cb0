#include "stages/MOStageLoad.h"

#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"

// The slot is checked before the screen leaves: a damaged or foreign slot is refused here
// and the game (or the title) goes on as it was.
void MOStageLoad::PressSlot(int32_t slot) {
  if (!SlotUsed(slot)) return;
  LiveRecord checked;
  if (!g_sysSave.ReadSlotForRestore(slot, &checked)) {
    MOSysSave::TellLoadFailed();
    DrawPage();
    return;
  }
  g_sysMain.SetPendingLoadSlot(slot);
  Back();
}

int32_t MOStageLoad::OtherScreenCode() const {
  if (returnCode_ == kStatePlay) return kCodeLoadFromPlay;
  if (returnCode_ == kStateMap) return kCodeLoadFromMap;
  return kCodeLoadFromCardSelect;
}
