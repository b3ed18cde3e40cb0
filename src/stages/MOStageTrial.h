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
  void OnInput(int32_t code) override;

 private:
  bool Leaving() const override { return mode_ == kModeLeaving; }
  bool QuestionOpen() const override { return mode_ == kModeQuitDialog; }
  // Acts on a press of the button, if it takes one.
  void Press(int32_t id) override;
  void Build();
  void OnMenuInput(int32_t code);
  void StartNewGame();
  // Leaving for load or config, or starting a game: no track may follow the title music.
  void StopTitleMusic();
  // Asks for the next screen; input waits for the change.
  void LeaveFor(int32_t next);
  void Quit();
};
