#pragma once
// The in-game yes/no box: a dimmed screen, the box, the question (a strip of the "spMsgbox"
// sheet chosen by its message number) and the buttons 256 (yes) and 257 (no), whose priority
// input regions the screens watch. The screens open it through AskConfirm and close it with
// HideMessageBox once they have handled a button; they free its layer group themselves.
#include <cstdint>

class MOStage;

class MOSystemMessageBox {
 public:
  // Layer group of the box and the buttons' ids.
  static constexpr int32_t kLayerGroup = 113;
  static constexpr int32_t kYesButton = 256, kNoButton = 257;

  MOSystemMessageBox() = default;
  virtual ~MOSystemMessageBox() = default;

  // Opens the box on question n; false (nothing shown) for n < 0 or when the player switched
  // confirmations off.
  bool ShowMessageBox(int32_t n);
  // Makes the two buttons while the box is open (again after every window/full-screen switch).
  void PlaceButtons();
  void HideMessageBox() { message_ = -1; }
  bool IsOpen() const { return message_ >= 0; }
  int32_t Message() const { return message_; }
  void SetBoxValue(int32_t value) { value_ = value; }
  int32_t BoxValue() const { return value_; }

 private:
  int32_t message_ = -1;
  int32_t value_ = 0;
};

extern MOSystemMessageBox g_systemMessageBox;

// A screen's confirmation: the stage's mode becomes `mode`; with confirmations on the box
// opens on the question and the answer is true (the stage waits for button 256 or 257), else
// false and the caller goes on at once.
bool AskConfirm(MOStage& stage, int32_t message, int32_t mode);
