#include "shell/ReturnCodes.h"

#include "core/MOStage.h"

int32_t ScreenOfReturnCode(int32_t code) {
  switch (code) {
    case kStateLogo: case kStateTitle: case kStatePlay: case kStateMap: return code;
    case kStateSave: case kCodeSaveFromPlay: case kCodeSaveFromCardSelect: case kCodeSaveFromMap: return kStateSave;
    case kStateLoad: case kCodeLoadFromPlay: case kCodeLoadFromCardSelect: case kCodeLoadFromMap: return kStateLoad;
    case kStateConfig: case kCodeConfigFromPlay: case kCodeConfigFromTitle: case kCodeConfigFromMap:
      return kStateConfig;
    case kStateSound: case kCodeSoundFromPlay: case kCodeSoundFromTitle: case kCodeSoundFromMap: return kStateSound;
    default: return -1;
  }
}

int32_t RemapReturnCode(int32_t code) {
  switch (code) {
    // The config and sound settings screens are entered from play when not from the title
    // or the map, so their own codes return to play.
    case kCodeSaveFromPlay: case kCodeLoadFromPlay: case kStateConfig: case kCodeConfigFromPlay: case kStateSound:
    case kCodeSoundFromPlay:
      return kStatePlay;
    case kCodeSaveFromCardSelect: case kCodeLoadFromCardSelect: return kStateCardSelect;
    case kCodeConfigFromTitle: case kCodeSoundFromTitle: return kStateTitle;
    case kCodeSaveFromMap: case kCodeLoadFromMap: case kCodeConfigFromMap: case kCodeSoundFromMap: return kStateMap;
    default: return code;
  }
}
