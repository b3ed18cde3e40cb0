// Developer windows: each an SDL window with an OpenGL context and a Dear ImGui context of
// its own. The game window's context is made current again after every piece of work here.
#include "platform/devui/dev_window.h"

#include <epoxy/gl.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cfloat>

#include "platform/files.h"
#include "platform/font/face_lookup.h"
#include "platform/host/sdl_video.h"
#include "platform/window/automation.h"
#include "platform/window/sdl_window.h"

namespace platform {

// Keeps the list of open developer windows and runs their life from opening through frames to
// closing. RouteEvent sorts SDL events into the window they name; BeginDevFrame feeds that stored
// input to the window's ImGui context, controls are then drawn, and EndDevFrame renders, captures
// if asked and swaps. Both frame calls must come in pairs with a non-null window, because they
// share the drawing pointer and the saved OpenGL context. A rectangle noted in one frame decides
// in the next whether a click was free.
AutomationLine PlayDevAutomation(const std::string& line);  // dev_automation.cpp

namespace {

// "ＭＳ ゴシック" at the dialogs' 9 points on a 96-dpi screen.
constexpr float kFontPixels = 12.0f;
constexpr char kDialogFace[] = "\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf";

// Owns its windows: OpenDevWindow adds them once fully set up, and CloseDevWindow removes and
// deletes them.
std::vector<DevWindow*> openWindows;
// Set only between BeginDevFrame and EndDevFrame; null tells the controls that no frame is under
// way.
DevWindow* drawing = nullptr;

// The OpenGL context current before a piece of work, put back after it.
class ContextSwitch {
 public:
  // The initialisers read the current window and context before the body replaces them.
  ContextSwitch(SDL_Window* sdl, SDL_GLContext gl)
      : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {
    SDL_GL_MakeCurrent(sdl, gl);
  }
  ~ContextSwitch() {
    // When nothing was current before, the context switched to simply stays current.
    if (window_ != nullptr && context_ != nullptr) SDL_GL_MakeCurrent(window_, context_);
  }
  ContextSwitch(const ContextSwitch&) = delete;
  ContextSwitch& operator=(const ContextSwitch&) = delete;

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

// Each SDL event type keeps its window id in its own union member, so the type must pick the
// member. 0 stands for an event tied to no window, as SDL gives no window that id.
uint32_t WindowIdOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT: return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return event.key.windowID;
    case SDL_TEXTINPUT: return event.text.windowID;
    case SDL_TEXTEDITING: return event.edit.windowID;
    case SDL_MOUSEMOTION: return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return event.button.windowID;
    case SDL_MOUSEWHEEL: return event.wheel.windowID;
    default: return 0;
  }
}

// Gives the index ImGui uses for the button in MouseDown; -1 marks a button that is not tracked.
int ButtonIndex(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// The mouse is followed here rather than by the ImGui backend, which reads the global mouse
// state of a single window: each developer window keeps what its own events said.
bool RouteEvent(const SDL_Event& event) {
  // False leaves the event to the caller; true means it belonged to a developer window, even when
  // nothing was stored, as for an untracked mouse button.
  uint32_t id = WindowIdOf(event);
  if (id == 0) return false;
  auto found = std::find_if(openWindows.begin(), openWindows.end(),
                            [id](DevWindow* w) { return SDL_GetWindowID(w->sdl) == id; });
  if (found == openWindows.end()) return false;
  DevWindow& window = **found;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) window.closeRequested = true;
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) window.mouseIn = false;
      if (event.window.event == SDL_WINDOWEVENT_ENTER) window.mouseIn = true;
      window.events.push_back(event);
      break;
    case SDL_MOUSEMOTION:
      window.mouse = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
      window.mouseIn = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      window.mouse = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      window.mouseIn = true;
      int index = ButtonIndex(event.button.button);
      if (index < 0) break;
      bool down = event.type == SDL_MOUSEBUTTONDOWN;
      window.buttonDown[index] = down;
      // Kept apart from buttonDown so that a press and release between two frames is not lost:
      // buttonDown is false again by then, but this still shows ImGui one frame with the button
      // down, and the next frame shows the release.
      if (down) window.buttonPressed[index] = true;
      break;
    }
    case SDL_KEYDOWN:
      // The flag serves DevTakeCancel, while the queued event still reaches ImGui as a key press.
      if (event.key.keysym.sym == SDLK_ESCAPE) window.cancelPressed = true;
      window.events.push_back(event);
      break;
    default:
      window.events.push_back(event);
      break;
  }
  return true;
}

