#pragma once
// Automated runs: when the environment variable MIRAVELL_AUTOMATION names a file, its lines
// are played into the window as window-system input, one after another:
//   wait MS            pause this long before the next line
//   key VK             press and release a key (virtual-key code, decimal)
//   keydown VK / keyup VK / repeat VK   one key event (repeat: an auto-repeat press); while
//                      Alt (18) is held down, keys carry the Alt modifier
//   click X Y / rclick X Y / mclick X Y  press and release a button at game-screen X, Y
//   down X Y / up X Y  left button alone
//   move X Y / drag X Y   the cursor moves there, without / with the left button held
//   wheel N            wheel turned by N notches, fractions too (0 is a zero turn)
//   close              the window is asked to close
//   shot FILE          the next presented picture is also saved as a PNG file (host path)
//   until WHAT N [VK]  the lines after wait until the engine's condition holds (window.h),
//                      pressing the key VK every tenth of a second meanwhile when one is named
//   dev...             developer-window verbs (platform/devui/dev_automation.cpp)
// Lines that do not parse are skipped. Whole-program tests drive the engine this way.
#include <string>

#include "platform/window/sdl_window.h"

namespace platform {

// Lines with verbs of other platform pieces (developer windows) go to their handler. A line
// its window is not ready for yet (not drawn since its last line) is offered again at the
// next pump, for at most five seconds; then it is skipped.
enum class AutomationLine { kUnknown, kPlayed, kNotReady };
using AutomationVerbs = AutomationLine (*)(const std::string& line);
void SetAutomationVerbs(AutomationVerbs handler);

// Plays every line whose time has come.
void RunDueAutomation(Window& window);
// The file the next presented picture is to be saved in (empty: none); asking clears it.
std::string TakeScreenshotRequest();

}  // namespace platform
