/*
 * Shows the script's local and global flags page by page, lets a developer overwrite one, and
 * lists the text of the sound channels. Flag values are cached as strings in one bank per kind;
 * the strings are read again on a reported change, a page turn or a SET, not in each frame. Draw
 * both places the controls and acts on them: a click on a value opens the bank's edit pair, and
 * SET writes the value into the settings or the live record. The global half stays folded away
 * until its button is pressed.
 */
#include "devwin/MOSysFlagWindow.h"

#include <cstdlib>

#include "core/LiveRecord.h"
#include "core/SettingsRecord.h"
#include "platform/host.h"
#include "shell/ShellScriptHost.h"

MOSysFlagWindow g_sysFlagWindow;

namespace {

using platform::DevAlign;
using platform::DevRect;

// "ローカル", "グローバル", "Global表示/非表示"
constexpr char kLocalText[] = "\x83\x8d\x81\x5b\x83\x4a\x83\x8b";
constexpr char kGlobalText[] = "\x83\x4f\x83\x8d\x81\x5b\x83\x6f\x83\x8b";
constexpr char kGlobalHalfButton[] = "Global\x95\x5c\x8e\xa6/\x94\xf1\x95\x5c\x8e\xa6";
const char* const kSoundLabels[MOSysFlagWindow::kSoundRows] = {
    "BGM",      "SEPLAD1",  "SEPLAD2",  "SEPLAD3", "SEPLAD4", "SEPLAD5", "SEPLAD6",
    "SEPLAD7",  "SEPLAD8",  "SEPLAD9",  "SEPLAD10", "SEPLAD11", "SEPLAD12"};

// Control ids of the dialog.
constexpr int kLocalPrevious = 1101, kLocalNext = 1102, kGlobalPrevious = 1203, kGlobalNext = 1204,
              kGlobalHalf = 1205, kLocalEditLabel = 1206, kLocalEdit = 1207, kGlobalEditLabel = 1208,
              kGlobalEdit = 1209, kLocalSet = 1210, kGlobalSet = 1211, kFirstSoundValue = 1213;
// Each flag takes two ids, label then value. Five columns of ten use 1001 to 1100 and 1103 to
// 1202, which leaves the button ids from 1101 and 1203 free.
constexpr int kFirstLocalLabel = 1001, kFirstGlobalLabel = 1103;

// Layout in client pixels. Value column c spans x 41 + 75c to 75 + 75c; rows are 18 pixels
// from y 5 (local) and y 201 (global), as the click test reads them.
constexpr int kColumnStep = 75, kValueLeft = 41, kValueWidth = 34, kRowHeight = 18;
// Ten rows of 18 pixels plus one, because the hit area starts one pixel above the first row.
constexpr int kLocalTop = 5, kGlobalTop = 201, kHitHeight = 181;
constexpr int kSideLeft = 385, kSoundLeft = 545;

int HalfTop(bool global) { return global ? kGlobalTop - 4 : 0; }

int32_t ReadFlag(bool global, int32_t number) {
  return global ? g_scriptHost.Settings().GlobalFlag(number) : g_scriptHost.Live().LocalFlag(number);
}

}  // namespace

// Starts with the global half folded, so the window is set to the half height to match. The page
// and the last changed flag of each bank are not reset here.
void MOSysFlagWindow::Attach(platform::DevWindow* window) {
  window_ = window;
  globalShown_ = false;
  platform::ResizeDevWindow(window_, kWidth, kHalfHeight);
  local_.editShown = global_.editShown = false;
  DrawPages();
}

// Only refills the cached strings; DrawBank puts them on the screen.
void MOSysFlagWindow::DrawPage(bool global) {
  FlagBank& bank = Bank(global);
  for (int32_t row = 0; row < kRows; ++row) {
    int32_t number = bank.page * kRows + row;
    bank.labels[row] = (global ? "g" : "f") + std::to_string(number);
    bank.values[row] = std::to_string(ReadFlag(global, number));
  }
}

void MOSysFlagWindow::DrawPages() {
  DrawPage(false);
  DrawPage(true);
}

// Gives -1 when no flag has changed yet or when the changed one is on another page. On page 0,
// flag 12 gives row 12.
int32_t MOSysFlagWindow::HighlightedRow(bool global) const {
  const FlagBank& bank = Bank(global);
  int32_t row = bank.lastChanged - bank.page * kRows;
  return bank.lastChanged >= 0 && row >= 0 && row < kRows ? row : -1;
}

// A kind other than kGlobalKind counts as local. Each bank remembers just its latest change, and
// the page is not turned to show it.
void MOSysFlagWindow::FlagChanged(uint8_t kind, int32_t number) {
  Bank(kind == kGlobalKind).lastChanged = number;
  DrawPages();
}

void MOSysFlagWindow::SetSoundRow(int32_t row, const std::string& textCp932) {
  if (row < 0 || row >= kSoundRows) return;  // loop channels 13 to 21 have no row
  soundRows_[row] = " " + textCp932;
}

// Also reads both flag pages again, besides blanking the sound texts.
void MOSysFlagWindow::ClearSoundRows() {
  soundRows_.fill(" ");
  DrawPages();
}

// A step past either end is ignored. An open edit pair keeps its flag, since Set goes by the label
// and not by the page.
void MOSysFlagWindow::TurnPage(bool global, int32_t step) {
  FlagBank& bank = Bank(global);
  int32_t page = bank.page + step;
  if (page < 0 || page > kLastPage) return;
  bank.page = page;
  DrawPage(global);
}

