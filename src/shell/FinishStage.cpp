#include "shell/FinishStage.h"

#include "core/MOStage.h"
#include "graphics/MO2DLayerControl.h"
#include "shell/MOInputControl.h"

namespace {

// The stage's pop-up layers (the in-game message box and the screens' pop-ups).
constexpr int32_t kPopUpGroups[] = {113, 124};

}  // namespace

void FinishStage(MOStage& stage) {
  for (int32_t group : kPopUpGroups) g_layerControl.FreeGroup(group);
  stage.Close();
  g_inputControl.ResetCursor();
}
