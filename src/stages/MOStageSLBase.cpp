/*
 * Runs both the save and the load screen, with isSave_ and the page count making the differences.
 * Step builds the screen and then keeps the hover display current, while input goes through
 * OnInput to Press, which turns a control id into a page, a slot or an action. Actions that need a
 * yes go through Ask; CarryOut picks the action from mode_ and the slot comes from pendingSlot_,
 * so both must stay untouched while the question is open. Deletions reach the save file before the
 * settings that refer to the slots are changed.
 */
#include "stages/MOStageSLBase.h"

#include "graphics/MO2DLayerControl.h"
#include "graphics/MOGraSystem.h"
#include "graphics/MOTextureControl.h"
#include "graphics/MOUserInterface.h"
#include "graphics/PictureFile.h"
#include "platform/host.h"
#include "platform/window.h"
#include "shell/FinishStage.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSysSave.h"
#include "shell/MOSystemMessageBox.h"
#include "stages/MenuControls.h"
#include "stages/ScreenEntry.h"

// Static, so the save and load screens share one page number; Build sets it again on entry.
int32_t MOStageSLBase::currentPage_ = 0;

namespace {

constexpr int32_t kYes = MOSystemMessageBox::kYesButton, kNo = MOSystemMessageBox::kNoButton;
constexpr int32_t kSaveBannerLayer = 2304;
constexpr const char kSystemCaption[] = "SYSTEM";
// "Could not save".
constexpr const char kSaveFailedText[] = "\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd";

bool IsRow(int32_t id) { return id >= MOStageSLBase::kFirstRow && id < MOStageSLBase::kFirstRow + MOStageSLBase::kRows; }
bool IsDelete(int32_t id) {
  return id >= MOStageSLBase::kFirstDelete && id < MOStageSLBase::kFirstDelete + MOStageSLBase::kRows;
}

}  // namespace

// The default thumbnail loader asks for the game folder on each call, not here, so the screen can
// be constructed before the folder is known.
MOStageSLBase::MOStageSLBase(bool isSave, const char* background, const char* buttons)
    : isSave_(isSave),
      background_(background),
      buttons_(buttons),
      thumbnails_([](int32_t slot, platform::DecodedPicture* picture) {
        return LoadPictureFile(g_textureControl.GameFolder(), SlotThumbnailName(slot), picture);
      }) {}

bool MOStageSLBase::Step() {
  switch (mode_) {
    case kModeBuild:
      Build();
      UpdateHoverDisplay();
      break;
    case kModeActive: UpdateHoverDisplay(); break;
    case kModeDeleteAllDialog:
    case kModeOverwriteDialog:
    case kModeDeleteDialog:
    case kModeTitleDialog: g_systemMessageBox.SetBoxValue(hovered_); break;
    // Lets one Step go by before the save, so that a frame can come between the request and the
    // write.
    case kModeSaveFirstFrame: mode_ = kModeSaveSecondFrame; break;
    case kModeSaveSecondFrame:
      SaveToSlot(pendingSlot_);
      pendingSlot_ = -1;
      mode_ = kModeActive;
      OnMouseMove();
      DrawPage();
      shownHover_ = -1;
      break;
    default: break;
  }
  return false;
}

// The page opens on the last slot saved from the save screen.
void MOStageSLBase::Build() {
  // A last slot of -1, or one beyond this screen's pages, opens page 0. The page has to be settled
  // before Close, because AddTab reads it to decide which tab is on.
  int32_t last = g_sysConfig.Record().LastSaveSlot();
  currentPage_ = last >= 0 && last / kRows < PageCount() ? last / kRows : 0;
  // Cleared before Close and not after it: Close ends in OnMouseMove, which may already find a
  // control under the cursor.
  hovered_ = focused_ = previousFocus_ = -1;
  shownHover_ = -1;
  pendingSlot_ = -1;
  Close();
  mode_ = kModeActive;
  ShowFromBlack(kScreenBackgroundLayer, background_.c_str());
  DrawPage();
}

