#pragma once
// What the menu screens (title, save, load, config, sound settings, map) share: Request sets
// the mode, a display-mode change rebuilds the screen's controls, and the pointer and keys work
// the controls the same way everywhere. The control under the cursor is hovered and focused;
// arrow keys move the focus; while a yes/no question is open only its answers respond, so the
// screen behind the box cannot be pressed through it.
#include <cstdint>

#include "core/MOStage.h"

class MOStageMenu : public MOStage {
 public:
  void Create() override {}
  bool Step() override { return false; }
  void Request(int32_t mode) override { mode_ = mode; }
  void OnDisplayModeChanged() override { Close(); }
  // Nothing follows the pointer while the screen leaves or a knob is dragged.
  void OnMouseMove() override;
  // Letting go of a dragged knob: nothing stays highlighted.
  void OnInputRelease() override;

  int32_t Hovered() const { return hovered_; }
  int32_t Focused() const { return focused_; }

 protected:
  // True while the screen waits for the change to the next one: it takes no input.
  virtual bool Leaving() const = 0;
  // True while a yes/no question (or a page with only a close button) is open over the screen.
  virtual bool QuestionOpen() const { return false; }
  virtual void Press(int32_t id) = 0;
  // Escape or a right click on an open question answers no.
  virtual void CancelQuestion();

  // The code goes to the input control; false for a held key's repeat inside the repeat limit,
  // which is swallowed.
  static bool AcceptCode(int32_t code);
  // Clicks and keys while a question is open: a click or Enter presses the hovered answer,
  // Escape or a right click cancels, left and right move between the answers, F and W switch
  // the display.
  void OnQuestionInput(int32_t code, bool skipMovieRestart);
  // The question's box goes away and the screen takes input again in `mode`.
  void CloseQuestion(int32_t mode);

  // The control under the cursor (only the answers while a question is open), or -1.
  int32_t ControlUnderCursor() const;
  // Focus moved by keys: the focused control is the hovered one and is highlighted.
  void Focus(int32_t id);
  // Hovered and focused from the cursor, when keys have focused nothing.
  void HoverFromCursor();

  int32_t hovered_ = -1;
  int32_t focused_ = -1;
  bool dragging_ = false;
};
