#pragma once
// What the picture, effect and E-mote commands need from the scene: the background and its
// transitions, the cut-in pictures and the five character slots. The program supplies the
// draw effects behind it; tests supply a recording one. Slots reaching it are 0 to 4.
#include <cstdint>
#include <string>

#include "core/SceneRecords.h"

namespace script {

class SceneHost {
 public:
  virtual ~SceneHost() = default;

  // Background (layer 501): shown invisible until a transition; restoring keeps the save
  // data as it is.
  virtual void SetBackground(const std::string& name, bool restoring) = 0;
  virtual void MoveBackground(float x, float y, uint32_t ms) = 0;
  virtual void AccelMoveBackground(float x, float y, const AccelMotion& motion) = 0;
  virtual void ShowCutIn(const OverlayMotion& motion, const std::string& name) = 0;
  virtual void MoveCutOut(const OverlayMotion& motion) = 0;
  virtual void RunTransition(const TransitionParam& param) = 0;
  // The environment effect's layers jump to the ends of their animations.
  virtual void SettleLayers() = 0;

  // Character slots. An empty name clears the slot (the character fades out).
  virtual void ShowCharacter(int32_t slot, const std::string& name) = 0;
  virtual void SetCharacterPosition(int32_t slot, float x, float y) = 0;
  virtual void SetCharacterEmoteOrigin(int32_t slot, float x, float y) = 0;
  virtual void MoveCharacter(int32_t slot, float x, float y, bool immediate, uint32_t ms, bool emoteImmediate,
                             float easing) = 0;
  virtual void AccelMoveCharacter(int32_t slot, float x, float y, const AccelMotion& motion) = 0;
  virtual void SetCharacterScale(int32_t slot, int32_t scaleTimes1000, uint32_t ms) = 0;
  // Variable set setIndex of the definitions' E-mote patterns.
  virtual void ApplyEmoteVariables(int32_t slot, int32_t setIndex, float ms, float easing) = 0;
  virtual void SetEmoteFlag(int32_t slot, bool on) = 0;
  virtual void FinishEmote(int32_t slot) = 0;
  virtual void SetWaitPose(int32_t slot, const std::string& name) = 0;
  virtual void RestartWaitPoseTimer(int32_t slot) = 0;
};

}  // namespace script
