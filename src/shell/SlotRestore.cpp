// Loading a game: the slot is read and checked first; only a slot that passed is restored,
// by tearing the scene down and building it again from the record, then resuming the script.
#include <string>

#include "core/SceneRecords.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOSysDrawEffect.h"
#include "platform/host.h"
#include "platform/window.h"
#include "script/MOSceMain.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/ShellSceneHost.h"
#include "sound/GDShow.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace {

// The scene's layer groups (transitions, cut-ins, characters, effects, the message window's
// buttons), the screens' text groups and their layer groups.
constexpr int32_t kSceneGroups[] = {101, 100, 110, 102, 103, 104, 112};
constexpr int32_t kFirstTextGroup = 10, kLastTextGroup = 15;
constexpr int32_t kFirstTextLayerGroup = 70, kLastTextLayerGroup = 75;
constexpr int32_t kAnimeSlotCount = 100;
constexpr int32_t kCutTransition = 0, kColourTransition = 40, kShakeTransition = 71;
constexpr uint32_t kSettleMs = 10;
constexpr const char kSystemCaption[] = "SYSTEM";
// "Could not load".
constexpr const char kLoadFailedText[] =
    "\x83\x8d\x81\x5b\x83\x68\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";

void TearDownScene() {
  g_sysSelect.SetCounts(-1, -1);
  g_sysMessage.ClearBacklog();
  for (int32_t group : kSceneGroups) g_layerControl.FreeGroup(group);
  for (int32_t group = kFirstTextGroup; group <= kLastTextGroup; ++group) g_fontControl.ClearTextGroup(group);
  for (int32_t group = kFirstTextLayerGroup; group <= kLastTextLayerGroup; ++group) g_layerControl.FreeGroup(group);
  g_drawEffect.Reset();
  // The masks a finished transition left behind would cut into the restored scene.
  g_layerControl.FreeGroup(kMaskGroup);
  g_otherEffect.SettleLayers();
  g_show.Stop(0);
}

void RestoreSounds(const LiveRecord& saved) {
  g_sysMain.StopMusic(0);
  if (saved.MusicNumber() > 0) g_sysMain.PlayMusic(saved.MusicNumber(), 1, 1);
  for (int32_t n = 1; n <= LiveRecord::kAmbientChannels; ++n) {
    std::string name = saved.AmbientName(n);
    if (name.empty())
      g_sysMain.StopAmbient(n);
    else
      g_sysMain.PlayAmbient(name.c_str(), n);
  }
}

// The five character slots of the draw effects (the record keeps ten names; the others are
// never shown).
void RestoreCharacters(const LiveRecord& saved, LiveRecord& live) {
  ShellSceneHost scene;
  for (int32_t s = 0; s < MOSysDrawEffect::kSlots; ++s) {
    std::string name = saved.SlotName(s);
    if (name.empty()) continue;
    g_drawEffect.ShowCharacter(name, s, true);
    if (g_drawEffect.HasPlayer(s)) {
      // The move adds the coordinates to the record again: they start from 0, so a character
      // moved by 100 pixels stands 100 pixels away once.
      int32_t x = saved.EmoteX(s), y = saved.EmoteY(s);
      live.SetEmotePosition(s, 0, 0);
      if (x != 0 || y != 0)
        g_drawEffect.MoveCharacter(s, static_cast<float>(x), static_cast<float>(y), false, 0, true, 0);
      if (saved.EmoteScale(s) > 0) g_drawEffect.SetCharacterScale(s, saved.EmoteScale(s), 1);
    } else {
      g_drawEffect.MoveCharacter(s, static_cast<float>(saved.AnchorX(s)), static_cast<float>(saved.AnchorY(s)), true,
                                 0, false, 0);
    }
    for (int32_t k = 0; k < LiveRecord::kEmoteSetCount; ++k) scene.ApplyEmoteVariables(s, saved.EmoteSet(s, k), 0, 0);
    g_drawEffect.SetEmoteFlag(s, saved.EmoteFlag(s) != 0);
  }
}

