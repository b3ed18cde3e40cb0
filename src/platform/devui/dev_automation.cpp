// Automated runs reach the developer windows with lines of their own (see
// platform/window/automation.h), each naming a window by its tag. A line waits until its
// window is open and has drawn two frames since the window's last line (a click is a press
// seen in one frame and a release in the next), and until the window of the line before, if
// another one still open, has done the same, so that each line acts on what the one before
// it did:
//   devclick TAG ID     press and release the left button on the centre of control ID as
//                       last drawn
//   devclickat TAG X Y  press and release the left button at client X, Y
//   devtype TAG TEXT    type TEXT (UTF-8) into the control that has the keyboard
//   devescape TAG       Escape pressed and let go in the window
//   devclose TAG        the window manager asks the window to close
#include <sstream>

#include "platform/devui/dev_window.h"
#include "platform/window/automation.h"

namespace platform {

namespace {

void PushClick(DevWindow& window, int x, int y) {
  uint32_t id = SDL_GetWindowID(window.sdl);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = id;
  motion.motion.x = x;
  motion.motion.y = y;
  SDL_PushEvent(&motion);
  for (bool down : {true, false}) {
    SDL_Event button{};
    button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = id;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
  }
}

}  // namespace

AutomationLine PlayDevAutomation(const std::string& line) {
  std::istringstream in(line);
  std::string verb, tag;
  if (!(in >> verb >> tag) || verb.rfind("dev", 0) != 0) return AutomationLine::kUnknown;
  static std::string previousTag;
  if (DevWindow* previous = previousTag != tag ? FindDevWindow(previousTag) : nullptr;
      previous != nullptr && previous->framesDrawn < previous->automationReadyAt)
    return AutomationLine::kNotReady;  // a window that closes on the line before must close first
  DevWindow* window = FindDevWindow(tag);
  if (window == nullptr || window->framesDrawn < window->automationReadyAt) return AutomationLine::kNotReady;
  window->automationReadyAt = window->framesDrawn + 2;
  previousTag = tag;
  int a = 0, b = 0;
  if (verb == "devclick" && in >> a) {
    auto found = window->controls.find(a);
    if (found == window->controls.end()) return AutomationLine::kNotReady;  // not drawn (yet)
    const DevRect& r = found->second;
    PushClick(*window, r.x + r.width / 2, r.y + r.height / 2);
  } else if (verb == "devclickat" && in >> a >> b) {
    PushClick(*window, a, b);
  } else if (verb == "devtype") {
    std::string text;
    in >> text;
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = SDL_GetWindowID(window->sdl);
    text.copy(event.text.text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  } else if (verb == "devescape") {
    for (bool down : {true, false}) {
      SDL_Event event{};
      event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      event.key.windowID = SDL_GetWindowID(window->sdl);
      event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      event.key.keysym.sym = SDLK_ESCAPE;
      event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
      SDL_PushEvent(&event);
    }
  } else if (verb == "devclose") {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window->sdl);
    SDL_PushEvent(&event);
  } else {
    return AutomationLine::kUnknown;
  }
  return AutomationLine::kPlayed;
}

}  // namespace platform
