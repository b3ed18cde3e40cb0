/*
 * Lets environment variables steer a run: one sends the shell straight into the play state, the
 * other hangs a watch on the frames that reports the first visible letter. Both act on the shell
 * object passed in and do nothing when their variable is absent.
 */
#include "app/AutomatedStart.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "platform/host.h"
#include "script/MOSceMain.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "text/MOSysMessage.h"

namespace {

// A variable set to an empty text counts as not set; any other text counts, even "0".
bool Asked(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The message's first glyph (or its shadow) is drawn: it is in use, shown and not fully
// transparent (letters fade in one after the other).
bool FirstGlyphDrawn() {
  const LayerInfo* glyph = g_layerControl.GetLayer(MOSysMessage::kGlyphBaseLayer);
  return glyph != nullptr && glyph->inUse && glyph->visible && glyph->alpha > 0 && glyph->alphaByte > 0;
}

}  // namespace

bool NewGameAsked() { return Asked("MIRAVELL_NEW_GAME"); }

bool StartNewGameIfAsked(MOSysMain& sys) {
  if (!NewGameAsked()) return false;
  g_sceMain.SetPosition(MOSceMain::kFirstRecord);
  g_sysSave.ResetGame();
  sys.RequestStateChange(kStatePlay, kStateLogo, true);
  sys.GetStage(kStatePlay)->SetMode(kPlayModeStart);
  return true;
}

void WatchForFirstTextIfAsked(MOSysMain& sys) {
  if (!Asked("MIRAVELL_STARTUP_REPORT")) return;
  sys.SetFrameWatch([] {
    // True keeps the watch for the next frame; the false after the report ends it, so one line is
    // written.
    if (!FirstGlyphDrawn()) return true;
    // The time is the device's own for its last shown frame, so the work done since is not
    // counted.
    const auto shown = g_graSystem.GetDevice()->LastShown().time_since_epoch();
    const platform::ResidentMemory memory = platform::ReadResidentMemory();
    std::fprintf(stderr, "first text shown %lld us rss %ld kB hwm %ld kB\n",
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(shown).count()),
                 memory.currentKb, memory.peakKb);
    return false;
  });
}
