#pragma once
// The running-scenario window: the 26 source rows around the running command (the 13th
// marked), a line field with JUMP, the narrow button, and for the scenario writers a reload
// button with the last failed reload's log lines.
#include <array>
#include <string>
#include <vector>

#include "platform/devui.h"

class ScenarioWindow {
 public:
  static constexpr int kRows = 26, kMarkedRow = 12;
  static constexpr int kWidth = 730, kHeight = 520;

  void Attach(platform::DevWindow* window) { window_ = window; }
  void Detach() { window_ = nullptr; }
  bool IsAttached() const { return window_ != nullptr; }

  void ShowRows(const std::vector<std::string>& rows);
  // Lines of a failed reload's compile log (none: the last reload worked).
  void ShowLog(const std::vector<std::string>& lines) { log_ = lines; }
  // One frame: draws, jumps on JUMP, narrows on the narrow button. True on the Cancel
  // command (Escape), which closes the window.
  bool Draw();
  // The reload button was pressed since the last call.
  bool TakeReloadRequest();

  const std::string& Row(int row) const { return rows_[row]; }

 private:
  platform::DevWindow* window_ = nullptr;
  std::array<std::string, kRows> rows_;
  std::vector<std::string> log_;
  std::string lineField_;
  bool reloadRequested_ = false;
};
