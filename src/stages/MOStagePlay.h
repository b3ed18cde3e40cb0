#pragma once
// MOStagePlay: the screen where the game is read. Each frame it lets the script run or waits
// for what the last command asked (the reader, a key, a movie, an effect, a timer, a choice),
// and it turns the player's input into advancing, skip and auto reading, the backlog, the
// choice selection, hiding the message window, the quit and title confirmations and the
// changes to the other screens. Its mode is set by the state change and the script and read
// by the main loop (14 selects interactive pumping).
//
// Index: PlayStep.cpp (modes, sub-states, requests), PlayInput.cpp (keys, buttons, choices,
// dialogs), PlayActions.cpp (advance, window, skip and auto, screen changes, confirmations),
// PlayBacklog.cpp (the scrolling and paged backlog).
#include <cstdint>

#include "core/MOStage.h"
#include "stages/PlayServices.h"

class MOStagePlay final : public MOStage {
 public:
  MOStagePlay() = default;

  void SetServices(PlayServices services) { services_ = std::move(services); }

  void Create() override;
  bool Step() override;
  int32_t GetSubState() override { return subState_; }
  int32_t GetMode() override { return mode_; }
  void SetMode(int32_t mode) override { mode_ = mode; }
  void Request(int32_t code) override;
  void StartAutoTimer() override;
  void OnDisplayModeChanged() override;
  void OnMouseMove() override;
  void OnInput(int32_t code) override;
  void OnInputRelease() override;

  int32_t Hovered() const { return hovered_; }
  int32_t Focused() const { return focused_; }
  bool AutoTimerArmed() const { return autoArmed_; }
  uint32_t AutoDeadline() const { return autoDeadline_; }
  int32_t BacklogPage() const { return backlogPage_; }

 private:
  // PlayStep.cpp
  void StepSubState();
  void RunScript();
  void SkipStep();
  void AutoStep();
  void EndSkipOrAutoIndicator();
  bool DrawEffectRunning() const;
  bool VoicePlaying() const;
  void StopVoice();
  // PlayInput.cpp
  void MessageKeys(int32_t code);
  void ChoiceKeys(int32_t code);
  void DialogKeys(int32_t code);
  void PressHovered();
  void SystemButton(int32_t button);
  void HoverFromCursor();
  void MoveChoiceFocus(int32_t step);
  void SelectChoice(int32_t button);
  void MovieInput();
  void SkipInput();
  // PlayActions.cpp
  void Advance();
  void ToggleWindow();
  void HideWindow();
  void StartSkip();
  void StartAuto();
  void StartIndicator(const char* name);
  void ChangeScreen(int32_t next);
  void AskQuit();
  void AskTitle();
  void DialogYes();
  void DialogNo();
  bool Replaying() const;
  void LeaveForState(int32_t next);
  void ReplayCurrentVoice();
  void FullScreen();
  void WindowMode();
  // PlayBacklog.cpp
  void OpenBacklog();
  void OpenScrollingBacklog();
  void OpenPagedBacklog();
  void CloseBacklog();
  void ScrollingBacklogKeys(int32_t code);
  void PagedBacklogKeys(int32_t code);
  void DragBacklog();

  PlayServices services_;
  int32_t subState_ = 0;
  int32_t hovered_ = -1, focused_ = -1;
  bool autoArmed_ = false;
  uint32_t autoDeadline_ = 0;
  int32_t drag_ = 0;
  int32_t backlogPage_ = 0, backlogPages_ = 0;
};
