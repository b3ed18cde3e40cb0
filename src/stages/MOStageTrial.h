#pragma once
// The title menu: a full-screen picture with five buttons (start, load, config, sound
// settings, quit), by mouse or keys. Starting a game resets the script, the save state and
// the scene and hands over to the play screen; quitting asks first when confirmations are on.
#include <cstdint>

#include "stages/MOStageMenu.h"

class MOStageTrial final : public MOStageMenu {
 public:
  // Modes: the screen is built on entry (after the two waiting frames that follow Create);
  // leaving blocks input until the state change happens.
  enum : int32_t {
    kModeBuild = 0,
    kModeMenu = 1,
    kModeQuitDialog = 2,
    kModeLeaving = 3,
    kModeFirstWait = 4,
    kModeSecondWait = 5,
  };
  // The buttons, by id.
  enum : int32_t { kStartButton = 0, kLoadButton = 1, kConfigButton = 2, kSoundButton = 3, kQuitButton = 4 };
  static constexpr int32_t kButtonCount = 5;
  // Question of the yes/no box: "quit the game?".
  static constexpr int32_t kQuitQuestion = 2;

  void Create() override { mode_ = kModeFirstWait; }
  bool Step() override;
  // The five buttons again, nothing highlighted.
  void Close() override;
  void OnMouseMove() override;
  void OnInput(int32_t code) override;

  int32_t Hovered() const { return hovered_; }
  int32_t Focused() const { return focused_; }

 private:
  void Build();
  void OnMenuInput(int32_t code);
  void OnDialogInput(int32_t code);
  // Focus moved by keys: the focused button is the hovered one and is highlighted.
  void Focus(int32_t id);
  // Hovered and focused from the cursor, when keys have focused nothing.
  void HoverFromCursor();
  int32_t ButtonUnderCursor();
  // Acts on a press of the button, if it takes one.
  void Press(int32_t id);
  void StartNewGame();
  // Leaving for load or config, or starting a game: no track may follow the title music.
  void StopTitleMusic();
  // Asks for the next screen; input waits for the change.
  void LeaveFor(int32_t next);
  void Quit();

  int32_t hovered_ = -1;
  int32_t focused_ = -1;
};
