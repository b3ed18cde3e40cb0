/*
 * Compares one named value of the running shell with a number, reading it afresh on each call; a
 * missing stage or unknown name gives false.
 */
#include "shell/AutomationConditions.h"

#include "core/MOStage.h"
#include "shell/MOSysMain.h"

bool EngineConditionHolds(const std::string& what, int value) {
  const int32_t state = g_sysMain.GetState();
  MOStage* stage = g_sysMain.GetStage(state);
  if (what == "state") return state == value;
  if (what == "mode") return stage != nullptr && stage->CurrentMode() == value;
  if (what == "substate") return state == kStatePlay && stage != nullptr && stage->GetSubState() == value;
  return false;
}