void LoadDialogFont(ImGuiIO& io) {
  fonts::FaceFile face;
  if (fonts::ResolveFace(kDialogFace, &face)) {
    ImFontConfig config;
    // A font file may hold several faces; the index picks the one that was resolved.
    config.FontNo = face.index;
    if (io.Fonts->AddFontFromFileTTF(face.path.c_str(), kFontPixels, &config,
                                     io.Fonts->GetGlyphRangesJapanese()) != nullptr)
      return;
  }
  io.Fonts->AddFontDefault();  // no Japanese face installed: Latin text still shows
}

// The right and bottom edges lie outside: x = 10 with width 20 covers 10 up to but not including
// 30, so adjoining controls never both claim a point.
bool InRect(const DevRect& r, ImVec2 p) {
  return p.x >= static_cast<float>(r.x) && p.y >= static_cast<float>(r.y) &&
         p.x < static_cast<float>(r.x + r.width) && p.y < static_cast<float>(r.y + r.height);
}

}  // namespace

std::vector<DevWindow*>& OpenDevWindows() { return openWindows; }
DevWindow* DrawingDevWindow() { return drawing; }

// When tags repeat, the window opened first wins.
DevWindow* FindDevWindow(const std::string& tag) {
  for (DevWindow* w : openWindows)
    if (w->tag == tag) return w;
  return nullptr;
}

