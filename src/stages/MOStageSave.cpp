#include "stages/MOStageSave.h"

#include <string>

#include "platform/host.h"
#include "platform/window.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/SaveThumbnails.h"

namespace {

constexpr int32_t kBannerLayer = 2304;

}  // namespace

void MOStageSave::PressSlot(int32_t slot) {
  pendingSlot_ = slot;
  if (SlotUsed(slot)) {
    Ask(kOverwriteQuestion, kModeOverwriteDialog);
    return;
  }
  PutPageLayer(kBannerLayer, buttons_, 559, 371, 498, 56, 2, 633);
  mode_ = kModeSaveFirstFrame;
}

int32_t MOStageSave::OtherScreenCode() const {
  if (returnCode_ == kStatePlay) return kCodeSaveFromPlay;
  if (returnCode_ == kStateMap) return kCodeSaveFromMap;
  return kCodeSaveFromCardSelect;
}

// The slot, the badge and the settings change only when the save file was written; a save
// that failed leaves the old file, the slots and the badge as they were.
void MOStageSave::SaveToSlot(int32_t slot) {
  if (!g_sysSave.SaveSlot(slot)) {
    TellSaveFailed();
    return;
  }
  platform::Trace("saved slot " + std::to_string(slot));
  g_sysConfig.Record().SetLastSaveSlot(slot);
  // Settings that cannot be written keep their old file; the badge shows this run's save.
  (void)g_sysConfig.SaveSystemData();
  // A picture that cannot be written leaves the slot with the default one.
  (void)g_saveThumbnails.Write(slot);
  Thumbnails().Forget(slot);
  ShowThumbnail(slot);
  // Clicks made while saving do not reach the screen.
  platform::MSG message;
  while (platform::PeekMessage(&message, true)) {
  }
  g_inputControl.ClearCode();
}
