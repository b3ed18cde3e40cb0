// The backlog from the play screen: the scrolling page (mode 14) and the paged view in the
// message window's place (mode 16), their keys, and closing back to the message.
#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOUserInterface.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "stages/MOStagePlay.h"
#include "text/MOSysMessage.h"

namespace {
enum : int32_t { kKeyEnter = 13, kKeyEscape = 27, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40, kKeyF = 70, kKeyW = 87 };
// Layer groups the backlog takes over: the text groups 0 to 4 and the click cursor's 7.
constexpr int32_t kFreedGroups[] = {0, 1, 2, 3, 4, 7};
// In the scrolling backlog the button ids from 0 up to this one are the entries themselves, so an
// id can be passed to ReplayVoice as it is.
constexpr int32_t kLastVoiceButton = MOSysMessage::kBacklogEntries - 1;
}  // namespace

// The setting picks the view: 0 opens the scrolling page, any other value the paged view.
// ChoiceKeys goes round this and opens the scrolling page whatever the setting.
void MOStagePlay::OpenBacklog() {
  if (g_sysConfig.Record().BacklogStyle() != 0) {
    OpenPagedBacklog();
  } else {
    OpenScrollingBacklog();
  }
}

void MOStagePlay::OpenScrollingBacklog() {
  // A hidden window or a backlog that is already open makes this a no-op, so repeated wheel steps
  // cannot build the page twice.
  if (!g_sysMessage.IsWindowShown() || mode_ == kPlayModeBacklogOpening || mode_ == kPlayModeBacklog) return;
  if (!g_sysMessage.HasBacklog()) return;
  g_sysAnime.StopAnime(kClickAnimeSlot);
  g_sysAnime.ClearRequest();
  // The window counts as hidden while the page is open, which also keeps Advance, StartSkip and
  // StartAuto from acting. CloseBacklog sets it back.
  g_sysMessage.SetWindowShown(false);
  for (int32_t group : kFreedGroups) g_layerControl.FreeGroup(group);
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  g_sysMessage.BuildBacklogBackground();
  g_sysMessage.OpenBacklogView();
  g_sysMessage.DrawBacklogView();
  // This mode lasts until the next Step, which turns it into kPlayModeBacklog; only then does
  // OnInput send keys to ScrollingBacklogKeys. subState_ is left alone, so closing returns to the
  // wait or choice that was interrupted.
  mode_ = kPlayModeBacklogOpening;
  g_inputControl.ClearCode();
  g_layerControl.FreeGroup(MOSysMessage::kChoiceTextGroup);
}

// Unlike the scrolling page, this view keeps the window shown and draws one entry where the
// message text stood. It needs no opening step: its keys work from the next input.
void MOStagePlay::OpenPagedBacklog() {
  if (!g_sysMessage.IsWindowShown()) return;
  g_sysAnime.StopAnime(kClickAnimeSlot);
  g_sysAnime.ClearRequest();
  for (int32_t group : kFreedGroups) g_layerControl.FreeGroup(group);
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  backlogPage_ = 0;
  // Counted once on opening. PagedBacklogKeys uses it as the upper limit for the page number.
  backlogPages_ = g_sysMessage.CountEntries();
  mode_ = kPlayModePagedBacklog;
  g_sysMessage.ShowBacklogEntry(backlogPage_, MOSysMessage::kTextX, MOSysMessage::kTextY);
}

// Back to the message window with the message as the reader left it.
void MOStagePlay::CloseBacklog() {
  g_sysMessage.CloseBacklogView();
  // The refresh mode makes the next Step return to running and call OnMouseMove, so the hover can
  // be found again among the message window's controls.
  mode_ = kPlayModeRefresh;
  g_sysMessage.SetWindowShown(true);
  g_sysMessage.RedrawMessage();
  g_inputControl.ClearCode();
}

// Cases that break reach the ClearCode at the end, while those that return skip it. CloseBacklog
// clears the code itself.
void MOStagePlay::ScrollingBacklogKeys(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case kKeyEnter:
      // A press beside the controls or on a button that refuses it does nothing except use up the
      // input code.
      if (hovered_ < 0 || !g_userInterface.PressButton(hovered_)) break;
      if (hovered_ <= kLastVoiceButton) {
        g_sysMessage.ReplayVoice(hovered_);
      } else if (hovered_ == MOSysMessage::kScrollUpButton) {
        // The thumb's position is what decides the page, so it moves first and the view is drawn
        // from it afterwards. Keys, wheel and arrow buttons all go this way.
        g_userInterface.ScrollUp(MOSysMessage::kScrollBarButton);
        g_sysMessage.DrawBacklogView();
      } else if (hovered_ == MOSysMessage::kScrollDownButton) {
        g_userInterface.ScrollDown(MOSysMessage::kScrollBarButton);
        g_sysMessage.DrawBacklogView();
      } else if (hovered_ == MOSysMessage::kCloseBacklogButton) {
        CloseBacklog();
        return;
      }
      break;
    case kInputRightClick:
    case kKeyEscape:
    case kKeyRight: CloseBacklog(); return;
    case kKeyUp:
    case kInputWheelUp:
      g_userInterface.ScrollUp(MOSysMessage::kScrollBarButton);
      g_sysMessage.DrawBacklogView();
      break;
    case kKeyDown:
    case kInputWheelDown:
      g_userInterface.ScrollDown(MOSysMessage::kScrollBarButton);
      g_sysMessage.DrawBacklogView();
      break;
    case kKeyF: FullScreen(); return;
    case kKeyW: WindowMode(); return;
    default: HoverFromCursor(); return;
  }
  g_inputControl.ClearCode();
}

void MOStagePlay::PagedBacklogKeys(int32_t code) {
  switch (code) {
    case kKeyUp:
    case kInputWheelUp:
      // Page 0 is where the view opens, and up counts away from it. With backlogPages_ 3 the pages
      // are 0 to 2: from 1 it goes to 2, and a further step stays at 2 and draws it again.
      if (backlogPage_ + 1 < backlogPages_) ++backlogPage_;
      g_sysMessage.ShowBacklogEntry(backlogPage_, MOSysMessage::kTextX, MOSysMessage::kTextY);
      break;
    case kInputWheelDown:
      // Stops at page 0; going down further does not close the view.
      if (backlogPage_ > 0) --backlogPage_;
      g_sysMessage.ShowBacklogEntry(backlogPage_, MOSysMessage::kTextX, MOSysMessage::kTextY);
      break;
    case kInputRightClick:
    case kKeyEscape:
    case kKeyRight: CloseBacklog(); return;
    case kKeyF: FullScreen(); return;
    case kKeyW: WindowMode(); return;
    default: return;
  }
  g_inputControl.ClearCode();
}

// The scroll thumb follows the cursor and the page follows the thumb.
void MOStagePlay::DragBacklog() {
  g_userInterface.UpdateButtons(MOSysMessage::kScrollBarButton);
  g_sysMessage.DrawBacklogView();
}
