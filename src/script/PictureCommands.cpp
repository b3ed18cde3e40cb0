// Pictures, effects, E-mote and animation. Most of their work belongs to the draw effects,
// which are not part of the program yet: those records are listed with that gap and stepped
// over whole. What runs now: the waits for a running effect, the animation stage, the blur
// fade of the layers, and the sprite-sheet animations started and stopped by the script
// (kept in the live record so that a loaded game shows them again).
#include <string>

#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "script/ScriptHost.h"

namespace script {
namespace {

// Waits until the running transition ends.
int32_t WaitForEffect(Exec& e) {
  e.Request(kPlayRequestEffectWait);
  return e.record.opcode;
}

// The live record keeps the script's animation slots 0 to 9; other slot numbers belong to
// the engine's own indicators and are refused.
bool ScriptAnimeSlot(int32_t slot) { return slot >= 0 && slot < LiveRecord::kAnimeSlots; }

// AnimeStart and AnimeStartBack: name, slot, x, y, width, height.
int32_t AnimeStart(Exec& e) {
  int32_t slot = e.Number(1);
  if (!ScriptAnimeSlot(slot)) return e.record.opcode;
  bool back = e.record.opcode == 153;
  std::string name(e.Text(0));
  int32_t x = e.Number(2), y = e.Number(3), width = e.Number(4), height = e.Number(5);
  e.host.StartAnime(name, static_cast<float>(x), static_cast<float>(y), width, height, slot, back);
  LiveRecord& live = e.host.Live();
  live.SetAnimeName(slot, name);
  live.SetAnimeArea(slot, x, y, width, height);
  live.SetAnimeBack(back);
  return e.record.opcode;
}

int32_t AnimeStop(Exec& e) {
  int32_t slot = e.Number(0);
  if (!ScriptAnimeSlot(slot)) return e.record.opcode;
  e.host.StopAnime(slot);
  e.host.Live().SetAnimeName(slot, "");
  return e.record.opcode;
}

// Times of the script are milliseconds; a negative one counts as 0.
uint32_t Milliseconds(int32_t ms) { return ms > 0 ? static_cast<uint32_t>(ms) : 0; }

// The background's layers 503 to 505 fade out over a, b and c ms, and at each of the five
// character positions the layers 640 + 4k and 641 + 4k over a and b.
int32_t EffectBokashi(Exec& e) {
  uint32_t a = Milliseconds(e.Number(0)), b = Milliseconds(e.Number(1)), c = Milliseconds(e.Number(2));
  e.host.FadeOutLayer(503, a);
  e.host.FadeOutLayer(504, b);
  e.host.FadeOutLayer(505, c);
  for (int32_t k = 0; k < 5; ++k) {
    e.host.FadeOutLayer(640 + 4 * k, a);
    e.host.FadeOutLayer(641 + 4 * k, b);
  }
  return e.record.opcode;
}

int32_t AnimeStage(Exec& e) {
  e.sce.SetRememberedSubState(e.SubState());
  e.Request(kPlayRequestAnimeStage);
  return e.record.opcode;
}

int32_t AnimeStageEnd(Exec& e) {
  e.Request(e.sce.RememberedSubState());
  return e.record.opcode;
}

CommandFamily MakePictures() {
  constexpr Gap D = Gap::DrawEffects, N = Gap::NoAction;
  CommandFamily f{"pictures, effects, E-mote and animation", {}};
  f.entries = {
      {75, "CgFull", nullptr, D},           {76, "CgFullRep", nullptr, N},
      {77, "CgFullMove", nullptr, D},       {78, "CgFullAxeMove", nullptr, D},
      {79, "CgFullBokashi", nullptr, D},    {80, "CgMidAuto", nullptr, D},
      {81, "CgMidPos", nullptr, D},         {82, "EmoteCgMidPos", nullptr, D},
      {83, "CgMidReplace", nullptr, N},     {84, "CgMidClear", nullptr, D},
      {85, "CgMidShow", WaitForEffect, Gap::None},
      {86, "CgMidMove", nullptr, D},        {87, "CgMidAxeMove", nullptr, D},
      {88, "EmoteCgMidMove", nullptr, D},   {89, "CgMidMoveBR", nullptr, D},
      {90, "ColorFilter", nullptr, D},      {91, "ColorFilterColor", nullptr, D},
      {92, "CgMidBokashi", nullptr, D},     {93, "CutIn", nullptr, D},
      {94, "CutOut", nullptr, D},           {95, "EffectNowait", nullptr, D},
      {96, "Effect", nullptr, D},           {97, "EffectBokashi", EffectBokashi, Gap::None},
      {100, "EffectShakeStop", nullptr, D}, {101, "EFENV", nullptr, D},
      {102, "EFENVSTOP", nullptr, D},       {103, "EFENVSTOPNOREMOVE", nullptr, D},
      {105, "ColorFill", nullptr, N},       {106, "Dark", nullptr, N},
      {107, "Light", nullptr, N},           {108, "Zoom", WaitForEffect, Gap::None},
      {109, "SizeMid", nullptr, N},         {111, "EmoteSizeChange", nullptr, D},
      {112, "MoveAll", nullptr, D},         {113, "ZoomIn", nullptr, D},
      {114, "MoveAllEnd", nullptr, D},      {115, "CgEmoteAnimSet", nullptr, D},
      {116, "EmoteWaitPose", nullptr, D},   {117, "EmoteStack", nullptr, D},
      {118, "EmoteStop", nullptr, D},       {119, "EmoteWaitTime", nullptr, D},
      {152, "AnimeStart", AnimeStart, Gap::None},
      {153, "AnimeStartBack", AnimeStart, Gap::None},
      {154, "AnimeStop", AnimeStop, Gap::None},
      {157, "AnimeStage", AnimeStage, Gap::None},
      {158, "AnimeStageEnd", AnimeStageEnd, Gap::None},
  };
  return f;
}

}  // namespace

const CommandFamily& PictureCommands() {
  static const CommandFamily* family = new CommandFamily(MakePictures());
  return *family;
}

}  // namespace script
