#include "app/SceneStartup.h"

#include "app/CharacterPlayers.h"

#include "core/MOStage.h"
#include "graphics/MOSysDrawEffect.h"
#include "script/MOSceSystem.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"

void StartDrawEffects() {
  g_drawEffect.Reset();
  g_drawEffect.SetSaveData(&g_sysSave.Live());
  g_drawEffect.SetSkipModeQuery([] {
    MOStage* play = g_sysMain.GetStage(kStatePlay);
    return play != nullptr && play->GetSubState() == kSubStateSkip;
  });
  g_drawEffect.SetEmoteScale(g_sceSystem.SizeFactor());
  g_drawEffect.SetPlayerFactory(MakeMotionCharacter);
}

void StopDrawEffects() {
  g_drawEffect.Reset();
  g_drawEffect.SetPlayerFactory(nullptr);
  g_drawEffect.SetSkipModeQuery(nullptr);
  g_drawEffect.SetSaveData(nullptr);
}
