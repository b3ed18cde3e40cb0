/*
 * Turns scene calls from the script into calls on the global effect objects, keeping no state
 * here, so the order of the script's calls is the order the effects see. Nearly all go straight to
 * g_drawEffect with their values unchanged; only the E-mote variables need a lookup and a
 * conversion first.
 */
#include "shell/ShellSceneHost.h"

#include <utility>
#include <vector>

#include "graphics/MOSysDrawEffect.h"
#include "script/MOSceSystem.h"

void ShellSceneHost::SetBackground(const std::string& name, bool restoring) {
  g_drawEffect.SetBackground(name, restoring);
}
// The leading 0 and the false are fixed here, so a script move cannot choose them.
void ShellSceneHost::MoveBackground(float x, float y, uint32_t ms) { g_drawEffect.MoveBackground(0, x, y, false, ms); }
void ShellSceneHost::AccelMoveBackground(float x, float y, const AccelMotion& motion) {
  g_drawEffect.AccelMoveBackground(x, y, motion);
}
void ShellSceneHost::ShowCutIn(const OverlayMotion& motion, const std::string& name) {
  g_drawEffect.ShowCutIn(motion, name);
}
void ShellSceneHost::MoveCutOut(const OverlayMotion& motion) { g_drawEffect.MoveCutOut(motion); }
void ShellSceneHost::RunTransition(const TransitionParam& param) { g_drawEffect.RunTransition(param); }
// Goes to g_otherEffect, unlike the other operations here.
void ShellSceneHost::SettleLayers() { g_otherEffect.SettleLayers(); }
// The slot and name change places on the way, and the last argument is always false.
void ShellSceneHost::ShowCharacter(int32_t slot, const std::string& name) {
  g_drawEffect.ShowCharacter(name, slot, false);
}
void ShellSceneHost::SetCharacterPosition(int32_t slot, float x, float y) {
  g_drawEffect.SetCharacterPosition(slot, x, y);
}
void ShellSceneHost::SetCharacterEmoteOrigin(int32_t slot, float x, float y) {
  g_drawEffect.SetCharacterEmoteOrigin(slot, x, y);
}
void ShellSceneHost::MoveCharacter(int32_t slot, float x, float y, bool immediate, uint32_t ms, bool emoteImmediate,
                                   float easing) {
  g_drawEffect.MoveCharacter(slot, x, y, immediate, ms, emoteImmediate, easing);
}
void ShellSceneHost::AccelMoveCharacter(int32_t slot, float x, float y, const AccelMotion& motion) {
  g_drawEffect.AccelMoveCharacter(slot, x, y, motion);
}
void ShellSceneHost::SetCharacterScale(int32_t slot, int32_t scaleTimes1000, uint32_t ms) {
  g_drawEffect.SetCharacterScale(slot, scaleTimes1000, ms);
}

void ShellSceneHost::ApplyEmoteVariables(int32_t slot, int32_t setIndex, float ms, float easing) {
  // An index without a pattern ends the call before the draw effects are reached, so the slot
  // keeps what it had.
  const EmotePattern* pattern = g_sceSystem.Pattern(setIndex);
  if (pattern == nullptr) return;
  std::vector<std::pair<std::string, float>> variables;
  for (const EmoteVariable& v : pattern->variables) variables.emplace_back(v.name, v.value);
  // The time loses its fraction, so 33.4 becomes 33. Zero, negative and NaN times become 0,
  // because converting a negative float such as -5 to an unsigned type is undefined in C++.
  g_drawEffect.ApplyEmoteVariables(slot, variables, ms > 0 ? static_cast<uint32_t>(ms) : 0, easing);
}

void ShellSceneHost::SetEmoteFlag(int32_t slot, bool on) { g_drawEffect.SetEmoteFlag(slot, on); }
void ShellSceneHost::FinishEmote(int32_t slot) { g_drawEffect.FinishEmote(slot); }
void ShellSceneHost::SetWaitPose(int32_t slot, const std::string& name) { g_drawEffect.SetWaitPose(slot, name); }
void ShellSceneHost::RestartWaitPoseTimer(int32_t slot) { g_drawEffect.RestartWaitPoseTimer(slot); }
