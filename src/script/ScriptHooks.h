#pragma once
// What the script engine needs from the program around it, handed in as callbacks so that
// the compilers and loaders run without a window (tools, tests) and the shell can wire the
// game window later. Every hook may be left empty.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace script {

struct ScriptHooks {
  // Progress of a script compile: the text to draw at the top left of the game window
  // ("処理済みの行：" and the line) and the 1-based line. Called after every token.
  std::function<void(const std::string& text, int32_t line)> progress;
  // Asked after every progress call (the shell pumps its messages there): true when the
  // program is quitting, which ends the compile with failure.
  std::function<bool()> cancelRequested;
  // A message box with caption, text and the platform's box flags (CP932 texts).
  std::function<void(const std::string& caption, const std::string& text, uint32_t flags)> messageBox;
  // The graphics device's report hook: compile problems that are also reported there.
  std::function<void(const std::string& text)> report;
  // Caption of boxes that carry the window title.
  std::string windowTitle;
  // Entry names of the game's picture pack, from whoever holds it open (the shell opens it
  // at start-up); unset: the compile knows no pack entries.
  std::function<std::vector<std::string>()> picturePackNames;
};

// Message box icon flags the engine passes.
constexpr uint32_t kBoxWarning = 0x30;

}  // namespace script
