/*
 * Maps a state number to a newly allocated stage, which the caller owns through the returned
 * pointer. Every call with a known state builds a fresh object, so no stage is reused from here.
 * The title state is served by MOStageTrial.
 */
#include "stages/StageTable.h"

#include "stages/MOStageConfig.h"
#include "stages/MOStageLoad.h"
#include "stages/MOStageLogo.h"
#include "stages/MOStageMap.h"
#include "stages/MOStagePlay.h"
#include "stages/MOStageSave.h"
#include "stages/MOStageSound.h"
#include "stages/MOStageTrial.h"

std::unique_ptr<MOStage> CreateStage(int32_t state) {
  switch (state) {
    case kStateLogo: return std::make_unique<MOStageLogo>();
    case kStateTitle: return std::make_unique<MOStageTrial>();
    case kStatePlay: return std::make_unique<MOStagePlay>();
    case kStateSave: return std::make_unique<MOStageSave>();
    case kStateLoad: return std::make_unique<MOStageLoad>();
    case kStateConfig: return std::make_unique<MOStageConfig>();
    case kStateSound: return std::make_unique<MOStageSound>();
    case kStateMap: return std::make_unique<MOStageMap>();
    default: return nullptr;
  }
}
