#include "app/PlayStartup.h"

#include "graphics/MOSysDrawEffect.h"
#include "script/MOSceMain.h"
#include "shell/MOSysMain.h"
#include "stages/MOStagePlay.h"

void WirePlayScreen(MOSysMain& sys) {
  auto* play = dynamic_cast<MOStagePlay*>(sys.GetStage(kStatePlay));
  if (play == nullptr) return;
  PlayServices services;
  services.runScript = [] { g_sceMain.RunScript(); };
  services.seekCase = [](int32_t n) { g_sceMain.SeekCase(n); };
  services.drawEffectRunning = [] { return g_drawEffect.IsTransitionRunning(); };
  // The voice, the system sound, the movie and the ambient levelling join here with the
  // audio front.
  play->SetServices(std::move(services));
}