// Tabs are 64 wide at a pitch of 79 on the screen and 66 in the sheet: page 2 stands at x 373 +
// 158 = 531 and is cut from x 2 + 132 = 134. All tabs share radio group 0.
void MOStageSLBase::AddTab(int32_t page) {
  ButtonParams tab = SheetButton(kFirstTab + page, static_cast<float>(373 + 79 * page), 71, 64, 64, 2 + 66 * page, 2,
                                 buttons_);
  tab.toggle = page == currentPage_ ? kToggleOn : kToggleOff;
  tab.radioGroup = 0;
  g_userInterface.AddButton(tab);
}

void MOStageSLBase::Close() {
  g_inputControl.ClearRegions();
  g_inputControl.ResetCursor();
  g_userInterface.FreeAllButtons();
  if (OffersOtherScreen()) g_userInterface.AddButton(SheetButton(kOtherScreen, 939, 670, 280, 40, 2, 200, buttons_));
  if (OffersTitle()) g_userInterface.AddButton(SheetButton(kTitle, 500, 670, 280, 40, 2, 284, buttons_));
  for (int32_t row = 0; row < kRows; ++row)
    g_userInterface.AddButton(
        SheetButton(kFirstRow + row, 36, static_cast<float>(70 + 58 * row), 329, 58, 2, 368, buttons_));
  // One loop adds the tabs and the delete buttons, so a row numbered PageCount() or higher would
  // get no delete button. Each delete button lies inside its row: row 3 starts at y 70 + 174 = 244
  // and its button at 102 + 174 = 276.
  for (int32_t i = 0; i < PageCount(); ++i) {
    AddTab(i);
    if (i < kRows)
      g_userInterface.AddButton(
          SheetButton(kFirstDelete + i, 120, static_cast<float>(102 + 58 * i), 57, 16, 2, 579, buttons_));
  }
  g_userInterface.UpdateButtons(-1);
  g_userInterface.AddButton(SheetButton(kBack, 61, 670, 280, 40, 566, 200, buttons_));
  g_userInterface.AddButton(SheetButton(kDeleteAll, 939, 5, 280, 40, 284, 200, buttons_));
  // While a question is open only its answers react.
  if (mode_ >= kModeDeleteAllDialog && mode_ <= kModeTitleDialog) g_userInterface.DisableAllButtons();
  OnMouseMove();
}

void MOStageSLBase::OnInput(int32_t code) {
  if (Leaving() || !AcceptCode(code)) return;
  if (QuestionOpen())
    OnQuestionInput(code, true);
  else
    OnActiveInput(code);
}

void MOStageSLBase::OnActiveInput(int32_t code) {
  switch (code) {
    case kInputLeftClick:
    case platform::VK_RETURN: Press(hovered_); break;
    case kInputRightClick:
    case platform::VK_ESCAPE: Back(); break;
    case kInputWheelUp: TurnPage(-1); break;
    case kInputWheelDown: TurnPage(1); break;
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
    case platform::VK_UP:
    case platform::VK_DOWN: Focus(FocusTarget(code)); break;
    // L acts only on the save screen and S only on the load screen. Both go through Press, so the
    // button itself still has to accept the press.
    case 'L':
      if (isSave_) Press(kOtherScreen);
      break;
    case 'S':
      if (!isSave_) Press(kOtherScreen);
      break;
    default:
      if (!SwitchScreenMode(code, true)) HoverFromCursor();
      break;
  }
}

// The wheel turns the pages round: before the first comes the last.
void MOStageSLBase::TurnPage(int32_t step) {
  // Adding PageCount() keeps the sum from going negative: with 10 pages, a step of -1 from page 0
  // gives (0 - 1 + 10) % 10 = 9. There must be at least one page.
  currentPage_ = (currentPage_ + step + PageCount()) % PageCount();
  g_userInterface.PressButton(kFirstTab + currentPage_);
  DrawPage();
  g_userInterface.UpdateButtons(-1);
  g_inputControl.ClearCode();
  previousFocus_ = -1;
  shownHover_ = -1;
  UpdateHoverDisplay();
}

