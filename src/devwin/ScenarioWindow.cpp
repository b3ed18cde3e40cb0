/*
 * Shows the source rows around the running command and turns the window's buttons into actions.
 * Draw only notes which buttons were pressed while the frame is open, then resizes or jumps after
 * it. A reload press is kept as a flag until the owner fetches it with TakeReloadRequest.
 */
#include "devwin/ScenarioWindow.h"

#include <cstdlib>

#include "platform/host.h"
#include "script/MOSceMain.h"

namespace {

using platform::DevRect;

// "行", "ウィンドウを小さくする", "＊", "再読込"
constexpr char kLineLabel[] = "\x8d\x73";
constexpr char kNarrowButton[] = "\x83\x45\x83\x42\x83\x93\x83\x68\x83\x45\x82\xf0\x8f\xac\x82\xb3\x82\xad\x82\xb7\x82\xe9";
constexpr char kMark[] = "\x81\x96";
constexpr char kReloadButton[] = "\x8d\xc4\x93\xc7\x8d\x9e";

constexpr int kLineField = 40001, kJump = 40000, kFirstRow = 1211, kNarrow = 1237, kReload = 1238, kFirstLog = 1300;
// The log starts at 40 + 26 * 16 + 4 = 460, so its three rows end at 508, inside the height of
// 520.
constexpr int kRowsTop = 40, kRowHeight = 16, kLogTop = kRowsTop + ScenarioWindow::kRows * kRowHeight + 4;
constexpr int kLogLines = 3;
constexpr size_t kLineFieldMax = 20;  // JUMP reads at most this many characters

}  // namespace

// A short list blanks the remaining rows and a long one is cut at kRows. The trace is written only
// when the marked row's text changes, not on each call.
void ScenarioWindow::ShowRows(const std::vector<std::string>& rows) {
  std::string before = rows_[kMarkedRow];
  for (int k = 0; k < kRows; ++k) rows_[k] = k < static_cast<int>(rows.size()) ? rows[k] : std::string();
  if (rows_[kMarkedRow] != before) platform::Trace("scenario " + rows_[kMarkedRow]);
}

bool ScenarioWindow::TakeReloadRequest() {
  bool requested = reloadRequested_;
  reloadRequested_ = false;
  return requested;
}

bool ScenarioWindow::Draw() {
  if (window_ == nullptr) return false;
  platform::BeginDevFrame(window_);
  bool cancel = platform::DevTakeCancel();
  platform::DevEdit(kLineField, DevRect{10, 8, 80, 20}, &lineField_, false);
  platform::DevLabel(0, DevRect{95, 8, 20, 20}, kLineLabel);
  bool jump = platform::DevButton(kJump, DevRect{120, 8, 60, 20}, "JUMP");
  // The narrow button stays near the left edge, so that the narrowed window keeps it.
  bool narrow = platform::DevButton(kNarrow, DevRect{190, 8, 150, 20}, kNarrowButton);
  if (platform::DevButton(kReload, DevRect{350, 8, 80, 20}, kReloadButton)) reloadRequested_ = true;
  for (int k = 0; k < kRows; ++k) {
    int y = kRowsTop + kRowHeight * k;
    if (k == kMarkedRow) platform::DevLabel(0, DevRect{6, y, 16, kRowHeight}, kMark);
    platform::DevLabel(kFirstRow + k, DevRect{24, y, kWidth - 30, kRowHeight}, rows_[k]);
  }
  for (int k = 0; k < kLogLines && k < static_cast<int>(log_.size()); ++k)
    platform::DevLabel(kFirstLog + k, DevRect{10, kLogTop + kRowHeight * k, kWidth - 20, kRowHeight}, log_[k],
                       platform::DevAlign::kLeft, true);
  platform::EndDevFrame(window_);

  // The actions run after the frame, as the dialog's commands run between frames.
  if (narrow) {
    int width = 0, height = 0;
    platform::GetDevClientSize(window_, &width, &height);
    // Each press takes a third off again: 730 x 520 becomes 486 x 346, and the button, which ends
    // at x 340, is still in view.
    platform::ResizeDevWindow(window_, width * 2 / 3, height * 2 / 3);
  }
  if (jump) {
    int32_t line = std::atoi(lineField_.substr(0, kLineFieldMax).c_str());
    platform::Trace("jump " + std::to_string(line));
    g_sceMain.JumpToLine(line);
  }
  return cancel;
}
