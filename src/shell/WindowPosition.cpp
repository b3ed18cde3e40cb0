// The developer window-position file "DebugWindowSetting.ini": the game window's left and
// top edges on two lines "WINDDW:<number>".
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "shell/MOSysMain.h"
#include "shell/WindowPositionText.h"

namespace {

constexpr const char kPositionFile[] = "DebugWindowSetting.ini";
constexpr const char kPrefix[] = "WINDDW:";
constexpr uint32_t kMaxLine = 200;

std::string PositionFilePath(const MOSysMain& sys) { return std::string(sys.GetExeFolder()) + kPositionFile; }

}  // namespace

bool ParseWindowPositionLine(const char* line, int32_t* value) {
  size_t prefix = std::strlen(kPrefix);
  if (std::strncmp(line, kPrefix, prefix) != 0) return false;
  const char* digits = line + prefix;
  if (*digits == '-') ++digits;
  size_t count = std::strspn(digits, "0123456789");
  // At most six digits keeps the edge inside any screen arrangement and far from overflow.
  if (count == 0 || count > 6 || digits[count] != '\0') return false;
  *value = std::atoi(line + prefix);
  return true;
}

bool ReadWindowPosition(GFileText& text, int32_t* left, int32_t* top) {
  char line[kMaxLine + 1];
  auto readLine = [&text, &line] {
    return text.GetBuffer() != nullptr && text.GetPos() < text.GetMemSize() &&
           text.ReadLine(line, kMaxLine) != nullptr;
  };
  int32_t value = 0;
  while (readLine()) {
    if (!ParseWindowPositionLine(line, &value)) continue;
    *left = value;
    *top = readLine() && ParseWindowPositionLine(line, &value) ? value : 0;
    return true;
  }
  return false;
}

void MOSysMain::RestoreWindowPosition() {
  GFileText text;
  if (text.LoadText(PositionFilePath(*this).c_str()) != 0) return;
  int32_t left = 0, top = 0;
  if (!ReadWindowPosition(text, &left, &top)) return;  // the window stays where it was made
  platform::SetWindowPos(window_, left, top);
  platform::Trace("window " + std::to_string(left) + " " + std::to_string(top));
}

void MOSysMain::SaveWindowPosition() {
  platform::Rect rect = platform::GetWindowRect(window_);
  windowPositionText_.WriteNewlines(1);
  windowPositionText_.WriteText((kPrefix + std::to_string(rect.left)).c_str());
  windowPositionText_.WriteNewlines(1);
  windowPositionText_.WriteText((kPrefix + std::to_string(rect.top)).c_str());
  windowPositionText_.SaveText(PositionFilePath(*this).c_str());
}
