/*
 * Lets script code drive the picture through the script::SceneHost interface alone: a call on the
 * interface lands in an override here, which passes it on to the graphics side. This header needs
 * only that interface, so the effect classes stay out of whatever includes it.
 */
#pragma once
// The script's scene operations carried out by the draw effects (backgrounds, transitions,
// cut-ins, character slots), with the E-mote variable sets looked up in the definitions.
#include "script/SceneHost.h"

// Has no data members, so instances are interchangeable and what they change lives in the global
// effect objects. The override marks make a changed signature in script::SceneHost a compile error
// here.
class ShellSceneHost final : public script::SceneHost {
 public:
  void SetBackground(const std::string& name, bool restoring) override;
  void MoveBackground(float x, float y, uint32_t ms) override;
  void AccelMoveBackground(float x, float y, const AccelMotion& motion) override;
  void ShowCutIn(const OverlayMotion& motion, const std::string& name) override;
  void MoveCutOut(const OverlayMotion& motion) override;
  void RunTransition(const TransitionParam& param) override;
  void SettleLayers() override;
  void ShowCharacter(int32_t slot, const std::string& name) override;
  void SetCharacterPosition(int32_t slot, float x, float y) override;
  void SetCharacterEmoteOrigin(int32_t slot, float x, float y) override;
  void MoveCharacter(int32_t slot, float x, float y, bool immediate, uint32_t ms, bool emoteImmediate,
                     float easing) override;
  void AccelMoveCharacter(int32_t slot, float x, float y, const AccelMotion& motion) override;
  void SetCharacterScale(int32_t slot, int32_t scaleTimes1000, uint32_t ms) override;
  // Takes its time as a float, where the other timed calls with an ms argument take whole unsigned
  // milliseconds.
  void ApplyEmoteVariables(int32_t slot, int32_t setIndex, float ms, float easing) override;
  void SetEmoteFlag(int32_t slot, bool on) override;
  void FinishEmote(int32_t slot) override;
  void SetWaitPose(int32_t slot, const std::string& name) override;
  void RestartWaitPoseTimer(int32_t slot) override;
};