// The arrows walk the tabs, the rows and the screen's buttons.
int32_t MOStageSLBase::FocusTarget(int32_t code) const {
  // lastTab is a page number used as a control id, which fits only while kFirstTab is 0.
  const int32_t f = focused_, lastTab = PageCount() - 1, lastRow = kFirstRow + kRows - 1;
  const bool tab = f >= kFirstTab && f <= lastTab, row = IsRow(f);
  const int32_t besideBack = OffersOtherScreen() ? kOtherScreen : kBack;
  // Down runs in a ring: a tab leads to Back, Back to Delete all, that to the first row, then row
  // by row to the last and to Back again. With nothing focused (-1), left and right start at the
  // first tab, up at Back and down at the current page's tab.
  switch (code) {
    case platform::VK_LEFT:
      if (tab) return f == kFirstTab ? kFirstRow : f - 1;
      if (row) return lastTab;
      if (f == kDeleteAll) return isSave_ ? kFirstTab : kDeleteAll;
      if (f == kOtherScreen) return kTitle;
      if (f == kBack) return besideBack;
      if (f == kTitle) return kBack;
      return kFirstTab;
    case platform::VK_RIGHT:
      if (tab) return f == lastTab ? kFirstRow : f + 1;
      if (row) return kFirstTab;
      if (f == kDeleteAll) return kDeleteAll;
      if (f == kOtherScreen) return kBack;
      if (f == kBack) return OffersTitle() ? kTitle : kBack;
      if (f == kTitle) return besideBack;
      return kFirstTab;
    case platform::VK_UP:
      if (tab || f == kFirstRow) return kDeleteAll;
      if (row) return f - 1;
      if (f == kDeleteAll) return besideBack;
      if (f == kOtherScreen || f == kBack || f == kTitle) return lastRow;
      return kBack;
    default:  // down
      if (tab || f == lastRow) return kBack;
      if (row) return f + 1;
      if (f == kDeleteAll) return kFirstRow;
      if (f == kOtherScreen || f == kBack) return kDeleteAll;
      if (f == kTitle) return isSave_ ? kDeleteAll : kFirstTab + currentPage_;
      return kFirstTab + currentPage_;
  }
}

void MOStageSLBase::Press(int32_t id) {
  if (!g_userInterface.PressButton(id)) return;
  // Delete buttons and rows keep their highlight, and so does Yes. The test treats the first two
  // as one id range, so the delete ids must stay below the row ids with no other control between
  // them.
  if ((id < kFirstDelete || id > kFirstRow + kRows - 1) && id != kYes) g_userInterface.UpdateButtons(-1);
  if (id >= kFirstTab && id < kFirstTab + PageCount()) {
    if (id - kFirstTab != currentPage_) ShowPage(id - kFirstTab);
    return;
  }
  if (IsRow(id)) {
    // Slots are numbered through the pages: row 2 of page 3 is slot 3 * kRows + 2.
    PressSlot(currentPage_ * kRows + id - kFirstRow);
    return;
  }
  if (IsDelete(id)) {
    int32_t slot = currentPage_ * kRows + id - kFirstDelete;
    if (!SlotUsed(slot)) return;
    // Set before Ask, which may carry out the deletion at once.
    pendingSlot_ = slot;
    Ask(kDeleteQuestion, kModeDeleteDialog);
    return;
  }
  switch (id) {
    case kDeleteAll: Ask(kDeleteAllQuestion, kModeDeleteAllDialog); break;
    case kOtherScreen:
      g_sysMain.RequestStateChange(isSave_ ? kStateLoad : kStateSave, OtherScreenCode(), false);
      mode_ = kModeLeaving;
      g_inputControl.ResetCursor();
      g_inputControl.ClearCode();
      break;
    case kBack: Back(); break;
    case kTitle: Ask(kTitleQuestion, kModeTitleDialog); break;
    case kYes:
      // Only the box goes here; mode_ still names the question, and CarryOut needs it to know what
      // was answered.
      g_systemMessageBox.HideMessageBox();
      CarryOut();
      break;
    case kNo: CloseQuestion(kModeActive); break;
    default: break;
  }
}

void MOStageSLBase::ShowPage(int32_t page) {
  currentPage_ = page;
  DrawPage();
  shownHover_ = -1;
}

// With confirmations off the action is carried out at once.
void MOStageSLBase::Ask(int32_t question, int32_t mode) {
  hovered_ = focused_ = -1;
  // CarryOut switches on mode_, so AskConfirm has to leave the screen in the given mode even when
  // it returns false.
  if (!AskConfirm(*this, question, mode)) CarryOut();
}

