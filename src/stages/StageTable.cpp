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
    case 0: return std::make_unique<MOStageLogo>();
    case 2: return std::make_unique<MOStageTrial>();
    case 6: return std::make_unique<MOStagePlay>();
    case 7: return std::make_unique<MOStageSave>();
    case 11: return std::make_unique<MOStageLoad>();
    case 15: return std::make_unique<MOStageConfig>();
    case 19: return std::make_unique<MOStageSound>();
    case 34: return std::make_unique<MOStageMap>();
    default: return nullptr;
  }
}
