// The developer window-position file "DebugWindowSetting.ini": each window's left and top
// edges on two lines of its key and a number ("WINDDW:" the game window, "FLAGDW:",
// "SCENDW:" and "TEXEDW:" the developer windows).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "shell/MOSysMain.h"
#include "shell/WindowPositionText.h"

namespace {

constexpr const char kPositionFile[] = "DebugWindowSetting.ini";
constexpr uint32_t kMaxLine = 200;

std::string PositionFilePath(const MOSysMain& sys) { return std::string(sys.GetExeFolder()) + kPositionFile; }

}  // namespace

bool ParseWindowPositionLine(const char* line, int32_t* value, const char* key) {
  size_t prefix = std::strlen(key);
  // A line shorter than the key differs from it at its terminator: nothing past it is read.
  if (std::strncmp(line, key, prefix) != 0) return false;
  const char* digits = line + prefix;
  if (*digits == '-') ++digits;
  size_t count = std::strspn(digits, "0123456789");
  // At most six digits keeps the edge inside any screen arrangement and far from overflow.
  if (count == 0 || count > 6 || digits[count] != '\0') return false;
  *value = std::atoi(line + prefix);
  return true;
}

bool ReadWindowPosition(GFileText& text, int32_t* left, int32_t* top, const char* key) {
  char line[kMaxLine + 1];
  auto readLine = [&text, &line] {
    return text.GetBuffer() != nullptr && text.GetPos() < text.GetMemSize() &&
           text.ReadLine(line, kMaxLine) != nullptr;
  };
  int32_t value = 0;
  while (readLine()) {
    if (!ParseWindowPositionLine(line, &value, key)) continue;
    *left = value;
    *top = readLine() && ParseWindowPositionLine(line, &value, key) ? value : 0;
    return true;
  }
  return false;
}

bool MOSysMain::ReadStoredPosition(const char* key, int32_t* left, int32_t* top) const {
  GFileText text;
  if (text.LoadText(PositionFilePath(*this).c_str()) != 0) return false;
  return ReadWindowPosition(text, left, top, key);
}

void MOSysMain::RestoreWindowPosition() {
  int32_t left = 0, top = 0;
  if (!ReadStoredPosition(kGameWindowKey, &left, &top)) return;  // the window stays where it was made
  platform::SetWindowPos(window_, left, top);
  platform::Trace("window " + std::to_string(left) + " " + std::to_string(top));
}

void MOSysMain::AppendWindowPosition(const char* key, int32_t left, int32_t top) {
  windowPositionText_.WriteNewlines(1);
  windowPositionText_.WriteText((key + std::to_string(left)).c_str());
  windowPositionText_.WriteNewlines(1);
  windowPositionText_.WriteText((key + std::to_string(top)).c_str());
  windowPositionText_.SaveText(PositionFilePath(*this).c_str());
}

void MOSysMain::SaveWindowPosition() {
  platform::Rect rect = platform::GetWindowRect(window_);
  AppendWindowPosition(kGameWindowKey, rect.left, rect.top);
}
