#include "shell/MOStage.h"

#include "shell/MOInputControl.h"

void MOStage::Leave() {
  // The pop-up layer groups 113 and 124 are freed here once the layer control exists.
  Close();
  g_inputControl.ResetCursor();
}
