// The play screen's input: the message keys and the system buttons of the message window,
// the choice keys with their wrapping focus, the confirmation dialog's keys, and input while
// a movie plays or the game skips or reads by itself.
#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "graphics/MOFontControl.h"
#include "graphics/MOUserInterface.h"
#include "platform/window.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MOStagePlay.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace {
// Input codes (virtual keys) the play screen knows.
enum : int32_t {
  kKeyEnter = 13, kKeyControl = 17, kKeyEscape = 27, kKeySpace = 32, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39,
  kKeyDown = 40, kKeyA = 65, kKeyC = 67, kKeyE = 69, kKeyF = 70, kKeyL = 76, kKeyO = 79, kKeyP = 80, kKeyQ = 81,
  kKeyR = 82, kKeyS = 83, kKeyV = 86, kKeyW = 87, kKeyY = 89,
};
// The message window's system buttons.
enum : int32_t {
  // These ids are valid only in the message window. The scrolling backlog also numbers its buttons
  // from 0, so OnInput must choose by mode_ before an id is given a meaning.
  kButtonSave = 0, kButtonLoad = 1, kButtonConfig = 2, kButtonSound = 3, kButtonSkip = 4, kButtonAuto = 5,
  kButtonVoice = 6, kButtonBacklog = 7, kButtonTitle = 10, kButtonHide = 11, kButtonQuit = 12,
};
// At most five choices can be picked, at offsets 0 to 4 from the first choice button.
constexpr int32_t kLastSelectableChoice = MOSysSelect::kFirstChoiceButton + 4;
}  // namespace

// Sends an input code through three gates: the repeat filter, then the mode, then the sub-state.
// Modes come first because the backlog and the dialogs lie over a sub-state that is still set
// underneath and must not react.
void MOStagePlay::OnInput(int32_t code) {
  if (mode_ == kPlayModeLeaving) return;
  g_inputControl.SetCode(code);
  g_inputControl.Tick();
  // A repeat inside the hold time was swallowed.
  if (!g_inputControl.IsCode(code)) return;
  if (code == kInputDrag) {
    // A drag counts only when it is on the scroll bar. drag_ then stays 1 until OnInputRelease,
    // and OnMouseMove leaves the hovered control alone for that time.
    drag_ = 0;
    if (hovered_ == MOSysMessage::kScrollBarButton) {
      DragBacklog();
      drag_ = 1;
    }
    return;
  }
  switch (mode_) {
    case kPlayModeBacklog: ScrollingBacklogKeys(code); return;
    case kPlayModePagedBacklog: PagedBacklogKeys(code); return;
    case kPlayModeQuitDialog:
    case kPlayModeTitleDialog: DialogKeys(code); return;
    default: break;
  }
  switch (subState_) {
    case kSubStateMessageWait: MessageKeys(code); break;
    // Whatever code gets this far ends a key wait; the next Step then runs the script.
    case kSubStateKeyWait: Request(kPlayRequestRun); break;
    case kSubStateChoice:
    case kSubStateChoiceAfterSkip: ChoiceKeys(code); break;
    case kSubStateMovie: MovieInput(); break;
    case kSubStateEffectWaitInSkip:
    case kSubStateSkip:
      // Input during skipping does not stop it on the spot: SkipStep passes one more message and
      // then asks for the end, so the reader lands on a fresh message.
      SkipStep();
      g_inputControl.ClearCode();
      break;
    case kSubStateAuto:
      // The press only ends auto reading. It is used up here and does not advance the message as
      // well.
      Request(kPlayRequestEndAuto);
      g_inputControl.ClearCode();
      break;
    default: break;
  }
}

void MOStagePlay::MessageKeys(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case kKeyEnter:
      // A hidden window comes back with the first press rather than leaving it unanswered.
      if (!g_sysMessage.IsWindowShown()) {
        ToggleWindow();
        g_inputControl.ClearCode();
        return;
      }
      PressHovered();
      return;
    case kKeyControl:
    case kKeyDown:
    case kInputWheelDown: Advance(); return;
    case kKeyUp:
    case kInputWheelUp: OpenBacklog(); return;
    case kInputRightClick:
    case kKeySpace: ToggleWindow(); return;
    case kKeyEscape: AskQuit(); return;
    case kKeyQ: AskTitle(); return;
    case kKeyA: StartAuto(); return;
    case kKeyP: StartSkip(); return;
    case kKeyR: ReplayCurrentVoice(); return;
    case kKeyS: ChangeScreen(kStateSave); return;
    case kKeyL: ChangeScreen(kStateLoad); return;
    case kKeyC: ChangeScreen(kStateConfig); return;
    case kKeyV: ChangeScreen(kStateSound); return;
    case kKeyF: FullScreen(); return;
    case kKeyW: WindowMode(); return;
    // These keys are caught so that they do nothing at all, instead of falling into the default
    // case and changing the hover.
    case kKeyE:
    case kKeyO:
    case kKeyY: return;
    default:
      // Other codes look for a control under the cursor only while none has the focus.
      if (focused_ < 0) HoverFromCursor();
      return;
  }
}