void MOStageSLBase::CarryOut() {
  switch (mode_) {
    case kModeDeleteAllDialog:
      DeleteAll();
      mode_ = kModeActive;
      FinishStage(*this);
      break;
    case kModeOverwriteDialog:
      PutPageLayer(kSaveBannerLayer, background_, 371, 378, 490, 50, 2, 770);
      // Goes straight to the second save frame: the next Step writes pendingSlot_, which must
      // still hold the slot to overwrite.
      mode_ = kModeSaveSecondFrame;
      FinishStage(*this);
      break;
    case kModeDeleteDialog:
      DeleteOne();
      mode_ = kModeActive;
      FinishStage(*this);
      break;
    case kModeTitleDialog: LeaveForTitle(); break;
    default: break;
  }
}

// Each screen clears the slots its pages show: the save screen slots 0 to 99, the load
// screen the automatic saves too, whose ring then starts again.
void MOStageSLBase::DeleteAll() {
  int32_t end = PageCount() * kRows;
  for (int32_t slot = 0; slot < end; ++slot) g_sysSave.ClearSlot(slot);
  // After a failed write the settings stay as they are, since the slots they refer to are still in
  // the file.
  if (!WriteSlots()) return;
  SettingsRecord& settings = g_sysConfig.Record();
  settings.SetLastSaveSlot(-1);
  // True only when the pages reach the automatic saves; otherwise their last slot and ring
  // position are left alone.
  if (end > kFirstAutoSlot) {
    settings.SetLastAutoSaveSlot(-1);
    settings.SetAutoSaveRing(0);
  }
  // Settings that cannot be written keep their old file; the screens go on with these.
  (void)g_sysConfig.SaveSystemData();
  DrawPage();
}

// Deleting the slot with the badge takes the badge along.
void MOStageSLBase::DeleteOne() {
  int32_t slot = pendingSlot_;
  // Reset before the write, so the early return on failure leaves no slot pending.
  pendingSlot_ = -1;
  g_sysSave.ClearSlot(slot);
  if (!WriteSlots()) return;
  SettingsRecord& settings = g_sysConfig.Record();
  if (settings.LastSaveSlot() == slot) settings.SetLastSaveSlot(-1);
  // The ring position is not touched here, unlike in DeleteAll.
  if (settings.LastAutoSaveSlot() == slot) settings.SetLastAutoSaveSlot(-1);
  (void)g_sysConfig.SaveSystemData();
  DrawPage();
}

// A save file that cannot be written keeps every slot, and so do the screens: the slots
// are read back from it and the player is told.
bool MOStageSLBase::WriteSlots() {
  if (g_sysSave.WriteSaveData()) return true;
  (void)g_sysSave.LoadSaveData();
  TellSaveFailed();
  DrawPage();
  return false;
}

void MOStageSLBase::TellSaveFailed() { platform::MessageBox(kSaveFailedText, kSystemCaption, platform::MB_OK); }

// The code tells the title both which screen was left and where that screen had been opened from.
// Any returnCode_ other than kStatePlay counts as the map, so a load screen opened from play sends
// kCodeLoadFromPlay.
void MOStageSLBase::LeaveForTitle() {
  int32_t code = isSave_ ? (returnCode_ == kStatePlay ? kCodeSaveFromPlay : kCodeSaveFromMap)
                         : (returnCode_ == kStatePlay ? kCodeLoadFromPlay : kCodeLoadFromMap);
  g_sysMain.RequestStateChange(kStateTitle, code, false);
  mode_ = kModeLeaving;
  g_userInterface.DisableAllButtons();
  hovered_ = -1;
}

// Reached from the Back button, Escape and a right click. The leaving mode makes OnInput ignore
// further codes until the state changes.
void MOStageSLBase::Back() {
  g_sysMain.RequestStateChange(returnCode_, isSave_ ? kStateSave : kStateLoad, false);
  mode_ = kModeLeaving;
  g_inputControl.ResetCursor();
  g_inputControl.ClearCode();
}

bool MOStageSLBase::SlotUsed(int32_t slot) {
  const uint8_t* bytes = g_sysSave.SlotBytes(slot);
  // A slot without bytes counts as empty, and so does a mark other than exactly 1.
  return bytes != nullptr && bytes[LiveRecord::kInUse] == 1;
}
