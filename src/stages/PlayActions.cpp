// What the play screen's keys and buttons do: advancing, hiding the window, skip and auto
// reading, the other screens, the quit and return-to-title confirmations.
#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "graphics/MO2DLayerControl.h"
#include "graphics/MOSysAnime.h"
#include "graphics/MOUserInterface.h"
#include "shell/FinishStage.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MOStagePlay.h"
#include "text/MOSysMessage.h"
#include "text/MOSysSelect.h"

namespace {
// A second text layer group the reader's press completes (the glyph layers of a text drawn
// beside the message).
constexpr int32_t kSecondTextGroup = 52;
// These numbers tell AskConfirm which question to put. The title question has two forms, and
// AskTitle takes number 1 instead of 0 while a memory or ending is replayed.
constexpr int32_t kQuitQuestion = 2, kTitleQuestion = 0, kReplayTitleQuestion = 1;
constexpr float kIndicatorX = 105, kIndicatorY = 654;
constexpr int32_t kIndicatorWidth = 126, kIndicatorHeight = 36;
}  // namespace

// The first press completes a text still appearing; the next one moves on.
void MOStagePlay::Advance() {
  // With the window hidden nothing advances, since the reader would miss a message that is not on
  // screen.
  if (!g_sysMessage.IsWindowShown()) return;
  bool textBusy = g_layerControl.IsGroupBusy(MOSysMessage::kMessageTextGroup);
  bool secondBusy = g_layerControl.IsGroupBusy(kSecondTextGroup);
  if (textBusy) {
    g_layerControl.FinishGroupFades(MOSysMessage::kMessageTextGroup);
    // The cursor text is completed together with the message, so no part of the line goes on
    // fading alone.
    g_layerControl.FinishGroupFades(MOSysMessage::kCursorTextGroup);
  }
  if (secondBusy) g_layerControl.FinishGroupFades(kSecondTextGroup);
  // Both flags were read before the fades were finished. The press that completes a text therefore
  // cannot also pass it; only a press that finds both groups idle gets here.
  if (!textBusy && !secondBusy) {
    g_sysAnime.StopAnime(kClickAnimeSlot);
    g_sysAnime.ClearRequest();
    // The script is not called here. The next Step finds this sub-state and runs it.
    subState_ = kSubStateRun;
    g_sysMessage.ClearMessageText();
    if (g_sysConfig.Record().VoiceContinues() == 0) StopVoice();
  }
  g_inputControl.ClearCode();
}

void MOStagePlay::ToggleWindow() {
  if (g_sysMessage.IsWindowShown()) {
    HideWindow();
    return;
  }
  // Both backlog modes are refused because the scrolling backlog hides the window itself, and
  // showing it here would put the message over the page. The opening mode counts too: for that one
  // step OnInput still sends keys to the message handlers.
  if (mode_ == kPlayModeBacklogOpening || mode_ == kPlayModeBacklog) return;
  g_sysMessage.SetWindowShown(true);
  g_layerControl.SetGroupVisible(MOSysMessage::kMessageTextGroup, true);
  g_layerControl.SetGroupVisible(MOSysMessage::kChoiceTextGroup, true);
  // Hiding dropped the text: the message comes back as the reader left it.
  g_sysMessage.RedrawMessage();
}

// Regions and buttons go along with the text, so nothing invisible can be hovered or pressed. The
// texts are really cleared, which is why ToggleWindow has to redraw the message and not just make
// the groups visible.
void MOStagePlay::HideWindow() {
  g_sysMessage.SetWindowShown(false);
  g_layerControl.SetGroupVisible(MOSysMessage::kMessageTextGroup, false);
  g_layerControl.SetGroupVisible(MOSysMessage::kChoiceTextGroup, false);
  g_sysMessage.ClearWindowTexts();
  g_inputControl.ClearRegions();
  g_userInterface.FreeAllButtons();
  g_sysAnime.ClearRequest();
  g_sysAnime.StopAnime(kClickAnimeSlot);
}

// Skipping is set directly and not through Request. From the next step on, StepSubState clears the
// text and runs the script once per step until a request or an input ends it.
void MOStagePlay::StartSkip() {
  if (!g_sysMessage.IsWindowShown()) return;
  subState_ = kSubStateSkip;
  g_inputControl.ClearCode();
  g_sysAnime.StopAnime(kClickAnimeSlot);
  StopVoice();
  if (services_.stopSystemSound) services_.stopSystemSound();
  g_sysAnime.ClearRequest();
  StartIndicator("SkipAnime");
}

void MOStagePlay::StartAuto() {
  if (!g_sysMessage.IsWindowShown()) return;
  subState_ = kSubStateAuto;
  // Arms the deadline from now, so a message that is already complete gets the full waiting time
  // before AutoStep moves on.
  StartAutoTimer();
  // The code must go before the next step: AutoStep takes a pending code as the reader's wish to
  // stop, and the key that started auto reading would end it.
  g_inputControl.ClearCode();
  g_sysAnime.StopAnime(kClickAnimeSlot);
  g_sysAnime.ClearRequest();
  StartIndicator("AutoAnime");
}

