#pragma once
// Inside the developer-window piece: one window with its OpenGL context and its Dear ImGui
// context, the input the pump routed to it, and where its controls were last drawn.
#include <SDL.h>
#include <imgui.h>

#include <map>
#include <string>
#include <vector>

#include "platform/devui.h"

namespace platform {

struct DevWindow {
  std::string tag;
  SDL_Window* sdl = nullptr;
  SDL_GLContext gl = nullptr;
  ImGuiContext* imgui = nullptr;
  std::vector<SDL_Event> events;  // routed by the pump, handed to ImGui at the next frame
  ImVec2 mouse{-1.0f, -1.0f};
  bool mouseIn = false;
  bool buttonDown[3] = {};
  bool buttonPressed[3] = {};  // a press since the last frame, however short
  bool closeRequested = false;
  uint64_t framesDrawn = 0;
  uint64_t automationReadyAt = 1;  // frames drawn before the next automated line may act
  bool cancelPressed = false;  // Escape, however short the press
  std::map<int, DevRect> controls;      // drawn in the last frame, by id
  std::map<int, DevRect> drawingNow;    // drawn in the frame under way
  bool clickFree = false;               // this frame's click fell on no control
  ImVec2 click{0.0f, 0.0f};
  bool captureRequested = false;
  bool captureTaken = false;
  std::vector<uint8_t> capture;
  int captureWidth = 0, captureHeight = 0;
  SDL_Window* previousWindow = nullptr;  // the context current before the frame
  SDL_GLContext previousGl = nullptr;
};

// The open developer windows, and the one a frame is being drawn for.
std::vector<DevWindow*>& OpenDevWindows();
DevWindow* DrawingDevWindow();
DevWindow* FindDevWindow(const std::string& tag);

// Text of the engine as ImGui takes it.
std::string DevUtf8(std::string_view cp932);

}  // namespace platform
