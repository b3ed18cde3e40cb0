/*
 * Connects the global message window and choice list to the shell objects through callbacks that
 * capture nothing. Each callback reads its global when it is called, so stage, settings and save
 * state are looked up at that moment and not frozen at startup.
 */
#include "app/TextStartup.h"

#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

void StartMessageWindow(const std::vector<std::string>& families) {
  MessageWindowHooks hooks;
  hooks.currentStage = [] { return g_sysMain.GetStage(g_sysMain.GetState()); };
  hooks.settings = []() -> const SettingsRecord* { return &g_sysConfig.Record(); };
  hooks.live = []() -> const LiveRecord* { return &g_sysSave.Live(); };
  hooks.choicesShown = [] { return g_sysSelect.IsShown(); };
  // The choice buttons went with the window's: the list puts its own back.
  hooks.redrawChoices = [] {
    if (g_sysSelect.IsShown()) g_sysSelect.ShowChoices();
  };
  hooks.clearInputRegions = [] { g_inputControl.ClearRegions(); };
  hooks.playVoice = [](const std::string& voice) { g_sysMain.PlayVoice(voice.c_str(), 0); };
  // The hooks go in before Initialise, so they are already set while it runs.
  g_sysMessage.SetHooks(std::move(hooks));
  g_sysMessage.Initialise(families);

  g_sysSelect.SetSettings(&g_sysConfig.Record());
  g_sysSelect.SetMessageWindow(&g_sysMessage);
}
