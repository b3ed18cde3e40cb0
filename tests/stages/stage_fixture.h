#pragma once
// The screens as the program runs them, without OpenGL: the stage table in the shell, the
// layers and controls over the fake device and the fake clock, the controls' regions in the
// input control, and an off-screen game window for the cursor and the window's activity.
// Each Frame advances the clock by 16 ms and runs the frame routine's stage steps, the layers
// and a pending state change whose cover is done.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ui_controls_fixture.h"
#include "platform/window.h"
#include "platform/window/sdl_window.h"
#include "shell/MOInputControl.h"
#include "shell/MOSysConfig.h"
#include "shell/MOSysMain.h"
#include "shell/MOSystemMessageBox.h"
#include "shell/UserInterfaceInput.h"
#include "stages/StageTable.h"

namespace testsupport {

class StageFixture : public UIControls {
 protected:
  void SetUp() override {
    UIControls::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    if (!platform::InitVideo(&error)) GTEST_SKIP() << "no display: " << error;
    window_ = platform::CreateGameWindow("stages", 1280, 720, nullptr);
    ASSERT_NE(window_, nullptr);
    platform::ShowWindow(window_);
    Pump();
    g_sysConfig.Initialize();
    g_sysMain.Initialize("", CreateStage);
    g_sysMain.SetWindow(window_);
    port_ = std::make_unique<UserInterfaceInput>(g_inputControl, window_);
    g_userInterface.SetInput(port_.get());
    g_inputControl.ClearCode();
    g_inputControl.ClearRegions();
    g_inputControl.ResetCursor();
  }
  void TearDown() override {
    g_userInterface.FreeAllButtons();
    g_userInterface.SetInput(nullptr);
    g_systemMessageBox.HideMessageBox();
    g_inputControl.ClearCode();
    g_inputControl.ClearRegions();
    g_sysMain.SetWindow(nullptr);
    g_sysMain.Shutdown();
    if (window_ != nullptr) platform::DestroyWindow(window_);
    platform::ShutdownVideo();
    UIControls::TearDown();
  }

  // One frame: the current stage's steps, the layers, then the state change once its cover
  // has gone black and held.
  void Frame() {
    now_ += 16;
    while (MOStage* stage = g_sysMain.GetStage(g_sysMain.GetState())) {
      if (!stage->Step()) break;
    }
    g_layerControl.UpdateLayers();
    const LayerInfo* cover = g_layerControl.GetLayer(kStateChangeCoverLayer);
    if (g_sysMain.IsStateChangePending() && cover->inUse && cover->flags == 0) g_sysMain.ApplyStateChange();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Frames until the state changes (at most two seconds of them); the state afterwards.
  int32_t FramesUntilStateChange() {
    int32_t state = g_sysMain.GetState();
    for (int i = 0; i < 125 && g_sysMain.GetState() == state; ++i) Frame();
    return g_sysMain.GetState();
  }

  // Window events, as the window system delivers them to the game window.
  void Send(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
  }
  void MoveCursor(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(platform::SdlWindowOf(window_));
    event.motion.x = x;
    event.motion.y = y;
    Send(event);
  }
  void SetWindowActive(bool active) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = active ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    event.window.windowID = SDL_GetWindowID(platform::SdlWindowOf(window_));
    Send(event);
  }
  static void Pump() {
    platform::MSG message;
    while (platform::PeekMessage(&message, true)) {
    }
  }

  // Keys or clicks for the stage, each let go before the next one.
  static void InputTo(MOStage* stage, const std::vector<int32_t>& codes) {
    for (int32_t code : codes) {
      stage->OnInput(code);
      g_inputControl.ClearCode();
    }
  }
  // The cursor moves there, the left button goes down and up.
  void ClickOn(MOStage* stage, int x, int y) {
    MoveCursor(x, y);
    stage->OnMouseMove();
    InputTo(stage, {kInputLeftClick});
    stage->OnInputRelease();
  }

  static bool InUse(int32_t layer) { return g_layerControl.GetLayer(layer)->inUse != 0; }

  platform::HWND window_ = nullptr;
  std::unique_ptr<UserInterfaceInput> port_;
};

}  // namespace testsupport