// The hovered control acts when it is an enabled button; with none, a press advances (not in
// the confirmation dialogs). The input code is cleared afterwards.
void MOStagePlay::PressHovered() {
  // A button that refuses the press is treated like empty space, so clicking a disabled button in
  // the message window advances the text.
  if (hovered_ >= 0 && g_userInterface.PressButton(hovered_)) {
    SystemButton(hovered_);
  } else if (mode_ != kPlayModeQuitDialog && mode_ != kPlayModeTitleDialog) {
    Advance();
  }
  g_inputControl.ClearCode();
}

// Serves the message window, the choice screen and the dialogs alike, which is why the yes and no
// buttons of the message box are handled here too.
void MOStagePlay::SystemButton(int32_t button) {
  switch (button) {
    case kButtonSave: ChangeScreen(kStateSave); break;
    case kButtonLoad: ChangeScreen(kStateLoad); break;
    case kButtonConfig: ChangeScreen(kStateConfig); break;
    case kButtonSound: ChangeScreen(kStateSound); break;
    case kButtonSkip: StartSkip(); break;
    case kButtonAuto: StartAuto(); break;
    case kButtonVoice: ReplayCurrentVoice(); break;
    case kButtonBacklog: OpenBacklog(); break;
    case kButtonTitle: AskTitle(); break;
    case kButtonHide: ToggleWindow(); break;
    case kButtonQuit: AskQuit(); break;
    case MOSystemMessageBox::kYesButton: DialogYes(); break;
    case MOSystemMessageBox::kNoButton: DialogNo(); break;
    default: break;
  }
}

void MOStagePlay::HoverFromCursor() {
  // Focus and hover are set together, so a following Enter acts on the same control as a click
  // would.
  hovered_ = focused_ = g_inputControl.HitTest(g_sysMain.GetWindow());
  g_userInterface.UpdateButtons(hovered_);
}

void MOStagePlay::ChoiceKeys(int32_t code) {
  switch (code) {
    case kInputLeftClick:
      // A click tests the cursor again, because the arrow keys may have moved hovered_ to another
      // choice. Enter skips this and takes hovered_ as it stands.
      hovered_ = g_inputControl.HitTest(g_sysMain.GetWindow());
      [[fallthrough]];
    case kKeyEnter:
      // The id must pass both limits, the fixed five and the number shown. With 3 choices visible,
      // offsets 0 to 2 are accepted and 3 is not.
      if (hovered_ >= MOSysSelect::kFirstChoiceButton && hovered_ <= kLastSelectableChoice &&
          hovered_ < MOSysSelect::kFirstChoiceButton + g_sysSelect.VisibleCount()) {
        SelectChoice(hovered_);
      } else if ((hovered_ >= kButtonSave && hovered_ <= kButtonSound) || hovered_ == kButtonTitle ||
                 hovered_ == kButtonQuit) {
        // While a choice is open only save, load, config, sound, title and quit work from the
        // window. Skip, auto, voice, backlog and hide are ignored, as they belong to a message
        // wait.
        if (g_userInterface.PressButton(hovered_)) SystemButton(hovered_);
        g_inputControl.ClearCode();
      }
      return;
    case kKeyUp: MoveChoiceFocus(-1); return;
    case kKeyDown: MoveChoiceFocus(1); return;
    case kKeyEscape: AskQuit(); return;
    case kKeyQ: AskTitle(); return;
    case kKeyC: ChangeScreen(kStateConfig); return;
    case kKeyL: ChangeScreen(kStateLoad); return;
    case kKeyS: ChangeScreen(kStateSave); return;
    case kKeyV: ChangeScreen(kStateSound); return;
    case kKeyF: FullScreen(); return;
    case kKeyW: WindowMode(); return;
    // Opens the scrolling page directly, without asking the backlog style. The choice sub-state
    // stays set meanwhile.
    case kInputWheelUp: OpenScrollingBacklog(); return;
    case kInputWheelDown: g_inputControl.ClearCode(); return;
    default: return;
  }
}