// A click on a value column opens that bank's edit pair on the flag under it. The hit
// rectangles hold their left and top edges but not their right and bottom ones.
void MOSysFlagWindow::ClickAt(int x, int y) {
  for (bool global : {false, true}) {
    // While folded, the global half must not take clicks.
    if (global && !globalShown_) continue;
    int top = global ? kGlobalTop : kLocalTop;
    if (y < top - 1 || y >= top - 1 + kHitHeight) continue;
    for (int32_t c = 0; c < 5; ++c) {
      int left = kValueLeft + kColumnStep * c;
      if (x < left || x >= left + kValueWidth) continue;
      FlagBank& bank = Bank(global);
      // On page 0, a local click at x 120, y 45 falls in column 1 (116 to 149) and row (45 - 5) /
      // 18 = 2, so flag 12. The pixel above the top gives -1 / 18, which truncates to row 0.
      int32_t number = 10 * c + (y - top) / kRowHeight + kRows * bank.page;
      bank.editShown = true;
      bank.editFocus = true;
      bank.editLabel = (global ? "g" : "f") + std::to_string(number);
      bank.editText = std::to_string(ReadFlag(global, number));
      return;
    }
  }
}

// SET stores the edit field's value in the flag its label names, directly.
void MOSysFlagWindow::Set(bool global) {
  FlagBank& bank = Bank(global);
  // Skips the letter of the label, so "g12" gives 12.
  int32_t number = std::atoi(bank.editLabel.c_str() + (bank.editLabel.empty() ? 0 : 1));
  // Text that does not start with a number, or an empty field, stores 0.
  int32_t value = std::atoi(bank.editText.c_str());
  if (global)
    g_scriptHost.Settings().SetGlobalFlag(number, value);
  else
    g_scriptHost.Live().SetLocalFlag(number, value);
  platform::Trace(std::string("flagset ") + (global ? "g" : "f") + std::to_string(number) + " " +
                  std::to_string(value));
  // Needed because the cached string would otherwise keep the old value. The highlight stays where
  // it was, as lastChanged is not set here.
  DrawPage(global);
  bank.editShown = false;
}

void MOSysFlagWindow::ToggleGlobalHalf() {
  globalShown_ = !globalShown_;
  platform::ResizeDevWindow(window_, kWidth, globalShown_ ? 2 * kHalfHeight : kHalfHeight);
}

void MOSysFlagWindow::DrawBank(bool global) {
  FlagBank& bank = Bank(global);
  int top = global ? kGlobalTop : kLocalTop;
  int highlighted = HighlightedRow(global);
  for (int32_t row = 0; row < kRows; ++row) {
    int c = row / 10, r = row % 10;
    int x = kValueLeft + kColumnStep * c, y = top + kRowHeight * r;
    int labelId = (global ? kFirstGlobalLabel : kFirstLocalLabel) + 2 * row;
    platform::DevLabel(labelId, DevRect{x - 38, y, 35, kRowHeight - 2}, bank.labels[row], DevAlign::kRight);
    platform::DevLabel(labelId + 1, DevRect{x, y, kValueWidth, kRowHeight - 2}, bank.values[row], DevAlign::kCentre,
                       row == highlighted);
  }
  // The side controls are placed from the top of the half, 0 or 197, and not from the first flag
  // row.
  int side = HalfTop(global);
  platform::DevLabel(0, DevRect{kSideLeft, side + 5, 120, 16}, global ? kGlobalText : kLocalText);
  if (platform::DevButton(global ? kGlobalPrevious : kLocalPrevious, DevRect{kSideLeft, side + 25, 40, 20}, "<<"))
    TurnPage(global, -1);
  if (platform::DevButton(global ? kGlobalNext : kLocalNext, DevRect{kSideLeft + 45, side + 25, 40, 20}, ">>"))
    TurnPage(global, 1);
  if (bank.editShown) {
    platform::DevLabel(global ? kGlobalEditLabel : kLocalEditLabel, DevRect{kSideLeft, side + 55, 40, 20},
                       bank.editLabel);
    // The focus is asked for until the field has it: a request made in the frame of the
    // click that opened the pair may be taken back by that click.
    if (platform::DevEdit(global ? kGlobalEdit : kLocalEdit, DevRect{kSideLeft + 40, side + 55, 60, 20},
                          &bank.editText, bank.editFocus))
      bank.editFocus = false;
    if (platform::DevButton(global ? kGlobalSet : kLocalSet, DevRect{kSideLeft + 105, side + 55, 45, 20}, "SET"))
      Set(global);
  }
}

// Controls report their use in the same call that draws them, so this has to run for each frame,
// between BeginDevFrame and EndDevFrame. Without a window it does nothing.
void MOSysFlagWindow::Draw() {
  if (window_ == nullptr) return;
  platform::BeginDevFrame(window_);
  int x = 0, y = 0;
  // Taken before the banks are drawn, so the edit pair a click opens appears in this same frame.
  if (platform::DevTakeClick(&x, &y)) ClickAt(x, y);
  DrawBank(false);
  if (globalShown_) DrawBank(true);
  // Comes after the banks, so a newly unfolded half is first drawn in the next frame.
  if (platform::DevButton(kGlobalHalf, DevRect{kSideLeft, 150, 150, 22}, kGlobalHalfButton)) ToggleGlobalHalf();
  platform::DevGroupBox(DevRect{kSoundLeft, 2, 150, 190}, "BGM SEPLAD");
  for (int32_t row = 0; row < kSoundRows; ++row) {
    // With a pitch of 13 pixels, the row at index 12 starts at y 174 and ends at 187, inside the
    // box that reaches to 192.
    int y0 = 18 + 13 * row;
    platform::DevLabel(0, DevRect{kSoundLeft + 5, y0, 60, 13}, kSoundLabels[row]);
    platform::DevLabel(kFirstSoundValue + row, DevRect{kSoundLeft + 65, y0, 80, 13}, soundRows_[row]);
  }
  platform::EndDevFrame(window_);
}
