#include "shell/FinishStage.h"

#include "core/MOStage.h"
#include "shell/MOInputControl.h"

void FinishStage(MOStage& stage) {
  // The pop-up layer groups 113 and 124 are freed here once the layer control exists.
  stage.Close();
  g_inputControl.ResetCursor();
}