// Up from the first choice (or from nothing) goes to the last; down from the last to the
// first.
void MOStagePlay::MoveChoiceFocus(int32_t step) {
  const int32_t count = g_sysSelect.VisibleCount();
  // With no choices the last id would lie below the first, so nothing is focused.
  if (count <= 0) return;
  const int32_t first = MOSysSelect::kFirstChoiceButton, last = first + count - 1;
  // A focus on a system button, or none, is not on a choice. With three choices, up from there
  // gives first + 2 and down gives first. Only the sign of step matters.
  bool onChoice = focused_ >= first && focused_ <= last;
  if (step < 0) {
    focused_ = !onChoice || focused_ == first ? last : focused_ - 1;
  } else {
    focused_ = !onChoice || focused_ == last ? first : focused_ + 1;
  }
  // Enter reads hovered_, so it has to follow the focus for the keyboard choice to be the one
  // taken.
  hovered_ = focused_;
  g_userInterface.UpdateButtons(hovered_);
}

void MOStagePlay::SelectChoice(int32_t button) {
  const SettingsRecord& settings = g_sysConfig.Record();
  // Skipping resumes only if it led to this choice and the setting allows it. The indicator has to
  // be started again because the choice request took it off.
  if (settings.SkipAfterChoice() && subState_ == kSubStateChoiceAfterSkip) {
    Request(kPlayRequestSkip);
    StartIndicator("SkipAnime");
  } else {
    subState_ = kSubStateRun;
  }
  // The shown position k is the k-th offered choice of the list.
  const int32_t position = button - MOSysSelect::kFirstChoiceButton;
  const LiveRecord& live = g_sysSave.Live();
  int32_t index = -1;
  // Offered choices are counted until the shown position is reached. With offered flags 1, 0, 1, 1
  // and position 1, item 0 is counted as 0, item 1 is passed over and item 2 matches, so index
  // becomes 2. The second limit keeps the loop inside the record's items.
  for (int32_t i = 0, seen = 0; i < g_sysSelect.TotalCount() && i < LiveRecord::kChoiceItems; ++i) {
    if (live.ChoiceOffered(i) != 1) continue;
    if (seen++ == position) {
      index = i;
      break;
    }
  }
  g_sysSelect.MarkChosen(position);
  // "選択：" and the choice text.
  g_sysMessage.AddBacklogEntry(std::nullopt, std::nullopt, "\x91\x49\x91\xf0\x81\x46" + g_sysSelect.ChoiceText(position));
  // The case number starts at 1, so index 2 seeks case 3. If no offered item matched, index is
  // still -1 and no seek is made.
  if (index >= 0 && services_.seekCase) services_.seekCase(index + 1);
  // The counts are reset only after the choice has been marked and its text copied to the backlog,
  // and before the message is redrawn.
  g_sysSelect.SetCounts(-1, -1);
  g_sysMessage.RedrawMessage();
  g_fontControl.ClearTextGroup(MOSysMessage::kChoiceTextGroup);
  hovered_ = focused_ = -1;
  g_inputControl.ClearCode();
}

void MOStagePlay::DialogKeys(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case kKeyEnter: PressHovered(); return;
    case kInputRightClick:
    case kKeyEscape: DialogNo(); return;
    case kKeyLeft:
    case kKeyRight:
      // Left and right do the same with two buttons. With neither focused, the first arrow press
      // goes to yes.
      focused_ = focused_ == MOSystemMessageBox::kYesButton ? MOSystemMessageBox::kNoButton
                                                            : MOSystemMessageBox::kYesButton;
      // PressHovered and the message box value set in Step both read hovered_, so the keyboard
      // focus is copied to it.
      hovered_ = focused_;
      g_userInterface.UpdateButtons(hovered_);
      return;
    case kKeyF: FullScreen(); return;
    case kKeyW: WindowMode(); return;
    default: HoverFromCursor(); return;
  }
}

// Any press while a movie plays ends the wait for it.
void MOStagePlay::MovieInput() {
  // Without a moviePlaying service the movie counts as over, so the wait cannot hang.
  bool playing = services_.moviePlaying && services_.moviePlaying();
  if (!playing || g_inputControl.HasCode()) {
    subState_ = kSubStateRun;
    // The live record drops the movie's name together with the wait, as the same step in
    // StepSubState does.
    g_sysSave.Live().SetMovieName("");
  }
  g_inputControl.ClearCode();
}

void MOStagePlay::OnMouseMove() {
  if (mode_ == kPlayModeLeaving) return;
  platform::HWND window = g_sysMain.GetWindow();
  if (!g_inputControl.CursorMoved(window)) return;
  // During a drag the scroll bar stays the hovered control even when the cursor slips off it; a
  // new hit test would break the drag.
  if (drag_ == 0) hovered_ = focused_ = g_inputControl.HitTest(window);
  g_userInterface.UpdateButtons(hovered_);
}

void MOStagePlay::OnInputRelease() {
  // Does nothing unless a scroll bar drag was under way, so Create and Step can call it at any
  // time to end a leftover one.
  if (drag_ == 0) return;
  drag_ = 0;
  hovered_ = focused_ = -1;
  g_inputControl.ClearCode();
  g_userInterface.UpdateButtons(-1);
}
