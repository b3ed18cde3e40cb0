// Pictures, effects, E-mote and animation: the scene commands go to the draw effects
// through the scene host (backgrounds, transitions, cut-ins, character slots), what a loaded
// game needs is kept in the live record (colour filter, environment effect, last colour and
// shake effects, whole-screen move, E-mote wait times, sprite animations). Character slots
// outside 0 to 4 and animation slots outside 0 to 9 are refused: such a command does nothing.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "script/CommandFamilies.h"
#include "script/MOSceMain.h"
#include "core/LiveRecord.h"
#include "core/MOStage.h"
#include "core/SceneRecords.h"
#include "core/SettingsRecord.h"
#include "script/MOSceSystem.h"
#include "script/SceneHost.h"
#include "script/ScriptHost.h"
#include "script/ScriptTexts.h"

namespace script {
namespace {

// Waits until the running transition ends.
int32_t WaitForEffect(Exec& e) {
  e.Request(kPlayRequestEffectWait);
  return e.record.opcode;
}

// Times of the script are milliseconds; a negative one counts as 0.
uint32_t Milliseconds(int32_t ms) { return ms > 0 ? static_cast<uint32_t>(ms) : 0; }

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

// --- pictures ---

constexpr int32_t kCharacterSlots = 5;
bool CharacterSlot(int32_t slot) { return slot >= 0 && slot < kCharacterSlots; }
float Real(const Exec& e, size_t i) { return i < e.record.operands.size() ? static_cast<float>(e.record.operands[i].real) : 0.0f; }
float ValueF(const Exec& e, size_t i) { return static_cast<float>(e.Value(i)); }

// The six reals of an accelerated move from operand first on.
AccelMotion Accel(const Exec& e, size_t first) {
  return {Real(e, first), Real(e, first + 1), Real(e, first + 2), Real(e, first + 3), Real(e, first + 4),
          Real(e, first + 5)};
}

int32_t CgFull(Exec& e) {
  e.sce.ShowPicture(std::string(e.Text(0)), false);
  return e.record.opcode;
}

int32_t CgFullMove(Exec& e) {
  e.host.Scene().MoveBackground(ValueF(e, 0), ValueF(e, 1), Milliseconds(e.Value(2)));
  return e.record.opcode;
}

int32_t CgFullAxeMove(Exec& e) {
  e.host.Scene().AccelMoveBackground(ValueF(e, 0), ValueF(e, 1), Accel(e, 2));
  return e.record.opcode;
}

// The blur operands are evaluated and reach no drawing; no seen-mark is set by this form.
int32_t CgFullBokashi(Exec& e) {
  for (size_t i = 1; i <= 8; ++i) (void)e.Value(i);
  e.host.Scene().SetBackground(std::string(e.Text(0)), false);
  return e.record.opcode;
}

// CgMidAuto slot name, CgMidClear slot, CgMidBokashi slot name + blur operands.
int32_t CgMidAuto(Exec& e) {
  e.sce.ShowSlot(e.Value(0), std::string(e.Text(1)));
  return e.record.opcode;
}

int32_t CgMidClear(Exec& e) {
  e.sce.ShowSlot(e.Value(0), "");
  return e.record.opcode;
}

int32_t CgMidBokashi(Exec& e) {
  for (size_t i = 2; i <= 9; ++i) (void)e.Value(i);
  e.sce.ShowSlot(e.Number(0), std::string(e.Text(1)));
  return e.record.opcode;
}

// CgMidPos and EmoteCgMidPos: byte slot, x, y.
int32_t CgMidPos(Exec& e) {
  int32_t slot = e.Number(0);
  if (!CharacterSlot(slot)) return e.record.opcode;
  if (e.record.opcode == 81)
    e.host.Scene().SetCharacterPosition(slot, ValueF(e, 1), ValueF(e, 2));
  else
    e.host.Scene().SetCharacterEmoteOrigin(slot, ValueF(e, 1), ValueF(e, 2));
  return e.record.opcode;
}

// CgMidMove slot x y flag ms (value slot and time), CgMidMoveBR (byte slot, int time).
int32_t CgMidMove(Exec& e) {
  bool plain = e.record.opcode == 89;
  int32_t slot = plain ? e.Number(0) : e.Value(0);
  uint32_t ms = Milliseconds(plain ? e.Number(4) : e.Value(4));
  if (CharacterSlot(slot)) e.host.Scene().MoveCharacter(slot, ValueF(e, 1), ValueF(e, 2), e.Number(3) != 0, ms, false, 0);
  return e.record.opcode;
}

int32_t EmoteCgMidMove(Exec& e) {
  int32_t slot = e.Value(0);
  if (CharacterSlot(slot))
    e.host.Scene().MoveCharacter(slot, ValueF(e, 1), ValueF(e, 2), false, Milliseconds(e.Value(4)), e.Number(3) == 1,
                                 Real(e, 5));
  return e.record.opcode;
}

int32_t CgMidAxeMove(Exec& e) {
  int32_t slot = e.Value(0);
  if (CharacterSlot(slot)) e.host.Scene().AccelMoveCharacter(slot, ValueF(e, 1), ValueF(e, 2), Accel(e, 3));
  return e.record.opcode;
}

// The filter in force for every picture shown afterwards.
int32_t ColorFilter(Exec& e) {
  e.host.Live().SetColourFilterKind(e.Number(0));
  return e.record.opcode;
}

int32_t ColorFilterColor(Exec& e) {
  for (int32_t i = 0; i < 3; ++i) e.host.Live().SetColourFilterFactor(i, e.record.operands[static_cast<size_t>(i)].real);
  return e.record.opcode;
}

// The cut-in's layer (2150 + n) stays below the screens' backgrounds (2301) and the message
// window (2310): n is at most this.
constexpr int32_t kMaxCutIn = 150;

int32_t CutIn(Exec& e) {
  OverlayMotion m;
  m.n = e.Number(0);
  if (m.n > kMaxCutIn) return e.record.opcode;
  m.width = static_cast<uint32_t>(std::max(e.Number(1), 0));
  m.height = static_cast<uint32_t>(std::max(e.Number(2), 0));
  m.x = ValueF(e, 3), m.y = ValueF(e, 4), m.targetX = ValueF(e, 5), m.targetY = ValueF(e, 6);
  m.ms = Milliseconds(e.Value(7));
  m.fade = e.Number(8) == 1;
  e.host.Scene().ShowCutIn(m, std::string(e.Text(9)));
  return e.record.opcode;
}

int32_t CutOut(Exec& e) {
  OverlayMotion m;
  m.n = e.Number(0);
  if (m.n > kMaxCutIn) return e.record.opcode;
  m.targetX = ValueF(e, 1), m.targetY = ValueF(e, 2);
  m.ms = Milliseconds(e.Value(3));
  m.fade = e.Number(4) == 1;
  e.host.Scene().MoveCutOut(m);
  return e.record.opcode;
}

// --- effects ---

constexpr int32_t kColourFill = 40, kRotation = 70, kShake = 71;
constexpr uint8_t kEffectsOff = 2;  // the effect setting that makes every effect instant

// Effect and EffectNowait: kind, ms, then the kind's extras.
int32_t Effect(Exec& e) {
  TransitionParam p;
  p.kind = e.Number(0);
  int32_t ms = e.Number(1);
  bool off = e.host.Settings().EffectSetting() == kEffectsOff;
  bool skipping = e.SubState() == kSubStateSkip;
  if (off) ms = 0;
  else if (skipping) ms = 10;
  LiveRecord& live = e.host.Live();
  switch (p.kind) {
    case kColourFill:
      p.red = static_cast<uint8_t>(e.Number(2)), p.green = static_cast<uint8_t>(e.Number(3));
      p.blue = static_cast<uint8_t>(e.Number(4)), p.startAlpha = static_cast<uint8_t>(e.Number(5));
      p.endAlpha = static_cast<uint8_t>(e.Number(6));
      live.SetColourEffect(0, p.red), live.SetColourEffect(1, p.green), live.SetColourEffect(2, p.blue);
      live.SetColourEffect(3, p.endAlpha);
      break;
    case kRotation: p.degrees = static_cast<float>(e.Number(2)) / 1000.0f; break;
    case kShake: {
      int32_t a = e.Number(2), b = e.Number(3), c = e.Number(4), d = e.Number(5);
      p.interval = a;
      p.amplitudeX = static_cast<float>(b), p.amplitudeY = static_cast<float>(c);
      p.seeded = static_cast<uint8_t>(d);
      p.duration = Milliseconds(ms);
      // The shake a loaded game repeats: a seeded one, or the one-step shake that stops them.
      if (d == 0 || (ms == 1 && a == 1 && b == 1 && c == 1)) p.Store(live.ShakeRecord());
      break;
    }
    default:
      // Effects off take 0 ms even while skipping.
      if (off || skipping) p.kind = 0;
      if (skipping && !off) ms = 10;
      break;
  }
  p.duration = Milliseconds(ms);
  e.host.Scene().RunTransition(p);
  if (e.record.opcode == 96) e.Request(kPlayRequestEffectWait);
  return e.record.opcode;
}

int32_t EffectShakeStop(Exec& e) {
  std::memset(e.host.Live().ShakeRecord(), 0, LiveRecord::kShakeRecordSize);
  TransitionParam p;
  p.kind = kShake;
  p.duration = 1;
  p.interval = 1;
  p.amplitudeX = p.amplitudeY = 1.0f;
  e.host.Scene().RunTransition(p);
  return e.record.opcode;
}

// EFENV n, EFENVSTOP (settles the effect's layers), EFENVSTOPNOREMOVE.
int32_t EnvironmentEffect(Exec& e) {
  e.host.Live().SetEnvironmentEffect(e.record.opcode == 101 ? e.Number(0) : 0);
  if (e.record.opcode == 102) e.host.Scene().SettleLayers();
  return e.record.opcode;
}

// MoveAll and ZoomIn keep the whole-screen move (no visible action); MoveAllEnd clears it.
int32_t ScreenMove(Exec& e) {
  if (e.record.opcode == 114)
    e.host.Live().SetScreenMove(false, 0, 0, 0, 0);
  else
    e.host.Live().SetScreenMove(true, e.Number(0), e.Number(1), e.Number(2), e.Number(3));
  return e.record.opcode;
}

// --- E-mote ---

int32_t EmoteSizeChange(Exec& e) {
  int32_t slot = e.Number(0);
  if (CharacterSlot(slot)) e.host.Scene().SetCharacterScale(slot, e.Number(1), Milliseconds(e.Number(2)));
  return e.record.opcode;
}

// The pattern's place in the definitions' table, or the decimal value of its name.
int32_t CgEmoteAnimSet(Exec& e) {
  int32_t slot = e.Value(0);
  if (!CharacterSlot(slot)) return e.record.opcode;
  std::string name(e.Text(1));
  int32_t index = e.sce.Definitions().PatternIndex(name);
  if (index < 0) index = std::atoi(name.c_str());
  e.host.Scene().ApplyEmoteVariables(slot, index, static_cast<float>(e.Number(2)), 0.0f);
  return e.record.opcode;
}

int32_t EmoteWaitPose(Exec& e) {
  int32_t slot = e.Value(0);
  if (CharacterSlot(slot)) e.host.Scene().SetWaitPose(slot, std::string(e.Text(1)));
  return e.record.opcode;
}

int32_t EmoteStack(Exec& e) {
  int32_t slot = e.Value(0);
  if (CharacterSlot(slot)) e.host.Scene().SetEmoteFlag(slot, e.Number(1) != 0);
  return e.record.opcode;
}

int32_t EmoteStop(Exec& e) {
  int32_t slot = e.Value(0);
  if (CharacterSlot(slot)) e.host.Scene().FinishEmote(slot);
  return e.record.opcode;
}

int32_t EmoteWaitTime(Exec& e) {
  int32_t slot = e.Value(0);
  if (!CharacterSlot(slot)) return e.record.opcode;
  e.host.Live().SetWaitPoseInterval(slot, e.Number(1));
  e.host.Scene().RestartWaitPoseTimer(slot);
  return e.record.opcode;
}

// --- animation stage ---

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
  constexpr Gap N = Gap::NoAction;
  CommandFamily f{"pictures, effects, E-mote and animation", {}};
  f.entries = {
      {75, "CgFull", CgFull, Gap::None},           {76, "CgFullRep", nullptr, N},
      {77, "CgFullMove", CgFullMove, Gap::None},   {78, "CgFullAxeMove", CgFullAxeMove, Gap::None},
      {79, "CgFullBokashi", CgFullBokashi, Gap::None},
      {80, "CgMidAuto", CgMidAuto, Gap::None},     {81, "CgMidPos", CgMidPos, Gap::None},
      {82, "EmoteCgMidPos", CgMidPos, Gap::None},  {83, "CgMidReplace", nullptr, N},
      {84, "CgMidClear", CgMidClear, Gap::None},   {85, "CgMidShow", WaitForEffect, Gap::None},
      {86, "CgMidMove", CgMidMove, Gap::None},     {87, "CgMidAxeMove", CgMidAxeMove, Gap::None},
      {88, "EmoteCgMidMove", EmoteCgMidMove, Gap::None},
      {89, "CgMidMoveBR", CgMidMove, Gap::None},   {90, "ColorFilter", ColorFilter, Gap::None},
      {91, "ColorFilterColor", ColorFilterColor, Gap::None},
      {92, "CgMidBokashi", CgMidBokashi, Gap::None},
      {93, "CutIn", CutIn, Gap::None},             {94, "CutOut", CutOut, Gap::None},
      {95, "EffectNowait", Effect, Gap::None},     {96, "Effect", Effect, Gap::None},
      {97, "EffectBokashi", EffectBokashi, Gap::None},
      {100, "EffectShakeStop", EffectShakeStop, Gap::None},
      {101, "EFENV", EnvironmentEffect, Gap::None},
      {102, "EFENVSTOP", EnvironmentEffect, Gap::None},
      {103, "EFENVSTOPNOREMOVE", EnvironmentEffect, Gap::None},
      {105, "ColorFill", nullptr, N},              {106, "Dark", nullptr, N},
      {107, "Light", nullptr, N},                  {108, "Zoom", WaitForEffect, Gap::None},
      {109, "SizeMid", nullptr, N},                {111, "EmoteSizeChange", EmoteSizeChange, Gap::None},
      {112, "MoveAll", ScreenMove, Gap::None},     {113, "ZoomIn", ScreenMove, Gap::None},
      {114, "MoveAllEnd", ScreenMove, Gap::None},  {115, "CgEmoteAnimSet", CgEmoteAnimSet, Gap::None},
      {116, "EmoteWaitPose", EmoteWaitPose, Gap::None},
      {117, "EmoteStack", EmoteStack, Gap::None},  {118, "EmoteStop", EmoteStop, Gap::None},
      {119, "EmoteWaitTime", EmoteWaitTime, Gap::None},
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

// The picture hook: the seen-mark of a picture named in the definitions, then the background.
void MOSceMain::ShowPicture(const std::string& name, bool restoring) {
  if (host_ == nullptr) return;
  int32_t i = Definitions().FindPicture(name);
  SettingsRecord& settings = host_->Settings();
  if (i >= 0 && i < SettingsRecord::kPictureMarks && settings.PictureSeen(i) == 0) {
    settings.SetPictureSeen(i, 1);
    if (!host_->SaveSystemData()) host_->LogProblem(scripttext::kSettingsNotWritten);
  }
  host_->Scene().SetBackground(name, restoring);
}

// The slot hook: a character into a slot (an empty name clears it).
void MOSceMain::ShowSlot(int32_t slot, const std::string& name) {
  if (host_ != nullptr && script::CharacterSlot(slot)) host_->Scene().ShowCharacter(slot, name);
}
