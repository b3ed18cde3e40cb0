#pragma once
// A screen of the game (logo, title, play, save, load, config, sound settings, map): the main
// loop steps the stage of the current state once per frame and the window procedure hands
// it the input. Stages live for the whole run; entering and leaving a state only changes
// their mode.
#include <cstdint>

// State numbers. Only the screens have a stage; the others are named where they are asked
// for: leaving the play screen for 1 restarts it from its start mode, 4 and 27 are the
// replay screens, 28 the card selection, 29 the state of Program 2 (all without a screen in
// this engine), and 35 ends the main loop.
enum : int32_t {
  kStateLogo = 0,
  kStateRestart = 1,
  kStateTitle = 2,
  kStateVideoReplay = 4,
  kStatePlay = 6,
  kStateSave = 7,
  kStateLoad = 11,
  kStateConfig = 15,
  kStateSound = 19,
  kStateEndingReplay = 27,
  kStateCardSelect = 28,
  kStateProgramEnd = 29,
  kStateMap = 34,
  kStateQuit = 35,
  kStateCount = 36,
};

// Return codes of a menu screen that hands over to another menu screen: they also name
// where the first one had been entered from (the state change turns them into that state).
enum : int32_t {
  kCodeSaveFromPlay = 8,
  kCodeSaveFromCardSelect = 9,
  kCodeSaveFromMap = 10,
  kCodeLoadFromPlay = 12,
  kCodeLoadFromCardSelect = 13,
  kCodeLoadFromMap = 14,
  kCodeConfigFromPlay = 16,
  kCodeConfigFromTitle = 17,
  kCodeConfigFromMap = 18,
  kCodeSoundFromPlay = 20,
  kCodeSoundFromTitle = 21,
  kCodeSoundFromMap = 22,
};

// Modes of the play screen (SetMode; 14 also selects the main loop's interactive pumping).
enum : int32_t {
  kPlayModeStart = 0,
  kPlayModeRestart = 1,
  kPlayModeRunning = 2,
  kPlayModeRefresh = 3,
  kPlayModeLeaving = 5,
  kPlayModeAfterLoad = 7,
  kPlayModeAfterMap = 9,
  kPlayModeBacklogOpening = 13,
  kPlayModeBacklog = 14,
  kPlayModePagedBacklog = 16,
  kPlayModeQuitDialog = 17,
  kPlayModeTitleDialog = 18,
};

// Sub-states of the running play screen (GetSubState): what it waits for.
enum : int32_t {
  kSubStateRun = 0,
  kSubStateMessageWait = 1,
  kSubStateKeyWait = 2,
  kSubStateChoice = 5,
  kSubStateChoiceAfterSkip = 6,
  kSubStateMovie = 7,
  kSubStateEffectWait = 8,
  kSubStateEffectWaitInSkip = 9,
  kSubStateSkipStep = 10,
  kSubStateEffectWaitInAuto = 11,
  kSubStateTimedWait = 12,
  kSubStateSkip = 13,
  kSubStateAuto = 16,
  kSubStateAnimeStage = 17,
  kSubStateAnimeStageInSkip = 18,
  kSubStateAnimeStageWait = 19,
  kSubStateAnimeStageWaitInSkip = 20,
};

// Requests to the play screen (Request): most set the sub-state of that number; 14 and 15
// end skip and auto mode.
enum : int32_t {
  kPlayRequestRun = 0,
  kPlayRequestMessageWait = 1,
  kPlayRequestKeyWait = 2,
  kPlayRequestChoice = 5,
  kPlayRequestMovie = 7,
  kPlayRequestEffectWait = 8,
  kPlayRequestTimedWait = 12,
  kPlayRequestSkip = 13,
  kPlayRequestEndSkip = 14,
  kPlayRequestEndAuto = 15,
  kPlayRequestAnimeStage = 17,
};

// Modes the state change gives the menu screens through Request: every screen left starts
// again at its entry; the sound settings screen is told it was left; the map is built again
// for a game loaded while the script had handed control to it.
enum : int32_t {
  kMenuModeEnter = 0,
  kSoundModeLeft = 1,
  kMapModeAfterLoad = 1,
};

// Animation slots of the play screen's indicators: 90 the skip/auto mark, 91 the click mark.
enum : int32_t { kIndicatorAnimeSlot = 90, kClickAnimeSlot = 91 };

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
  // Sets the mode field itself (a confirmation asked on the stage's behalf).
  void SetCurrentMode(int32_t mode) { mode_ = mode; }

 protected:
  int32_t returnCode_ = 0;
  int32_t mode_ = 0;
};