std::string DevUtf8(std::string_view cp932) {
  // ASCII bytes are the same in both encodings, so plain text skips the iconv converter that
  // Utf8FromCp932 would open for each call.
  bool ascii = std::all_of(cp932.begin(), cp932.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? std::string(cp932) : Utf8FromCp932(cp932);
}

// Returns null when video, the window or its OpenGL context cannot be had. The result stays owned
// by the list and is given back through CloseDevWindow.
DevWindow* OpenDevWindow(std::string_view tag, std::string_view captionCp932, int left, int top, int clientWidth,
                         int clientHeight) {
  if (!EnsureSdlVideo()) return nullptr;
  SetOtherWindowEvents(RouteEvent);
  SetAutomationVerbs(PlayDevAutomation);
  DriverAllocationScope driverCaches;
  std::string caption = Utf8FromCp932(captionCp932);
  SDL_Window* sdl = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, clientWidth,
                                     clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (sdl == nullptr) return nullptr;
  PlaceFrameOf(sdl, left, top);
  // Noted before the new context is created, since SDL makes a new context current at once.
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_GLContext gl = SDL_GL_CreateContext(sdl);
  if (gl == nullptr) {
    SDL_DestroyWindow(sdl);
    return nullptr;
  }
  // A developer window never waits for the display: the game window paces the frames.
  SDL_GL_SetSwapInterval(0);

  auto* window = new DevWindow;
  window->tag = std::string(tag);
  window->sdl = sdl;
  window->gl = gl;
  ImGuiContext* previousImgui = ImGui::GetCurrentContext();
  window->imgui = ImGui::CreateContext();
  // The settings, font and backend calls below all act on the current ImGui context, so the new
  // one must be selected first and the former one put back after them.
  ImGui::SetCurrentContext(window->imgui);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // positions are the engine's own file, never ImGui's
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;  // the game window's cursor is the game's
  ImGui::StyleColorsLight();
  ImGui::GetStyle().WindowRounding = 0.0f;
  ImGui::GetStyle().Colors[ImGuiCol_WindowBg] = ImVec4(0.94f, 0.94f, 0.94f, 1.0f);
  LoadDialogFont(io);
  ImGui_ImplSDL2_InitForOpenGL(sdl, gl);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  ImGui::SetCurrentContext(previousImgui);
  if (previousWindow != nullptr && previousContext != nullptr) SDL_GL_MakeCurrent(previousWindow, previousContext);
  openWindows.push_back(window);
  return window;
}

void CloseDevWindow(DevWindow* window) {
  if (window == nullptr) return;
  // The pointer is only compared until it is found, so a window no longer in the list is not read.
  auto found = std::find(openWindows.begin(), openWindows.end(), window);
  if (found == openWindows.end()) return;
  openWindows.erase(found);
  {
    DriverAllocationScope driverCaches;
    // The OpenGL backend frees its objects in the current context, so this window's must be
    // current. The enclosing block ends the switch before that context is deleted below.
    ContextSwitch context(window->sdl, window->gl);
    ImGuiContext* previousImgui = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(window->imgui);
    // The backends shut down while their ImGui context still exists, so this comes before
    // DestroyContext.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(window->imgui);
    // EndDevFrame leaves the window's ImGui context selected, so the previous one can be the very
    // context just destroyed; null then replaces the dangling pointer.
    ImGui::SetCurrentContext(previousImgui == window->imgui ? nullptr : previousImgui);
  }
  SDL_GL_DeleteContext(window->gl);
  SDL_DestroyWindow(window->sdl);
  delete window;
}

Rect GetDevWindowRect(DevWindow* window) { return window ? FrameRectOf(window->sdl) : Rect{0, 0, 0, 0}; }

void MoveDevWindow(DevWindow* window, int left, int top) {
  if (window) PlaceFrameOf(window->sdl, left, top);
}

void ResizeDevWindow(DevWindow* window, int clientWidth, int clientHeight) {
  // Sizes of zero or less are ignored and the window keeps its size.
  if (window && clientWidth > 0 && clientHeight > 0) SDL_SetWindowSize(window->sdl, clientWidth, clientHeight);
}

void GetDevClientSize(DevWindow* window, int* width, int* height) {
  *width = *height = 0;
  if (window) SDL_GetWindowSize(window->sdl, width, height);
}

bool DevCloseRequested(DevWindow* window) { return window != nullptr && window->closeRequested; }

void BeginDevFrame(DevWindow* window) {
  drawing = window;
  window->previousWindow = SDL_GL_GetCurrentWindow();
  window->previousGl = SDL_GL_GetCurrentContext();
  SDL_GL_MakeCurrent(window->sdl, window->gl);
  ImGui::SetCurrentContext(window->imgui);
  // Events collected since the last frame go in before NewFrame, which turns them into this
  // frame's input.
  for (const SDL_Event& event : window->events) ImGui_ImplSDL2_ProcessEvent(&event);
  window->events.clear();
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Set after the SDL backend's NewFrame so that it overrides the backend's mouse state, and
  // before ImGui::NewFrame, which derives clicks from it. The -FLT_MAX position is ImGui's sign
  // for no mouse.
  io.MousePos = window->mouseIn ? window->mouse : ImVec2(-FLT_MAX, -FLT_MAX);
  for (int i = 0; i < 3; ++i) {
    io.MouseDown[i] = window->buttonDown[i] || window->buttonPressed[i];
    window->buttonPressed[i] = false;
  }
  ImGui::NewFrame();
  // MouseClicked is only known after NewFrame. This frame's controls are not drawn yet, so the
  // click is tested against the last frame's; labels and group boxes note no rectangle, so a click
  // on them counts as free.
  window->clickFree = io.MouseClicked[0] && std::none_of(window->controls.begin(), window->controls.end(),
                                                         [&io](const auto& c) { return InRect(c.second, io.MousePos); });
  window->click = io.MousePos;
  window->drawingNow.clear();

  // Placed at the origin with no padding or border, the ImGui window makes cursor positions and
  // draw list coordinates both equal client pixels.
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##client", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
}

void EndDevFrame(DevWindow* window) {
  ImGui::End();
  // Matches the two style variables pushed in BeginDevFrame.
  ImGui::PopStyleVar(2);
  ImGui::Render();
  ImGuiIO& io = ImGui::GetIO();
  int width = static_cast<int>(io.DisplaySize.x), height = static_cast<int>(io.DisplaySize.y);
  glViewport(0, 0, width, height);
  glClearColor(0.94f, 0.94f, 0.94f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // A request made while the window has no area stays pending for a later frame.
  if (window->captureRequested && width > 0 && height > 0) {
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // Read before the swap, after which the back buffer's contents are undefined.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    size_t row = static_cast<size_t>(width) * 4;
    window->capture.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so rows are reversed: with a height of 3, row 0 of the
    // capture comes from row 2 and row 2 from row 0.
    for (int y = 0; y < height; ++y)
      std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                  window->capture.begin() + static_cast<std::ptrdiff_t>(y * row));
    window->captureWidth = width;
    window->captureHeight = height;
    window->captureRequested = false;
    window->captureTaken = true;
  }
  SDL_GL_SwapWindow(window->sdl);
  // This frame's rectangles become those the next click is tested against; the older set is
  // cleared in BeginDevFrame.
  window->controls.swap(window->drawingNow);
  ++window->framesDrawn;
  if (window->previousWindow != nullptr && window->previousGl != nullptr)
    SDL_GL_MakeCurrent(window->previousWindow, window->previousGl);
  drawing = nullptr;
}

void RequestDevCapture(DevWindow* window) {
  if (window == nullptr) return;
  window->captureRequested = true;
  // Drops an earlier picture not yet taken, so TakeDevCapture succeeds only after a newly drawn
  // frame.
  window->captureTaken = false;
}

bool TakeDevCapture(DevWindow* window, std::vector<uint8_t>* rgba, int* width, int* height) {
  if (window == nullptr || !window->captureTaken) return false;
  // Each capture is handed out once, as its pixels are moved to the caller; on false the outputs
  // are left untouched.
  window->captureTaken = false;
  *rgba = std::move(window->capture);
  *width = window->captureWidth;
  *height = window->captureHeight;
  return true;
}

}  // namespace platform
