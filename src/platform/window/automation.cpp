/*
 * Plays a script of input, one command to a line, by pushing SDL events into the queue that real
 * input uses. RunDueAutomation reads the script on its first call, then plays lines in order until
 * a wait is running or a line asks to be offered again; it returns instead of blocking, so
 * progress depends on being called repeatedly. The place in the script, its timers and the held
 * modifier live in one file-wide object without a lock. Verbs not handled here go to a handler set
 * from outside.
 */
#include "platform/window/automation.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/window.h"
#include "platform/window/keys.h"

namespace platform {

namespace {

struct Automation {
  bool loaded = false;
  std::vector<std::string> lines;
  size_t next = 0;
  uint32_t resumeAt = 0;  // timeGetTime before which nothing more is played
  // Tells a running wait from an old resumeAt, which is not compared again once its wait is over.
  bool waiting = false;
  uint16_t modifiers = 0;  // Alt while its key is held, as the keyboard reports it with keys
  // A shot line does not pause the script, so a second one played before the name is taken
  // replaces the first.
  std::string screenshot;  // where the next presented picture goes
  bool retrying = false;   // the current line waits for its window or its condition
  uint32_t giveUpAt = 0;
  uint32_t nextPressAt = 0;  // when an "until" line presses its key again
};

constexpr uint32_t kNotReadyLimitMs = 5000;
constexpr uint32_t kUntilLimitMs = 120000;
constexpr uint32_t kUntilPressMs = 100;

Automation automation;
AutomationVerbs otherVerbs = nullptr;
AutomationCondition engineCondition = nullptr;

// False while the line is to be offered again (until its limit has passed).
bool Retry(const std::string& line, uint32_t limitMs) {
  const uint32_t now = timeGetTime();
  // The limit is fixed at the first failed try; later tries keep it until Play finishes the line
  // and clears the flag.
  if (!automation.retrying) {
    automation.retrying = true;
    automation.giveUpAt = now + limitMs;
  }
  // The signed difference survives the wrap of the 32-bit millisecond counter: now 0xFFFFFFF0
  // against a limit of 0x00000010 gives -32, still waiting.
  if (static_cast<int32_t>(now - automation.giveUpAt) < 0) return false;
  if (limitMs == kUntilLimitMs) Trace("automation gave up: " + line);
  return true;
}

void Load() {
  // Set before anything can fail, so an unset variable or unreadable file leaves an empty script
  // and is not tried again.
  automation.loaded = true;
  const char* path = std::getenv("MIRAVELL_AUTOMATION");
  if (path == nullptr || *path == '\0') return;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) automation.lines.push_back(line);
}

void PushKey(int vk, bool down, bool repeat) {
  // Updated before the event is built: Alt's own press already carries the modifier, its release
  // no longer does, and keys pushed between them carry it too.
  if (vk == VK_MENU) automation.modifiers = down ? KMOD_LALT : 0;
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = KeyOfVirtualKey(vk);
  event.key.keysym.scancode = SDL_GetScancodeFromKey(event.key.keysym.sym);
  event.key.keysym.mod = automation.modifiers;
  event.key.windowID = 0;
  SDL_PushEvent(&event);
}

void PushMotion(Window& window, int sx, int sy, bool leftHeld) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = SDL_GetWindowID(window.sdl);
  ScreenToWindow(window, sx, sy, &event.motion.x, &event.motion.y);
  event.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
  SDL_PushEvent(&event);
}

void PushButton(Window& window, uint8_t button, int sx, int sy, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = SDL_GetWindowID(window.sdl);
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  ScreenToWindow(window, sx, sy, &event.button.x, &event.button.y);
  SDL_PushEvent(&event);
}

// False when the line is to be offered again later.
bool Play(Window& window, const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  int a = 0, b = 0;
  // A known verb whose number is missing fails its test and falls through to the outside handler,
  // as unknown verbs do; with no handler the line counts as played.
  if (verb == "wait" && in >> a) {
    automation.resumeAt = timeGetTime() + static_cast<uint32_t>(a);
    automation.waiting = true;
  } else if ((verb == "key" || verb == "keydown" || verb == "keyup" || verb == "repeat") && in >> a) {
    // "key 13" gives a press and a release, "keydown 13" and "repeat 13" only a press, "keyup 13"
    // only a release.
    if (verb != "keyup") PushKey(a, true, verb == "repeat");
    if (verb == "key" || verb == "keyup") PushKey(a, false, false);
  } else if ((verb == "click" || verb == "rclick" || verb == "mclick") && in >> a >> b) {
    uint8_t button = verb == "click" ? SDL_BUTTON_LEFT : verb == "rclick" ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE;
    PushButton(window, button, a, b, true);
    PushButton(window, button, a, b, false);
  } else if ((verb == "down" || verb == "up") && in >> a >> b) {
    PushButton(window, SDL_BUTTON_LEFT, a, b, verb == "down");
  } else if ((verb == "move" || verb == "drag") && in >> a >> b) {
    PushMotion(window, a, b, verb == "drag");
  } else if (double notches = 0; verb == "wheel" && in >> notches) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(window.sdl);
    event.wheel.y = static_cast<int>(notches);  // whole notches; a fraction alone reads 0
    event.wheel.preciseY = static_cast<float>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
  } else if (std::string file; verb == "shot" && in >> file) {
    automation.screenshot = file;
  } else if (std::string what; verb == "until" && in >> what >> a) {
    // The order of the tests matters: the time limit starts only once the condition has answered
    // false, and a true answer or an expired limit both let the script move on.
    if (engineCondition != nullptr && !engineCondition(what, a) && !Retry(line, kUntilLimitMs)) {
      // The key the line presses while it waits, as a reader pressing on would.
      if (int key = 0; in >> key && static_cast<int32_t>(timeGetTime() - automation.nextPressAt) >= 0) {
        PushKey(key, true, false);
        PushKey(key, false, false);
        automation.nextPressAt = timeGetTime() + kUntilPressMs;
      }
      return false;
    }
  } else if (verb == "close") {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window.sdl);
    SDL_PushEvent(&event);
  } else if (otherVerbs != nullptr && otherVerbs(line) == AutomationLine::kNotReady && !Retry(line, kNotReadyLimitMs)) {
    return false;
  }
  automation.retrying = false;
  return true;
}

}  // namespace

void SetAutomationVerbs(AutomationVerbs handler) { otherVerbs = handler; }
void SetAutomationCondition(AutomationCondition condition) { engineCondition = condition; }

void RunDueAutomation(Window& window) {
  if (!automation.loaded) Load();
  while (automation.next < automation.lines.size()) {
    if (automation.waiting) {
      if (static_cast<int32_t>(timeGetTime() - automation.resumeAt) < 0) return;
      automation.waiting = false;
    }
    // The index stays put on a refusal, so the same line is offered on the next call.
    if (!Play(window, automation.lines[automation.next])) return;
    ++automation.next;
  }
}

std::string TakeScreenshotRequest() {
  std::string file;
  // The swap empties the request, so each name is handed out once; an empty result means none is
  // pending.
  file.swap(automation.screenshot);
  return file;
}

}  // namespace platform
