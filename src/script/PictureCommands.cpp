// Pictures, effects, E-mote and animation. Their work belongs to the draw effects, the
// layers and the sprite-sheet animation object, which are not part of the program yet: the
// records are listed with that gap and stepped over whole. What only involves the play
// screen runs now: the waits for a running effect and the animation stage.
#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "core/MOStage.h"

namespace script {
namespace {

// Waits until the running transition ends.
int32_t WaitForEffect(Exec& e) {
  e.Request(8);
  return e.record.opcode;
}

int32_t AnimeStage(Exec& e) {
  e.sce.SetRememberedSubState(e.SubState());
  e.Request(17);
  return e.record.opcode;
}

int32_t AnimeStageEnd(Exec& e) {
  e.Request(e.sce.RememberedSubState());
  return e.record.opcode;
}

CommandFamily MakePictures() {
  constexpr Gap D = Gap::DrawEffects, A = Gap::SpriteAnimation, N = Gap::NoAction;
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
      {96, "Effect", nullptr, D},           {97, "EffectBokashi", nullptr, Gap::Layers},
      {100, "EffectShakeStop", nullptr, D}, {101, "EFENV", nullptr, D},
      {102, "EFENVSTOP", nullptr, D},       {103, "EFENVSTOPNOREMOVE", nullptr, D},
      {105, "ColorFill", nullptr, N},       {106, "Dark", nullptr, N},
      {107, "Light", nullptr, N},           {108, "Zoom", WaitForEffect, Gap::None},
      {109, "SizeMid", nullptr, N},         {111, "EmoteSizeChange", nullptr, D},
      {112, "MoveAll", nullptr, D},         {113, "ZoomIn", nullptr, D},
      {114, "MoveAllEnd", nullptr, D},      {115, "CgEmoteAnimSet", nullptr, D},
      {116, "EmoteWaitPose", nullptr, D},   {117, "EmoteStack", nullptr, D},
      {118, "EmoteStop", nullptr, D},       {119, "EmoteWaitTime", nullptr, D},
      {152, "AnimeStart", nullptr, A},      {153, "AnimeStartBack", nullptr, A},
      {154, "AnimeStop", nullptr, A},       {157, "AnimeStage", AnimeStage, Gap::None},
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