// Skip and auto share one slot and one place, so EndSkipOrAutoIndicator can take off either
// without knowing which is running.
void MOStagePlay::StartIndicator(const char* name) {
  g_sysAnime.StartAnime(name, kIndicatorX, kIndicatorY, kIndicatorWidth, kIndicatorHeight, kIndicatorAnimeSlot,
                        false, 1.0);
}

bool MOStagePlay::Replaying() const {
  const LiveRecord& live = g_sysSave.Live();
  return live.MemoryReplay() > 0 || live.EndingReplay() > 0;
}

// Save and load have no place in a replayed memory or ending; config and sound always go.
void MOStagePlay::ChangeScreen(int32_t next) {
  bool saveOrLoad = next == kStateSave || next == kStateLoad;
  if (saveOrLoad && Replaying()) return;
  g_sysMain.RequestStateChange(next, kStatePlay, false);
  // From here OnInput and OnMouseMove return at once and Step runs no script, so nothing can
  // change the play state while the screen change is pending.
  mode_ = kPlayModeLeaving;
  hovered_ = focused_ = -1;
  g_sysAnime.StopAnime(kClickAnimeSlot);
  g_sysAnime.ClearRequest();
  g_userInterface.DisableAllButtons();
  if (saveOrLoad) {
    g_inputControl.ClearCode();
    g_inputControl.ResetCursor();
  }
}

// While the window is hidden the quit and title keys only bring it back.
void MOStagePlay::AskQuit() {
  if (!g_sysMessage.IsWindowShown()) {
    ToggleWindow();
    return;
  }
  // A false result from AskConfirm is taken as a yes, and the action follows without a dialog.
  // AskTitle works the same way.
  if (!AskConfirm(*this, kQuitQuestion, kPlayModeQuitDialog)) DialogYes();
}

void MOStagePlay::AskTitle() {
  if (!g_sysMessage.IsWindowShown()) {
    ToggleWindow();
    return;
  }
  if (!AskConfirm(*this, Replaying() ? kReplayTitleQuestion : kTitleQuestion, kPlayModeTitleDialog)) DialogYes();
}

// One handler answers both questions, and mode_ tells which was asked, so it has to be read before
// it becomes kPlayModeLeaving.
void MOStagePlay::DialogYes() {
  g_systemMessageBox.HideMessageBox();
  if (mode_ == kPlayModeQuitDialog) {
    mode_ = kPlayModeLeaving;
    FinishStage(*this);
    g_sysMain.RequestStateChange(kStateQuit, kStatePlay, true);
    return;
  }
  const LiveRecord& live = g_sysSave.Live();
  // A replayed memory is tested before a replayed ending, and each goes back to its own screen.
  // With MemoryReplay 0 and EndingReplay 3 the next state is kStateEndingReplay; with both 0 it is
  // the title.
  int32_t next = live.MemoryReplay() > 0 ? kStateVideoReplay : live.EndingReplay() > 0 ? kStateEndingReplay : kStateTitle;
  g_sysMain.RequestStateChange(next, kStatePlay, false);
  mode_ = kPlayModeLeaving;
  subState_ = kSubStateRun;
  g_userInterface.DisableAllButtons();
  hovered_ = -1;
}

void MOStagePlay::DialogNo() {
  g_systemMessageBox.HideMessageBox();
  // The restart mode makes the next Step call Close, show the window and go on with the sub-state.
  // subState_ is not touched here, so a message wait or a choice is there again after a no.
  mode_ = kPlayModeRestart;
  g_sysMessage.RedrawMessage();
  FinishStage(*this);
}

void MOStagePlay::ReplayCurrentVoice() { g_sysMessage.ReplayVoice(0); }

void MOStagePlay::FullScreen() { g_sysMain.SetFullScreen(false); }

void MOStagePlay::WindowMode() { g_sysMain.SetWindowed(false); }

// Redraws what belongs to the current mode. The scrolling backlog returns early because its
// message window is hidden; an open dialog gets its buttons placed last, after the message has
// been redrawn.
void MOStagePlay::OnDisplayModeChanged() {
  if (mode_ == kPlayModeBacklog) {
    g_inputControl.ClearRegions();
    g_userInterface.FreeAllButtons();
    g_sysMessage.OpenBacklogView();
    g_sysMessage.DrawBacklogView();
    return;
  }
  if (g_sysMessage.IsWindowShown()) g_sysMessage.RedrawMessage();
  if (mode_ == kPlayModeQuitDialog || mode_ == kPlayModeTitleDialog) g_systemMessageBox.PlaceButtons();
}