void RestoreAnimations(const LiveRecord& saved) {
  for (int32_t k = 0; k < kAnimeSlotCount; ++k) g_sysAnime.StopAnime(k);
  for (int32_t k = 0; k < LiveRecord::kAnimeSlots; ++k) {
    std::string name = saved.AnimeName(k);
    if (name.empty()) continue;
    g_sysAnime.StartAnime(name, static_cast<float>(saved.AnimeX(k)), static_cast<float>(saved.AnimeY(k)),
                          saved.AnimeWidth(k), saved.AnimeHeight(k), k, saved.AnimeBack(), 1.0);
  }
}

// The movie comes from this run's movie folder; the record keeps the path it played from.
void RestoreMovie(const LiveRecord& saved, LiveRecord& live) {
  if (saved.MovieName().empty()) return;
  const SettingsRecord& settings = g_sysConfig.Record();
  if (settings.MoviesOn() != 1) {
    g_sysMain.RequestMovieStop();
    return;
  }
  std::string path = std::string(g_sysMain.GetMovieFolder().GetText()) + MovieFileName(saved.MovieName());
  live.SetMovieName(path);
  g_sysMain.RequestMovieStart(path, saved.MovieLoop(), saved.MovieLayerMode());
  g_sysMain.SetMovieVolume(settings.MusicVolume());
}

// The screen settles at once: a 10-ms cut, the colour effect at its end alpha, the shake.
void RestoreTransitions(const LiveRecord& saved) {
  TransitionParam cut;
  cut.kind = kCutTransition;
  cut.duration = kSettleMs;
  g_drawEffect.RunTransition(cut);
  TransitionParam colour;
  colour.kind = kColourTransition;
  colour.red = saved.ColourEffect(0);
  colour.green = saved.ColourEffect(1);
  colour.blue = saved.ColourEffect(2);
  colour.startAlpha = colour.endAlpha = saved.ColourEffect(3);
  g_drawEffect.RunTransition(colour);
  TransitionParam shake = TransitionParam::Load(saved.ShakeRecord());
  if (shake.kind == kShakeTransition) g_drawEffect.RunTransition(shake);
}

}  // namespace

bool MOSysSave::ReadSlotForRestore(int32_t i, LiveRecord* slot) {
  std::string why;
  if (ReadSlotForRestore(i, [](int64_t offset) { return g_sceMain.IsRecordStart(offset); }, slot, &why)) return true;
  platform::Trace("slot " + std::to_string(i) + " refused: " + why);
  return false;
}

void MOSysSave::TellLoadFailed() { platform::MessageBox(kLoadFailedText, kSystemCaption, platform::MB_OK); }

bool MOSysSave::RestoreFromSlot(int32_t i) {
  LiveRecord saved;
  if (!ReadSlotForRestore(i, &saved)) return false;
  TearDownScene();
  live_ = saved;
  RestoreSounds(saved);
  std::string background = saved.Background();
  if (!background.empty()) g_sceMain.ShowPicture(background, true);
  g_drawEffect.MoveBackground(0, static_cast<float>(saved.BackgroundTargetX()),
                              static_cast<float>(saved.BackgroundTargetY()), true, 0);
  RestoreCharacters(saved, live_);
  RestoreAnimations(saved);
  RestoreMovie(saved, live_);
  if (DeveloperWindows* developer = g_sysMain.GetDeveloperWindows()) developer->Refresh();
  for (int32_t s = 0; s < MOSysDrawEffect::kSlots; ++s)
    g_drawEffect.SetCharacterPosition(s, static_cast<float>(saved.StandX(s)), static_cast<float>(saved.StandY(s)));
  RestoreTransitions(saved);
  g_sceMain.SetPosition(saved.ResumeA() != 0 ? saved.ResumeA() : saved.ResumeB());
  // No click made while loading reaches the restored scene.
  platform::MSG message;
  while (platform::PeekMessage(&message, true)) {
  }
  platform::Trace("restored slot " + std::to_string(i));
  return true;
}
