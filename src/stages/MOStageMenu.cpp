/*
 * Works the controls of a menu screen through two ids, hovered_ and focused_, where -1 means none.
 * A pointer move sets both from a hit test and an arrow key sets both through Focus; an answer to
 * a question is taken from hovered_. ControlUnderCursor filters the hit while a question is open,
 * so every hover taken from the cursor here obeys that limit.
 */
#include "stages/MOStageMenu.h"

#include "graphics/MOUserInterface.h"
#include "platform/window.h"
#include "shell/FinishStage.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysMain.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MenuControls.h"

void MOStageMenu::OnMouseMove() {
  if (Leaving() || !g_inputControl.CursorMoved(g_sysMain.GetWindow())) return;
  if (dragging_) return;
  hovered_ = focused_ = ControlUnderCursor();
  g_userInterface.UpdateButtons(hovered_);
}

void MOStageMenu::OnInputRelease() {
  if (!dragging_) return;
  dragging_ = false;
  hovered_ = -1;
  g_userInterface.UpdateButtons(-1);
}

void MOStageMenu::CancelQuestion() { Press(MOSystemMessageBox::kNoButton); }

bool MOStageMenu::AcceptCode(int32_t code) {
  g_inputControl.SetCode(code);
  g_inputControl.Tick();
  return g_inputControl.IsCode(code);
}

void MOStageMenu::OnQuestionInput(int32_t code, bool skipMovieRestart) {
  switch (code) {
    case kInputLeftClick:
    case platform::VK_RETURN:
      // Only an answer: a control of the screen that was hovered when the box opened is not.
      if (IsAnswer(hovered_)) Press(hovered_);
      break;
    case kInputRightClick:
    case platform::VK_ESCAPE: CancelQuestion(); break;
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
      // From No, or with nothing focused (-1), either arrow goes to Yes; from Yes either goes to
      // No.
      Focus(focused_ == MOSystemMessageBox::kYesButton ? MOSystemMessageBox::kNoButton
                                                       : MOSystemMessageBox::kYesButton);
      break;
    default:
      if (!SwitchScreenMode(code, skipMovieRestart)) HoverFromCursor();
      break;
  }
}

void MOStageMenu::CloseQuestion(int32_t mode) {
  g_systemMessageBox.HideMessageBox();
  mode_ = mode;
  FinishStage(*this);
  // Cleared last, so a control picked up while FinishStage runs does not stay hovered or focused.
  hovered_ = focused_ = -1;
}

int32_t MOStageMenu::ControlUnderCursor() const {
  const int32_t hit = g_inputControl.HitTest(g_sysMain.GetWindow());
  return !QuestionOpen() || IsAnswer(hit) ? hit : -1;
}

void MOStageMenu::Focus(int32_t id) {
  focused_ = hovered_ = id;
  g_userInterface.UpdateButtons(hovered_);
}

void MOStageMenu::HoverFromCursor() {
  if (focused_ == -1) hovered_ = focused_ = ControlUnderCursor();
}
