#pragma once
// A screen of the game (logo, title, play, save, load, config, sound settings, map): the main
// loop steps the stage of the current state once per frame and the window procedure hands
// it the input. Stages live for the whole run; entering and leaving a state only changes
// their mode.
#include <cstdint>

class MOStage {
 public:
  virtual ~MOStage() = default;

  // Called once, right after the stage table made the stage.
  virtual void Create() = 0;
  // One step of the frame; the frame routine calls it again until it returns false.
  virtual bool Step() = 0;
  // The play screen's sub-state (others: -1).
  virtual int32_t GetSubState() { return -1; }
  // 14 asks the main loop for interactive pumping; the play screen gives its mode.
  virtual int32_t GetMode() { return -1; }
  virtual void SetMode(int32_t) {}
  // Menu screens: set the mode; the logo its phase; the play screen: a command code.
  virtual void Request(int32_t) {}
  // Where the stage was entered from (set after each state change into it).
  virtual void SetReturnCode(int32_t code) { returnCode_ = code; }
  virtual void Close() {}
  // The window switched between window and full screen: rebuild what was on the device.
  virtual void OnDisplayModeChanged() {}
  virtual void StartAutoTimer() {}
  virtual void OnMouseMove() {}
  // Key, click, wheel and drag codes from the window procedure.
  virtual void OnInput(int32_t) {}
  // Key or button released, or the cursor moved without the left button.
  virtual void OnInputRelease() {}

  int32_t GetReturnCode() const { return returnCode_; }
  // The mode field set through Request / SetMode (read by the frame and tests).
  int32_t CurrentMode() const { return mode_; }

 protected:
  int32_t returnCode_ = 0;
  int32_t mode_ = 0;
};
